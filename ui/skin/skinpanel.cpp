/*
 * Implements the roll-up panel from three widgets: the panel body, a caption bar child across its
 * top, and a roll button placed inside the caption bar. All three read their colours from one skin
 * object, which Skin() resolves through the panel's engine, or the default engine when none is
 * set. LayoutCaption places the bar and button, and it reruns whenever the width, the engine, the
 * skin object or the skin itself changes. A left click on the button calls SetRolled. SetRolled
 * remembers the open height, shrinks the panel to the caption bar, and later restores that height.
 */
#include "ui/skin/skinpanel.h"

#include "ui/application/application.h"

#include "ui/skin/skinengine.h"
#include "ui/skin/skinpaint.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

// The caption bar across the panel's top.
class TSeSkinPanelCaption : public QWidget
{
public:
    explicit TSeSkinPanelCaption(TSeSkinPanel* panel)
        : QWidget(panel)
        , m_panel(panel)
    {
        setObjectName(QStringLiteral("CaptionBar"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        RunHandler([&] {
            const TSeSkinObject& skin = m_panel->Skin();
            QPainter painter(this);
            const QRect r = rect();
            DrawGradient(painter, r, skin.Color(QStringLiteral("CaptionTop")),
                         skin.Color(QStringLiteral("CaptionBottom")));
            // The bottom row takes CaptionLine, the top, left and right edges take Border, and the
            // row just inside the top edge takes Light, so the bar draws its own outline over the
            // gradient.
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), skin.Color(QStringLiteral("CaptionLine")));
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), skin.Color(QStringLiteral("Border")));
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), skin.Color(QStringLiteral("Border")));
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), skin.Color(QStringLiteral("Border")));
            painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), skin.Color(QStringLiteral("Light")));

            // The caption stops 4 pixels short of the button, or of the edge when the button is
            // hidden. For example, a 200-wide bar with a 16-pixel button at x = 181 gives right =
            // 177; without the button right = 195.
            int right = r.right() - 4;
            if (m_panel->m_showRollButton) {
                right = m_panel->m_rollButton->geometry().left() - 4;
            }
            painter.setFont(m_panel->m_captionFont);
            painter.setPen(m_panel->CaptionFontColor());
            painter.drawText(QRect(QPoint(7, 1), QPoint(right, r.bottom() - 1)),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_panel->m_caption);
        });
    }

private:
    TSeSkinPanel* m_panel;
};

// The roll button at the caption bar's right end: a left click toggles Rolled.
class TSeSkinPanelButton : public QWidget
{
public:
    TSeSkinPanelButton(TSeSkinPanel* panel, QWidget* parent)
        : QWidget(parent)
        , m_panel(panel)
    {
        setObjectName(QStringLiteral("RollButton"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        RunHandler([&] {
            const TSeSkinObject& skin = m_panel->Skin();
            QPainter painter(this);
            QString top = QStringLiteral("ButtonTop");
            QString bottom = QStringLiteral("ButtonBottom");
            // The pressed look shows only while the press is held and the pointer is still over
            // the button; otherwise hover picks the hot colours.
            if (m_down && m_inside) {
                top = QStringLiteral("ButtonPressedTop");
                bottom = QStringLiteral("ButtonPressedBottom");
            } else if (m_hot) {
                top = QStringLiteral("ButtonHotTop");
                bottom = QStringLiteral("ButtonHotBottom");
            }
            DrawButtonFace(painter, rect(), skin.Color(top), skin.Color(bottom),
                           skin.Color(QStringLiteral("ButtonBorder")), skin.Color(QStringLiteral("Light")), 2);
            // The glyph follows the panel's rolled state, which is why SetRolled repaints the
            // button.
            DrawGlyph(painter, rect(), m_panel->m_rolled ? TSeGlyph::RollDown : TSeGlyph::RollUp,
                      skin.Color(QStringLiteral("ButtonGlyph")));
        });
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hot = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hot = false;
        update();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_down = m_inside = true;
            update();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves matter only during a press, and they decide whether releasing now would count as a
        // click.
        if (m_down) {
            m_inside = rect().contains(event->position().toPoint());
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        RunHandler([&] {
            // A release that did not start with a left press on this button is ignored.
            if (event->button() != Qt::LeftButton || !m_down) {
                return;
            }
            // Releasing outside the button cancels the press without toggling.
            const bool click = rect().contains(event->position().toPoint());
            m_down = m_inside = false;
            update();
            if (click) {
                m_panel->SetRolled(!m_panel->Rolled());
            }
        });
    }

private:
    TSeSkinPanel* m_panel;
    // Hover state, press state, and whether the pointer is over the button during a press.
    bool m_hot = false;
    bool m_down = false;
    bool m_inside = false;
};

TSeSkinPanel::TSeSkinPanel(QWidget* parent)
    : QWidget(parent)
    , m_captionFont(font())
{
    m_captionBar = new TSeSkinPanelCaption(this);
    // The button's parent is the caption bar, so its geometry is in caption-bar coordinates.
    m_rollButton = new TSeSkinPanelButton(this, m_captionBar);
    LayoutCaption();
}

void TSeSkinPanel::SetSkinEngine(TSeSkinEngine* engine)
{
    // The old connection is dropped first, so only the current engine's SkinChanged reaches the
    // panel.
    disconnect(m_engineConnection);
    m_engine = engine;
    if (engine) {
        m_engineConnection = connect(engine, &TSeSkinEngine::SkinChanged, this, [this] {
            RunHandler([&] {
                LayoutCaption();
                update();
                m_captionBar->update();
            });
        });
    }
    LayoutCaption();
    update();
}

TSeSkinEngine* TSeSkinPanel::SkinEngine() const
{
    // m_engine is a QPointer, so a destroyed engine reads as null and the default engine is used
    // instead.
    return m_engine ? m_engine.data() : TSeSkinEngine::Default();
}

void TSeSkinPanel::SetSkinObject(const QString& name)
{
    m_skinObject = name;
    LayoutCaption();
    update();
}

const TSeSkinObject& TSeSkinPanel::Skin() const
{
    return SkinEngine()->ObjectOr(m_skinObject, QStringLiteral("Panel"));
}

void TSeSkinPanel::SetRolled(bool rolled)
{
    if (rolled == m_rolled) {
        return;
    }
    // The handler runs before anything changes, so it sees the old height and the old Rolled
    // value.
    if (OnBeforeRoll) {
        OnBeforeRoll(this);
    }
    if (rolled) {
        // The open height is captured just before shrinking. For example, a panel 150 high rolls
        // to 22 and unrolls back to 150.
        m_normalHeight = height();
        resize(width(), CaptionBarHeight);
    } else {
        resize(width(), m_normalHeight);
    }
    m_rolled = rolled;
    // m_rolled is stored before the repaint and before OnRollup, so both see the new value.
    m_rollButton->update();
    if (OnRollup) {
        OnRollup(this);
    }
}

void TSeSkinPanel::SetNormalHeight(int height)
{
    m_normalHeight = height;
    // While rolled, the height is only remembered and is applied at the next unroll.
    if (!m_rolled) {
        resize(width(), height);
    }
}

int TSeSkinPanel::NormalHeight() const
{
    return m_rolled ? m_normalHeight : height();
}

void TSeSkinPanel::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor TSeSkinPanel::Color() const
{
    // Once an explicit colour is set, it overrides the skin's Color entry.
    return m_color ? *m_color : Skin().Color(QStringLiteral("Color"));
}

void TSeSkinPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_captionBar->update();
}

void TSeSkinPanel::SetCaptionFont(const QFont& font)
{
    m_captionFont = font;
    m_captionBar->update();
}

void TSeSkinPanel::SetCaptionFontColor(const QColor& color)
{
    m_captionFontColor = color;
    m_captionBar->update();
}

QColor TSeSkinPanel::CaptionFontColor() const
{
    return m_captionFontColor ? *m_captionFontColor : Skin().Color(QStringLiteral("CaptionText"));
}

void TSeSkinPanel::SetBorderWidth(int width)
{
    // Negative widths are clamped to 0. The border width is not painted here; it only narrows
    // ClientRect.
    m_borderWidth = qMax(0, width);
    update();
}

void TSeSkinPanel::SetBevelWidth(int width)
{
    m_bevelWidth = qMax(0, width);
    update();
}

void TSeSkinPanel::SetShowRollButton(bool show)
{
    m_showRollButton = show;
    m_rollButton->setVisible(show);
    m_captionBar->update();
}

QRect TSeSkinPanel::ClientRect() const
{
    const int edge = m_bevelWidth + m_borderWidth;
    // For example, with a 200×150 panel, bevel 1 and border 3, edge is 4, so the rect runs from
    // (4, 22) to (195, 145): 192 wide and 124 high.
    return QRect(QPoint(edge, CaptionBarHeight), QPoint(width() - 1 - edge, height() - 1 - edge));
}

void TSeSkinPanel::LayoutCaption()
{
    m_captionBar->setGeometry(0, 0, width(), CaptionBarHeight);
    // The skin's ButtonSize is kept within 8..20. A metric of 16 gives a button at y = 3 and x =
    // width − 19; a metric of 30 is cut to 20, placed at y = 1.
    const int size = qBound(8, Skin().Metric(QStringLiteral("ButtonSize")), CaptionBarHeight - 2);
    m_rollButton->setGeometry(width() - size - 3, (CaptionBarHeight - size) / 2, size, size);
    m_rollButton->setVisible(m_showRollButton);
}

void TSeSkinPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the caption bar and button are refitted to the new width.
    LayoutCaption();
}

void TSeSkinPanel::paintEvent(QPaintEvent*)
{
    RunHandler([&] {
        const TSeSkinObject& skin = Skin();
        QPainter painter(this);
        const QRect r = rect();
        // The caption bar is a child widget and paints over the top 22 rows of this fill.
        painter.fillRect(r, Color());
        // A 1-pixel outline, then the raised bevel inside it, so the panel reads as a plate of steel.
        painter.setPen(skin.Color(QStringLiteral("Border")));
        painter.setBrush(Qt::NoBrush);
        // Shrinking the rect by one on the right and bottom keeps the 1-pixel pen outline on the
        // panel's outermost pixels.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        if (m_bevelWidth > 0) {
            DrawBevel(painter, r.adjusted(1, 1, -1, -1), skin.Color(QStringLiteral("Light")),
                      skin.Color(QStringLiteral("Dark")), m_bevelWidth, true);
        }
    });
}

} // namespace ui
