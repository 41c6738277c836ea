// The full-screen mode of the main window.

#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "platform/display/display.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinform.h"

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
        SetClientHeight(600);
        SetClientWidth(800);
        CenterOnScreen(true);
    } else {
        FSButton->SetHint(QStringLiteral("Развернуть во весь экран"));
        platform::ChangeDisplaySettings(nullptr, 0);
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
