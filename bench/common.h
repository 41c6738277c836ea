#pragma once

// What the benchmarks of the programs on screen share: a re-start under Xvfb without a display, a
// private home for the programs they start, and the monotonic clock read alike in every process.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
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

// A new folder /tmp/kvelor-bench-<name>-XXXXXX with config/ and runtime/ for the programs started from
// here (X11, no sound device), made the working folder; none when it cannot be made.
inline std::optional<std::filesystem::path> MakePrivateHome(const std::string& name)
{
    std::string pattern = "/tmp/kvelor-bench-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return std::nullopt;
    }
    const std::filesystem::path work = pattern;
    std::filesystem::create_directories(work / "config");
    std::filesystem::create_directories(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (chdir(work.c_str()) != 0) {
        std::perror("chdir");
    }
    return work;
}

// CLOCK_MONOTONIC in nanoseconds: one time line for the benchmark and the programs it starts.
inline long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

} // namespace bench
