// Guards the skinned list box's press, key, selection, hot-item, posted-key and measuring rules.

#include "ui/skin/skinlistbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <stdexcept>

using namespace ui;

namespace {

// Fixed item height used by ListFixture and by the expected item rectangles.
constexpr int kItemHeight = 20;

// A shown list of `count` items, 20 pixels each, five of them visible at once.
struct ListFixture
{
    QWidget window;
    // The list and the other widget are children of window, so the window deletes them.
    TSeSkinListBox* list = new TSeSkinListBox(&window);
    // A focusable neighbour that holds focus at the start, so tests can see the list take focus on
    // a press.
    QWidget* other = new QWidget(&window);
    // Handlers append their observations here, so the tests can compare the order of calls.
    QStringList log;

    explicit ListFixture(int count = 10)
    {
        window.resize(300, 200);
        // The height is both frames plus five items, 2 * FrameWidth + 5 * 20, so exactly five
        // items fit and a sixth needs the scroll bar.
        list->setGeometry(10, 10, 200, 2 * TSeSkinListBox::FrameWidth + 5 * kItemHeight);
        list->SetItemHeightDefault(kItemHeight);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(220, 10, 50, 50);
        for (int i = 0; i < count; ++i) {
            // Each item's object is the pointer value 100 + i, so every item carries a distinct
            // object.
            list->AddObject(QString::number(i), reinterpret_cast<void*>(static_cast<quintptr>(100 + i)));
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            qFatal("window not exposed");
        }
        window.activateWindow();
        // Focus starts on other, so a test can tell when the list takes it.
        other->setFocus();
    }

    // The centre of an item in list coordinates; -1 = a point below the last item.
    QPoint PointOf(int index) const
    {
        if (index < 0) {
            // A point 4 pixels above the list's bottom; with four items filling 80 of the 100
            // client pixels, it falls below the last item.
            return QPoint(50, list->height() - 4);
        }
        // ItemRect is relative to the client area, so it is shifted by ClientArea's top-left into
        // list coordinates before taking its centre.
        return list->ItemRect(index).translated(list->ClientArea().topLeft()).center();
    }
};

} // namespace

class TestSkinListBox : public QObject
{
    Q_OBJECT
private slots:
    // Add and AddObject return the new index; Objects and SetItemEnabled throw std::out_of_range
    // outside 0..Count-1; SetItemIndex(7) on two items clears the selection to -1 instead of
    // keeping 1, and Clear also resets it to -1.
    void itemsCarryTextObjectAndEnabledFlag()
    {
        TSeSkinListBox list;
        QCOMPARE(list.AddObject(QStringLiteral("a"), &list), 0);
        QCOMPARE(list.Add(QStringLiteral("b")), 1);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.Objects(0), static_cast<void*>(&list));
        QCOMPARE(list.Strings(1), QStringLiteral("b"));
        QVERIFY(list.ItemEnabled(0) && list.ItemEnabled(1));
        list.SetItemEnabled(1, false);
        QVERIFY(!list.ItemEnabled(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Objects(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.SetItemEnabled(-1, true));
        list.SetItemIndex(1);
        list.SetItemIndex(7);
        QCOMPARE(list.ItemIndex(), -1);
        list.SetItemIndex(1);
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.ItemIndex(), -1);
    }

    void pressMovesSelectionThenRaisesMouseDown_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("left on an item, none selected") << Qt::LeftButton << -1 << 2 << 2 << QStringList{"down 2"};
        QTest::newRow("left on another item") << Qt::LeftButton << 1 << 3 << 3 << QStringList{"down 3"};
        QTest::newRow("left below the last item keeps it") << Qt::LeftButton << 1 << -1 << 1 << QStringList{"down 1"};
        QTest::newRow("left below the last, none selected")
            << Qt::LeftButton << -1 << -1 << -1 << QStringList{"down -1"};
        QTest::newRow("right takes focus only") << Qt::RightButton << 1 << 3 << 1 << QStringList{};
        QTest::newRow("middle takes focus only") << Qt::MiddleButton << -1 << 3 << -1 << QStringList{};
    }

    // Any button moves focus to the list, but only the left button moves the selection, to the
    // item under the pointer or left unchanged below the last item, and only then raises
    // OnMouseDown, whose handler already sees the new index and the focus.
    void pressMovesSelectionThenRaisesMouseDown()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(int, selected);
        QFETCH(QStringList, expected);
        ListFixture f(4);
        f.list->SetItemIndex(start);
        // The checks run inside the handler, so focus and selection are observed at the moment the
        // event fires.
        f.list->OnMouseDown = [&f](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            QVERIFY(sender == f.list);
            QVERIFY(f.list->hasFocus());
            f.log << QStringLiteral("down %1").arg(f.list->ItemIndex());
        };
        QVERIFY(!f.list->hasFocus());
        QTest::mouseClick(f.list, button, {}, f.PointOf(target));
        QVERIFY(f.list->hasFocus());
        QCOMPARE(f.list->ItemIndex(), selected);
        QCOMPARE(f.log, expected);
    }

    // Every double click logs a mouse-down before the double-click event: press, release, press
    // and double click give two downs and one dbl, and a bare QTest double click still gives one
    // down first.
    void doubleClickRaisesDblClickAfterTheSecondMouseDown()
    {
        ListFixture f(3);
        f.list->OnMouseDown = [&f](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            f.log << QStringLiteral("down %1").arg(f.list->ItemIndex());
        };
        f.list->OnDblClick = [&f](QObject*) { f.log << QStringLiteral("dbl %1").arg(f.list->ItemIndex()); };
        // A real double click: press, release, then the second press followed by the double click.
        QTest::mouseClick(f.list, Qt::LeftButton, {}, f.PointOf(2));
        const QPoint pos = f.PointOf(2);
        const QPoint global = f.list->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, {});
        press.setTimestamp(5000);
        QApplication::sendEvent(f.list, &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton, {});
        dbl.setTimestamp(5000);
        QApplication::sendEvent(f.list, &dbl);
        QCOMPARE(f.log, (QStringList{"down 2", "down 2", "dbl 2"}));
        // A double click that comes without its press (as Qt Test sends it) still makes the press first.
        f.log.clear();
        QTest::mouseDClick(f.list, Qt::LeftButton, {}, f.PointOf(1));
        QCOMPARE(f.log, (QStringList{"down 1", "dbl 1"}));
    }

    void keyDownComesBeforeTheMove_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << int(Qt::Key_Up) << 3 << VK_UP << 2;
        QTest::newRow("up on the first") << int(Qt::Key_Up) << 0 << VK_UP << 0;
        QTest::newRow("left") << int(Qt::Key_Left) << 3 << VK_LEFT << 2;
        QTest::newRow("down") << int(Qt::Key_Down) << 3 << VK_DOWN << 4;
        QTest::newRow("down on the last") << int(Qt::Key_Down) << 9 << VK_DOWN << 9;
        QTest::newRow("right") << int(Qt::Key_Right) << 3 << VK_RIGHT << 4;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << VK_NEXT << 4;
        QTest::newRow("page down near the end") << int(Qt::Key_PageDown) << 7 << VK_NEXT << 9;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 9 << VK_PRIOR << 5;
        QTest::newRow("home") << int(Qt::Key_Home) << 7 << VK_HOME << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 2 << VK_END << 9;
        QTest::newRow("return moves nothing") << int(Qt::Key_Return) << 3 << VK_RETURN << 3;
        QTest::newRow("no selection: down selects the first") << int(Qt::Key_Down) << -1 << VK_DOWN << 0;
        QTest::newRow("no selection: end selects the first") << int(Qt::Key_End) << -1 << VK_END << 0;
        QTest::newRow("no selection: a letter selects the first") << int(Qt::Key_A) << -1 << 65 << 0;
    }

    // OnKeyDown gets the virtual-key code before the selection moves, so the log shows the start
    // index; arrows then move by one and stop at the ends, page keys move by four (PageDown from 7
    // would reach 11 and stops at 9), and with no selection any key selects item 0.
    void keyDownComesBeforeTheMove()
    {
        QFETCH(int, key);
        QFETCH(int, start);
        QFETCH(int, vk);
        QFETCH(int, expected);
        ListFixture f;
        f.list->SetItemIndex(start);
        f.list->setFocus();
        // The key code arrives by reference; keyZeroedByTheHandlerIsDropped shows a handler can
        // set it to 0 to cancel the key.
        f.list->OnKeyDown = [&f](QObject* sender, int& k, Qt::KeyboardModifiers) {
            QVERIFY(sender == f.list);
            f.log << QStringLiteral("%1 at %2").arg(k).arg(f.list->ItemIndex());
        };
        QTest::keyClick(f.list, static_cast<Qt::Key>(key));
        QCOMPARE(f.log, QStringList{QStringLiteral("%1 at %2").arg(vk).arg(start)});
        QCOMPARE(f.list->ItemIndex(), expected);
        // The selection is always in view.
        const QRect rect = f.list->ItemRect(expected);
        // The selected item's rectangle is not empty and ends inside the client, so each key
        // leaves the selection in view.
        QVERIFY(!rect.isEmpty() && rect.bottom() < f.list->ClientRect().height());
    }

    void keyZeroedByTheHandlerIsDropped()
    {
        ListFixture f;
        f.list->setFocus();
        // Setting the key to 0 cancels it: Down with no selection would otherwise select item 0,
        // but the index stays -1.
        f.list->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) { key = 0; };
        QTest::keyClick(f.list, Qt::Key_Down);
        QCOMPARE(f.list->ItemIndex(), -1);
    }

    // PostKey queues a key that is handled only when posted events are delivered, after the
    // current key: Down (40) at 2 moves to 3 and the posted 777 is seen at 3; Up (38) at 3 moves
    // to 2 and 777 is seen at 2, and 777 itself moves nothing.
    void postedKeyArrivesAfterTheKeyBeingHandled()
    {
        ListFixture f;
        f.list->SetItemIndex(2);
        f.list->setFocus();
        f.list->OnKeyDown = [&f](QObject*, int& key, Qt::KeyboardModifiers) {
            f.log << QStringLiteral("%1 at %2").arg(key).arg(f.list->ItemIndex());
            if (key == VK_UP || key == VK_DOWN) {
                f.list->PostKey(777);
            }
        };
        QTest::keyClick(f.list, Qt::Key_Down);
        // The posted key has not arrived yet, so only the Down itself is logged.
        QCOMPARE(f.log, QStringList{"40 at 2"});
        QCoreApplication::sendPostedEvents(f.list);
        QTest::keyClick(f.list, Qt::Key_Up);
        QCoreApplication::sendPostedEvents(f.list);
        QCOMPARE(f.log, (QStringList{"40 at 2", "777 at 3", "38 at 3", "777 at 2"}));
        QCOMPARE(f.list->ItemIndex(), 2);
    }

    void hotStateOnlyForTheUnselectedItemUnderThePointer_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("hot");
        QTest::newRow("over an unselected item") << 3 << 3;
        QTest::newRow("over the selected item") << 1 << -1;
        QTest::newRow("below the last item") << -1 << -1;
    }

    // With item 1 selected, only an unselected item under the pointer is drawn with odHotLight;
    // the selected item and the area below the items give no hot item, and Leave clears HotIndex
    // to -1.
    void hotStateOnlyForTheUnselectedItemUnderThePointer()
    {
        QFETCH(int, pointer);
        QFETCH(int, hot);
        ListFixture f(4);
        f.list->SetItemIndex(1);
        QHash<int, TOwnerDrawState> states;
        QList<QRect> rects;
        // The draw handler receives a painter already set to the list's font; each call records
        // the item's state by index and its rectangle in drawing order.
        f.list->OnDrawItem = [&](TSeSkinListBox* list, QPainter& canvas, int index, const QRect& rect,
                                 TOwnerDrawState state) {
            QVERIFY(list == f.list);
            QCOMPARE(canvas.font().pixelSize(), f.list->font().pixelSize());
            states[index] = state;
            rects << rect;
        };
        QTest::mouseMove(f.list, f.PointOf(pointer));
        // QTRY waits until the move is handled; HotIndex follows the item under the pointer, the
        // selected one included, and is -1 below the last item.
        QTRY_COMPARE(f.list->HotIndex(), pointer);
        states.clear();
        rects.clear();
        // grab paints the list offscreen, which runs OnDrawItem so that every item's state is
        // recorded afresh.
        f.list->grab();
        QCOMPARE(states.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(bool(states[i] & odSelected), i == 1);
            QCOMPARE(bool(states[i] & odHotLight), i == hot);
        }
        // Item rectangles start 2 pixels into the client area and stack without gaps.
        for (int i = 0; i < rects.size(); ++i) {
            // For example, item 2 must be QRect(2, 40, width - 2, 20): 2 pixels in from the left
            // and 2 * 20 = 40 down.
            QCOMPARE(rects[i], QRect(2, i * kItemHeight, f.list->ClientRect().width() - 2, kItemHeight));
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.list, &leave);
        QCOMPARE(f.list->HotIndex(), -1);
    }

    void scrollBarOnlyWhenItemsAreTallerThanTheView_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("bar");
        QTest::newRow("fits exactly") << 5 << false;
        QTest::newRow("one more") << 6 << true;
    }

    // Five items of 20 pixels fill the 100-pixel view exactly and show no bar, while six need 120
    // and show it; selecting the last item scrolls TopIndex to count - 5 (6 - 5 = 1), and
    // selecting item 0 scrolls back to the top.
    void scrollBarOnlyWhenItemsAreTallerThanTheView()
    {
        QFETCH(int, count);
        QFETCH(bool, bar);
        ListFixture f(count);
        QCOMPARE(f.list->ScrollBarVisible(), bar);
        f.list->SetItemIndex(count - 1);
        QCOMPARE(f.list->TopIndex(), bar ? count - 5 : 0);
        QVERIFY(!f.list->ItemRect(count - 1).isEmpty());
        QCOMPARE(f.list->ItemAtPos(f.PointOf(count - 1)), count - 1);
        f.list->SetItemIndex(0);
        QCOMPARE(f.list->TopIndex(), 0);
    }

    // OnMeasureItem runs for each added item with a painter in the list's font and sets that
    // item's height through the reference.
    void measureHandlerSetsHeightsInTheListFont()
    {
        ListFixture f(0);
        QFont font = f.list->font();
        font.setPixelSize(15);
        f.list->setFont(font);
        QList<int> widths;
        f.list->OnMeasureItem = [&](TSeSkinListBox* list, QPainter& canvas, int index, int& height) {
            QCOMPARE(canvas.font().pixelSize(), 15);
            widths << list->ClientRect().width();
            // Item 0 gets 30, item 1 gets 40 and item 2 gets 50, 120 pixels in all.
            height = 30 + index * 10;
        };
        for (int i = 0; i < 3; ++i) {
            f.list->Add(QString::number(i));
        }
        QCOMPARE(f.list->ItemHeight(0), 30);
        QCOMPARE(f.list->ItemHeight(2), 50);
        // 120 pixels of items in a 100-pixel view: the bar appears and the items are measured at the
        // narrower width they will be drawn at.
        QVERIFY(f.list->ScrollBarVisible());
        // The last measurement saw the client width as it is now, after the bar took its space;
        // the next check shows that width is below the 200-pixel list minus both frames.
        QCOMPARE(widths.last(), f.list->ClientRect().width());
        QVERIFY(f.list->ClientRect().width() < 200 - 2 * TSeSkinListBox::FrameWidth);
    }
};

QTEST_MAIN(TestSkinListBox)
#include "test_skinlistbox.moc"
