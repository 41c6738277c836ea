// Guards the plain controls' platform rules: click and mouse order of the image, transparency by the
// bottom-left pixel, label sizing, shape and bevel pixels, speed button clicks, timer restarts.

#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/shape.h"
#include "ui/controls/speedbutton.h"
#include "ui/controls/timer.h"
#include "ui/text/text.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace ui;

namespace {

// The parent's fill; a grabbed pixel of this colour marks a spot the control over it did not
// paint.
const QColor parentColour(0, 200, 0);

// A parent painted in one colour, so that what a control leaves unpainted shows.
std::unique_ptr<QWidget> MakeParent()
{
    // Auto-fill makes the parent paint its palette colour, so grabs show it behind the child
    // controls.
    auto parent = std::make_unique<QWidget>();
    parent->resize(200, 150);
    QPalette palette = parent->palette();
    palette.setColor(QPalette::Window, parentColour);
    parent->setPalette(palette);
    parent->setAutoFillBackground(true);
    return parent;
}

QImage Grab(QWidget* widget)
{
    // Converting to RGB32 drops alpha, so pixels compare equal to the opaque colours the tests
    // expect.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Press, release, then the second click of a double click, as the window system delivers them.
void DoubleClick(QWidget* widget, QPoint pos)
{
    // A static clock moved 10 s on each call keeps one double click from pairing with the previous
    // one. Within a call the two presses are 20 ms apart, close enough to be a double click. The
    // events go straight to the window, as from the platform, so the second press arrives the way
    // a real double click does.
    static int time = 100000;
    time += 10000;
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), pos);
    const QPointF global = widget->mapToGlobal(pos);
    for (int i = 0; i < 2; ++i) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            time + 20 * i);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            time + 20 * i + 10);
    }
}

// An image control that logs its release hook, as a picture button's override would see it.
class LoggingImage : public TImage
{
public:
    using TImage::TImage;
    QStringList* log = nullptr;

protected:
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override
    {
        // Logged before the base runs, so the log shows the hook ahead of whatever OnMouseUp
        // records.
        log->append("MouseUp hook");
        TImage::MouseUp(button, shift, x, y);
    }
};

// Swaps its picture while painting with the change notification detached, as the picture button does.
class SwappingImage : public TImage
{
public:
    using TImage::TImage;
    QImage next;
    int paints = 0;

protected:
    // Counts paints. Detaching OnChange for the swap keeps the new picture from autosizing the
    // control or asking for another paint, and the handler is put back before returning.
    void Paint(QPainter& painter) override
    {
        ++paints;
        auto onChange = Picture().OnChange;
        Picture().OnChange = nullptr;
        Picture().SetGraphic(next);
        // Carries the control's transparency onto the new picture.
        Picture().SetTransparent(Transparent());
        TImage::Paint(painter);
        Picture().OnChange = onChange;
    }
};

// The kind is not used here; rows pass it to SetGraphic on their own.
QImage TwoColourPicture(TGraphicKind)
{
    // Bottom-left pixel red; a red pixel inside, blue elsewhere.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixelColor(0, 3, Qt::red);
    image.setPixelColor(2, 1, Qt::red);
    return image;
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The font file is loaded by path so label sizes come from known metrics. Without it every
        // test is skipped, since QSKIP in initTestCase skips the whole run.
        if (QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") < 0) {
            QSKIP("DejaVu Sans is not installed");
        }
        font = MakeFont("DejaVu Sans", -19);
    }

    // The image is 50 × 40 at (10, 10), so x 49 is its last column and 50 lies outside. Only a
    // left release inside gives a click, logged before the MouseUp hook and OnMouseUp. OnMouseUp
    // still runs for a release outside and logs its x when it is 50 or more. A right button never
    // clicks.
    void imageClickRules_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("left inside") << Qt::LeftButton << QPoint(40, 30)
                                     << QStringList{"down", "click", "MouseUp hook", "up"};
        QTest::newRow("left released outside")
            << Qt::LeftButton << QPoint(70, 30) << QStringList{"down", "MouseUp hook", "up 70"};
        QTest::newRow("right inside") << Qt::RightButton << QPoint(10, 10)
                                      << QStringList{"down right", "MouseUp hook", "up right"};
        QTest::newRow("left on the last pixel")
            << Qt::LeftButton << QPoint(49, 39) << QStringList{"down", "click", "MouseUp hook", "up"};
        QTest::newRow("left one past it")
            << Qt::LeftButton << QPoint(50, 39) << QStringList{"down", "MouseUp hook", "up 50"};
    }
    void imageClickRules()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        QFETCH(QStringList, events);
        auto parent = MakeParent();
        QStringList log;
        auto* image = new LoggingImage(parent.get());
        image->log = &log;
        image->setGeometry(10, 10, 50, 40);
        const auto name = [](Qt::MouseButton b) { return b == Qt::LeftButton ? QString() : QString(" right"); };
        image->OnClick = [&](QObject* sender) {
            QCOMPARE(sender, image);
            log << "click";
        };
        image->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
            log << "down" + name(b);
        };
        image->OnMouseUp = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int) {
            log << "up" + name(b) + (x >= 50 ? " " + QString::number(x) : QString());
        };
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        // Pressed at (5, 5), inside in every row; only the release point varies.
        QTest::mousePress(image, button, {}, QPoint(5, 5));
        QTest::mouseRelease(image, button, {}, release);
        QCOMPARE(log, events);
    }

    void doubleClickClicksOnce()
    {
        auto parent = MakeParent();
        auto* image = new TImage(parent.get());
        image->setGeometry(0, 0, 50, 40);
        int clicks = 0;
        int downs = 0;
        image->OnClick = [&](QObject*) { ++clicks; };
        image->OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        // Each of the two presses reaches OnMouseDown, but the pair yields a single click.
        DoubleClick(image, QPoint(5, 5));
        QCOMPARE(downs, 2);
        QCOMPARE(clicks, 1);
    }

    // The keyed colour is the picture's bottom-left pixel, and it is dropped only for a
    // transparent bitmap. A JPEG is drawn whole even when transparent.
    void imageTransparency_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<TGraphicKind>("kind");
        QTest::addColumn<bool>("seeThrough");
        QTest::newRow("opaque bitmap") << false << TGraphicKind::Bitmap << false;
        QTest::newRow("transparent bitmap") << true << TGraphicKind::Bitmap << true;
        QTest::newRow("transparent jpeg shows whole") << true << TGraphicKind::Jpeg << false;
    }
    void imageTransparency()
    {
        QFETCH(bool, transparent);
        QFETCH(TGraphicKind, kind);
        QFETCH(bool, seeThrough);
        auto parent = MakeParent();
        auto* image = new TImage(parent.get());
        image->setGeometry(10, 20, 30, 30);
        image->SetTransparent(transparent);
        image->Picture().SetGraphic(TwoColourPicture(kind), kind);
        const QImage shot = Grab(parent.get());
        // Picture pixels (0, 3) and (2, 1) are red and land at (10, 23) and (12, 21), since the
        // image sits at (10, 20). Pixel (1, 1) is blue and always shows.
        const QColor keyed = seeThrough ? parentColour : QColor(Qt::red);
        QCOMPARE(shot.pixelColor(10, 23), keyed);
        QCOMPARE(shot.pixelColor(12, 21), keyed);
        QCOMPARE(shot.pixelColor(11, 21), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(15, 21), parentColour); // beyond the unscaled picture
    }

    // A 4 × 4 picture in a 40 × 30 image. Plain places it at the top-left, so (3, 0) is its blue
    // top-right pixel and (20, 20) shows the parent. Centred offsets it by (18, 13), so (18, 13)
    // is its blue top-left and (3, 0) is bare. Stretched makes it ten times wide and 7.5 times
    // high, so (38, 28) maps to picture pixel (3, 3), which is blue, and nothing is bare.
    void imagePlacement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QPoint>("blue");
        QTest::addColumn<QPoint>("uncovered");
        QTest::newRow("top-left") << "plain" << QPoint(3, 0) << QPoint(20, 20);
        QTest::newRow("centred") << "center" << QPoint(18, 13) << QPoint(3, 0);
        QTest::newRow("stretched") << "stretch" << QPoint(38, 28) << QPoint(-1, -1);
    }
    void imagePlacement()
    {
        QFETCH(QString, mode);
        QFETCH(QPoint, blue);
        QFETCH(QPoint, uncovered);
        auto parent = MakeParent();
        auto* image = new TImage(parent.get());
        image->setGeometry(0, 0, 40, 30);
        image->SetCenter(mode == "center");
        image->SetStretch(mode == "stretch");
        image->Picture().SetGraphic(TwoColourPicture(TGraphicKind::Bitmap));
        const QImage shot = Grab(parent.get());
        QCOMPARE(shot.pixelColor(blue), QColor(Qt::blue));
        // A negative point means the picture covers the whole image.
        if (uncovered.x() >= 0) {
            QCOMPARE(shot.pixelColor(uncovered), parentColour);
        }
    }

    // A picture change outside painting autosizes and repaints; a swap inside painting with the
    // notification detached neither resizes nor asks for another paint.
    void pictureChangeNotification()
    {
        auto parent = MakeParent();
        auto* image = new SwappingImage(parent.get());
        image->SetAutoSize(true);
        // The picture the first paint swaps in, 8 × 8, differing from the 12 × 9 one set before.
        image->next = TwoColourPicture(TGraphicKind::Bitmap).scaled(8, 8);
        image->Picture().SetGraphic(QImage(12, 9, QImage::Format_RGB32));
        QCOMPARE(image->size(), QSize(12, 9));
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        QTRY_VERIFY(image->paints > 0);
        // Lets the paints caused by showing settle. No more may follow in the next 100 ms,
        // although every paint swaps the picture.
        QTest::qWait(50);
        const int paints = image->paints;
        QTest::qWait(100);
        QCOMPARE(image->paints, paints);
        // Still 12 × 9 though the picture is now 8 wide: the swap in Paint did not autosize.
        QCOMPARE(image->size(), QSize(12, 9));
        QCOMPARE(image->Picture().Width(), 8);
    }

    // The expected width is the advance of the measured text. A single & marks a prefix and is
    // dropped, while && stands for one &. An empty caption measures as a space, so one line's
    // height remains. A right-aligned label keeps its right edge at 100 + 72 = 172, and a fixed
    // label keeps its geometry.
    void labelSizing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<TAlignment>("alignment");
        QTest::addColumn<QString>("measured");
        QTest::newRow("auto") << "Вопрос:" << true << TAlignment::taLeftJustify << "Вопрос:";
        QTest::newRow("auto with prefix") << "&Да && нет" << true << TAlignment::taLeftJustify << "Да & нет";
        QTest::newRow("auto empty keeps a line") << "" << true << TAlignment::taLeftJustify << " ";
        QTest::newRow("auto right keeps right edge") << "12" << true << TAlignment::taRightJustify << "12";
        QTest::newRow("fixed") << "Статус:" << false << TAlignment::taLeftJustify << "";
    }
    void labelSizing()
    {
        QFETCH(QString, caption);
        QFETCH(bool, autoSize);
        QFETCH(TAlignment, alignment);
        QFETCH(QString, measured);
        QWidget parent;
        auto* label = new TLabel(&parent);
        label->setFont(font);
        label->setGeometry(100, 24, 72, 26);
        label->SetAlignment(alignment);
        label->SetAutoSize(autoSize);
        label->SetCaption("placeholder");
        // Reset after the placeholder caption, which may have resized an autosizing label, so the
        // real caption starts from the same box.
        label->setGeometry(100, 24, 72, 26);
        label->SetCaption(caption);
        const QFontMetrics metrics(font);
        if (!autoSize) {
            QCOMPARE(label->geometry(), QRect(100, 24, 72, 26));
            return;
        }
        QCOMPARE(label->width(), metrics.horizontalAdvance(measured));
        QCOMPARE(label->height(), metrics.height());
        QCOMPARE(label->x() + (alignment == TAlignment::taRightJustify ? label->width() : 0),
                 alignment == TAlignment::taRightJustify ? 172 : 100);
    }

    // With word wrap the width stays within 120 and the caption runs to at least two lines instead
    // of widening.
    void labelWordWrapKeepsWidth()
    {
        QWidget parent;
        auto* label = new TLabel(&parent);
        label->setFont(font);
        label->setGeometry(6, 300, 120, 30);
        label->SetWordWrap(true);
        label->SetCaption("   один два три четыре пять шесть");
        QVERIFY(label->width() <= 120);
        QVERIFY(label->height() >= 2 * QFontMetrics(font).height());
    }

    // Transparent background, the caption centred, in the font colour.
    void labelPaintsTextOnly()
    {
        auto parent = MakeParent();
        auto* label = new TLabel(parent.get());
        label->setFont(font);
        label->SetAutoSize(false);
        label->setGeometry(0, 0, 200, 40);
        label->SetAlignment(TAlignment::taCenter);
        label->SetFontColor(Qt::black);
        label->SetCaption("ШШ");
        const QImage shot = Grab(parent.get());
        QCOMPARE(shot.pixelColor(2, 2), parentColour);
        int minX = 200, maxX = -1;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Dark pixels are the text; their span must centre within 3 px of the middle of
                // the 200-wide label.
                if (qGray(shot.pixel(x, y)) < 60) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        }
        QVERIFY(maxX >= 0);
        QVERIFY2(qAbs((minX + maxX) / 2 - 100) <= 3, qPrintable(QString("%1..%2").arg(minX).arg(maxX)));
    }

    // A 22 × 12 shape at (10, 10): (10, 10) is its corner, (20, 15) is inside and x 31 = 10 + 22 −
    // 1 is its last column. A solid brush with a clear pen leaves that column unpainted, while a
    // black pen draws over both the corner and the last column.
    void shapePixels_data()
    {
        QTest::addColumn<TBrushStyle>("brush");
        QTest::addColumn<TPenStyle>("pen");
        QTest::addColumn<QColor>("corner");
        QTest::addColumn<QColor>("inside");
        QTest::addColumn<QColor>("lastColumn");
        const QColor fill(241, 244, 255);
        QTest::newRow("clear brush, clear pen")
            << TBrushStyle::bsClear << TPenStyle::psClear << parentColour << parentColour << parentColour;
        QTest::newRow("solid brush, clear pen")
            << TBrushStyle::bsSolid << TPenStyle::psClear << fill << fill << parentColour;
        QTest::newRow("solid brush, black pen")
            << TBrushStyle::bsSolid << TPenStyle::psSolid << QColor(Qt::black) << fill << QColor(Qt::black);
        QTest::newRow("clear brush, black pen")
            << TBrushStyle::bsClear << TPenStyle::psSolid << QColor(Qt::black) << parentColour << QColor(Qt::black);
    }
    void shapePixels()
    {
        QFETCH(TBrushStyle, brush);
        QFETCH(TPenStyle, pen);
        QFETCH(QColor, corner);
        QFETCH(QColor, inside);
        QFETCH(QColor, lastColumn);
        auto parent = MakeParent();
        auto* shape = new TShape(parent.get());
        shape->setGeometry(10, 10, 22, 12);
        shape->SetBrushColor(QColor(241, 244, 255));
        shape->SetBrushStyle(brush);
        shape->SetPenStyle(pen);
        const QImage shot = Grab(parent.get());
        QCOMPARE(shot.pixelColor(10, 10), corner);
        QCOMPARE(shot.pixelColor(20, 15), inside);
        QCOMPARE(shot.pixelColor(31, 15), lastColumn);
    }

    // The default bevel is lowered: shadow along the top and left, the bottom-left corner
    // included, and highlight along the right and bottom, from the top-right corner. The inside is
    // left unpainted, and in 30 × 20 the far edges are x 29 and y 19.
    void bevelLowered_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("colour");
        const QColor dark = TBevel::ShadowColor();
        const QColor light = TBevel::HighlightColor();
        QTest::newRow("top-left") << QPoint(0, 0) << dark;
        QTest::newRow("top") << QPoint(10, 0) << dark;
        QTest::newRow("left") << QPoint(0, 10) << dark;
        QTest::newRow("bottom-left") << QPoint(0, 19) << dark;
        QTest::newRow("top-right") << QPoint(29, 0) << light;
        QTest::newRow("right") << QPoint(29, 10) << light;
        QTest::newRow("bottom") << QPoint(10, 19) << light;
        QTest::newRow("inside") << QPoint(10, 10) << parentColour;
    }
    void bevelLowered()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QColor, colour);
        auto parent = MakeParent();
        auto* bevel = new TBevel(parent.get());
        bevel->setGeometry(0, 0, 30, 20);
        QCOMPARE(Grab(parent.get()).pixelColor(pixel), colour);
    }

    // The button is 70 wide, so a release at x 90 is outside and only a left press and release
    // inside clicks. A left press alone sets the down state, a right press never does, and every
    // release clears it.
    void speedButtonClicks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left inside") << Qt::LeftButton << QPoint(20, 10) << 1;
        QTest::newRow("left released outside") << Qt::LeftButton << QPoint(90, 10) << 0;
        QTest::newRow("right") << Qt::RightButton << QPoint(20, 10) << 0;
    }
    void speedButtonClicks()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        QFETCH(int, clicks);
        auto parent = MakeParent();
        auto* speed = new TSpeedButton(parent.get());
        speed->setGeometry(0, 0, 70, 33);
        speed->SetHint("Начать игру");
        int clicked = 0;
        speed->OnClick = [&](QObject*) { ++clicked; };
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        QTest::mousePress(speed, button, {}, QPoint(5, 5));
        QCOMPARE(speed->IsDown(), button == Qt::LeftButton);
        QTest::mouseRelease(speed, button, {}, release);
        QCOMPARE(clicked, clicks);
        QVERIFY(!speed->IsDown());
        QCOMPARE(speed->toolTip(), QStringLiteral("Начать игру"));
    }

    // Flat: no border until the pointer is over it; the glyph is centred and see-through where it
    // has its bottom-left pixel's colour.
    void speedButtonFlatGlyph()
    {
        auto parent = MakeParent();
        auto* speed = new TSpeedButton(parent.get());
        speed->setGeometry(0, 0, 40, 20);
        speed->SetFlat(true);
        QImage glyph(10, 6, QImage::Format_RGB32);
        glyph.fill(QColor(21, 21, 21));
        glyph.setPixelColor(5, 3, Qt::yellow);
        speed->SetGlyph(glyph);

        // The 10 × 6 glyph centred in 40 × 20 starts at (15, 7). Its bottom-left pixel has colour
        // (21, 21, 21), as does (1, 1), so that spot shows the parent, while the yellow (5, 3)
        // shows.
        QImage shot = Grab(parent.get());
        QCOMPARE(shot.pixelColor(0, 0), parentColour);
        QCOMPARE(shot.pixelColor(15 + 5, 7 + 3), QColor(Qt::yellow));
        QCOMPARE(shot.pixelColor(15 + 1, 7 + 1), parentColour);

        // An enter event alone marks the pointer as over the button. The raised border then shows
        // highlight at the top-left and shadow at the bottom-right.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(speed, &enter);
        QVERIFY(speed->MouseInControl());
        shot = Grab(parent.get());
        QCOMPARE(shot.pixelColor(0, 0), TBevel::HighlightColor());
        QCOMPARE(shot.pixelColor(39, 19), TBevel::ShadowColor());
    }

    // No timer may tick within 150 ms: not one with interval zero, nor one disabled, nor one
    // without a handler, which still keeps its interval.
    void timerNeverFiresAtZeroOrWithoutHandler()
    {
        int ticks = 0;
        TTimer zero;
        zero.SetInterval(0);
        zero.SetOnTimer([&](QObject*) { ++ticks; });
        TTimer disabled;
        disabled.SetInterval(10);
        disabled.SetEnabled(false);
        disabled.SetOnTimer([&](QObject*) { ++ticks; });
        TTimer noHandler;
        noHandler.SetInterval(10);
        QTest::qWait(150);
        QCOMPARE(ticks, 0);
        QCOMPARE(noHandler.Interval(), 10);
    }

    // The first tick's time after start shows whether a change restarted the interval: a timer
    // never fires early, so a restart at `at` ms gives a tick no sooner than at + interval.
    void timerRestart_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("disable then enable") << "toggle" << true;
        QTest::newRow("enable while enabled") << "same enabled" << false;
        QTest::newRow("same interval") << "same interval" << false;
        QTest::newRow("new interval") << "new interval" << true;
    }
    // Interval 1000 and a change at 800: a restart gives a first tick at 1800 or later, otherwise
    // the tick comes at about 1000. The test is skipped if a tick came before the change, as the
    // timing then says nothing.
    void timerRestart()
    {
        QFETCH(QString, change);
        QFETCH(bool, restarts);
        const int interval = 1000;
        const int at = 800;
        QElapsedTimer clock;
        qint64 firstTick = -1;
        TTimer timer;
        timer.SetInterval(interval);
        clock.start();
        timer.SetOnTimer([&](QObject*) {
            if (firstTick < 0) {
                firstTick = clock.elapsed();
            }
        });
        QTest::qWait(at);
        if (firstTick >= 0) {
            QSKIP("the machine is too slow to time this");
        }
        if (change == "toggle") {
            timer.SetEnabled(false);
            timer.SetEnabled(true);
        } else if (change == "same enabled") {
            timer.SetEnabled(true);
        } else if (change == "same interval") {
            timer.SetInterval(interval);
        } else {
            timer.SetInterval(interval + 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 10000);
        if (restarts) {
            QVERIFY2(firstTick >= at + interval, qPrintable(QString::number(firstTick)));
        } else {
            QVERIFY2(firstTick < at + interval, qPrintable(QString::number(firstTick)));
        }
    }

private:
    // Loaded once in initTestCase and set on every label so sizes match the metrics computed here.
    QFont font;
};

// QTEST_MAIN makes the application object the widgets need.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
