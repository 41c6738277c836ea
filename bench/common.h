#pragma once

// Benchmarks of the programs on screen run themselves under Xvfb when there is no display.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace bench {

// Without a display, starts this program again under xvfb-run and never returns (1 when that fails).
inline void RunUnderXvfbWithoutDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("KVELOR_BENCH_XVFB") == nullptr) {
        setenv("KVELOR_BENCH_XVFB", "1", 1);
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", self.c_str(), nullptr);
        std::perror("xvfb-run");
        std::exit(1);
    }
}

} // namespace bench
