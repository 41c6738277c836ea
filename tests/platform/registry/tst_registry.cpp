// Guards the settings store: its file formats and types, case-insensitive lookup, and writes that are
// atomic, locked against other processes, and never lose or damage what the file held.

#include "platform/registry/registry.h"

#include "platform/codepage/codepage.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ERegistryException;
using platform::Hive;
using platform::RegistryKey;
using platform::RegType;
using platform::RegValue;
using testsupport::inChild;
using testsupport::readFile;
using testsupport::stderrOf;
using testsupport::writeFile;

// Registers RegType with Qt's meta-type system, which QTest::addColumn<RegType> and QFETCH need
// before valueTypes_data can store the type in a row.
Q_DECLARE_METATYPE(RegType)

namespace {

// The registry API takes std::string, so test data held as QByteArray is passed through this. It
// keeps every byte, embedded zero bytes included, because QByteArray carries its own size.
std::string str(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// A text as regedit 5.00 writes it: UTF-16 LE after a byte-order mark.
QByteArray utf16(const QString& text)
{
    // The bytes FF FE are the little-endian byte-order mark.
    QByteArray bytes("\xFF\xFE");
    // Each UTF-16 code unit is written low byte first. For example 'A' (0x0041) gives 41 00. A
    // character outside the Basic Multilingual Plane is already two surrogate units in QString, so
    // each of those two units is written the same way.
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// The message of the error a write raises, or "" when it succeeded.
QString attemptWrite(const char* key, const char* name, std::uint32_t data)
{
    // Opening and writing happen in one expression, so an ERegistryException from either step ends
    // up in the returned message.
    try {
        RegistryKey::openWrite(key)->writeDWord(name, data);
    } catch (const ERegistryException& error) {
        // The error text is taken as UTF-8.
        return QString::fromUtf8(error.what());
    }
    // An empty QString stands for success, which is why callers compare the result with QString().
    return {};
}

// What a file is, by its path (following links or not): enough to tell that nothing replaced or changed it.
QByteArray identity(const QString& path, bool follow)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    // lstat describes a symbolic link itself, while stat describes what the link leads to. Either
    // call failing, as for a dangling link, gives "missing".
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        return "missing";
    }
    // Inode, octal mode, device number, size and link target together change if the entry is
    // renamed over, changes type or permissions, grows, or is pointed elsewhere. symLinkTarget
    // gives an empty string for anything that is not a link.
    return QByteArray::number(st.st_ino) + ' ' + QByteArray::number(st.st_mode, 8) + ' ' +
           QByteArray::number(quint64(st.st_rdev)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' ' +
           QFile::encodeName(QFile::symLinkTarget(path));
}

} // namespace

// Qt Test fixture: each slot is one test, a _data slot supplies its rows, and init gives every run
// a fresh hive folder.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void hivePathFollowsXdg_data();
    void hivePathFollowsXdg();
    void valuesRoundTripWithTypes();
    void lookupIsCaseInsensitive_data();
    void lookupIsCaseInsensitive();
    void valueTypes_data();
    void valueTypes();
    void serialiseKeepsWhatItDoesNotUnderstand_data();
    void serialiseKeepsWhatItDoesNotUnderstand();
    void regeditFormatsRoundTrip_data();
    void regeditFormatsRoundTrip();
    void damagedFileSurvivesWrite();
    void unreadableFileMovedAside_data();
    void unreadableFileMovedAside();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void leftoverTempFileIsHarmless();
    void symlinkedHive_data();
    void symlinkedHive();
    void onlyRegularFilesOfAHivesSizeAreUsed_data();
    void onlyRegularFilesOfAHivesSizeAreUsed();
    void killedWriterLeavesReadableHive();
    void concurrentWritersKeepEachOther();

private:
    // The folder the hive file lives in, as reported by the HiveFolder helper.
    QString folder() const { return m_hive->folder(); }
    // The hive file's path, as reported by the HiveFolder helper.
    QString hiveFile() const { return m_hive->file(); }

    // Replaced in init before every test function and every data row, so no row sees another row's
    // files.
    std::unique_ptr<testsupport::HiveFolder> m_hive;
};

// Qt Test calls init before each test function and again before each data row.
void TestRegistry::init()
{
    // Building a new HiveFolder discards the previous one, so every row starts without a hive
    // file.
    m_hive = std::make_unique<testsupport::HiveFolder>();
    // If the folder could not be set up, QVERIFY ends the test here rather than letting later
    // checks fail for an unrelated reason.
    QVERIFY(m_hive->isValid());
}

// An absolute XDG_CONFIG_HOME is used as given. An empty, unset or relative value falls back to
// $HOME/.config, following the XDG base directory rule that relative paths are ignored.
void TestRegistry::hivePathFollowsXdg_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << true << QByteArray("/x/cfg") << "/x/cfg/kvelor/HKEY_CURRENT_USER.reg";
    QTest::newRow("empty") << true << QByteArray("") << "/h/.config/kvelor/HKEY_CURRENT_USER.reg";
    QTest::newRow("unset") << false << QByteArray() << "/h/.config/kvelor/HKEY_CURRENT_USER.reg";
    QTest::newRow("relative") << true << QByteArray("cfg") << "/h/.config/kvelor/HKEY_CURRENT_USER.reg";
}

void TestRegistry::hivePathFollowsXdg()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    // HOME is saved so it can be put back once the path has been computed.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/h");
    if (set) {
        qputenv("XDG_CONFIG_HOME", xdg);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The path is read after the environment is set, so hivePath evidently consults the
    // environment at call time.
    const QString path = QString::fromStdString(platform::hivePath());
    // HOME is restored before the comparison, so a failing QCOMPARE cannot leave it set to /h.
    qputenv("HOME", home);
    QCOMPARE(path, expected);
}

void TestRegistry::valuesRoundTripWithTypes()
{
    {
        auto key = RegistryKey::openWrite("Software\\Tirmond\\Kvelor\\3");
        key->writeDWord("TrueAnswersCount", 10);
        key->writeDWord("Big", 0xFFFFFFFFu);
        key->writeString("Name", "a\\b\"c");
        // An empty value name is the key's default value, which the file writes as @.
        key->writeString("", "default");
        // WasDWord and WasString are each written first with one type and then with the other. The
        // expected text shows the later type replacing the value at its first position, not adding
        // a second line.
        key->writeString("WasDWord", "x");
        key->writeDWord("WasString", 1);
        key->writeDWord("WasDWord", 2);
        key->writeString("WasString", "y");
    }
    // The expected file shows several things. Each DWORD is eight lowercase hex digits, so 10
    // becomes 0000000a. Backslash and quote inside strings are escaped with a backslash. Values
    // appear in the order they were first written.
    const QByteArray expected = "REGEDIT4\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"
                                "\"TrueAnswersCount\"=dword:0000000a\r\n"
                                "\"Big\"=dword:ffffffff\r\n"
                                "\"Name\"=\"a\\\\b\\\"c\"\r\n"
                                "@=\"default\"\r\n"
                                "\"WasDWord\"=dword:00000002\r\n"
                                "\"WasString\"=\"y\"\r\n"
                                "\r\n";
    QCOMPARE(readFile(hiveFile()), expected);

    auto key = RegistryKey::openRead("Software\\Tirmond\\Kvelor\\3");
    QVERIFY(key);
    const RegValue count = key->read("TrueAnswersCount");
    QCOMPARE(count.type, RegType::DWord);
    QCOMPARE(count.dword, 10u);
    QCOMPARE(key->read("Big").dword, 0xFFFFFFFFu);
    const RegValue name = key->read("Name");
    QCOMPARE(name.type, RegType::String);
    QCOMPARE(name.text, std::string("a\\b\"c"));
    QCOMPARE(key->read("").text, std::string("default"));
    QCOMPARE(key->read("WasDWord").type, RegType::DWord);
    QCOMPARE(key->read("WasString").type, RegType::String);
    // A value that was never written reads back with type None.
    QCOMPARE(key->read("Missing").type, RegType::None);
}

void TestRegistry::lookupIsCaseInsensitive_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("lookup");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("keyFound");
    QTest::addColumn<bool>("valueFound");
    const QByteArray key = "Software\\Tirmond\\Kvelor\\3";
    QTest::newRow("same") << key << key << QByteArray("TrueAnswersCount") << true << true;
    QTest::newRow("other case") << key << QByteArray("SOFTWARE\\tirmond\\KVELOR\\3") << QByteArray("trueanswerscount")
                                << true << true;
    // Leading and trailing backslashes on the written path are dropped, so this key matches the
    // plain path.
    QTest::newRow("backslashes around") << QByteArray("\\Software\\Tirmond\\Kvelor\\3\\") << key
                                        << QByteArray("TrueAnswersCount") << true << true;
    // Квелор Ёж / квелор ёж in Windows-1251.
    QTest::newRow("cyrillic") << QByteArray("Software\\\xCA\xE2\xE5\xEB\xEE\xF0 \xA8\xE6")
                              << QByteArray("software\\\xEA\xE2\xE5\xEB\xEE\xF0 \xB8\xC6")
                              << QByteArray("TRUEANSWERSCOUNT") << true << true;
    // Opening an ancestor of a written key succeeds, but the ancestor itself holds none of the
    // child's values.
    QTest::newRow("parent") << key << QByteArray("Software\\Tirmond") << QByteArray("TrueAnswersCount") << true
                            << false;
    // An empty path opens the root, which also exists once anything has been written.
    QTest::newRow("root") << key << QByteArray("") << QByteArray("TrueAnswersCount") << true << false;
    // A path must match whole components; a prefix of "Tirmond" finds nothing.
    QTest::newRow("name prefix") << key << QByteArray("Software\\Tirm") << QByteArray("TrueAnswersCount") << false
                                 << false;
    QTest::newRow("other topic") << key << QByteArray("Software\\Tirmond\\Kvelor\\4") << QByteArray("TrueAnswersCount")
                                 << false << false;
    // A doubled backslash makes an empty component, and such a path matches no key.
    QTest::newRow("doubled backslash") << key << QByteArray("Software\\\\Tirmond\\Kvelor\\3")
                                       << QByteArray("TrueAnswersCount") << false << false;
    QTest::newRow("other value") << key << key << QByteArray("FalseAnswersCount") << true << false;
}

void TestRegistry::lookupIsCaseInsensitive()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, lookup);
    QFETCH(QByteArray, name);
    QFETCH(bool, keyFound);
    QFETCH(bool, valueFound);
    // Every row stores 7 under its written path before looking anything up.
    RegistryKey::openWrite(str(written))->writeDWord("TrueAnswersCount", 7);
    auto key = RegistryKey::openRead(str(lookup));
    QCOMPARE(bool(key), keyFound);
    if (key) {
        const RegValue value = key->read(str(name));
        // A missing value reads as type None with dword 0, so both fields are checked.
        QCOMPARE(value.type, valueFound ? RegType::DWord : RegType::None);
        QCOMPARE(value.dword, valueFound ? 7u : 0u);
    }
}

void TestRegistry::valueTypes_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<RegType>("type");
    QTest::addColumn<uint>("dword");
    QTest::addColumn<QByteArray>("text");
    const QByteArray v = "v";
    // dword: accepts one to eight hex digits in either case; for example "A" gives 10.
    QTest::newRow("dword") << QByteArray("\"v\"=dword:0000000a") << v << RegType::DWord << 10u << QByteArray();
    QTest::newRow("dword short, upper") << QByteArray("\"v\"=DWORD:A") << v << RegType::DWord << 10u << QByteArray();
    // A value that is present but not understood reads as Other, and its dword and text stay
    // empty. Nine digits overflow 32 bits, so the value is not a DWORD.
    QTest::newRow("dword too long") << QByteArray("\"v\"=dword:123456789") << v << RegType::Other << 0u << QByteArray();
    QTest::newRow("dword not hex") << QByteArray("\"v\"=dword:0000000g") << v << RegType::Other << 0u << QByteArray();
    QTest::newRow("string") << QByteArray("\"v\"=\"5\"") << v << RegType::String << 0u << QByteArray("5");
    QTest::newRow("string escapes") << QByteArray("\"v\"=\"a\\\\b\\\"c\"") << v << RegType::String << 0u
                                    << QByteArray("a\\b\"c");
    QTest::newRow("string unterminated") << QByteArray("\"v\"=\"abc") << v << RegType::Other << 0u << QByteArray();
    QTest::newRow("string trailing junk") << QByteArray("\"v\"=\"abc\"x") << v << RegType::Other << 0u << QByteArray();
    // Plain hex: binary is kept as Other. hex(4) is read as a DWORD from four little-endian bytes,
    // so 0a,01,00,80 gives 0x8000010a.
    QTest::newRow("hex") << QByteArray("\"v\"=hex:0a,00,00,00") << v << RegType::Other << 0u << QByteArray();
    QTest::newRow("hex(4) is a dword") << QByteArray("\"v\"=hex(4):0a,01,00,80") << v << RegType::DWord << 0x8000010au
                                       << QByteArray();
    // A trailing backslash continues the bytes onto the next line, and leading spaces there are
    // skipped. A one-digit byte such as "0" is accepted.
    QTest::newRow("hex(4) continued, spaced")
        << QByteArray("\"v\"=HEX(4):0a, 0,\\\r\n  00,00") << v << RegType::DWord << 10u << QByteArray();
    // hex(4) needs exactly four bytes: three, five, or a continuation with no following line all
    // give Other.
    QTest::newRow("hex(4) short") << QByteArray("\"v\"=hex(4):0a,00,00") << v << RegType::Other << 0u << QByteArray();
    QTest::newRow("hex(4) long") << QByteArray("\"v\"=hex(4):0a,00,00,00,00") << v << RegType::Other << 0u
                                 << QByteArray();
    QTest::newRow("hex(4) cut") << QByteArray("\"v\"=hex(4):0a,00,00,\\\r\n") << v << RegType::Other << 0u
                                << QByteArray();
    // A continued value swallows its continuation line, and the line after that is parsed as a
    // value of its own.
    QTest::newRow("hex continued") << QByteArray("\"v\"=hex(2):41,\\\r\n  42,00\r\n\"w\"=dword:1") << QByteArray("w")
                                   << RegType::DWord << 1u << QByteArray();
    // After a trailing backslash, the next line counts as a continuation even if it looks like a
    // value, so w is never defined.
    QTest::newRow("continuation is no value")
        << QByteArray("\"v\"=hex(2):41,\\\r\n\"w\"=dword:1") << QByteArray("w") << RegType::None << 0u << QByteArray();
    QTest::newRow("default") << QByteArray("@=\"x\"") << QByteArray("") << RegType::String << 0u << QByteArray("x");
    QTest::newRow("absent") << QByteArray("\"w\"=dword:1") << v << RegType::None << 0u << QByteArray();
    // Names match case-insensitively, and a later line for the same name replaces the earlier one.
    QTest::newRow("later wins") << QByteArray("\"v\"=dword:1\r\n\"V\"=dword:2") << v << RegType::DWord << 2u
                                << QByteArray();
    // A second header for the same key in another case reopens that key, and its later value wins.
    QTest::newRow("later section wins") << QByteArray("\"v\"=dword:1\r\n[HKEY_CURRENT_USER\\k]\r\n\"v\"=\"s\"") << v
                                        << RegType::String << 0u << QByteArray("s");
    // A deleting header, a header for another root, or a header with no closing bracket ends
    // section K. The values that follow then do not belong to K.
    QTest::newRow("deleted key") << QByteArray("[-HKEY_CURRENT_USER\\K]\r\n\"w\"=dword:1") << QByteArray("w")
                                 << RegType::None << 0u << QByteArray();
    QTest::newRow("other root") << QByteArray("[HKEY_LOCAL_MACHINE\\K]\r\n\"w\"=dword:1") << QByteArray("w")
                                << RegType::None << 0u << QByteArray();
    QTest::newRow("broken header") << QByteArray("[HKEY_CURRENT_USER\\K\r\n\"w\"=dword:1") << QByteArray("w")
                                   << RegType::None << 0u << QByteArray();
    // Bare LF and bare CR are accepted as line ends as well as CRLF.
    QTest::newRow("LF line ends") << QByteArray("\"x\"=dword:1\n\"v\"=dword:3\n") << v << RegType::DWord << 3u
                                  << QByteArray();
    QTest::newRow("CR line ends") << QByteArray("\"x\"=dword:1\r\"v\"=dword:3\r") << v << RegType::DWord << 3u
                                  << QByteArray();
}

void TestRegistry::valueTypes()
{
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, name);
    QFETCH(RegType, type);
    QFETCH(uint, dword);
    QFETCH(QByteArray, text);
    // Each row's lines are wrapped in a REGEDIT4 header and a section for HKEY_CURRENT_USER\K.
    // Values are then looked up by the path without its root, "K".
    const Hive hive = Hive::parse(str("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n" + lines + "\r\n"));
    const RegValue value = hive.value("K", str(name));
    QCOMPARE(value.type, type);
    QCOMPARE(value.dword, dword);
    QCOMPARE(value.text, str(text));
}

void TestRegistry::serialiseKeepsWhatItDoesNotUnderstand_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // Empty input serialises to the REGEDIT4 header alone.
    QTest::newRow("empty") << QByteArray() << QByteArray("REGEDIT4\r\n");
    // Missing blank lines are added after the header and at the end. They use the line end of the
    // line they follow.
    QTest::newRow("LF kept") << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000001")
                             << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000001\n\n");
    QTest::newRow("CR kept") << QByteArray("REGEDIT4\r[HKEY_CURRENT_USER\\K]\r\"v\"=dword:00000001\r")
                             << QByteArray("REGEDIT4\r\r[HKEY_CURRENT_USER\\K]\r\"v\"=dword:00000001\r\r");
    // Each line keeps its own ending. Unchanged lines are copied verbatim, so dword:1 is not
    // widened to 00000001.
    QTest::newRow("each line keeps its end") << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\K]\r\"v\"=dword:1\r\n")
                                             << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\r\"v\"=dword:1\r\n\n");
    // A file without a header gets a REGEDIT4 header, written with CRLF.
    QTest::newRow("no header line") << QByteArray("[HKEY_CURRENT_USER\\K]")
                                    << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\r\n");
    const QByteArray kept = "REGEDIT4\r\n"
                            "; note\r\n"
                            "\r\n"
                            "[HKEY_CURRENT_USER\\K]\r\n"
                            "not a value\r\n"
                            "\"v\"=dword:zz\r\n"
                            "\"e\"=hex(2):41,00,\\\r\n"
                            "  42,00\r\n"
                            "\r\n"
                            "[HKEY_LOCAL_MACHINE\\Other]\r\n"
                            "\"w\"=dword:00000001\r\n"
                            "\r\n";
    // Comments, stray text, a malformed dword, continued hex and another root all come back byte
    // for byte. The input already ends in a blank line, so nothing is added.
    QTest::newRow("unknown lines") << kept << kept;
    // "x\r" followed by "\r\n" is read as a CR-ended line and then a blank CRLF line. Both are
    // kept; only the missing final blank line is added, with LF.
    QTest::newRow("CR line before a blank line")
        << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\K]\nx\r\r\n[HKEY_CURRENT_USER\\L]\n")
        << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\nx\r\r\n[HKEY_CURRENT_USER\\L]\n\n");
    // A file in neither format holds no keys and gives its bytes back untouched.
    QTest::newRow("binary") << QByteArray("\x00\xff junk\r\rx", 10) << QByteArray("\x00\xff junk\r\rx", 10);
    const QString wide = "Windows Registry Editor Version 5.00\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\Software\\\u4E2D\u6587]\r\n"
                         "\"v\"=dword:00000001\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\K]\r\n"
                         "\"s\"=\"\U0001F600 \u00E9t\u00E9\"\r\n"
                         "\r\n";
    // Characters outside Windows-1251, such as CJK and an emoji, survive byte for byte. This shows
    // a UTF-16 file is not rewritten through that code page.
    QTest::newRow("UTF-16 that 1251 cannot hold") << utf16(wide) << utf16(wide);
    // A stray odd byte after the last whole UTF-16 unit is kept.
    QTest::newRow("UTF-16 odd last byte") << utf16(wide) + '\x01' << utf16(wide) + '\x01';
    // A UTF-16 file without a header gets the 5.00 header, encoded in UTF-16 like the rest of the
    // file.
    QTest::newRow("UTF-16 without header")
        << utf16("[HKEY_CURRENT_USER\\K]")
        << utf16("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\r\n");
    QByteArray bigEndian = utf16("REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n");
    // Swapping each byte pair turns the little-endian text and its mark into big-endian. That
    // encoding is not read, so its bytes pass through unchanged.
    for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2) {
        std::swap(bigEndian[i], bigEndian[i + 1]);
    }
    QTest::newRow("UTF-16 big-endian, bytes kept") << bigEndian << bigEndian;
    // A continuation cut off by a blank line is kept as it was, and "b" still follows. Only the
    // final blank line is added.
    QTest::newRow("cut continuation")
        << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"a\"=hex:01,\\\r\n\r\n\"b\"=dword:00000001\r\n")
        << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"a\"=hex:01,\\\r\n\r\n\"b\"=dword:00000001\r\n\r\n");
}

void TestRegistry::serialiseKeepsWhatItDoesNotUnderstand()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // The result is compared after one parse-and-serialise and again after a second pass. The
    // expected output must itself be stable, so repeated writes do not keep growing the file.
    const std::string once = Hive::parse(str(input)).serialise();
    QCOMPARE(QByteArray::fromStdString(once), expected);
    QCOMPARE(QByteArray::fromStdString(Hive::parse(once).serialise()), expected);
}

void TestRegistry::regeditFormatsRoundTrip_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("newline");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("key");
    const QString v4 = "REGEDIT4";
    const QString v5 = "Windows Registry Editor Version 5.00";
    const QString kvelor = "Software\\Tirmond\\Kvelor\\1";
    const QString cyrillic =
        "Software\\\u0422\u0438\u0440\u043C\u043E\u043D\u0434\\\u041A\u0432\u0451\u043B\u043E\u0440\\1";
    QTest::newRow("5.00, UTF-16") << v5 << "\r\n" << true << kvelor;
    QTest::newRow("5.00, UTF-16, Cyrillic key") << v5 << "\r\n" << true << cyrillic;
    QTest::newRow("5.00, UTF-16, LF") << v5 << "\n" << true << kvelor;
    QTest::newRow("5.00 in 8 bits") << v5 << "\r\n" << false << kvelor;
    QTest::newRow("REGEDIT4") << v4 << "\r\n" << false << kvelor;
    QTest::newRow("REGEDIT4, Cyrillic key") << v4 << "\r\n" << false << cyrillic;
    QTest::newRow("REGEDIT4, LF") << v4 << "\n" << false << kvelor;
    QTest::newRow("REGEDIT4, CR") << v4 << "\r" << false << kvelor;
}

void TestRegistry::regeditFormatsRoundTrip()
{
    QFETCH(QString, header);
    QFETCH(QString, newline);
    QFETCH(bool, wide);
    QFETCH(QString, key);
    const auto encode = [&](const QStringList& lines) {
        const QString text = lines.join(newline) + newline;
        // Eight-bit files are built in Windows-1251, so the Cyrillic rows hold bytes rather than
        // UTF-8.
        return wide ? utf16(text) : QByteArray::fromStdString(platform::ToCp1251(text));
    };
    // The section header is written in upper case but looked up in the original case. The expected
    // file still shows the upper-case header, so existing header text is kept rather than
    // rewritten.
    const QString section = "[HKEY_CURRENT_USER\\" + key.toUpper() + "]";
    const QString trueCount = "\"TrueAnswersCount\"=dword:00000007";
    QVERIFY(writeFile(hiveFile(), encode({header, "", section, trueCount, ""})));

    // The key path is given to the API in Windows-1251 bytes, even when the file itself is UTF-16.
    const std::string path = platform::ToCp1251(key);
    auto read = RegistryKey::openRead(path);
    QVERIFY(read);
    QCOMPARE(read->read("TrueAnswersCount").dword, 7u);
    // The new value goes into the existing section after its current value. The new key becomes a
    // new section at the end of the file, and the header, encoding and line ends of the file are
    // kept.
    RegistryKey::openWrite(path)->writeDWord("FalseAnswersCount", 3);
    RegistryKey::openWrite("Software\\Tirmond\\Kvelor\\2")->writeDWord("TrueAnswersCount", 1);

    QCOMPARE(readFile(hiveFile()),
             encode({header, "", section, trueCount, "\"FalseAnswersCount\"=dword:00000003", "",
                     "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\2]", "\"TrueAnswersCount\"=dword:00000001", ""}));
}

void TestRegistry::damagedFileSurvivesWrite()
{
    const QByteArray damaged = "REGEDIT4\r\n"
                               "garbage before any key\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"
                               "\"FalseAnswersCount\"=dword:00000004\r\n"
                               "what is this\r\n"
                               "\"Blob\"=hex:01,02,\\\r\n"
                               "  03,04\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\4\r\n"
                               "\"Broken\"=dword:1\r\n"
                               "\xff\xfe\x01 binary\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                               "\"Name\"=\"keep me\"\r\n";
    QVERIFY(writeFile(hiveFile(), damaged));
    // The damaged file contains junk lines, a section header with no closing bracket, binary bytes
    // and no final blank line.
    RegistryKey::openWrite("Software\\Tirmond\\Kvelor\\3")->writeDWord("TrueAnswersCount", 12);

    // Every line of the damaged file is still there, in its order.
    const QByteArray after = readFile(hiveFile());
    // The search for each line starts where the previous line was found. This forces the kept
    // lines to appear in their original order.
    qsizetype at = 0;
    for (const QByteArray& line : damaged.split('\n')) {
        // The CR is stripped so each line's text can be looked for followed by CRLF in the
        // rewritten file.
        const QByteArray text = line.chopped(line.endsWith('\r') ? 1 : 0);
        // Blank lines are skipped, since the rewrite may add some.
        if (text.isEmpty()) {
            continue;
        }
        at = after.indexOf(text + "\r\n", at);
        QVERIFY2(at >= 0, text.constData());
    }
    auto key = RegistryKey::openRead("Software\\Tirmond\\Kvelor\\3");
    QVERIFY(key);
    QCOMPARE(key->read("TrueAnswersCount").dword, 12u);
    // The value already in the damaged section is still read, next to the new one.
    QCOMPARE(key->read("FalseAnswersCount").dword, 4u);
    // A section that follows the binary line remains readable.
    QCOMPARE(RegistryKey::openRead("Software\\Other")->read("Name").text, std::string("keep me"));
}

void TestRegistry::unreadableFileMovedAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("movedAside");
    const QString text = "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"
                         "\"TrueAnswersCount\"=dword:00000007\r\n\r\n";
    QByteArray bigEndian = utf16(text);
    for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2) {
        std::swap(bigEndian[i], bigEndian[i + 1]);
    }
    // Big-endian UTF-16, UTF-8 with a mark, UTF-32 and binary after a valid header are formats the
    // reader does not take. Such a file is expected to be moved aside.
    QTest::newRow("UTF-16 big-endian") << bigEndian << true;
    QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + text.toUtf8() << true;
    // UTF-32 little-endian: a four-byte mark, then four bytes per character. The text is ASCII, so
    // the low byte followed by three zeros is enough.
    QByteArray utf32("\xFF\xFE\x00\x00", 4);
    for (const QChar c : text) {
        utf32 += QByteArray(1, char(c.unicode())) + QByteArray(3, '\0');
    }
    QTest::newRow("UTF-32 little-endian") << utf32 << true;
    // The explicit length of 20 keeps the embedded zero bytes in the data.
    QTest::newRow("binary") << QByteArray("REGEDIT4\r\n\x7F"
                                          "ELF\x02\x01\x00\x00\r\n",
                                          20)
                            << true;
    // Damaged lines of a file in a known format are kept in it, as always.
    QTest::newRow("8-bit, damaged lines")
        << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\xFF\xFE\x01?\r\n\r\n") << false;
    // A NUL, U+FFFF and an unclosed header in a UTF-16 file are damage within a known format, so
    // the file stays in place.
    QTest::newRow("UTF-16, damaged lines")
        << utf16(QString("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Other\r\n") + QChar(0) +
                 QChar(0xFFFF) + "\r\n\r\n")
        << false;
}

void TestRegistry::unreadableFileMovedAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, movedAside);
    const char* const key = "Software\\Tirmond\\Kvelor\\3";
    const QString aside = hiveFile() + ".unreadable";
    QVERIFY(writeFile(hiveFile(), bytes));
    // A mode is set so the test can check that the fresh hive takes the same permissions (0640).
    QVERIFY(::chmod(QFile::encodeName(hiveFile()).constData(), 0640) == 0);
    if (movedAside) {
        // A file in an unreadable format yields no key at all.
        QVERIFY(!RegistryKey::openRead(key));
    }

    std::string returned;
    // stderrOf captures what the call writes to standard error. writeDWords returns the path of
    // the moved-aside file, or an empty string when nothing was moved.
    const QByteArray said = stderrOf([&] {
        returned = RegistryKey::writeDWords(key, {{"TrueAnswersCount", 2}, {"FalseAnswersCount", 1}});
    });
    auto read = RegistryKey::openRead(key);
    QVERIFY(read);
    QCOMPARE(read->read("TrueAnswersCount").dword, 2u);
    QCOMPARE(read->read("FalseAnswersCount").dword, 1u);
    if (!movedAside) {
        QCOMPARE(returned, std::string());
        QCOMPARE(said, QByteArray());
        QVERIFY(!QFileInfo::exists(aside));
        // The original bytes still lead the file, and the new values come after them.
        QVERIFY(readFile(hiveFile()).startsWith(bytes));
        return;
    }
    // The file is moved aside whole, the player is told where, and a fresh hive holds the values.
    QCOMPARE(QString::fromStdString(returned), aside);
    QCOMPARE(readFile(aside), bytes);
    // Both paths appear in the message followed by a closing quote, which checks that each is
    // quoted in full.
    QVERIFY2(said.contains(QFile::encodeName(hiveFile()) + "'") && said.contains(QFile::encodeName(aside) + "'"),
             said.constData());
    QVERIFY(readFile(hiveFile()).startsWith("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(hiveFile()).constData(), &st) == 0);
    // The fresh hive keeps the mode of the file it replaced.
    QCOMPARE(st.st_mode & 0777, 0640u);

    // The fresh hive is read as it is: nothing more is moved.
    QCOMPARE(stderrOf([&] { returned = RegistryKey::writeDWords(key, {{"TrueAnswersCount", 3}}); }), QByteArray());
    QCOMPARE(returned, std::string());
    QCOMPARE(RegistryKey::openRead(key)->read("TrueAnswersCount").dword, 3u);
    QCOMPARE(RegistryKey::openRead(key)->read("FalseAnswersCount").dword, 1u);

    // A second unreadable file does not replace the first one kept.
    QVERIFY(writeFile(hiveFile(), "\xFE\xFF"));
    stderrOf([&] { returned = RegistryKey::writeDWords(key, {{"TrueAnswersCount", 4}}); });
    // The first moved-aside name is taken, so a ".1" suffix is added rather than overwriting it.
    QCOMPARE(QString::fromStdString(returned), aside + ".1");
    QCOMPARE(readFile(aside + ".1"), QByteArray("\xFE\xFF"));
    QCOMPARE(readFile(aside), bytes);
    QCOMPARE(RegistryKey::openRead(key)->read("TrueAnswersCount").dword, 4u);
}

void TestRegistry::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message");
    // The exception keeps its short text, while standard error adds the strerror text for this
    // errno.
    QTest::addColumn<int>("reason"); // the errno the standard error explains
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "Failed to set data for 'v'" << EACCES;
    QTest::newRow("folder is a file") << "folder is a file"
                                      << "Failed to create key 'K'" << ENOTDIR;
    QTest::newRow("temporary path blocked") << "temporary path blocked"
                                            << "Failed to set data for 'v'" << EISDIR;
    QTest::newRow("file size limit") << "file size limit"
                                     << "Failed to set data for 'v'" << EFBIG;
}

void TestRegistry::failedWriteChangesNothing()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    QFETCH(int, reason);
    // For the "folder is a file" row, the folder path itself is the file that must stay unchanged.
    QString watched = hiveFile();
    if (obstacle == "folder is a file") {
        watched = folder();
        QVERIFY(m_hive->blockFolder());
    } else {
        auto key = RegistryKey::openWrite("K");
        key->writeDWord("v", 1);
        // The 300-byte string makes the hive well over 100 bytes, so a rewrite under the 100-byte
        // file size limit fails part way through.
        key->writeString("pad", std::string(300, 'x'));
    }
    const QByteArray before = readFile(watched);
    // The temporary file's path is taken now so its absence can be checked after the failure.
    const QString temp = m_hive->temporaryFile();

    // The error keeps its short text; the standard error says why, and for which file.
    const auto explained = [&](const QString& error, const QByteArray& said) {
        // The error must equal the short message. Standard error must carry that message, the hive
        // path and the text for the expected errno.
        return error == message && said.contains(message.toUtf8()) && said.contains(QFile::encodeName(hiveFile())) &&
               said.contains(std::strerror(reason));
    };
    QString error;
    QByteArray said;
    const auto attempt = [&] { said = stderrOf([&] { error = attemptWrite("K", "v", 2); }); };
    if (obstacle == "read-only folder") {
        if (::geteuid() == 0) {
            // Root ignores folder permissions, so this row cannot make the write fail.
            QSKIP("folder permissions do not stop root; the other rows make writes fail another way");
        }
        // Mode 0500 leaves no write permission on the folder, so no file can be created there.
        // 0700 is put back straight after the attempt so the checks below can read the folder.
        QVERIFY(::chmod(QFile::encodeName(folder()).constData(), 0500) == 0);
        attempt();
        ::chmod(QFile::encodeName(folder()).constData(), 0700);
    } else if (obstacle == "temporary path blocked") {
        QVERIFY(m_hive->blockTemporaryFile());
        attempt();
        QVERIFY(m_hive->unblock());
    } else if (obstacle == "file size limit") {
        // The temporary file cannot grow past 100 bytes: the write fails half-way.
        const int status = testsupport::inChildWithFileSizeLimit(100, [&] {
            attempt();
            return explained(error, said) ? 0 : 1;
        });
        QCOMPARE(status, 0);
        error = message;
        said = message.toUtf8() + " " + QFile::encodeName(hiveFile()) + std::strerror(reason);
    } else {
        attempt();
    }
    QVERIFY2(explained(error, said), qPrintable(error + " / " + QString::fromLocal8Bit(said)));
    // The watched file keeps every byte it had before the failed write.
    QCOMPARE(readFile(watched), before);
    QVERIFY(!QFileInfo::exists(temp));
    if (obstacle != "folder is a file") {
        // The earlier value is still readable after the failed write.
        QCOMPARE(RegistryKey::openRead("K")->read("v").dword, 1u);
    }
}

void TestRegistry::leftoverTempFileIsHarmless()
{
    RegistryKey::openWrite("K")->writeDWord("v", 1);
    // A cut-off temporary file is placed where a writer would leave one.
    QVERIFY(writeFile(m_hive->temporaryFile(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"v\"=dwo"));
    // Reading ignores the leftover and still sees the value in the hive.
    QCOMPARE(RegistryKey::openRead("K")->read("v").dword, 1u);
    RegistryKey::openWrite("K")->writeDWord("v", 2);
    QCOMPARE(RegistryKey::openRead("K")->read("v").dword, 2u);
    // The next successful write leaves no temporary file behind.
    QVERIFY(!QFileInfo::exists(m_hive->temporaryFile()));
}

void TestRegistry::symlinkedHive_data()
{
    // An empty link is replaced by the target's absolute path in the test. Relative links resolve
    // from the hive's folder, and the loop row makes the hive link point to itself.
    QTest::addColumn<QString>("link"); // relative to the hive's folder
    QTest::addColumn<bool>("works");
    QTest::newRow("absolute link") << "" << true;
    QTest::newRow("relative link") << "../elsewhere/statistics.reg" << true;
    QTest::newRow("dangling link") << "../elsewhere/missing.reg" << false;
    QTest::newRow("link loop") << "HKEY_CURRENT_USER.reg" << false;
}

void TestRegistry::symlinkedHive()
{
    QFETCH(QString, link);
    QFETCH(bool, works);
    const QString elsewhere = m_hive->root() + "/elsewhere";
    const QString target = elsewhere + "/statistics.reg";
    if (link.isEmpty()) {
        link = target;
    }
    QVERIFY(QDir().mkpath(folder()));
    const QByteArray held = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"x\"=dword:00000001\r\n\r\n";
    QVERIFY(writeFile(target, held));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    // The hive path becomes a symbolic link to the target.
    QVERIFY(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(hiveFile()).constData()) == 0);

    QString error;
    stderrOf([&] { error = attemptWrite("K", "v", 2); });
    // The hive path is still the same link afterwards, showing the write went through the link
    // instead of replacing it with a regular file.
    QCOMPARE(QFileInfo(hiveFile()).symLinkTarget(), QDir::cleanPath(QDir(folder()).absoluteFilePath(link)));
    QVERIFY(!QFileInfo::exists(m_hive->temporaryFile()));
    // No temporary file is left beside either the link or its target.
    QVERIFY(!QFileInfo::exists(target + ".tmp"));
    if (!works) {
        QCOMPARE(error, QString("Failed to create key 'K'"));
        QCOMPARE(readFile(target), held);
        // A dangling link must not lead to its target being created.
        QVERIFY(!QFileInfo::exists(elsewhere + "/missing.reg"));
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(RegistryKey::openRead("K")->read("v").dword, 2u);
    QCOMPARE(RegistryKey::openRead("Other")->read("x").dword, 1u);
    // The target keeps its old content at its start and keeps its 0640 mode.
    QVERIFY(readFile(target).startsWith(held));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 0777, 0640u);
}

void TestRegistry::onlyRegularFilesOfAHivesSizeAreUsed_data()
{
    // The hive's file is this, or a link to it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QByteArray>("reason");
    // Pipes and device nodes, reached directly or through a link, are rejected as not regular
    // files.
    const QByteArray special = "not a regular file";
    QTest::newRow("pipe") << "pipe" << false << special;
    QTest::newRow("link to a pipe") << "pipe" << true << special;
    // "/dev/zero" is used as the file path itself, through the else branch in the test.
    QTest::newRow("link to the zero device") << "/dev/zero" << true << special;
    QTest::newRow("link to a device node") << "device" << true << special;
    QTest::newRow("regular, over 1 MB") << "huge" << false << QByteArray("larger than 1 MB");
}

void TestRegistry::onlyRegularFilesOfAHivesSizeAreUsed()
{
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    QFETCH(QByteArray, reason);
    const char* const key = "Software\\Tirmond\\Kvelor\\3";
    const QString elsewhere = m_hive->root() + "/elsewhere";
    QVERIFY(QDir().mkpath(folder()) && QDir().mkpath(elsewhere));
    // When linked, the special file is made under elsewhere and the hive path is a link to it.
    // Otherwise the special file sits at the hive path itself.
    QString file = linked ? elsewhere + "/file" : hiveFile();
    const QByteArray name = QFile::encodeName(file);
    if (kind == "pipe") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == "device") {
        // A node of the null device of our own, so that nothing could replace the system's.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }
    } else if (kind == "huge") {
        QVERIFY(writeFile(file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"));
        // 1 << 20 is 1048576 bytes, so the file is 1048577 bytes: one byte over the 1 MB limit.
        QVERIFY(::truncate(name.constData(), (off_t(1) << 20) + 1) == 0); // sparse: it takes no room
    } else {
        file = kind;
    }
    if (linked) {
        QVERIFY(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(hiveFile()).constData()) == 0);
    }
    // The hive path is described without following links, so a replaced link would show. The file
    // itself is described through links.
    const QByteArray hiveBefore = identity(hiveFile(), false);
    const QByteArray fileBefore = identity(file, true);
    const auto names = [](const QString& in) {
        return QDir(in).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList elsewhereBefore = names(elsewhere);

    // Reading finds no key, as in a file that cannot be read; a write fails and says why, and for which file.
    const QByteArray said = testsupport::saidInBoundedChild([&] {
        const QByteArray found = RegistryKey::openRead(key) ? "key found" : "no key";
        QByteArray raised = "none";
        const QByteArray stderrSaid = stderrOf([&] {
            try {
                RegistryKey::writeDWords(key, {{"TrueAnswersCount", 1}, {"FalseAnswersCount", 2}});
            } catch (const ERegistryException& error) {
                raised = error.what();
            }
        });
        return found + '\n' + raised + '\n' + stderrSaid;
    });
    const QList<QByteArray> lines = said.split('\n');
    QCOMPARE(lines.value(0), QByteArray("no key"));
    // The error names the first value being set.
    QCOMPARE(lines.value(1), QByteArray("Failed to set data for 'TrueAnswersCount'"));
    const QByteArray explained = lines.value(2);
    QVERIFY2(explained.contains(QFile::encodeName(hiveFile())) && explained.contains(reason), explained.constData());

    // Neither the link nor what it leads to was replaced, written or moved aside, and nothing was left beside them.
    QCOMPARE(identity(hiveFile(), false), hiveBefore);
    QCOMPARE(identity(file, true), fileBefore);
    // After the attempt the folder holds only the hive entry and a ".lock" file beside it.
    QCOMPARE(names(folder()), QStringList({"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
    QCOMPARE(names(elsewhere), elsewhereBefore);
}

void TestRegistry::killedWriterLeavesReadableHive()
{
    // v starts at 0, so a readable DWORD is present before the writer is killed.
    RegistryKey::openWrite("K")->writeDWord("v", 0);
    const pid_t pid = ::fork();
    // The child rewrites v in an endless loop. It reaches _exit(1) only if a write throws.
    if (pid == 0) {
        try {
            auto key = RegistryKey::openWrite("K");
            for (std::uint32_t n = 1;; ++n) {
                key->writeDWord("v", n);
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    // After about 300 ms the writer is killed with SIGKILL, which it cannot catch, most likely in
    // the middle of a write.
    QTest::qWait(300);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal death confirms the child was still writing and had not exited after a failed write.
    QVERIFY(WIFSIGNALED(status));

    const std::string bytes = str(readFile(hiveFile()));
    // The file on disk must parse and serialise back to the same bytes, meaning no half-written
    // file was left.
    QCOMPARE(Hive::parse(bytes).serialise(), bytes);
    const RegValue value = RegistryKey::openRead("K")->read("v");
    QCOMPARE(value.type, RegType::DWord);
    // Further writes must still succeed after the kill, and v keeps whatever value was last
    // written completely.
    RegistryKey::openWrite("K")->writeDWord("w", 5);
    QCOMPARE(RegistryKey::openRead("K")->read("w").dword, 5u);
    QCOMPARE(RegistryKey::openRead("K")->read("v").dword, value.dword);
}

void TestRegistry::concurrentWritersKeepEachOther()
{
    // Each writer rewrites its own key 500 times, from 1 to 500.
    constexpr std::uint32_t kWrites = 500;
    auto writer = [](const char* path) {
        return inChild([path] {
            auto key = RegistryKey::openWrite(path);
            for (std::uint32_t n = 1; n <= kWrites; ++n) {
                key->writeDWord("TrueAnswersCount", n);
            }
            return 0;
        });
    };
    // Each writer is a child of its own helper, so the two run at the same time.
    const pid_t first = ::fork();
    if (first == 0) {
        ::_exit(writer("Software\\Tirmond\\Kvelor\\1"));
    }
    // The parent runs the second writer while the first runs in the forked helper. The result is
    // the child's exit status.
    const int second = writer("Software\\Tirmond\\Kvelor\\2");
    int status = 0;
    ::waitpid(first, &status, 0);
    QCOMPARE(second, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string bytes = str(readFile(hiveFile()));
    // The file must still parse and serialise back to the same bytes.
    QCOMPARE(Hive::parse(bytes).serialise(), bytes);
    for (const char* path : {"Software\\Tirmond\\Kvelor\\1", "Software\\Tirmond\\Kvelor\\2"}) {
        const RegValue value = RegistryKey::openRead(path)->read("TrueAnswersCount");
        QCOMPARE(value.type, RegType::DWord);
        // Both keys must end at 500. If either writer had rewritten the file from an outdated
        // read, it would have dropped the other's key or value.
        QCOMPARE(value.dword, kWrites);
    }
}

// QTEST_GUILESS_MAIN builds main with a QCoreApplication. The .moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
