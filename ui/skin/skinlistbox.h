#pragma once

#include "ui/events.h"

// TSeSkinListBox: an owner-drawn list with variable item heights and the keyboard and mouse rules
// of a Windows list box. Keys reach OnKeyDown as Windows virtual-key numbers before the list acts
// on them. The list scrolls by whole items; the vertical scroll bar shows only when needed.
//
// Coordinates: the client area is the inside of the 2-pixel lowered frame, less the scroll bar.
// The painter given to OnDrawItem has its origin at the client area's top-left corner; item
// rectangles start 2 pixels right of the client area's left edge.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;
class QScrollBar;

namespace ui {

class TSeSkinEngine;
class TSeSkinObject;

// Owner-draw state bits, with their Windows values.
using TOwnerDrawState = unsigned;
inline constexpr TOwnerDrawState odSelected = 0x0001;
inline constexpr TOwnerDrawState odFocused = 0x0010;
inline constexpr TOwnerDrawState odHotLight = 0x0040;

// The virtual-key number of a Qt key; 0 for a key without one.
int VirtualKeyFromQt(int qtKey);

class TSeSkinListBox : public QWidget
{
    Q_OBJECT
public:
    using TDrawItemEvent = std::function<void(TSeSkinListBox* ListBox, QPainter& Canvas, int Index, const QRect& Rect,
                                              TOwnerDrawState State)>;
    using TMeasureItemEvent = std::function<void(TSeSkinListBox* ListBox, QPainter& Canvas, int Index, int& Height)>;
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

    // Width of the lowered frame around the client area.
    static constexpr int FrameWidth = 2;

    explicit TSeSkinListBox(QWidget* parent = nullptr);
    ~TSeSkinListBox() override;

    void SetSkinEngine(TSeSkinEngine* engine);
    TSeSkinEngine* SkinEngine() const;
    void SetSkinObject(const QString& name);
    const QString& SkinObject() const { return m_skinObject; }

    // Items: a text and an object pointer the list does not own. An index out of range is a
    // std::out_of_range "List index out of bounds (n)".
    int Add(const QString& text) { return AddObject(text, nullptr); }
    int AddObject(const QString& text, void* object);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    QString Strings(int index) const;
    void* Objects(int index) const;
    // True for every item added.
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);

    // The selected item, -1 for none. Setting it scrolls the item into view; out of range = -1.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    // The item under a point of the widget, -1 for none.
    int ItemAtPos(const QPoint& pos) const;
    // An item's rectangle in client coordinates (left edge 2 pixels in); empty when scrolled away.
    QRect ItemRect(int index) const;
    int ItemHeight(int index) const;
    // The first item shown.
    int TopIndex() const { return m_topIndex; }
    void SetTopIndex(int index);
    // The item drawn as hot (under the pointer), -1 for none.
    int HotIndex() const { return m_hotIndex; }

    // The client area in client coordinates: (0, 0, width, height) inside the frame and scroll bar.
    QRect ClientRect() const;
    // Where the client area lies in the widget.
    QRect ClientArea() const;
    bool ScrollBarVisible() const;
    // Height of an item when no measure handler is set, and the height a measure handler starts from;
    // 0 = the font's height plus 2.
    void SetItemHeightDefault(int height);

    void SetFontColor(const QColor& color);
    const QColor& FontColor() const { return m_fontColor; }

    // Posts a key to the list: once the event being handled now is done, it arrives through the same
    // path as a pressed key (OnKeyDown first).
    void PostKey(int key);
    // Handles a key as the list does a pressed one.
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);
    // Measures every item again (after a change of font or of the measure handler).
    void RemeasureItems();

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TMouseEvent OnMouseDown;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnDblClick;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item
    {
        QString text;
        void* object = nullptr;
        bool enabled = true;
        int height = 0;
    };

    const TSeSkinObject& Skin() const;
    void CheckIndex(int index) const;
    // A press's selection and OnMouseDown; a double click sent alone runs it too.
    void MousePress(QMouseEvent* event);
    int Measure(int index, int clientWidth);
    void UpdateLayout();
    void UpdateScrollRange();
    int MaxTopIndex() const;
    int VisibleCountFrom(int top) const;
    void MakeVisible(int index);
    void SetHot(int index);
    void DrawDefaultItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state);

    QPointer<TSeSkinEngine> m_engine;
    QMetaObject::Connection m_engineConnection;
    QString m_skinObject = QStringLiteral("ListBox");
    std::vector<Item> m_items;
    int m_itemIndex = -1;
    int m_topIndex = 0;
    int m_hotIndex = -1;
    int m_defaultItemHeight = 0; // 0: the font's height plus 2
    QColor m_fontColor = Qt::black;
    QScrollBar* m_scrollBar = nullptr;
    bool m_scrollBarShown = false;
    int m_measuredWidth = -1;
    quint64 m_lastPressTime = 0;
};

} // namespace ui
