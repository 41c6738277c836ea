#include "game/controls/TextOut.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QPainter>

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

} // namespace

TTextOut::TTextOut(QWidget* parent)
    : TGraphicControl(parent)
{}

QSize TTextOut::Measure(const QFont& font, const QString& text) const
{
    if (text.isEmpty()) {
        return {0, 0};
    }
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, font, text, r, ui::DT_CALCRECT);
    return r.size();
}

void TTextOut::SetText(const QString& value)
{
    m_text = value;
    QFont own = font();
    own.setPixelSize(std::max(1, PixelHeight(font())));

    // A text held nowhere else cannot come back by its buffer.
    m_fits.remove_if([](const TFit& fit) { return fit.Lines.Text().isDetached(); });
    const auto known = std::find_if(m_fits.begin(), m_fits.end(), [&](const TFit& fit) {
        return fit.Size == size() && fit.MaxFontSize == MaxFontSize && fit.Font == own &&
               ui::SameText(fit.Lines.Text(), value);
    });
    if (known != m_fits.end()) {
        m_fits.splice(m_fits.begin(), m_fits, known);
    } else {
        m_fits.push_front(Fit(value, own));
        if (m_fits.size() > std::size_t(FitMemory)) {
            m_fits.pop_back();
        }
    }
    const TFit& fit = m_fits.front();
    m_canvasFont = fit.CanvasFont;
    TextLeft = fit.TextLeft;
    TextTop = fit.TextTop;
    repaint();
}

TTextOut::TFit TTextOut::Fit(const QString& value, const QFont& font) const
{
    TFit fit{ui::TTextLines(value), font, size(), MaxFontSize, font, 0, 0};
    const ui::TTextLines& lines = fit.Lines;
    QFont& canvasFont = fit.CanvasFont;

    int widest = 0;
    qsizetype widestLine = 0;
    const int startSize = MaxFontSize != 0 ? MaxFontSize : DefaultMaxFontSize;

    // The widest line is chosen at the control's own size; of equally wide lines the first wins.
    // Until something is measured, the measuring rectangle is the client rectangle.
    QSize last(width(), height());
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        last = Measure(canvasFont, lines.Line(i).toString());
        if (last.width() > widest) {
            widest = last.width();
            widestLine = i;
        }
    }
    const QString widestText = widestLine < lines.Count() ? lines.Line(widestLine).toString() : QString();
    for (int size = startSize; size >= MinFontSize; --size) {
        SetPointSize(canvasFont, size);
        last = Measure(canvasFont, widestText);
        if (width() >= last.width() + WidthSpare) {
            break;
        }
    }
    fit.TextLeft = (width() - (last.width() + WidthSpare)) / 2;

    // The height pass can only lower the size the width pass left; TextLeft stays as it was. The
    // text is as high as its lines at the font's height, so no size measures it.
    int lastHeight = height();
    for (int size = PixelsToPoints(PixelHeight(canvasFont)); size >= MinFontSize; --size) {
        SetPointSize(canvasFont, size);
        lastHeight = lines.Height(canvasFont);
        if (height() >= lastHeight) {
            break;
        }
    }
    fit.TextTop = (height() - lastHeight) / 2;
    return fit;
}

void TTextOut::Paint(QPainter& painter)
{
    if (m_fits.empty()) {
        return;
    }
    ui::TCanvas canvas(&painter);
    canvas.BrushClear = true;
    canvas.Font = m_canvasFont;
    canvas.FontColor = FontColor();
    // Each line is centred between TextLeft and the right edge; vertical centring does not apply
    // to text of several lines, so the first line starts at TextTop.
    const QRect r(TextLeft, TextTop, width() - TextLeft, height() - TextTop);
    canvas.DrawTextLines(m_fits.front().Lines, r, ui::DT_CENTER | ui::DT_VCENTER);
}
