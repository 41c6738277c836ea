#include "game/Startup.h"

#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "media/icon/programicon.h"
#include "platform/cursors/cursors.h"
#include "platform/fonts/fonts.h"
#include "platform/images/prefetch.h"
#include "platform/resourcelib/resourcelib.h"
#include "platform/sound/sound.h"
#include "quizdata/gameclasses.h"
#include "ui/application/application.h"
#include "ui/application/windowsystem.h"

#include <cstdlib>
#include <ctime>

namespace {

platform::HGLOBAL LoadWave(const char* name)
{
    return platform::LoadResource(MediaLib, platform::FindResource(MediaLib, name, "WAVE"));
}

// The program folder with its trailing separator, as every file name is built from it.
std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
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
    // Qt needs its application object before fonts and cursors can be had, so it is constructed first,
    // once the window system is chosen; what it is set up with for the game (quitting, title, icon,
    // error reports) comes after the cursors, just before the main window. While it connects to the
    // display, other threads read the system's font configuration and decode the two pictures the first
    // screen shows; the pictures are only taken where they are loaded, and only when Media.dll holds
    // the very bytes decoded.
    if (!ui::PrepareWindowSystem("Kvelor")) {
        return 1;
    }
    platform::FontConfigurationLoader fontConfiguration;
    const std::string folder = ui::ProgramFolder();
    platform::JpegResourcePrefetch pictures(folder.empty() ? folder : WithSeparator(folder) + "Media.dll",
                                            {"BACKGROUND", "INTRO"});
    ui::TApplication app(argc, argv);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Kept in the system's bytes: a folder's name need not be UTF-8. Without /proc, only the application
    // object can tell.
    ExePath = WithSeparator(folder.empty() ? ui::ProgramFolder() : folder);
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    ClickSound = LoadWave("CLICK");
    OverSound = LoadWave("OVER");
    SignalSound = LoadWave("SIGNAL");
    TrueSound = LoadWave("TRUE");
    FalseSound = LoadWave("FALSE");

    fontConfiguration.Wait();
    const std::string fontPath = ExePath + "comic.ttf";
    if (platform::AddFontResource(fontPath) != 0) {
        ui::BroadcastMessage(ui::WM_FONTCHANGE, 0, 0);
    }
    platform::InstallFaceSubstitutions();

    ArrowCursor = platform::LoadCursorFromFile(ExePath + "arrow.cur");
    HandCursor = platform::LoadCursorFromFile(ExePath + "hand.cur");
    ClockCursor = platform::LoadCursorFromFile(ExePath + "clock.cur");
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
