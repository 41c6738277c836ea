#pragma once

// The current user's settings store, standing in for HKEY_CURRENT_USER: one text hive in the regedit
// export format at $XDG_CONFIG_HOME/kvelor/HKEY_CURRENT_USER.reg. Key paths look like
// "Software\Tirmond\Kvelor\3" (a leading backslash is allowed, a trailing one ignored); key and value
// names are 8-bit (Windows-1251) bytes compared case-insensitively, as Windows does. Both regedit
// formats are read, and a file is written back in the one it was read in: "REGEDIT4" in Windows-1251,
// and "Windows Registry Editor Version 5.00" in UTF-16 LE with a byte-order mark.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Every failure of the store to create a key or to set data.
class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class RegType
{
    None,   // no value of that name
    DWord,  // REG_DWORD
    String, // REG_SZ
    Other,  // any type this store keeps but does not interpret (hex:, hex(2):, damaged data)
};

struct RegValue
{
    RegType type = RegType::None;
    std::uint32_t dword = 0; // for DWord
    std::string text;        // for String
};

// A hive in memory: parsing and serialising the file format on buffers, and the edits a write makes.
// Lines it does not understand, and values of types it does not write, keep their exact bytes and
// line ends; so do lines of a UTF-16 file that Windows-1251 cannot hold, which are never read as keys.
class Hive
{
public:
    // Never fails: what can be read is used, the rest is kept as it is.
    static Hive parse(std::string_view bytes);
    // False for bytes in neither format (another byte-order mark, or NUL bytes in an 8-bit file): such
    // a hive holds no keys, serialises to its bytes unchanged, and refuses edits, which could only
    // mangle it.
    bool readable() const { return m_readable; }
    // In the encoding and with the header line the hive was read with ("REGEDIT4" when it had none);
    // new lines take the file's first line end, CR LF in a new file.
    std::string serialise() const;

    // True when the key, or any key below it, is in the hive; the root always exists.
    bool keyExists(std::string_view path) const;
    // Adds the key unless it exists; returns whether the hive changed. Throws on an invalid path,
    // as every edit does on a hive that is not readable.
    bool createKey(std::string_view path);
    // The value's type and data; RegType::None when the key or the value is missing. "" is the default value.
    RegValue value(std::string_view path, std::string_view name) const;
    // Set a value, creating the key and replacing a value of that name whatever its type.
    // Throw ERegistryException on an invalid path or a name or text that cannot be written on one line.
    void setDWord(std::string_view path, std::string_view name, std::uint32_t data);
    void setString(std::string_view path, std::string_view name, std::string_view text);

    struct Line;
    struct Entry;
    struct Section;

    Hive();
    ~Hive();
    Hive(Hive&&) noexcept;
    Hive& operator=(Hive&&) noexcept;

private:
    Section* findSection(const std::string& folded);
    Entry* findValue(const std::string& folded, const std::string& foldedName);
    const Entry* findValue(const std::string& folded, const std::string& foldedName) const;
    void setValue(std::string_view path, std::string_view name, std::string line, RegValue value);

    bool m_readable = true;
    std::string m_unreadable; // the bytes of a hive that is not readable
    bool m_utf16 = false;
    std::string m_header; // the header line as read, with its line end; empty when the file had none
    std::string m_newline = "\r\n";
    std::vector<Line> m_preamble;
    std::vector<Section> m_sections;
    std::string m_tail; // the odd last byte of a UTF-16 file
};

// Full path of the current user's hive file.
std::string hivePath();

// An open key of the current user's hive. Every read looks at the file as it is now; every write is
// durable and atomic at once (locked read, change, temporary file, fsync, rename), so processes writing
// different keys never lose each other's values. A hive file that is a symbolic link is written through
// it: its target is replaced. Only a regular file (or a link to one) of at most 1 MB is read: anything
// else (a pipe, a device, a larger file) is a file that cannot be read, which gives no keys and which a
// write leaves as it is, failing. A hive file in neither format gives no keys; a write first moves it
// aside, beside it, as "<name>.unreadable" (".unreadable.1" and on when that is taken), says so on the
// standard error, and then writes a fresh hive. Closing is destroying.
class RegistryKey
{
public:
    // Opens an existing key for reading only; null when it does not exist or the hive cannot be read.
    static std::unique_ptr<RegistryKey> openRead(std::string_view path);
    // Opens a key for writing, creating it and any missing key above it; throws ERegistryException
    // ("Failed to create key '%s'") when that cannot be stored.
    static std::unique_ptr<RegistryKey> openWrite(std::string_view path);

    // RegType::None when the value is missing or the hive cannot be read; never throws.
    RegValue read(std::string_view name) const;
    // Throw ERegistryException "Failed to set data for '%s'" when the value cannot be stored;
    // the file is then as it was. The reason, with the file's path, goes to the standard error.
    void writeDWord(std::string_view name, std::uint32_t data);
    void writeString(std::string_view name, std::string_view text);

    // Sets DWORD values of a key in one write, creating the key and any missing key above it: all of
    // them are stored, or none and the file is as it was. Throws as writeDWord with the first name.
    // Returns the path an unreadable hive file was moved aside to, so the player can be told; empty
    // when none was.
    static std::string writeDWords(std::string_view path,
                                   std::initializer_list<std::pair<std::string_view, std::uint32_t>> values);

    const std::string& path() const { return m_path; }

private:
    explicit RegistryKey(std::string path)
        : m_path(std::move(path))
    {}

    std::string m_path;
};

} // namespace platform
