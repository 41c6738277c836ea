#include "game/WrapText.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <algorithm>

namespace game {

namespace {

constexpr int Spare = 6;

// DT_CALCRECT into r, whose left and top stay 0; an empty text leaves r as it was.
void Measure(ui::TCanvas& canvas, const QString& text, QRect& r)
{
    canvas.DrawText(text, r, ui::DT_CALCRECT);
}

// Width of count characters of text from pos, as one piece (count > 0).
qint64 PieceWidth(ui::TCanvas& canvas, const QString& text, qsizetype pos, qsizetype count)
{
    QRect r(0, 0, 0, 0);
    Measure(canvas, text.mid(pos, count), r);
    return r.width();
}

// The wrapping step by step: each line is found by shortening the whole rest one character at a
// time, which measures the rest over and over. Kept for texts with line breaks of their own, whose
// measured width is that of their widest line.
int WrapByShortening(ui::TCanvas& canvas, int width, QString& text)
{
    QRect r(0, 0, 0, 0);
    QString lines;
    QString rest = text;
    Measure(canvas, rest, r);
    // An empty rest leaves the measurement as it was, so the loop also ends on the rest itself.
    while (r.width() + Spare >= width && !rest.isEmpty()) {
        QString line = rest;
        Measure(canvas, line, r);
        // One character always goes, so a width too narrow for any character cannot stall the loop.
        while (r.width() + Spare > width && line.size() > 1) {
            line.chop(1);
            Measure(canvas, line, r);
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank >= 0) {
            line.truncate(blank + 1);
        }
        rest.remove(0, line.size());
        lines += line;
        lines += QStringLiteral("\r\n");
        Measure(canvas, rest, r);
    }
    text = lines + rest;
    Measure(canvas, text, r);
    return r.height();
}

} // namespace

// Each line is the longest leading piece of the rest that fits (at least one character), cut back
// to its last blank. Shaping (kerning, ligatures) makes widths of leading pieces non-monotonic, so
// the piece is not searched for by width alone. Instead a piece wider than the line by a margin is
// found, and from just below it pieces are shortened one character at a time, as the step-by-step
// wrapping does from the whole rest. That is the same line as long as appending characters never
// narrows a text by the margin or more; the margin is a whole line's width (and at least 200
// pixels), where kerning moves a glyph by a fraction of its own width. The same bound tells that a
// rest holding such a piece is too wide to stay as it is, so long rests are never measured whole.
int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    const int width = rect.width();
    if (text.contains(u'\r') || text.contains(u'\n')) {
        return WrapByShortening(canvas, width, text);
    }
    const qint64 fit = qint64(width) - Spare;      // widest piece that fits
    const qint64 far = fit + std::max(width, 200); // a piece this wide rules out all longer ones
    const qsizetype size = text.size();
    QString lines;
    qsizetype pos = 0;
    qsizetype guess = 32;
    while (pos < size) {
        const qsizetype left = size - pos;
        // Grow a piece from the guess until it is too wide by the margin or is the whole rest.
        qsizetype shorter = 0; // a length known to be within the margin (0: none)
        qsizetype wider = 0;   // a length known to be beyond it (0: none)
        qsizetype count = std::min(left, guess);
        qint64 lastWidth = 0;
        while (true) {
            lastWidth = PieceWidth(canvas, text, pos, count);
            if (lastWidth > far) {
                wider = count;
                break;
            }
            shorter = count;
            if (count == left) {
                break;
            }
            count = std::min(left, count * 2);
        }
        qsizetype first = left;
        if (wider == 0) {
            // The whole rest is within the margin: it stays the last line when it fits with room.
            if (lastWidth < fit) {
                break;
            }
        } else {
            // Any length beyond the margin will do; a shorter one leaves fewer steps below.
            while (wider - shorter > 1) {
                const qsizetype mid = shorter + (wider - shorter) / 2;
                if (PieceWidth(canvas, text, pos, mid) > far) {
                    wider = mid;
                } else {
                    shorter = mid;
                }
            }
            first = std::max<qsizetype>(wider - 1, 1);
            guess = wider;
        }
        qsizetype lineSize = first;
        while (lineSize > 1 && PieceWidth(canvas, text, pos, lineSize) > fit) {
            --lineSize;
        }
        const qsizetype blank = QStringView(text).mid(pos, lineSize).lastIndexOf(u' ');
        if (blank >= 0) {
            lineSize = blank + 1;
        }
        lines += QStringView(text).mid(pos, lineSize);
        lines += QStringLiteral("\r\n");
        pos += lineSize;
    }
    lines += QStringView(text).mid(pos);
    text = lines;
    QRect r(0, 0, 0, 0);
    Measure(canvas, text, r);
    return r.height();
}

} // namespace game
