/*
 * Picks the Qt platform before the application object exists. PrepareWindowSystem reads three
 * environment variables, passes them to ChooseWindowSystem together with a live X probe, and sets
 * QT_QPA_PLATFORM to "xcb" when X is chosen. The g_platformSetHere flag records that setting, so
 * ForgetPreparedWindowSystem, called from the TApplication constructor, removes only a value set
 * here and never the user's own.
 */
#include "ui/application/windowsystem.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

constexpr const char* qtPlatformVariable = "QT_QPA_PLATFORM";
// True while QT_QPA_PLATFORM holds our own choice rather than the user's.
bool g_platformSetHere = false;

std::optional<std::string> Variable(const char* name)
{
    // Null means unset; a set but empty variable becomes an empty string, which IsSet then treats
    // as unset.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool IsSet(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

bool CanConnectX(const std::string& display)
{
    // xcb_connect returns a connection object even when it fails, so the error is checked
    // separately and the object is disconnected in both cases.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace

WindowSystemChoice ChooseWindowSystem(const WindowSystemEnvironment& environment,
                                      const std::function<bool(const std::string&)>& canConnectX)
{
    using Platform = WindowSystemChoice::Platform;
    // The order of precedence is the user's platform, then an answering X server, then Wayland.
    // For example, DISPLAY=":0" with no server behind it and WAYLAND_DISPLAY set gives LeaveToQt.
    if (IsSet(environment.qtPlatform)) {
        return {Platform::LeaveToQt, {}};
    }
    // The probe runs only when DISPLAY is set and non-empty.
    if (IsSet(environment.display) && canConnectX(*environment.display)) {
        return {Platform::X11, {}};
    }
    if (IsSet(environment.waylandDisplay)) {
        return {Platform::LeaveToQt, {}};
    }
    if (!IsSet(environment.display)) {
        return {Platform::None, "DISPLAY is not set"};
    }
    return {Platform::None, "no X server answers at DISPLAY=" + *environment.display};
}

bool PrepareWindowSystem(const char* program)
{
    const WindowSystemEnvironment environment{Variable(qtPlatformVariable), Variable("WAYLAND_DISPLAY"),
                                              Variable("DISPLAY")};
    const WindowSystemChoice choice = ChooseWindowSystem(environment, CanConnectX);
    switch (choice.platform) {
    case WindowSystemChoice::Platform::LeaveToQt:
        return true;
    case WindowSystemChoice::Platform::X11:
        // If setenv fails, the flag stays false and nothing is removed later.
        g_platformSetHere = ::setenv(qtPlatformVariable, "xcb", 1) == 0;
        return true;
    case WindowSystemChoice::Platform::None:
        std::fprintf(stderr, "%s: cannot open a display (%s)\n", program, choice.reason.c_str());
        return false;
    }
    return true;
}

void ForgetPreparedWindowSystem()
{
    if (g_platformSetHere) {
        ::unsetenv(qtPlatformVariable);
        g_platformSetHere = false;
    }
}

} // namespace ui
