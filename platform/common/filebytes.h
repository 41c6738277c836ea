#pragma once

// Whole files read in one go. Files are named by the bytes of their path: a folder name need not be
// UTF-8 (archives made on Windows unpack to Windows-1251 names), and a QString cannot carry such a name
// back to the system unchanged, so paths that come from the system stay std::string.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

inline constexpr std::size_t kAnyFileSize = std::numeric_limits<std::size_t>::max();

// Resource libraries (Media.dll) larger than this are none of ours; the format's own offsets are 32-bit.
inline constexpr std::size_t kMaxResourceLibrarySize = std::size_t(512) * 1024 * 1024;

enum class FileKind
{
    Any,     // anything but a folder: a pipe is read to its end (one named by a path, without waiting: below)
    Regular, // regular files (or links to them) only; a device or pipe could give bytes without end, or wait
};

// Reads all that is left of the open file fd into bytes (std::string, QByteArray, std::vector of bytes).
// Returns 0, or the system's error number: EISDIR for a folder, EINVAL for a file that is not of the
// kind asked for, EFBIG for one larger than limit bytes. fd stays open.
template <class Bytes>
int ReadWholeFile(int fd, Bytes& bytes, std::size_t limit = kAnyFileSize, FileKind kind = FileKind::Any)
{
    using Size = typename Bytes::size_type;
    bytes.clear();
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (kind == FileKind::Regular && !S_ISREG(info.st_mode)) {
        return EINVAL;
    }
    const std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (size > limit) {
        return EFBIG;
    }
    // One byte more than the size, so that the end is seen in the first pass and a file grown since
    // fstat is still read to its end (or found too large).
    std::size_t capacity = size + 1;
    std::size_t used = 0;
    bytes.resize(Size(capacity));
    for (;;) {
        if (used == capacity) {
            if (used > limit) {
                bytes.clear();
                return EFBIG;
            }
            capacity = used + std::min(used, limit - used + 1); // doubles, up to one byte past limit
            bytes.resize(Size(capacity));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > limit) {
        bytes.clear();
        return EFBIG;
    }
    bytes.resize(Size(used));
    return 0;
}

// The whole file at path; see above. Never waits: a file that must be regular is looked at before it is
// opened, so that no pipe or device is opened at all, and every file is opened and read without waiting
// (it may have changed in between, and a pipe's open waits for a writer): a pipe whose writer is still
// there gives EAGAIN.
template <class Bytes>
int ReadWholeFile(const std::string& path, Bytes& bytes, std::size_t limit = kAnyFileSize,
                  FileKind kind = FileKind::Any)
{
    bytes.clear();
    if (kind == FileKind::Regular) {
        struct stat info = {};
        if (::stat(path.c_str(), &info) != 0) {
            return errno;
        }
        if (S_ISDIR(info.st_mode)) {
            return EISDIR;
        }
        if (!S_ISREG(info.st_mode)) {
            return EINVAL;
        }
    }
    struct Closer
    {
        int fd;
        ~Closer()
        {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } const file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        return errno;
    }
    return ReadWholeFile(file.fd, bytes, limit, kind);
}

} // namespace platform
