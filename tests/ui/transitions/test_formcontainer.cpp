// Guards the form container: which forms it embeds, the switch that frees the old screen from the event
// loop, and the black it leaves when no screen is shown.

#include "ui/transitions/formcontainer.h"
#include "ui/transitions/transition.h"

#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {

// Each value other than NoFlaw makes Screen's constructor change one setting that the container
// should refuse; rows pass it as an int.
enum Flaw
{
    NoFlaw,
    Bordered,
    OnTop,
    Maximized,
    Shown
};

// A screen filled with one colour; its constructor may leave it unfit for embedding.
class Screen : public TForm
{
public:
    Screen(QWidget* parent, Flaw flaw = NoFlaw, QColor color = Qt::green)
        : TForm(parent)
        , m_color(color)
    {
        // Each flaw changes only its own setting; the rest keep the embeddable values: no border,
        // normal style, normal state.
        SetBorderStyle(flaw == Bordered ? bsSingle : bsNone);
        SetFormStyle(flaw == OnTop ? fsStayOnTop : fsNormal);
        SetWindowState(flaw == Maximized ? wsMaximized : wsNormal);
        SetClientWidth(800);
        SetClientHeight(600);
        // Shown makes the screen visible before the container ever sees it.
        if (flaw == Shown) {
            show();
        }
        // The static counters are reset before each test by init, so they count only the current
        // test's screens.
        ++Made;
    }
    ~Screen() override { ++Destroyed; }

    bool Created = false;
    static inline int Made = 0;
    static inline int Destroyed = 0;
    static inline int CreateRuns = 0;

protected:
    // The tests expect this hook to run for embedded screens and never for refused ones.
    void FormCreate() override
    {
        Created = true;
        ++CreateRuns;
    }
    // Filling the whole screen with one colour lets a test tell which screen shows by sampling a
    // single pixel.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Remembers the pictures that the last frame ran between.
class RecordingEffect : public TTransitionEffect
{
public:
    RecordingEffect()
        : TTransitionEffect(1000)
    {}
    void DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                   double fraction) const override
    {
        // DrawFrame is const, so the sampled centre colours go into mutable members; they end up
        // holding the last frame's pictures.
        From = from.toImage().pixelColor(from.rect().center());
        To = to.toImage().pixelColor(to.rect().center());
        // The old picture is drawn until the fraction reaches 1.0, then the new one.
        painter.drawPixmap(area.topLeft(), fraction < 1.0 ? from : to);
    }
    mutable QColor From;
    mutable QColor To;
};

struct Stage
{
    TFormContainer container;

    // The container is the same 800x600 as each screen's client area, so (400, 300) is every
    // screen's centre.
    Stage()
    {
        container.resize(800, 600);
        container.show();
    }

    QColor At(int x, int y) { return container.grab().toImage().pixelColor(x, y); }
};

} // namespace

class TestFormContainer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function; each test builds its own Stage.
        TTransitionEffect::SetTimeScale(0.0);
        Screen::Made = Screen::Destroyed = Screen::CreateRuns = 0;
    }

    void refusesUnfitForms_data()
    {
        QTest::addColumn<int>("flaw");
        QTest::newRow("bordered") << int(Bordered);
        QTest::newRow("stay on top") << int(OnTop);
        QTest::newRow("maximized") << int(Maximized);
        QTest::newRow("visible") << int(Shown);
    }

    void refusesUnfitForms()
    {
        QFETCH(int, flaw);
        Stage stage;
        // The refused screen must be built once and destroyed, its FormCreate must never run, and
        // no Screen may stay as the container's child.
        QVERIFY_THROWS_EXCEPTION(EFormContainerError, stage.container.CreateEmbeddedForm<Screen>(Flaw(flaw)));
        QCOMPARE(Screen::Made, 1);
        QCOMPARE(Screen::Destroyed, 1);
        QCOMPARE(Screen::CreateRuns, 0);
        QVERIFY(stage.container.findChildren<Screen*>().isEmpty());
    }

    void embedsHiddenCreatedForm()
    {
        Stage stage;
        // A screen that is only embedded is created, placed at the container's origin and kept
        // hidden; nothing is active, so the container shows black.
        Screen* screen = stage.container.CreateEmbeddedForm<Screen>();
        QVERIFY(screen->Created);
        QCOMPARE(screen->parentWidget(), &stage.container);
        QCOMPARE(screen->pos(), QPoint(0, 0));
        QVERIFY(screen->isHidden());
        QCOMPARE(stage.container.ActiveForm(), nullptr);
        QCOMPARE(stage.At(400, 300), QColor(Qt::black));
    }

    void createAndShowAtOnce()
    {
        Stage stage;
        // QPointer clears itself when the screen is deleted, so the test can see whether the old
        // screen was freed.
        QPointer<Screen> first = stage.container.CreateAndShowEmbeddedForm<Screen>(true);
        QVERIFY(first->isVisible());
        QCOMPARE(stage.At(400, 300), QColor(Qt::green));
        Screen* second = stage.container.CreateAndShowEmbeddedForm<Screen>(true, NoFlaw, QColor(Qt::blue));
        QCOMPARE(stage.container.ActiveForm(), second);
        QCOMPARE(stage.At(400, 300), QColor(Qt::blue));
        QVERIFY(first && first->isHidden());
        // Deferred deletions happen only when DeferredDelete events are processed; sending them
        // here makes the first screen's deletion happen before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }

    void switchFreesPreviousFromTheLoop_data()
    {
        QTest::addColumn<bool>("freePrevious");
        QTest::newRow("free previous") << true;
        QTest::newRow("keep previous") << false;
    }

    void switchFreesPreviousFromTheLoop()
    {
        QFETCH(bool, freePrevious);
        Stage stage;
        TBlendTransition blend(1000);
        QPointer<Screen> old = stage.container.CreateAndShowEmbeddedForm<Screen>(true);
        Screen* next = stage.container.CreateEmbeddedForm<Screen>(NoFlaw, QColor(Qt::blue));

        // The test expects the effect no longer to be prepared once this returns, the new screen
        // active and visible, and the old one hidden but still alive until deferred deletions run.
        stage.container.ShowEmbeddedForm(next, freePrevious, &blend, 0, false);
        QVERIFY(!blend.Prepared());
        QCOMPARE(stage.container.ActiveForm(), next);
        QVERIFY(next->isVisible());
        QVERIFY(old && old->isHidden());
        QCOMPARE(stage.At(400, 300), QColor(Qt::blue));

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The old screen is deleted only when freePrevious is set.
        QCOMPARE(old.isNull(), freePrevious);
    }

    void transitionRunsFromOldScreenToNew()
    {
        Stage stage;
        // Waiting until the window is exposed lets the effect's pictures show what is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&stage.container));
        RecordingEffect effect;
        stage.container.CreateAndShowEmbeddedForm<Screen>(true);
        Screen* next = stage.container.CreateEmbeddedForm<Screen>(NoFlaw, QColor(Qt::blue));
        stage.container.ShowEmbeddedForm(next, true, &effect, 0, false);
        QCOMPARE(effect.From, QColor(Qt::green));
        QCOMPARE(effect.To, QColor(Qt::blue));
        // Switching to no screen must run the effect from the blue screen to black.
        stage.container.ShowEmbeddedForm(nullptr, true, &effect, 0, false);
        QCOMPARE(effect.From, QColor(Qt::blue));
        QCOMPARE(effect.To, QColor(Qt::black));
    }

    void noFormLeavesBlack()
    {
        Stage stage;
        TBlendTransition blend(1000);
        QPointer<Screen> old = stage.container.CreateAndShowEmbeddedForm<Screen>(true);
        stage.container.ShowEmbeddedForm(nullptr, true, &blend, 0, false);
        QCOMPARE(stage.container.ActiveForm(), nullptr);
        QCOMPARE(stage.At(400, 300), QColor(Qt::black));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        // No children remain, so neither the freed screen nor anything left by the effect stays in
        // the container.
        QVERIFY(stage.container.children().isEmpty());
    }

    void refusesFormOfAnotherParent()
    {
        Stage stage;
        QWidget elsewhere;
        // The stranger is declared after its parent, so it is destroyed first and the parent never
        // deletes a stack object.
        Screen stranger(&elsewhere);
        QVERIFY_THROWS_EXCEPTION(EFormContainerError,
                                 stage.container.ShowEmbeddedForm(&stranger, true, nullptr, 0, false));
        // After the refusal the stranger still belongs to its own parent.
        QCOMPARE(stranger.parentWidget(), &elsewhere);
    }
};

QTEST_MAIN(TestFormContainer)
#include "test_formcontainer.moc"
