// Guards the X11 display backend: nothing listed and no change without a server; real switches on an Xorg
// server with the dummy driver.

#include "platform/display/display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

using namespace platform;

namespace {

// The screen size as a fresh client sees it.
QSize screenSize(const QByteArray& name)
{
    Display* display = XOpenDisplay(name.constData());
    if (!display) {
        return {};
    }
    QSize size;
    if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display))) {
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        Rotation rotation = 0;
        const SizeID index = XRRConfigCurrentConfiguration(config, &rotation);
        if (index < count) {
            size = QSize(sizes[index].width, sizes[index].height);
        }
        XRRFreeScreenConfigInfo(config);
    }
    XCloseDisplay(display);
    return size;
}

// Another client sets a mode, as a desktop does at log-in; xrandr stamps its request with the current time.
bool otherClientSets(const QString& display, const QStringList& arguments)
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), QStringList{QStringLiteral("-display"), display} + arguments);
    return xrandr.waitForFinished(10000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
}

bool serverAnswers(const QByteArray& name)
{
    Display* display = XOpenDisplay(name.constData());
    if (display) {
        XCloseDisplay(display);
    }
    return display != nullptr;
}

// Stops the server on every way out of the test.
struct ServerGuard
{
    QProcess& process;
    ~ServerGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }
};

// Restores an environment variable at the end of a scope.
struct EnvGuard
{
    const char* name;
    QByteArray saved = qgetenv(name);
    bool had = qEnvironmentVariableIsSet(name);
    ~EnvGuard()
    {
        if (had) {
            qputenv(name, saved);
        } else {
            qunsetenv(name);
        }
    }
};

} // namespace

class TestX11Display : public QObject
{
    Q_OBJECT

private slots:
    void withoutServer()
    {
        EnvGuard env{"DISPLAY"};
        qunsetenv("DISPLAY");
        const std::unique_ptr<DisplayBackend> backend = CreateX11DisplayBackend();

        DEVMODE mode;
        QVERIFY(!backend->EnumDisplaySettings(0, &mode));
        QVERIFY(!backend->EnumDisplaySettings(ENUM_CURRENT_SETTINGS, &mode));
        QCOMPARE(backend->ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmBitsPerPel = 24;
        mode.dmPelsWidth = 800;
        mode.dmPelsHeight = 600;
        QCOMPARE(backend->ChangeDisplaySettings(&mode, 0), DISP_CHANGE_FAILED);

        ScopedDisplayBackend scope(*backend);
        QVERIFY(!SetDisplayMode(800, 600));
    }

    void dummyServerSwitches()
    {
        if (geteuid() != 0) {
            QSKIP("starting an Xorg server needs root");
        }
        QString xorg = QStandardPaths::findExecutable(QStringLiteral("Xorg"));
        if (xorg.isEmpty()) {
            QSKIP("Xorg is not installed");
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) {
            QSKIP("xrandr is not installed");
        }
        if (!QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so"))) {
            QSKIP("the Xorg dummy driver is not installed");
        }

        int number = 55;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            ++number;
        }
        const QString displayName = QStringLiteral(":%1").arg(number);

        const QString config =
            qEnvironmentVariable("KVELOR_SOURCE_DIR") + QStringLiteral("/tests/support/xorg-dummy.conf");
        QVERIFY2(QFile::exists(config), qPrintable(config));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("Xorg.log"));

        QProcess server;
        ServerGuard guard{server};
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(xorg, {displayName, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-config"), config, QStringLiteral("-logfile"), log});
        QVERIFY2(server.waitForStarted(10000), qPrintable(server.errorString()));
        bool up = false;
        for (int i = 0; i < 150 && !up && server.state() == QProcess::Running; ++i) {
            up = serverAnswers(displayName.toLocal8Bit());
            if (!up) {
                QTest::qWait(100);
            }
        }
        if (!up) {
            QFile logFile(log);
            const QByteArray text = logFile.open(QIODevice::ReadOnly) ? logFile.readAll().right(2000) : QByteArray();
            QFAIL(qPrintable(QStringLiteral("Xorg did not come up:\n") + QString::fromLocal8Bit(text) +
                             QString::fromLocal8Bit(server.readAll())));
        }

        EnvGuard env{"DISPLAY"};
        qputenv("DISPLAY", displayName.toLocal8Bit());
        const std::unique_ptr<DisplayBackend> backend = CreateX11DisplayBackend();
        ScopedDisplayBackend scope(*backend);

        // A mode set by another client before ours must not make our requests look out of date.
        QVERIFY(otherClientSets(displayName, {QStringLiteral("-s"), QStringLiteral("1024x768")}));
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(1024, 768));
        bool listed = false;
        DEVMODE mode;
        for (DWORD i = 0; backend->EnumDisplaySettings(i, &mode); ++i) {
            listed = listed || (mode.dmPelsWidth == 800 && mode.dmPelsHeight == 600 && mode.dmBitsPerPel == 24);
        }
        QVERIFY(listed);

        QVERIFY(SetDisplayMode(800, 600));
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(800, 600));
        DEVMODE current;
        QVERIFY(backend->EnumDisplaySettings(ENUM_CURRENT_SETTINGS, &current));
        QCOMPARE(QSize(current.dmPelsWidth, current.dmPelsHeight), QSize(800, 600));
        QVERIFY(!SetDisplayMode(1234, 567));
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(800, 600));

        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(1024, 768));

        // Other clients switch while ours is on (the same mode again, then another one): going back still
        // restores the mode the desktop had before our first change.
        QVERIFY(SetDisplayMode(800, 600));
        QVERIFY(otherClientSets(displayName, {QStringLiteral("--output"), QStringLiteral("DUMMY0"),
                                              QStringLiteral("--mode"), QStringLiteral("800x600")}));
        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(1024, 768));
        QVERIFY(SetDisplayMode(800, 600));
        QVERIFY(otherClientSets(displayName, {QStringLiteral("-s"), QStringLiteral("640x480")}));
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(640, 480));
        QVERIFY(SetDisplayMode(800, 600));
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(800, 600));
        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(displayName.toLocal8Bit()), QSize(1024, 768));
    }
};

QTEST_GUILESS_MAIN(TestX11Display)
#include "tst_x11display.moc"
