/*
 * Implements a list widget that stores each item's text, object pointer, enabled flag and measured
 * height, along with the selected, top and hot indexes. Adding items, resizing and font changes go
 * through UpdateLayout, which measures items when the client width has changed, decides whether
 * the scroll bar is needed, then clamps the top index in UpdateScrollRange. Pressed and posted
 * keys are turned into virtual-key numbers and go through HandleKey, which calls OnKeyDown before
 * moving the selection. Scrolling and selecting end in SetTopIndex or SetItemIndex, and both
 * repaint. Painting, key, press, double-click and change events run inside RunHandler.
 */
#include "ui/skin/skinlistbox.h"

#include "ui/application/application.h"

#include "ui/skin/skinengine.h"
#include "ui/skin/skinpaint.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <stdexcept>

namespace ui {

namespace {

// A key posted to the list; handled like a pressed key when it is delivered.
class PostedKeyEvent : public QEvent
{
public:
    // Registers the custom event type on first use only; the function-local static makes every
    // later call return the same number.
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit PostedKeyEvent(int key)
        : QEvent(EventType())
        , m_key(key)
    {}
    int Key() const { return m_key; }

private:
    int m_key;
};

} // namespace

// Named keys go through the switch and digits and letters pass through unchanged. F1 to F24 map
// onto consecutive numbers from 0x70, so Key_F3 gives 0x72. Any other key yields 0, which callers
// read as having no virtual key.
int VirtualKeyFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey; // Windows numbers digits and letters by their ASCII upper-case codes, as Qt does.
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return 0x70 + (qtKey - Qt::Key_F1);
    }
    return 0;
}

TSeSkinListBox::TSeSkinListBox(QWidget* parent)
    : QWidget(parent)
{
    // The scroll bar below never takes focus, so keyboard input stays with the list; it starts
    // hidden and UpdateLayout decides when it shows.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    // Moving the bar moves the top item. UpdateScrollRange sets the bar's value under a signal
    // blocker, so this handler reacts only to the user scrolling and never feeds back into it.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_topIndex) {
            m_topIndex = value;
            update();
        }
    });
}

TSeSkinListBox::~TSeSkinListBox() = default;

void TSeSkinListBox::SetSkinEngine(TSeSkinEngine* engine)
{
    // Drops the connection to the previous engine before linking the new one, so that engine's
    // skin changes stop repainting this list; a null engine leaves no connection at all.
    disconnect(m_engineConnection);
    m_engine = engine;
    if (engine) {
        m_engineConnection = connect(engine, &TSeSkinEngine::SkinChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

TSeSkinEngine* TSeSkinListBox::SkinEngine() const
{
    return m_engine ? m_engine.data() : TSeSkinEngine::Default();
}

void TSeSkinListBox::SetSkinObject(const QString& name)
{
    m_skinObject = name;
    update();
}

const TSeSkinObject& TSeSkinListBox::Skin() const
{
    return SkinEngine()->ObjectOr(m_skinObject, QStringLiteral("ListBox"));
}

// The bounds check shared by every accessor that takes an index: on a three-item list, index 3
// throws "List index out of bounds (3)".
void TSeSkinListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
}

int TSeSkinListBox::AddObject(const QString& text, void* object)
{
    m_items.push_back(Item{text, object, true, 0});
    const int index = Count() - 1;
    // Only the new item is measured when the stored measuring width still matches the client
    // width. Otherwise m_measuredWidth is reset so UpdateLayout measures every item, which also
    // covers the first add, when nothing has been measured yet (width -1).
    if (m_measuredWidth == ClientRect().width()) {
        m_items.back().height = Measure(index, m_measuredWidth);
    } else {
        m_measuredWidth = -1; // the whole list is measured again below
    }
    UpdateLayout();
    update();
    return index;
}

// Selection, scroll position and hot item are reset with the items, because every index into the
// old list is now meaningless. UpdateLayout then hides the scroll bar, since a total height of 0
// never exceeds the view.
void TSeSkinListBox::Clear()
{
    m_items.clear();
    m_itemIndex = -1;
    m_topIndex = 0;
    m_hotIndex = -1;
    UpdateLayout();
    update();
}

QString TSeSkinListBox::Strings(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].text;
}

void* TSeSkinListBox::Objects(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].object;
}

bool TSeSkinListBox::ItemEnabled(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].enabled;
}

void TSeSkinListBox::SetItemEnabled(int index, bool enabled)
{
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)].enabled = enabled;
    update();
}

void TSeSkinListBox::SetItemIndex(int index)
{
    // Any index outside -1..Count()-1 becomes -1, so SetItemIndex(5) on a three-item list clears
    // the selection. The repaint happens only on a change, but scrolling into view happens even
    // when the index is unchanged.
    if (index < -1 || index >= Count()) {
        index = -1;
    }
    if (index != m_itemIndex) {
        m_itemIndex = index;
        update();
    }
    if (index >= 0) {
        MakeVisible(index);
    }
}

int TSeSkinListBox::ItemHeight(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].height;
}

QRect TSeSkinListBox::ClientRect() const
{
    // The same size as ClientArea but with its origin at 0,0; all the layout arithmetic works in
    // these coordinates.
    return QRect(QPoint(0, 0), ClientArea().size());
}

QRect TSeSkinListBox::ClientArea() const
{
    // Insets by FrameWidth on every side and removes the bar's hinted width on the right only
    // while the bar is shown; qMax turns a too-small widget into an empty rect rather than a
    // negative size. A 100x60 widget with a 16-pixel bar gives (2, 2, 80, 56).
    const int bar = m_scrollBarShown ? m_scrollBar->sizeHint().width() : 0;
    return QRect(FrameWidth, FrameWidth, qMax(0, width() - 2 * FrameWidth - bar), qMax(0, height() - 2 * FrameWidth));
}

bool TSeSkinListBox::ScrollBarVisible() const
{
    return m_scrollBarShown;
}

void TSeSkinListBox::SetItemHeightDefault(int height)
{
    // A negative height counts as 0, which means the font-derived height. Every item is measured
    // again because all heights may change.
    m_defaultItemHeight = qMax(0, height);
    RemeasureItems();
}

void TSeSkinListBox::SetFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

int TSeSkinListBox::Measure(int index, int clientWidth)
{
    Q_UNUSED(clientWidth); // the handler reads the width through ClientRect()
    // Starts from the default height, or the font height plus 2 when none is set. OnMeasureItem
    // may change it through its reference, and a negative result is clamped to 0 on return.
    int height = m_defaultItemHeight > 0 ? m_defaultItemHeight : fontMetrics().height() + 2;
    if (OnMeasureItem) {
        // Measuring needs a canvas in the list's font, not a device on screen.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter canvas(&scratch);
        canvas.setFont(font());
        canvas.setPen(m_fontColor);
        OnMeasureItem(this, canvas, index, height);
    }
    return qMax(0, height);
}

void TSeSkinListBox::RemeasureItems()
{
    // Forgetting the measuring width forces UpdateLayout to measure every item again with the
    // current font and handler.
    m_measuredWidth = -1;
    UpdateLayout();
    update();
}

void TSeSkinListBox::UpdateLayout()
{
    // Measures every item at the current client width and records that width, so later adds can
    // measure just the new item.
    const auto measureAll = [this] {
        m_measuredWidth = ClientRect().width();
        for (int i = 0; i < Count(); ++i) {
            m_items[static_cast<std::size_t>(i)].height = Measure(i, m_measuredWidth);
        }
    };
    // Showing or hiding the scroll bar changes the client width, so a second full measurement
    // follows at the new width. The total is summed in long long so that many tall items cannot
    // overflow int.
    if (m_measuredWidth != ClientRect().width()) {
        measureAll();
    }
    long long total = 0;
    for (const Item& item : m_items) {
        total += item.height;
    }
    // The bar takes width from the items, which then grow taller, so once needed it stays needed.
    const bool needed = total > ClientRect().height();
    if (needed != m_scrollBarShown) {
        m_scrollBarShown = needed;
        measureAll();
    }
    // The bar is positioned on every pass, hidden or not, along the right edge inside the frame,
    // at the same hinted width that ClientArea subtracts.
    const int bar = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - FrameWidth - bar, FrameWidth, bar, qMax(0, height() - 2 * FrameWidth));
    m_scrollBar->setVisible(m_scrollBarShown);
    UpdateScrollRange();
}

// Walks back from the last item, adding heights while they still fit the view, which gives the
// lowest top index that still shows the end of the list whole. In a view of 50 with four items of
// 20, the walk takes items 3 and 2 (sum 40), stops before item 1 and returns 2.
int TSeSkinListBox::MaxTopIndex() const
{
    const int view = ClientRect().height();
    int sum = 0;
    int top = Count();
    while (top > 0 && sum + m_items[static_cast<std::size_t>(top - 1)].height <= view) {
        --top;
        sum += m_items[static_cast<std::size_t>(top)].height;
    }
    // The last item alone may be taller than the view.
    return qMin(top, qMax(0, Count() - 1));
}

// Counts the items from top that fit whole in the view; a partly shown item is not counted. The
// result is at least 1, so the page step is never zero. Three items of 20 in a view of 50 give 2.
int TSeSkinListBox::VisibleCountFrom(int top) const
{
    const int view = ClientRect().height();
    int sum = 0;
    int count = 0;
    for (int i = top; i < Count(); ++i) {
        sum += m_items[static_cast<std::size_t>(i)].height;
        if (sum > view) {
            break;
        }
        ++count;
    }
    return qMax(1, count);
}

void TSeSkinListBox::UpdateScrollRange()
{
    // The top index is clamped first, so a list that shrank or a view that grew leaves no blank
    // space below the last item. The signal blocker keeps setValue from re-entering the
    // valueChanged handler. Without the bar, the range is 0..0.
    const int maxTop = MaxTopIndex();
    m_topIndex = qBound(0, m_topIndex, maxTop);
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, m_scrollBarShown ? maxTop : 0);
    m_scrollBar->setPageStep(VisibleCountFrom(m_topIndex));
    m_scrollBar->setValue(m_topIndex);
}

void TSeSkinListBox::SetTopIndex(int index)
{
    // The range and page step are refreshed only when the top changes, because the page step
    // depends on which item is on top.
    const int top = qBound(0, index, MaxTopIndex());
    if (top != m_topIndex) {
        m_topIndex = top;
        UpdateScrollRange();
        update();
    }
}

// An item above the view becomes the top item. Otherwise the top moves down one item at a time
// until the heights from top through index fit the view, or until index itself is on top. With top
// 0, items of 20, a view of 50 and index 3, the sums are 80, then 60, then 40, so the top becomes
// 2.
void TSeSkinListBox::MakeVisible(int index)
{
    if (index < m_topIndex) {
        SetTopIndex(index);
        return;
    }
    const int view = ClientRect().height();
    int top = m_topIndex;
    const auto bottomFrom = [this, index](int from) {
        int sum = 0;
        for (int i = from; i <= index; ++i) {
            sum += m_items[static_cast<std::size_t>(i)].height;
        }
        return sum;
    };
    while (top < index && bottomFrom(top) > view) {
        ++top;
    }
    SetTopIndex(top);
}

QRect TSeSkinListBox::ItemRect(int index) const
{
    CheckIndex(index);
    // Items above the top, or starting at or below the view's bottom, give an empty rect. A partly
    // visible last item keeps its full height and reaches past the view.
    if (index < m_topIndex) {
        return QRect();
    }
    int y = 0;
    for (int i = m_topIndex; i < index; ++i) {
        y += m_items[static_cast<std::size_t>(i)].height;
    }
    const QRect client = ClientRect();
    if (y >= client.height()) {
        return QRect();
    }
    return QRect(2, y, client.width() - 2, m_items[static_cast<std::size_t>(index)].height);
}

int TSeSkinListBox::ItemAtPos(const QPoint& pos) const
{
    const QRect area = ClientArea();
    if (!area.contains(pos)) {
        return -1;
    }
    // Converts the widget point to a y inside the client area and walks the bands of the visible
    // items. Points on the frame or the scroll bar, or below the last item, give -1.
    const int y = pos.y() - area.top();
    int top = 0;
    for (int i = m_topIndex; i < Count(); ++i) {
        const int bottom = top + m_items[static_cast<std::size_t>(i)].height;
        if (y >= top && y < bottom) {
            return i;
        }
        top = bottom;
        if (top > area.height()) {
            break;
        }
    }
    return -1;
}

void TSeSkinListBox::SetHot(int index)
{
    // Repaints only when the hot item changes, so moving within one item causes no redraw.
    if (index != m_hotIndex) {
        m_hotIndex = index;
        update();
    }
}

void TSeSkinListBox::PostKey(int key)
{
    // Queues the key as a PostedKeyEvent; event() later runs it through HandleKey with no
    // modifiers.
    QCoreApplication::postEvent(this, new PostedKeyEvent(key));
}

void TSeSkinListBox::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // OnKeyDown gets the key by reference and may change it; setting it to 0 stops the list's own
    // handling. The QPointer detects a handler that destroyed the list, and the method then
    // returns without touching any member.
    QPointer<TSeSkinListBox> self(this);
    if (OnKeyDown) {
        OnKeyDown(this, key, modifiers);
        if (!self) {
            return;
        }
    }
    if (key == 0 || Count() == 0) {
        return;
    }
    // With nothing selected, any nonzero key selects the first item, even a key the switch below
    // would ignore.
    if (m_itemIndex < 0) {
        SetItemIndex(0);
        return;
    }
    // A page is one item fewer than fit from the current top, so the item at the edge stays in
    // view: with 5 items visible, PageDown moves the selection 4 down. The page is never less than
    // 1.
    const int page = qMax(1, VisibleCountFrom(m_topIndex) - 1);
    int target = m_itemIndex;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        target = m_itemIndex - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        target = m_itemIndex + 1;
        break;
    case VK_PRIOR:
        target = m_itemIndex - page;
        break;
    case VK_NEXT:
        target = m_itemIndex + page;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count() - 1;
        break;
    // Other keys reach only OnKeyDown.
    default:
        return;
    }
    // Targets past either end are clamped, so PageUp near the top lands on item 0.
    SetItemIndex(qBound(0, target, Count() - 1));
}

bool TSeSkinListBox::event(QEvent* event)
{
    // The posted key type is caught before QWidget sees it and is reported as handled.
    if (event->type() == PostedKeyEvent::EventType()) {
        RunHandler([&] { HandleKey(static_cast<PostedKeyEvent*>(event)->Key(), Qt::NoModifier); });
        return true;
    }
    return QWidget::event(event);
}

void TSeSkinListBox::keyPressEvent(QKeyEvent* event)
{
    RunHandler([&] {
        const int key = VirtualKeyFromQt(event->key());
        // Keys with no virtual-key number get QWidget's default handling and never reach
        // OnKeyDown.
        if (key == 0) {
            QWidget::keyPressEvent(event);
            return;
        }
        HandleKey(key, event->modifiers());
    });
}

void TSeSkinListBox::mousePressEvent(QMouseEvent* event)
{
    RunHandler([&] { MousePress(event); });
}

void TSeSkinListBox::MousePress(QMouseEvent* event)
{
    // The time stamp lets mouseDoubleClickEvent tell whether this press was already handled. Any
    // button takes focus, but only the left button selects and reaches OnMouseDown, with
    // coordinates relative to the client area's top-left corner.
    m_lastPressTime = event->timestamp();
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int index = ItemAtPos(pos);
    if (index >= 0) {
        SetItemIndex(index);
    }
    if (OnMouseDown) {
        const QPoint client = pos - ClientArea().topLeft();
        OnMouseDown(this, Qt::LeftButton, event->modifiers(), client.x(), client.y());
    }
}

void TSeSkinListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as a press first (same time stamp), so the
    // selection has moved and OnMouseDown has run by now; a double click sent alone gets its press.
    RunHandler([&] {
        if (event->timestamp() != m_lastPressTime) {
            // The press handlers may destroy the list, so the guard is checked before going on.
            QPointer<TSeSkinListBox> self(this);
            MousePress(event);
            if (!self) {
                return;
            }
        }
        if (event->button() == Qt::LeftButton && OnDblClick) {
            OnDblClick(this);
        }
    });
}

void TSeSkinListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so moves with no button held also update the hot item.
    SetHot(ItemAtPos(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TSeSkinListBox::enterEvent(QEnterEvent* event)
{
    SetHot(ItemAtPos(event->position().toPoint()));
    QWidget::enterEvent(event);
}

void TSeSkinListBox::leaveEvent(QEvent* event)
{
    SetHot(-1);
    QWidget::leaveEvent(event);
}

void TSeSkinListBox::wheelEvent(QWheelEvent* event)
{
    // Each 120 units of wheel angle scrolls three items, upward for a positive delta. Partial
    // deltas are dropped by the integer division. The event is accepted in every case, so it does
    // not reach the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        SetTopIndex(m_topIndex - 3 * steps);
    }
    event->accept();
}

void TSeSkinListBox::resizeEvent(QResizeEvent* event)
{
    // Lays out first, since a new width can change the item heights, then keeps the selected item
    // in view.
    QWidget::resizeEvent(event);
    UpdateLayout();
    if (m_itemIndex >= 0) {
        MakeVisible(m_itemIndex);
    }
}

void TSeSkinListBox::changeEvent(QEvent* event)
{
    RunHandler([&] {
        // A font change alters the default height and what a measure handler reports, so every
        // item is measured again.
        if (event->type() == QEvent::FontChange) {
            RemeasureItems();
        }
        QWidget::changeEvent(event);
    });
}

void TSeSkinListBox::DrawDefaultItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state)
{
    // Selected items get a vertical gradient and the skin's selected text colour, and hot items a
    // flat fill. A disabled item's text colour overrides both.
    const TSeSkinObject& skin = Skin();
    const Item& item = m_items[static_cast<std::size_t>(index)];
    QColor text = m_fontColor;
    if (state & odSelected) {
        DrawGradient(painter, rect, skin.Color(QStringLiteral("SelectedTop")),
                     skin.Color(QStringLiteral("SelectedBottom")));
        text = skin.Color(QStringLiteral("SelectedText"));
    } else if (state & odHotLight) {
        painter.fillRect(rect, skin.Color(QStringLiteral("Hot")));
    }
    if (!item.enabled) {
        text = skin.Color(QStringLiteral("DisabledText"));
    }
    painter.setPen(text);
    // Text is inset 3 pixels from the left and 2 from the right, kept to one line and centred
    // vertically in the item.
    painter.drawText(rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
}

void TSeSkinListBox::paintEvent(QPaintEvent*)
{
    RunHandler([&] {
        const TSeSkinObject& skin = Skin();
        QPainter painter(this);
        const QColor background = skin.Color(QStringLiteral("Color"));
        // A single lowered bevel, outer and inner ring one pixel each.
        DrawBevel(painter, rect(), skin.Color(QStringLiteral("Light")), skin.Color(QStringLiteral("OuterDark")), 1,
                  false);
        DrawBevel(painter, rect().adjusted(1, 1, -1, -1), background, skin.Color(QStringLiteral("Dark")), 1, false);

        // The origin moves to the client area's top-left and painting is clipped to it, so
        // OnDrawItem works in client coordinates and cannot spill onto the frame or the scroll
        // bar.
        const QRect area = ClientArea();
        painter.fillRect(area, background);
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), area.size()));

        const int view = area.height();
        int y = 0;
        // Items are drawn from the top index until one would start at or below the view's bottom.
        for (int i = m_topIndex; i < Count() && y < view; ++i) {
            const int h = m_items[static_cast<std::size_t>(i)].height;
            const QRect itemRect(2, y, area.width() - 2, h);
            TOwnerDrawState state = 0;
            // Selected takes precedence over hot, and focus is flagged only on the selected item.
            if (i == m_itemIndex) {
                state |= odSelected;
                if (hasFocus()) {
                    state |= odFocused;
                }
            } else if (i == m_hotIndex) {
                state |= odHotLight;
            }
            // Each item starts from the list's font, text colour and background brush.
            painter.save();
            painter.setFont(font());
            painter.setPen(m_fontColor);
            painter.setBrush(background);
            if (OnDrawItem) {
                OnDrawItem(this, painter, i, itemRect, state);
            } else {
                DrawDefaultItem(painter, i, itemRect, state);
            }
            painter.restore();
            y += h;
        }
    });
}

} // namespace ui
