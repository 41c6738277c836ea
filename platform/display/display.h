#pragma once

// Listing and switching display modes with the meaning of EnumDisplaySettings and ChangeDisplaySettings,
// behind a replaceable backend: XRandR on X11, a scripted fake in tests.

#include <cstdint>
#include <memory>

namespace platform {

using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

// The fields of a display mode record that the game uses, as wide as in the Windows record.
struct DEVMODE
{
    WORD dmSize = sizeof(DEVMODE);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFrequency = 0;

    bool operator==(const DEVMODE&) const = default;
};

// Which fields of a DEVMODE are set.
inline constexpr DWORD DM_BITSPERPEL = 0x40000;
inline constexpr DWORD DM_PELSWIDTH = 0x80000;
inline constexpr DWORD DM_PELSHEIGHT = 0x100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x400000;

// The mode number that asks EnumDisplaySettings for the mode the display has now.
inline constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;

// Results of a change.
inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

// Where display modes come from and go to.
class DisplayBackend
{
public:
    virtual ~DisplayBackend() = default;
    // Fills mode number modeNum of the primary display into *mode; false past the last mode.
    // ENUM_CURRENT_SETTINGS gives the mode the display has now.
    virtual bool EnumDisplaySettings(DWORD modeNum, DEVMODE* mode) = 0;
    // Switches to *mode for the time being; a null mode returns to the stored mode.
    virtual LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags) = 0;
};

// The backend in use; the X11 one unless a test installed another.
DisplayBackend& CurrentDisplayBackend();
// Installs a backend (null: the X11 one again) and returns the one it replaces. The caller keeps ownership.
DisplayBackend* SetDisplayBackend(DisplayBackend* backend);

// An X11 backend over XRandR, opening $DISPLAY at its first use; a change returns once the server has
// made it. "The stored mode" is the desktop's mode, kept on the X server for every copy of the game on that
// display: the mode the screen had before any copy switched it. A copy is in full screen from its switch
// to its return; a mode someone else sets while no copy is in full screen becomes the stored mode, one set
// while a copy is does not. A copy that ends in full screen leaves the mode as it is, and the next copy to
// return restores the stored mode. Without an X server it lists nothing, every change fails and a return
// has nothing to restore.
std::unique_ptr<DisplayBackend> CreateX11DisplayBackend();

// EnumDisplaySettings and ChangeDisplaySettings as Windows defines them, carried out by the current backend.
bool EnumDisplaySettings(DWORD modeNum, DEVMODE* mode);
LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags);

// Switches the display to the best listed mode of that size (highest refresh rate, capped at 85 Hz, else
// greatest depth); true when the display was switched.
bool SetDisplayMode(std::uint16_t width, std::uint16_t height);

// Installs a backend for one scope and puts the previous one back.
class ScopedDisplayBackend
{
public:
    explicit ScopedDisplayBackend(DisplayBackend& backend)
        : previous_(SetDisplayBackend(&backend))
    {}
    ~ScopedDisplayBackend() { SetDisplayBackend(previous_); }
    ScopedDisplayBackend(const ScopedDisplayBackend&) = delete;
    ScopedDisplayBackend& operator=(const ScopedDisplayBackend&) = delete;

private:
    DisplayBackend* previous_;
};

} // namespace platform
