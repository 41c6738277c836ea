#pragma once

// Running a call apart: with its standard error captured, or in a child process.

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <functional>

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

// What f says when run in a child process that an alarm ends after 20 s and whose address space cannot
// grow by more than 256 MB past what it holds when it starts (a bound counted from there, as
// AddressSanitizer reserves terabytes up front): a call that waits, or reads without end, fails the test
// rather than hang it or take the machine's memory. "child ended with <status>" when f did not return;
// what f says must fit in a pipe (a few lines).
inline QByteArray saidInBoundedChild(const std::function<QByteArray()>& f)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        return "cannot make a pipe";
    }
    const int status = inChild([&] {
        ::close(ends[0]);
        ::alarm(20);
        unsigned long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const rlim_t bound = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit limit{bound, bound};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            return 3;
        }
        const QByteArray said = f();
        return ::write(ends[1], said.constData(), std::size_t(said.size())) == said.size() ? 0 : 1;
    });
    ::close(ends[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, n);
    }
    ::close(ends[0]);
    return status == 0 ? said : "child ended with " + QByteArray::number(status);
}

} // namespace testsupport
