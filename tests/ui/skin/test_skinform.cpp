// Guards the skinned frame: client size kept across Active, close requests that can be refused,
// the icons and menu it offers, moving by the caption and the show effect.

#include "ui/skin/skinform.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

using namespace ui;

namespace {

// A window whose close query answers as told.
class QueryWindow : public QWidget
{
public:
    // Decides whether closeEvent accepts the close request.
    bool allowClose = true;
    // Counts closeEvent calls, so a test can see that exactly one close request arrived.
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        // A refused event leaves the window shown, which closeSendsACloseRequest checks through
        // isVisible.
        event->setAccepted(allowClose);
    }
};

// Sends one mouse event straight to the widget; a move reports NoButton as the changing button
// while buttons carries the held state, and a press or release names LeftButton.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestSkinForm : public QObject
{
    Q_OBJECT
private slots:
    // Animation is off for every test so a show completes at once; only
    // showEffectEndsWithTheWindowWhole turns it on, and it turns it off again at its end.
    void initTestCase() { TSeSkinForm::SetAnimationEnabled(false); }

    void activeKeepsTheClientSize_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("main window") << QSize(800, 600) << false;
        QTest::newRow("yes/no dialog") << QSize(330, 95) << true;
        QTest::newRow("about box") << QSize(454, 517) << true;
    }

    // While active, the window grows around the client by frame and caption while ClientSize stays
    // as set; inactive, the window shrinks to exactly the client size, with the client at the
    // origin and no caption or close button; active again, it returns to the same framed size.
    void activeKeepsTheClientSize()
    {
        QFETCH(QSize, client);
        QFETCH(bool, dialog);
        // The form is held by the unique_ptr declared before the frame, so the frame is destroyed
        // before the form.
        std::unique_ptr<QWidget> form(dialog ? new QDialog : new QWidget);
        TSeSkinForm frame(form.get());
        // The child sits at the client's origin; after deactivation it must map to the form's own
        // origin, which shows the client moved to 0,0.
        auto* child = new QWidget(frame.Client());
        child->setGeometry(0, 0, 50, 50);
        frame.SetClientSize(client);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(frame.ClientSize(), client);
        const QSize framed = form->size();
        QVERIFY(framed.width() > client.width() && framed.height() > client.height());
        // The client starts at or below the caption's bottom edge, so the caption does not cover
        // it.
        QVERIFY(frame.Client()->geometry().top() >= frame.CaptionRect().bottom());

        frame.SetActive(false);
        QCOMPARE(form->size(), client);
        QCOMPARE(frame.Client()->geometry(), QRect(QPoint(0, 0), client));
        QVERIFY(frame.CaptionRect().isEmpty() && frame.CloseButtonRect().isEmpty());
        QCOMPARE(child->mapTo(form.get(), QPoint(0, 0)), QPoint(0, 0));

        frame.SetActive(true);
        QCOMPARE(form->size(), framed);
        QCOMPARE(frame.ClientSize(), client);
    }

    void closeSendsACloseRequest_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<bool>("allow");
        QTest::newRow("close button, accepted") << false << true;
        QTest::newRow("close button, refused") << false << false;
        QTest::newRow("system menu, accepted") << true << true;
        QTest::newRow("system menu, refused") << true << false;
    }

    // The close button and the system menu's entry whose text is matched below must each raise one
    // close request through the window's closeEvent; the window stays visible only when that
    // request is refused.
    void closeSendsACloseRequest()
    {
        QFETCH(bool, viaMenu);
        QFETCH(bool, allow);
        QueryWindow window;
        window.allowClose = allow;
        TSeSkinForm frame(&window);
        frame.SetClientSize(QSize(300, 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (viaMenu) {
            // The test takes the menu CreateSystemMenu returns and deletes it when the scope ends.
            std::unique_ptr<QMenu> menu(frame.CreateSystemMenu());
            const QList<QAction*> actions = menu->actions();
            auto close = std::find_if(actions.begin(), actions.end(),
                                      [](QAction* a) { return a->text() == QStringLiteral("Закрыть"); });
            QVERIFY(close != actions.end());
            (*close)->trigger();
        } else {
            // The frame is drawn on a child widget named SkinFrame; the click goes to that widget
            // at the centre of CloseButtonRect, used here in that widget's coordinates.
            QWidget* frameWidget = window.findChild<QWidget*>(QStringLiteral("SkinFrame"));
            QVERIFY(frameWidget);
            QTest::mouseClick(frameWidget, Qt::LeftButton, {}, frame.CloseButtonRect().center());
        }
        QCOMPARE(window.closeRequests, 1);
        QCOMPARE(window.isVisible(), !allow);
    }

    void iconsFollowBorderIcons_data()
    {
        QTest::addColumn<unsigned>("icons");
        QTest::addColumn<QStringList>("menu");
        // The main-window icons include kbiMinimize and expect a minimize button and three menu
        // entries; the dialog icons lack it and expect no minimize button and only the last two
        // entries, the first of them with empty text.
        QTest::newRow("main window") << unsigned(TSeSkinForm::kbiSystemMenu | TSeSkinForm::kbiMinimize |
                                                 TSeSkinForm::kbiClose)
                                     << QStringList{"Свернуть", "", "Закрыть"};
        QTest::newRow("dialog") << unsigned(TSeSkinForm::kbiSystemMenu | TSeSkinForm::kbiClose)
                                << QStringList{"", "Закрыть"};
    }

    void iconsFollowBorderIcons()
    {
        QFETCH(unsigned, icons);
        QFETCH(QStringList, menu);
        QDialog dialog;
        TSeSkinForm frame(&dialog);
        frame.SetBorderIcons(icons);
        frame.SetClientSize(QSize(330, 95));
        // The minimize rectangle is empty exactly when kbiMinimize is absent, while the close and
        // icon rectangles are present in both rows and close never overlaps minimize.
        QCOMPARE(frame.MinimizeButtonRect().isEmpty(), !(icons & TSeSkinForm::kbiMinimize));
        QVERIFY(!frame.CloseButtonRect().isEmpty());
        QVERIFY(!frame.IconRect().isEmpty());
        QVERIFY(!frame.CloseButtonRect().intersects(frame.MinimizeButtonRect()));
        std::unique_ptr<QMenu> systemMenu(frame.CreateSystemMenu());
        QStringList texts;
        for (QAction* action : systemMenu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, menu);
    }

    void captionDragMovesOnlyAMovableWindow_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::newRow("movable") << true;
        QTest::newRow("fixed") << false;
    }

    // A press at the caption centre, a move of 30,20 with the button held, and a release should
    // shift a movable window by the same 30,20 and leave a fixed one where it was.
    void captionDragMovesOnlyAMovableWindow()
    {
        QFETCH(bool, movable);
        QWidget window;
        TSeSkinForm frame(&window);
        frame.SetMovable(movable);
        frame.SetClientSize(QSize(300, 200));
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The start position is read after show, so the check compares against the position the
        // shown window actually has.
        const QPoint start = window.pos();
        QWidget* frameWidget = window.findChild<QWidget*>(QStringLiteral("SkinFrame"));
        const QPoint grip = frame.CaptionRect().center();
        SendMouse(frameWidget, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        SendMouse(frameWidget, QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
        SendMouse(frameWidget, QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::NoButton);
        QCOMPARE(window.pos(), movable ? start + QPoint(30, 20) : start);
    }

    // With animation on, each show starts with the window masked or below half opacity, and within
    // two seconds must end unmasked at full opacity with the client size unchanged.
    void showEffectEndsWithTheWindowWhole()
    {
        TSeSkinForm::SetAnimationEnabled(true);
        for (int i = 0; i < 6; ++i) { // the effect is random; several shows meet each kind
            QWidget window;
            TSeSkinForm frame(&window);
            frame.SetClientSize(QSize(200, 100));
            window.show();
            // The effect starts with the window hidden in part or in whole.
            QVERIFY(!window.mask().isEmpty() || window.windowOpacity() < 0.5);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // QTRY polls until the effect has finished, failing after 2000 ms.
            QTRY_VERIFY_WITH_TIMEOUT(window.mask().isEmpty() && qFuzzyCompare(window.windowOpacity(), 1.0), 2000);
            QCOMPARE(frame.ClientSize(), QSize(200, 100));
        }
        // Turns animation off again so tests that run later show instantly.
        TSeSkinForm::SetAnimationEnabled(false);
    }
};

QTEST_MAIN(TestSkinForm)
#include "test_skinform.moc"
