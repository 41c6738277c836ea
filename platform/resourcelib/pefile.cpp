/*
 * Finds every resource in a Windows PE image given as bytes and reports where its data lies in the
 * file. parseResources checks the two header signatures, reads the COFF and optional headers to
 * find the section table and the resource directory's RVA, then hands the section holding that RVA
 * to a TreeWalker. Every read goes through Reader, so a truncated or hostile image ends the parse
 * instead of reading past the buffer. Malformed headers give std::nullopt; a valid image without
 * resources gives an empty vector. Names in the tree are turned into upper-case UTF-8 by
 * upperUtf8FromUtf16.
 */
#include "platform/resourcelib/pefile.h"
#include "platform/common/littleendian.h"

namespace platform::pe {
namespace {

constexpr std::uint16_t kMagicPe32 = 0x10b;
constexpr std::uint16_t kMagicPe32Plus = 0x20b;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

// Bounds-checked little-endian reads over the image; every read says whether it fitted.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {}

    std::size_t size() const { return m_bytes.size(); }

    bool fits(std::uint64_t offset, std::uint64_t length) const
    {
        // Written as two comparisons so offset + length never has to be computed and cannot wrap;
        // an offset equal to the size fits only a zero length.
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    bool u16(std::uint64_t offset, std::uint16_t& out) const
    {
        if (!fits(offset, 2))
            return false;
        out = ReadLE16(m_bytes.data() + offset);
        return true;
    }

    bool u32(std::uint64_t offset, std::uint32_t& out) const
    {
        if (!fits(offset, 4))
            return false;
        out = ReadLE32(m_bytes.data() + offset);
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

struct Section
{
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// Maps an RVA range to a file offset; the whole range must lie in one section's raw data.
bool rvaToOffset(const std::vector<Section>& sections, std::uint32_t rva, std::uint32_t length, std::uint64_t& out)
{
    for (const Section& s : sections) {
        if (rva < s.virtualAddress)
            continue;
        // Widened to 64 bits so delta + length cannot wrap; the range is checked against raw size
        // only. Example: VA 0x1000, rawSize 0x200, rva 0x1100, length 0x100 gives delta 0x100,
        // which fits exactly, and the offset is rawOffset + 0x100.
        const std::uint64_t delta = std::uint64_t(rva) - s.virtualAddress;
        if (delta + length > s.rawSize)
            continue;
        out = s.rawOffset + delta;
        return true;
    }
    return false;
}

// Walks the three-level tree (type, name, language). Offsets inside the tree are relative to its
// start and must stay within the resource section. The depth is fixed, and the bytes read for
// directories and names are charged against a budget of twice the section's size, so a looping or
// overlapping tree ends quickly while an honest one (which may share a directory) is read whole.
class TreeWalker
{
public:
    TreeWalker(const Reader& reader, const std::vector<Section>& sections, std::uint64_t base, std::uint64_t limit)
        : m_reader(reader)
        , m_sections(sections)
        , m_base(base)
        , m_limit(limit)
        , m_budget(2 * limit)
    {}

    std::vector<ResourceEntry> walk()
    {
        ResourceEntry path;
        directory(0, 0, path);
        // Meant for one call: the budget is spent and the results are moved out.
        return std::move(m_found);
    }

private:
    bool inTree(std::uint64_t offset, std::uint64_t length) const
    {
        // A tree offset must stay both within the resource section from the root and within the
        // image.
        return offset <= m_limit && length <= m_limit - offset && m_reader.fits(m_base + offset, length);
    }

    void directory(std::uint32_t offset, int level, ResourceEntry& path)
    {
        // Level 0 holds types, 1 names, 2 languages; anything deeper is ignored. The u16 results
        // below need no check, as the header's 16 bytes were just bounded.
        if (level > 2 || !inTree(offset, kDirectoryHeaderSize) || !charge(kDirectoryHeaderSize))
            return;
        std::uint16_t named = 0;
        std::uint16_t numbered = 0;
        m_reader.u16(m_base + offset + 12, named);
        m_reader.u16(m_base + offset + 14, numbered);
        // Summed in 64 bits; the whole entry array is bounded and charged before any entry is
        // read.
        const std::uint64_t count = std::uint64_t(named) + numbered;
        const std::uint64_t first = std::uint64_t(offset) + kDirectoryHeaderSize;
        if (!inTree(first, count * kDirectoryEntrySize) || !charge(count * kDirectoryEntrySize))
            return;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = m_base + first + i * kDirectoryEntrySize;
            std::uint32_t nameField = 0;
            std::uint32_t target = 0;
            m_reader.u32(at, nameField);
            m_reader.u32(at + 4, target);
            ResKey key;
            // An entry whose name cannot be read is skipped, not its whole directory.
            if (!readKey(nameField, key))
                continue;
            // The one path object is overwritten level by level, so each pushed entry carries the
            // type and name of the branch it was found under. A named language is skipped.
            if (level == 0)
                path.type = key;
            else if (level == 1)
                path.name = key;
            else if (key.isNumber)
                path.language = key.number;
            else
                continue;
            // The high bit marks a subdirectory: the upper levels follow only subdirectories, the
            // language level only data entries.
            if (level < 2) {
                if (target & kHighBit)
                    directory(target & ~kHighBit, level + 1, path);
            } else if (!(target & kHighBit)) {
                dataEntry(target, path);
            }
        }
    }

    bool charge(std::uint64_t bytes)
    {
        // Refusing leaves the budget untouched, so a smaller later read may still pass.
        if (bytes > m_budget)
            return false;
        m_budget -= bytes;
        return true;
    }

    bool readKey(std::uint32_t field, ResKey& key)
    {
        // A plain field is a numeric id in its low 16 bits.
        if (!(field & kHighBit)) {
            key.isNumber = true;
            key.number = static_cast<std::uint16_t>(field & 0xffff);
            return true;
        }
        const std::uint64_t offset = field & ~kHighBit;
        std::uint16_t length = 0;
        // The length is read before its units are bounded; widening to 64 bits keeps length * 2
        // from wrapping. A name of 4 units charges 2 + 8 = 10 bytes.
        if (!inTree(offset, 2) || !m_reader.u16(m_base + offset, length) || !inTree(offset + 2, length * 2ull) ||
            !charge(2 + length * 2ull))
            return false;
        std::vector<std::uint16_t> units(length);
        for (std::uint16_t i = 0; i < length; ++i)
            m_reader.u16(m_base + offset + 2 + i * 2ull, units[i]);
        key.isNumber = false;
        key.name = upperUtf8FromUtf16(units);
        return true;
    }

    void dataEntry(std::uint32_t offset, ResourceEntry& path)
    {
        // The entry sits at a tree offset, but the RVA it holds is mapped through all sections, so
        // data may lie outside the resource section.
        if (!inTree(offset, kDataEntrySize))
            return;
        std::uint32_t rva = 0;
        std::uint32_t size = 0;
        m_reader.u32(m_base + offset, rva);
        m_reader.u32(m_base + offset + 4, size);
        std::uint64_t fileOffset = 0;
        if (!rvaToOffset(m_sections, rva, size, fileOffset) || !m_reader.fits(fileOffset, size))
            return;
        path.offset = static_cast<std::uint32_t>(fileOffset);
        path.size = size;
        m_found.push_back(path);
    }

    const Reader& m_reader;
    const std::vector<Section>& m_sections;
    std::uint64_t m_base;
    std::uint64_t m_limit;
    std::uint64_t m_budget;
    std::vector<ResourceEntry> m_found;
};

} // namespace

// Surrogate pairs combine into one code point; an unpaired surrogate becomes U+FFFD. Example:
// 0xD801 0xDC00 gives 0x10000 + (1 << 10) = 0x10400, written as four bytes.
std::string upperUtf8FromUtf16(std::span<const std::uint16_t> text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = 0xfffd;
        }
        // Only ASCII letters are upper-cased; every other character keeps its case.
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::optional<std::vector<ResourceEntry>> parseResources(std::span<const std::uint8_t> image)
{
    const Reader r(image);
    std::uint16_t mz = 0;
    std::uint32_t peOffset = 0;
    // The 32-bit value at 0x3c is the file offset of the PE signature.
    if (!r.u16(0, mz) || mz != 0x5a4d || !r.u32(0x3c, peOffset))
        return std::nullopt;
    std::uint32_t signature = 0;
    if (!r.u32(peOffset, signature) || signature != 0x00004550)
        return std::nullopt;

    // The COFF header follows the 4-byte signature: section count at +2, optional header size at
    // +16, and the optional header starts 20 bytes in.
    const std::uint64_t coff = std::uint64_t(peOffset) + 4;
    std::uint16_t sectionCount = 0;
    std::uint16_t optionalSize = 0;
    if (!r.u16(coff + 2, sectionCount) || !r.u16(coff + 16, optionalSize))
        return std::nullopt;
    const std::uint64_t optional = coff + 20;
    std::uint16_t magic = 0;
    // The whole declared optional header must lie in the image, so later reads inside it need only
    // stay below optionalSize.
    if (!r.fits(optional, optionalSize) || !r.u16(optional, magic))
        return std::nullopt;
    // PE32+ widens earlier fields, so the directory count lies 16 bytes later; the offset is
    // relative to the optional header.
    std::uint64_t directoryCountAt = 0;
    if (magic == kMagicPe32)
        directoryCountAt = 92;
    else if (magic == kMagicPe32Plus)
        directoryCountAt = 108;
    else
        return std::nullopt;
    std::uint32_t directoryCount = 0;
    if (directoryCountAt + 4 > optionalSize || !r.u32(optional + directoryCountAt, directoryCount))
        return std::nullopt;

    // The table follows the optional header by its declared size, not a fixed one.
    const std::uint64_t sectionTable = optional + optionalSize;
    if (!r.fits(sectionTable, std::uint64_t(sectionCount) * kSectionHeaderSize))
        return std::nullopt;
    std::vector<Section> sections(sectionCount);
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = sectionTable + i * kSectionHeaderSize;
        Section& s = sections[i];
        r.u32(at + 12, s.virtualAddress);
        r.u32(at + 16, s.rawSize);
        r.u32(at + 20, s.rawOffset);
        // A section whose data lies beyond the end means a truncated or damaged file.
        if (s.rawSize != 0 && !r.fits(s.rawOffset, s.rawSize))
            return std::nullopt;
    }

    std::vector<ResourceEntry> found;
    // Each directory entry is 8 bytes (RVA, then size); the RVA of entry 2 is read.
    const std::uint64_t directoryAt = directoryCountAt + 4 + kResourceDirectoryIndex * 8;
    std::uint32_t resourceRva = 0;
    // Too few directories or a zero RVA is a valid image with nothing to report, hence an empty
    // vector rather than nullopt.
    if (directoryCount <= kResourceDirectoryIndex || directoryAt + 8 > optionalSize ||
        !r.u32(optional + directoryAt, resourceRva) || resourceRva == 0)
        return found; // a library without resources

    // The tree may reach anywhere in the section that holds its root.
    for (const Section& s : sections) {
        // Only the first section whose raw data holds the root is walked; the limit is the raw
        // bytes left from the root to the section's end. With no such section the result stays
        // empty.
        if (resourceRva < s.virtualAddress || resourceRva - s.virtualAddress >= s.rawSize)
            continue;
        const std::uint32_t delta = resourceRva - s.virtualAddress;
        TreeWalker walker(r, sections, std::uint64_t(s.rawOffset) + delta, s.rawSize - delta);
        found = walker.walk();
        break;
    }
    return found;
}

} // namespace platform::pe
