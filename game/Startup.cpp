#include "game/Startup.h"

#include "game/MainFormUnit.h"
#include "platform/cursors/cursors.h"
#include "platform/fonts/fonts.h"
#include "platform/images/images.h"
#include "platform/resourcelib/resourcelib.h"
#include "platform/sound/sound.h"
#include "quizdata/gameclasses.h"
#include "quizdata/globals.h"
#include "ui/application/application.h"

#include <cstdlib>
#include <ctime>

namespace {

platform::HGLOBAL LoadWave(const char* name)
{
    return platform::LoadResource(MediaLib, platform::FindResource(MediaLib, name, "WAVE"));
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
    // has them, after the cursors. Meanwhile another thread reads the system's font configuration.
    platform::FontConfigurationLoader fontConfiguration;
    ui::TApplication app(argc, argv);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ExePath = QCoreApplication::applicationDirPath().toStdString() + "/";
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    // The two pictures the first screen needs decode on other threads while the fonts, cursors and
    // the main window's controls are made; their errors still come where the pictures are loaded.
    platform::JpegResourcePrefetch pictures(MediaLib, {"BACKGROUND", "INTRO"});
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
