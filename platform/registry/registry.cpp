#include "platform/registry/registry.h"

#include "platform/common/filebytes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kHiveName = "HKEY_CURRENT_USER.reg";

class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {}
    ~Fd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, so that a failing close (delayed write errors) is seen.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

[[noreturn]] void fail(const std::string& what, const std::string& path)
{
    throw ERegistryException(what + " '" + path + "': " + std::strerror(errno));
}

std::string configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

std::string hiveFolder()
{
    return configHome() + "/kvelor";
}

// The game's keys take under a kilobyte; a megabyte leaves room for any hive edited by hand, and bounds
// what a write takes: in memory a hive of short lines takes over a hundred times its size.
constexpr std::size_t kMaxHiveSize = std::size_t(1) << 20;

enum class ReadResult
{
    Ok,
    Missing,
    Failed,
};

// Only a regular file of a hive's size is read: a pipe could wait for its bytes or a device give them
// without end, and a write must never replace either. A failure leaves its reason in errno, for the
// message that reports it.
ReadResult readFile(const std::string& path, std::string& out)
{
    const int error = ReadWholeFile(path, out, kMaxHiveSize, FileKind::Regular);
    if (error == 0) {
        return ReadResult::Ok;
    }
    errno = error;
    return error == ENOENT ? ReadResult::Missing : ReadResult::Failed;
}

[[noreturn]] void failToRead(const std::string& path)
{
    switch (errno) {
    case EINVAL:
        throw ERegistryException("Cannot read '" + path + "': not a regular file");
    case EFBIG:
        throw ERegistryException("Cannot read '" + path + "': larger than 1 MB");
    default:
        fail("Cannot read", path);
    }
}

// Creates the folder and any missing folder above it.
void makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            fail("Cannot create folder", part);
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        fail("Cannot open folder", folder);
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        fail("Cannot open folder", folder);
    }
}

void writeAll(int fd, const std::string& data, const std::string& path)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// The file a write replaces: the hive, or what its symbolic link leads to, so the link stays. A link
// that leads nowhere (dangling, or a loop) is an error: replacing it would cut the link.
std::string writeTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return path;
        }
        fail("Cannot open", path);
    }
    if (!S_ISLNK(st.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        fail("Cannot follow the link", path);
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Replaces the hive in one step: the old file stays whole until the rename, and the temporary
// file never outlives a failure. The new file takes the mode of modeFrom (the hive's path unless
// that file was moved aside), 0600 when there is none.
void replaceFile(const std::string& path, const std::string& data, const std::string& modeFrom)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    mode_t mode = 0600;
    struct stat st;
    if (::stat(modeFrom.c_str(), &st) == 0) {
        mode = st.st_mode & 0777;
    }
    // Only one writer holds the lock, so a fixed name is safe; a file left by a killed writer goes.
    const std::string temp = path + ".tmp";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        fail("Cannot remove", temp);
    }
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        fail("Cannot create", temp);
    }
    try {
        writeAll(fd.get(), data, temp);
        if (::fchmod(fd.get(), mode) != 0) {
            fail("Cannot set the mode of", temp);
        }
        if (::fsync(fd.get()) != 0) {
            fail("Cannot flush", temp);
        }
        if (!fd.close()) {
            fail("Cannot write", temp);
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            fail("Cannot replace", path);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) {
        fail("Cannot flush", folder);
    }
}

// Moves a hive file that is not readable aside, beside it, under a name that says so and that no
// earlier such file holds; returns that name.
std::string moveAside(const std::string& path)
{
    for (int n = 0;; ++n) {
        const std::string aside = path + ".unreadable" + (n == 0 ? "" : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            fail("Cannot move aside", path);
        }
        // A file system without the no-replace rename: the lock keeps the name from being taken meanwhile.
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) {
            continue;
        }
        if (errno != ENOENT || ::rename(path.c_str(), aside.c_str()) != 0) {
            fail("Cannot move aside", path);
        }
        return aside;
    }
}

// One write: under the lock, reads the hive as it is now, lets change edit it, and stores the result
// when it changed. The lock lives in a file of its own, as the rename gives the hive a new inode.
// A hive file in neither format is moved aside first and a fresh hive takes its place; returns the
// name it was moved to (empty when none was).
std::string changeHive(const std::function<bool(Hive&)>& change)
{
    const std::string folder = hiveFolder();
    makeFolders(folder);
    const std::string lockPath = folder + "/" + kHiveName + ".lock";
    Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.valid()) {
        fail("Cannot open", lockPath);
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            fail("Cannot lock", lockPath);
        }
    }
    const std::string path = writeTarget(folder + "/" + kHiveName);
    std::string bytes;
    if (readFile(path, bytes) == ReadResult::Failed) {
        // Never replace a hive that could not be read: its contents would be lost.
        failToRead(path);
    }
    Hive hive = Hive::parse(bytes);
    const bool unreadable = !hive.readable();
    if (unreadable) {
        hive = Hive();
    }
    if (!change(hive)) {
        return {};
    }
    if (!unreadable) {
        replaceFile(path, hive.serialise(), path);
        return {};
    }
    const std::string aside = moveAside(path);
    try {
        replaceFile(path, hive.serialise(), aside);
    } catch (...) {
        // The store failed: the file goes back where it was.
        ::rename(aside.c_str(), path.c_str());
        throw;
    }
    std::fprintf(stderr, "The settings file '%s' could not be read; it was kept as '%s'.\n", path.c_str(),
                 aside.c_str());
    return aside;
}

// A write failed: the error names what was not stored, and the reason a player can act on (the
// system's, with the file's path) goes to the standard error.
[[noreturn]] void failToStore(const std::string& message, const std::exception& reason)
{
    std::fprintf(stderr, "%s in %s: %s\n", message.c_str(), hivePath().c_str(), reason.what());
    throw ERegistryException(message);
}

std::string setDataFailed(std::string_view name)
{
    return "Failed to set data for '" + std::string(name) + "'";
}

} // namespace

std::string hivePath()
{
    return hiveFolder() + "/" + kHiveName;
}

std::unique_ptr<RegistryKey> RegistryKey::openRead(std::string_view path)
{
    std::string bytes;
    if (readFile(hivePath(), bytes) == ReadResult::Failed) {
        return nullptr;
    }
    if (!Hive::parse(bytes).keyExists(path)) {
        return nullptr;
    }
    return std::unique_ptr<RegistryKey>(new RegistryKey(std::string(path)));
}

std::unique_ptr<RegistryKey> RegistryKey::openWrite(std::string_view path)
{
    try {
        changeHive([path](Hive& hive) { return hive.createKey(path); });
    } catch (const ERegistryException& reason) {
        failToStore("Failed to create key '" + std::string(path) + "'", reason);
    }
    return std::unique_ptr<RegistryKey>(new RegistryKey(std::string(path)));
}

RegValue RegistryKey::read(std::string_view name) const
{
    std::string bytes;
    if (readFile(hivePath(), bytes) == ReadResult::Failed) {
        return {};
    }
    return Hive::parse(bytes).value(m_path, name);
}

void RegistryKey::writeDWord(std::string_view name, std::uint32_t data)
{
    writeDWords(m_path, {{name, data}});
}

std::string RegistryKey::writeDWords(std::string_view path,
                                     std::initializer_list<std::pair<std::string_view, std::uint32_t>> values)
{
    try {
        return changeHive([&](Hive& hive) {
            bool changed = hive.createKey(path);
            for (const auto& [name, data] : values) {
                hive.setDWord(path, name, data);
                changed = true;
            }
            return changed;
        });
    } catch (const ERegistryException& reason) {
        failToStore(values.size() == 0 ? "Failed to create key '" + std::string(path) + "'"
                                       : setDataFailed(values.begin()->first),
                    reason);
    }
}

void RegistryKey::writeString(std::string_view name, std::string_view text)
{
    try {
        changeHive([&](Hive& hive) {
            hive.setString(m_path, name, text);
            return true;
        });
    } catch (const ERegistryException& reason) {
        failToStore(setDataFailed(name), reason);
    }
}

} // namespace platform
