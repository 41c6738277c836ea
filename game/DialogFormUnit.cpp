/*
 * Builds the yes/no dialog inside a fixed skinned frame with a 330 x 95 client: a background
 * picture filling the client, a centred question label and two skinned buttons whose modal results
 * end the modal loop. Ask puts its question into the label and returns what ShowModal gives.
 * FormCreate loads the background picture, and FormClose marks the dialog to be freed whichever
 * way it closed.
 */
#include "game/DialogFormUnit.h"

#include "game/shared/globals.h"
#include "platform/images/images.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinengine.h"
#include "ui/skin/skinform.h"
#include "ui/text/text.h"

// Overwritten by each call to CreateDialogForm; nothing here resets it.
TDialogForm* DialogForm = nullptr;

namespace {

// The modal result given here is what ShowModal returns when this button closes the dialog; the
// default skin engine draws it.
ui::TSeSkinButton* MakeButton(QWidget* parent, const QString& caption, const QRect& bounds, int result)
{
    auto* button = new ui::TSeSkinButton(parent);
    button->SetSkinEngine(ui::TSeSkinEngine::Default());
    button->SetCaption(caption);
    button->setGeometry(bounds);
    button->SetModalResult(result);
    ui::ApplyCursor(button, ui::crHand21);
    return button;
}

} // namespace

TDialogForm::TDialogForm(QWidget* parent)
    : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Квелор"));
    ui::ApplyCursor(this, ui::crArrow20);

    SeSkinForm = new ui::TSeSkinForm(this, ui::TSeSkinEngine::Default());

    SeSkinForm->setObjectName(QStringLiteral("SeSkinForm"));
    SeSkinForm->SetSkinObject(QStringLiteral("Form"));
    SeSkinForm->SetCaption(QStringLiteral("Квелор [1.0]"));
    SeSkinForm->SetBorderIcons(ui::TSeSkinForm::kbiClose | ui::TSeSkinForm::kbiSystemMenu);
    SeSkinForm->SetMovable(false);
    SeSkinForm->SetClientSize(QSize(330, 95));

    QWidget* client = SeSkinForm->Client();
    // The button-face colour shows only where the picture does not cover.
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    client->setPalette(palette);

    Image = new ui::TImage(client);

    Image->setObjectName(QStringLiteral("Image"));
    // The picture fills the whole 330 x 95 client.
    Image->setGeometry(0, 0, 330, 95);
    Image->SetCursorNumber(ui::crArrow20);

    MainLabel = new ui::TLabel(client);

    MainLabel->setObjectName(QStringLiteral("MainLabel"));
    MainLabel->SetAutoSize(false);
    // Autosize is off, so the 329 px width is kept and centring spans the whole dialog.
    MainLabel->setGeometry(0, 20, 329, 26);
    MainLabel->SetAlignment(ui::TAlignment::taCenter);
    MainLabel->setFont(ui::MakeFont(QStringLiteral("Comic Sans MS"), -19));
    MainLabel->SetFontColor(Qt::black);
    MainLabel->SetCaption(QStringLiteral("Вы хотите выйти в Windows?"));
    MainLabel->SetCursorNumber(ui::crArrow20);

    // Made in tab order: "да" first.
    OkButton = MakeButton(client, QStringLiteral("да"), QRect(168, 60, 71, 24), mrOk);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // NoButton is made second but placed to the left (x 86 against 168), so on screen "нет" comes
    // before "да".
    NoButton = MakeButton(client, QStringLiteral("нет"), QRect(86, 59, 70, 25), mrCancel);
    NoButton->setObjectName(QStringLiteral("NoButton"));
}

int TDialogForm::Ask(const QString& question)
{
    // The question replaces the constructor's default caption; the label's fixed 329 x 26 bounds
    // hold one line.
    MainLabel->SetCaption(question);
    return ShowModal();
}

void TDialogForm::FormCreate()
{
    // Cleared first, so the picture holds only the freshly loaded bitmap.
    Image->Picture().Clear();
    Image->Picture().SetGraphic(platform::LoadBitmapResource(MediaLib, "DialogBackground"));
}

void TDialogForm::FormClose(TCloseAction& action)
{
    action = caFree;
}

TDialogForm* CreateDialogForm()
{
    // Made with no parent, so the dialog is a top-level window.
    DialogForm = new TDialogForm(nullptr);
    DialogForm->Create();
    return DialogForm;
}
