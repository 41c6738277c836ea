#pragma once

// The rectangle shape and the lowered or raised box bevel, drawn pixel for pixel as Windows draws them.

#include "ui/controls/graphiccontrol.h"

namespace ui {

enum class TBrushStyle
{
    bsSolid,
    bsClear
};

enum class TPenStyle
{
    psSolid,
    psClear
};

// A rectangle over the whole control: a 1-pixel outline in the pen colour and a fill in the brush
// colour. A clear brush fills nothing; with a clear pen the fill leaves the last column and row,
// as Windows' Rectangle does.
class TShape : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(const QColor& color);
    TBrushStyle BrushStyle() const { return m_brushStyle; }
    void SetBrushStyle(TBrushStyle style);
    QColor PenColor() const { return m_penColor; }
    void SetPenColor(const QColor& color);
    TPenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(TPenStyle style);

protected:
    void Paint(QPainter& painter) override;

private:
    QColor m_brushColor = Qt::white;
    TBrushStyle m_brushStyle = TBrushStyle::bsSolid;
    QColor m_penColor = Qt::black;
    TPenStyle m_penStyle = TPenStyle::psSolid;
};

enum class TBevelStyle
{
    bsLowered,
    bsRaised
};

// A box frame of 1-pixel lines: lowered is dark on the top and left, light on the bottom and right.
class TBevel : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent = nullptr);

    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle style);

    // The classic Windows button shadow and highlight colours.
    static QColor ShadowColor() { return QColor(128, 128, 128); }
    static QColor HighlightColor() { return QColor(255, 255, 255); }

protected:
    void Paint(QPainter& painter) override;

private:
    TBevelStyle m_style = TBevelStyle::bsLowered;
};

// Draws a 1-pixel box frame inside r: first colour on the top and left, second on the bottom and
// right; the top-right pixel takes the second colour, the bottom-left the first.
void DrawBoxFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

} // namespace ui
