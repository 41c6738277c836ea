// Guards the self-fitting text: the width pass on the widest line, the height pass, TextLeft and
// TextTop, MaxFontSize and its default, the centring of the drawn lines, and colour-only repaints;
// that fits and drawings stay those of the step-by-step form on topic texts and random texts, and
// that a long text costs each line's measuring once, no measuring when shown again, and the drawing
// of the lines inside the control only.

#include "game/controls/TextOut.h"

#include "tests/game/controls/literal_fit.h"
#include "tests/game/wrap/literal_wrap.h"
#include "tests/support/textitems.h"
#include "ui/text/text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

const QColor parentColour(255, 255, 255);

// A text control that counts its paints and the characters it measures.
class ProbeTextOut : public TTextOut
{
public:
    using TTextOut::TTextOut;
    int paints = 0;
    mutable qint64 measured = 0;

    void PaintOn(QPainter& painter) { TTextOut::Paint(painter); }

protected:
    void Paint(QPainter& painter) override
    {
        TTextOut::Paint(painter);
        ++paints;
    }
    QSize Measure(const QFont& font, const QString& text) const override
    {
        measured += text.size();
        return TTextOut::Measure(font, text);
    }
};

// Lines of words, with every kind of line break, empty lines, ampersands and a break at the end or none.
QString RandomText(QRandomGenerator& random, int maxLines)
{
    static const QString letters =
        QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЖЗИКЛМНabcdefghijWMT.,?-«»0123");
    static const QString breaks[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    QString text;
    const int lines = int(random.bounded(maxLines + 1));
    for (int line = 0; line < lines; ++line) {
        const int words = int(random.bounded(0, 7));
        for (int w = 0; w < words; ++w) {
            if (random.bounded(12) == 0) {
                text += random.bounded(2) == 0 ? QStringLiteral("&") : QStringLiteral("&&");
            }
            for (int c = int(random.bounded(1, 12)); c > 0; --c) {
                text += letters[int(random.bounded(letters.size()))];
            }
            text += u' ';
        }
        if (line + 1 < lines || random.bounded(3) == 0) {
            text += breaks[random.bounded(3)];
        }
    }
    return text;
}

// Lines of words, each of one script, so that each is drawn as one piece of text.
QString LongText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += QStringLiteral("line %1 of a long text\r\n").arg(i);
    }
    return text;
}

// The bounding box of everything not in the parent's colour.
QRect Ink(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != parentColour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

class TestTextOut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void widthBoundary_data();
    void widthBoundary();
    void heightBoundary_data();
    void heightBoundary();
    void tooLargeAtSixPoints();
    void maxFontSize_data();
    void maxFontSize();
    void smallMaxFontSizeCapsNothing_data();
    void smallMaxFontSizeCapsNothing();
    void textLeftKeepsTheWidthPass();
    void linesCentredRightOfTextLeft();
    void fontChangeRepaintsWithoutFit();
    void sameTextFitsAgain();
    void emptyTextShowsNothing();
    void fitsAndDrawsAsTheLiteralForm_data();
    void fitsAndDrawsAsTheLiteralForm();
    void longTextMeasuresEachLineOnce();
    void textShownAgainMeasuresNothing();
    void forgetsTextsHeldNowhereElse();
    void paintDrawsOnlyTheLinesInside();

private:
    // Width and height of text as DrawText measures it at a whole point size of the control's font.
    QSize MeasureAt(const QString& text, int points) const;
    int SizeInPixels() const { return m_text->CanvasFont().pixelSize(); }

    QString m_family;
    std::unique_ptr<QWidget> m_parent;
    ProbeTextOut* m_text = nullptr;
};

void TestTextOut::initTestCase()
{
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    QVERIFY(id >= 0);
    m_family = QFontDatabase::applicationFontFamilies(id).value(0);
}

void TestTextOut::init()
{
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(1200, 900);
    QPalette palette = m_parent->palette();
    palette.setColor(QPalette::Window, parentColour);
    m_parent->setPalette(palette);
    m_parent->setAutoFillBackground(true);
    m_text = new ProbeTextOut(m_parent.get());
    m_text->setFont(ui::MakeFont(m_family, -16));
    m_text->SetFontColor(Qt::black);
}

void TestTextOut::cleanup()
{
    m_parent.reset();
    m_text = nullptr;
}

QSize TestTextOut::MeasureAt(const QString& text, int points) const
{
    QFont font = m_text->font();
    font.setPixelSize(ui::PointsToPixels(points));
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, font, text, r, ui::DT_CALCRECT);
    return r.size();
}

void TestTextOut::widthBoundary_data()
{
    QTest::addColumn<int>("spare");
    QTest::addColumn<int>("points");
    QTest::newRow("exactly 12 pixels to spare") << 12 << 20;
    QTest::newRow("one pixel short") << 11 << 19;
}

void TestTextOut::widthBoundary()
{
    QFETCH(int, spare);
    QFETCH(int, points);
    // The second line is the widest; the first is measured only in choosing it.
    const QString text = "ab\r\nWide line\r\nc";
    const int width = MeasureAt("Wide line", 20).width();
    m_text->MaxFontSize = 20;
    m_text->resize(width + spare, 800);
    m_text->SetText(text);

    QCOMPARE(SizeInPixels(), ui::PointsToPixels(points));
    QCOMPARE(m_text->TextLeft, (width + spare - (MeasureAt("Wide line", points).width() + 12)) / 2);
    QCOMPARE(m_text->TextTop, (800 - MeasureAt(text, points).height()) / 2);
}

void TestTextOut::heightBoundary_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("points");
    QTest::newRow("exactly as high") << 0 << 20;
    QTest::newRow("one pixel lower") << -1 << 19;
}

void TestTextOut::heightBoundary()
{
    QFETCH(int, extra);
    QFETCH(int, points);
    const QString text = "one\r\ntwo\r\nthree";
    const int height = MeasureAt(text, 20).height();
    m_text->MaxFontSize = 20;
    m_text->resize(1000, height + extra);
    m_text->SetText(text);
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(points));
    QCOMPARE(m_text->TextTop, (height + extra - MeasureAt(text, points).height()) / 2);
}

void TestTextOut::tooLargeAtSixPoints()
{
    const QString text = "A line far too wide for so narrow a control\nsecond\nthird\nfourth";
    m_text->resize(101, 31);
    m_text->SetText(text);
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(6));
    const QSize size = MeasureAt(text, 6);
    QCOMPARE(m_text->TextLeft, (101 - (size.width() + 12)) / 2);
    QCOMPARE(m_text->TextTop, (31 - size.height()) / 2);
    QVERIFY(m_text->TextLeft < 0);
    QVERIFY(m_text->TextTop < 0);
}

void TestTextOut::maxFontSize_data()
{
    QTest::addColumn<int>("maxFontSize");
    QTest::addColumn<int>("points");
    QTest::newRow("12 caps a short text") << 12 << 12;
    QTest::newRow("0 means 60") << 0 << 60;
    QTest::newRow("6 is the smallest tried") << 6 << 6;
}

void TestTextOut::maxFontSize()
{
    QFETCH(int, maxFontSize);
    m_text->resize(1100, 800);
    m_text->MaxFontSize = maxFontSize;
    m_text->SetText("Hi");
    QFETCH(int, points);
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(points));
}

void TestTextOut::smallMaxFontSizeCapsNothing_data()
{
    QTest::addColumn<int>("maxFontSize");
    QTest::newRow("5") << 5;
    QTest::newRow("1") << 1;
    QTest::newRow("negative") << -3;
}

void TestTextOut::smallMaxFontSizeCapsNothing()
{
    QFETCH(int, maxFontSize);
    // No width pass: TextLeft comes from the last line at the control's own size (16 pixels, 12 points).
    m_text->resize(1000, 800);
    m_text->MaxFontSize = maxFontSize;
    m_text->SetText("the widest line of all\r\nshort");
    QCOMPARE(SizeInPixels(), 16);
    QCOMPARE(m_text->TextLeft, (1000 - (MeasureAt("short", 12).width() + 12)) / 2);

    // And the height pass starts at the control's own size.
    m_text->resize(1000, MeasureAt("a\nb", 10).height());
    m_text->SetText("a\nb");
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(10));
}

void TestTextOut::textLeftKeepsTheWidthPass()
{
    const QString text = "w\r\nx\r\ny\r\nz";
    m_text->MaxFontSize = 30;
    m_text->resize(400, MeasureAt(text, 15).height());
    m_text->SetText(text);
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(15));
    QCOMPARE(m_text->TextLeft, (400 - (MeasureAt("w", 30).width() + 12)) / 2);
}

void TestTextOut::linesCentredRightOfTextLeft()
{
    m_text->setGeometry(0, 0, 600, 300);
    m_text->MaxFontSize = 12;
    m_text->SetText("Mm\r\nMm");
    QVERIFY(m_text->TextLeft > 0);

    const QRect ink = Ink(m_parent->grab(QRect(0, 0, 600, 300)).toImage());
    QVERIFY(!ink.isEmpty());
    // Centred between TextLeft and the right edge, and not centred vertically.
    QVERIFY2(qAbs(ink.center().x() - (m_text->TextLeft + 600) / 2) <= 2, qPrintable(QString::number(ink.center().x())));
    const int lineHeight = QFontMetrics(m_text->CanvasFont()).height();
    QVERIFY(ink.top() >= m_text->TextTop);
    QVERIFY(ink.bottom() < m_text->TextTop + 2 * lineHeight);
}

void TestTextOut::fontChangeRepaintsWithoutFit()
{
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    m_text->setGeometry(0, 0, 300, 100);
    m_text->SetText("Text");
    const QFont fitted = m_text->CanvasFont();
    QCoreApplication::processEvents();

    const int paints = m_text->paints;
    m_text->SetFontColor(QColor(200, 0, 0));
    QTRY_VERIFY(m_text->paints > paints);
    m_text->setFont(ui::MakeFont(m_family, -30));
    QCOMPARE(m_text->CanvasFont(), fitted);

    const QImage shown = m_parent->grab(QRect(0, 0, 300, 100)).toImage();
    bool red = false;
    for (int y = 0; y < shown.height() && !red; ++y) {
        for (int x = 0; x < shown.width() && !red; ++x) {
            red = shown.pixelColor(x, y) == QColor(200, 0, 0);
        }
    }
    QVERIFY(red);
}

void TestTextOut::sameTextFitsAgain()
{
    m_text->resize(2000, 800);
    m_text->MaxFontSize = -1;
    m_text->SetText("Text");
    QCOMPARE(SizeInPixels(), 16);
    m_text->setFont(ui::MakeFont(m_family, -24));
    m_text->SetText("Text");
    QCOMPARE(SizeInPixels(), 24);
}

void TestTextOut::emptyTextShowsNothing()
{
    m_text->setGeometry(0, 0, 200, 100);
    m_text->SetText("");
    QCOMPARE(m_text->TextLeft, (200 - 12) / 2);
    QCOMPARE(m_text->TextTop, 50);
    QVERIFY(Ink(m_parent->grab(QRect(0, 0, 200, 100)).toImage()).isEmpty());
}

void TestTextOut::fitsAndDrawsAsTheLiteralForm_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxFontSize");
    // The question and the status views, a narrow and a large control, and sizes that cap nothing.
    QTest::newRow("question view") << QSize(209, 154) << 0;
    QTest::newRow("status view") << QSize(206, 73) << 12;
    QTest::newRow("narrow") << QSize(101, 31) << 20;
    QTest::newRow("large") << QSize(1100, 800) << 0;
    QTest::newRow("cap below 6") << QSize(209, 154) << 5;
    QTest::newRow("negative cap") << QSize(300, 120) << -1;
}

void TestTextOut::fitsAndDrawsAsTheLiteralForm()
{
    QFETCH(QSize, size);
    QFETCH(int, maxFontSize);
    // The topic texts wrapped as the question view wraps them, and random texts, some of hundreds of lines.
    ui::TCanvas canvas;
    canvas.Font = m_text->font();
    QStringList texts;
    for (QString text : wraptest::TopicTexts(qEnvironmentVariable("KVELOR_SOURCE_DIR") + QStringLiteral("/data"))) {
        wraptest::LiteralWrapText(canvas, QRect(0, 0, 222, 152), text);
        texts << text;
    }
    QVERIFY(texts.size() > 100);
    QRandomGenerator random(quint32(size.width() * 31 + maxFontSize));
    for (int i = 0; i < 60; ++i) {
        texts << RandomText(random, i % 10 == 0 ? 400 : 12);
    }
    texts << QString() << QStringLiteral("\r\n") << LongText(1000);

    m_text->resize(size);
    m_text->MaxFontSize = maxFontSize;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        m_text->SetText(text);
        const fittest::TLiteralFit fit = fittest::LiteralFit(m_text->font(), size, maxFontSize, text);
        const QString which = QStringLiteral("text %1: \"%2\"").arg(i).arg(text.left(80));
        QVERIFY2(m_text->CanvasFont().pixelSize() == fit.Font.pixelSize(), qPrintable(which));
        QVERIFY2(m_text->TextLeft == fit.TextLeft && m_text->TextTop == fit.TextTop, qPrintable(which));
        if (i % 7 != 0 && i + 1 < texts.size()) {
            continue; // drawing is slower: every seventh text, and the long one
        }
        QImage shown(size, QImage::Format_RGB32);
        shown.fill(Qt::white);
        QImage literal = shown;
        {
            QPainter painter(&shown);
            m_text->PaintOn(painter);
        }
        {
            QPainter painter(&literal);
            fittest::LiteralPaint(painter, fit, size, text, m_text->FontColor());
        }
        QVERIFY2(shown == literal, qPrintable(which));
    }
}

void TestTextOut::longTextMeasuresEachLineOnce()
{
    // Too high at every size, so that the height pass tries them all.
    const QString text = LongText(2000);
    m_text->resize(209, 154);
    m_text->SetText(text);
    QCOMPARE(SizeInPixels(), ui::PointsToPixels(6));
    // Each line once to find the widest, then the widest line once per size.
    const qint64 widest = QStringLiteral("line 1999 of a long text").size();
    QVERIFY2(m_text->measured <= text.size() + 55 * widest, qPrintable(QString::number(m_text->measured)));
}

void TestTextOut::textShownAgainMeasuresNothing()
{
    const QString question = LongText(500);
    const QString status = QStringLiteral("Выберите вопрос");
    m_text->resize(209, 154);
    m_text->SetText(question);
    const QFont font = m_text->CanvasFont();
    const int left = m_text->TextLeft;
    const int top = m_text->TextTop;
    m_text->SetText(status);
    const qint64 measured = m_text->measured;

    // The same text, and an equal one in a buffer of its own, are not fitted again.
    for (const QString& again : {question, QString(question.constData(), question.size())}) {
        m_text->SetText(again);
        QCOMPARE(m_text->measured, measured);
        QCOMPARE(m_text->CanvasFont(), font);
        QCOMPARE(m_text->TextLeft, left);
        QCOMPARE(m_text->TextTop, top);
    }
    // Another size or font is another fit.
    m_text->resize(300, 154);
    m_text->SetText(question);
    QVERIFY(m_text->measured > measured);
    QCOMPARE(m_text->TextLeft, fittest::LiteralFit(m_text->font(), QSize(300, 154), 0, question).TextLeft);
}

// The fits kept hold their texts: a text no one else holds any more is let go of, and of texts held
// elsewhere only the last FitMemory.
void TestTextOut::forgetsTextsHeldNowhereElse()
{
    m_text->resize(209, 154);
    m_text->SetText(LongText(50));
    m_text->SetText(QStringLiteral("другой"));
    const qint64 measured = m_text->measured;
    m_text->SetText(LongText(50));
    QVERIFY(m_text->measured > measured);

    QStringList texts;
    for (int i = 0; i < TTextOut::FitMemory + 8; ++i) {
        texts << QStringLiteral("текст %1").arg(i);
        m_text->SetText(texts.last());
    }
    QVERIFY(texts.first().isDetached());
    QVERIFY(!texts[texts.size() - TTextOut::FitMemory].isDetached());
}

void TestTextOut::paintDrawsOnlyTheLinesInside()
{
    m_text->resize(209, 154);
    m_text->SetText(LongText(5000));
    QVERIFY(m_text->TextTop < -10000);
    testsupport::TextItemCounter counter(m_text->size());
    {
        QPainter painter(&counter);
        m_text->PaintOn(painter);
    }
    // The lines inside and two more on either side.
    const int most = 154 / QFontMetrics(m_text->CanvasFont()).height() + 1 + 4;
    QVERIFY2(counter.items() <= most, qPrintable(QStringLiteral("%1 lines drawn").arg(counter.items())));
}

QTEST_MAIN(TestTextOut)
#include "tst_textout.moc"
