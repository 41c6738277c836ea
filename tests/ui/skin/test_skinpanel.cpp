// Guards the roll-up panel's event order, its nested re-entry and its caption-bar roll button.

#include "ui/skin/skinpanel.h"

#include <QTest>

using namespace ui;

namespace {

// Two panels wired like the game screen's question and answer panels.
struct PanelPair
{
    // host is the parent of both panels, so it deletes them.
    QWidget host;
    TSeSkinPanel* questions = new TSeSkinPanel(&host);
    TSeSkinPanel* answers = new TSeSkinPanel(&host);
    QStringList log;

    PanelPair()
    {
        host.resize(560, 560);
        questions->setObjectName(QStringLiteral("Q"));
        answers->setObjectName(QStringLiteral("A"));
        questions->setGeometry(7, 64, 532, 445);
        answers->setGeometry(7, 512, 532, 22);
        // The answers panel is set to 22 pixels high and rolled; NormalHeight gives the 446 it
        // opens to.
        answers->SetNormalHeight(446);
        answers->SetRolled(true);
        for (TSeSkinPanel* panel : {questions, answers}) {
            panel->OnBeforeRoll = [this](QObject* sender) { Log(QStringLiteral("before"), sender); };
        }
        // Each rollup handler moves the answers panel to 88, two pixels below the rolled questions
        // panel ending at 64 + 22 = 86, or back to 512, then sets the other panel to the opposite
        // state, which raises that panel's events from inside this handler.
        questions->OnRollup = [this](QObject* sender) {
            Log(QStringLiteral("rollup"), sender);
            answers->SetTop(questions->Rolled() ? 88 : 512);
            answers->SetRolled(!questions->Rolled());
        };
        answers->OnRollup = [this](QObject* sender) {
            Log(QStringLiteral("rollup"), sender);
            answers->SetTop(answers->Rolled() ? 512 : 88);
            questions->SetRolled(!answers->Rolled());
        };
    }

    // Logs the event name, the panel's name, its Rolled state and its height at the moment the
    // handler runs.
    void Log(const QString& what, QObject* sender)
    {
        auto* panel = static_cast<TSeSkinPanel*>(sender);
        log << QStringLiteral("%1 %2 rolled=%3 h=%4")
                   .arg(what, panel->objectName())
                   .arg(panel->Rolled() ? 1 : 0)
                   .arg(panel->height());
    }
};

} // namespace

class TestSkinPanel : public QObject
{
    Q_OBJECT
private slots:
    void settingRolledRaisesEventsAroundTheHeightChange_data()
    {
        QTest::addColumn<bool>("startRolled");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("height");
        QTest::newRow("open -> rolled") << false << true
                                        << QStringList{"before P rolled=0 h=300", "rollup P rolled=1 h=22"} << 22;
        QTest::newRow("rolled -> open") << true << false
                                        << QStringList{"before P rolled=1 h=22", "rollup P rolled=0 h=300"} << 300;
        QTest::newRow("open -> open does nothing") << false << false << QStringList{} << 300;
        QTest::newRow("rolled -> rolled does nothing") << true << true << QStringList{} << 22;
    }

    // SetRolled raises OnBeforeRoll with the old state and height, then OnRollup with the new
    // ones; rolling gives 22 and opening returns to 300 at the same position 10,20, while setting
    // the current state raises nothing.
    void settingRolledRaisesEventsAroundTheHeightChange()
    {
        QFETCH(bool, startRolled);
        QFETCH(bool, value);
        QFETCH(QStringList, expected);
        QFETCH(int, height);
        TSeSkinPanel panel;
        panel.setObjectName(QStringLiteral("P"));
        panel.setGeometry(10, 20, 200, 300);
        panel.SetRolled(startRolled);
        QStringList log;
        const auto record = [&log](const char* what) {
            return [&log, what](QObject* sender) {
                auto* p = static_cast<TSeSkinPanel*>(sender);
                log << QStringLiteral("%1 %2 rolled=%3 h=%4")
                           .arg(QLatin1String(what), p->objectName())
                           .arg(p->Rolled() ? 1 : 0)
                           .arg(p->height());
            };
        };
        panel.OnBeforeRoll = record("before");
        panel.OnRollup = record("rollup");
        panel.SetRolled(value);
        QCOMPARE(log, expected);
        QCOMPARE(panel.height(), height);
        // NormalHeight stays 300 in every row, including the rows that start rolled.
        QCOMPARE(panel.NormalHeight(), 300);
        QCOMPARE(panel.pos(), QPoint(10, 20));
    }

    void handlersSettingAnotherPanelRunNested_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("questions rolled by the program")
            << "Q"
            << QStringList{"before Q rolled=0 h=445", "rollup Q rolled=1 h=22", "before A rolled=1 h=22",
                           "rollup A rolled=0 h=446"};
        QTest::newRow("answers opened by the program")
            << "A"
            << QStringList{"before A rolled=1 h=22", "rollup A rolled=0 h=446", "before Q rolled=0 h=445",
                           "rollup Q rolled=1 h=22"};
    }

    // Setting one panel from the program runs the other panel's events nested inside the first
    // panel's OnRollup, and either start ends with Q rolled at 64 and A open at 88 with height
    // 446.
    void handlersSettingAnotherPanelRunNested()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        PanelPair pair;
        (start == QLatin1String("Q") ? pair.questions : pair.answers)->SetRolled(start == QLatin1String("Q"));
        QCOMPARE(pair.log, expected);
        QCOMPARE(pair.questions->geometry(), QRect(7, 64, 532, 22));
        QCOMPARE(pair.answers->geometry(), QRect(7, 88, 532, 446));

        // And back: the roll button of the questions panel opens it again.
        pair.log.clear();
        pair.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pair.host));
        // The roll button reopens Q, and through the nested handlers A rolls back to 512.
        QTest::mouseClick(pair.questions->RollButton(), Qt::LeftButton);
        QCOMPARE(pair.log.first(), QStringLiteral("before Q rolled=1 h=22"));
        QCOMPARE(pair.questions->geometry(), QRect(7, 64, 532, 445));
        QCOMPARE(pair.answers->geometry(), QRect(7, 512, 532, 22));
    }

    void rollButtonTogglesOnLeftClickOnly_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("rolled");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }

    // Only a left click on the roll button toggles Rolled, and the rolled height equals
    // CaptionBarHeight; the button's right edge sits 4 pixels in from the panel's right edge.
    void rollButtonTogglesOnLeftClickOnly()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, rolled);
        TSeSkinPanel panel;
        panel.resize(240, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.RollButton()->geometry().right(), panel.width() - 4);
        QTest::mouseClick(panel.RollButton(), button);
        QCOMPARE(panel.Rolled(), rolled);
        QCOMPARE(panel.height(), rolled ? TSeSkinPanel::CaptionBarHeight : 200);
        // A click on the caption, beside the button, rolls nothing.
        QTest::mouseClick(panel.CaptionBar(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(panel.Rolled(), rolled);
    }

    void childrenBelowTheCaptionBarAreHiddenWhenRolled()
    {
        // With border 3 and bevel 1 the client starts 4 = 3 + 1 pixels in from the left, ends at
        // 235 = 240 - 1 - 4 on the right and at 195 = 200 - 1 - 4 at the bottom, and begins at 22
        // at the top.
        TSeSkinPanel panel;
        panel.resize(240, 200);
        panel.SetBorderWidth(3);
        panel.SetBevelWidth(1);
        QCOMPARE(panel.ClientRect(), QRect(QPoint(4, 22), QPoint(235, 195)));
        auto* child = new QWidget(&panel);
        child->setGeometry(3, 23, 230, 170);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.SetRolled(true);
        // After rolling, a child placed below the caption bar has no visible area.
        QVERIFY(child->visibleRegion().isEmpty());
        // Turning the roll button off hides the button widget itself.
        panel.SetShowRollButton(false);
        QVERIFY(panel.RollButton()->isHidden());
    }
};

QTEST_MAIN(TestSkinPanel)
#include "test_skinpanel.moc"
