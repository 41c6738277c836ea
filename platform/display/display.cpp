/*
 * Sends the Windows-style display calls to the current backend, the X11 one unless another is
 * installed. SetDisplayMode lists modes from 0 until EnumDisplaySettings fails, keeps one of the
 * asked size and hands it to ChangeDisplaySettings, retrying once without a rate.
 */
#include "platform/display/display.h"

namespace platform {

namespace {

constexpr DWORD kMaxRefreshRate = 85;

DisplayBackend& defaultBackend()
{
    // A function-local static, so X11 is not touched until some call first needs the default
    // backend.
    static const std::unique_ptr<DisplayBackend> backend = CreateX11DisplayBackend();
    return *backend;
}

DisplayBackend* currentBackend = nullptr;

} // namespace

DisplayBackend& CurrentDisplayBackend()
{
    return currentBackend ? *currentBackend : defaultBackend();
}

DisplayBackend* SetDisplayBackend(DisplayBackend* backend)
{
    // Read before the assignment, so with nothing installed the caller gets the X11 backend back
    // rather than null.
    DisplayBackend* previous = &CurrentDisplayBackend();
    currentBackend = backend;
    return previous;
}

bool EnumDisplaySettings(DWORD modeNum, DEVMODE* mode)
{
    return CurrentDisplayBackend().EnumDisplaySettings(modeNum, mode);
}

LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags)
{
    return CurrentDisplayBackend().ChangeDisplaySettings(mode, flags);
}

bool SetDisplayMode(std::uint16_t width, std::uint16_t height)
{
    DWORD chosenRate = 0;
    DWORD chosenDepth = 0;
    bool found = false;
    DEVMODE chosen;

    for (DWORD i = 0;; ++i) {
        DEVMODE mode;
        mode.dmSize = sizeof(DEVMODE);
        mode.dmDriverExtra = 0;
        if (!EnumDisplaySettings(i, &mode)) {
            break;
        }
        if (mode.dmPelsWidth != width || mode.dmPelsHeight != height) {
            continue;
        }
        // Strict in both values: the mode that last raised the rate, or without that the depth, wins.
        if (mode.dmDisplayFrequency > chosenRate || mode.dmBitsPerPel > chosenDepth) {
            chosen = mode;
            chosenRate = mode.dmDisplayFrequency;
            chosenDepth = mode.dmBitsPerPel;
            found = true;
        }
    }
    if (!found) {
        return false;
    }

    // A capped rate may not be listed, say 100 Hz becoming 85; the X11 backend then answers
    // BADMODE and the retry below drops the rate.
    if (chosen.dmDisplayFrequency > kMaxRefreshRate) {
        chosen.dmDisplayFrequency = kMaxRefreshRate;
    }
    if (ChangeDisplaySettings(&chosen, 0) == DISP_CHANGE_SUCCESSFUL) {
        return true;
    }
    // Without a refresh rate among the fields, the display picks one of its own.
    chosen.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettings(&chosen, 0) == DISP_CHANGE_SUCCESSFUL;
}

} // namespace platform
