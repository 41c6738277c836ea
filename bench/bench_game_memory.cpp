// Resident memory with the game screen of topic 1 shown, against a bare Qt window of the same size,
// each in a child process started the same way. Target: game <= 1.5 x bare + the decoded pictures
// the game holds (ratio (game - pictures) / bare <= 1.5). The game reads build/bin (Media.dll, Data)
// and writes its totals into a temporary settings folder. Offscreen unless QT_QPA_PLATFORM is set.

#include "game/GameFormUnit.h"
#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "platform/fonts/fonts.h"
#include "platform/images/images.h"
#include "platform/resourcelib/resourcelib.h"
#include "ui/application/application.h"
#include "ui/transitions/formcontainer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// VmRSS of this process in bytes.
long long ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

// Lets the window paint and the posted work run, a few rounds.
void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int RunBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    Settle();
    std::printf("%lld\n", ResidentBytes());
    return 0;
}

// The decoded pictures the game keeps while its screen is shown: the main window's background and
// corner glyphs, and the game screen's marks and answer pictures.
long long PictureBytes()
{
    long long bytes = platform::LoadJpegResource(MediaLib, "BACKGROUND").sizeInBytes();
    for (const char* name : {"FSArrow1", "FSArrow2", "FSArrow3", "FSArrow4", "ExitB1", "ExitB2", "AboutB1", "arrow",
                             "arrow2", "CheckBox", "TrueAnswer", "FalseAnswer"}) {
        bytes += platform::LoadBitmapResource(MediaLib, name).sizeInBytes();
    }
    return bytes;
}

int RunGame(int argc, char** argv)
{
    ui::TApplication app(argc, argv);
    ExePath = std::string(KVELOR_BIN_DIR) + "/";
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    if (!MediaLib) {
        std::fprintf(stderr, "%sMedia.dll is needed\n", ExePath.c_str());
        return 1;
    }
    platform::AddFontResource(QString::fromStdString(ExePath + "comic.ttf"));
    platform::InstallFaceSubstitutions();
    std::unique_ptr<TMainForm> form(CreateForm<TMainForm>(nullptr));
    form->show();
    form->WMNavigate(1, 0);
    Settle();
    form->WMNavigate(2, 1);
    Settle();
    if (!qobject_cast<TGameForm*>(form->FormContainer->ActiveForm())) {
        std::fprintf(stderr, "the game screen did not open\n");
        return 1;
    }
    std::printf("%lld %lld\n", ResidentBytes(), PictureBytes());
    return 0;
}

// Runs this program in the given mode and returns what it printed.
QList<QByteArray> RunChild(const QString& program, const QString& mode, const QString& config)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {mode});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        return {};
    }
    return child.readAllStandardOutput().trimmed().split(' ');
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "bare") {
        return RunBare(argc, argv);
    }
    if (argc > 1 && std::string(argv[1]) == "game") {
        return RunGame(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    const QString self = QCoreApplication::applicationFilePath();
    const QList<QByteArray> bare = RunChild(self, QStringLiteral("bare"), config.path());
    const QList<QByteArray> game = RunChild(self, QStringLiteral("game"), config.path());
    if (bare.size() != 1 || game.size() != 2) {
        std::fprintf(stderr, "a child failed\n");
        return 1;
    }
    const double bareBytes = bare[0].toDouble();
    const double gameBytes = game[0].toDouble();
    const double pictures = game[1].toDouble();
    const double mib = 1024.0 * 1024.0;
    std::printf("bare Qt window:      %8.1f MiB resident\n", bareBytes / mib);
    std::printf("game screen shown:   %8.1f MiB resident\n", gameBytes / mib);
    std::printf("decoded pictures:    %8.1f MiB (%.0f bytes)\n", pictures / mib, pictures);
    std::printf("ratio game / bare:   %8.2f\n", gameBytes / bareBytes);
    std::printf("ratio (game - pictures) / bare: %.2f (target <= 1.50)\n", (gameBytes - pictures) / bareBytes);
    return 0;
}
