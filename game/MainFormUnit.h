#pragma once

// The game's main window: a skinned frame around the screen container, the three corner buttons,
// the shared background picture, screen navigation by WM_NAVIGATE, the close question and the
// full-screen mode.

#include "ui/application/messages.h"
#include "ui/forms/form.h"
#include "ui/transitions/transition.h"

#include <QImage>
#include <QPointer>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class TFormContainer;

namespace ui {
class TSeSkinButton;
class TSeSkinEngine;
class TSeSkinForm;
} // namespace ui

class TMainForm : public TForm, public ui::TMessageHandler
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TFormContainer* FormContainer;
    ui::TSeSkinEngine* SeSkinEngine;
    // The items of TransitionList that are used; item 1 is not.
    enum : int
    {
        trScreenSwitch = 0,
        trAnswerFlash = 2
    };
    TTransitionList TransitionList;
    ui::TSeSkinForm* SeSkinForm;

    // The picture that the topic choice and the game screen copy.
    QImage Background;

    QPointer<ui::TSeSkinButton> FSButton;
    QPointer<ui::TSeSkinButton> ExitButton;
    QPointer<ui::TSeSkinButton> AboutButton;

    QPointer<TForm> CurrentForm;
    bool FullScreen = false;

    void FormClose();
    // True when the window may close: only "да" to the close question allows it.
    bool FormCloseQuery();
    void WMNavigate(qintptr wParam, qintptr lParam);

    void AboutButtonClick(QObject* Sender);
    void CornerButtonMouseEnter(QObject* Sender);
    void ExitButtonMouseLeave(QObject* Sender);
    void ExitButtonClick(QObject* Sender);
    void FSButtonClick(QObject* Sender);
    void FSButtonMouseEnter(QObject* Sender);
    void FSButtonMouseLeave(QObject* Sender);
    void SetFullScreen(bool value);

    void WndProc(int msg, qintptr wParam, qintptr lParam) override;

    // The client area, inside the skinned frame when it is on.
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    int ClientWidth() const;
    int ClientHeight() const;
    // Centres the window on its screen (poScreenCenter). After a display mode change the display is
    // asked for its size, which the screen's geometry learns only from a later event.
    void CenterOnScreen(bool displayChanged = false);

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Places a corner button on screen (none: detaches it) at Left 758, keeping its Top.
    void PlaceButton(ui::TSeSkinButton* button, QWidget* screen);
    void SetExitButtonVisible(bool visible);
    // Waits until the window's screen has the size of the display's mode, when the two differ.
    void AwaitDisplayMode();
    // The skinned frame draws the border, so the window stays frameless whatever the border style.
    void SetFrameBorderStyle(TFormBorderStyle style);
    // Creates the game screen in the container and starts topic part on it; false when its creation
    // handler failed. An error of the start passes on, and the screen is freed.
    bool ShowGame(std::int32_t part);
    // The common tail of every switch: corner buttons onto CurrentForm, then the blend to it.
    void ShowCurrentForm();

    // Index 1..4 and 1..2; element 0 unused. Each made only when FormCreate got to it.
    std::array<QImage, 5> FSArrows;
    std::array<QImage, 3> ExitBmps;
    QImage AboutBmp;
    bool m_exitVisible = true;
    bool m_shownOnce = false;
    // Navigation requests that arrived while FormCreate was running (wParam, lParam), posted again
    // once it is done.
    bool m_creating = false;
    std::vector<std::pair<qintptr, qintptr>> m_heldNavigations;
};

// The main window; set while it exists.
extern TMainForm* MainForm;
