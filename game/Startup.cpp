#include "game/Startup.h"

#include "game/MainFormUnit.h"
#include "media/icon/programicon.h"
#include "platform/cursors/cursors.h"
#include "platform/fonts/fonts.h"
#include "platform/images/prefetch.h"
#include "platform/resourcelib/resourcelib.h"
#include "platform/sound/sound.h"
#include "quizdata/gameclasses.h"
#include "quizdata/globals.h"
#include "ui/application/application.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

platform::HGLOBAL LoadWave(const char* name)
{
    return platform::LoadResource(MediaLib, platform::FindResource(MediaLib, name, "WAVE"));
}

// The program folder as the application object will give it, read before there is one.
std::string ProgramFolderAhead()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string() + "/";
}

void ReportError(const std::exception& error)
{
    if (ui::TApplication* app = ui::Application()) {
        app->ShowErrorMessage(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

int KvelorMain(int argc, char** argv)
{
    // Qt needs its application object before the program folder, fonts and cursors can be had, so it
    // is constructed first; the steps that initialise the application come where the Windows design
    // has them, after the cursors. While it connects to the display, other threads read the system's
    // font configuration and decode the two pictures the first screen shows; the pictures are only
    // taken where they are loaded, and only when Media.dll holds the very bytes decoded.
    platform::FontConfigurationLoader fontConfiguration;
    const std::string folder = ProgramFolderAhead();
    platform::JpegResourcePrefetch pictures(folder.empty() ? folder : folder + "Media.dll", {"BACKGROUND", "INTRO"});
    ui::TApplication app(argc, argv);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ExePath = QCoreApplication::applicationDirPath().toStdString() + "/";
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    ClickSound = LoadWave("CLICK");
    OverSound = LoadWave("OVER");
    SignalSound = LoadWave("SIGNAL");
    TrueSound = LoadWave("TRUE");
    FalseSound = LoadWave("FALSE");

    fontConfiguration.Wait();
    const QString fontPath = QString::fromStdString(ExePath + "comic.ttf");
    if (platform::AddFontResource(fontPath) != 0) {
        ui::BroadcastMessage(ui::WM_FONTCHANGE, 0, 0);
    }
    platform::InstallFaceSubstitutions();

    ArrowCursor = platform::LoadCursorFromFile(QString::fromStdString(ExePath + "arrow.cur"));
    HandCursor = platform::LoadCursorFromFile(QString::fromStdString(ExePath + "hand.cur"));
    ClockCursor = platform::LoadCursorFromFile(QString::fromStdString(ExePath + "clock.cur"));
    app.SetCursor(ui::crArrow20, ArrowCursor);
    app.SetCursor(ui::crHand21, HandCursor);
    app.SetCursor(ui::crClock22, ClockCursor);

    // The application's initialisation: only the main window ends the loop, by its close handler.
    QApplication::setQuitOnLastWindowClosed(false);
    app.SetTitle(QStringLiteral("Квелор"));
    QApplication::setWindowIcon(media::ProgramIcon());
    SetErrorReporter(ReportError);

    auto* mainForm = CreateForm<TMainForm>(nullptr);
    pictures.Drop();
    mainForm->show();
    const int result = app.exec();

    if (platform::RemoveFontResource(fontPath)) {
        ui::BroadcastMessage(ui::WM_FONTCHANGE, 0, 0);
    }
    platform::ReleaseSounds();
    for (platform::HGLOBAL sound : {ClickSound, OverSound, SignalSound, TrueSound, FalseSound}) {
        platform::FreeResource(sound);
    }
    platform::FreeLibrary(MediaLib);
    MediaLib = nullptr;

    // The main window goes last, with the screen still shown in it.
    delete mainForm;
    return result;
}
