// Start-up of the game to the first paint of its intro screen, against a bare Qt window program
// started the same way under the same X server. Target: at most 1.3x the bare window.
// Each run is a new process; the time runs from just before the spawn to the moment the program
// has painted (the probe reports the monotonic clock). Medians of several alternating runs.
// Without a display it runs itself under xvfb-run.

#include "bench/common.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 15;

// Milliseconds from the spawn of program to its reported first paint; none when it reported nothing.
std::optional<double> TimeToFirstPaint(const std::string& program)
{
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long start = bench::MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text.empty()) {
        return std::nullopt;
    }
    return static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    bench::RunUnderXvfbWithoutDisplay();

    // The game probe finds its files beside itself, as the game does: a folder with the probe and
    // links to the program folder's files.
    const fs::path benchDir = fs::canonical("/proc/self/exe").parent_path();
    const std::optional<fs::path> home = bench::MakePrivateHome("startup");
    if (!home) {
        return 1;
    }
    const fs::path work = *home;
    const fs::path folder = work / "program";
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(KVELOR_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name != "Kvelor" && name != "launcher") {
            fs::create_symlink(entry.path(), folder / name);
        }
    }
    fs::copy_file(benchDir / "startup_game_probe", folder / "Kvelor");
    const std::string game = (folder / "Kvelor").string();
    const std::string bare = (benchDir / "startup_bare_probe").string();

    // One unmeasured run of each fills the file cache.
    TimeToFirstPaint(game);
    TimeToFirstPaint(bare);
    std::vector<double> gameTimes;
    std::vector<double> bareTimes;
    bool ok = true;
    for (int i = 0; i < kRuns && ok; ++i) {
        const std::optional<double> g = TimeToFirstPaint(game);
        const std::optional<double> b = TimeToFirstPaint(bare);
        ok = g && b;
        if (ok) {
            gameTimes.push_back(*g);
            bareTimes.push_back(*b);
        }
    }
    fs::remove_all(work);
    if (!ok) {
        std::fprintf(stderr, "a program did not report its first paint\n");
        return 1;
    }
    const double gameMs = Median(gameTimes);
    const double bareMs = Median(bareTimes);
    std::printf("start-up to first paint (median of %d): game intro %.1f ms, bare Qt window %.1f ms\n", kRuns, gameMs,
                bareMs);
    std::printf("ratio %.2f (target <= 1.3)\n", gameMs / bareMs);
    return 0;
}
