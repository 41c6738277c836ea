/*
 * Builds the about box inside a skinned frame whose client area holds a filled background shape,
 * the logo picture and the text labels, two of which are links. The constructor places every
 * control at a fixed position. FormCreate later fills the logo from the media library. A click on
 * either link hands the shell a URL made from the matching address constant and closes the box,
 * and FormClose then has it freed. CreateAboutForm is the entry point: it makes the box and stores
 * it in AboutForm.
 */
#include "game/AboutFormUnit.h"

#include "game/shared/globals.h"
#include "platform/images/images.h"
#include "platform/shell/shell.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/shape.h"
#include "ui/skin/skinengine.h"
#include "ui/skin/skinform.h"
#include "ui/text/text.h"

// Replaced by every call to CreateAboutForm; nothing in this file resets it.
TAboutForm* AboutForm = nullptr;

// Each address is both a link's visible text and, with a scheme put in front, the URL handed to
// the shell, so the two cannot drift apart.
const QString TAboutForm::EmailAddress = QStringLiteral("kvelor@example.org");
const QString TAboutForm::WebAddress = QStringLiteral("www.example.org");

namespace {

// The box's colour: RGB(255, 255, 1).
const QColor kBoxColor(255, 255, 1);

// Plain label: only its top-left is given, and its size comes from the caption and the client's
// font, with the arrow cursor used by the box's text.
ui::TLabel* MakeLabel(QWidget* parent, int left, int top, const QString& caption)
{
    auto* label = new ui::TLabel(parent);
    label->move(left, top);
    label->SetCaption(caption);
    label->SetCursorNumber(ui::crArrow20);
    return label;
}

// The "e-mail:" and "Web:" titles end where their links begin, whatever the width of the substituted face.
ui::TLabel* MakeTitleLabel(QWidget* parent, const QRect& designBounds, const QString& caption)
{
    auto* label = new ui::TLabel(parent);
    label->SetAlignment(ui::TAlignment::taRightJustify);
    // The alignment is set before the bounds. For example, Label4 spans x 240 to 270 and its link
    // starts at 272, so the title's right edge stays 2 px before the link whatever width the text
    // takes.
    label->setGeometry(designBounds);
    label->SetCaption(caption);
    label->SetCursorNumber(ui::crArrow20);
    return label;
}

// Wrapped paragraph: autosize is turned off before the bounds are set, so the given rectangle is
// kept and the caption breaks into lines inside it.
ui::TLabel* MakeFixedLabel(QWidget* parent, const QRect& bounds, const QString& caption)
{
    auto* label = new ui::TLabel(parent);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->setGeometry(bounds);
    label->SetCaption(caption);
    label->SetCursorNumber(ui::crArrow20);
    return label;
}

// Link label: it is built empty by MakeLabel, then given the client's font with underline and a
// blue colour. Only after that does its caption go in, with the hand cursor marking it as
// clickable.
ui::TLabel* MakeLink(QWidget* parent, int left, int top, const QString& caption)
{
    ui::TLabel* label = MakeLabel(parent, left, top, QString());
    QFont font = parent->font();
    font.setUnderline(true);
    label->setFont(font);
    label->SetFontColor(QColor(0, 0, 255));
    label->SetCaption(caption);
    label->SetCursorNumber(ui::crHand21);
    return label;
}

} // namespace

// Every size here is in client pixels of the skinned frame, which is asked below for a 454 x 517
// client; Shape1 then covers exactly that area.
TAboutForm::TAboutForm(QWidget* owner)
    : TModalForm(owner)
{
    const QString caption = QStringLiteral("О разработчиках");
    setWindowTitle(caption);
    ui::ApplyCursor(this, ui::crArrow20);

    // The skinned frame draws the border, caption and close button, and every child below is
    // placed in its Client() widget, not in the form itself.
    SeSkinForm1 = new ui::TSeSkinForm(this, ui::TSeSkinEngine::Default());

    SeSkinForm1->setObjectName(QStringLiteral("SeSkinForm1"));
    SeSkinForm1->SetSkinObject(QStringLiteral("Form"));
    SeSkinForm1->SetCaption(caption);
    SeSkinForm1->SetBorderIcons(ui::TSeSkinForm::kbiClose | ui::TSeSkinForm::kbiSystemMenu);
    SeSkinForm1->SetMovable(true);
    SeSkinForm1->SetClientSize(QSize(454, 517));

    QWidget* client = SeSkinForm1->Client();
    // The font and palette set on the client are inherited by the labels made afterwards, which is
    // why MakeLink can start from parent->font().
    client->setFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), -11));
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, kBoxColor);
    palette.setColor(QPalette::WindowText, Qt::black);
    client->setPalette(palette);

    // Created bottom to top: the shape below the logo, the labels above both.
    Shape1 = new ui::TShape(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 454, 517);
    Shape1->SetBrushColor(kBoxColor);
    Shape1->SetPenStyle(ui::TPenStyle::psClear);
    Shape1->SetCursorNumber(ui::crArrow20);

    LogoImage = new ui::TImage(client);

    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    // At 450 wide and x 2, the logo leaves 2 px on each side of the 454-wide client, so it sits
    // centred.
    LogoImage->setGeometry(2, 0, 450, 257);
    LogoImage->SetCursorNumber(ui::crArrow20);

    Label1 = MakeLabel(client, 6, 280, QStringLiteral("   Разработчик программы — студия «Тирмонд»."));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label6 = MakeFixedLabel(client, QRect(6, 300, 441, 85),
                            QStringLiteral("   «Квелор» — викторина о культуре: живопись и музыка, театр и кино, "
                                           "литература, архитектура и обычаи разных народов. Выберите тему, "
                                           "отвечайте на вопросы, следите за своей статистикой и узнавайте "
                                           "новое с каждой партией. Играть можно одному или всей семьёй."));
    Label6->setObjectName(QStringLiteral("Label6"));
    // No cursor of its own: the window system's standard arrow shows over the paragraph.
    Label6->setCursor(Qt::ArrowCursor);
    Label7 = MakeLabel(client, 6, 384, QStringLiteral("   Желаем вам удачи и приятной игры!"));
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = MakeFixedLabel(client, QRect(6, 403, 443, 30),
                            QStringLiteral("   Свои пожелания и предложения вы можете сообщать нам на наш "
                                           "электронный адрес, представленный ниже:"));
    Label8->setObjectName(QStringLiteral("Label8"));
    Label3 = MakeLabel(client, 160, 436, QStringLiteral("Наши адреса в Интернет:"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = MakeTitleLabel(client, QRect(240, 456, 30, 13), QStringLiteral("e-mail:"));
    Label4->setObjectName(QStringLiteral("Label4"));
    emaillabel = MakeLink(client, 272, 456, EmailAddress);
    emaillabel->setObjectName(QStringLiteral("emaillabel"));
    // Clicks reach the member handlers through lambdas that capture the box.
    emaillabel->OnClick = [this](QObject*) { emaillabelClick(); };
    Label5 = MakeTitleLabel(client, QRect(244, 472, 26, 13), QStringLiteral("Web:"));
    Label5->setObjectName(QStringLiteral("Label5"));
    InternetLabel = MakeLink(client, 272, 472, WebAddress);
    InternetLabel->setObjectName(QStringLiteral("InternetLabel"));
    InternetLabel->OnClick = [this](QObject*) { InternetLabelClick(); };
    Label2 = MakeLabel(client, 160, 496, QStringLiteral("© Тирмонд, 2004. Все права защищены."));
    Label2->setObjectName(QStringLiteral("Label2"));
}

void TAboutForm::FormCreate()
{
    // The decoded image is handed to the picture marked as JPEG; LogoImage keeps the bounds set in
    // the constructor.
    const QImage logo = platform::LoadJpegResource(MediaLib, "ABOUT_LOGO");
    LogoImage->Picture().SetGraphic(logo, ui::TGraphicKind::Jpeg);
}

void TAboutForm::FormClose(TCloseAction& action)
{
    // caFree is chosen whatever started the close, the frame's close button or a link click.
    action = caFree;
}

void TAboutForm::emaillabelClick()
{
    // For example, the e-mail link opens "mailto:" followed by EmailAddress, and close() then runs
    // FormClose, which frees the box.
    platform::ShellOpenUrl(QStringLiteral("mailto:") + EmailAddress);
    close();
}

void TAboutForm::InternetLabelClick()
{
    platform::ShellOpenUrl(QStringLiteral("http://") + WebAddress);
    close();
}

TAboutForm* CreateAboutForm(QWidget* owner)
{
    // Each call makes a fresh box and overwrites AboutForm; Create is called on it before the
    // pointer is handed back.
    AboutForm = new TAboutForm(owner);
    AboutForm->Create();
    return AboutForm;
}
