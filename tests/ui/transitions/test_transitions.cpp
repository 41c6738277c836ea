// Guards the transitions: the capture hides changes beneath, Animate ends on the new look without
// dispatching events, covers, and where the blend and push put the old and new pictures.

#include "ui/transitions/transition.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A plain colour area standing for any control whose look changes beneath a capture.
class Swatch : public QWidget
{
public:
    explicit Swatch(QWidget* parent)
        : QWidget(parent)
    {}
    // grab() renders the widget as it is at that moment, so a new colour shows in the next grab
    // unless something covers the swatch.
    void SetColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }
    // Any enter or leave counts, so pointerStaysOnControlBeneath expects zero crossings if no
    // cover takes the pointer from the swatch.
    void enterEvent(QEnterEvent*) override { ++Crossings; }
    void leaveEvent(QEvent*) override { ++Crossings; }

public:
    int Crossings = 0;

private:
    // Red is the look every capture is taken of.
    QColor m_color = Qt::red;
};

struct Host
{
    QWidget window;
    Swatch* swatch;

    // The swatch fills the window exactly, so every sampled pixel shows either the swatch or a
    // cover over it.
    Host()
        : swatch(new Swatch(&window))
    {
        window.resize(200, 100);
        swatch->setGeometry(0, 0, 200, 100);
        window.show();
    }

    QColor At(int x, int y) { return window.grab().toImage().pixelColor(x, y); }
};

// Counts the events posted to it.
class Receiver : public QObject
{
public:
    int Got = 0;
    // Only QEvent::User posts are counted and accepted; every other event goes on to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++Got;
            return true;
        }
        return QObject::event(e);
    }
};

// Two pictures of 100x100, each with a top half and a bottom half of its own.
QPixmap Halves(const QColor& top, const QColor& bottom)
{
    // Top half is rows 0 to 49 and bottom half rows 50 to 99; the frame checks sample rows 25 and
    // 75, one in each.
    QPixmap pixmap(100, 100);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 100, 50, top);
    painter.fillRect(0, 50, 100, 50, bottom);
    return pixmap;
}

QImage Frame(const TTransitionEffect& effect, double fraction)
{
    QImage image(100, 100, QImage::Format_RGB32);
    // A black background shows any area the effect leaves unpainted.
    image.fill(Qt::black);
    QPainter painter(&image);
    effect.DrawFrame(painter, image.rect(), Halves(Qt::red, Qt::yellow), Halves(Qt::blue, Qt::cyan), fraction);
    return image;
}

// Any kind other than "push" gives a blend.
std::unique_ptr<TTransitionEffect> Make(const QString& kind)
{
    if (kind == "push") {
        return std::make_unique<TPushTransition>(700);
    }
    return std::make_unique<TBlendTransition>(1000);
}

} // namespace

class TestTransitions : public QObject
{
    Q_OBJECT

private slots:
    void init() { TTransitionEffect::SetTimeScale(0.0); }
    // Restores the normal time scale once all tests have run; tests that set their own scale rely
    // on init resetting it before the next one.
    void cleanupTestCase() { TTransitionEffect::SetTimeScale(1.0); }

    void captureAnimateDrop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("blend") << "blend";
        QTest::newRow("push") << "push";
    }

    void captureAnimateDrop()
    {
        QFETCH(QString, kind);
        Host host;
        const auto effect = Make(kind);
        QVERIFY(!effect->Prepared());
        QVERIFY(effect->CaptureArea(&host.window, QRect(0, 0, 200, 100)));
        QVERIFY(effect->Prepared());

        host.swatch->SetColor(Qt::blue);
        // After the capture, the change beneath stays hidden: the window still shows red.
        QCOMPARE(host.At(100, 50), QColor(Qt::red));

        effect->Animate();
        QCOMPARE(host.At(100, 50), QColor(Qt::blue));
        // The cover stays, now with the new look, until the capture is dropped.
        QVERIFY(effect->Prepared());
        host.swatch->SetColor(Qt::green);
        // The cover keeps showing blue even though the swatch beneath has turned green.
        QCOMPARE(host.At(100, 50), QColor(Qt::blue));

        effect->DropCapture();
        QVERIFY(!effect->Prepared());
        QCOMPARE(host.At(100, 50), QColor(Qt::green));
        // After DropCapture, the swatch is again the window's only child widget.
        QVERIFY(host.window.findChildren<QWidget*>().size() == 1);
    }

    void captureOfNothing_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("captured");
        // The window is 200x100: an empty rectangle or one wholly outside captures nothing, and
        // one partly inside is captured.
        QTest::newRow("empty") << QRect() << false;
        QTest::newRow("outside") << QRect(300, 0, 50, 50) << false;
        QTest::newRow("partly outside") << QRect(150, 50, 100, 100) << true;
    }

    void captureOfNothing()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, captured);
        Host host;
        TBlendTransition effect;
        QCOMPARE(effect.CaptureArea(&host.window, rect), captured);
        QCOMPARE(effect.Prepared(), captured);
        // Animate and DropCapture are harmless either way.
        host.swatch->SetColor(Qt::blue);
        effect.Animate();
        effect.DropCapture();
        // (199, 99) is the window's last pixel, inside the partly outside rectangle, and after
        // DropCapture it must show the swatch's new colour.
        QCOMPARE(host.At(199, 99), QColor(Qt::blue));
        // A null widget is refused.
        QVERIFY(!TBlendTransition().CaptureArea(nullptr, QRect(0, 0, 10, 10)));
    }

    void coverIsStillAndUnprepared()
    {
        Host host;
        TBlendTransition effect;
        // A cover freezes the area it covers but does not count as a prepared capture.
        effect.CoverArea(&host.window, QRect(0, 0, 100, 100));
        QVERIFY(!effect.Prepared());
        host.swatch->SetColor(Qt::blue);
        QCOMPARE(host.At(50, 50), QColor(Qt::red));
        QCOMPARE(host.At(150, 50), QColor(Qt::blue));
        // Animating without a capture leaves the cover alone.
        effect.Animate();
        QCOMPARE(host.At(50, 50), QColor(Qt::red));
        effect.UncoverArea();
        QCOMPARE(host.At(50, 50), QColor(Qt::blue));
    }

    // The host, and with it the captured and covered widgets, is destroyed while the effect still
    // refers to them; the test expects Prepared to turn false and the later calls to return
    // normally.
    void controlDeletedUnderCapture()
    {
        TPushTransition effect;
        {
            Host host;
            effect.CaptureArea(&host.window, QRect(0, 0, 200, 100));
            effect.CoverArea(host.swatch, QRect(0, 0, 10, 10));
        }
        QVERIFY(!effect.Prepared());
        effect.Animate();
        effect.DropCapture();
        effect.UncoverArea();
    }

    void animateDispatchesNothing()
    {
        // 0.06 of a 1000 ms blend is about 60 ms, hence the elapsed check of at least 55 ms, with
        // some slack.
        TTransitionEffect::SetTimeScale(0.06);
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        TBlendTransition effect(1000);
        effect.CaptureArea(&host.window, QRect(0, 0, 200, 100));
        host.swatch->SetColor(Qt::blue);

        Receiver receiver;
        // A posted event and a zero-delay timer both wait for the event loop, so either one
        // running during Animate would show that it dispatched events.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        bool timerFired = false;
        QTimer::singleShot(0, &receiver, [&] { timerFired = true; });

        QElapsedTimer clock;
        clock.start();
        effect.Animate();
        QVERIFY(clock.elapsed() >= 55);
        // More than one presented frame shows that the animation really ran instead of jumping to
        // its end.
        QVERIFY(effect.PresentedFrames() > 1);
        QCOMPARE(receiver.Got, 0);
        QVERIFY(!timerFired);
        effect.DropCapture();

        // QTRY_VERIFY spins the event loop, so once the timer has fired the posted event has been
        // delivered too.
        QTRY_VERIFY(timerFired);
        QCOMPARE(receiver.Got, 1);
    }

    void pointerStaysOnControlBeneath()
    {
        TTransitionEffect::SetTimeScale(0.02);
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        // The pointer is first placed over the swatch, and the count reset once the swatch reports
        // being under the mouse.
        QTest::mouseMove(host.swatch, QPoint(50, 50));
        QTRY_VERIFY(host.swatch->underMouse());
        host.swatch->Crossings = 0;
        TBlendTransition effect;
        effect.CaptureArea(&host.window, QRect(0, 0, 200, 100));
        effect.CoverArea(&host.window, QRect(0, 0, 20, 20));
        effect.Animate();
        effect.DropCapture();
        effect.UncoverArea();
        QCOMPARE(host.swatch->Crossings, 0);
    }

    void blendFrames()
    {
        TBlendTransition blend;
        QCOMPARE(Frame(blend, 0.0).pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(Frame(blend, 1.0).pixelColor(10, 10), QColor(Qt::blue));
        const QColor half = Frame(blend, 0.5).pixelColor(10, 10);
        // At 0.5, full red and full blue each fall to about 128, and green stays 0.
        QVERIFY(qAbs(half.red() - 128) <= 2 && qAbs(half.blue() - 128) <= 2 && half.green() == 0);
    }

    void pushFrames_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("fraction");
        // What the four quarters show: old halves red (top) and yellow, new halves blue (top) and cyan.
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("topRight");
        QTest::addColumn<QColor>("bottomLeft");
        QTest::addColumn<QColor>("bottomRight");
        const QColor r = Qt::red, y = Qt::yellow, b = Qt::blue, c = Qt::cyan;
        // Up at half: the old picture has moved up by half, showing its yellow bottom at the top,
        // and the new blue top fills the bottom; the other directions follow the same way, and
        // tedNone shows the old picture until the end.
        QTest::newRow("up, half") << int(tedUp) << 0.5 << y << y << b << b;
        QTest::newRow("down, half") << int(tedDown) << 0.5 << c << c << r << r;
        QTest::newRow("left, half") << int(tedLeft) << 0.5 << r << b << y << c;
        QTest::newRow("right, half") << int(tedRight) << 0.5 << b << r << c << y;
        QTest::newRow("up, start") << int(tedUp) << 0.0 << r << r << y << y;
        QTest::newRow("down, end") << int(tedDown) << 1.0 << b << b << c << c;
        QTest::newRow("none, half") << int(tedNone) << 0.5 << r << r << y << y;
        QTest::newRow("none, end") << int(tedNone) << 1.0 << b << b << c << c;
    }

    void pushFrames()
    {
        QFETCH(int, direction);
        QFETCH(double, fraction);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, topRight);
        QFETCH(QColor, bottomLeft);
        QFETCH(QColor, bottomRight);
        TPushTransition push;
        // A new push transition moves downward unless told otherwise.
        QCOMPARE(push.Direction(), tedDown);
        push.SetDirection(TTEEffectDirection(direction));
        const QImage frame = Frame(push, fraction);
        QCOMPARE(frame.pixelColor(25, 25), topLeft);
        QCOMPARE(frame.pixelColor(75, 25), topRight);
        QCOMPARE(frame.pixelColor(25, 75), bottomLeft);
        QCOMPARE(frame.pixelColor(75, 75), bottomRight);
    }

    void listOwnsItemsInOrder()
    {
        TTransitionList list;
        // Add takes ownership and returns a plain pointer to the added item; TransitionAt indexes
        // in the order of adding, and an index past either end throws std::out_of_range.
        auto* push = list.Add(std::make_unique<TPushTransition>(700));
        auto* blend = list.Add(std::make_unique<TBlendTransition>(1000));
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.TransitionAt(0), push);
        QCOMPARE(list.TransitionAt(1)->Milliseconds(), 1000);
        QCOMPARE(list.TransitionAt(1), blend);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.TransitionAt(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.TransitionAt(-1));
    }
};

QTEST_MAIN(TestTransitions)
#include "test_transitions.moc"
