/*
 * Gives a top-level widget a skin-painted frame. TSeSkinForm is a QObject child of the form: it
 * makes the form frameless and adds a painted TSeSkinFrame lowered beneath a client widget. An
 * event filter on the form keeps both placed from the skin's BorderWidth and CaptionHeight
 * metrics. The frame paints the border, caption, icon and caption buttons, and turns mouse input
 * into dragging, minimize, close or the system menu, finding parts through the owner's rect
 * methods. When the form is not active, both metrics read as 0, the frame hides and the client
 * fills the form. Setters that change those metrics save the client size first and restore it, so
 * the form grows or shrinks around an unchanged client. Showing the window may start a short
 * random opacity or mask effect.
 */
#include "ui/skin/skinform.h"

#include "ui/application/application.h"

#include "ui/skin/skinengine.h"
#include "ui/skin/skinpaint.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>

#include <atomic>

namespace ui {

namespace {

// One switch shared by every form; it is read when a show effect would start.
std::atomic<bool> g_animationEnabled{true};

constexpr int kEffectMs = 200;

} // namespace

// The painted frame: a child of the window under the client widget, covering the whole window.
class TSeSkinFrame : public QWidget
{
public:
    // What a point on the frame hits; None covers the border and anything outside the rects.
    enum class Part
    {
        None,
        Icon,
        Minimize,
        Close,
        Caption,
    };

    TSeSkinFrame(TSeSkinForm* owner, QWidget* form)
        : QWidget(form)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("SkinFrame"));
        // Mouse tracking lets hover changes arrive while no button is held.
        setMouseTracking(true);
    }

    // The buttons and icon sit inside the caption rect, so they are tested before it. A part with
    // an empty rect contains no point and can never be hit.
    Part PartAt(const QPoint& pos) const
    {
        if (m_owner->CloseButtonRect().contains(pos)) {
            return Part::Close;
        }
        if (m_owner->MinimizeButtonRect().contains(pos)) {
            return Part::Minimize;
        }
        if (m_owner->IconRect().contains(pos)) {
            return Part::Icon;
        }
        if (m_owner->CaptionRect().contains(pos)) {
            return Part::Caption;
        }
        return Part::None;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        RunHandler([&] {
            const TSeSkinObject& skin = m_owner->Skin();
            QPainter painter(this);
            const QRect r = rect();
            const int border = m_owner->BorderWidth();
            // Fills the whole window, then draws a raised one-pixel bevel around it.
            painter.fillRect(r, skin.Color(QStringLiteral("Frame")));
            DrawBevel(painter, r, skin.Color(QStringLiteral("FrameLight")), skin.Color(QStringLiteral("FrameDark")), 1,
                      true);
            // The client rect comes from the child's real geometry, so the painting follows
            // whatever Layout last set.
            const QRect client = m_owner->m_client->geometry();
            painter.fillRect(client, skin.Color(QStringLiteral("Client")));
            // A thin lowered edge around the client area sets it into the frame.
            DrawBevel(painter, client.adjusted(-1, -1, 1, 1), skin.Color(QStringLiteral("FrameLight")),
                      skin.Color(QStringLiteral("FrameDark")), 1, false);

            const QRect caption = m_owner->CaptionRect();
            DrawGradient(painter, caption, skin.Color(QStringLiteral("CaptionTop")),
                         skin.Color(QStringLiteral("CaptionBottom")));
            QColor sheen = skin.Color(QStringLiteral("FrameLight"));
            // An alpha of 90 out of 255 gives a faint highlight on the caption's top row.
            sheen.setAlpha(90);
            painter.fillRect(QRect(caption.left(), caption.top(), caption.width(), 1), sheen);

            const QRect icon = m_owner->IconRect();
            if (!icon.isEmpty()) {
                PaintIcon(painter, icon, skin);
            }
            // The text's right edge starts 4 px inside the caption and moves to 4 px left of each
            // button present. E.g. with caption right 399, close left 381 and minimize left 360,
            // textRight ends at 356.
            int textRight = caption.right() - 4;
            for (const auto& [part, rect] : {std::pair{Part::Minimize, m_owner->MinimizeButtonRect()},
                                             std::pair{Part::Close, m_owner->CloseButtonRect()}}) {
                if (rect.isEmpty()) {
                    continue;
                }
                textRight = qMin(textRight, rect.left() - 4);
                PaintButton(painter, rect, part, skin);
            }
            const int textLeft = icon.isEmpty() ? caption.left() + 6 : icon.right() + 6;
            QFont captionFont = font();
            captionFont.setPixelSize(skin.Metric(QStringLiteral("CaptionFontSize")));
            captionFont.setBold(true);
            painter.setFont(captionFont);
            painter.setPen(skin.Color(QStringLiteral("CaptionText")));
            const QRect textRect(QPoint(textLeft, caption.top()), QPoint(textRight, caption.bottom()));
            // qMax keeps the width at or above zero when the buttons crowd a narrow caption.
            const QString text =
                painter.fontMetrics().elidedText(m_owner->Caption(), Qt::ElideRight, qMax(0, textRect.width()));
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            Q_UNUSED(border);
        });
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        const QPoint pos = event->position().toPoint();
        m_pressed = PartAt(pos);
        switch (m_pressed) {
        // The menu opens on press, and the press is cleared so the matching release does nothing.
        case Part::Icon:
            ShowSystemMenu();
            m_pressed = Part::None;
            break;
        case Part::Caption:
            if (m_owner->m_movable) {
                // Stores where the cursor grabbed relative to the form's top-left, so moves keep
                // that point under the cursor.
                m_dragOffset = event->globalPosition().toPoint() - m_owner->m_form->pos();
                m_dragging = true;
            }
            break;
        default:
            break;
        }
        update();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging) {
            // While dragging, hover is not updated.
            m_owner->m_form->move(event->globalPosition().toPoint() - m_dragOffset);
            return;
        }
        const Part hot = PartAt(event->position().toPoint());
        if (hot != m_hot) {
            m_hot = hot;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        m_dragging = false;
        const Part pressed = m_pressed;
        m_pressed = Part::None;
        update();
        // Acts only if the button goes up over the part it went down on: pressing Close, sliding
        // off and releasing does nothing.
        if (pressed != PartAt(event->position().toPoint())) {
            return;
        }
        if (pressed == Part::Close) {
            m_owner->m_form->close();
        } else if (pressed == Part::Minimize) {
            m_owner->m_form->showMinimized();
        }
    }

    void leaveEvent(QEvent*) override
    {
        m_hot = Part::None;
        update();
    }

private:
    void ShowSystemMenu()
    {
        QMenu* menu = m_owner->CreateSystemMenu();
        if (!menu) {
            return;
        }
        // The menu is built anew for each press and deletes itself when closed; it opens one pixel
        // below the icon.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(m_owner->IconRect().bottomLeft() + QPoint(0, 1)));
    }

    void PaintButton(QPainter& painter, const QRect& rect, Part part, const TSeSkinObject& skin) const
    {
        QString top = QStringLiteral("ButtonTop");
        QString bottom = QStringLiteral("ButtonBottom");
        QColor glyph = skin.Color(QStringLiteral("ButtonGlyph"));
        // The pressed look needs the pointer still over the part, so sliding off a pressed button
        // shows it normal again.
        if (m_pressed == part && m_hot == part) {
            top = QStringLiteral("ButtonPressedTop");
            bottom = QStringLiteral("ButtonPressedBottom");
        } else if (m_hot == part) {
            // Close turns red under the pointer, so it is never taken for minimize.
            top = part == Part::Close ? QStringLiteral("CloseHotTop") : QStringLiteral("ButtonHotTop");
            bottom = part == Part::Close ? QStringLiteral("CloseHotBottom") : QStringLiteral("ButtonHotBottom");
            if (part == Part::Close) {
                glyph = Qt::white;
            }
        }
        DrawButtonFace(painter, rect, skin.Color(top), skin.Color(bottom), skin.Color(QStringLiteral("ButtonBorder")),
                       skin.Color(QStringLiteral("FrameLight")), 3);
        DrawGlyph(painter, rect, part == Part::Close ? TSeGlyph::Close : TSeGlyph::Minimize, glyph);
    }

    void PaintIcon(QPainter& painter, const QRect& rect, const TSeSkinObject& skin) const
    {
        const QIcon icon = m_owner->m_form->windowIcon();
        // The window icon is used only if it reports some size; otherwise a plate showing the
        // caption's first letter is drawn.
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
            icon.paint(&painter, rect);
            return;
        }
        // Without an icon of its own the window shows a small steel plate with its caption's initial.
        DrawButtonFace(painter, rect, skin.Color(QStringLiteral("ButtonHotTop")),
                       skin.Color(QStringLiteral("ButtonBottom")), skin.Color(QStringLiteral("ButtonBorder")),
                       skin.Color(QStringLiteral("FrameLight")), 3);
        QFont initialFont = font();
        // The letter is 5 px shorter than the plate, e.g. 11 px in a 16 px icon.
        initialFont.setPixelSize(rect.height() - 5);
        initialFont.setBold(true);
        painter.setFont(initialFont);
        painter.setPen(skin.Color(QStringLiteral("CaptionBottom")));
        const QString caption = m_owner->Caption();
        painter.drawText(rect, Qt::AlignCenter, caption.isEmpty() ? QString() : caption.left(1).toUpper());
    }

    TSeSkinForm* m_owner;
    Part m_hot = Part::None;
    Part m_pressed = Part::None;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

TSeSkinForm::TSeSkinForm(QWidget* form, TSeSkinEngine* engine)
    : QObject(form)
    , m_form(form)
{
    Q_ASSERT(form);
    // The frame is ours to paint; set before the window is first shown, when changing flags is cheap.
    m_form->setWindowFlags(m_form->windowFlags() | Qt::FramelessWindowHint);
    // The frame is created before the client, and lower() keeps it beneath the client in stacking
    // order.
    m_frame = new TSeSkinFrame(this, form);
    m_client = new QWidget(form);
    m_client->setObjectName(QStringLiteral("SkinClient"));
    m_frame->lower();
    // The engine is set before Layout, because Layout reads metrics through Skin().
    SetSkinEngine(engine);
    m_form->installEventFilter(this);
    Layout();
}

void TSeSkinForm::SetSkinEngine(TSeSkinEngine* engine)
{
    // Drops the link to the previous engine so its later skin changes no longer reach this form.
    disconnect(m_engineConnection);
    m_engine = engine;
    if (engine) {
        m_engineConnection = connect(engine, &TSeSkinEngine::SkinChanged, this, [this] {
            RunHandler([&] {
                // A new skin may change the border and caption sizes, so the client size is saved
                // and reapplied to resize the form around it.
                const QSize client = ClientSize();
                SetClientSize(client);
                m_frame->update();
            });
        });
    }
    m_frame->update();
}

TSeSkinEngine* TSeSkinForm::SkinEngine() const
{
    // With no engine of its own, the form paints with Default().
    return m_engine ? m_engine.data() : TSeSkinEngine::Default();
}

void TSeSkinForm::SetSkinObject(const QString& name)
{
    // The new object may have other metrics; keeping the client size makes the form absorb the
    // change.
    const QSize client = ClientSize();
    m_skinObject = name;
    SetClientSize(client);
}

const TSeSkinObject& TSeSkinForm::Skin() const
{
    return SkinEngine()->ObjectOr(m_skinObject, QStringLiteral("Form"));
}

int TSeSkinForm::BorderWidth() const
{
    // Returns 0 when inactive, so every size formula below collapses to the bare client.
    return m_active ? Skin().Metric(QStringLiteral("BorderWidth")) : 0;
}

int TSeSkinForm::CaptionHeight() const
{
    return m_active ? Skin().Metric(QStringLiteral("CaptionHeight")) : 0;
}

void TSeSkinForm::SetActive(bool active)
{
    if (active == m_active) {
        return;
    }
    // E.g. with a client of 300x200, border 4 and caption 22, activation makes the form 308x230
    // and deactivation returns it to 300x200.
    const QSize client = ClientSize();
    m_active = active;
    SetClientSize(client);
}

void TSeSkinForm::SetClientSize(const QSize& size)
{
    const int border = BorderWidth();
    // Form size is client plus a border on each side, plus the caption height added once.
    m_form->resize(size.width() + 2 * border, size.height() + 2 * border + CaptionHeight());
    Layout();
}

QSize TSeSkinForm::ClientSize() const
{
    return m_client->size();
}

void TSeSkinForm::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_frame->update();
}

QString TSeSkinForm::Caption() const
{
    // An empty caption follows the window title; WindowTitleChange repaints the frame.
    return m_caption.isEmpty() ? m_form->windowTitle() : m_caption;
}

void TSeSkinForm::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    m_frame->update();
}

QRect TSeSkinForm::CaptionRect() const
{
    if (!m_active) {
        return QRect();
    }
    const int border = BorderWidth();
    // Spans the form's width inside the border, directly below the top border.
    return QRect(border, border, m_form->width() - 2 * border, CaptionHeight());
}

QRect TSeSkinForm::IconRect() const
{
    if (!m_active || !(m_borderIcons & kbiSystemMenu)) {
        return QRect();
    }
    const QRect caption = CaptionRect();
    // The icon is at most 16 px and leaves at least 2 px above and below, e.g. 16 px in a 22 px
    // caption, 10 px in a 14 px caption.
    const int size = qMin(16, caption.height() - 4);
    return QRect(caption.left() + 4, caption.top() + (caption.height() - size) / 2, size, size);
}

QRect TSeSkinForm::CloseButtonRect() const
{
    if (!m_active || !(m_borderIcons & kbiClose)) {
        return QRect();
    }
    const QRect caption = CaptionRect();
    const int size = qMin(Skin().Metric(QStringLiteral("ButtonSize")), caption.height() - 2);
    // The right edge sits 3 px inside the caption's right. E.g. caption right 403, size 18: left =
    // 403 - 3 - 18 + 1 = 383.
    return QRect(caption.right() - 3 - size + 1, caption.top() + (caption.height() - size) / 2, size, size);
}

QRect TSeSkinForm::MinimizeButtonRect() const
{
    if (!m_active || !(m_borderIcons & kbiMinimize)) {
        return QRect();
    }
    const QRect caption = CaptionRect();
    const int size = qMin(Skin().Metric(QStringLiteral("ButtonSize")), caption.height() - 2);
    const QRect close = CloseButtonRect();
    // Sits 3 px left of the close button, or where close would be if it is hidden.
    const int right = close.isEmpty() ? caption.right() - 3 : close.left() - 3;
    return QRect(right - size + 1, caption.top() + (caption.height() - size) / 2, size, size);
}

QMenu* TSeSkinForm::CreateSystemMenu()
{
    // Only the actions for enabled border icons are added; Close comes after a separator.
    auto* menu = new QMenu(m_form);
    menu->setObjectName(QStringLiteral("SystemMenu"));
    if (m_borderIcons & kbiMinimize) {
        connect(menu->addAction(QStringLiteral("Свернуть")), &QAction::triggered, m_form, &QWidget::showMinimized);
    }
    if (m_borderIcons & kbiClose) {
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Закрыть")), &QAction::triggered, m_form, &QWidget::close);
    }
    return menu;
}

void TSeSkinForm::SetAnimationEnabled(bool enabled)
{
    g_animationEnabled = enabled;
}

bool TSeSkinForm::AnimationEnabled()
{
    return g_animationEnabled;
}

void TSeSkinForm::Layout()
{
    const int border = BorderWidth();
    const int caption = CaptionHeight();
    if (m_active) {
        // The frame covers the whole form and is lowered again each time so the client stays above
        // it.
        m_frame->setGeometry(m_form->rect());
        m_frame->show();
        m_frame->lower();
    } else {
        m_frame->hide();
    }
    // qMax stops the client from getting a negative size when the form is smaller than its frame.
    m_client->setGeometry(border, border + caption, qMax(0, m_form->width() - 2 * border),
                          qMax(0, m_form->height() - 2 * border - caption));
    m_frame->update();
}

bool TSeSkinForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        RunHandler([&] {
            switch (event->type()) {
            case QEvent::Resize:
                Layout();
                break;
            case QEvent::Show:
                StartShowEffect();
                break;
            case QEvent::WindowTitleChange:
                m_frame->update();
                break;
            default:
                break;
            }
        });
    }
    // Events are only watched: the base call's result is returned, so the form still gets each
    // event.
    return QObject::eventFilter(watched, event);
}

void TSeSkinForm::StartShowEffect()
{
    // Opacity and masks animate windows; a form shown inside another window would keep stale parts.
    if (!g_animationEnabled || m_effect || !m_form->isWindow()) {
        return;
    }
    // Each effect changes only the window's opacity or mask, never its place or size.
    enum Effect
    {
        Fade,
        Unfold,
        Wipe,
        EffectCount,
    };
    // Picks one of the three effects with equal chance.
    const int effect = static_cast<int>(QRandomGenerator::global()->bounded(static_cast<int>(EffectCount)));
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kEffectMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> form(m_form);
    // Holds the form through a QPointer, so frames arriving after the form is gone change nothing.
    const auto apply = [form, effect](double t) {
        if (!form) {
            return;
        }
        const QRect r = form->rect();
        switch (effect) {
        case Fade:
            form->setWindowOpacity(t);
            break;
        case Unfold: {
            // A band centred vertically grows outward. E.g. height 200 at t = 0.5: half = 50,
            // showing rows 50 to 149. The minimum of 1 keeps the band from being empty.
            const int half = qMax(1, static_cast<int>(r.height() * t / 2));
            form->setMask(QRegion(0, r.height() / 2 - half, r.width(), 2 * half));
            break;
        }
        default:
            // Reveals from the left edge, at least one column wide.
            form->setMask(QRegion(0, 0, qMax(1, static_cast<int>(r.width() * t)), r.height()));
            break;
        }
    };
    // The first frame is set at once, so the window never flashes whole before the effect.
    apply(0.0);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [apply](const QVariant& value) { apply(value.toDouble()); });
    // At the end, full opacity is set and the mask cleared, whichever effect ran, so the window
    // ends wholly visible.
    connect(animation, &QVariantAnimation::finished, this, [form] {
        if (form) {
            form->setWindowOpacity(1.0);
            form->clearMask();
        }
    });
    m_effect = animation;
    // DeleteWhenStopped frees the animation when it stops.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace ui
