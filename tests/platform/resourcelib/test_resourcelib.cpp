// Guards the PE resource reader: lookups by name, number and case, handles, and damaged files.

#include "platform/resourcelib/pefile.h"
#include "platform/resourcelib/resourcelib.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One resource to build; each of its two keys is either a number or a UTF-16 string, picked by the
// matching flag.
struct Item
{
    // When true, typeNumber is written as the type key and typeName is ignored; when false,
    // typeName is stored as a length-prefixed string.
    bool typeIsNumber;
    std::uint16_t typeNumber;
    std::u16string typeName;
    bool nameIsNumber;
    std::uint16_t nameNumber;
    std::u16string name;
    std::string data;
};

// A hand-built PE32 file with one ".rsrc" section, and where its parts lie, so cases can damage them.
struct Fixture
{
    // The whole image as it would sit on disk; cases damage it in place before loading.
    std::vector<std::uint8_t> bytes;
    // File offset of the "PE\0\0" signature, which build writes into offset 0x3c of the header.
    std::size_t peOffset = 0x40;
    // The 4-byte signature plus the 20-byte file header put the optional header 24 bytes past
    // peOffset.
    std::size_t optional = 0x40 + 24;
    // The single section header follows the 224-byte optional header that build declares.
    std::size_t sectionHeader = 0x40 + 24 + 224;
    // File offset of the section's raw data; tree offsets are relative to this, so a tree offset
    // of 32 sits at file offset 0x220.
    std::size_t raw = 0x200;
    // Virtual address of the section; data entries hold rva plus their tree offset, not file
    // offsets.
    std::uint32_t rva = 0x1000;
    // File offsets, one per item.
    std::vector<std::size_t> rootEntry, nameDir, langDir, dataEntry, nameString;

    // Writes v little-endian, low byte first; the caller must keep at + 1 inside bytes.
    void put16(std::size_t at, std::uint16_t v)
    {
        bytes[at] = v & 0xff;
        bytes[at + 1] = v >> 8;
    }
    // Writes v little-endian: 0x12345678 becomes 78 56 34 12 at at..at+3.
    void put32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = (v >> (8 * i)) & 0xff;
    }
};

// Each item gets its own root entry and its own name and language directories: simple, and still a valid tree.
Fixture build(const std::vector<Item>& items)
{
    // Layout is planned first as offsets relative to the section, then the image is sized and
    // filled in one pass.
    Fixture f;
    const std::size_t n = items.size();
    // The root directory is a 16-byte header followed by one 8-byte entry per item; for two items
    // the first subdirectory starts at 32.
    std::size_t at = 16 + 8 * n; // tree offsets, relative to the section
    std::vector<std::size_t> nameDirs, langDirs, entries, typeStrings, nameStrings, datas;
    // Each name and language directory holds exactly one entry (16 + 8 = 24 bytes) and each data
    // entry takes 16; for two items this runs 32, 56, 80 and then 96, 120, 144, ending at 160.
    for (std::size_t i = 0; i < n; ++i) {
        nameDirs.push_back(at);
        at += 24;
        langDirs.push_back(at);
        at += 24;
        entries.push_back(at);
        at += 16;
    }
    // Both strings of every item get space even when the key is a number; an empty string still
    // takes its 2-byte length.
    for (const Item& item : items) {
        typeStrings.push_back(at);
        at += 2 + 2 * item.typeName.size();
        nameStrings.push_back(at);
        at += 2 + 2 * item.name.size();
        // Rounds up to a multiple of 4, e.g. 174 becomes 176, so the next item's strings and the
        // data start aligned.
        at = (at + 3) & ~std::size_t(3);
    }
    for (const Item& item : items) {
        datas.push_back(at);
        // Each data block is padded to 4 bytes: "first" at 200 ends at 205 and the next block
        // starts at 208.
        at = (at + item.data.size() + 3) & ~std::size_t(3);
    }
    // The raw data is rounded up to 512 bytes; the standard two-item tree ends at 220, so the
    // section is 512 bytes and the image 1024.
    const std::size_t sectionSize = (at + 0x1ff) & ~std::size_t(0x1ff);
    // Zero-filling leaves every header field and reserved word that build does not write at zero.
    f.bytes.assign(f.raw + sectionSize, 0);

    f.bytes[0] = 'M';
    f.bytes[1] = 'Z';
    // Offset 0x3c of the MZ header tells a reader where the PE signature lies.
    f.put32(0x3c, std::uint32_t(f.peOffset));
    std::memcpy(&f.bytes[f.peOffset], "PE\0\0", 4);
    f.put16(f.peOffset + 4, 0x14c);
    // Exactly one section, the one whose header is written below.
    f.put16(f.peOffset + 6, 1);
    // Declared optional header size; the section table is found this many bytes after the optional
    // header starts.
    f.put16(f.peOffset + 20, 224);
    f.put16(f.peOffset + 22, 0x2102);
    // PE32 magic; the damage table swaps it for a ROM image value and for the PE32+ value.
    f.put16(f.optional, 0x10b);
    // Sixteen data directories are declared, so index 2, the resource directory, exists.
    f.put32(f.optional + 92, 16);
    // Resource directory entry (index 2, 8 bytes each, hence +16): its RVA, and at +20 the
    // unrounded tree size.
    f.put32(f.optional + 96 + 16, f.rva);
    f.put32(f.optional + 96 + 20, std::uint32_t(at));
    std::memcpy(&f.bytes[f.sectionHeader], ".rsrc", 5);
    // Virtual size is the exact tree length, while the raw size at +16 is the rounded sectionSize.
    f.put32(f.sectionHeader + 8, std::uint32_t(at));
    f.put32(f.sectionHeader + 12, f.rva);
    f.put32(f.sectionHeader + 16, std::uint32_t(sectionSize));
    f.put32(f.sectionHeader + 20, std::uint32_t(f.raw));

    const std::size_t r = f.raw;
    // The item count goes into the root header's second count field at +14, the one for numbered
    // entries.
    f.put16(r + 14, std::uint16_t(n));
    // Writes one directory entry key: a number stays below the high bit, while a name sets the
    // high bit and points to a count of UTF-16 units followed by the units.
    auto key = [&](std::size_t entryAt, bool isNumber, std::uint16_t number, const std::u16string& text,
                   std::size_t stringAt) {
        if (isNumber) {
            f.put32(entryAt, number);
            return;
        }
        f.put32(entryAt, 0x80000000u | std::uint32_t(stringAt));
        f.put16(r + stringAt, std::uint16_t(text.size()));
        for (std::size_t c = 0; c < text.size(); ++c)
            f.put16(r + stringAt + 2 + 2 * c, text[c]);
    };
    // Links root entry → name directory → language directory → data entry → data for one item;
    // subdirectory links set the high bit, the final link to the data entry does not.
    for (std::size_t i = 0; i < n; ++i) {
        const Item& item = items[i];
        // Root entries are packed right after the 16-byte root header, in item order.
        const std::size_t rootEntry = r + 16 + 8 * i;
        key(rootEntry, item.typeIsNumber, item.typeNumber, item.typeName, typeStrings[i]);
        f.put32(rootEntry + 4, 0x80000000u | std::uint32_t(nameDirs[i]));
        f.put16(r + nameDirs[i] + 14, 1);
        key(r + nameDirs[i] + 16, item.nameIsNumber, item.nameNumber, item.name, nameStrings[i]);
        f.put32(r + nameDirs[i] + 20, 0x80000000u | std::uint32_t(langDirs[i]));
        f.put16(r + langDirs[i] + 14, 1);
        f.put32(r + langDirs[i] + 16, 1033);
        f.put32(r + langDirs[i] + 20, std::uint32_t(entries[i]));
        // Data entries hold a virtual address: for "first" at tree offset 200 this is 0x1000 + 200
        // = 0x10C8.
        f.put32(r + entries[i], f.rva + std::uint32_t(datas[i]));
        f.put32(r + entries[i] + 4, std::uint32_t(item.data.size()));
        std::memcpy(&f.bytes[r + datas[i]], item.data.data(), item.data.size());
        // These lists hold file offsets (raw added), so damage lambdas can index bytes directly;
        // tree-relative offsets must subtract raw again.
        f.rootEntry.push_back(rootEntry);
        f.nameDir.push_back(r + nameDirs[i]);
        f.langDir.push_back(r + langDirs[i]);
        f.dataEntry.push_back(r + entries[i]);
        f.nameString.push_back(r + nameStrings[i]);
    }
    return f;
}

// Two resources: "Hello" in RCDATA and "Chime" in the named type "WAVE".
Fixture standard()
{
    // Item order fixes the indices the damage cases use: index 0 is "Hello", index 1 is "Chime".
    return build(
        {{true, RT_RCDATA, u"", false, 0, u"Hello", "first"}, {false, 0, u"WAVE", false, 0, u"Chime", "RIFF-second"}});
}

// Collapses every failure, from a null module to an unknown name, into "<missing>" so table rows
// compare one string.
std::string dataOf(HMODULE module, const ResId& name, const ResId& type)
{
    const HRSRC found = FindResource(module, name, type);
    // A failed FindResource or LoadResource must end in a null handle here for the row to read as
    // missing.
    const HGLOBAL handle = LoadResource(module, found);
    if (!handle)
        return "<missing>";
    // The bytes are copied before FreeResource, because after the last release LockResource no
    // longer yields data.
    std::string data(static_cast<const char*>(LockResource(handle)), ResourceSize(handle));
    FreeResource(handle);
    return data;
}

// Reads every byte of every listed resource: a bad bound shows up under the sanitizers.
unsigned touchAll(HMODULE module)
{
    // The sum exists only so the reads are not removed; callers ignore it.
    unsigned sum = 0;
    for (const ResourceEntry& entry : EnumResources(module)) {
        const HGLOBAL handle = LoadResource(module, &entry);
        const auto* data = static_cast<const std::uint8_t*>(LockResource(handle));
        // Reads up to the reported size, so a size larger than the mapped data becomes an
        // out-of-bounds read the sanitizers catch.
        for (std::uint32_t i = 0; i < ResourceSize(handle); ++i)
            sum += data[i];
        FreeResource(handle);
    }
    return sum;
}

using Damage = std::function<void(Fixture&)>;

} // namespace

// Registering the std::function type lets it travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Damage)

class TestResourceLib : public QObject
{
    Q_OBJECT

private slots:
    // Rows check name and type matching: "#N" text means the number N, a bare "7" is a name, names
    // must match in full, and case folding applies to ASCII letters only.
    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "HELLO"
                               << "#10"
                               << "first";
        QTest::newRow("any case") << "hello"
                                  << "#10"
                                  << "first";
        QTest::newRow("named type any case") << "cHiMe"
                                             << "wave"
                                             << "RIFF-second";
        // "#7" finds the entry whose name key is the number 7, not a string.
        QTest::newRow("number as text") << "#7"
                                        << "#10"
                                        << "seven";
        QTest::newRow("wrong type") << "Hello"
                                    << "WAVE"
                                    << "<missing>";
        // Without the leading '#' the text is a name, and no entry is named "7".
        QTest::newRow("number is not a name") << "7"
                                              << "#10"
                                              << "<missing>";
        QTest::newRow("name is not a number") << "#2"
                                              << "#10"
                                              << "<missing>";
        QTest::newRow("prefix only") << "HELL"
                                     << "#10"
                                     << "<missing>";
        // A Cyrillic name that matches exactly is still found.
        QTest::newRow("non-ASCII name") << "Звук"
                                        << "#10"
                                        << "cyrillic";
        // Uppercased Cyrillic does not match, so only ASCII letters compare without case.
        QTest::newRow("ASCII case only") << "ЗВУК"
                                         << "#10"
                                         << "<missing>";
    }
    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // Four items, all under RCDATA except "Chime", so each row's type decides which ones are
        // reachable.
        Fixture f = build({{true, RT_RCDATA, u"", false, 0, u"Hello", "first"},
                           {false, 0, u"WAVE", false, 0, u"Chime", "RIFF-second"},
                           {true, RT_RCDATA, u"", true, 7, u"", "seven"},
                           {true, RT_RCDATA, u"", false, 0, u"Звук", "cyrillic"}});
        const HMODULE module = LoadLibraryFromMemory(f.bytes);
        QVERIFY(module);
        QCOMPARE(QString::fromStdString(dataOf(module, name.toStdString(), type.toStdString())), expected);
        QVERIFY(FreeLibrary(module));
    }

    void numericIds()
    {
        // A bitmap resource with the numeric name 7; the second lookup shows the type takes part
        // in the match.
        const HMODULE module = LoadLibraryFromMemory(build({{true, RT_BITMAP, u"", true, 7, u"", "bits"}}).bytes);
        QCOMPARE(dataOf(module, ResId(std::uint16_t(7)), RT_BITMAP), std::string("bits"));
        QCOMPARE(dataOf(module, ResId(std::uint16_t(7)), RT_RCDATA), std::string("<missing>"));
        // 65536 does not fit 16 bits, so the text stays a name.
        QVERIFY(ResId("#65536").name() == "#65536");
        // A non-digit makes "#12a" a name, and the name is kept uppercased.
        QVERIFY(ResId("#12a").name() == "#12A");
        // Leading zeros are accepted: "#00010" parses as the number 10.
        QCOMPARE(ResId("#00010").number(), std::uint16_t(10));
        FreeLibrary(module);
    }

    void realLibraryFromDisk()
    {
        // The test needs the source tree location from the environment to find the sample library.
        const QString path = qEnvironmentVariable("KVELOR_SOURCE_DIR") + "/tests/fuzz/pefile/corpus/tiny.dll";
        const HMODULE module = LoadLibrary(path.toStdString());
        QVERIFY(module);
        QCOMPARE(EnumResources(module).size(), std::size_t(3));
        QCOMPARE(dataOf(module, "hello", RT_RCDATA), std::string("hello, resources"));
        QCOMPARE(dataOf(module, "#7", "#10"), std::string("seven"));
        QCOMPARE(dataOf(module, "Chime", "Wave").substr(0, 4), std::string("RIFF"));
        // Lookup for the on-disk file is case-insensitive for both name and type, and the size
        // comes from the data entry without loading.
        QCOMPARE(SizeofResource(module, FindResource(module, "CHIME", "WAVE")), std::uint32_t(204));
        QVERIFY(FreeLibrary(module));
    }

    // Each path must make LoadLibrary fail: a missing file, a folder, a non-PE text file and an
    // empty path.
    void unloadable_data()
    {
        QTest::addColumn<QString>("path");
        const QString dir = qEnvironmentVariable("KVELOR_SOURCE_DIR");
        QTest::newRow("missing") << dir + "/tests/no-such-file.dll";
        QTest::newRow("folder") << dir + "/tests";
        QTest::newRow("text file") << dir + "/tests/platform/CMakeLists.txt";
        QTest::newRow("empty path") << QString();
    }
    void unloadable()
    {
        QFETCH(QString, path);
        QVERIFY(!LoadLibrary(path.toStdString()));
    }

    // Resource handles are counted per load, tied to their module, and invalidated when the module
    // is freed.
    void handles()
    {
        const HMODULE module = LoadLibraryFromMemory(standard().bytes);
        const HRSRC hello = FindResource(module, "Hello", RT_RCDATA);
        const HGLOBAL first = LoadResource(module, hello);
        QVERIFY(first != 0);
        // A second load of the same resource returns the same handle and raises its count, so it
        // needs two FreeResource calls.
        QCOMPARE(LoadResource(module, hello), first); // counted, not a second copy
        QVERIFY(FreeResource(first));
        QCOMPARE(ResourceSize(first), std::uint32_t(5)); // one load still holds it
        QVERIFY(FreeResource(first));
        // After the count drops to zero the handle is dead: no data, and a further free fails.
        QVERIFY(!LockResource(first));
        QVERIFY(!FreeResource(first));

        const HGLOBAL again = LoadResource(module, hello);
        const HMODULE other = LoadLibraryFromMemory(standard().bytes);
        // The HRSRC belongs to module, so another module built from identical bytes rejects it.
        QCOMPARE(SizeofResource(other, hello), std::uint32_t(0)); // a resource of another module
        QCOMPARE(LoadResource(other, hello), HGLOBAL(0));
        // Freeing the library also kills the handle still held in again, without any FreeResource.
        QVERIFY(FreeLibrary(module));
        QVERIFY(!LockResource(again));
        QCOMPARE(ResourceSize(again), std::uint32_t(0));
        // A module handle works once; freeing it again fails and lookups on it return null.
        QVERIFY(!FreeLibrary(module));
        QVERIFY(!FindResource(module, "Hello", RT_RCDATA));
        QVERIFY(FindResource(other, "Hello", RT_RCDATA));
        QVERIFY(FreeLibrary(other));

        // Null and made-up handles fail without crashing.
        QVERIFY(!FindResource(nullptr, "Hello", RT_RCDATA));
        QCOMPARE(LoadResource(nullptr, nullptr), HGLOBAL(0));
        QVERIFY(!LockResource(0));
        QVERIFY(!LockResource(12345));
        QVERIFY(!FreeResource(0));
        QVERIFY(!FreeLibrary(nullptr));
    }

    // An empty resource must still give a non-zero handle and a non-null pointer, so empty data is
    // told apart from a missing resource.
    void zeroSizedResource()
    {
        const HMODULE module = LoadLibraryFromMemory(build({{true, RT_RCDATA, u"", false, 0, u"EMPTY", ""}}).bytes);
        const HGLOBAL handle = LoadResource(module, FindResource(module, "empty", RT_RCDATA));
        QVERIFY(handle != 0);
        QVERIFY(LockResource(handle));
        QCOMPARE(ResourceSize(handle), std::uint32_t(0));
        FreeLibrary(module);
    }

    // Each row damages the standard fixture and states whether it still loads and which of the two
    // resources survive.
    void damaged_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("helloFound");
        QTest::addColumn<bool>("chimeFound");
        // Header damage: the file is no library at all.
        QTest::newRow("bad MZ") << Damage([](Fixture& f) { f.bytes[0] = 'X'; }) << false << false << false;
        // Only 2 bytes remain at the PE offset, too few for the 4-byte signature.
        QTest::newRow("PE offset past end")
            << Damage([](Fixture& f) { f.put32(0x3c, std::uint32_t(f.bytes.size() - 2)); }) << false << false << false;
        // Offset plus the signature length overflows 32 bits, so a naive bound check would wrap.
        QTest::newRow("PE offset huge") << Damage([](Fixture& f) { f.put32(0x3c, 0xfffffffcu); }) << false << false
                                        << false;
        QTest::newRow("bad PE signature")
            << Damage([](Fixture& f) { f.bytes[f.peOffset + 1] = 'X'; }) << false << false << false;
        QTest::newRow("ROM image magic") << Damage([](Fixture& f) { f.put16(f.optional, 0x107); }) << false << false
                                         << false;
        QTest::newRow("optional header past end")
            << Damage([](Fixture& f) { f.put16(f.peOffset + 20, 0xffff); }) << false << false << false;
        // 90 bytes cannot hold the directory count at +92, let alone the directories.
        QTest::newRow("optional header too short")
            << Damage([](Fixture& f) { f.put16(f.peOffset + 20, 90); }) << false << false << false;
        // 65535 section headers of 40 bytes each far exceed the 1024-byte image.
        QTest::newRow("section table past end")
            << Damage([](Fixture& f) { f.put16(f.peOffset + 6, 0xffff); }) << false << false << false;
        QTest::newRow("section data past end")
            << Damage([](Fixture& f) { f.put32(f.sectionHeader + 20, std::uint32_t(f.bytes.size())); }) << false
            << false << false;
        // 0xfffffff0 + 0x20 wraps to 0x10 in 32 bits, so the end would appear to lie before the
        // start.
        QTest::newRow("section data wraps around") << Damage([](Fixture& f) {
            f.put32(f.sectionHeader + 20, 0xfffffff0u);
            f.put32(f.sectionHeader + 16, 0x20);
        }) << false << false << false;
        // Cuts the image 40 bytes into the section, inside the root directory's entries.
        QTest::newRow("truncated inside the section")
            << Damage([](Fixture& f) { f.bytes.resize(f.raw + 40); }) << false << false << false;
        // Resource tree damage: the library loads, the damaged resources are missing.
        QTest::newRow("no resource directory")
            << Damage([](Fixture& f) { f.put32(f.optional + 92, 2); }) << true << false << false;
        // Offset 112 is the resource directory RVA (96 + 16); 0x9000 is covered by no section.
        QTest::newRow("resource RVA outside sections")
            << Damage([](Fixture& f) { f.put32(f.optional + 112, 0x9000); }) << true << false << false;
        QTest::newRow("section raw size zero")
            << Damage([](Fixture& f) { f.put32(f.sectionHeader + 16, 0); }) << true << false << false;
        // Adding 65535 named entries to the 2 numbered ones asks for 65537 × 8 bytes, far past the
        // 512-byte section.
        QTest::newRow("root entry count huge")
            << Damage([](Fixture& f) { f.put16(f.raw + 12, 0xffff); }) << true << false << false;
        // Only the "Hello" branch is broken; "Chime" must still be found, so one bad entry must
        // not end the whole walk.
        QTest::newRow("subdirectory outside")
            << Damage([](Fixture& f) { f.put32(f.rootEntry[0] + 4, 0xfffffff0u); }) << true << false << true;
        // A subdirectory offset of 0 points back to the root, a cycle the walk must stop.
        QTest::newRow("type entry loops to root")
            << Damage([](Fixture& f) { f.put32(f.rootEntry[0] + 4, 0x80000000u); }) << true << false << true;
        // The name entry points at its own directory (tree offset 32), a one-step cycle.
        QTest::newRow("name entry loops to its own directory")
            << Damage([](Fixture& f) { f.put32(f.nameDir[0] + 20, 0x80000000u | std::uint32_t(f.nameDir[0] - f.raw)); })
            << true << false << true;
        QTest::newRow("language entry loops to root")
            << Damage([](Fixture& f) { f.put32(f.langDir[0] + 20, 0x80000000u); }) << true << false << true;
        // Copies only the low offset byte: 0x20 becomes 0x60, so RCDATA now leads to Chime's name
        // directory, which holds no "Hello".
        QTest::newRow("two types share a directory")
            << Damage([](Fixture& f) { f.bytes[f.rootEntry[0] + 4] = f.bytes[f.rootEntry[1] + 4]; }) << true << false
            << true;
        // Without the high bit the root entry points straight at a data entry where a directory is
        // required.
        QTest::newRow("data entry instead of a directory")
            << Damage([](Fixture& f) { f.put32(f.rootEntry[0] + 4, std::uint32_t(f.dataEntry[0] - f.raw)); }) << true
            << false << true;
        // 0x100 lies below the section's RVA of 0x1000.
        QTest::newRow("data RVA outside")
            << Damage([](Fixture& f) { f.put32(f.dataEntry[0], 0x100); }) << true << false << true;
        QTest::newRow("data size huge") << Damage([](Fixture& f) { f.put32(f.dataEntry[0] + 4, 0xffffffffu); }) << true
                                        << false << true;
        // 0xfffffffe + 8 wraps past 32 bits.
        QTest::newRow("data RVA wraps around") << Damage([](Fixture& f) {
            f.put32(f.dataEntry[0], 0xfffffffeu);
            f.put32(f.dataEntry[0] + 4, 8);
        }) << true << false << true;
        // 65535 UTF-16 units need 131070 bytes, beyond the section.
        QTest::newRow("name length past end")
            << Damage([](Fixture& f) { f.put16(f.nameString[0], 0xffff); }) << true << false << true;
        // With the high bit set this becomes a name string at 0x7fffff00, outside the section.
        QTest::newRow("name offset outside")
            << Damage([](Fixture& f) { f.put32(f.nameDir[0] + 16, 0xffffff00u); }) << true << false << true;
        // The first unit of "Hello" becomes an unpaired high surrogate, so the name no longer
        // converts and no longer matches.
        QTest::newRow("lone surrogate in a name")
            << Damage([](Fixture& f) { f.put16(f.nameString[0] + 2, 0xd800); }) << true << false << true;
        QTest::newRow("undamaged") << Damage([](Fixture&) {}) << true << true << true;
        // Not damage: a PE32+ image keeps its data directories 16 bytes further on.
        QTest::newRow("PE32+ image") << Damage([](Fixture& f) {
            f.put16(f.optional, 0x20b);
            f.put32(f.optional + 108, 16);
            f.put32(f.optional + 112 + 16, f.rva);
            f.put32(f.optional + 112 + 20, 0x200);
        }) << true << true << true;
    }
    // Every row runs dataOf and touchAll even when loading failed, so each function is also used
    // with a null module.
    void damaged()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, loads);
        QFETCH(bool, helloFound);
        QFETCH(bool, chimeFound);
        Fixture f = standard();
        damage(f);
        const HMODULE module = LoadLibraryFromMemory(f.bytes);
        QCOMPARE(module != nullptr, loads);
        QCOMPARE(dataOf(module, "Hello", RT_RCDATA) == "first", helloFound);
        QCOMPARE(dataOf(module, "Chime", "WAVE") == "RIFF-second", chimeFound);
        // Besides the two named lookups, every enumerated resource is read in full.
        touchAll(module);
        FreeLibrary(module);
    }

    // Every truncation of a real library and of a built one: null or fewer resources, never a bad read.
    void truncatedEverywhere()
    {
        // Uses the same on-disk sample as realLibraryFromDisk.
        const QString path = qEnvironmentVariable("KVELOR_SOURCE_DIR") + "/tests/fuzz/pefile/corpus/tiny.dll";
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray real = file.readAll();
        const std::vector<std::vector<std::uint8_t>> images{std::vector<std::uint8_t>(real.begin(), real.end()),
                                                            standard().bytes};
        for (const auto& image : images) {
            // Tries every prefix shorter than the full image, from 0 bytes up to one byte short.
            for (std::size_t length = 0; length < image.size(); ++length) {
                const HMODULE module =
                    LoadLibraryFromMemory(std::vector<std::uint8_t>(image.begin(), image.begin() + length));
                if (module) {
                    // A prefix may still load, but it can never list more resources than the
                    // sample's three.
                    QVERIFY(EnumResources(module).size() <= 3);
                    touchAll(module);
                    FreeLibrary(module);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestResourceLib)
#include "test_resourcelib.moc"
