#pragma once

// Running a call apart: with its standard error captured, or in a child process.

#include <QByteArray>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// What f writes to the standard error (a few lines: they wait in a pipe, which no file size limit stops).
template <class F>
QByteArray stderrOf(F f)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        return "cannot capture the standard error";
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, n);
    }
    ::close(ends[0]);
    return said;
}

// Runs f in a child process; returns the child's exit status (f's result), or -1 when it died.
template <class F>
int inChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = f();
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs f in a child process whose files cannot grow past `bytes`: a write past that fails with EFBIG, as on
// a full disk, rather than the signal ending the child. Returns as inChild does.
template <class F>
int inChildWithFileSizeLimit(rlim_t bytes, F f)
{
    return inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return f();
    });
}

} // namespace testsupport
