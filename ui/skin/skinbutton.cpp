/*
 * Draws a skinned push button whose colours and corner radius come from a skin object the engine's
 * ObjectOr picks from the button's skin object name and "Button". The engine is the one set, or
 * the default one. The visual state derives from three flags: m_hot from enter and leave,
 * m_mouseDown from a left press, and m_pressedInside tracked while the button is held; disabled
 * overrides all three. A left release inside, or Space or Enter without auto-repeat, runs Click.
 * Click calls OnClick and then, for a nonzero modal result, ends the nearest dialog around the
 * button.
 */
#include "ui/skin/skinbutton.h"

#include "ui/application/application.h"

#include "ui/skin/skinengine.h"
#include "ui/skin/skinpaint.h"

#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

TSeSkinButton::TSeSkinButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The hot state comes from enter and leave events alone; hover events are switched off.
    setAttribute(Qt::WA_Hover, false);
}

void TSeSkinButton::SetSkinEngine(TSeSkinEngine* engine)
{
    // Drops the link to the previous engine, so only the current engine's SkinChanged repaints the
    // button.
    disconnect(m_engineConnection);
    m_engine = engine;
    if (engine) {
        m_engineConnection = connect(engine, &TSeSkinEngine::SkinChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

TSeSkinEngine* TSeSkinButton::SkinEngine() const
{
    // With no engine set, the default engine supplies the skin.
    return m_engine ? m_engine.data() : TSeSkinEngine::Default();
}

void TSeSkinButton::SetSkinObject(const QString& name)
{
    m_skinObject = name;
    update();
}

void TSeSkinButton::SetCaption(const QString& caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

void TSeSkinButton::SetGlyph(const QImage& glyph)
{
    if (glyph.isNull()) {
        m_glyph = QImage();
    } else {
        m_glyph = glyph.convertToFormat(QImage::Format_ARGB32);
        // A pixel is cleared only when it equals the bottom-left pixel exactly, alpha included;
        // unlike WithoutBottomLeftColour, a pixel with different alpha stays.
        const QRgb key = m_glyph.pixel(0, m_glyph.height() - 1);
        for (int y = 0; y < m_glyph.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_glyph.scanLine(y));
            for (int x = 0; x < m_glyph.width(); ++x) {
                if (line[x] == key) {
                    line[x] = qRgba(0, 0, 0, 0);
                }
            }
        }
    }
    update();
}

void TSeSkinButton::SetFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void TSeSkinButton::Click()
{
    // The handler may close or delete the window; finish only while the button lives.
    QPointer<TSeSkinButton> self(this);
    if (OnClick) {
        OnClick(this);
    }
    // A zero modal result means the button only runs its handler.
    if (!self || m_modalResult == 0) {
        return;
    }
    // The dialog may be shown inside another window: the nearest dialog holding the button ends.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->done(m_modalResult);
            break;
        }
        // The walk stops at the first dialog, which ends with the modal result, or at the first
        // top-level window, so a dialog outside the button's own window is never ended.
        if (w->isWindow()) {
            break;
        }
    }
}

TSeSkinButton::TState TSeSkinButton::State() const
{
    if (!isEnabled()) {
        return TState::Disabled;
    }
    // Held down but dragged outside, the button shows as hot or normal rather than pressed.
    if (m_mouseDown && m_pressedInside) {
        return TState::Pressed;
    }
    return m_hot ? TState::Hot : TState::Normal;
}

void TSeSkinButton::paintEvent(QPaintEvent*)
{
    RunHandler([&] {
        const TSeSkinObject& skin = SkinEngine()->ObjectOr(m_skinObject, QStringLiteral("Button"));
        QPainter painter(this);
        const TState state = State();
        QColor top = skin.Color(QStringLiteral("Top"));
        QColor bottom = skin.Color(QStringLiteral("Bottom"));
        QColor border = skin.Color(QStringLiteral("Border"));
        QColor text = m_fontColor;
        switch (state) {
        case TState::Normal:
            break;
        case TState::Hot:
            top = skin.Color(QStringLiteral("HotTop"));
            bottom = skin.Color(QStringLiteral("HotBottom"));
            border = skin.Color(QStringLiteral("HotBorder"));
            break;
        case TState::Pressed:
            top = skin.Color(QStringLiteral("PressedTop"));
            bottom = skin.Color(QStringLiteral("PressedBottom"));
            // Pressed reuses the hot border; only its face colours differ.
            border = skin.Color(QStringLiteral("HotBorder"));
            break;
        case TState::Disabled:
            top = skin.Color(QStringLiteral("DisabledTop"));
            bottom = skin.Color(QStringLiteral("DisabledBottom"));
            border = skin.Color(QStringLiteral("DisabledBorder"));
            text = skin.Color(QStringLiteral("DisabledText"));
            break;
        }
        DrawButtonFace(painter, rect(), top, bottom, border, skin.Color(QStringLiteral("Light")),
                       skin.Metric(QStringLiteral("Radius")));

        // A pressed face moves its content one pixel down and right, as a pushed key would.
        const int shift = state == TState::Pressed ? 1 : 0;
        // Content lies 3 pixels inside each edge and moves one pixel right and down when pressed:
        // a 75x23 button gives content at (3,3) sized 69x17, pressed at (4,4) with the same size.
        const QRect content = rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
        if (!m_glyph.isNull()) {
            // Integer division leaves an odd spare pixel on the right and bottom of the glyph.
            const QPoint at(content.left() + (content.width() - m_glyph.width()) / 2,
                            content.top() + (content.height() - m_glyph.height()) / 2);
            if (state == TState::Disabled) {
                painter.setOpacity(0.4);
            }
            painter.drawImage(at, m_glyph);
            // Opacity is reset so the caption and focus frame draw at full strength.
            painter.setOpacity(1.0);
        }
        if (!m_caption.isEmpty()) {
            painter.setFont(font());
            painter.setPen(text);
            // An "&" marks the next letter as the mnemonic and is not itself drawn.
            painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, m_caption);
        }
        // With a 1-pixel pen drawRect reaches one pixel past the rectangle's right and bottom, so
        // -4 keeps the dotted frame 3 pixels inside every edge.
        if (hasFocus() && state != TState::Disabled) {
            QPen pen(skin.Color(QStringLiteral("Focus")), 1, Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(3, 3, -4, -4));
        }
    });
}

void TSeSkinButton::enterEvent(QEnterEvent* event)
{
    RunHandler([&] {
        QWidget::enterEvent(event);
        m_hot = true;
        update();
        if (OnMouseEnter) {
            OnMouseEnter(this);
        }
    });
}

void TSeSkinButton::leaveEvent(QEvent* event)
{
    RunHandler([&] {
        QWidget::leaveEvent(event);
        m_hot = false;
        update();
        if (OnMouseLeave) {
            OnMouseLeave(this);
        }
    });
}

void TSeSkinButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget; only the left one presses the button.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseDown = true;
    m_pressedInside = true;
    update();
}

void TSeSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseDown) {
        // Crossing the edge while held only changes the look, with one repaint per crossing.
        const bool inside = rect().contains(event->position().toPoint());
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            update();
        }
    }
}

void TSeSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    RunHandler([&] {
        // A release with no matching left press goes to the base class unchanged.
        if (event->button() != Qt::LeftButton || !m_mouseDown) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        m_mouseDown = false;
        const bool click = rect().contains(event->position().toPoint());
        // The press is cleared before Click, so the handler sees the button already up.
        m_pressedInside = false;
        update();
        if (click) {
            Click();
        }
    });
}

void TSeSkinButton::keyPressEvent(QKeyEvent* event)
{
    RunHandler([&] {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A held key repeats; only its first press clicks, and the click comes on the press,
            // not on the release.
            if (!event->isAutoRepeat()) {
                Click();
            }
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    });
}

void TSeSkinButton::changeEvent(QEvent* event)
{
    // Disabling during a press forgets it, so a later release neither shows the button pressed nor
    // clicks it.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_mouseDown = false;
        m_pressedInside = false;
    }
    QWidget::changeEvent(event);
}

} // namespace ui
