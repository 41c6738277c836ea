#pragma once

// The window system a program runs on, chosen before its application object exists. Placing windows
// and switching display modes need X11, which a native Wayland client cannot do; so where an X server
// answers (XWayland too) the programs ask Qt for X11, unless the user named a platform. Where no
// display can be opened at all, they say so in plain words instead of Qt's abort.

#include <functional>
#include <optional>
#include <string>

namespace ui {

// The variables the choice reads, nothing when unset. An empty value counts as unset, as Qt and Xlib
// take it.
struct WindowSystemEnvironment
{
    std::optional<std::string> qtPlatform;     // QT_QPA_PLATFORM
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
    std::optional<std::string> display;        // DISPLAY
};

struct WindowSystemChoice
{
    enum class Platform
    {
        LeaveToQt, // the user's platform, or a Wayland display without X
        X11,       // "xcb"
        None,      // no display can be opened
    };
    Platform platform = Platform::LeaveToQt;
    // For None: why, in plain English.
    std::string reason;
};

// canConnectX(display) tells whether an X server answers there; it is asked only when the choice
// depends on it.
WindowSystemChoice ChooseWindowSystem(const WindowSystemEnvironment& environment,
                                      const std::function<bool(const std::string&)>& canConnectX);

// Chooses from the process's environment, asks Qt for X11 where that was chosen and returns true; with
// no display, writes "<program>: cannot open a display (<reason>)" to stderr and returns false, and the
// program ends with status 1. Call before the application object is made.
bool PrepareWindowSystem(const char* program);

// Takes back the Qt platform plugin (QT_QPA_PLATFORM) that PrepareWindowSystem asked for, once the
// application object has made its choice, so that programs started from this one choose for themselves.
void ForgetPreparedWindowSystem();

} // namespace ui
