#pragma once

// A display backend for tests: a fixed mode list, every change request recorded, results scripted per call.

#include "platform/display/display.h"

#include <deque>
#include <optional>
#include <vector>

namespace platform {

class FakeDisplayBackend : public DisplayBackend
{
public:
    struct Change
    {
        std::optional<DEVMODE> mode; // empty: the request to return to the stored mode
        DWORD flags = 0;
    };

    std::vector<DEVMODE> modes;
    // The result of each coming change, first first; once empty, every change succeeds.
    std::deque<LONG> results;
    std::vector<Change> changes;

    // A record handed over without its own size or with driver data is refused, as Windows refuses it, so
    // that a caller which leaves them unset fails under test too.
    bool EnumDisplaySettings(DWORD modeNum, DEVMODE* mode) override
    {
        if (mode == nullptr || mode->dmSize != sizeof(DEVMODE) || mode->dmDriverExtra != 0 || modeNum >= modes.size()) {
            return false;
        }
        *mode = modes[modeNum];
        return true;
    }

    LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags) override
    {
        changes.push_back({mode ? std::optional<DEVMODE>(*mode) : std::nullopt, flags});
        if (results.empty()) {
            return DISP_CHANGE_SUCCESSFUL;
        }
        const LONG result = results.front();
        results.pop_front();
        return result;
    }
};

} // namespace platform
