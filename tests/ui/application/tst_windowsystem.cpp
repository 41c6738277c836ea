// Guards the choice of the window system before the application object exists: X11 wherever an X
// server answers and the user named no platform, the user's platform always, and a plain "no display"
// where nothing can be opened.

#include "ui/application/windowsystem.h"

#include <QTest>

#include <optional>
#include <string>

using namespace ui;
using Platform = WindowSystemChoice::Platform;

Q_DECLARE_METATYPE(Platform)

namespace {

// A null QByteArray stands for an unset variable, an empty one for a variable set to "".
const QByteArray unset;
const QByteArray empty("");

std::optional<std::string> Value(const QByteArray& bytes)
{
    return bytes.isNull() ? std::nullopt : std::optional<std::string>(bytes.toStdString());
}

} // namespace

class TestWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("qtPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QString>("reason");

        const QByteArray wayland("wayland-0");
        const QByteArray x(":0");
        // The user's platform wins, whatever displays there are.
        QTest::newRow("chosen, XWayland")
            << QByteArray("wayland") << wayland << x << true << Platform::LeaveToQt << QString();
        QTest::newRow("chosen, no display")
            << QByteArray("offscreen") << unset << unset << false << Platform::LeaveToQt << QString();
        // Not chosen: X11 wherever an X server answers, XWayland included.
        for (const auto& [name, qtPlatform] : {std::pair{"unset", unset}, std::pair{"empty", empty}}) {
            const QByteArray row = QByteArray(name) + ", ";
            QTest::newRow(row + "XWayland") << qtPlatform << wayland << x << true << Platform::X11 << QString();
            QTest::newRow(row + "X11 session") << qtPlatform << unset << x << true << Platform::X11 << QString();
            QTest::newRow(row + "Wayland, X not answering")
                << qtPlatform << wayland << x << false << Platform::LeaveToQt << QString();
            QTest::newRow(row + "Wayland without X")
                << qtPlatform << wayland << unset << false << Platform::LeaveToQt << QString();
            QTest::newRow(row + "nothing")
                << qtPlatform << unset << unset << false << Platform::None << QStringLiteral("DISPLAY is not set");
            QTest::newRow(row + "all empty")
                << qtPlatform << empty << empty << true << Platform::None << QStringLiteral("DISPLAY is not set");
            QTest::newRow(row + "X not answering") << qtPlatform << unset << QByteArray(":5") << false << Platform::None
                                                   << QStringLiteral("no X server answers at DISPLAY=:5");
        }
    }

    void choice()
    {
        QFETCH(QByteArray, qtPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(bool, xAnswers);
        QFETCH(Platform, platform);
        QFETCH(QString, reason);

        QList<QByteArray> asked;
        const WindowSystemChoice choice = ChooseWindowSystem({Value(qtPlatform), Value(waylandDisplay), Value(display)},
                                                             [&](const std::string& tried) {
                                                                 asked.append(QByteArray::fromStdString(tried));
                                                                 return xAnswers;
                                                             });
        QCOMPARE(choice.platform, platform);
        QCOMPARE(QString::fromStdString(choice.reason), reason);
        // The X server is only asked when the choice depends on it, and only at DISPLAY.
        const bool mayAsk = qtPlatform.isEmpty() && !display.isEmpty();
        QCOMPARE(asked, mayAsk ? QList<QByteArray>{display} : QList<QByteArray>{});
    }
};

QTEST_APPLESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
