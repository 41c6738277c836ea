#pragma once

// Test doubles of the game's tests: a main window that notes every navigation request, and a sound
// output that notes what it is asked to play.

#include "game/MainFormUnit.h"
#include "platform/resourcelib/resourcelib.h"
#include "platform/sound/sound.h"

#include <algorithm>
#include <utility>
#include <vector>

using TNavigations = std::vector<std::pair<qintptr, qintptr>>;

// Records every navigation request before handling it as the real window does.
class TRecordingMainForm : public TMainForm
{
public:
    using TMainForm::TMainForm;
    TNavigations Navigations;

    void WndProc(int msg, qintptr wParam, qintptr lParam) override
    {
        if (msg == ui::WM_NAVIGATE) {
            Navigations.emplace_back(wParam, lParam);
        }
        TMainForm::WndProc(msg, wParam, lParam);
    }
};

class TRecordingSound : public platform::SoundOutput
{
public:
    std::vector<const void*> Played;
    void play(const void* data, std::size_t) override { Played.push_back(data); }
    void release() override {}

    // How often the loaded sound was played.
    int Count(platform::HGLOBAL sound) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), platform::LockResource(sound)));
    }
};
