#include "platform/display/display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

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
};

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
            readModes();
        }
        if (modeNum >= modes_.size()) {
            return false;
        }
        fill(modes_[modeNum], mode);
        return true;
    }

    LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD /*flags*/) override
    {
        if (mode == nullptr) {
            if (!stored_) {
                return DISP_CHANGE_SUCCESSFUL;
            }
            return apply(*stored_, true);
        }
        if (!open()) {
            return DISP_CHANGE_FAILED;
        }
        const std::optional<Mode> current = currentMode();
        if (!current) {
            return DISP_CHANGE_FAILED;
        }
        if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != depth_) {
            return DISP_CHANGE_BADMODE;
        }
        Mode wanted = *current;
        if (mode->dmFields & DM_PELSWIDTH) {
            wanted.width = mode->dmPelsWidth;
        }
        if (mode->dmFields & DM_PELSHEIGHT) {
            wanted.height = mode->dmPelsHeight;
        }
        // 0 and 1 ask for the hardware's default rate.
        const bool withRate = (mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency > 1;
        wanted.rate = withRate ? mode->dmDisplayFrequency : 0;
        if (!stored_) {
            stored_ = *current;
        }
        return apply(wanted, withRate);
    }

private:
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
        return true;
    }

    bool readConfig(ScreenConfig& sc)
    {
        XErrorTrap trap(display_);
        sc.config = XRRGetScreenInfo(display_, root_);
        return sc.config != nullptr && !trap.error();
    }

    void readModes()
    {
        modes_.clear();
        ScreenConfig sc;
        if (!open() || !readConfig(sc)) {
            return;
        }
        int sizeCount = 0;
        XRRScreenSize* sizes = XRRConfigSizes(sc.config, &sizeCount);
        for (int s = 0; s < sizeCount; ++s) {
            const auto width = static_cast<DWORD>(sizes[s].width);
            const auto height = static_cast<DWORD>(sizes[s].height);
            int rateCount = 0;
            const short* rates = XRRConfigRates(sc.config, s, &rateCount);
            if (rateCount <= 0) {
                modes_.push_back({width, height, 0});
            }
            for (int r = 0; r < rateCount; ++r) {
                modes_.push_back({width, height, static_cast<DWORD>(rates[r] > 0 ? rates[r] : 0)});
            }
        }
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
    std::optional<Mode> stored_;
};

} // namespace

std::unique_ptr<DisplayBackend> CreateX11DisplayBackend()
{
    return std::make_unique<X11DisplayBackend>();
}

} // namespace platform
