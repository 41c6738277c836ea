// Guards the X11 display backend: nothing listed and no change without a server; real switches on an Xorg
// server with the dummy driver, where copies of the game, each with its own connection, agree on the
// desktop's mode.

#include "platform/display/display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <map>
#include <vector>

#include <unistd.h>

using namespace platform;

namespace {

// The screen size as a fresh client sees it; its refresh rate into *rate when asked.
QSize screenSize(const QByteArray& name, int* rate = nullptr)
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
        if (rate) {
            *rate = XRRConfigCurrentRate(config);
        }
        XRRFreeScreenConfigInfo(config);
    }
    XCloseDisplay(display);
    return size;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Where the copies keep the desktop's mode.
constexpr const char* kRecordName = "_KVELOR_DESKTOP_MODE";

// Writes the record on the root window as another program might, in any shape ("rate": the screen's
// current refresh rate, "root": the root window); type None removes it.
bool writeRecord(const QByteArray& name, Atom type, int format, const QStringList& values)
{
    Display* display = XOpenDisplay(name.constData());
    if (!display) {
        return false;
    }
    int rate = 0;
    screenSize(name, &rate);
    const Window root = DefaultRootWindow(display);
    const Atom record = XInternAtom(display, kRecordName, False);
    std::vector<long> longs;
    std::vector<short> shorts;
    for (const QString& value : values) {
        const long number = value == QLatin1String("rate")   ? rate
                            : value == QLatin1String("root") ? static_cast<long>(root)
                                                             : value.toLong(nullptr, 0);
        longs.push_back(number);
        shorts.push_back(static_cast<short>(number));
    }
    if (type == None) {
        XDeleteProperty(display, root, record);
    } else {
        const auto* data = format == 32 ? reinterpret_cast<const unsigned char*>(longs.data())
                                        : reinterpret_cast<const unsigned char*>(shorts.data());
        XChangeProperty(display, root, record, type, format, PropModeReplace, data, static_cast<int>(values.size()));
    }
    XSync(display, False);
    XCloseDisplay(display);
    return true;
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

// Stops the server on every way out of the test program.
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

    // One Xorg dummy server for the slots that switch modes; m_skip says why there is none.
    QTemporaryDir m_dir;
    QProcess m_server;
    ServerGuard m_guard{m_server};
    QString m_display;
    QString m_skip;

private slots:
    void initTestCase()
    {
        const QString xorg = QStandardPaths::findExecutable(QStringLiteral("Xorg"));
        if (geteuid() != 0) {
            m_skip = QStringLiteral("starting an Xorg server needs root");
        } else if (xorg.isEmpty()) {
            m_skip = QStringLiteral("Xorg is not installed");
        } else if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) {
            m_skip = QStringLiteral("xrandr is not installed");
        } else if (!QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so"))) {
            m_skip = QStringLiteral("the Xorg dummy driver is not installed");
        }
        if (!m_skip.isEmpty()) {
            return;
        }

        int number = 55;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            ++number;
        }
        m_display = QStringLiteral(":%1").arg(number);

        const QString config =
            qEnvironmentVariable("KVELOR_SOURCE_DIR") + QStringLiteral("/tests/support/xorg-dummy.conf");
        QVERIFY2(QFile::exists(config), qPrintable(config));
        QVERIFY(m_dir.isValid());
        const QString log = m_dir.filePath(QStringLiteral("Xorg.log"));

        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(xorg, {m_display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-config"), config, QStringLiteral("-logfile"), log});
        QVERIFY2(m_server.waitForStarted(10000), qPrintable(m_server.errorString()));
        bool up = false;
        for (int i = 0; i < 150 && !up && m_server.state() == QProcess::Running; ++i) {
            up = serverAnswers(m_display.toLocal8Bit());
            if (!up) {
                QTest::qWait(100);
            }
        }
        if (!up) {
            QFile logFile(log);
            const QByteArray text = logFile.open(QIODevice::ReadOnly) ? logFile.readAll().right(2000) : QByteArray();
            QFAIL(qPrintable(QStringLiteral("Xorg did not come up:\n") + QString::fromLocal8Bit(text) +
                             QString::fromLocal8Bit(m_server.readAll())));
        }
    }

    // Each slot starts from the desktop at 1024x768 with no copy of the game having switched.
    void init()
    {
        if (m_server.state() == QProcess::Running) {
            QVERIFY(writeRecord(m_display.toLocal8Bit(), None, 32, {}));
            QVERIFY(otherClientSets(m_display, {QStringLiteral("-s"), QStringLiteral("1024x768")}));
        }
    }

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
        if (!m_skip.isEmpty()) {
            QSKIP(qPrintable(m_skip));
        }
        EnvGuard env{"DISPLAY"};
        qputenv("DISPLAY", m_display.toLocal8Bit());
        const std::unique_ptr<DisplayBackend> backend = CreateX11DisplayBackend();
        ScopedDisplayBackend scope(*backend);

        // A mode set by another client before ours must not make our requests look out of date.
        QVERIFY(otherClientSets(m_display, {QStringLiteral("-s"), QStringLiteral("1024x768")}));
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(1024, 768));
        bool listed = false;
        DEVMODE mode;
        for (DWORD i = 0; backend->EnumDisplaySettings(i, &mode); ++i) {
            listed = listed || (mode.dmPelsWidth == 800 && mode.dmPelsHeight == 600 && mode.dmBitsPerPel == 24);
        }
        QVERIFY(listed);

        QVERIFY(SetDisplayMode(800, 600));
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(800, 600));
        DEVMODE current;
        QVERIFY(backend->EnumDisplaySettings(ENUM_CURRENT_SETTINGS, &current));
        QCOMPARE(QSize(current.dmPelsWidth, current.dmPelsHeight), QSize(800, 600));
        QVERIFY(!SetDisplayMode(1234, 567));
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(800, 600));

        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(1024, 768));

        // Other clients switch while ours is on (the same mode again, then another one): going back still
        // restores the mode the desktop had before our first change.
        QVERIFY(SetDisplayMode(800, 600));
        QVERIFY(otherClientSets(m_display, {QStringLiteral("--output"), QStringLiteral("DUMMY0"),
                                            QStringLiteral("--mode"), QStringLiteral("800x600")}));
        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(1024, 768));
        QVERIFY(SetDisplayMode(800, 600));
        QVERIFY(otherClientSets(m_display, {QStringLiteral("-s"), QStringLiteral("640x480")}));
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(640, 480));
        QVERIFY(SetDisplayMode(800, 600));
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(800, 600));
        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(m_display.toLocal8Bit()), QSize(1024, 768));
    }

    // Copies A and B of the game, each with its own connection, switch to 800x600 ("A+"), return to the
    // stored mode ("A-") or end without returning, as when killed ("A!"); another client sets a mode
    // ("xrandr"). Each step names the screen size after it.
    void copiesAgree_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("the first copy in full screen ends first")
            << QStringList{"A+ 800x600", "B+ 800x600", "A- 1024x768", "A! 1024x768", "B- 1024x768"};
        QTest::newRow("the second copy leaves first, a mode is set before the first leaves")
            << QStringList{"A+ 800x600", "B+ 800x600", "B- 1024x768", "xrandr 640x480", "A- 1024x768"};
        QTest::newRow("a mode set between two sessions")
            << QStringList{"A+ 800x600", "A- 1024x768", "xrandr 640x480", "A+ 800x600", "A- 640x480"};
        QTest::newRow("a mode set while a copy is in full screen, then a second copy joins")
            << QStringList{"A+ 800x600", "xrandr 640x480", "B+ 800x600", "B- 1024x768", "A- 1024x768"};
        QTest::newRow("a copy ends in full screen")
            << QStringList{"A+ 800x600", "A! 800x600", "B+ 800x600", "B- 1024x768"};
        QTest::newRow("a copy ends in full screen, then the player sets a mode")
            << QStringList{"A+ 800x600", "A! 800x600", "xrandr 640x480", "B+ 800x600", "B- 640x480"};
        QTest::newRow("a return with nothing stored") << QStringList{"xrandr 640x480", "A- 640x480"};
    }

    void copiesAgree()
    {
        if (!m_skip.isEmpty()) {
            QSKIP(qPrintable(m_skip));
        }
        QFETCH(QStringList, steps);
        EnvGuard env{"DISPLAY"};
        qputenv("DISPLAY", m_display.toLocal8Bit());

        std::map<QChar, std::unique_ptr<DisplayBackend>> copies;
        for (const QString& step : steps) {
            const QString action = step.section(QLatin1Char(' '), 0, 0);
            const QString size = step.section(QLatin1Char(' '), 1, 1);
            if (action == QLatin1String("xrandr")) {
                QVERIFY(otherClientSets(m_display, {QStringLiteral("-s"), size}));
            } else {
                std::unique_ptr<DisplayBackend>& copy = copies[action[0]];
                if (!copy) {
                    copy = CreateX11DisplayBackend();
                }
                if (action[1] == QLatin1Char('+')) {
                    ScopedDisplayBackend scope(*copy);
                    QVERIFY2(SetDisplayMode(800, 600), qPrintable(step));
                } else if (action[1] == QLatin1Char('-')) {
                    QCOMPARE(copy->ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
                } else {
                    // Its connection closes, and the server forgets everything it made.
                    copy.reset();
                }
            }
            const QString shown = sizeText(screenSize(m_display.toLocal8Bit()));
            QVERIFY2(shown == size, qPrintable(step + QStringLiteral(": the screen is ") + shown));
        }
    }

    // A record left by someone else, in a shape no copy writes or naming what no copy stored, is not
    // trusted: the desktop's mode is the one the display has.
    void foreignRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("values");
        const QStringList tempting{"640", "480", "0", "1024", "768", "rate"};
        QTest::newRow("another type") << int(XA_INTEGER) << 32 << tempting;
        QTest::newRow("16-bit items") << int(XA_CARDINAL) << 16 << tempting;
        QTest::newRow("too short") << int(XA_CARDINAL) << 32 << tempting.mid(0, 5);
        QStringList tooLong = tempting;
        for (int i = 0; i < 2000; ++i) {
            tooLong << QStringLiteral("root");
        }
        QTest::newRow("too long") << int(XA_CARDINAL) << 32 << tooLong;
        QTest::newRow("a desktop mode the display does not list")
            << int(XA_CARDINAL) << 32 << QStringList{"1234", "567", "0", "1024", "768", "rate"};
        QTest::newRow("windows that are no copies in full screen")
            << int(XA_CARDINAL) << 32 << QStringList{"640", "480", "0", "800", "600", "0", "root", "0x1fffffff"};
    }

    void foreignRecord()
    {
        if (!m_skip.isEmpty()) {
            QSKIP(qPrintable(m_skip));
        }
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QStringList, values);
        EnvGuard env{"DISPLAY"};
        qputenv("DISPLAY", m_display.toLocal8Bit());
        const QByteArray name = m_display.toLocal8Bit();

        QVERIFY(writeRecord(name, static_cast<Atom>(type), format, values));
        const std::unique_ptr<DisplayBackend> backend = CreateX11DisplayBackend();
        ScopedDisplayBackend scope(*backend);
        QVERIFY(SetDisplayMode(800, 600));
        QCOMPARE(screenSize(name), QSize(800, 600));
        QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        QCOMPARE(screenSize(name), QSize(1024, 768));
    }
};

QTEST_GUILESS_MAIN(TestX11Display)
#include "tst_x11display.moc"
