// Processor time of the real game while it sits idle on the topic choice, under Xvfb: user and system
// time from /proc/<pid>/stat over 10 s, as a share of one core. Target: below 0.5 %; the ratio printed
// is the share over the target. Without a display it runs itself under xvfb-run.

#include "bench/common.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kIdle = 10s;
constexpr double kTargetPercent = 0.5;

// utime + stime of a process, in clock ticks; -1 when it is gone.
long long CpuTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text)) {
        return -1;
    }
    // The command name may hold spaces; the fields after it are plain.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            utime = std::atoll(field.c_str());
        } else if (i == 15) {
            stime = std::atoll(field.c_str());
        }
    }
    return utime + stime;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

} // namespace

int main()
{
    bench::RunUnderXvfbWithoutDisplay();
    const std::optional<fs::path> home = bench::MakePrivateHome("idle");
    if (!home) {
        return 1;
    }
    const fs::path work = *home;

    const std::string game = std::string(KVELOR_BIN_DIR) + "/Kvelor";
    char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        return 1;
    }
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        shown = Run("xdotool search --onlyvisible --name '^Квелор$' >/dev/null 2>&1");
        if (!shown) {
            std::this_thread::sleep_for(100ms);
        }
    }
    // The intro on the centred window leads on by a click; then the pointer rests on the background
    // between the topics, over no control.
    std::this_thread::sleep_for(1500ms);
    Run("xdotool mousemove 512 384 click 1");
    std::this_thread::sleep_for(3s);
    Run("xdotool mousemove 512 420");
    std::this_thread::sleep_for(1s);

    const long long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kIdle);
    const long long after = CpuTicks(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(work);
    if (!shown || before < 0 || after < 0) {
        std::fprintf(stderr, "the game did not come up or ended early\n");
        return 1;
    }
    const double percent =
        100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("idle on the topic choice: %lld ticks in %.1f s, %.2f %% of one core (target < %.1f %%)\n",
                after - before, seconds, percent, kTargetPercent);
    std::printf("ratio %.2f (target < 1)\n", percent / kTargetPercent);
    return 0;
}
