#pragma once

// The about box: the maker's logo and texts and two links, the maker's e-mail address and web site,
// each opened through the desktop shell; a link closes the box. The box frees itself when closed.

#include "game/ModalForm.h"

namespace ui {
class TImage;
class TLabel;
class TSeSkinForm;
class TShape;
} // namespace ui

class TAboutForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner = nullptr);

    // The maker's addresses: each is a link's text and its target.
    static const QString EmailAddress;
    static const QString WebAddress;

    ui::TSeSkinForm* SeSkinForm1;
    ui::TShape* Shape1;
    ui::TImage* LogoImage;
    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TLabel* emaillabel;
    ui::TLabel* InternetLabel;
    ui::TLabel* Label4;
    ui::TLabel* Label5;
    ui::TLabel* Label6;
    ui::TLabel* Label7;
    ui::TLabel* Label8;
    ui::TLabel* Label3;

protected:
    // Loads the logo "ABOUT_LOGO" from the media library; the box keeps its size either way.
    void FormCreate() override;
    // The box frees itself after closing.
    void FormClose(TCloseAction& action) override;

private:
    // Open the link through the shell, whatever it answers, then close the box.
    void emaillabelClick();
    void InternetLabelClick();
};

// The box while it is shown.
extern TAboutForm* AboutForm;

// Makes a new box owned by owner (the main window) into AboutForm; a missing logo is reported.
TAboutForm* CreateAboutForm(QWidget* owner);
