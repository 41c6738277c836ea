// Every test program runs in a world of its own, however it is started: a private home, settings,
// data, cache and runtime folder, no desktop to reach, and the program folder and sources it reads,
// all set up here before main runs and removed when the program ends.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TestIsolation
{
public:
    TestIsolation()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvelor-test-" +
                              program_invocation_short_name + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            // Better no test at all than one that writes into the player's own settings.
            std::fprintf(stderr, "cannot make a private home in %s: %s\n", pattern.c_str(), std::strerror(errno));
            std::_Exit(1);
        }
        m_root = pattern;
        m_owner = getpid();

        Private("HOME", "home");
        Private("XDG_CONFIG_HOME", "config");
        Private("XDG_DATA_HOME", "data");
        Private("XDG_CACHE_HOME", "cache");
        Private("XDG_STATE_HOME", "state");
        Private("XDG_RUNTIME_DIR", "runtime");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // A test that needs another platform or sound driver says so in its own environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("KVELOR_BIN_DIR", KVELOR_TEST_BIN_DIR, 0);
        setenv("KVELOR_SOURCE_DIR", KVELOR_TEST_SOURCE_DIR, 0);
    }

    ~TestIsolation()
    {
        // A forked child ends here too; the folders belong to the process that made them.
        if (getpid() == m_owner) {
            std::error_code ignored;
            fs::remove_all(m_root, ignored);
        }
    }

    TestIsolation(const TestIsolation&) = delete;
    TestIsolation& operator=(const TestIsolation&) = delete;

private:
    void Private(const char* variable, const char* name)
    {
        const fs::path folder = m_root / name;
        std::error_code error;
        fs::create_directory(folder, error);
        if (!error) {
            fs::permissions(folder, fs::perms::owner_all, error);
        }
        if (error) {
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            std::_Exit(1);
        }
        setenv(variable, folder.c_str(), 1);
    }

    fs::path m_root;
    pid_t m_owner = 0;
};

const TestIsolation isolation;

} // namespace
