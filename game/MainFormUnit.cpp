#include "game/MainFormUnit.h"

#include "game/ChoiceFormUnit.h"
#include "game/GameFormUnit.h"
#include "game/IntroFormUnit.h"
#include "game/shared/globals.h"
#include "platform/images/images.h"
#include "ui/application/application.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinengine.h"
#include "ui/skin/skinform.h"
#include "ui/transitions/formcontainer.h"

#include "game/AboutFormUnit.h"
#include "game/DialogFormUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/display/display.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr int CornerLeft = 758;

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    // Screens post their requests to the global, which holds the window from its creation on.
    MainForm = this;
    setWindowTitle(QStringLiteral("Квелор"));

    SeSkinEngine = new ui::TSeSkinEngine(this);
    SeSkinEngine->setObjectName(QStringLiteral("SeSkinEngine"));

    SeSkinForm = new ui::TSeSkinForm(this, SeSkinEngine);
    SeSkinForm->setObjectName(QStringLiteral("SeSkinForm"));
    SeSkinForm->SetSkinObject(QStringLiteral("Form"));
    SeSkinForm->SetCaption(QStringLiteral("Квелор"));
    SeSkinForm->SetBorderIcons(ui::TSeSkinForm::kbiClose | ui::TSeSkinForm::kbiSystemMenu |
                               ui::TSeSkinForm::kbiMinimize);

    FormContainer = new TFormContainer(SeSkinForm->Client());
    FormContainer->setObjectName(QStringLiteral("FormContainer"));
    auto* layout = new QVBoxLayout(SeSkinForm->Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FormContainer);

    for (int i = 0; i < 3; ++i) {
        TransitionList.Add(std::make_unique<TBlendTransition>(1000));
    }

    SeSkinForm->SetClientSize(QSize(790, 534));
}

TMainForm::~TMainForm()
{
    // Detached corner buttons have no parent to take them along.
    delete FSButton;
    delete ExitButton;
    delete AboutButton;
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::FormCreate()
{
    // An error box shown while the intro is created runs a loop of its own, in which the intro's timer
    // may ask to lead on. Handled there, the topic choice would be shown and then freed with the corner
    // buttons on it as soon as the intro is shown; so requests wait until this handler is done.
    m_creating = true;
    struct Release
    {
        TMainForm* form;
        ~Release()
        {
            form->m_creating = false;
            for (const auto& [wParam, lParam] : std::exchange(form->m_heldNavigations, {})) {
                ui::PostMessage(form, ui::WM_NAVIGATE, wParam, lParam);
            }
        }
    } release{this};

    FullScreen = false;
    for (int i = 1; i <= 4; ++i) {
        FSArrows[i] = platform::LoadBitmapResource(MediaLib, "FSArrow" + std::to_string(i));
    }
    for (int i = 1; i <= 2; ++i) {
        ExitBmps[i] = platform::LoadBitmapResource(MediaLib, "ExitB" + std::to_string(i));
    }
    AboutBmp = platform::LoadBitmapResource(MediaLib, "AboutB1");

    const auto makeButton = [this](const char* name, int top, const QImage& glyph, const QString& hint) {
        auto* button = new ui::TSeSkinButton();
        button->setObjectName(QString::fromLatin1(name));
        button->SetSkinEngine(SeSkinEngine);
        button->setGeometry(CornerLeft, top, 40, 25);
        button->SetGlyph(glyph);
        button->SetHint(hint);
        ui::ApplyCursor(button, ui::crHand21);
        return button;
    };
    FSButton = makeButton("FSButton", 2, FSArrows[1], QStringLiteral("Развернуть во весь экран"));
    FSButton->OnClick = [this](QObject* sender) { FSButtonClick(sender); };
    FSButton->OnMouseEnter = [this](QObject* sender) { FSButtonMouseEnter(sender); };
    FSButton->OnMouseLeave = [this](QObject* sender) { FSButtonMouseLeave(sender); };
    ExitButton = makeButton("ExitButton", 2, ExitBmps[1], QStringLiteral("Выйти"));
    ExitButton->OnClick = [this](QObject* sender) { ExitButtonClick(sender); };
    ExitButton->OnMouseEnter = [this](QObject* sender) { CornerButtonMouseEnter(sender); };
    ExitButton->OnMouseLeave = [this](QObject* sender) { ExitButtonMouseLeave(sender); };
    AboutButton = makeButton("AboutButton", 29, AboutBmp, QStringLiteral("О разработчиках"));
    AboutButton->OnClick = [this](QObject* sender) { AboutButtonClick(sender); };
    AboutButton->OnMouseEnter = [this](QObject* sender) { CornerButtonMouseEnter(sender); };
    m_exitVisible = true;

    Background = platform::LoadJpegResource(MediaLib, "BACKGROUND");

    SetClientWidth(800);
    SetClientHeight(600);

    CurrentForm = FormContainer->CreateAndShowEmbeddedForm<TIntroForm>(true);
}

void TMainForm::WndProc(int msg, qintptr wParam, qintptr lParam)
{
    if (msg == ui::WM_NAVIGATE) {
        if (m_creating) {
            m_heldNavigations.emplace_back(wParam, lParam);
            return;
        }
        WMNavigate(wParam, lParam);
    }
}

void TMainForm::WMNavigate(qintptr wParam, qintptr lParam)
{
    switch (wParam) {
    case ui::navChoice:
        CurrentForm = FormContainer->CreateEmbeddedForm<TChoiceForm>();
        PlaceButton(AboutButton, CurrentForm);
        break;
    case ui::navGame:
        if (!ShowGame(static_cast<std::int32_t>(lParam))) {
            return;
        }
        PlaceButton(AboutButton, nullptr);
        break;
    case ui::navClose:
        if (!FormCloseQuery()) {
            return;
        }
        FormClose();
        // exit, not quit: quit closes the windows first, and closing this one would ask again.
        QCoreApplication::exit(0);
        CurrentForm = nullptr;
        PlaceButton(AboutButton, nullptr);
        break;
    default:
        break;
    }
    ShowCurrentForm();
}

bool TMainForm::ShowGame(std::int32_t part)
{
    // A game screen that cannot start is freed, and the topic choice stays as it is.
    const QPointer<TForm> previous = CurrentForm;
    auto* game = FormContainer->CreateEmbeddedForm<TGameForm>();
    if (!game->Created()) {
        // Its creation handler has reported the error already.
        delete game;
        return false;
    }
    CurrentForm = game;
    try {
        game->StartPart(part);
    } catch (...) {
        delete game;
        CurrentForm = previous;
        throw;
    }
    return true;
}

void TMainForm::ShowCurrentForm()
{
    PlaceButton(FSButton, CurrentForm);
    PlaceButton(ExitButton, CurrentForm);
    SetExitButtonVisible(FullScreen);
    FormContainer->ShowEmbeddedForm(CurrentForm, true, TransitionList.TransitionAt(trScreenSwitch), 0, false);
}

void TMainForm::PlaceButton(ui::TSeSkinButton* button, QWidget* screen)
{
    if (button == nullptr) {
        return;
    }
    const int top = button->y();
    // A parentless widget would become a window of its own when shown, so a detached button hides.
    button->setParent(screen);
    button->move(CornerLeft, top);
    if (screen != nullptr) {
        button->setVisible(button != ExitButton || m_exitVisible);
        button->raise();
    }
}

void TMainForm::SetExitButtonVisible(bool visible)
{
    m_exitVisible = visible;
    if (ExitButton && ExitButton->parentWidget() != nullptr) {
        ExitButton->setVisible(visible);
    }
}

bool TMainForm::FormCloseQuery()
{
    DialogForm = CreateDialogForm();
    return DialogForm->Ask(QStringLiteral("Вы хотите выйти в Windows?")) == 1;
}

void TMainForm::FormClose()
{
    if (FullScreen) {
        SetFullScreen(false);
    }
    for (int i = 1; i <= 4; ++i) {
        FSArrows[i] = QImage();
    }
    Background = QImage();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    ui::RunHandler([&] {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        FormClose();
        event->accept();
        QCoreApplication::exit(0);
    });
}

void TMainForm::showEvent(QShowEvent* event)
{
    ui::RunHandler([&] {
        TForm::showEvent(event);
        if (!m_shownOnce) {
            m_shownOnce = true;
            CenterOnScreen();
        }
    });
}

void TMainForm::ExitButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    ui::PostMessage(MainForm, ui::WM_NAVIGATE, ui::navClose, 0);
}

void TMainForm::AboutButtonClick(QObject*)
{
    AboutForm = CreateAboutForm(this);
    AboutForm->ShowModal();
}

void TMainForm::CornerButtonMouseEnter(QObject* Sender)
{
    PlayWaveResource(OverSound);
    if (Sender == ExitButton) {
        ExitButton->SetGlyph(ExitBmps[2]);
    }
}

void TMainForm::ExitButtonMouseLeave(QObject* Sender)
{
    if (auto* button = qobject_cast<ui::TSeSkinButton*>(Sender)) {
        button->SetGlyph(ExitBmps[1]);
    }
}

void TMainForm::SetClientWidth(int width)
{
    SeSkinForm->SetClientSize(QSize(width, ClientHeight()));
}

void TMainForm::SetClientHeight(int height)
{
    SeSkinForm->SetClientSize(QSize(ClientWidth(), height));
}

int TMainForm::ClientWidth() const
{
    return SeSkinForm->ClientSize().width();
}

int TMainForm::ClientHeight() const
{
    return SeSkinForm->ClientSize().height();
}

void TMainForm::CenterOnScreen(bool displayChanged)
{
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    QRect area = shown->geometry();
    platform::DEVMODE mode;
    if (displayChanged && QGuiApplication::platformName() == QLatin1String("xcb") &&
        platform::EnumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0) {
        area.setSize(QSize(static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight)));
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TMainForm::SetFrameBorderStyle(TFormBorderStyle style)
{
    // The window stays frameless whatever the style. New flags would re-create the native window,
    // which leaves it unpainted until the event loop runs again (the blend of an accepted close in
    // full-screen mode would go unseen) and loses track of the control under the pointer.
    StoreBorderStyle(style);
    if (!(windowFlags() & Qt::FramelessWindowHint)) {
        const bool shown = isVisible();
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        if (shown) {
            show();
        }
    }
}
