/*
 * Paints the shape and the bevel through one frame helper. TShape fills its interior and outlines
 * it in the pen colour, while TBevel swaps its two fixed colours by style. Setters store the value
 * and schedule a repaint; TBevel skips the repaint when the style is unchanged.
 */
#include "ui/controls/shape.h"

#include <QPainter>

namespace ui {

TShape::TShape(QWidget* parent)
    : TGraphicControl(parent)
{}

void TShape::SetBrushColor(const QColor& color)
{
    m_brushColor = color;
    update();
}

void TShape::SetBrushStyle(TBrushStyle style)
{
    m_brushStyle = style;
    update();
}

void TShape::SetPenColor(const QColor& color)
{
    m_penColor = color;
    update();
}

void TShape::SetPenStyle(TPenStyle style)
{
    m_penStyle = style;
    update();
}

void TShape::Paint(QPainter& painter)
{
    const int w = width();
    const int h = height();
    // With a clear pen the fill covers all but the last column and row: a 10x6 control fills 9x5
    // from the origin.
    if (m_penStyle == TPenStyle::psClear) {
        if (m_brushStyle == TBrushStyle::bsSolid && w > 1 && h > 1) {
            painter.fillRect(QRect(0, 0, w - 1, h - 1), m_brushColor);
        }
        return;
    }
    // With a pen, the fill stays inside the 1-pixel outline: a 10x6 control fills 8x4 from (1,1).
    if (m_brushStyle == TBrushStyle::bsSolid && w > 2 && h > 2) {
        painter.fillRect(QRect(1, 1, w - 2, h - 2), m_brushColor);
    }
    DrawBoxFrame(painter, rect(), m_penColor, m_penColor);
}

TBevel::TBevel(QWidget* parent)
    : TGraphicControl(parent)
{}

void TBevel::SetStyle(TBevelStyle style)
{
    if (style != m_style) {
        m_style = style;
        update();
    }
}

void TBevel::Paint(QPainter& painter)
{
    if (m_style == TBevelStyle::bsLowered) {
        DrawBoxFrame(painter, rect(), ShadowColor(), HighlightColor());
    } else {
        DrawBoxFrame(painter, rect(), HighlightColor(), ShadowColor());
    }
}

void DrawBoxFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int w = r.width();
    const int h = r.height();
    // An empty rectangle draws nothing.
    if (w <= 0 || h <= 0) {
        return;
    }
    const int x = r.left();
    const int y = r.top();
    // For a 4x3 rectangle at (0,0): top covers x 0..2 of row 0, left column 0 rows 0..2, right
    // column 3 rows 0..1, bottom x 1..3 of row 2. Only the top-left pixel is painted twice, both
    // times in the same colour.
    painter.fillRect(QRect(x, y, w - 1, 1), topLeft);                 // top, without its right end
    painter.fillRect(QRect(x, y, 1, h), topLeft);                     // left, down to the bottom-left
    painter.fillRect(QRect(x + w - 1, y, 1, h - 1), bottomRight);     // right, from the top-right
    painter.fillRect(QRect(x + 1, y + h - 1, w - 1, 1), bottomRight); // bottom, without its left end
}

} // namespace ui
