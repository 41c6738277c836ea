// Guards the game's shell: the intro's ways on, screen navigation with the corner buttons, the topic
// choice's requests, the full-screen geometry, the hover state after the window moves under a still
// pointer and a missing media library.

#include "game/ChoiceFormUnit.h"
#include "game/IntroFormUnit.h"
#include "game/MainFormUnit.h"
#include "game/controls/ImageBtn.h"
#include "game/shared/globals.h"
#include "platform/display/fakedisplaybackend.h"
#include "platform/images/images.h"
#include "platform/sound/sound.h"
#include "tests/game/support/media.h"
#include "tests/game/support/recorders.h"
#include "ui/application/application.h"
#include "ui/controls/timer.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinform.h"
#include "ui/transitions/formcontainer.h"

#include <QCursor>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A bitmap of the media library as a skinned button shows it.
QImage ButtonGlyph(const char* name)
{
    ui::TSeSkinButton button;
    button.SetGlyph(platform::LoadBitmapResource(MediaLib, name));
    return button.Glyph();
}

// Counts the times a widget is hidden.
class HideCounter : public QObject
{
public:
    int Hidden = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Hidden += event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

// The program's media library with the intro picture renamed, so it is not found.
platform::HMODULE MediaWithoutIntro()
{
    QFile file(QString::fromStdString(ExePath + "Media.dll"));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QByteArray bytes = file.readAll();
    const QByteArray name = QByteArray("I\0N\0T\0R\0O\0", 10);
    const qsizetype at = bytes.indexOf(name);
    if (at < 0) {
        return nullptr;
    }
    bytes[at + 8] = 'X';
    return platform::LoadLibraryFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void introClickLeadsOnOnce();
    void introKeyHoldsIt();
    void introTimerLeadsOn();
    void cornerButtonsFollowTheScreen();
    void choiceRequestsTheTopic_data();
    void choiceRequestsTheTopic();
    void fullScreenGeometry();
    void fullScreenSurvivesASwitch();
    void hoverFollowsTheMovedWindow();
    void missingMediaLibrary();
    void introRequestDuringStartupErrorBox_data();
    void introRequestDuringStartupErrorBox();

private:
    TRecordingMainForm* MakeMainForm();
    TChoiceForm* ShowChoice(TRecordingMainForm* form);

    std::unique_ptr<TRecordingMainForm> m_form;
    QStringList m_errors;
    // Runs while an error box is up, in place of the box's own loop.
    std::function<void()> m_whileErrorBox;
    TRecordingSound m_sound;
};

void TestShell::initTestCase()
{
    TTransitionEffect::SetTimeScale(0);
    ui::TSeSkinForm::SetAnimationEnabled(false);
    ExePath = qEnvironmentVariable("KVELOR_BIN_DIR").toStdString() + "/";
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    QVERIFY2(MediaLib != nullptr, "build/bin/Media.dll is needed");
    ClickSound = LoadWave("CLICK");
    OverSound = LoadWave("OVER");
    ui::Application()->SetErrorBoxHook([this](const QString&, const QString& text) {
        m_errors << text;
        if (m_whileErrorBox) {
            m_whileErrorBox();
        }
    });
    platform::SetSoundOutput(&m_sound);
}

void TestShell::init()
{
    m_errors.clear();
    m_sound.Played.clear();
}

void TestShell::cleanup()
{
    m_whileErrorBox = nullptr;
    m_form.reset();
}

TRecordingMainForm* TestShell::MakeMainForm()
{
    m_form.reset(CreateForm<TRecordingMainForm>(nullptr));
    m_form->show();
    return m_form.get();
}

TChoiceForm* TestShell::ShowChoice(TRecordingMainForm* form)
{
    form->WMNavigate(1, 0);
    QCoreApplication::processEvents();
    return qobject_cast<TChoiceForm*>(form->FormContainer->ActiveForm());
}

void TestShell::introClickLeadsOnOnce()
{
    TRecordingMainForm* form = MakeMainForm();
    auto* intro = qobject_cast<TIntroForm*>(form->FormContainer->ActiveForm());
    QVERIFY(intro != nullptr);
    QCOMPARE(intro->size(), QSize(800, 600));
    QVERIFY(intro->OffTimer->Enabled());
    QCOMPARE(intro->OffTimer->Interval(), 5000);

    intro->Image->PerformClick();
    QVERIFY(!intro->OffTimer->Enabled());
    // Posted, not sent: nothing has switched yet.
    QCOMPARE(form->FormContainer->ActiveForm(), intro);
    QCoreApplication::processEvents();
    QVERIFY(qobject_cast<TChoiceForm*>(form->FormContainer->ActiveForm()) != nullptr);
    QCOMPARE(form->Navigations, (std::vector<std::pair<qintptr, qintptr>>{{1, 0}}));
    QVERIFY(m_errors.isEmpty());
}

void TestShell::introKeyHoldsIt()
{
    TRecordingMainForm* form = MakeMainForm();
    auto* intro = qobject_cast<TIntroForm*>(form->FormContainer->ActiveForm());
    QVERIFY(intro != nullptr);
    // A modifier alone holds the screen as well.
    QTest::keyClick(intro, Qt::Key_Shift);
    QVERIFY(!intro->OffTimer->Enabled());
    QCoreApplication::processEvents();
    QCOMPARE(form->FormContainer->ActiveForm(), intro);
    QVERIFY(form->Navigations.empty());

    intro->Image->PerformClick();
    QCoreApplication::processEvents();
    QCOMPARE(form->Navigations.size(), std::size_t(1));
}

void TestShell::introTimerLeadsOn()
{
    TRecordingMainForm* form = MakeMainForm();
    auto* intro = qobject_cast<TIntroForm*>(form->FormContainer->ActiveForm());
    QVERIFY(intro != nullptr);
    intro->OffTimer->SetInterval(20);
    QTRY_COMPARE(form->Navigations.size(), std::size_t(1));
    QVERIFY(qobject_cast<TChoiceForm*>(form->FormContainer->ActiveForm()) != nullptr);
    QTest::qWait(100);
    QCOMPARE(form->Navigations.size(), std::size_t(1));
}

void TestShell::cornerButtonsFollowTheScreen()
{
    TRecordingMainForm* form = MakeMainForm();
    QCOMPARE(form->ClientWidth(), 800);
    QCOMPARE(form->ClientHeight(), 600);
    for (ui::TSeSkinButton* button : {form->FSButton.data(), form->ExitButton.data(), form->AboutButton.data()}) {
        QVERIFY(button->parentWidget() == nullptr);
        QCOMPARE(button->size(), QSize(40, 25));
    }

    TChoiceForm* choice = ShowChoice(form);
    QVERIFY(choice != nullptr);
    QCOMPARE(form->FSButton->parentWidget(), choice);
    QCOMPARE(form->ExitButton->parentWidget(), choice);
    QCOMPARE(form->AboutButton->parentWidget(), choice);
    QCOMPARE(form->FSButton->pos(), QPoint(758, 2));
    QCOMPARE(form->ExitButton->pos(), QPoint(758, 2));
    QCOMPARE(form->AboutButton->pos(), QPoint(758, 29));
    QVERIFY(form->FSButton->isVisible());
    QVERIFY(!form->ExitButton->isVisible());
    QVERIFY(form->AboutButton->isVisible());
    QCOMPARE(form->FSButton->Hint(), QStringLiteral("Развернуть во весь экран"));
    QCOMPARE(form->ExitButton->Hint(), QStringLiteral("Выйти"));
    QCOMPARE(form->AboutButton->Hint(), QStringLiteral("О разработчиках"));

    // An unknown request switches nothing and leaves the buttons where they are.
    form->WMNavigate(7, 0);
    QCoreApplication::processEvents();
    QCOMPARE(form->FormContainer->ActiveForm(), choice);
    QCOMPARE(form->AboutButton->parentWidget(), choice);

    // A second topic choice takes the buttons over before the first one goes.
    TChoiceForm* again = ShowChoice(form);
    QVERIFY(again != nullptr && again != choice);
    QCOMPARE(form->FSButton->parentWidget(), again);
    QCOMPARE(form->AboutButton->parentWidget(), again);
    QVERIFY(m_errors.isEmpty());
}

void TestShell::choiceRequestsTheTopic_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("topic");
    QTest::newRow("picture 1") << "Part1Image" << 1;
    QTest::newRow("name 1") << "Part1B" << 1;
    QTest::newRow("picture 4") << "Part4Image" << 4;
    QTest::newRow("name 4") << "Part4B" << 4;
    QTest::newRow("name 8") << "Part8B" << 8;
}

void TestShell::choiceRequestsTheTopic()
{
    QFETCH(QString, control);
    QFETCH(int, topic);
    TRecordingMainForm* form = MakeMainForm();
    TChoiceForm* choice = ShowChoice(form);
    QVERIFY(choice != nullptr);
    form->Navigations.clear();
    m_sound.Played.clear();

    QWidget* widget = choice->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_sound.Played, (std::vector<const void*>{platform::LockResource(ClickSound)}));
    QCoreApplication::processEvents();
    QCOMPARE(form->Navigations, (std::vector<std::pair<qintptr, qintptr>>{{2, topic}}));
}

void TestShell::fullScreenGeometry()
{
    platform::FakeDisplayBackend display;
    platform::DEVMODE mode;
    mode.dmFields = platform::DM_PELSWIDTH | platform::DM_PELSHEIGHT | platform::DM_BITSPERPEL;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    display.modes = {mode};
    platform::ScopedDisplayBackend scoped(display);

    TRecordingMainForm* form = MakeMainForm();
    QVERIFY(ShowChoice(form) != nullptr);
    // The skinned frame keeps the window frameless in both modes, so it is never hidden and shown
    // anew: a window mapped again paints nothing until the event loop runs, and the blend of a
    // close follows the switch at once.
    HideCounter hides;
    form->installEventFilter(&hides);

    form->SetFullScreen(true);
    QVERIFY(form->FullScreen);
    QCOMPARE(form->BorderStyle(), bsNone);
    QVERIFY(!form->SeSkinForm->Active());
    QCOMPARE(form->FSButton->pos(), QPoint(758, 29));
    QCOMPARE(form->AboutButton->pos(), QPoint(758, 56));
    QCOMPARE(form->ExitButton->pos(), QPoint(758, 2));
    QVERIFY(form->ExitButton->isVisible());
    QCOMPARE(form->FSButton->Hint(), QStringLiteral("Свернуть в окно"));
    QCOMPARE(form->size(), QSize(800, 600));
    QCOMPARE(display.changes.size(), std::size_t(1));
    QVERIFY(display.changes[0].mode.has_value());
    QCOMPARE(display.changes[0].mode->dmPelsWidth, 800u);

    // The mode it already has changes nothing.
    form->SetFullScreen(true);
    QCOMPARE(display.changes.size(), std::size_t(1));

    form->SetFullScreen(false);
    QVERIFY(form->SeSkinForm->Active());
    QCOMPARE(form->BorderStyle(), bsSingle);
    QCOMPARE(hides.Hidden, 0);
    QVERIFY(form->isVisible());
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(display.changes.size(), std::size_t(2));
    QVERIFY(!display.changes[1].mode.has_value());
    QCOMPARE(form->FSButton->pos(), QPoint(758, 2));
    QCOMPARE(form->AboutButton->pos(), QPoint(758, 29));
    QVERIFY(!form->ExitButton->isVisible());
    QCOMPARE(form->FSButton->Hint(), QStringLiteral("Развернуть во весь экран"));
    QCOMPARE(form->ClientWidth(), 800);
    QCOMPARE(form->ClientHeight(), 600);
}

void TestShell::fullScreenSurvivesASwitch()
{
    platform::FakeDisplayBackend display;
    platform::ScopedDisplayBackend scoped(display);
    TRecordingMainForm* form = MakeMainForm();
    QVERIFY(ShowChoice(form) != nullptr);

    form->FSButton->Click();
    QVERIFY(form->FullScreen);
    // The click changes no glyph; entering and leaving show the full-screen pair.
    form->FSButtonMouseLeave(form->FSButton);
    const QImage fullAway = form->FSButton->Glyph();
    form->FSButtonMouseEnter(form->FSButton);
    QVERIFY(form->FSButton->Glyph() != fullAway);

    TChoiceForm* next = ShowChoice(form);
    QVERIFY(next != nullptr);
    QCOMPARE(form->ExitButton->parentWidget(), next);
    QVERIFY(form->ExitButton->isVisible());
    QCOMPARE(form->AboutButton->pos(), QPoint(758, 56));
}

void TestShell::hoverFollowsTheMovedWindow()
{
    platform::FakeDisplayBackend display;
    platform::ScopedDisplayBackend scoped(display);
    TRecordingMainForm* form = MakeMainForm();
    TChoiceForm* choice = ShowChoice(form);
    QVERIFY(choice != nullptr);

    // Each switch moves the window under the pointer, which stays where the full-screen button was
    // clicked; the button now under it gets the pointer (and the over sound), the full-screen button
    // loses it and shows the glyph of its new mode.
    struct Step
    {
        QPoint inButton;          // where the full-screen button is clicked, in the client area
        ui::TSeSkinButton* under; // the button under the still pointer after the switch
        const char* fsGlyph;
    };
    const Step steps[] = {
        {{778, 14}, form->ExitButton, "FSArrow3"},  // on: the exit button's bottom row
        {{778, 41}, form->AboutButton, "FSArrow1"}, // off: the about button's top row
    };
    for (const Step& step : steps) {
        QCursor::setPos(choice->mapToGlobal(step.inButton));
        QCoreApplication::processEvents();
        QCOMPARE(form->FSButton->State(), ui::TSeSkinButton::TState::Hot);
        QCOMPARE(form->FSButton->Glyph(), ButtonGlyph(form->FullScreen ? "FSArrow4" : "FSArrow2"));
        const bool wasFullScreen = form->FullScreen;
        m_sound.Played.clear();

        form->FSButton->Click();
        QCoreApplication::processEvents();
        QCOMPARE(form->FullScreen, !wasFullScreen);
        QCOMPARE(form->FSButton->State(), ui::TSeSkinButton::TState::Normal);
        QCOMPARE(form->FSButton->Glyph(), ButtonGlyph(step.fsGlyph));
        QCOMPARE(step.under->State(), ui::TSeSkinButton::TState::Hot);
        QCOMPARE(m_sound.Count(ClickSound), 1);
        QCOMPARE(m_sound.Count(OverSound), 1);
    }
    QCOMPARE(form->ExitButton->Glyph(), ButtonGlyph("ExitB1"));

    // A picture button too: the window moves one column to the left under the pointer.
    QCursor::setPos(choice->PartImage[1]->mapToGlobal(QPoint(60, 80)));
    QCoreApplication::processEvents();
    QVERIFY(choice->PartImage[1]->MouseInside());
    form->move(form->pos() - QPoint(200, 0));
    QCoreApplication::processEvents();
    QVERIFY(!choice->PartImage[1]->MouseInside());
    QVERIFY(choice->PartImage[2]->MouseInside());
}

void TestShell::missingMediaLibrary()
{
    const platform::HMODULE media = MediaLib;
    MediaLib = nullptr;
    TRecordingMainForm* form = MakeMainForm();
    MediaLib = media;
    QCOMPARE(m_errors, QStringList{QStringLiteral("Resource FSArrow1 not found.")});
    QVERIFY(form->FormContainer->ActiveForm() == nullptr);
    QVERIFY(form->FSButton.isNull());
}

void TestShell::introRequestDuringStartupErrorBox_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("by itself") << false;
    QTest::newRow("by a click") << true;
}

// The intro's error box is open while the main window is still being created, and it stays open past
// the intro's own request to lead on. Afterwards the intro still leads on, to a topic choice with
// its corner buttons.
void TestShell::introRequestDuringStartupErrorBox()
{
    QFETCH(bool, click);
    const platform::HMODULE media = MediaLib;
    MediaLib = MediaWithoutIntro();
    QVERIFY(MediaLib != nullptr);
    bool requested = false;
    m_whileErrorBox = [&requested] {
        // The box's loop serves the intro's timer, shortened here, and the request it posts.
        auto* intro = MainForm->FormContainer->findChild<TIntroForm*>();
        QVERIFY(intro != nullptr);
        intro->OffTimer->SetInterval(10);
        QTest::qWait(200);
        requested = !intro->OffTimer->Enabled();
    };
    TRecordingMainForm* form = MakeMainForm();
    platform::FreeLibrary(MediaLib);
    MediaLib = media;
    QCOMPARE(m_errors, QStringList{QStringLiteral("Resource INTRO not found.")});
    QVERIFY(requested);
    QVERIFY(qobject_cast<TIntroForm*>(form->FormContainer->ActiveForm()) != nullptr);
    // The program's loop starts with the deletions asked for during start-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (click) {
        qobject_cast<TIntroForm*>(form->FormContainer->ActiveForm())->Image->PerformClick();
    }
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TChoiceForm*>(form->FormContainer->ActiveForm()) != nullptr, 1000);
    QCoreApplication::processEvents();
    TForm* choice = form->FormContainer->ActiveForm();
    QVERIFY(qobject_cast<TChoiceForm*>(choice) != nullptr);
    QVERIFY(!form->FSButton.isNull() && !form->ExitButton.isNull() && !form->AboutButton.isNull());
    QCOMPARE(form->FSButton->parentWidget(), choice);
    QCOMPARE(form->ExitButton->parentWidget(), choice);
    QCOMPARE(form->AboutButton->parentWidget(), choice);
    QVERIFY(form->FSButton->isVisible());
    QVERIFY(form->AboutButton->isVisible());
}

int main(int argc, char** argv)
{
    // The screens rely on the program's application object: its error policy and cursor table.
    ui::TApplication app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
