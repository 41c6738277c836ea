#include "game/controls/TextOut.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int DefaultMaxFontSize = 60;
constexpr int MinFontSize = 6;
constexpr int WidthSpare = 12;

// The font's character height in pixels; a point size counts at 96 pixels per inch, which the
// screens are made for.
int PixelHeight(const QFont& font)
{
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return qRound(font.pointSizeF() * 96.0 / 72.0);
}

// Pixels back to whole points, to the nearest point (halves away from zero).
int PixelsToPoints(int pixels)
{
    const int scaled = pixels * 72;
    return scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96;
}

void SetPointSize(QFont& font, int points)
{
    font.setPixelSize(std::max(1, ui::PointsToPixels(points)));
}

// Lines at CR LF, lone CR or lone LF; a break at the end starts no further line, no text no line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) {
        lines.append(current);
    }
    return lines;
}

// DrawText with DT_CALCRECT into a rectangle at (0, 0), which measures empty text as 0 × 0.
QSize Measure(const QFont& font, const QString& text)
{
    if (text.isEmpty()) {
        return {0, 0};
    }
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, font, text, r, ui::DT_CALCRECT);
    return r.size();
}

} // namespace

TTextOut::TTextOut(QWidget* parent)
    : TGraphicControl(parent)
{}

void TTextOut::SetText(const QString& value)
{
    m_text = value;
    m_canvasFont = font();
    m_canvasFont.setPixelSize(std::max(1, PixelHeight(font())));
    const QStringList lines = SplitLines(m_text);

    int widest = 0;
    qsizetype widestLine = 0;
    const int startSize = MaxFontSize != 0 ? MaxFontSize : DefaultMaxFontSize;

    // The widest line is chosen at the control's own size; of equally wide lines the first wins.
    // Until something is measured, the measuring rectangle is the client rectangle.
    QSize last(width(), height());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        last = Measure(m_canvasFont, lines[i]);
        if (last.width() > widest) {
            widest = last.width();
            widestLine = i;
        }
    }
    const QString widestText = widestLine < lines.size() ? lines[widestLine] : QString();
    for (int size = startSize; size >= MinFontSize; --size) {
        SetPointSize(m_canvasFont, size);
        last = Measure(m_canvasFont, widestText);
        if (width() >= last.width() + WidthSpare) {
            break;
        }
    }
    TextLeft = (width() - (last.width() + WidthSpare)) / 2;

    // The height pass can only lower the size the width pass left; TextLeft stays as it was.
    last = QSize(width(), height());
    for (int size = PixelsToPoints(PixelHeight(m_canvasFont)); size >= MinFontSize; --size) {
        SetPointSize(m_canvasFont, size);
        last = Measure(m_canvasFont, m_text);
        if (height() >= last.height()) {
            break;
        }
    }
    TextTop = (height() - last.height()) / 2;

    repaint();
}

void TTextOut::Paint(QPainter& painter)
{
    ui::TCanvas canvas(&painter);
    canvas.BrushClear = true;
    canvas.Font = m_canvasFont;
    canvas.FontColor = FontColor();
    // Each line is centred between TextLeft and the right edge; vertical centring does not apply
    // to text of several lines, so the first line starts at TextTop.
    QRect r(TextLeft, TextTop, width() - TextLeft, height() - TextTop);
    canvas.DrawText(m_text, r, ui::DT_CENTER | ui::DT_VCENTER);
}
