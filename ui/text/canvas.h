#pragma once

// A drawing surface that carries a canvas's state (font and its colour, brush, pen): list items and
// texts are measured and painted by setting the state, then drawing with it. Without a painter it
// only measures.

#include "ui/text/text.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace ui {

class TCanvas
{
public:
    TCanvas() = default;
    explicit TCanvas(QPainter* painter)
        : m_painter(painter)
    {}

    QFont Font;
    QColor FontColor = Qt::black;
    QColor BrushColor = Qt::white;
    // A clear brush fills nothing.
    bool BrushClear = false;
    QColor PenColor = Qt::black;

    // Width of the characters as they are (no prefix rules), and the font's height.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // DrawText in Font and FontColor; without a painter nothing is drawn (DT_CALCRECT still measures).
    int DrawText(const QString& text, QRect& rect, unsigned format);
    // DrawTextLines in Font and FontColor, of the lines that can show on the device within the
    // painter's clip.
    void DrawTextLines(const TTextLines& lines, const QRect& rect, unsigned format);

    // Fills rect with the brush colour, unless the brush is clear.
    void FillRect(const QRect& rect);
    // A 1-pixel frame just inside rect in the brush colour.
    void FrameRect(const QRect& rect);
    // Draws image at its own size with its top-left corner at (x, y).
    void Draw(int x, int y, const QImage& image);

    QPainter* Painter() const { return m_painter; }

private:
    QPainter* m_painter = nullptr;
};

} // namespace ui
