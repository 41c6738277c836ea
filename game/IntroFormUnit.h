#pragma once

// The intro screen: one picture on black that leads to the topic choice when clicked, or by itself
// after 5000 ms unless a key was pressed first.

#include "ui/forms/form.h"

namespace ui {
class TImage;
class TTimer;
} // namespace ui

class TIntroForm : public TForm
{
    Q_OBJECT

public:
    explicit TIntroForm(QWidget* parent = nullptr);

    ui::TImage* Image;
    ui::TTimer* OffTimer;

    void ImageClick(QObject* Sender);
    void OffTimerTimer(QObject* Sender);
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Both ways of leaving post the request once, stopping the timer first.
    void RequestChoice();
};
