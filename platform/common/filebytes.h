#pragma once

// Files named by the bytes of their path. A folder name need not be UTF-8 (archives made on Windows
// unpack to Windows-1251 names), and a QString cannot carry such a name back to the system unchanged,
// so paths that come from the system stay std::string and files are read through their descriptor.

#include <QByteArray>
#include <QFile>

#include <optional>
#include <string>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The whole file; nothing when it cannot be opened or read, or is no regular file, or is larger than
// maxSize bytes (negative: any size). Then `reason`, when given, holds the system's reason.
inline std::optional<QByteArray> ReadFileBytes(const std::string& path, qint64 maxSize = -1,
                                               std::string* reason = nullptr)
{
    const auto fail = [reason](int error) -> std::optional<QByteArray> {
        if (reason) {
            *reason = std::generic_category().message(error);
        }
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(EIO);
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        return fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return fail(EISDIR);
    }
    if (!S_ISREG(info.st_mode) || (maxSize >= 0 && info.st_size > maxSize)) {
        return fail(EINVAL);
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return fail(EIO);
    }
    return data;
}

} // namespace platform
