#pragma once

// The yes/no dialog: one line of question over a background picture and the buttons "да" and "нет".
// A caller makes a new dialog for every question; the dialog frees itself once it has closed.

#include "game/ModalForm.h"

#include <QString>

namespace ui {
class TImage;
class TLabel;
class TSeSkinButton;
class TSeSkinForm;
} // namespace ui

class TDialogForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TDialogForm(QWidget* parent = nullptr);

    // Shows the question modally: 1 after "да", 2 after "нет" or any other close.
    int Ask(const QString& question);

    ui::TSeSkinForm* SeSkinForm;
    ui::TSeSkinButton* OkButton;
    ui::TSeSkinButton* NoButton;
    ui::TImage* Image;
    ui::TLabel* MainLabel;

protected:
    // Loads the background "DialogBackground" from the media library.
    void FormCreate() override;
    // The dialog frees itself after closing.
    void FormClose(TCloseAction& action) override;
};

// The dialog created last; it keeps pointing at a freed dialog after Ask has returned.
extern TDialogForm* DialogForm;

// Makes a new dialog, owned by the application, into DialogForm; a missing background is reported.
TDialogForm* CreateDialogForm();
