#pragma once

// Painting pieces shared by the skinned controls: gradients, bevels, skinned button faces, glyphs.

#include <QColor>
#include <QRect>

class QPainter;

namespace ui {

// A soft vertical gradient filling rect.
void DrawGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);

// Bevel lines of the given width along the edges of rect: raised = light top and left, dark bottom
// and right; lowered the other way round.
void DrawBevel(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark, int width, bool raised);

// A button face: slightly rounded, gradient filled, a 1-pixel light inner edge and an outer border.
void DrawButtonFace(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom, const QColor& border,
                    const QColor& light, int radius);

enum class TSeGlyph
{
    Close,
    Minimize,
    RollUp,
    RollDown,
};

// A small line glyph centred in rect.
void DrawGlyph(QPainter& painter, const QRect& rect, TSeGlyph glyph, const QColor& color);

} // namespace ui
