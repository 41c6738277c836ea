/*
 * Painting helpers for skinned controls: vertical gradient fills, square bevels drawn ring by
 * ring, rounded button faces with a light inner edge, and line glyphs for close, minimize, roll up
 * and roll down. The two helpers that change render hints, pens or brushes save and restore the
 * painter, so callers keep their own state.
 */
#include "ui/skin/skinpaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

void DrawGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    if (rect.isEmpty()) {
        return;
    }
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

void DrawBevel(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark, int width, bool raised)
{
    // A raised bevel puts the light colour on the top-left and a lowered one puts it on the
    // bottom-right.
    const QColor& topLeft = raised ? light : dark;
    const QColor& bottomRight = raised ? dark : light;
    QRect r = rect;
    // Each ring paints top and left first, so the bottom-right colour covers the two shared
    // corners. The loop stops once the rectangle is 1 pixel wide or high, so a large width on a
    // small rect ends early.
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

void DrawButtonFace(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom, const QColor& border,
                    const QColor& light, int radius)
{
    // Faces smaller than 3 pixels either way are skipped.
    if (rect.width() < 3 || rect.height() < 3) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, which keeps it
    // sharp.
    const QRectF outer = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(outer.topLeft(), outer.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(QPen(border, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(outer, radius, radius);
    // The light inner edge along the top gives the face its lift.
    QColor edge = light;
    edge.setAlpha(170);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    // The inner outline is one pixel smaller all round, so its radius shrinks by one to stay
    // parallel; a radius of 1 or less gives square corners.
    const qreal r = radius > 1 ? radius - 1 : 0;
    painter.drawRoundedRect(inner, r, r);
    painter.restore();
}

void DrawGlyph(QPainter& painter, const QRect& rect, TSeGlyph glyph, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = QRectF(rect).center();
    // Glyphs scale with the shorter side: on a 20-pixel button s is 4.4, so the close cross is 8.8
    // pixels across.
    const qreal s = qMin(rect.width(), rect.height()) * 0.22;
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case TSeGlyph::Close:
        painter.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
        painter.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
        break;
    case TSeGlyph::Minimize:
        painter.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() + s));
        break;
    case TSeGlyph::RollUp:
    case TSeGlyph::RollDown: {
        // d flips the chevron: for RollUp the middle point sits above the ends, so it points up,
        // and RollDown points down.
        const qreal d = glyph == TSeGlyph::RollUp ? -1 : 1;
        QPainterPath path;
        path.moveTo(c.x() - s, c.y() - d * s * 0.5);
        path.lineTo(c.x(), c.y() + d * s * 0.5);
        path.lineTo(c.x() + s, c.y() - d * s * 0.5);
        painter.drawPath(path);
        break;
    }
    }
    painter.restore();
}

} // namespace ui
