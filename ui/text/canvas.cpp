/*
 * Wraps an optional QPainter with the font, colour and brush fields that callers set before each
 * drawing call. Text calls go to ui::DrawText and ui::DrawTextLines with Font, after setting
 * FontColor as the pen inside save/restore, so the caller's painter state is kept. Without a
 * painter, the fill, frame, image and line-drawing calls do nothing, while DrawText still
 * measures.
 */
#include "ui/text/canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(Font).horizontalAdvance(text);
}

// The text is ignored: every string gets the font's single line height.
int TCanvas::TextHeight(const QString&) const
{
    return QFontMetrics(Font).height();
}

int TCanvas::DrawText(const QString& text, QRect& rect, unsigned format)
{
    if (m_painter != nullptr) {
        m_painter->save();
        m_painter->setPen(FontColor);
        const int height = ui::DrawText(m_painter, Font, text, rect, format);
        m_painter->restore();
        return height;
    }
    return ui::DrawText(nullptr, Font, text, rect, format);
}

void TCanvas::DrawTextLines(const TTextLines& lines, const QRect& rect, unsigned format)
{
    if (m_painter == nullptr) {
        return;
    }
    // The device's area, and of it what the clip leaves, where the painter draws.
    const QPaintDevice* device = m_painter->device();
    // The device's pixel rect is mapped back through the painter's transform, so the visible area
    // is in the coordinates that rect uses.
    QRect visible = m_painter->combinedTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (m_painter->hasClipping()) {
        // toAlignedRect rounds the clip outward, so partly covered pixels still count as visible.
        visible &= m_painter->clipBoundingRect().toAlignedRect();
    }
    m_painter->save();
    m_painter->setPen(FontColor);
    ui::DrawTextLines(m_painter, Font, lines, rect, format, visible);
    m_painter->restore();
}

void TCanvas::FillRect(const QRect& rect)
{
    if (m_painter != nullptr && !BrushClear) {
        m_painter->fillRect(rect, BrushColor);
    }
}

void TCanvas::FrameRect(const QRect& rect)
{
    if (m_painter == nullptr || rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    // The four edges are 1-pixel fills in BrushColor, drawn even when BrushClear is set. For
    // example, rect (10, 10, 5, 3) fills rows y = 10 and 12 and columns x = 10 and 14.
    const int w = rect.width();
    const int h = rect.height();
    m_painter->fillRect(QRect(rect.left(), rect.top(), w, 1), BrushColor);
    m_painter->fillRect(QRect(rect.left(), rect.top() + h - 1, w, 1), BrushColor);
    m_painter->fillRect(QRect(rect.left(), rect.top(), 1, h), BrushColor);
    m_painter->fillRect(QRect(rect.left() + w - 1, rect.top(), 1, h), BrushColor);
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    if (m_painter != nullptr && !image.isNull()) {
        m_painter->drawImage(QPoint(x, y), image);
    }
}

} // namespace ui
