// Guards the answer statistics: what reaches the registry and when, what is read back, and the
// state left behind when storing fails.

#include "quizdata/gameclasses.h"

#include "platform/registry/registry.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using platform::RegistryKey;
using platform::RegType;
using platform::RegValue;
using testsupport::readFile;
using testsupport::stderrOf;
using testsupport::writeFile;

namespace {

// The key topic 3's totals live under; the hand-written hive files name the same path below
// HKEY_CURRENT_USER, so both ways of seeding it reach what TStatistik reads.
const char* const kKey3 = "Software\\Tirmond\\Kvelor\\3";

// The two stored totals of a topic, as the registry holds them.
struct Stored
{
    RegValue trueCount;
    RegValue falseCount;
};

// Reads both totals of a key; when the key cannot be opened for reading, both come back as
// default-constructed RegValues.
Stored stored(const char* key)
{
    auto k = RegistryKey::openRead(key);
    if (!k) {
        return {};
    }
    return {k->read("TrueAnswersCount"), k->read("FalseAnswersCount")};
}

// Only values stored with the DWORD type count: a total held as a string or as plain binary fails
// here even when its number matches.
bool holdsDWords(const Stored& s, std::uint32_t t, std::uint32_t f)
{
    return s.trueCount.type == RegType::DWord && s.trueCount.dword == t && s.falseCount.type == RegType::DWord &&
           s.falseCount.dword == f;
}

// All right answers are given before the wrong ones; the tests check only the resulting counts.
void answer(TStatistik& s, int right, int wrong)
{
    for (int i = 0; i < right; ++i) {
        s.AddTrueAnswer();
    }
    for (int i = 0; i < wrong; ++i) {
        s.AddFalseAnswer();
    }
}

// Text of the last error passed to captureReport, cleared before use so a report from an earlier
// test cannot satisfy a later check.
std::string LastReported;

void captureReport(const std::exception& error)
{
    LastReported = error.what();
}

void ignoreReport(const std::exception&) {}

// Every report in arrival order, so a test can tell one report from several.
QStringList Reports;

void collectReport(const std::exception& error)
{
    Reports << QString::fromLocal8Bit(error.what());
}

} // namespace

class TestStatistik : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void newSetStoresAndLoads_data();
    void newSetStoresAndLoads();
    void countersWrapAround();
    void switchingTopicStoresTheOldOne();
    void resetTotals();
    void destruction_data();
    void destruction();
    void storeFailureKeepsState_data();
    void storeFailureKeepsState();
    void destructionFailureIsReported();
    void unreadableFileIsReportedOnce();
    void specialFileIsAStoreThatCannotBeRead_data();
    void specialFileIsAStoreThatCannotBeRead();

private:
    QString folder() const { return m_hive->folder(); }
    QString hiveFile() const { return m_hive->file(); }
    QByteArray hiveBytes() const { return readFile(hiveFile()); }

    std::unique_ptr<testsupport::HiveFolder> m_hive;
};

// Runs before every row of every test: each gets an empty settings folder of its own, and the
// error reporter is cleared so one installed by an earlier test, such as ignoreReport, is not
// called.
void TestStatistik::init()
{
    m_hive = std::make_unique<testsupport::HiveFolder>();
    QVERIFY(m_hive->isValid());
    SetErrorReporter(nullptr);
}

// Each row seeds topic 3's key with the given lines, or writes no file at all, expects the totals
// loaded from them, then gives right and wrong answers whose sums must be stored.
void TestStatistik::newSetStoresAndLoads_data()
{
    QTest::addColumn<bool>("hasKey");
    QTest::addColumn<QByteArray>("values"); // lines of topic 3's key
    QTest::addColumn<int>("loadedTrue");
    QTest::addColumn<int>("loadedFalse");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::newRow("never played") << false << QByteArray() << 0 << 0 << 3 << 1;
    QTest::newRow("empty key") << true << QByteArray("") << 0 << 0 << 0 << 0;
    QTest::newRow("7 and 3 stored") << true
                                    << QByteArray("\"TrueAnswersCount\"=dword:00000007\r\n"
                                                  "\"FalseAnswersCount\"=dword:00000003\r\n")
                                    << 7 << 3 << 3 << 1;
    QTest::newRow("false count missing") << true << QByteArray("\"TrueAnswersCount\"=dword:00000005\r\n") << 5 << 0 << 0
                                         << 0;
    QTest::newRow("false count a string") << true
                                          << QByteArray("\"TrueAnswersCount\"=dword:00000002\r\n"
                                                        "\"FalseAnswersCount\"=\"9\"\r\n")
                                          << 2 << 0 << 1 << 1;
    // A hex: value is binary, so its number is ignored and the true total loads as 0; hex(4) is
    // type 4, the DWORD type written as little-endian bytes, so 0a,00,00,00 loads as 10.
    QTest::newRow("true count binary") << true
                                       << QByteArray("\"TrueAnswersCount\"=hex:07,00,00,00\r\n"
                                                     "\"FalseAnswersCount\"=dword:00000004\r\n")
                                       << 0 << 4 << 2 << 0;
    QTest::newRow("true count hex(4)") << true
                                       << QByteArray("\"TrueAnswersCount\"=hex(4):0a,00,00,00\r\n"
                                                     "\"FalseAnswersCount\"=dword:00000004\r\n")
                                       << 10 << 4 << 1 << 0;
    // Value names are matched without regard to case.
    QTest::newRow("names in other case") << true
                                         << QByteArray("\"trueanswerscount\"=dword:00000001\r\n"
                                                       "\"FALSEANSWERSCOUNT\"=dword:00000002\r\n")
                                         << 1 << 2 << 0 << 1;
}

// Trace of the "7 and 3 stored" row: SetPart(3) loads 7 and 3 without writing, three right and one
// wrong raise the totals to 10 and 4 in memory, and setting topic 3 again writes 10 and 4 and
// zeroes the current counts.
void TestStatistik::newSetStoresAndLoads()
{
    QFETCH(bool, hasKey);
    QFETCH(QByteArray, values);
    QFETCH(int, loadedTrue);
    QFETCH(int, loadedFalse);
    QFETCH(int, right);
    QFETCH(int, wrong);
    if (hasKey) {
        QVERIFY(writeFile(hiveFile(),
                          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n" + values + "\r\n"));
    }
    const QByteArray before = hiveBytes();

    auto s = std::make_unique<TStatistik>();
    s->SetPart(3);
    QCOMPARE(s->Part, 3);
    QCOMPARE(s->TotalTrue, loadedTrue);
    QCOMPARE(s->TotalFalse, loadedFalse);
    QCOMPARE(hiveBytes(), before); // the first set stores nothing

    answer(*s, right, wrong);
    QCOMPARE(s->CurTrue, right);
    QCOMPARE(s->CurFalse, wrong);
    QCOMPARE(s->TotalTrue, loadedTrue + right);
    QCOMPARE(s->TotalFalse, loadedFalse + wrong);
    QCOMPARE(hiveBytes(), before); // answers are counted in memory only

    // Setting the same topic again still stores the totals, so storing follows every SetPart after
    // the first, not only a change of topic.
    s->SetPart(3);
    QCOMPARE(s->CurTrue, 0);
    QCOMPARE(s->CurFalse, 0);
    QCOMPARE(s->TotalTrue, loadedTrue + right);
    QCOMPARE(s->TotalFalse, loadedFalse + wrong);
    QVERIFY(holdsDWords(stored(kKey3), loadedTrue + right, loadedFalse + wrong));
}

// Totals are ints: dword 7fffffff loads as INT_MAX and ffffffff as -1; one right and one wrong
// answer carry them to INT_MIN and 0, and INT_MIN goes back to the store as the DWORD 0x80000000.
void TestStatistik::countersWrapAround()
{
    QVERIFY(writeFile(hiveFile(),
                      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"
                      "\"TrueAnswersCount\"=dword:7fffffff\r\n\"FalseAnswersCount\"=dword:ffffffff\r\n\r\n"));
    TStatistik s;
    s.SetPart(3);
    QCOMPARE(s.TotalTrue, INT_MAX);
    QCOMPARE(s.TotalFalse, -1);
    answer(s, 1, 1);
    QCOMPARE(s.TotalTrue, INT_MIN);
    QCOMPARE(s.TotalFalse, 0);
    s.SetPart(3);
    QVERIFY(holdsDWords(stored(kKey3), 0x80000000u, 0));
}

// Topic 5 holds only a true count of 11, so its false total loads as 0, and moving off topic 3
// stores that topic's 1 and 2.
void TestStatistik::switchingTopicStoresTheOldOne()
{
    RegistryKey::openWrite("Software\\Tirmond\\Kvelor\\5")->writeDWord("TrueAnswersCount", 11);
    TStatistik s;
    s.SetPart(3);
    answer(s, 1, 2);
    s.SetPart(5);
    QCOMPARE(s.Part, 5);
    QCOMPARE(s.TotalTrue, 11);
    QCOMPARE(s.TotalFalse, 0);
    QVERIFY(holdsDWords(stored(kKey3), 1, 2));
}

void TestStatistik::resetTotals()
{
    {
        TStatistik idle;
        idle.ResetTotals(); // no topic held: nothing to reset, nothing written
        QCOMPARE(idle.TotalTrue, 0);
    }
    // No store file at all shows that neither ResetTotals nor the destructor wrote anything for an
    // object that never held a topic.
    QVERIFY(!QFileInfo::exists(hiveFile()));

    RegistryKey::openWrite(kKey3)->writeDWord("TrueAnswersCount", 7);
    RegistryKey::openWrite(kKey3)->writeDWord("FalseAnswersCount", 3);
    auto s = std::make_unique<TStatistik>();
    s->SetPart(3);
    answer(*s, 2, 0);
    // Stored 7 and 3 plus two right answers make totals 9 and 3; the reset zeroes them in memory
    // and in the store but keeps the topic and the set's current counts.
    s->ResetTotals();
    QCOMPARE(s->TotalTrue, 0);
    QCOMPARE(s->TotalFalse, 0);
    QCOMPARE(s->CurTrue, 2);
    QCOMPARE(s->Part, 3);
    QVERIFY(holdsDWords(stored(kKey3), 0, 0));
}

void TestStatistik::destruction_data()
{
    QTest::addColumn<int>("part"); // 0: never held a topic
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::newRow("after answers") << 3 << 4 << 2;
    QTest::newRow("no answers, key not there yet") << 3 << 0 << 0;
    QTest::newRow("never held a topic") << 0 << 0 << 0;
}

// The destructor stores the held topic's totals: 4 and 2 for the first row, and 0 and 0 for the
// second, which creates the key even though nothing was answered.
void TestStatistik::destruction()
{
    QFETCH(int, part);
    QFETCH(int, right);
    QFETCH(int, wrong);
    {
        TStatistik s;
        if (part != 0) {
            s.SetPart(part);
        }
        answer(s, right, wrong);
    }
    if (part == 0) {
        QVERIFY(!QFileInfo::exists(hiveFile()));
    } else {
        QVERIFY(holdsDWords(stored(kKey3), right, wrong));
        // The key is written as a regedit section header with CRLF line ends.
        QVERIFY(hiveBytes().contains("\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"));
    }
}

// Each row names the operation that must store, the fault set up in the store before it, and the
// error message expected.
void TestStatistik::storeFailureKeepsState_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message");
    // Both values go in one write, so when it fails neither was written and the first is named.
    const QString t = "Failed to set data for 'TrueAnswersCount'";
    QTest::newRow("new set, key cannot open") << "SetPart"
                                              << "folder is a file" << t;
    QTest::newRow("new set, write fails") << "SetPart"
                                          << "temporary path blocked" << t;
    QTest::newRow("new set, true fits, false does not") << "SetPart"
                                                        << "file size limit" << t;
    QTest::newRow("reset, key cannot open") << "ResetTotals"
                                            << "folder is a file" << t;
    QTest::newRow("reset, write fails") << "ResetTotals"
                                        << "temporary path blocked" << t;
    QTest::newRow("reset, true fits, false does not") << "ResetTotals"
                                                      << "file size limit" << t;
}

void TestStatistik::storeFailureKeepsState()
{
    QFETCH(QString, operation);
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    // Topic 3 holds only a true count, so storing the false count makes the file grow.
    if (obstacle != "folder is a file") {
        // blockFolder needs the program's folder to be absent, so this row seeds nothing.
        RegistryKey::openWrite(kKey3)->writeDWord("TrueAnswersCount", 7);
    }
    auto s = std::make_unique<TStatistik>();
    s->SetPart(3);
    answer(*s, 2, 1);
    const int totalTrue = s->TotalTrue;
    const int totalFalse = s->TotalFalse;
    const QByteArray before = hiveBytes();

    // Checks the error and the state a failed operation leaves; "" when they are right.
    auto attempt = [&]() -> std::string {
        // Results come back as a string rather than through QVERIFY so the same checks can run
        // inside the child process below, whose only result is its exit status.
        std::string raised;
        const QByteArray said = stderrOf([&] {
            try {
                if (operation == "SetPart") {
                    // A failed SetPart(4) must leave the object on topic 3, which the state check
                    // below tests.
                    s->SetPart(4);
                } else {
                    s->ResetTotals();
                }
            } catch (const platform::ERegistryException& error) {
                raised = error.what();
            }
        });
        if (raised.empty()) {
            return "no error raised";
        }
        if (QString::fromStdString(raised) != message) {
            return "wrong message: " + raised;
        }
        // The error box says only that; the standard error says why, and for which file.
        if (!said.contains(raised.c_str()) || !said.contains(QFile::encodeName(hiveFile()))) {
            return "the standard error does not say why: " + said.toStdString();
        }
        // The set goes on as it was: its answers are still counted, and still in the totals.
        if (s->Part != 3 || s->TotalTrue != totalTrue || s->TotalFalse != totalFalse || s->CurTrue != 2 ||
            s->CurFalse != 1) {
            return "wrong state after the failure";
        }
        return "";
    };

    std::string failure;
    if (obstacle == "folder is a file") {
        QVERIFY(m_hive->blockFolder());
        failure = attempt();
        QVERIFY(m_hive->unblock());
    } else if (obstacle == "temporary path blocked") {
        QVERIFY(m_hive->blockTemporaryFile());
        failure = attempt();
        QVERIFY(m_hive->unblock());
        // The temporary file could not be made, so the store's file must be byte for byte what it
        // was.
        QCOMPARE(hiveBytes(), before);
    } else {
        // The true count alone would rewrite the file at its size; with the false count it grows past the limit.
        const int status =
            testsupport::inChildWithFileSizeLimit(rlim_t(before.size()), [&] { return attempt().empty() ? 0 : 1; });
        // The attempt ran in a child process, so its failure is seen here only as a status other
        // than 0; a negative status fails the test.
        QVERIFY(status >= 0);
        if (status != 0) {
            failure = "the child saw a wrong error or state";
        }
        QCOMPARE(hiveBytes(), before); // never one total stored without the other
    }
    QVERIFY2(failure.empty(), failure.c_str());
    // For the file size limit the failure happened in the child only, so the parent's object has
    // no failed store to recover from.
    if (obstacle != "file size limit") {
        // Once storing works again, the next new set stores the answers of the failed one.
        s->SetPart(3);
        QVERIFY(holdsDWords(stored(kKey3), std::uint32_t(totalTrue), std::uint32_t(totalFalse)));
        QCOMPARE(s->CurTrue, 0);
        QCOMPARE(s->CurFalse, 0);
    }
    // Installed before s goes out of scope, so whatever its destructor's store reports is dropped;
    // init clears it for the next test.
    SetErrorReporter(ignoreReport);
}

// The store fails only after loading, so the destructor's failed write reaches the reporter with
// the same message a failed SetPart raises.
void TestStatistik::destructionFailureIsReported()
{
    SetErrorReporter(captureReport);
    LastReported.clear();
    {
        TStatistik s;
        s.SetPart(3);
        answer(s, 1, 0);
        QVERIFY(m_hive->blockFolder()); // the config folder cannot be made
    }
    QCOMPARE(LastReported, std::string("Failed to set data for 'TrueAnswersCount'"));
    // SetErrorReporter hands back the reporter it replaces, which shows captureReport was still
    // the one installed.
    QVERIFY(SetErrorReporter(nullptr) == &captureReport);
}

// Over three stores only one report must arrive, the original bytes must survive under the
// .unreadable name, and the final store, by the destructor after ResetTotals and one more right
// answer, must hold 1 and 0.
void TestStatistik::unreadableFileIsReportedOnce()
{
    // Topic 3 holding 7 and 3, in UTF-16 big-endian: a format the store does not read.
    QByteArray bigEndian("\xFE\xFF");
    // Iterating a QByteArray yields its characters without the terminating null; each gets a zero
    // byte before it, which with FE FF up front gives UTF-16 big-endian.
    for (const char c : QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\3]\r\n"
                                   "\"TrueAnswersCount\"=dword:00000007\r\n\"FalseAnswersCount\"=dword:00000003\r\n")) {
        bigEndian += '\0';
        bigEndian += c;
    }
    QVERIFY(writeFile(hiveFile(), bigEndian));
    Reports.clear();
    SetErrorReporter(collectReport);
    stderrOf([&] {
        auto s = std::make_unique<TStatistik>();
        s->SetPart(3);
        QCOMPARE(s->TotalTrue, 0);
        answer(*s, 2, 1);
        s->SetPart(3);
        answer(*s, 1, 0);
        s->ResetTotals();
        answer(*s, 1, 0);
        // Destroyed inside the capture so its store, and any output, happen while collectReport is
        // still installed.
        s.reset();
    });
    SetErrorReporter(nullptr);

    const QString kept = hiveFile() + ".unreadable";
    QCOMPARE(Reports, QStringList("The statistics file could not be read; it was kept as '" + kept + "'."));
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), bigEndian);
    QVERIFY(holdsDWords(stored(kKey3), 1, 0));
}

void TestStatistik::specialFileIsAStoreThatCannotBeRead_data()
{
    QTest::addColumn<QString>("link"); // where the statistics file leads; empty: it is a pipe itself
    // Reading through this link yields zero bytes without end.
    QTest::newRow("link to the zero device") << "/dev/zero";
    QTest::newRow("pipe") << "";
}

void TestStatistik::specialFileIsAStoreThatCannotBeRead()
{
    QFETCH(QString, link);
    QVERIFY(QDir().mkpath(folder()));
    const QByteArray file = QFile::encodeName(hiveFile());
    QVERIFY(link.isEmpty() ? ::mkfifo(file.constData(), 0600) == 0
                           : ::symlink(QFile::encodeName(link).constData(), file.constData()) == 0);

    // Totals load as 0 and 0, and storing them fails as on any store that cannot be written; the set goes on.
    const QByteArray said = testsupport::saidInBoundedChild([&] {
        // Everything runs in the call given to saidInBoundedChild and is reported only as text in
        // told, which is compared below.
        QByteArray told;
        stderrOf([&] {
            Reports.clear();
            SetErrorReporter(collectReport);
            try {
                auto s = std::make_unique<TStatistik>();
                s->SetPart(3);
                told = "loaded " + QByteArray::number(s->TotalTrue) + " " + QByteArray::number(s->TotalFalse);
                answer(*s, 2, 1);
                try {
                    // A store on the special file is expected to raise the same message as any
                    // other failed store.
                    s->SetPart(3);
                    told += "; stored";
                } catch (const platform::ERegistryException& error) {
                    told += QByteArray("; ") + error.what();
                }
                told += "; counted " + QByteArray::number(s->CurTrue) + " " + QByteArray::number(s->TotalTrue);
                s.reset();
                told += "; on destruction " + Reports.join(", ").toUtf8();
            } catch (const std::exception& error) {
                told += QByteArray("raised ") + error.what();
            }
        });
        return told;
    });
    QCOMPARE(said, QByteArray("loaded 0 0; Failed to set data for 'TrueAnswersCount'; counted 2 2; "
                              "on destruction Failed to set data for 'TrueAnswersCount'"));
    // The pipe, or the link, is still there.
    struct stat st;
    // lstat, not stat, so the link itself is examined rather than /dev/zero; the special file was
    // neither replaced nor removed.
    QVERIFY(::lstat(file.constData(), &st) == 0);
    QVERIFY(link.isEmpty() ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    // For the pipe row the target is empty, matching the empty link.
    QCOMPARE(QFileInfo(hiveFile()).symLinkTarget(), link);
}

QTEST_GUILESS_MAIN(TestStatistik)
#include "tst_statistik.moc"
