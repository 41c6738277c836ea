/*
 * Turns Qt's paint, mouse and change events into virtual hooks for a windowless control, each run
 * inside RunHandler so that an error is shown rather than unwinding through Qt. m_clicked tracks a
 * click: a left press sets it, a double click clears it, and the left release consumes it, calling
 * Click only when the pointer is still inside. m_lastPressTime ties a double-click event to the
 * press that was delivered just before it.
 */
#include "ui/controls/graphiccontrol.h"

#include "ui/application/application.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

TGraphicControl::TGraphicControl(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QColor TGraphicControl::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TGraphicControl::SetFontColor(const QColor& color)
{
    // An equal colour leaves the palette untouched.
    if (color == FontColor()) {
        return;
    }
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, color);
    setPalette(changed);
}

void TGraphicControl::SetCursorNumber(int number)
{
    ApplyCursor(this, number);
}

void TGraphicControl::Paint(QPainter&) {}

void TGraphicControl::Click()
{
    if (OnClick) {
        OnClick(this);
    }
}

void TGraphicControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TGraphicControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseUp) {
        OnMouseUp(this, button, shift, x, y);
    }
}

void TGraphicControl::FontChanged()
{
    update();
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    RunHandler([&] {
        QPainter painter(this);
        Paint(painter);
    });
}

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    RunHandler([&] {
        const QPoint p = event->position().toPoint();
        // Recorded so that mouseDoubleClickEvent can tell whether this same press was already
        // delivered here.
        m_lastPressTime = event->timestamp();
        if (event->button() == Qt::LeftButton && ClickEvents) {
            m_clicked = true;
        }
        MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    });
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    RunHandler([&] {
        // The second press of a double click is a press, but it starts no click of its own. Where the
        // press itself was delivered before, only its click is withdrawn.
        if (event->timestamp() == m_lastPressTime) {
            // For example, a press stamped 500 sets m_lastPressTime to 500; a double-click event
            // stamped 500 then only cancels the click and does not report a second MouseDown.
            m_clicked = false;
            return;
        }
        // Otherwise the double click stands for a press that was not delivered on its own, so it
        // is reported as MouseDown but still starts no click.
        m_clicked = false;
        const QPoint p = event->position().toPoint();
        MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    });
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    RunHandler([&] {
        const QPoint p = event->position().toPoint();
        // Only a left release that follows a click-starting press counts. m_clicked is cleared
        // before Click, so the click is consumed whatever the handler does.
        if (event->button() == Qt::LeftButton && m_clicked) {
            m_clicked = false;
            // A release outside the rectangle ends the click without raising it; MouseUp still
            // follows.
            if (rect().contains(p)) {
                // A click handler may delete the control; then there is nothing left to release.
                const QPointer<TGraphicControl> alive(this);
                Click();
                if (!alive) {
                    return;
                }
            }
        }
        MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    });
}

void TGraphicControl::enterEvent(QEnterEvent*)
{
    RunHandler([&] { MouseEnter(); });
}

void TGraphicControl::leaveEvent(QEvent*)
{
    RunHandler([&] { MouseLeave(); });
}

void TGraphicControl::changeEvent(QEvent* event)
{
    RunHandler([&] {
        // A palette change counts too, because the font colour is the palette's WindowText role.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
            FontChanged();
        }
        QWidget::changeEvent(event);
    });
}

} // namespace ui
