/*
 * Reproduces Windows DrawText on a QPainter. LayOut turns a string into shown lines: it splits at
 * line breaks unless single-line, strips "&" prefixes, and with word break wraps each line to the
 * rect's width. DrawText then positions those lines vertically, measures them or paints them, and
 * paints the underlined character a second time. TTextLines records each line's span once.
 * DrawTextLines uses those spans to pass DrawText only the lines near the visible area, with the
 * rect's top moved down to where the first of them stands. The file also holds helpers for string
 * identity, point-to-pixel rounding and font creation.
 */
#include "ui/text/text.h"

#include "platform/fonts/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// One line as shown: its characters and the index of the underlined one (−1 for none).
struct Line
{
    QString text;
    int underline = -1;
};

// For example, "&&Save &As&" becomes "&Save As" with underline 6. Only the first marked character
// is underlined; later "&x" pairs just show x.
Line StripPrefixes(const QString& raw)
{
    Line line;
    line.text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            line.text += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) {
            break; // a lone "&" at the end shows nothing
        }
        ++i;
        if (raw[i] != u'&' && line.underline < 0) {
            line.underline = int(line.text.size());
        }
        line.text += raw[i];
    }
    return line;
}

QString TrimBlanksRight(const QString& s)
{
    qsizetype end = s.size();
    // Only spaces are trimmed, not tabs or other blanks.
    while (end > 0 && s[end - 1] == u' ') {
        --end;
    }
    return s.left(end);
}

// Breaks a line after blanks so that each piece fits width; a word wider than width stays whole.
void WrapLine(const Line& line, const QFontMetrics& metrics, int width, std::vector<Line>& out)
{
    const QString& s = line.text;
    qsizetype pos = 0;
    while (true) {
        const QString rest = s.mid(pos);
        if (metrics.horizontalAdvance(rest) <= width) {
            out.push_back({rest, line.underline >= pos ? int(line.underline - pos) : -1});
            return;
        }
        qsizetype cut = -1;
        // Pieces grow as the scan moves right, so the last blank whose piece fits is kept and the
        // scan stops at the first that does not. For example, when "one two" fits but "one two
        // three" does not, cut lands on the blank after "two".
        for (qsizetype i = pos; i < s.size(); ++i) {
            if (s[i] != u' ') {
                continue;
            }
            const QString candidate = TrimBlanksRight(s.mid(pos, i - pos));
            // Leading blanks give empty pieces, which are passed over.
            if (candidate.isEmpty()) {
                continue;
            }
            if (metrics.horizontalAdvance(candidate) > width) {
                break;
            }
            cut = i;
        }
        if (cut < 0) {
            // No blank gives a fitting piece: the first word stands alone, however wide.
            qsizetype i = pos;
            while (i < s.size() && s[i] == u' ') {
                ++i;
            }
            while (i < s.size() && s[i] != u' ') {
                ++i;
            }
            if (i >= s.size()) {
                // A single word with nothing after it is emitted as the rest of the line, even
                // though it does not fit.
                out.push_back({rest, line.underline >= pos ? int(line.underline - pos) : -1});
                return;
            }
            cut = i;
        }
        const QString piece = TrimBlanksRight(s.mid(pos, cut - pos));
        // The underline index is shifted by pos, and dropped when it falls outside this piece or
        // in its trimmed trailing blanks.
        const bool underlined = line.underline >= pos && line.underline < pos + piece.size();
        out.push_back({piece, underlined ? int(line.underline - pos) : -1});
        pos = cut;
        // Blanks after the cut are skipped so the next line starts at a word; trailing blanks
        // produce no empty line.
        while (pos < s.size() && s[pos] == u' ') {
            ++pos;
        }
        if (pos >= s.size()) {
            return;
        }
    }
}

std::vector<Line> LayOut(const QString& text, const QFontMetrics& metrics, int width, unsigned format)
{
    std::vector<QString> raw;
    // With DT_SINGLELINE, CR and LF stay inside the one line, and no wrapping is done.
    if (format & DT_SINGLELINE) {
        raw.push_back(text);
    } else {
        const TTextLines split(text);
        raw.reserve(std::size_t(split.Count()));
        for (qsizetype i = 0; i < split.Count(); ++i) {
            raw.push_back(split.Line(i).toString());
        }
    }
    std::vector<Line> lines;
    for (const QString& r : raw) {
        const Line line = (format & DT_NOPREFIX) ? Line{r, -1} : StripPrefixes(r);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            WrapLine(line, metrics, width, lines);
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

int DrawText(QPainter* painter, const QFont& font, const QString& text, QRect& rect, unsigned format)
{
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    const std::vector<Line> lines = LayOut(text, metrics, rect.width(), format);
    const int textHeight = int(lines.size()) * lineHeight;

    const bool single = (format & DT_SINGLELINE) != 0;
    int top = rect.top();
    if (single && (format & DT_VCENTER)) {
        // For example, a rect with top 10 and height 22 and a 16-pixel line gives top = 10 + 11 −
        // 8 = 13, and a result of 3 + 16 = 19.
        top = rect.top() + rect.height() / 2 - lineHeight / 2;
    } else if (single && (format & DT_BOTTOM)) {
        top = rect.top() + rect.height() - lineHeight;
    }
    const int result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rect.top() + textHeight : textHeight;

    // Measuring keeps rect's top-left corner. Wrapping has already used the incoming width, so
    // with DT_WORDBREAK the caller's width decides the line count.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line.text));
        }
        rect.setWidth(widest);
        rect.setHeight(textHeight);
        return result;
    }
    if (painter == nullptr) {
        return result;
    }

    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setFont(font);
    QFont underlined = font;
    underlined.setUnderline(true);
    const int left = rect.left();
    // right is one past the last pixel, like a Windows RECT's right. For example, with left 0 and
    // width 100, a 40-wide line is centred at x = 30.
    const int right = rect.left() + rect.width();
    int y = top;
    for (const Line& line : lines) {
        const int width = metrics.horizontalAdvance(line.text);
        int x = left;
        if (format & DT_CENTER) {
            x = (left + right - width) / 2;
        } else if (format & DT_RIGHT) {
            x = right - width;
        }
        const int baseline = y + metrics.ascent();
        painter->drawText(QPoint(x, baseline), line.text);
        if (line.underline >= 0 && line.underline < line.text.size()) {
            // Draw the marked character again with the underlined font, over itself.
            const int offset = metrics.horizontalAdvance(line.text.left(line.underline));
            painter->setFont(underlined);
            painter->drawText(QPoint(x + offset, baseline), QString(line.text[line.underline]));
            painter->setFont(font);
        }
        y += lineHeight;
    }
    painter->restore();
    return result;
}

TTextLines::TTextLines(const QString& text)
    : m_text(text)
{
    const QChar* c = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    // For example, "a\r\nb\rc\n" gives spans [0,1), [3,4), [5,6). CR LF counts as one break, and
    // the final LF leaves start equal to size, so no line is added. "\n\n" gives two empty lines.
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] == u'\r' || c[i] == u'\n') {
            m_lines.push_back({start, i});
            if (c[i] == u'\r' && i + 1 < size && c[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < size) {
        m_lines.push_back({start, size});
    }
}

QStringView TTextLines::Line(qsizetype index) const
{
    const Span& line = m_lines[std::size_t(index)];
    return QStringView(m_text).mid(line.start, line.end - line.start);
}

QString TTextLines::Part(qsizetype first, qsizetype count) const
{
    const qsizetype start = m_lines[std::size_t(first)].start;
    // Lines first through first + count − 1 must exist; the text between them, breaks included, is
    // copied as it stands.
    return m_text.mid(start, m_lines[std::size_t(first + count - 1)].end - start);
}

int TTextLines::Height(const QFont& font) const
{
    // This matches DrawText only when the lines are not wrapped.
    return int(Count()) * QFontMetrics(font).height();
}

void DrawTextLines(QPainter* painter, const QFont& font, const TTextLines& lines, const QRect& rect, unsigned format,
                   const QRect& visible)
{
    const QRect shown = visible & rect;
    const int lineHeight = QFontMetrics(font).height();
    if (painter == nullptr || lines.Count() == 0 || shown.isEmpty() || lineHeight <= 0) {
        return;
    }
    // Two lines more on either side, for glyphs that reach beyond their line.
    constexpr qsizetype Margin = 2;
    // shown lies inside rect, so the division works on non-negative numbers. For example, with
    // rect top 0, 16-pixel lines and shown rows 100..199, first = 6 − 2 = 4 and last = 12 + 2 =
    // 14, clamped to the last line.
    const qsizetype first = std::max<qsizetype>(0, (qsizetype(shown.top()) - rect.top()) / lineHeight - Margin);
    const qsizetype last = std::min(lines.Count() - 1, (qsizetype(shown.bottom()) - rect.top()) / lineHeight + Margin);
    // The lines drawn start where they stand in the whole text, and are cut where it would be cut.
    QRect part = rect;
    part.setTop(rect.top() + int(first) * lineHeight);
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    DrawText(painter, font, lines.Part(first, last - first + 1), part, format);
    painter->restore();
}

bool SameText(const QString& a, const QString& b)
{
    // Copies of one string share a buffer, so the pointer test answers without comparing
    // characters; otherwise the characters are compared.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

int PointsToPixels(int points)
{
    const int scaled = points * 96;
    // Adding or subtracting half of 72 before the truncating division rounds to the nearest pixel.
    // For example, 11 points gives 1056, then (1056 + 36) / 72 = 15; −10 gives −13.
    return scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
}

QFont MakeFont(const QString& face, int height)
{
    return platform::MakeFont(face, height);
}

} // namespace ui
