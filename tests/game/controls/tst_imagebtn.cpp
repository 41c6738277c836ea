// Guards the picture button's state table (press, release, enter, leave, Down), its sounds and moves,
// the order of its events against its paints, and the picture it shows in each state.

#include "game/controls/ImageBtn.h"

#include "platform/resourcelib/resourcelib.h"
#include "platform/sound/sound.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Four distinct solid colours, so a single pixel tells whether the parent's background or the
// normal, focused or pressed picture is showing.
const QColor parentColour(0, 200, 0);
const QColor upColour(200, 0, 0);
const QColor focusedColour(0, 0, 200);
const QColor downColour(200, 200, 0);

// Names the sounds started, by the address of the resource data that reached the output.
class RecordingOutput : public platform::SoundOutput
{
public:
    // Keyed by the locked resource address, which PlayWaveResource hands to the output; an address
    // not registered here is logged as "?".
    QHash<const void*, QString> names;
    QStringList played;

    void play(const void* data, std::size_t) override { played.append(names.value(data, "?")); }
    void release() override {}
};

// A picture button that remembers what it showed at its last paint.
class ProbeBtn : public TImageBtn
{
public:
    using TImageBtn::TImageBtn;
    // Counts every paint, so a test can tell whether an action caused a repaint.
    int paints = 0;
    // Colour of the current picture's first pixel at the last paint, or an invalid colour when the
    // button holds no picture.
    QColor lastShown;

protected:
    void Paint(QPainter& painter) override
    {
        TImageBtn::Paint(painter);
        ++paints;
        lastShown = Picture().Empty() ? QColor() : Picture().Graphic().pixelColor(0, 0);
    }
};

// The picture is 40 by 40, the size the button gets in init, and it is returned so the fill can be
// passed straight to a setter.
ui::TPicture& Solid(ui::TPicture& picture, const QColor& colour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    picture.SetGraphic(image);
    return picture;
}

// The event goes straight to the widget with the pointer at (5, 5) inside it, so no real pointer
// movement or shown window is needed.
void Enter(QWidget* widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestImageBtn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void stateTable_data();
    void stateTable();
    void eventsSeeTheNewPaint();
    void pressWhileDownPaintsNothing();
    void pictureOfState_data();
    void pictureOfState();
    void setPicUpShowsAtOnce();

private:
    void Run(const QString& step);

    // Loaded once for the whole run; its sound handles are shared by every test function.
    platform::HMODULE m_media = nullptr;
    platform::HGLOBAL m_click = 0;
    platform::HGLOBAL m_over = 0;
    RecordingOutput m_output;
    // The output that was in place before initTestCase, put back in cleanupTestCase.
    platform::SoundOutput* m_previousOutput = nullptr;
    // Owns the button as its Qt child, so resetting it in cleanup also deletes m_btn.
    std::unique_ptr<QWidget> m_parent;
    ProbeBtn* m_btn = nullptr;
    // Names of the button's handlers in the order they ran, cleared by init.
    QStringList m_events;
};

void TestImageBtn::initTestCase()
{
    // The media library is looked up in the program folder named by KVELOR_BIN_DIR, and the run
    // stops if it or either sound is missing.
    const QByteArray bin = qgetenv("KVELOR_BIN_DIR");
    m_media = platform::LoadLibrary(bin.toStdString() + "/Media.dll");
    QVERIFY2(m_media != nullptr, "Media.dll is missing from the program folder");
    m_click = platform::LoadResource(m_media, platform::FindResource(m_media, "CLICK", "WAVE"));
    m_over = platform::LoadResource(m_media, platform::FindResource(m_media, "OVER", "WAVE"));
    QVERIFY(m_click != 0 && m_over != 0);
    m_output.names.insert(platform::LockResource(m_click), "CLICK");
    m_output.names.insert(platform::LockResource(m_over), "OVER");
    // From here on, sounds are recorded by m_output; the previous output is kept so it can be
    // restored.
    m_previousOutput = platform::SetSoundOutput(&m_output);
}

void TestImageBtn::cleanupTestCase()
{
    platform::SetSoundOutput(m_previousOutput);
    platform::FreeLibrary(m_media);
}

// Runs before each test function, so every one starts with a fresh parent and button, the three
// pictures, both sounds, offsets (3, 5) and empty logs.
void TestImageBtn::init()
{
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(200, 200);
    QPalette palette = m_parent->palette();
    palette.setColor(QPalette::Window, parentColour);
    m_parent->setPalette(palette);
    m_parent->setAutoFillBackground(true);

    m_btn = new ProbeBtn(m_parent.get());
    // At (50, 60) inside the 200 by 200 parent; tests measure movement against this position.
    m_btn->setGeometry(50, 60, 40, 40);
    ui::TPicture picture;
    m_btn->SetPicUp(Solid(picture, upColour));
    m_btn->SetPicFocused(Solid(picture, focusedColour));
    m_btn->SetPicDown(Solid(picture, downColour));
    m_btn->HSoundOver = m_over;
    m_btn->HSoundClick = m_click;
    m_btn->movX = 3;
    m_btn->movY = 5;

    // Makes a mouse handler that only appends the given name, used for both press and release.
    auto logged = [this](const char* name) {
        return [this, name](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { m_events.append(name); };
    };
    m_btn->OnMouseDown = logged("down");
    m_btn->OnMouseUp = logged("up");
    m_btn->OnClick = [this](QObject* sender) {
        QCOMPARE(sender, m_btn);
        // The click comes before the release handling: the button is still pressed.
        m_events.append(m_btn->Down() ? "click while down" : "click while up");
    };
    m_btn->OnMouseEnter = [this](QObject*) { m_events.append("enter"); };
    m_btn->OnMouseLeave = [this](QObject*) { m_events.append("leave"); };
    m_events.clear();
    m_output.played.clear();
}

void TestImageBtn::cleanup()
{
    m_parent.reset();
    m_btn = nullptr;
}

void TestImageBtn::Run(const QString& step)
{
    // inside lies within the 40 by 40 button; outside lies to the right of it, at x 45.
    const QPoint inside(10, 10);
    const QPoint outside(45, 10);
    if (step == "enter") {
        Enter(m_btn);
    } else if (step == "leave") {
        Leave(m_btn);
    } else if (step == "pressL") {
        QTest::mousePress(m_btn, Qt::LeftButton, {}, inside);
    } else if (step == "pressR") {
        QTest::mousePress(m_btn, Qt::RightButton, {}, inside);
    } else if (step == "dclickL") {
        QTest::mouseDClick(m_btn, Qt::LeftButton, {}, inside);
    } else if (step == "releaseL") {
        QTest::mouseRelease(m_btn, Qt::LeftButton, {}, inside);
    } else if (step == "releaseR") {
        QTest::mouseRelease(m_btn, Qt::RightButton, {}, inside);
    } else if (step == "releaseLOut") {
        QTest::mouseRelease(m_btn, Qt::LeftButton, {}, outside);
    } else if (step == "set1") {
        m_btn->SetDown(true);
    } else if (step == "set0") {
        m_btn->SetDown(false);
    } else {
        // A misspelt step in a data row fails the row rather than being skipped.
        QFAIL(qPrintable("unknown step " + step));
    }
}

// Each row gives toggle mode (isDown), the offset the button moves by and the steps to run, then
// the expected Down state, position change, sounds played and events raised.
void TestImageBtn::stateTable_data()
{
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QStringList>("events");

    const QPoint offset(3, 5);
    const QPoint none(0, 0);
    const QPoint back(-3, -5);
    using L = QStringList;

    QTest::newRow("push: enter plays over")
        << false << offset << L{"enter"} << false << none << L{"OVER"} << L{"enter"};
    QTest::newRow("push: left press moves")
        << false << offset << L{"enter", "pressL"} << true << offset << L{"OVER", "CLICK"} << L{"enter", "down"};
    // The click handler runs between the press and release events while the button is still down;
    // releasing moves it back, so the net move is none.
    QTest::newRow("push: left click comes back") << false << offset << L{"enter", "pressL", "releaseL"} << false << none
                                                 << L{"OVER", "CLICK"} << L{"enter", "down", "click while down", "up"};
    // Releasing outside raises neither a click nor an up event, so the button stays down and
    // moved.
    QTest::newRow("push: release outside does nothing") << false << offset << L{"enter", "pressL", "releaseLOut"}
                                                        << true << offset << L{"OVER", "CLICK"} << L{"enter", "down"};
    // Leaving then clears the press and moves the button back, still without an up event.
    QTest::newRow("push: leave after release outside")
        << false << offset << L{"enter", "pressL", "releaseLOut", "leave"} << false << none << L{"OVER", "CLICK"}
        << L{"enter", "down", "leave"};
    // A second press while down plays CLICK and raises down again, but moves no further.
    QTest::newRow("push: second press while down")
        << false << offset << L{"enter", "pressL", "pressR"} << true << offset << L{"OVER", "CLICK", "CLICK"}
        << L{"enter", "down", "down"};
    QTest::newRow("push: right press and release") << false << offset << L{"enter", "pressR", "releaseR"} << false
                                                   << none << L{"OVER", "CLICK"} << L{"enter", "down", "up"};
    QTest::newRow("push: double click presses again")
        << false << offset << L{"enter", "pressL", "releaseL", "dclickL", "releaseL"} << false << none
        << L{"OVER", "CLICK", "CLICK"} << L{"enter", "down", "click while down", "up", "down", "up"};
    // A release with no press before it raises up only, without sound or click.
    QTest::newRow("push: release inside while up")
        << false << offset << L{"releaseL"} << false << none << L{} << L{"up"};
    // SetDown(true) moves nothing, and entering while down plays no OVER.
    QTest::newRow("push: enter while down is silent")
        << false << offset << L{"set1", "enter"} << true << none << L{} << L{"enter"};
    QTest::newRow("push: leave while up")
        << false << offset << L{"enter", "leave"} << false << none << L{"OVER"} << L{"enter", "leave"};
    QTest::newRow("set down moves nothing") << false << offset << L{"set1", "set1"} << true << none << L{} << L{};
    // Clearing Down moves the button back by the offset even though setting it moved nothing, and
    // only once: the second set0 changes nothing.
    QTest::newRow("clear down moves back")
        << false << offset << L{"set1", "set0", "set0"} << false << back << L{} << L{};
    QTest::newRow("push: zero offsets never move")
        << false << none << L{"enter", "pressL", "releaseLOut", "leave", "set1", "set0", "pressL", "releaseL"} << false
        << none << L{"OVER", "CLICK", "CLICK"} << L{"enter", "down", "leave", "down", "click while down", "up"};

    // In toggle mode a click leaves the button down with no net move; the next press, from either
    // button, flips it up.
    QTest::newRow("toggle: click stays down") << true << offset << L{"enter", "pressL", "releaseL"} << true << none
                                              << L{"OVER", "CLICK"} << L{"enter", "down", "click while down", "up"};
    QTest::newRow("toggle: press, release, press")
        << true << offset << L{"pressL", "releaseL", "pressL"} << false << none << L{"CLICK", "CLICK"}
        << L{"down", "click while down", "up", "down"};
    QTest::newRow("toggle: another button flips too")
        << true << offset << L{"pressL", "pressR"} << false << none << L{"CLICK", "CLICK"} << L{"down", "down"};
    QTest::newRow("toggle: leave keeps down")
        << true << offset << L{"pressL", "releaseLOut", "leave"} << true << none << L{"CLICK"} << L{"down", "leave"};
    // Clearing Down in toggle mode still moves the button back by the offset.
    QTest::newRow("toggle: clearing down moves back") << true << offset << L{"pressL", "releaseL", "set0"} << false
                                                      << back << L{"CLICK"} << L{"down", "click while down", "up"};
}

void TestImageBtn::stateTable()
{
    QFETCH(bool, toggle);
    QFETCH(QPoint, offset);
    QFETCH(QStringList, steps);
    // isDown is set from the row's toggle column before any step, and movX and movY come from the
    // row so the zero-offset case can be checked.
    m_btn->isDown = toggle;
    m_btn->movX = offset.x();
    m_btn->movY = offset.y();
    const QPoint start = m_btn->pos();

    for (const QString& step : steps) {
        Run(step);
    }

    QTEST(m_btn->Down(), "down");
    QTEST(m_btn->pos() - start, "moved");
    QTEST(m_output.played, "sounds");
    QTEST(m_events, "events");
}

void TestImageBtn::eventsSeeTheNewPaint()
{
    // This test needs a shown window, so paints really happen and lastShown is set before each
    // handler runs.
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    const QPoint start = m_btn->pos();
    QStringList seen;
    m_btn->OnMouseEnter = [&](QObject* sender) {
        QCOMPARE(sender, m_btn);
        seen.append(QString("enter shows %1").arg(m_btn->lastShown.name()));
    };
    m_btn->OnMouseLeave = [&](QObject* sender) {
        QCOMPARE(sender, m_btn);
        seen.append(QString("leave shows %1 at %2").arg(m_btn->lastShown.name()).arg(m_btn->x() - start.x()));
    };

    Enter(m_btn);
    QTest::mousePress(m_btn, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_btn->lastShown, downColour);
    Leave(m_btn);

    // The enter handler already sees the focused picture painted, and the leave handler sees the
    // normal picture with the button back at its start: the button repaints and moves before
    // raising each event.
    QCOMPARE(seen, (QStringList{"enter shows " + focusedColour.name(), "leave shows " + upColour.name() + " at 0"}));
}

void TestImageBtn::pressWhileDownPaintsNothing()
{
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    // The first press paints the pressed picture; a second press with another button while down
    // plays CLICK again without a repaint.
    QTest::mousePress(m_btn, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(m_btn->paints > 0);
    const int paints = m_btn->paints;
    QTest::mousePress(m_btn, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(m_btn->paints, paints);
    QCOMPARE(m_output.played, (QStringList{"CLICK", "CLICK"}));
}

void TestImageBtn::pictureOfState_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("shown");

    QTest::newRow("normal") << QStringList{} << false << upColour;
    QTest::newRow("pointer over") << QStringList{"enter"} << false << focusedColour;
    QTest::newRow("pressed") << QStringList{"enter", "pressL"} << false << downColour;
    QTest::newRow("down without pointer") << QStringList{"set1"} << false << downColour;
    QTest::newRow("after a click") << QStringList{"enter", "pressL", "releaseL"} << false << focusedColour;
    QTest::newRow("after leaving") << QStringList{"enter", "leave"} << false << upColour;
    QTest::newRow("pressed with another button") << QStringList{"enter", "pressR"} << false << downColour;
    // A transparent button lets the parent's colour show at its centre.
    QTest::newRow("transparent") << QStringList{"enter"} << true << parentColour;
}

void TestImageBtn::pictureOfState()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, transparent);
    m_btn->SetTransparent(transparent);
    for (const QString& step : steps) {
        Run(step);
    }
    // Grabbing the parent renders it with the button, and the pixel at the button's centre, pos
    // plus (20, 20), shows the picture in use.
    const QImage shown = m_parent->grab().toImage();
    QTEST(shown.pixelColor(m_btn->pos() + QPoint(20, 20)), "shown");
}

void TestImageBtn::setPicUpShowsAtOnce()
{
    // While down, the button shows the pressed picture at once.
    m_btn->SetDown(true);
    QCOMPARE(m_parent->grab().toImage().pixelColor(m_btn->pos() + QPoint(20, 20)), downColour);

    // Focused and pressed pictures wait for the next paint; the normal picture shows at once.
    const QColor newUp(10, 20, 30);
    const QColor newDown(40, 50, 60);
    ui::TPicture picture;
    m_btn->SetPicFocused(Solid(picture, Qt::white));
    m_btn->SetPicDown(Solid(picture, newDown));
    // Setting the other two pictures leaves the picture in use unchanged.
    QCOMPARE(m_btn->Picture().Graphic().pixelColor(0, 0), downColour);
    m_btn->SetPicUp(Solid(picture, newUp));
    QCOMPARE(m_btn->Picture().Graphic().pixelColor(0, 0), newUp);
    QCOMPARE(m_btn->PicUp().Graphic().pixelColor(0, 0), newUp);

    // The next paint, here forced by the grab, picks up the new pressed picture, since the button
    // is still down.
    QCOMPARE(m_parent->grab().toImage().pixelColor(m_btn->pos() + QPoint(20, 20)), newDown);
}

// Widgets need a full GUI application, unlike the data tests.
QTEST_MAIN(TestImageBtn)
#include "tst_imagebtn.moc"
