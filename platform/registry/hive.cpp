#include "platform/registry/registry.h"

#include "platform/codepage/codepage.h"

#include <cstdio>
#include <optional>
#include <unordered_map>

namespace platform {

// One line of the file, without its line end.
struct Hive::Line
{
    std::string text; // Windows-1251
    // The code units of a line of a UTF-16 file that Windows-1251 cannot hold (text has '?' in their
    // place): it is written back as it was and never read as a key or a value.
    std::u16string wide;
    std::string end; // "\r\n", "\n" or "\r" as read; empty for a new line or one cut by the end of the file

    bool opaque() const { return !wide.empty(); }
    bool blank() const { return text.empty() && wide.empty(); }
};

// A line or a group of lines inside a key: a value (named), or a line kept as it is.
struct Hive::Entry
{
    std::vector<Line> lines; // exactly as read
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
    Line header;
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
constexpr std::string_view kHeader4 = "REGEDIT4";                             // Windows-1251
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00"; // UTF-16 LE
constexpr std::string_view kByteOrderMark = "\xFF\xFE";

// The Windows-1251 byte of a character, when the code page holds it.
std::optional<char> toCp1251(char16_t c)
{
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    static const std::unordered_map<char16_t, char> bytes = [] {
        std::unordered_map<char16_t, char> map;
        for (int b = 0x80; b < 0x100; ++b) {
            map.emplace(Cp1251ToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        }
        return map;
    }();
    const auto found = bytes.find(c);
    return found == bytes.end() ? std::nullopt : std::optional<char>(found->second);
}

// A line of a UTF-16 file in the store's Windows-1251, or kept whole when the code page cannot hold it.
Hive::Line fromUtf16(std::u16string units, std::string end)
{
    Hive::Line line;
    line.end = std::move(end);
    bool whole = true;
    for (char16_t c : units) {
        const std::optional<char> byte = toCp1251(c);
        line.text += byte.value_or('?');
        whole = whole && byte;
    }
    if (!whole) {
        line.wide = std::move(units);
    }
    return line;
}

// The file's bytes: Windows-1251 text as it is, or each character in UTF-16 LE after a byte-order mark.
class Writer
{
public:
    Writer(bool utf16, std::string newline)
        : m_utf16(utf16)
        , m_newline(std::move(newline))
    {
        if (m_utf16) {
            m_bytes = kByteOrderMark;
        }
    }

    void line(const Hive::Line& line)
    {
        if (line.opaque()) {
            for (char16_t c : line.wide) {
                unit(c);
            }
        } else {
            put(line.text);
        }
        end(line.blank(), line.end.empty() ? m_newline : line.end);
    }
    void line(std::string_view text)
    {
        put(text);
        end(text.empty(), m_newline);
    }
    std::string take() { return std::move(m_bytes); }

private:
    // A blank line ending in LF right after a line ending in CR would read back as one CR LF.
    void end(bool blank, const std::string& lineEnd)
    {
        put(blank && m_afterCr && lineEnd == "\n" ? "\r\n" : lineEnd);
        m_afterCr = lineEnd == "\r";
    }
    void put(std::string_view text)
    {
        if (!m_utf16) {
            m_bytes += text;
            return;
        }
        for (char c : text) {
            unit(Cp1251ToUnicode(static_cast<unsigned char>(c)));
        }
    }
    void unit(char16_t c)
    {
        m_bytes += static_cast<char>(c & 0xFF);
        m_bytes += static_cast<char>(c >> 8);
    }

    bool m_utf16;
    std::string m_newline;
    std::string m_bytes;
    bool m_afterCr = false;
};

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

// Where the data of a value line ("name"=data or @=data) starts; npos when the line is no value.
std::size_t dataStart(const std::string& line, std::string& name)
{
    std::size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] != '"' || !readQuoted(line, pos, name)) {
        return std::string::npos;
    }
    if (pos >= line.size() || line[pos] != '=') {
        return std::string::npos;
    }
    return pos + 1;
}

// The data of a hex(4): value, the other spelling of a REG_DWORD: four bytes, little-endian, which
// may run on over lines ending in a backslash.
std::optional<std::uint32_t> hexDWord(const std::vector<Hive::Line>& lines, std::size_t at)
{
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view part = lines[k].text;
        if (k == 0) {
            part.remove_prefix(at);
        }
        if (k + 1 < lines.size()) {
            part.remove_suffix(1);
        }
        joined += part;
    }
    std::uint32_t value = 0;
    int count = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t comma = joined.find(',', pos);
        std::string_view token = std::string_view(joined).substr(pos, comma - pos);
        while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) {
            token.remove_prefix(1);
        }
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) {
            token.remove_suffix(1);
        }
        std::uint32_t byte = 0;
        if (count == 4 || token.size() > 2 || !parseDWord(token, byte)) {
            return std::nullopt;
        }
        value |= byte << (8 * count++);
        if (comma == std::string::npos) {
            break;
        }
        pos = comma + 1;
    }
    if (count != 4) {
        return std::nullopt;
    }
    return value;
}

RegValue readData(const std::vector<Hive::Line>& lines, std::size_t at)
{
    const std::string_view data = std::string_view(lines.front().text).substr(at);
    RegValue value;
    value.type = RegType::Other;
    if (!data.empty() && data[0] == '"') {
        std::size_t end = 0;
        std::string text;
        if (readQuoted(data, end, text) && end == data.size()) {
            value.type = RegType::String;
            value.text = std::move(text);
        }
    } else if (startsWithFolded(data, "DWORD:")) {
        if (parseDWord(data.substr(6), value.dword)) {
            value.type = RegType::DWord;
        }
    } else if (startsWithFolded(data, "HEX(4):")) {
        if (const auto dword = hexDWord(lines, at + 7)) {
            value.type = RegType::DWord;
            value.dword = *dword;
        }
    }
    return value;
}

// A value with the lines its hex data runs on over, or a line kept as it is; i ends at its last line.
Hive::Entry readEntry(std::vector<Hive::Line>& lines, std::size_t& i)
{
    Hive::Entry entry;
    entry.lines.push_back(std::move(lines[i]));
    std::string name;
    const std::string& first = entry.lines.front().text;
    const std::size_t at = entry.lines.front().opaque() ? std::string::npos : dataStart(first, name);
    if (at == std::string::npos) {
        return entry;
    }
    entry.named = true;
    entry.foldedName = fold(name);
    if (startsWithFolded(std::string_view(first).substr(at), "HEX")) {
        while (entry.lines.back().text.ends_with('\\')) {
            if (i + 1 >= lines.size() || lines[i + 1].blank()) {
                entry.open = true;
                break;
            }
            entry.lines.push_back(std::move(lines[++i]));
        }
    }
    entry.value = readData(entry.lines, at);
    return entry;
}

Hive::Section parseHeader(Hive::Line line)
{
    Hive::Section section;
    section.header = std::move(line);
    const std::string& text = section.header.text;
    if (section.header.opaque() || text.size() < 2 || text.back() != ']') {
        return section;
    }
    const std::string_view inner = std::string_view(text).substr(1, text.size() - 2);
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
    section.header.text = "[" + std::string(kRoot) + (normalPath.empty() ? "" : "\\") + std::string(normalPath) + "]";
    section.valid = true;
    section.folded = fold(normalPath);
    return section;
}

// Lines end at CR LF, LF or CR alone; each keeps its own line end.
template <class Char>
std::vector<std::pair<std::basic_string<Char>, std::string>> splitLines(std::basic_string_view<Char> text)
{
    std::vector<std::pair<std::basic_string<Char>, std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != Char('\r') && text[end] != Char('\n')) {
            ++end;
        }
        std::string lineEnd;
        if (end < text.size()) {
            const bool crlf = text[end] == Char('\r') && end + 1 < text.size() && text[end + 1] == Char('\n');
            lineEnd = crlf ? "\r\n" : text[end] == Char('\r') ? "\r" : "\n";
        }
        lines.emplace_back(text.substr(start, end - start), lineEnd);
        start = end + lineEnd.size();
    }
    return lines;
}

// The lines of a file: UTF-16 LE after a byte-order mark (an odd last byte goes to tail), else 8-bit.
std::vector<Hive::Line> readLines(std::string_view bytes, bool& utf16, std::string& tail)
{
    std::vector<Hive::Line> lines;
    utf16 = bytes.starts_with(kByteOrderMark);
    if (!utf16) {
        for (auto& [text, end] : splitLines(bytes)) {
            lines.push_back(Hive::Line{std::move(text), {}, std::move(end)});
        }
        return lines;
    }
    bytes.remove_prefix(kByteOrderMark.size());
    if (bytes.size() % 2 != 0) {
        tail = bytes.back();
        bytes.remove_suffix(1);
    }
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) {
        units[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                         static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    }
    for (auto& [text, end] : splitLines(std::u16string_view(units))) {
        lines.push_back(fromUtf16(std::move(text), std::move(end)));
    }
    return lines;
}

// Bytes in one of the two formats: UTF-16 LE after its byte-order mark, or 8-bit text. Another
// byte-order mark (UTF-16 BE, UTF-8, UTF-32 LE, whose mark begins as UTF-16 LE's does) or a NUL byte
// in 8-bit text means an encoding or a file of another kind, which no edit could keep whole.
bool inKnownFormat(std::string_view bytes)
{
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        return false;
    }
    if (bytes.starts_with(kByteOrderMark)) {
        return true;
    }
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xEF\xBB\xBF")) {
        return false;
    }
    return bytes.find('\0') == std::string_view::npos;
}

} // namespace

Hive Hive::parse(std::string_view bytes)
{
    Hive hive;
    if (!inKnownFormat(bytes)) {
        hive.m_readable = false;
        hive.m_unreadable = bytes;
        return hive;
    }
    std::vector<Line> lines = readLines(bytes, hive.m_utf16, hive.m_tail);
    for (const Line& line : lines) {
        if (!line.end.empty()) {
            hive.m_newline = line.end;
            break;
        }
    }
    std::size_t i = 0;
    if (!lines.empty() && !lines[0].opaque() && (lines[0].text == kHeader4 || lines[0].text == kHeader5)) {
        hive.m_header = lines[0].text + (lines[0].end.empty() ? hive.m_newline : lines[0].end);
        i = 1;
    }
    for (; i < lines.size(); ++i) {
        Line& line = lines[i];
        const bool header = !line.blank() && line.text[0] == '[';
        if (hive.m_sections.empty() && !header) {
            // Blank lines too: what comes before the first key is kept as it stands.
            hive.m_preamble.push_back(std::move(line));
        } else if (header) {
            hive.m_sections.push_back(parseHeader(std::move(line)));
        } else if (!line.blank()) {
            hive.m_sections.back().entries.push_back(readEntry(lines, i));
        }
    }
    return hive;
}

std::string Hive::serialise() const
{
    if (!m_readable) {
        return m_unreadable;
    }
    Writer out(m_utf16, m_newline);
    if (m_header.empty()) {
        out.line(m_utf16 ? kHeader5 : kHeader4);
    } else {
        Line header;
        header.text = m_header.substr(0, m_header.find_first_of("\r\n"));
        header.end = m_header.substr(header.text.size());
        out.line(header);
    }
    for (const Line& line : m_preamble) {
        out.line(line);
    }
    for (std::size_t k = 0; k < m_sections.size(); ++k) {
        // A blank line before each key; one that ends the preamble is that line.
        if (k > 0 || m_preamble.empty() || !m_preamble.back().blank()) {
            out.line("");
        }
        out.line(m_sections[k].header);
        for (const Entry& entry : m_sections[k].entries) {
            for (const Line& line : entry.lines) {
                out.line(line);
            }
            if (entry.open) {
                out.line("");
            }
        }
    }
    if (!m_sections.empty()) {
        out.line("");
    }
    return out.take() + m_tail;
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
    if (!m_readable) {
        throw ERegistryException("The hive cannot be read");
    }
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
    if (!m_readable) {
        throw ERegistryException("The hive cannot be read");
    }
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
    entry->lines.assign(1, Line{std::move(line), {}, {}});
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
