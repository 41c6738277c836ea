// Display modes on X11 through XRandR, with the desktop's mode kept on the root window for every copy of the game.

#include "platform/display/display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

// X errors are reported to the caller as failed requests, never by ending the program.
bool xErrorSeen = false;

int recordXError(Display*, XErrorEvent*)
{
    xErrorSeen = true;
    return 0;
}

// Catches the X errors of one group of requests; error() syncs first so every reply has come in.
class XErrorTrap
{
public:
    explicit XErrorTrap(Display* display)
        : display_(display)
        , previous_(XSetErrorHandler(recordXError))
    {
        xErrorSeen = false;
    }
    ~XErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    bool error()
    {
        XSync(display_, False);
        return xErrorSeen;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

// Holds the server for one read, change and write of the shared record, so that copies never interleave;
// released on every way out.
class ServerGrab
{
public:
    explicit ServerGrab(Display* display)
        : display_(display)
    {
        XGrabServer(display_);
    }
    ~ServerGrab()
    {
        XUngrabServer(display_);
        XSync(display_, False);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

struct ScreenConfig
{
    XRRScreenConfiguration* config = nullptr;
    ~ScreenConfig()
    {
        if (config) {
            XRRFreeScreenConfigInfo(config);
        }
    }
};

struct Mode
{
    DWORD width = 0;
    DWORD height = 0;
    DWORD rate = 0; // 0: the server names no rate

    bool operator==(const Mode&) const = default;
};

// "The stored mode" lives on the root window, where every copy of the game on the display finds it:
// kRecordName, CARDINAL items of 32 bits: the desktop's mode (width, height, rate), the mode a copy last
// switched to, then the token windows (marked with kTokenName) of the copies in full screen: those that
// switched and have not returned. The server destroys a token with its copy's connection, so a copy that
// was killed no longer counts.
constexpr const char* kRecordName = "_KVELOR_DESKTOP_MODE";
constexpr const char* kTokenName = "_KVELOR_TOKEN";
constexpr long kRecordHead = 6;
constexpr long kMaxHolders = 64;

struct Record
{
    Mode desktop;
    Mode set;
    std::vector<Window> holders; // only the copies still in full screen
};

// The desktop's mode: the recorded one while a copy is in full screen, or while the display still has the
// mode a copy set (that copy ended without returning); otherwise someone else has set the mode since, and
// the display's mode is the desktop's.
Mode desktopMode(const std::optional<Record>& record, const Mode& current)
{
    if (record && (!record->holders.empty() || record->set == current)) {
        return record->desktop;
    }
    return current;
}

class X11DisplayBackend : public DisplayBackend
{
public:
    ~X11DisplayBackend() override
    {
        if (display_) {
            XCloseDisplay(display_);
        }
    }

    bool EnumDisplaySettings(DWORD modeNum, DEVMODE* mode) override
    {
        if (mode == nullptr) {
            return false;
        }
        if (modeNum == ENUM_CURRENT_SETTINGS) {
            const std::optional<Mode> current = open() ? currentMode() : std::nullopt;
            if (!current) {
                return false;
            }
            fill(*current, mode);
            return true;
        }
        // Mode 0 starts a new listing: the modes are read afresh, so each listing shows the screen as it is.
        if (modeNum == 0 || modes_.empty()) {
            modes_ = listModes();
        }
        if (modeNum >= modes_.size()) {
            return false;
        }
        fill(modes_[modeNum], mode);
        return true;
    }

    LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD /*flags*/) override
    {
        if (!open()) {
            // Without a server nothing was stored, so there is nothing to return to.
            return mode ? DISP_CHANGE_FAILED : DISP_CHANGE_SUCCESSFUL;
        }
        ServerGrab grab(display_);
        return mode ? switchTo(*mode) : restore();
    }

private:
    LONG switchTo(const DEVMODE& mode)
    {
        const std::optional<Mode> current = currentMode();
        if (!current) {
            return DISP_CHANGE_FAILED;
        }
        if ((mode.dmFields & DM_BITSPERPEL) && mode.dmBitsPerPel != depth_) {
            return DISP_CHANGE_BADMODE;
        }
        Mode wanted = *current;
        if (mode.dmFields & DM_PELSWIDTH) {
            wanted.width = mode.dmPelsWidth;
        }
        if (mode.dmFields & DM_PELSHEIGHT) {
            wanted.height = mode.dmPelsHeight;
        }
        // 0 and 1 ask for the hardware's default rate.
        const bool withRate = (mode.dmFields & DM_DISPLAYFREQUENCY) && mode.dmDisplayFrequency > 1;
        wanted.rate = withRate ? mode.dmDisplayFrequency : 0;

        std::optional<Record> record = readRecord();
        const Mode desktop = desktopMode(record, *current);
        const LONG result = apply(wanted, withRate);
        if (result != DISP_CHANGE_SUCCESSFUL) {
            return result;
        }
        std::vector<Window> holders = record ? record->holders : std::vector<Window>();
        if (token() && std::find(holders.begin(), holders.end(), token_) == holders.end()) {
            if (holders.size() >= static_cast<std::size_t>(kMaxHolders)) {
                holders.erase(holders.begin());
            }
            holders.push_back(token_);
        }
        writeRecord({desktop, currentMode().value_or(wanted), holders});
        return DISP_CHANGE_SUCCESSFUL;
    }

    LONG restore()
    {
        std::optional<Record> record = readRecord();
        if (!record) {
            return DISP_CHANGE_SUCCESSFUL;
        }
        const std::optional<Mode> current = currentMode();
        if (!current) {
            return DISP_CHANGE_FAILED;
        }
        const Mode desktop = desktopMode(record, *current);
        const LONG result = desktop == *current ? DISP_CHANGE_SUCCESSFUL : apply(desktop, true);
        std::erase(record->holders, token_);
        if (result == DISP_CHANGE_SUCCESSFUL && record->holders.empty()) {
            XDeleteProperty(display_, root_, recordAtom_);
        } else {
            // Another copy is still in full screen, or the display could not go back: the next copy to
            // leave full screen returns it.
            writeRecord({desktop, result == DISP_CHANGE_SUCCESSFUL ? record->set : *current, record->holders});
        }
        return result;
    }

    // The 32-bit CARDINAL items of property atom on window, at most maxItems of them; empty when it is
    // missing, of another type or format, or longer.
    std::optional<std::vector<unsigned long>> readCardinals(Window window, Atom atom, long maxItems)
    {
        XErrorTrap trap(display_);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, window, atom, 0, maxItems, False, AnyPropertyType, &type,
                                              &format, &count, &after, &data);
        std::optional<std::vector<unsigned long>> values;
        if (status == Success && !trap.error() && data && type == XA_CARDINAL && format == 32 && after == 0) {
            // Xlib hands out 32-bit items as longs, sign-extended.
            const auto* items = reinterpret_cast<const long*>(data);
            values.emplace();
            for (unsigned long i = 0; i < count; ++i) {
                values->push_back(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFUL);
            }
        }
        if (data) {
            XFree(data);
        }
        return values;
    }

    // The record as the copies wrote it; empty when absent or when it has a shape or modes no copy writes.
    std::optional<Record> readRecord()
    {
        const std::optional<std::vector<unsigned long>> values =
            readCardinals(root_, recordAtom_, kRecordHead + kMaxHolders);
        if (!values || values->size() < static_cast<std::size_t>(kRecordHead)) {
            return std::nullopt;
        }
        const std::vector<unsigned long>& v = *values;
        Record record;
        record.desktop = {static_cast<DWORD>(v[0]), static_cast<DWORD>(v[1]), static_cast<DWORD>(v[2])};
        record.set = {static_cast<DWORD>(v[3]), static_cast<DWORD>(v[4]), static_cast<DWORD>(v[5])};
        const std::vector<Mode> modes = listModes();
        if (!listed(modes, record.desktop) || !listed(modes, record.set)) {
            return std::nullopt;
        }
        for (std::size_t i = kRecordHead; i < v.size(); ++i) {
            const Window window = v[i];
            if (std::find(record.holders.begin(), record.holders.end(), window) == record.holders.end() &&
                isToken(window)) {
                record.holders.push_back(window);
            }
        }
        return record;
    }

    void writeRecord(const Record& record)
    {
        std::vector<long> values{record.desktop.width, record.desktop.height, record.desktop.rate,
                                 record.set.width,     record.set.height,     record.set.rate};
        values.insert(values.end(), record.holders.begin(), record.holders.end());
        XErrorTrap trap(display_);
        XChangeProperty(display_, root_, recordAtom_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }

    static bool listed(const std::vector<Mode>& modes, const Mode& mode)
    {
        return std::any_of(modes.begin(), modes.end(), [&mode](const Mode& m) {
            return m.width == mode.width && m.height == mode.height && (mode.rate == 0 || m.rate == mode.rate);
        });
    }

    // Whether window is a copy's token: the server destroys it with the copy's connection, and another
    // window that came to have its number lacks the marker.
    bool isToken(Window window)
    {
        const std::optional<std::vector<unsigned long>> marker = readCardinals(window, tokenAtom_, 1);
        return marker && marker->size() == 1;
    }

    // This copy's token for the record's list, made at its first switch; 0 when it cannot be made.
    Window token()
    {
        if (token_) {
            return token_;
        }
        XErrorTrap trap(display_);
        XSetWindowAttributes attributes{};
        const Window window =
            XCreateWindow(display_, root_, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, &attributes);
        const long marker = 1;
        XChangeProperty(display_, window, tokenAtom_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&marker), 1);
        if (!trap.error()) {
            token_ = window;
        }
        return token_;
    }

    void fill(const Mode& m, DEVMODE* mode) const
    {
        mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
        mode->dmBitsPerPel = depth_;
        mode->dmPelsWidth = m.width;
        mode->dmPelsHeight = m.height;
        mode->dmDisplayFrequency = m.rate;
    }

    bool open()
    {
        if (display_) {
            return true;
        }
        if (triedOpen_) {
            return false;
        }
        triedOpen_ = true;
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') {
            return false;
        }
        display_ = XOpenDisplay(name);
        if (!display_) {
            return false;
        }
        int eventBase = 0;
        int errorBase = 0;
        if (!XRRQueryExtension(display_, &eventBase, &errorBase)) {
            XCloseDisplay(display_);
            display_ = nullptr;
            return false;
        }
        root_ = DefaultRootWindow(display_);
        depth_ = static_cast<DWORD>(DefaultDepth(display_, DefaultScreen(display_)));
        recordAtom_ = XInternAtom(display_, kRecordName, False);
        tokenAtom_ = XInternAtom(display_, kTokenName, False);
        return true;
    }

    bool readConfig(ScreenConfig& sc)
    {
        XErrorTrap trap(display_);
        sc.config = XRRGetScreenInfo(display_, root_);
        return sc.config != nullptr && !trap.error();
    }

    std::vector<Mode> listModes()
    {
        std::vector<Mode> modes;
        ScreenConfig sc;
        if (!open() || !readConfig(sc)) {
            return modes;
        }
        int sizeCount = 0;
        XRRScreenSize* sizes = XRRConfigSizes(sc.config, &sizeCount);
        for (int s = 0; s < sizeCount; ++s) {
            const auto width = static_cast<DWORD>(sizes[s].width);
            const auto height = static_cast<DWORD>(sizes[s].height);
            int rateCount = 0;
            const short* rates = XRRConfigRates(sc.config, s, &rateCount);
            if (rateCount <= 0) {
                modes.push_back({width, height, 0});
            }
            for (int r = 0; r < rateCount; ++r) {
                modes.push_back({width, height, static_cast<DWORD>(rates[r] > 0 ? rates[r] : 0)});
            }
        }
        return modes;
    }

    std::optional<Mode> currentMode()
    {
        ScreenConfig sc;
        if (!readConfig(sc)) {
            return std::nullopt;
        }
        int sizeCount = 0;
        XRRScreenSize* sizes = XRRConfigSizes(sc.config, &sizeCount);
        Rotation rotation = 0;
        const SizeID index = XRRConfigCurrentConfiguration(sc.config, &rotation);
        if (index >= sizeCount) {
            return std::nullopt;
        }
        const short rate = XRRConfigCurrentRate(sc.config);
        return Mode{static_cast<DWORD>(sizes[index].width), static_cast<DWORD>(sizes[index].height),
                    static_cast<DWORD>(rate > 0 ? rate : 0)};
    }

    LONG apply(const Mode& wanted, bool withRate)
    {
        if (!open()) {
            return DISP_CHANGE_FAILED;
        }
        ScreenConfig sc;
        if (!readConfig(sc)) {
            return DISP_CHANGE_FAILED;
        }
        int sizeCount = 0;
        XRRScreenSize* sizes = XRRConfigSizes(sc.config, &sizeCount);
        int index = -1;
        for (int s = 0; s < sizeCount && index < 0; ++s) {
            if (static_cast<DWORD>(sizes[s].width) == wanted.width &&
                static_cast<DWORD>(sizes[s].height) == wanted.height) {
                index = s;
            }
        }
        if (index < 0) {
            return DISP_CHANGE_BADMODE;
        }
        if (withRate && wanted.rate != 0) {
            int rateCount = 0;
            const short* rates = XRRConfigRates(sc.config, index, &rateCount);
            bool listed = false;
            for (int r = 0; r < rateCount; ++r) {
                listed = listed || static_cast<DWORD>(rates[r]) == wanted.rate;
            }
            if (!listed) {
                return DISP_CHANGE_BADMODE;
            }
        }
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(sc.config, &rotation);

        // The configuration was just read, so its own time stamp is current; the request itself is stamped
        // "now": the server refuses a request older than the last mode any client set.
        XErrorTrap trap(display_);
        Status status = 0;
        if (withRate && wanted.rate != 0) {
            status = XRRSetScreenConfigAndRate(display_, sc.config, root_, index, rotation,
                                               static_cast<short>(wanted.rate), CurrentTime);
        } else {
            status = XRRSetScreenConfig(display_, sc.config, root_, index, rotation, CurrentTime);
        }
        if (trap.error() || status != RRSetConfigSuccess) {
            return DISP_CHANGE_FAILED;
        }
        return DISP_CHANGE_SUCCESSFUL;
    }

    Display* display_ = nullptr;
    bool triedOpen_ = false;
    Window root_ = 0;
    DWORD depth_ = 0;
    std::vector<Mode> modes_;
    Atom recordAtom_ = None;
    Atom tokenAtom_ = None;
    Window token_ = 0;
};

} // namespace

std::unique_ptr<DisplayBackend> CreateX11DisplayBackend()
{
    return std::make_unique<X11DisplayBackend>();
}

} // namespace platform
