// Guards the DrawText rules the screens measure and draw with: line breaks, the "&" prefix,
// calculation mode, per-line centring, vertical centring of single lines only, clipping, font heights;
// and a long text's lines, found once and drawn only where they can show, exactly as drawn whole.

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include "tests/support/textitems.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace ui;

namespace {

// Bounding box of the dark pixels of image, optionally only within rows [top, bottom).
QRect Ink(const QImage& image, int top = 0, int bottom = -1)
{
    // A negative bottom, the default -1, stands for the image's full height, so Ink(image) scans
    // every row.
    if (bottom < 0) {
        bottom = image.height();
    }
    // The minimums start past the last pixel and the maximums at -1, so the first dark pixel sets
    // all four; if maxX is still -1 after the scan, no dark pixel was found.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels darker than mid-grey count, so faint anti-aliased edges can fall outside
            // the box.
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // QRect built from two corner points includes both, so a single dark pixel at (5, 7) gives
    // QRect(5, 7, 1, 1); no ink gives a null rectangle, which the tests check with isNull().
    return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

// Paints onto a fresh 300x200 white image whatever rect is; rect is taken by value, so any change
// DrawText makes to it stays here, and only the returned height can be passed out through result.
QImage Render(const QFont& font, const QString& text, QRect rect, unsigned format, int* result = nullptr)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // Anything DrawText paints outside the 300x200 image is lost, which the clipping and window
    // tests rely on.
    const int height = DrawText(&painter, font, text, rect, format);
    if (result != nullptr) {
        *result = height;
    }
    return image;
}

} // namespace

// Each private slot is a Qt Test function, and each *_data slot feeds rows to the slot of the same
// name; initTestCase runs first and sets the font that every test shares.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // addApplicationFont returns -1 when the file cannot be loaded, and QSKIP inside
        // initTestCase skips every test in the class, since their pixel and width expectations
        // depend on this font.
        const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (id < 0) {
            QSKIP("DejaVu Sans is not installed");
        }
        // By the rule fontHeights checks, a negative height is in pixels, so this is a 16-pixel
        // font.
        font = MakeFont("DejaVu Sans", -16);
        // QFontInfo reports the family actually resolved, so a substituted font with other metrics
        // fails here rather than in every later comparison.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    }

    // Each row's shown list holds the lines as they should appear after line splitting and "&"
    // handling; measure derives the expected width and height from them alone.
    void measure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("format");
        QTest::addColumn<QStringList>("shown");
        const unsigned calc = DT_CALCRECT;
        QTest::newRow("plain") << "abc" << calc << QStringList{"abc"};
        QTest::newRow("prefix hidden") << "a&bc" << calc << QStringList{"abc"};
        QTest::newRow("double ampersand") << "a&&b" << calc << QStringList{"a&b"};
        // A final "&" has nothing to prefix and is dropped.
        QTest::newRow("lone trailing ampersand") << "ab&" << calc << QStringList{"ab"};
        // With DT_NOPREFIX every ampersand is shown as written.
        QTest::newRow("no prefix") << "a&&b&" << (calc | DT_NOPREFIX) << QStringList{"a&&b&"};
        QTest::newRow("CR LF lines") << "Вопрос\r\nочень длинный" << calc << QStringList{"Вопрос", "очень длинный"};
        QTest::newRow("lone LF") << "a\nbb\nccc" << calc << QStringList{"a", "bb", "ccc"};
        // A break at the very end adds no empty line: one line of height, not two.
        QTest::newRow("trailing break") << "abc\r\n" << calc << QStringList{"abc"};
        QTest::newRow("empty middle line") << "a\r\n\r\nb" << calc << QStringList{"a", "", "b"};
        // Prefix handling restarts on each line: "&x" shows "x" and "&&y" shows "&y".
        QTest::newRow("prefix per line") << "&x\r\n&&y" << calc << QStringList{"x", "&y"};
        QTest::newRow("single line") << "ab cd" << (calc | DT_SINGLELINE) << QStringList{"ab cd"};
    }
    void measure()
    {
        QFETCH(QString, text);
        QFETCH(unsigned, format);
        QFETCH(QStringList, shown);
        const QFontMetrics metrics(font);
        int widest = 0;
        // The expected width is the widest shown line's advance; for the "CR LF lines" row that is
        // the advance of "очень длинный".
        for (const QString& line : shown) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // A zero-size rectangle at (7, 9) shows that DT_CALCRECT keeps the top-left corner and
        // only sets the size.
        QRect rect(7, 9, 0, 0);
        const int height = DrawText(nullptr, font, text, rect, format);
        QCOMPARE(rect.left(), 7);
        QCOMPARE(rect.top(), 9);
        QCOMPARE(rect.width(), widest);
        // Every line, an empty one included, adds exactly one font height: the "empty middle line"
        // row expects 3 * metrics.height().
        QCOMPARE(rect.height(), int(shown.size()) * metrics.height());
        QCOMPARE(height, rect.height());
    }

    // Empty text measures as 0 and leaves the rectangle as it was rather than shrinking it to
    // nothing, and drawing it paints no pixel.
    void emptyTextLeavesRectangle()
    {
        QRect rect(3, 4, 50, 60);
        QCOMPARE(DrawText(nullptr, font, QString(), rect, DT_CALCRECT), 0);
        QCOMPARE(rect, QRect(3, 4, 50, 60));
        QImage image = Render(font, QString(), QRect(0, 0, 300, 200), DT_CENTER);
        QVERIFY(Ink(image).isNull());
    }

    // fitting is the string whose advance sets the rectangle's width; shown holds the lines the
    // text should break into at that width.
    void wordBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitting");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("break at blank") << "aaa bbb ccc"
                                        << "aaa bbb" << QStringList{"aaa bbb", "ccc"};
        // The run of blanks where the line breaks belongs to neither line, so the width is the
        // larger of "aaa" and "bbb".
        QTest::newRow("blanks dropped at break") << "aaa   bbb"
                                                 << "aaa" << QStringList{"aaa", "bbb"};
        // A word wider than the rectangle is not split, and the measured width grows past the
        // given width to the word's own advance.
        QTest::newRow("long word stays whole") << "abcdefghij"
                                               << "abc" << QStringList{"abcdefghij"};
        QTest::newRow("fits") << "aaa bbb"
                              << "aaa bbb" << QStringList{"aaa bbb"};
    }
    void wordBreak()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitting);
        QFETCH(QStringList, shown);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : shown) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // The width equals the fitting text's advance exactly, so a line just as wide as the
        // rectangle must still count as fitting.
        QRect rect(0, 0, metrics.horizontalAdvance(fitting), 0);
        DrawText(nullptr, font, text, rect, DT_CALCRECT | DT_WORDBREAK);
        QCOMPARE(rect.height(), int(shown.size()) * metrics.height());
        QCOMPARE(rect.width(), widest);
    }

    // Each line is centred on its own between the rectangle's edges.
    void centresEachLine()
    {
        // The rectangle spans x 40 to 240, so each line's centre should fall at 40 + 200 / 2 =
        // 140; each Ink call looks only at the band of rows one line occupies.
        const QFontMetrics metrics(font);
        const QRect rect(40, 10, 200, 150);
        // A narrow and a wide line: centring the pair as one block would move the "i" well off
        // 140.
        const QImage image = Render(font, "i\r\nWWWWW", rect, DT_CENTER);
        const int h = metrics.height();
        const QRect first = Ink(image, 10, 10 + h);
        const QRect second = Ink(image, 10 + h, 10 + 2 * h);
        QVERIFY(!first.isNull() && !second.isNull());
        // Three pixels of slack allow for side bearings and rounding in the glyph outlines.
        QVERIFY2(qAbs(first.center().x() - 140) <= 3, qPrintable(QString::number(first.center().x())));
        QVERIFY2(qAbs(second.center().x() - 140) <= 3, qPrintable(QString::number(second.center().x())));
    }

    // Vertical centring needs DT_SINGLELINE; without it even a one-line text starts at the top.
    void verticalCentringOnlyForSingleLine_data()
    {
        QTest::addColumn<unsigned>("format");
        QTest::addColumn<bool>("centred");
        QTest::newRow("centre and vcenter") << (DT_CENTER | DT_VCENTER) << false;
        QTest::newRow("single line vcenter") << (DT_CENTER | DT_VCENTER | DT_SINGLELINE) << true;
    }
    void verticalCentringOnlyForSingleLine()
    {
        QFETCH(unsigned, format);
        QFETCH(bool, centred);
        const QFontMetrics metrics(font);
        int result = 0;
        const QImage image = Render(font, "Статус", QRect(0, 0, 300, 200), format, &result);
        const QRect ink = Ink(image);
        QVERIFY(!ink.isNull());
        if (centred) {
            // The rectangle fills the 200-pixel-high image, so a vertically centred line sits
            // around row 100.
            QVERIFY(ink.top() > 80 && ink.bottom() < 120);
            // The returned height is the bottom of the drawn line, top plus one line: with a line
            // height of 19, integer halving gives 9, the line starts at 91 and the result is 110.
            QCOMPARE(result, 100 - metrics.height() / 2 + metrics.height());
        } else {
            QVERIFY(ink.bottom() < metrics.height());
            // Uncentred, the line starts at row 0, so the result is one line height and the ink
            // ends above it.
            QCOMPARE(result, metrics.height());
        }
    }

    void clipsToRectangle()
    {
        // A 30x10 rectangle is narrower than eight W's and shorter than one line, so both lines
        // overflow it in both directions.
        const QRect rect(20, 20, 30, 10);
        const QImage image = Render(font, "WWWWWWWW\r\nWWWWWWWW", rect, DT_LEFT);
        const QRect ink = Ink(image);
        QVERIFY(!ink.isNull());
        // QRect::contains with a rectangle holds only if the whole ink box lies inside rect, edges
        // included.
        QVERIFY(rect.contains(ink));
    }

    // The prefixed character is underlined; "&&" draws an ampersand and no underline.
    void prefixUnderlines()
    {
        const QFontMetrics metrics(font);
        const QRect rect(10, 10, 200, 100);
        // From one row below the baseline to the end of the first line, "a" and "b", having no
        // descenders, leave no ink, so any ink found there is the underline.
        const int below = 10 + metrics.ascent() + 1;
        const QRect plain = Ink(Render(font, "ab", rect, DT_LEFT), below, 10 + metrics.height());
        const QRect prefixed = Ink(Render(font, "&ab", rect, DT_LEFT), below, 10 + metrics.height());
        QVERIFY(plain.isNull());
        QVERIFY(!prefixed.isNull());
        // The underline ends within the advance of "a" from the left edge at 10, so only the
        // prefixed character is underlined.
        QVERIFY(prefixed.right() <= 10 + metrics.horizontalAdvance("a"));
        // Whole images are compared, so "&&" must match a literal "&" pixel for pixel.
        QCOMPARE(Render(font, "a&&b", rect, DT_LEFT), Render(font, "a&b", rect, DT_LEFT | DT_NOPREFIX));
    }

    // A TCanvas made without a painter still measures, using its Font member; the width is that of
    // "ab" because the "&" is a hidden prefix.
    void canvasMeasuresWithoutPainter()
    {
        TCanvas canvas;
        canvas.Font = font;
        QRect rect(0, 0, 0, 0);
        QCOMPARE(canvas.DrawText("a&b\r\nc", rect, DT_CALCRECT), 2 * QFontMetrics(font).height());
        QCOMPARE(rect.width(), QFontMetrics(font).horizontalAdvance("ab"));
        // TextWidth is expected to measure the string as written, ampersand included, with no
        // prefix handling.
        QCOMPARE(canvas.TextWidth("a&b"), QFontMetrics(font).horizontalAdvance("a&b"));
    }

    void fontHeights_data()
    {
        // height is the value given to MakeFont, pixels the pixel size the resulting font must
        // have.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixels");
        QTest::newRow("-15 is 15 pixels") << -15 << 15;
        QTest::newRow("-11") << -11 << 11;
        // The positive rows fit pixels = points * 4 / 3 rounded to the nearest whole pixel: 10
        // gives 13.33, so 13, and 11 gives 14.67, so 15.
        QTest::newRow("12 points") << 12 << 16;
        QTest::newRow("10 points round down") << 10 << 13;
        QTest::newRow("11 points round up") << 11 << 15;
        QTest::newRow("6 points") << 6 << 8;
        QTest::newRow("60 points") << 60 << 80;
    }
    void fontHeights()
    {
        QFETCH(int, height);
        QFETCH(int, pixels);
        QCOMPARE(MakeFont("DejaVu Sans", height).pixelSize(), pixels);
    }

    // The lines a text is split into once, as DrawText breaks it, and the height it measures.
    void textLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Empty text has no lines at all, unlike "\r\n", which gives one empty line.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        // A lone CR also ends a line, and "\r\n" together counts as one break.
        QTest::newRow("CR LF, lone LF, lone CR") << "a\r\nbb\nc\rd" << QStringList{"a", "bb", "c", "d"};
        QTest::newRow("empty lines") << "a\n\nb\r\r\nc" << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("break at the end") << "abc\r\n" << QStringList{"abc"};
        QTest::newRow("a break alone") << "\r\n" << QStringList{""};
        // LF followed by CR is two breaks, not one pair, and neither is a trailing break that gets
        // dropped, so there are two empty lines.
        QTest::newRow("LF then CR") << "\n\r" << QStringList{"", ""};
    }
    void textLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const TTextLines split(text);
        QStringList found;
        for (qsizetype i = 0; i < split.Count(); ++i) {
            found << split.Line(i).toString();
        }
        QCOMPARE(found, lines);
        QRect rect(0, 0, 0, 0);
        DrawText(nullptr, font, text, rect, DT_CALCRECT);
        // The height worked out from the split lines must match what DrawText measures for the
        // same text, 0 for empty text included.
        QCOMPARE(split.Height(font), rect.height());
    }

    // Drawing only the lines that can show paints what drawing them all paints, and asks the font
    // engine for no more than those lines.
    void someLinesLookAsAll_data()
    {
        QTest::addColumn<unsigned>("format");
        QTest::addColumn<int>("top"); // of the text, against the window that shows (40 to 160)
        QTest::addColumn<bool>("clip");
        // Three alignments, four text positions and two clip settings give 24 rows; -5000 places
        // the shown window deep inside the long text.
        for (const unsigned format : {DT_LEFT, DT_CENTER | DT_VCENTER, DT_RIGHT}) {
            for (const int top : {0, 35, -137, -5000}) {
                for (const bool clip : {true, false}) {
                    QTest::addRow("format %u, top %d, %s", format, top, clip ? "clipped" : "whole device")
                        << format << top << clip;
                }
            }
        }
    }
    void someLinesLookAsAll()
    {
        QFETCH(unsigned, format);
        QFETCH(int, top);
        QFETCH(bool, clip);
        QString text;
        // 400 lines; every seventh (0, 7, 14, ...) gets extra words that overflow 260 pixels,
        // since no word break is asked for, and every fifth ends with a lone LF instead of CR LF,
        // mixing both kinds of break.
        for (int i = 0; i < 400; ++i) {
            // Cyrillic only, so that each line is one piece of text, and its prefixed digit another.
            text += QStringLiteral("Строка &%1 йЁ ЖЖ&&ю").arg(i);
            if (i % 7 == 0) {
                text += QStringLiteral(" и ещё слова, которым в прямоугольнике тесно");
            }
            text += i % 5 == 0 ? QStringLiteral("\n") : QStringLiteral("\r\n");
        }
        const int lineHeight = QFontMetrics(font).height();
        // The rectangle is 50 pixels taller than all its lines, so the two drawing paths must also
        // agree on the text's vertical placement under DT_VCENTER.
        const QRect rect(10, top, 260, 400 * lineHeight + 50);
        // The clip window covers rows 40 to 160, the band the top column is measured against;
        // unclipped, the whole image shows.
        const QRect window = clip ? QRect(0, 40, 300, 120) : QRect(0, 0, 300, 200);
        const auto paint = [&](QPaintDevice* device, bool whole) {
            QPainter painter(device);
            if (clip) {
                painter.setClipRect(window);
            }
            if (whole) {
                painter.setPen(Qt::black);
                // DrawText takes its rectangle by reference and rect is const, so a copy is
                // passed.
                QRect r = rect;
                DrawText(&painter, font, text, r, format);
            } else {
                TCanvas canvas(&painter);
                canvas.Font = font;
                canvas.DrawTextLines(TTextLines(text), rect, format);
            }
        };
        QImage all(300, 200, QImage::Format_RGB32);
        all.fill(Qt::white);
        // The copy starts equally white; painting detaches it from all, so the two images are
        // drawn independently.
        QImage some = all;
        paint(&all, true);
        paint(&some, false);
        QCOMPARE(some, all);
        // Requiring some ink stops the comparison from passing when both paths paint nothing.
        QVERIFY(Ink(some).height() > 10);

        // A third pass paints the line-by-line path onto the test-support device, whose items() is
        // checked against the limit below.
        testsupport::TextItemCounter counter(QSize(300, 200));
        paint(&counter, false);
        // A line and its underline, for the lines in the window and two more on either side.
        const int most = 2 * (window.height() / lineHeight + 1 + 4);
        QVERIFY2(counter.items() <= most, qPrintable(QStringLiteral("%1 pieces drawn").arg(counter.items())));
    }

private:
    QFont font;
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestText)
#include "tst_text.moc"
