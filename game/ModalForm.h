#pragma once

// The base of the game's modal windows (the yes/no dialog and the about box): a QDialog, so that the
// skinned buttons' modal results end it, with the form life cycle the game relies on: a creation
// handler run under the application's error policy, a close handler choosing what happens to the
// closed window, and placement centred over the main window.

#include <QDialog>

// What a closed form does, as its close handler decides.
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

// The class library's modal results.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TModalForm : public QDialog
{
    Q_OBJECT

public:
    explicit TModalForm(QWidget* parent = nullptr);

    // Runs FormCreate; an error is shown in the error box and the form stays with what was made.
    void Create();

    // Centres the window over the main window, shows it modally and returns the modal result. A form
    // whose close handler chose caFree is deleted from the message loop after this returns.
    int ShowModal();

    // Every end of the modal state comes here; a result other than a button's becomes mrCancel.
    void done(int result) override;
    // Escape and a close through the frame or the window system.
    void reject() override { done(mrCancel); }

    // The top-level window named "MainForm"; null when there is none.
    static QWidget* MainFormWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    virtual void FormCreate() {}
    virtual void FormClose(TCloseAction& action) { (void)action; }

private:
    // ShowModal over a full-screen main window: the dialog is shown inside it.
    int ShowInside(QWidget* main);
    // left = main.left + (main.width − width) div 2, top likewise, each at least 0.
    void CenterOverMainForm();

    TCloseAction m_closeAction = caHide;
    bool m_inside = false;
};
