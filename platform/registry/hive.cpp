#include "platform/registry/registry.h"

#include <cstdio>
#include <optional>

namespace platform {

// A line or a group of lines inside a key: a value (named), or a line kept as it is.
struct Hive::Entry
{
    std::vector<std::string> lines; // exactly as read, without line ends
    bool named = false;
    std::string foldedName;
    RegValue value;
    // A hex continuation cut short by a blank line or the end of the file: a blank line follows it
    // again on output, so the next line is not taken in.
    bool open = false;
};

// A "[...]" line and the entries below it. Only well-formed HKEY_CURRENT_USER keys are valid.
struct Hive::Section
{
    std::string header;
    bool valid = false;
    std::string folded;
    std::vector<Entry> entries;
};

Hive::Hive() = default;
Hive::~Hive() = default;
Hive::Hive(Hive&&) noexcept = default;
Hive& Hive::operator=(Hive&&) noexcept = default;

namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kHeader = "REGEDIT4";

// Upper case in Windows-1251, so Cyrillic names compare as Windows compares them.
unsigned char foldByte(unsigned char c)
{
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 32);
    }
    if (c >= 0xE0) {
        return static_cast<unsigned char>(c - 32);
    }
    switch (c) {
    case 0x90:
        return 0x80;
    case 0x83:
        return 0x81;
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9D:
        return 0x8D;
    case 0x9E:
        return 0x8E;
    case 0x9F:
        return 0x8F;
    case 0xA2:
        return 0xA1;
    case 0xBC:
        return 0xA3;
    case 0xB4:
        return 0xA5;
    case 0xB8:
        return 0xA8;
    case 0xBA:
        return 0xAA;
    case 0xBF:
        return 0xAF;
    case 0xB3:
        return 0xB2;
    case 0xBE:
        return 0xBD;
    default:
        return c;
    }
}

std::string fold(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
    }
    return out;
}

bool startsWithFolded(std::string_view s, std::string_view upperPrefix)
{
    return s.size() >= upperPrefix.size() && fold(s.substr(0, upperPrefix.size())) == upperPrefix;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The path without its leading and trailing backslash; nullopt when a name in it is empty or
// it could not be written on one line.
std::optional<std::string_view> normalisePath(std::string_view path)
{
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    if (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    if (hasLineBreak(path)) {
        return std::nullopt;
    }
    if (!path.empty() && (path.front() == '\\' || path.find("\\\\") != std::string_view::npos)) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> foldPath(std::string_view path)
{
    auto normal = normalisePath(path);
    if (!normal) {
        return std::nullopt;
    }
    return fold(*normal);
}

std::string_view requirePath(std::string_view path)
{
    auto normal = normalisePath(path);
    if (!normal) {
        throw ERegistryException("Invalid key name '" + std::string(path) + "'");
    }
    return *normal;
}

// Reads a quoted text with \\ and \" escapes from s[pos] == '"'; pos ends past the closing quote.
bool readQuoted(std::string_view s, std::size_t& pos, std::string& out)
{
    ++pos;
    while (pos < s.size()) {
        const char c = s[pos++];
        if (c == '"') {
            return true;
        }
        if (c == '\\') {
            if (pos >= s.size() || (s[pos] != '\\' && s[pos] != '"')) {
                return false;
            }
            out += s[pos++];
        } else {
            out += c;
        }
    }
    return false;
}

std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string nameField(std::string_view name)
{
    return name.empty() ? std::string("@") : quote(name);
}

bool parseDWord(std::string_view digits, std::uint32_t& out)
{
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    std::uint32_t v = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') {
            d = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            d = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            d = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        v = v << 4 | d;
    }
    out = v;
    return true;
}

// A value line ("name"=data or @=data); anything else stays an unnamed line. Returns whether
// hex data may continue on the next lines.
bool parseEntry(const std::string& line, Hive::Entry& entry)
{
    entry.lines.push_back(line);
    std::string name;
    std::size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] != '"' || !readQuoted(line, pos, name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') {
        return false;
    }
    entry.named = true;
    entry.foldedName = fold(name);
    entry.value.type = RegType::Other;
    const std::string_view data = std::string_view(line).substr(pos + 1);
    if (!data.empty() && data[0] == '"') {
        std::size_t at = 0;
        std::string text;
        if (readQuoted(data, at, text) && at == data.size()) {
            entry.value.type = RegType::String;
            entry.value.text = std::move(text);
        }
        return false;
    }
    if (startsWithFolded(data, "DWORD:")) {
        if (parseDWord(data.substr(6), entry.value.dword)) {
            entry.value.type = RegType::DWord;
        }
        return false;
    }
    return startsWithFolded(data, "HEX");
}

Hive::Section parseHeader(const std::string& line)
{
    Hive::Section section;
    section.header = line;
    if (line.size() < 2 || line.back() != ']') {
        return section;
    }
    const std::string_view inner = std::string_view(line).substr(1, line.size() - 2);
    if (!startsWithFolded(inner, kRoot)) {
        return section;
    }
    const std::string_view rest = inner.substr(kRoot.size());
    if (!rest.empty() && rest[0] != '\\') {
        return section;
    }
    if (auto folded = foldPath(rest)) {
        section.valid = true;
        section.folded = std::move(*folded);
    }
    return section;
}

Hive::Section newSection(std::string_view normalPath)
{
    Hive::Section section;
    section.header = "[" + std::string(kRoot) + (normalPath.empty() ? "" : "\\") + std::string(normalPath) + "]";
    section.valid = true;
    section.folded = fold(normalPath);
    return section;
}

std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = next;
    }
    return lines;
}

} // namespace

Hive Hive::parse(std::string_view bytes)
{
    Hive hive;
    const std::vector<std::string> lines = splitLines(bytes);
    std::size_t i = 0;
    if (!lines.empty() && lines[0] == kHeader) {
        i = 1;
    }
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            continue;
        }
        if (line[0] == '[') {
            hive.m_sections.push_back(parseHeader(line));
            continue;
        }
        if (hive.m_sections.empty()) {
            hive.m_preamble.push_back(line);
            continue;
        }
        Entry entry;
        if (parseEntry(line, entry)) {
            while (entry.lines.back().ends_with('\\')) {
                if (i + 1 >= lines.size() || lines[i + 1].empty()) {
                    entry.open = true;
                    break;
                }
                entry.lines.push_back(lines[++i]);
            }
        }
        hive.m_sections.back().entries.push_back(std::move(entry));
    }
    return hive;
}

std::string Hive::serialise() const
{
    std::string out(kHeader);
    out += "\r\n";
    for (const std::string& line : m_preamble) {
        out += line;
        out += "\r\n";
    }
    for (const Section& section : m_sections) {
        out += "\r\n";
        out += section.header;
        out += "\r\n";
        for (const Entry& entry : section.entries) {
            for (const std::string& line : entry.lines) {
                out += line;
                out += "\r\n";
            }
            if (entry.open) {
                out += "\r\n";
            }
        }
    }
    if (!m_sections.empty()) {
        out += "\r\n";
    }
    return out;
}

bool Hive::keyExists(std::string_view path) const
{
    const auto folded = foldPath(path);
    if (!folded) {
        return false;
    }
    if (folded->empty()) {
        return true;
    }
    for (const Section& section : m_sections) {
        if (section.valid && section.folded.starts_with(*folded) &&
            (section.folded.size() == folded->size() || section.folded[folded->size()] == '\\')) {
            return true;
        }
    }
    return false;
}

Hive::Section* Hive::findSection(const std::string& folded)
{
    Section* found = nullptr;
    for (Section& section : m_sections) {
        if (section.valid && section.folded == folded) {
            found = &section;
        }
    }
    return found;
}

const Hive::Entry* Hive::findValue(const std::string& folded, const std::string& foldedName) const
{
    const Entry* found = nullptr;
    for (const Section& section : m_sections) {
        if (!section.valid || section.folded != folded) {
            continue;
        }
        // A later definition wins, as it would when the file is imported.
        for (const Entry& entry : section.entries) {
            if (entry.named && entry.foldedName == foldedName) {
                found = &entry;
            }
        }
    }
    return found;
}

Hive::Entry* Hive::findValue(const std::string& folded, const std::string& foldedName)
{
    return const_cast<Entry*>(std::as_const(*this).findValue(folded, foldedName));
}

bool Hive::createKey(std::string_view path)
{
    const std::string_view normal = requirePath(path);
    if (keyExists(normal)) {
        return false;
    }
    m_sections.push_back(newSection(normal));
    return true;
}

RegValue Hive::value(std::string_view path, std::string_view name) const
{
    const auto folded = foldPath(path);
    if (!folded) {
        return {};
    }
    const Entry* entry = findValue(*folded, fold(name));
    return entry ? entry->value : RegValue{};
}

void Hive::setValue(std::string_view path, std::string_view name, std::string line, RegValue value)
{
    const std::string_view normal = requirePath(path);
    if (hasLineBreak(name)) {
        throw ERegistryException("Invalid value name");
    }
    const std::string folded = fold(normal);
    const std::string foldedName = fold(name);
    Entry* entry = findValue(folded, foldedName);
    if (!entry) {
        Section* section = findSection(folded);
        if (!section) {
            m_sections.push_back(newSection(normal));
            section = &m_sections.back();
        }
        section->entries.emplace_back();
        entry = &section->entries.back();
        entry->named = true;
        entry->foldedName = foldedName;
    }
    entry->lines.assign(1, std::move(line));
    entry->value = std::move(value);
    entry->open = false;
}

void Hive::setDWord(std::string_view path, std::string_view name, std::uint32_t data)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(data));
    setValue(path, name, nameField(name) + "=dword:" + digits, RegValue{RegType::DWord, data, {}});
}

void Hive::setString(std::string_view path, std::string_view name, std::string_view text)
{
    if (hasLineBreak(text)) {
        throw ERegistryException("Invalid string data");
    }
    setValue(path, name, nameField(name) + "=" + quote(text), RegValue{RegType::String, 0, std::string(text)});
}

} // namespace platform
