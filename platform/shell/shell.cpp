#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QUrl>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Starts program in folder as a grandchild, so that it is never ours to wait for; true when it was
// executed. Paths go to the system as the bytes they are.
bool StartDetached(const std::string& program, const std::string& folder)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: other threads of the parent may hold locks.
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            if (::chdir(folder.c_str()) == 0) {
                ::execve(program.c_str(), argv, environ);
            }
        }
        if (grandchild <= 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(grandchild == 0 ? 127 : 0);
    }
    ::close(report[1]);
    bool started = false;
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        // The report's last writer closes it on exec: no bytes mean the program runs.
        int error = 0;
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = got == 0;
    }
    ::close(report[0]);
    return started;
}

class SystemShell : public Shell
{
public:
    bool OpenUrl(const QString& url) override
    {
        const QUrl parsed(url, QUrl::TolerantMode);
        if (url.isEmpty() || !parsed.isValid()) {
            return false;
        }
        return QDesktopServices::openUrl(parsed);
    }

    bool OpenProgram(const std::string& program, const std::string& workingFolder) override
    {
        // Only program files are opened, never names looked up on PATH; a relative name is taken from
        // the current folder, not from the working folder the program starts in.
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(program, error);
        struct stat info = {};
        if (program.empty() || error || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            ::access(file.c_str(), X_OK) != 0) {
            return false;
        }
        return StartDetached(file.string(), workingFolder);
    }
};

Shell& systemShell()
{
    static SystemShell shell;
    return shell;
}

Shell* currentShell = nullptr;

} // namespace

Shell& CurrentShell()
{
    return currentShell ? *currentShell : systemShell();
}

Shell* SetShell(Shell* shell)
{
    Shell* previous = &CurrentShell();
    currentShell = shell;
    return previous;
}

bool ShellOpenUrl(const QString& url)
{
    return CurrentShell().OpenUrl(url);
}

bool ShellOpenProgram(const std::string& program, const std::string& workingFolder)
{
    return CurrentShell().OpenProgram(program, workingFolder);
}

} // namespace platform
