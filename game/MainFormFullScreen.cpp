// The full-screen mode of the main window.

#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "platform/display/display.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinform.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>

namespace {

// The size of the display's mode now; empty off X11, where the screens do not follow the display
// settings.
QSize DisplaySize()
{
    platform::DEVMODE mode;
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        !platform::EnumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, &mode)) {
        return {};
    }
    return {static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight)};
}

} // namespace

void TMainForm::SetFullScreen(bool value)
{
    if (value == FullScreen) {
        return;
    }
    if (value) {
        FSButton->SetHint(QStringLiteral("Свернуть в окно"));
        SeSkinForm->SetActive(false);
        SetFrameBorderStyle(bsNone);
        FSButton->move(FSButton->x(), 29);
        AboutButton->move(AboutButton->x(), 56);
        SetExitButtonVisible(true);
        SetDisplayMode(800, 600);
        AwaitDisplayMode();
        SetClientHeight(600);
        SetClientWidth(800);
        CenterOnScreen(true);
        // Only a window that covers the display is full screen to the window manager; without an
        // 800×600 mode it stays a frameless window on the unchanged display.
        if (DisplaySize() == QSize(800, 600)) {
            SetFullScreenState(true);
        }
    } else {
        FSButton->SetHint(QStringLiteral("Развернуть во весь экран"));
        platform::ChangeDisplaySettings(nullptr, 0);
        AwaitDisplayMode();
        SetFullScreenState(false);
        SetFrameBorderStyle(bsSingle);
        SeSkinForm->SetActive(true);
        SetClientHeight(600);
        SetClientWidth(800);
        CenterOnScreen(true);
        SetExitButtonVisible(false);
        FSButton->move(FSButton->x(), 2);
        AboutButton->move(AboutButton->x(), 29);
    }
    FullScreen = value;
}

void TMainForm::AwaitDisplayMode()
{
    // The server and the window manager report a new mode some time after it is set; a window sized and
    // placed before then is placed on the old screen, and a compositor may keep showing it there.
    const QSize size = DisplaySize();
    if (size.isEmpty()) {
        return;
    }
    WaitUntil([this, size] { return screen() != nullptr && screen()->geometry().size() == size; },
              std::chrono::seconds(3));
}

void TMainForm::FSButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    SetFullScreen(!FullScreen);
}

void TMainForm::FSButtonMouseEnter(QObject*)
{
    PlayWaveResource(OverSound);
    FSButton->SetGlyph(FSArrows[2 * (FullScreen ? 1 : 0) + 2]);
}

void TMainForm::FSButtonMouseLeave(QObject*)
{
    FSButton->SetGlyph(FSArrows[2 * (FullScreen ? 1 : 0) + 1]);
}
