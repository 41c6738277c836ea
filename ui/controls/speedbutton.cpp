/*
 * Paints and drives a windowless button from two flags: pointer-over, set by MouseEnter and
 * MouseLeave, and down, set by an enabled left press and cleared on the matching release. Paint
 * draws a filled 3D face for a normal button and only a frame for a flat one. It then lays glyph
 * and caption out as one centred run. The glyph shown is a keyed copy made when the glyph is set.
 * The click comes from MouseUp, not from the base class.
 */
#include "ui/controls/speedbutton.h"

#include "ui/controls/picture.h"
#include "ui/controls/shape.h"
#include "ui/text/text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

// The classic Windows button face colour, for buttons that are not flat.
const QColor buttonFace(212, 208, 200);
// Between glyph and caption when both are shown.
constexpr int spacing = 4;

} // namespace

TSpeedButton::TSpeedButton(QWidget* parent)
    : TGraphicControl(parent)
{
    // The button raises its click itself, from its own press and release.
    ClickEvents = false;
}

void TSpeedButton::SetFlat(bool flat)
{
    if (flat != m_flat) {
        m_flat = flat;
        update();
    }
}

void TSpeedButton::SetGlyph(const QImage& glyph)
{
    m_glyph = glyph;
    // The see-through copy is built here, once, keyed on the glyph's own bottom-left colour, so
    // Paint never rebuilds it; Glyph() still returns the original.
    m_shownGlyph = WithoutBottomLeftColour(glyph);
    update();
}

void TSpeedButton::SetCaption(const QString& caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

void TSpeedButton::Paint(QPainter& painter)
{
    const QRect client = rect();
    if (!m_flat) {
        painter.fillRect(client, buttonFace);
        if (m_down) {
            // Pressed: one sunken frame, dark top-left, light bottom-right.
            DrawBoxFrame(painter, client, TBevel::ShadowColor(), TBevel::HighlightColor());
        } else {
            // Up: two nested frames give a raised edge, white then face colour on the top-left,
            // black then shadow on the bottom-right.
            DrawBoxFrame(painter, client, TBevel::HighlightColor(), Qt::black);
            DrawBoxFrame(painter, client.adjusted(1, 1, -1, -1), buttonFace, TBevel::ShadowColor());
        }
    } else if (m_down) {
        DrawBoxFrame(painter, client, TBevel::ShadowColor(), TBevel::HighlightColor());
    } else if (m_mouseInControl) {
        // A flat button draws a raised frame only while hovered and not down; otherwise nothing
        // lies under its content.
        DrawBoxFrame(painter, client, TBevel::HighlightColor(), TBevel::ShadowColor());
    }

    // Glyph and caption are centred together; pressed, they move one pixel right and down.
    QRect textRect(0, 0, 0, 0);
    if (!m_caption.isEmpty()) {
        // DT_CALCRECT measures the single-line caption into textRect; with no caption it stays
        // 0x0.
        DrawText(nullptr, font(), m_caption, textRect, DT_CALCRECT | DT_SINGLELINE);
    }
    const int gap = (!m_shownGlyph.isNull() && !m_caption.isEmpty()) ? spacing : 0;
    const int total = m_shownGlyph.width() + gap + textRect.width();
    const int shift = m_down ? 1 : 0;
    // The +1 puts an odd spare pixel on the left: width 21 and total 10 give x 6, or 7 when
    // pressed.
    int x = (width() - total + 1) / 2 + shift;
    if (!m_shownGlyph.isNull()) {
        painter.drawImage(QPoint(x, (height() - m_shownGlyph.height() + 1) / 2 + shift), m_shownGlyph);
        x += m_shownGlyph.width() + gap;
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(FontColor());
        QRect area(x, (height() - textRect.height() + 1) / 2 + shift, textRect.width(), textRect.height());
        DrawText(&painter, font(), m_caption, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void TSpeedButton::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only an enabled left press pushes the button down; the base class still sees every press.
    if (button == Qt::LeftButton && isEnabled()) {
        m_down = true;
        update();
    }
}

void TSpeedButton::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The base MouseUp may run a handler that deletes the button; the guard keeps the rest from
    // touching its members.
    const QPointer<TSpeedButton> alive(this);
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!alive || button != Qt::LeftButton || !m_down) {
        return;
    }
    m_down = false;
    update();
    // A release outside the button lifts it without a click, so dragging off cancels.
    if (rect().contains(x, y)) {
        Click();
    }
}

void TSpeedButton::MouseEnter()
{
    m_mouseInControl = true;
    // Only a flat button looks different under the pointer, so other buttons skip the repaint.
    if (m_flat) {
        update();
    }
}

void TSpeedButton::MouseLeave()
{
    m_mouseInControl = false;
    if (m_flat) {
        update();
    }
}

} // namespace ui
