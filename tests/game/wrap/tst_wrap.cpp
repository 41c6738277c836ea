// Guards the word wrapping against its step-by-step form on every topic text and on random texts,
// its edge cases, how often it measures the characters of long texts, and how the game screen's
// lists draw and measure their items: each text wrapped once, only the lines that show drawn, and
// those as the whole text drawn would show them.

#include "game/ListItems.h"
#include "game/WrapText.h"
#include "platform/codepage/codepage.h"
#include "platform/fonts/fonts.h"
#include "tests/game/wrap/literal_wrap.h"
#include "tests/support/textitems.h"
#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

QStringList TopicTexts()
{
    return wraptest::TopicTexts(qEnvironmentVariable("KVELOR_SOURCE_DIR") + QStringLiteral("/data"));
}

// Texts of words, runs of blanks, tabs, no-break spaces, ampersands (single, doubled, trailing)
// and words too long for any line.
QStringList RandomTexts(int count, int maxWords, quint32 seed)
{
    static const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЖЗИКЛМНОПРСТЭЮЯ"
                                                  "abcdefghijklmnopqrstuvwxyzTVWAY.,;:!?-«»()0123456789");
    QRandomGenerator random(seed);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int words = int(random.bounded(0, maxWords + 1));
        for (int w = 0; w < words; ++w) {
            const int kind = int(random.bounded(100));
            if (kind < 4) {
                text += QString(int(random.bounded(1, 5)), u' ');
            } else if (kind < 8) {
                text += u'\t';
            } else if (kind < 12) {
                text += QChar(0x00A0);
            } else if (kind < 18) {
                text += u'&';
            } else if (kind < 22) {
                text += QStringLiteral("&&");
            }
            const int length = kind < 26 ? int(random.bounded(30, 70)) : int(random.bounded(1, 12));
            for (int c = 0; c < length; ++c) {
                text += letters[int(random.bounded(letters.size()))];
                if (random.bounded(40) == 0) {
                    text += u'&';
                }
            }
            text += u' ';
        }
        // Some texts end in a blank, some in a lone ampersand, some in neither.
        const int end = int(random.bounded(3));
        if (text.isEmpty()) {
        } else if (end == 0) {
            text.chop(1);
        } else if (end == 1) {
            text.back() = u'&';
        }
        texts << text;
    }
    return texts;
}

struct FontCase
{
    const char* name;
    const char* face;
    int height;
    QList<int> widths;
};

const FontCase FontCases[] = {
    {"questions", "Comic Sans MS", -16, {222}},
    {"lists", "Comic Sans MS", -15, {482, 499}},
    {"status", "Arial", -16, {207}},
};

QFont Font(const char* face, int height)
{
    return platform::MakeFont(QString::fromLatin1(face), height);
}

int Width(const QFont& font, const QString& text)
{
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, font, text, r, ui::DT_CALCRECT);
    return r.width();
}

// Wraps text both ways and compares the wrapped texts and the heights.
void CompareWithLiteral(const QFont& font, int width, const QString& text)
{
    ui::TCanvas canvas;
    canvas.Font = font;
    const QRect rect(5, 0, width, 10);
    QString fast = text;
    QString literal = text;
    const int fastHeight = game::WrapText(canvas, rect, fast);
    const int literalHeight = wraptest::LiteralWrapText(canvas, rect, literal);
    if (fast != literal || fastHeight != literalHeight) {
        QFAIL(qPrintable(QStringLiteral("width %1, text \"%2\":\n  got      \"%3\" (%4)\n  expected \"%5\" (%6)")
                             .arg(width)
                             .arg(text, fast)
                             .arg(fastHeight)
                             .arg(literal)
                             .arg(literalHeight)));
    }
}

// Marks of distinct solid colours, so that each shows where it was drawn.
const QColor ArrowColour(255, 0, 0);
const QColor Arrow2Colour(0, 200, 0);
const QColor CheckColour(0, 0, 255);
const QColor TextColour(120, 60, 0);
const QColor Navy(0, 0, 128);
const QColor SelectedFill(214, 223, 247);
const QColor UsedFill(241, 244, 255);
const QColor Background(255, 255, 255);

// Fully transparent by its alpha channel, which marks do not heed.
QImage Mark(const QColor& colour)
{
    QImage image(10, 16, QImage::Format_ARGB32);
    QColor transparent = colour;
    transparent.setAlpha(0);
    image.fill(transparent);
    return image;
}

bool HasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// A list item drawn as described step by step: its whole text wrapped and drawn at every paint.
void LiteralDrawListItem(ui::TSeSkinListBox* listBox, QPainter& painter, int index, const QRect& rect,
                         ui::TOwnerDrawState state, const game::TListMarks& marks)
{
    const auto fillAndFrame = [](ui::TCanvas& canvas, const QRect& cell, const QColor& fill) {
        canvas.BrushClear = false;
        canvas.BrushColor = fill;
        canvas.FillRect(cell);
        canvas.BrushColor = Qt::black;
        canvas.FrameRect(cell);
    };
    const auto drawMark = [](ui::TCanvas& canvas, int x, int y, const QImage& mark) {
        canvas.Draw(x, y, mark.hasAlphaChannel() ? mark.convertToFormat(QImage::Format_RGB32) : mark);
    };
    ui::TCanvas canvas(&painter);
    canvas.Font = listBox->font();
    canvas.FontColor = listBox->FontColor();
    QRect cell(rect.x() + 20, rect.y(), rect.width() - 20, rect.height() + 1);
    const bool open = listBox->ItemEnabled(index);
    const int markY = (rect.y() + rect.y() + rect.height()) / 2 - 8;
    if (open && (state & ui::odSelected) != 0) {
        drawMark(canvas, rect.x(), markY, marks.Arrow);
        fillAndFrame(canvas, cell, SelectedFill);
    }
    QString text = listBox->Strings(index);
    game::WrapText(canvas, cell, text);
    if (open && (state & ui::odHotLight) != 0) {
        canvas.FontColor = Navy;
        drawMark(canvas, rect.x(), markY, marks.Arrow2);
    }
    if (!open) {
        fillAndFrame(canvas, cell, UsedFill);
        drawMark(canvas, rect.x(), markY, marks.CheckBox);
    }
    canvas.BrushClear = true;
    cell.setLeft(cell.left() + 4);
    canvas.DrawText(text, cell, 0);
}

// Topic texts one after another until the text is at least size characters long.
QString LongTopicText(qsizetype size)
{
    const QString topics = TopicTexts().join(u' ');
    QString text;
    while (text.size() < size) {
        text += topics + u' ';
    }
    return text;
}

} // namespace

class TestWrap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesLiteralOnTopicTexts_data();
    void matchesLiteralOnTopicTexts();
    void matchesLiteralOnRandomTexts_data();
    void matchesLiteralOnRandomTexts();
    void edgeCases_data();
    void edgeCases();
    void textWithLineBreaksMatchesLiteral();
    void longTextsAreMeasuredAboutOnce_data();
    void longTextsAreMeasuredAboutOnce();
    void itemDrawing_data();
    void itemDrawing();
    void measuredItemIsAsHighAsItsLines();
    void longItemDrawsAsTheLiteralForm_data();
    void longItemDrawsAsTheLiteralForm();
    void listWrapsEachTextOnce();
    void wrappedFormsAreBounded();

private:
    QFont m_font; // Comic Sans MS −16, the question's font
};

void TestWrap::initTestCase()
{
    QVERIFY(platform::AddFontResource(qEnvironmentVariable("KVELOR_BIN_DIR") + QStringLiteral("/comic.ttf")) != 0);
    platform::InstallFaceSubstitutions();
    m_font = Font("Comic Sans MS", -16);
    QCOMPARE(QFontInfo(m_font).family(), QStringLiteral("Comfortaa"));
}

void TestWrap::matchesLiteralOnTopicTexts_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    for (const FontCase& c : FontCases) {
        for (int width : c.widths) {
            QTest::addRow("%s at %d", c.name, width) << QString::fromLatin1(c.face) << c.height << width;
        }
    }
}

void TestWrap::matchesLiteralOnTopicTexts()
{
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, width);
    const QStringList texts = TopicTexts();
    QVERIFY(texts.size() > 100);
    const QFont font = platform::MakeFont(face, height);
    for (const QString& text : texts) {
        CompareWithLiteral(font, width, text);
    }
    // The texts one after another, as one long text.
    CompareWithLiteral(font, width, texts.mid(0, 40).join(u' '));
}

void TestWrap::matchesLiteralOnRandomTexts_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("seed");
    // Narrow widths too, down to one where not even one character fits.
    for (const FontCase& c : FontCases) {
        for (int width : {4, 20, 60, 207, 222, 499}) {
            QTest::addRow("%s at %d", c.name, width)
                << QString::fromLatin1(c.face) << c.height << width << quint32(width * 7 + c.height);
        }
    }
}

void TestWrap::matchesLiteralOnRandomTexts()
{
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(quint32, seed);
    const QFont font = platform::MakeFont(face, height);
    for (const QString& text : RandomTexts(40, width < 100 ? 4 : 14, seed)) {
        CompareWithLiteral(font, width, text);
    }
}

void TestWrap::edgeCases_data()
{
    QTest::addColumn<QString>("text");
    // The width comes from a piece of the text: that piece measures exactly W − 6.
    QTest::addColumn<QString>("exactPiece");
    QTest::addColumn<int>("extra"); // added to W
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("lines");

    const QString word = QStringLiteral("Переподготовка");
    QTest::newRow("short text stays") << QStringLiteral("Кто написал?") << QStringLiteral("Кто написал?") << 1
                                      << QStringLiteral("Кто написал?") << 1;
    QTest::newRow("empty text") << QString() << QStringLiteral("abc") << 0 << QString() << 0;
    QTest::newRow("break after the last blank that fits")
        << QStringLiteral("один два три чет") << QStringLiteral("один два тр") << 0
        << QStringLiteral("один два \r\nтри чет") << 2;
    QTest::newRow("long word cut") << word + word << word + QStringLiteral("Пер") << 0
                                   << word + QStringLiteral("Пер\r\n") + word.mid(3) << 2;
    QTest::newRow("exactly W - 6 wide breaks before its last word")
        << QStringLiteral("один два") << QStringLiteral("один два") << 0 << QStringLiteral("один \r\nдва") << 2;
    QTest::newRow("exactly W - 6 wide without a blank keeps the final break")
        << QStringLiteral("одиндва") << QStringLiteral("одиндва") << 0 << QStringLiteral("одиндва\r\n") << 1;
    QTest::newRow("exactly W - 6 wide ending in a blank")
        << QStringLiteral("один два ") << QStringLiteral("один два ") << 0 << QStringLiteral("один два \r\n") << 1;
    QTest::newRow("tab and no-break space are no break points")
        << QStringLiteral("один\tдва\u00A0три четыре") << QStringLiteral("один\tдва\u00A0тр") << 0
        << QStringLiteral("один\tдва\u00A0тр\r\nи четыре") << 2;
    QTest::newRow("hidden ampersand, doubled ampersand")
        << QStringLiteral("&один && два три") << QStringLiteral("один & два т") << 0
        << QStringLiteral("&один && два \r\nтри") << 2;
}

void TestWrap::edgeCases()
{
    QFETCH(QString, text);
    QFETCH(QString, exactPiece);
    QFETCH(int, extra);
    QFETCH(QString, expected);
    QFETCH(int, lines);
    const int width = Width(m_font, exactPiece) + 6 + extra;
    ui::TCanvas canvas;
    canvas.Font = m_font;
    QString wrapped = text;
    const int height = game::WrapText(canvas, QRect(10, 10, width, 5), wrapped);
    QCOMPARE(wrapped, expected);
    QCOMPARE(height, lines * QFontMetrics(m_font).height());
    CompareWithLiteral(m_font, width, text);
}

void TestWrap::textWithLineBreaksMatchesLiteral()
{
    for (const QString& text : {QStringLiteral("один два\r\nтри четыре пять шесть семь восемь девять"),
                                QStringLiteral("\nодин два три четыре пять шесть семь восемь девять десять\r")}) {
        for (int width : {60, 120, 222}) {
            CompareWithLiteral(m_font, width, text);
        }
    }
}

namespace {

// The font's measures, counting the characters measured.
class CountingMetrics : public game::TFontWrapMetrics
{
public:
    CountingMetrics(const QFont& font, qint64& measured)
        : TFontWrapMetrics(font)
        , m_measured(measured)
    {}
    QSize Measure(const QString& text) override
    {
        m_measured += text.size();
        return TFontWrapMetrics::Measure(text);
    }

private:
    qint64& m_measured;
};

// Wrapped forms made with counting measures.
game::TWrapCache CountingCache(qint64& measured)
{
    return game::TWrapCache(
        [&measured](const QFont& font) { return std::make_unique<CountingMetrics>(font, measured); });
}

} // namespace

void TestWrap::longTextsAreMeasuredAboutOnce_data()
{
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<int>("width");
    for (const bool blanks : {true, false}) {
        for (const int width : {40, 222, 499}) {
            QTest::addRow("%s at %d", blanks ? "words" : "one word", width) << blanks << width;
        }
    }
}

// A text of many lines costs measuring each of its characters a few times, not once per line.
void TestWrap::longTextsAreMeasuredAboutOnce()
{
    QFETCH(bool, blanks);
    QFETCH(int, width);
    const QString topics = TopicTexts().join(u' ');
    QString text;
    while (text.size() < 100'000) {
        text += topics + u' ';
    }
    if (!blanks) {
        text.remove(u' ');
    }
    qint64 measured = 0;
    CountingMetrics metrics(m_font, measured);
    QString wrapped = text;
    const int height = game::WrapText(metrics, width, wrapped);
    const qsizetype lines = wrapped.count(QStringLiteral("\r\n")) + 1;
    QVERIFY(lines > 100);
    QCOMPARE(height, int(lines) * QFontMetrics(m_font).height());
    QCOMPARE(QString(wrapped).remove(QStringLiteral("\r\n")), text);
    const double perCharacter = double(measured) / double(text.size());
    QVERIFY2(perCharacter <= 3, qPrintable(QStringLiteral("each character measured %1 times").arg(perCharacter)));
}

void TestWrap::itemDrawing_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<uint>("state");
    QTest::addRow("open plain") << true << 0u;
    QTest::addRow("open selected") << true << uint(ui::odSelected | ui::odFocused);
    QTest::addRow("open hot") << true << uint(ui::odHotLight);
    QTest::addRow("used plain") << false << 0u;
    QTest::addRow("used selected") << false << uint(ui::odSelected);
    QTest::addRow("used hot") << false << uint(ui::odHotLight);
    QTest::addRow("used selected and hot") << false << uint(ui::odSelected | ui::odHotLight);
}

void TestWrap::itemDrawing()
{
    QFETCH(bool, open);
    QFETCH(uint, state);
    ui::TSeSkinListBox list;
    QFont font = Font("Comic Sans MS", -15);
    font.setStyleStrategy(QFont::NoAntialias); // text pixels in the pen colour only
    list.setFont(font);
    list.SetFontColor(TextColour);
    list.Add(QStringLiteral("Как называется роман в стихах Александра Пушкина?"));
    list.SetItemEnabled(0, open);
    const game::TListMarks marks{Mark(ArrowColour), Mark(Arrow2Colour), Mark(CheckColour)};

    QImage image(320, 80, QImage::Format_RGB32);
    image.fill(Background);
    // Odd top + bottom: the mark's row is truncated, (11 + 58) / 2 − 8 = 26.
    const QRect rect(2, 11, 300, 47);
    {
        QPainter painter(&image);
        game::TWrapCache wraps;
        game::DrawListItem(&list, painter, 0, rect, state, marks, wraps);
    }
    const bool selected = (state & ui::odSelected) != 0;
    const bool hot = (state & ui::odHotLight) != 0;
    const QColor expectedMark = !open ? CheckColour : selected ? ArrowColour : hot ? Arrow2Colour : Background;
    const QRect markArea(2, 26, 10, 16);
    QCOMPARE(image.pixelColor(markArea.topLeft()), expectedMark);
    QCOMPARE(image.pixelColor(markArea.bottomRight()), expectedMark);
    QCOMPARE(image.pixelColor(markArea.topLeft() - QPoint(0, 1)), Background);
    QCOMPARE(image.pixelColor(markArea.bottomRight() + QPoint(0, 1)), Background);
    for (const QColor& other : {ArrowColour, Arrow2Colour, CheckColour}) {
        if (other != expectedMark) {
            QVERIFY(!HasColour(image, image.rect(), other));
        }
    }

    // The text cell: 20 pixels in from the item's left edge, one pixel taller than the item.
    const QRect cell(22, 11, 280, 48);
    const QColor expectedFill = !open ? UsedFill : selected ? SelectedFill : Background;
    const QColor expectedFrame = (!open || selected) ? QColor(Qt::black) : Background;
    QCOMPARE(image.pixelColor(cell.bottomRight() - QPoint(1, 1)), expectedFill);
    for (const QPoint& p : {cell.topLeft(), cell.bottomLeft(), cell.bottomRight(), QPoint(cell.left(), 30)}) {
        QCOMPARE(image.pixelColor(p), expectedFrame);
    }
    QCOMPARE(image.pixelColor(cell.bottomLeft() + QPoint(0, 1)), Background);

    // Text: navy only on an open hot item, else the list's colour; never left of 4 pixels into the cell.
    const QColor expectedText = (open && hot) ? Navy : TextColour;
    const QColor otherText = (open && hot) ? TextColour : Navy;
    QVERIFY(HasColour(image, cell.adjusted(1, 1, -1, -1), expectedText));
    QVERIFY(!HasColour(image, image.rect(), otherText));
    QVERIFY(!HasColour(image, QRect(0, 0, cell.left() + 4, image.height()), expectedText));
    // The text is wrapped to the cell: its second line shows below the first.
    const int lineHeight = QFontMetrics(font).height();
    QVERIFY(HasColour(image, QRect(cell.left() + 4, cell.top() + lineHeight, 200, lineHeight / 2), expectedText));
}

void TestWrap::measuredItemIsAsHighAsItsLines()
{
    ui::TSeSkinListBox list;
    const QFont font = Font("Comic Sans MS", -15);
    list.setFont(font);
    list.resize(260, 200);
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    ui::TCanvas canvas;
    canvas.Font = font;
    const QRect wrapRect = list.ClientRect().adjusted(22, 0, 0, 0);

    // Words are added until the text wraps to three lines at the list's width less 22.
    QString text = QStringLiteral("слово");
    QString wrapped = text;
    while (wraptest::LiteralWrapText(canvas, wrapRect, wrapped) < 3 * lineHeight) {
        text += QStringLiteral(" слово");
        wrapped = text;
    }
    QCOMPARE(wrapped.count(QStringLiteral("\r\n")), 2);
    list.Add(QStringLiteral("Кто?"));
    list.Add(text);
    game::TWrapCache wraps;
    QCOMPARE(game::MeasureListItem(&list, painter, 0, wraps), lineHeight);
    QCOMPARE(game::MeasureListItem(&list, painter, 1, wraps), 3 * lineHeight);
}

void TestWrap::longItemDrawsAsTheLiteralForm_data()
{
    QTest::addColumn<int>("top"); // of the item, against the list's client area
    QTest::addColumn<bool>("open");
    QTest::addColumn<uint>("state");
    for (const int top : {0, 150, -333, -1500}) {
        QTest::addRow("open plain at %d", top) << top << true << 0u;
        QTest::addRow("open selected at %d", top) << top << true << uint(ui::odSelected);
        QTest::addRow("open hot at %d", top) << top << true << uint(ui::odHotLight);
        QTest::addRow("used at %d", top) << top << false << 0u;
    }
}

// An item far higher than the list, drawn as the list draws it: clipped to the client area.
void TestWrap::longItemDrawsAsTheLiteralForm()
{
    QFETCH(int, top);
    QFETCH(bool, open);
    QFETCH(uint, state);
    ui::TSeSkinListBox list;
    list.setFont(Font("Comic Sans MS", -15));
    list.SetFontColor(TextColour);
    list.Add(LongTopicText(8000) + QStringLiteral(" &Конец &&"));
    list.SetItemEnabled(0, open);
    const game::TListMarks marks{Mark(ArrowColour), Mark(Arrow2Colour), Mark(CheckColour)};
    const QRect client(0, 0, 521, 414);
    const int lineHeight = QFontMetrics(list.font()).height();
    const QRect rect(2, top, client.width() - 2, 140 * lineHeight);

    const auto paint = [&](bool literal) {
        QImage image(client.size(), QImage::Format_RGB32);
        image.fill(Background);
        QPainter painter(&image);
        painter.setClipRect(client);
        game::TWrapCache wraps;
        if (literal) {
            LiteralDrawListItem(&list, painter, 0, rect, state, marks);
        } else {
            game::DrawListItem(&list, painter, 0, rect, state, marks, wraps);
        }
        return image;
    };
    const QImage shown = paint(false);
    QVERIFY(HasColour(shown, client, (open && state == ui::odHotLight) ? Navy : TextColour));
    QVERIFY(shown == paint(true));
}

// A list with a long item among short ones wraps each text once: painting, pointing, clicking,
// scrolling and keys measure nothing more, and a paint draws the lines that show.
void TestWrap::listWrapsEachTextOnce()
{
    qint64 measured = 0;
    game::TWrapCache wraps = CountingCache(measured);
    const game::TListMarks marks{Mark(ArrowColour), Mark(Arrow2Colour), Mark(CheckColour)};
    ui::TSeSkinListBox list;
    list.setFont(Font("Comic Sans MS", -15));
    list.SetItemHeightDefault(23);
    list.resize(525, 418);
    list.OnMeasureItem = [&](ui::TSeSkinListBox* listBox, QPainter& canvas, int index, int& height) {
        height = game::MeasureListItem(listBox, canvas, index, wraps);
    };
    list.OnDrawItem = [&](ui::TSeSkinListBox* listBox, QPainter& canvas, int index, const QRect& rect,
                          ui::TOwnerDrawState state) {
        game::DrawListItem(listBox, canvas, index, rect, state, marks, wraps);
    };
    // The long item comes last, when the scroll bar already shows: it is measured at one width only.
    const QString longText = LongTopicText(100'000);
    const int longItem = 29;
    qsizetype characters = 0;
    for (int i = 0; i <= longItem; ++i) {
        list.Add(i == longItem ? longText : QStringLiteral("Вопрос номер %1?").arg(i));
        characters += list.Strings(i).size();
    }
    QVERIFY(list.ScrollBarVisible());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SetItemIndex(0);
    list.repaint();
    list.SetTopIndex(longItem - 2);
    list.repaint();
    // Measuring and drawing share one wrapped form, which measures each character about twice.
    const qint64 once = measured;
    QVERIFY2(once <= 3 * characters, qPrintable(QString::number(once)));

    list.repaint();
    for (const int y : {10, 200, 400}) {
        QTest::mouseMove(&list, QPoint(200, y));
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(200, y));
        list.repaint();
    }
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(&list, key);
        list.repaint();
    }
    list.SetTopIndex(longItem);
    list.SetItemIndex(longItem);
    list.repaint();
    QCOMPARE(measured, once);

    // The long item fills the list: its lines in the list, and a few more.
    testsupport::TextItemCounter counter(list.size());
    {
        QPainter painter(&counter);
        list.render(&painter);
    }
    const int lines = list.ClientRect().height() / QFontMetrics(list.font()).height() + 1 + 4;
    QVERIFY2(counter.items() <= 3 * lines, qPrintable(QStringLiteral("%1 pieces drawn").arg(counter.items())));
}

// The wrapped forms kept: of texts held elsewhere the Capacity used last, and of a text no one else
// holds any more none.
void TestWrap::wrappedFormsAreBounded()
{
    qint64 measured = 0;
    game::TWrapCache wraps = CountingCache(measured);
    QStringList held;
    for (int i = 0; i < game::TWrapCache::Capacity + 8; ++i) {
        held << QStringLiteral("Вопрос номер %1?").arg(i);
        const game::TWrappedText& wrapped = wraps.Wrap(held.last(), m_font, 222);
        QCOMPARE(wrapped.Lines.Text(), held.last());
    }
    QVERIFY(held.first().isDetached());
    QVERIFY(!held[held.size() - game::TWrapCache::Capacity].isDetached());

    const auto longText = [] { return LongTopicText(5000); };
    QString expected = longText();
    const int height = game::WrapText(*std::make_unique<game::TFontWrapMetrics>(m_font), 222, expected);
    const game::TWrappedText& first = wraps.Wrap(longText(), m_font, 222);
    QCOMPARE(first.Lines.Text(), expected);
    QCOMPARE(first.Height, height);
    wraps.Wrap(held.last(), m_font, 222);
    const qint64 before = measured;
    wraps.Wrap(longText(), m_font, 222);
    QVERIFY(measured > before);
}

QTEST_MAIN(TestWrap)
#include "tst_wrap.moc"
