#pragma once

// Files opened for reading without waiting, and whole files read in one go. Files are named by the
// bytes of their path: a folder name need not be UTF-8 (archives made on Windows unpack to Windows-1251
// names), and a QString cannot carry such a name back to the system unchanged, so paths that come from
// the system stay std::string.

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
    Any,     // anything but a folder: a pipe is read to its end (one named by a path: see FileForReading)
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

// A file opened for reading, closed with this. Opening never waits: a file that must be regular is looked
// at before it is opened, so that no pipe or device is opened at all, and every file is opened without
// waiting (it may have changed in between, and a pipe's open waits for a writer), so that reading a pipe
// whose writer is still there gives EAGAIN.
class FileForReading
{
public:
    FileForReading(const std::string& path, FileKind kind)
    {
        if (kind == FileKind::Regular) {
            struct stat info = {};
            if (::stat(path.c_str(), &info) != 0) {
                m_error = errno;
                return;
            }
            if (!S_ISREG(info.st_mode)) {
                m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
                return;
            }
        }
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_error = m_fd < 0 ? errno : 0;
    }
    ~FileForReading()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileForReading(const FileForReading&) = delete;
    FileForReading& operator=(const FileForReading&) = delete;

    int fd() const { return m_fd; }
    // 0, or the system's error number: EISDIR for a folder, EINVAL for a file not of the kind asked for.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// The whole file at path, opened as above; see ReadWholeFile(fd) for the rest.
template <class Bytes>
int ReadWholeFile(const std::string& path, Bytes& bytes, std::size_t limit = kAnyFileSize,
                  FileKind kind = FileKind::Any)
{
    bytes.clear();
    const FileForReading file(path, kind);
    if (file.error() != 0) {
        return file.error();
    }
    return ReadWholeFile(file.fd(), bytes, limit, kind);
}

} // namespace platform
