// Guards where the controls run the program's handlers: an error a handler raises is shown in the
// error box right there, the rest of that event is skipped, and nothing unwinds through Qt's event
// delivery (which the application object would report as an escaped error).

#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/speedbutton.h"
#include "ui/controls/timer.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinlistbox.h"
#include "ui/skin/skinpanel.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace ui;

namespace {

// Raises the same error in every row, so each row expects the same single box text.
[[noreturn]] void Fail()
{
    throw std::runtime_error("Resource FSArrow1 not found");
}

} // namespace

class TestHandlers : public QObject
{
    Q_OBJECT

private slots:
    // The hook records box texts instead of showing a modal box. Any warning about an escaped
    // error fails the test, so a row only passes if the control itself caught the error.
    void init()
    {
        boxes.clear();
        Application()->SetErrorBoxHook([this](const QString&, const QString& text) { boxes << text; });
        QTest::failOnWarning(QRegularExpression(QStringLiteral("escaped")));
    }

    // Ten routes into handlers: a timer, mouse presses and clicks, keys typed or posted, and a
    // panel's roll button.
    void errorIsShownWhereTheHandlerRuns_data()
    {
        QTest::addColumn<QString>("source");
        for (const char* source :
             {"timer", "image click", "image press", "speed button click", "skin button click", "skin button key",
              "list double click", "list key", "list posted key", "panel roll button"}) {
            QTest::newRow(source) << QString::fromLatin1(source);
        }
    }
    // One window holds every control so each row can drive just one. The list after collects
    // anything that ran later in the same event.
    void errorIsShownWhereTheHandlerRuns()
    {
        QFETCH(QString, source);
        QWidget window;
        window.resize(300, 300);
        QStringList after;
        TTimer timer;
        auto* image = new TImage(&window);
        auto* speed = new TSpeedButton(&window);
        auto* button = new TSeSkinButton(&window);
        auto* list = new TSeSkinListBox(&window);
        auto* panel = new TSeSkinPanel(&window);
        image->setGeometry(0, 0, 40, 40);
        speed->setGeometry(50, 0, 40, 40);
        button->setGeometry(100, 0, 60, 25);
        list->setGeometry(0, 50, 150, 100);
        panel->setGeometry(0, 160, 200, 100);
        list->Add(QStringLiteral("a"));
        list->Add(QStringLiteral("b"));
        // What would run after the handler in the same event.
        image->OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { after << "mouse up"; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (source == "timer") {
            timer.SetInterval(1);
            timer.SetOnTimer([&](QObject*) {
                // Disabled before failing, so the timer ticks once and later ticks cannot add
                // boxes.
                timer.SetEnabled(false);
                Fail();
            });
        } else if (source == "image click") {
            image->OnClick = [](QObject*) { Fail(); };
            // On release the click comes ahead of OnMouseUp, so an empty after list shows the
            // release stopped at the error.
            QTest::mouseClick(image, Qt::LeftButton);
        } else if (source == "image press") {
            image->OnMouseDown = [](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Fail(); };
            // Only a press, so the box can come from OnMouseDown alone.
            QTest::mousePress(image, Qt::LeftButton);
        } else if (source == "speed button click") {
            speed->OnClick = [](QObject*) { Fail(); };
            QTest::mouseClick(speed, Qt::LeftButton);
        } else if (source == "skin button click") {
            button->OnClick = [](QObject*) { Fail(); };
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (source == "skin button key") {
            button->OnClick = [](QObject*) { Fail(); };
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else if (source == "list double click") {
            list->OnDblClick = [](QObject*) { Fail(); };
            QTest::mouseDClick(list, Qt::LeftButton, {}, QPoint(20, 8));
        } else if (source == "list key") {
            list->OnKeyDown = [](QObject*, int&, Qt::KeyboardModifiers) { Fail(); };
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            // Records the selected index after the key; -1 means the Down key's own move never
            // happened.
            after << QString::number(list->ItemIndex());
        } else if (source == "list posted key") {
            list->OnKeyDown = [](QObject*, int&, Qt::KeyboardModifiers) { Fail(); };
            // The box may come later from the loop here, which the QTRY_COMPARE below waits for.
            list->PostKey(VK_DOWN);
        } else {
            panel->OnRollup = [](QObject*) { Fail(); };
            QTest::mouseClick(panel->RollButton(), Qt::LeftButton);
        }

        // Waits, as some rows deliver from the loop, and wants exactly one box with the full stop
        // added.
        QTRY_COMPARE(boxes, QStringList{QStringLiteral("Resource FSArrow1 not found.")});
        if (source == "list key") {
            // The key's own move is skipped with the rest of the event.
            QCOMPARE(after, QStringList{QStringLiteral("-1")});
        } else {
            QVERIFY(after.isEmpty());
        }
        // The loop goes on.
        bool later = false;
        // A zero-delay timer that still runs proves the loop survived. The count, checked again
        // after it, shows the error was not shown a second time.
        QTimer::singleShot(0, this, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(boxes.size(), 1);
    }

private:
    QStringList boxes;
};

int main(int argc, char** argv)
{
    // Handlers report through the application object, so it is made before the tests run.
    TApplication app(argc, argv);
    TestHandlers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handlers.moc"
