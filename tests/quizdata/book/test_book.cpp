// Guards the question book: the topic files' count and line syntax, the load's failures and the state each leaves.

#include "quizdata/gameclasses.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Which of the book's errors a call raised ("book", "io", "range" or "none"), and its message.
struct Raised
{
    // One of "book", "io", "range" or "none".
    QString Kind;
    QString Message;
};

// Only the three book exception types are caught; any other exception propagates out of Catch. A
// call that returns normally gives kind "none" and an empty message, and what() is decoded as
// UTF-8.
Raised Catch(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EBookException& e) {
        return {QStringLiteral("book"), QString::fromUtf8(e.what())};
    } catch (const EInOutError& e) {
        return {QStringLiteral("io"), QString::fromUtf8(e.what())};
    } catch (const ERangeError& e) {
        return {QStringLiteral("range"), QString::fromUtf8(e.what())};
    }
    return {QStringLiteral("none"), QString()};
}

// The same, in a bounded child (see saidInBoundedChild): a load that waits or reads without end fails the
// test rather than hang it or take the machine's memory.
Raised CatchInChild(const std::function<void()>& call)
{
    // The child sends back the kind and the message joined by one newline, for example "io\nFile
    // access denied".
    const QByteArray said = testsupport::saidInBoundedChild([&] {
        const Raised raised = Catch(call);
        return (raised.Kind + '\n' + raised.Message).toUtf8();
    });
    // The split is at the first newline only, so a message that holds more newlines stays whole in
    // Message.
    const qsizetype end = said.indexOf('\n');
    // With no newline, all that came back becomes the kind and the message is empty, so the
    // caller's comparison fails and shows what the child returned.
    if (end < 0) {
        return {QString::fromUtf8(said), QString()};
    }
    return {QString::fromUtf8(said.left(end)), QString::fromUtf8(said.mid(end + 1))};
}

// Copies the bytes together with their full size, so zero bytes inside the data reach TTopicFile.
std::string Bytes(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// Root reads any file; dropping the two file-permission capabilities from the effective set makes
// permissions count again, and they come back from the permitted set afterwards.
class PermissionsHonoured
{
public:
    // A process that is not root already has its permissions checked, so nothing is dropped and Ok
    // is true.
    PermissionsHonoured()
    {
        if (::geteuid() != 0) {
            FOk = true;
            return;
        }
        // On a capget failure FOk stays false and the test skips rather than running with the
        // override still in force.
        if (::syscall(SYS_capget, &FHeader, FSaved) != 0) {
            return;
        }
        // Only the effective set is lowered; the permitted set keeps both capabilities, which lets
        // the destructor's capset raise them again.
        __user_cap_data_struct lowered[2] = {FSaved[0], FSaved[1]};
        // Both capability numbers are below 32, so they sit in the first of the two data words.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // FDropped is set only when capset succeeds, so the destructor restores only a change that
        // was made.
        FOk = FDropped = ::syscall(SYS_capset, &FHeader, lowered) == 0;
    }
    // Runs when the scope ends, including the early return from QSKIP, so later tests run with the
    // saved capabilities again.
    ~PermissionsHonoured()
    {
        if (FDropped) {
            ::syscall(SYS_capset, &FHeader, FSaved);
        }
    }
    // A copy would restore the saved set a second time from its own destructor.
    PermissionsHonoured(const PermissionsHonoured&) = delete;
    PermissionsHonoured& operator=(const PermissionsHonoured&) = delete;
    bool Ok() const { return FOk; }

private:
    // Version 3 of the header uses two data words; pid 0 addresses the calling thread.
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FOk = false;
    bool FDropped = false;
};

} // namespace

// Each case writes topic files into a fresh temporary folder, loads them through TTopicFile or
// TBook, and checks the error kind and message raised and the state left afterwards.
class TestBook : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function and every data row, so each row gets an empty
    // folder and no files carry over from earlier rows.
    void init();

    void readsCount_data();
    void readsCount();
    void readsEntryLines_data();
    void readsEntryLines();

    void loadsAndPairsEntries();
    void failedLoadLeavesTheBook_data();
    void failedLoadLeavesTheBook();
    void unreadableFileIsAnInputOutputError();
    void onlyRegularFilesOfATopicsSizeAreRead_data();
    void onlyRegularFilesOfATopicsSizeAreRead();
    void emptyFilesLoadNoEntries();
    void getEntryChecksIndexAndLoad_data();
    void getEntryChecksIndexAndLoad();
    void missingEntriesAreEmptyWithoutTakingMemory();
    void reloadReadsTheFilesAgain();
    void clearUnloads();

private:
    // A failing QVERIFY here returns only from the helper; the test records the failure, but the
    // caller goes on running.
    void WriteFile(const QString& name, const QByteArray& bytes);
    void WriteTopic(int part, const QByteArray& questions, const QByteArray& answers);
    // Ends with a slash because TBook adds file names such as "3q.dat" straight after it; the
    // error message checked in onlyRegularFilesOfATopicsSizeAreRead shows the path built as folder
    // plus name.
    std::string Folder() const { return FDir->path().toStdString() + "/"; }

    // Held by pointer so init can replace it; deleting the old QTemporaryDir removes its folder
    // and files.
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestBook::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

void TestBook::WriteFile(const QString& name, const QByteArray& bytes)
{
    QVERIFY(testsupport::writeFile(FDir->filePath(name), bytes));
}

void TestBook::WriteTopic(int part, const QByteArray& questions, const QByteArray& answers)
{
    QVERIFY(testsupport::writeTopic(FDir->path(), part, questions, answers));
}

// An empty kind means no error. On a failure the expected count is 0, the count of the default
// TTopicFile that stays in place when the constructor throws.
void TestBook::readsCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString none;
    const QString io = QStringLiteral("io");
    const QString range = QStringLiteral("range");
    const QString invalid = QStringLiteral("Invalid numeric input");
    const QString rangeCheck = QStringLiteral("Range check error");

    QTest::newRow("plain") << QByteArray("3\n") << 3 << none << none;
    QTest::newRow("words after a blank") << QByteArray("3 questions on art\n") << 3 << none << none;
    QTest::newRow("blank lines and blanks before") << QByteArray("\r\n\n \t 12\r\n") << 12 << none << none;
    // Control characters before the number are skipped like blanks.
    QTest::newRow("control characters before") << QByteArray("\x01\x1F\x7") + "4" << 4 << none << none;
    QTest::newRow("plus sign") << QByteArray("+7") << 7 << none << none;
    // "-0" parses as 0 and raises no range error.
    QTest::newRow("minus zero") << QByteArray("-0") << 0 << none << none;
    QTest::newRow("leading zeros") << QByteArray("0000000000000000000025") << 25 << none << none;
    QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX << none << none;
    QTest::newRow("dollar hex") << QByteArray("$1F") << 31 << none << none;
    QTest::newRow("x hex") << QByteArray("x1f") << 31 << none << none;
    QTest::newRow("X hex") << QByteArray("X10") << 16 << none << none;
    QTest::newRow("0x hex") << QByteArray("0x10") << 16 << none << none;
    QTest::newRow("0X hex largest") << QByteArray("0X7fffffff") << INT_MAX << none << none;
    // The number ends at a control character and the rest of the line is ignored, while a letter
    // right after the digits (next group) makes the input invalid.
    QTest::newRow("ends at a control character") << QByteArray("5\x1A"
                                                               "abc")
                                                 << 5 << none << none;
    QTest::newRow("empty file") << QByteArray() << 0 << none << none;
    QTest::newRow("only blanks") << QByteArray(" \r\n\t ") << 0 << none << none;

    QTest::newRow("letter right after") << QByteArray("25abc\n") << 0 << io << invalid;
    // A UTF-8 byte-order mark counts as a non-blank character before the digits, so the count is
    // invalid.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "3\n")
                                     << 0 << io << invalid;
    QTest::newRow("cyrillic letter before") << QByteArray("\xC0"
                                                          "3")
                                            << 0 << io << invalid;
    QTest::newRow("decimal point") << QByteArray("3.0") << 0 << io << invalid;
    QTest::newRow("exponent") << QByteArray("1e3") << 0 << io << invalid;
    QTest::newRow("sign alone") << QByteArray("+ 3") << 0 << io << invalid;
    QTest::newRow("dollar alone") << QByteArray("$") << 0 << io << invalid;
    QTest::newRow("0x alone") << QByteArray("0x") << 0 << io << invalid;
    QTest::newRow("bad hex digit") << QByteArray("$1G") << 0 << io << invalid;
    // A sign is not accepted before either hex prefix.
    QTest::newRow("signed hex") << QByteArray("-$10") << 0 << io << invalid;
    QTest::newRow("plus 0x hex") << QByteArray("+0x10") << 0 << io << invalid;
    // 2147483648 is INT_MAX + 1; a value too big for int is reported as invalid input, not as a
    // range error.
    QTest::newRow("above the range") << QByteArray("2147483648") << 0 << io << invalid;
    QTest::newRow("below the range") << QByteArray("-2147483649") << 0 << io << invalid;
    QTest::newRow("hex above the range") << QByteArray("$80000000") << 0 << io << invalid;
    QTest::newRow("huge") << QByteArray("99999999999999999999999") << 0 << io << invalid;

    // A negative count parses but is then rejected as a range error, even INT_MIN, which fits in
    // an int.
    QTest::newRow("negative") << QByteArray("-5\na\n") << 0 << range << rangeCheck;
    QTest::newRow("most negative") << QByteArray("-2147483648") << 0 << range << rangeCheck;
}

void TestBook::readsCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TTopicFile file;
    // Assigning inside the lambda leaves file default-constructed when the constructor throws,
    // which is why failing rows expect a count of 0.
    const Raised raised = Catch([&] { file = TTopicFile(Bytes(bytes)); });
    QCOMPARE(raised.Kind, kind.isEmpty() ? QStringLiteral("none") : kind);
    QCOMPARE(raised.Message, message);
    QCOMPARE(file.Count(), count);
}

// The first line gives the count and the entries are the lines that follow it.
void TestBook::readsEntryLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("texts");
    using L = QList<QByteArray>;
    QTest::newRow("LF") << QByteArray("2\nfirst\nsecond\n") << L{"first", "second"};
    QTest::newRow("CR LF") << QByteArray("2\r\nfirst\r\nsecond\r\n") << L{"first", "second"};
    QTest::newRow("mixed ends") << QByteArray("3\r\na\nb\r\nc") << L{"a", "b", "c"};
    // A CR without a following LF is dropped and the line goes on, so "a\rb" gives "ab".
    QTest::newRow("lone CR left out, line goes on") << QByteArray("2\na\rb\nc\n") << L{"ab", "c"};
    QTest::newRow("CR CR LF") << QByteArray("1\na\r\r\n") << L{"a"};
    QTest::newRow("CR at the very end") << QByteArray("1\na\r") << L{"a"};
    QTest::newRow("blanks and tabs kept") << QByteArray("2\n  a \t\n\tb  \n") << L{"  a \t", "\tb  "};
    QTest::newRow("empty lines are entries") << QByteArray("3\n\n\r\nc\n") << L{"", "", "c"};
    QTest::newRow("last line needs no end") << QByteArray("2\na\nb") << L{"a", "b"};
    QTest::newRow("lines past the count ignored") << QByteArray("1\na\nb\nc\n") << L{"a"};
    // The count decides the number of entries; lines the file lacks become empty entries, so "4"
    // over two lines gives four entries.
    QTest::newRow("fewer lines than counted") << QByteArray("4\na\nb\n") << L{"a", "b", "", ""};
    QTest::newRow("no line after the count") << QByteArray("2") << L{"", ""};
    QTest::newRow("words after the count skipped") << QByteArray("2 of them\r\nx\r\ny\r\n") << L{"x", "y"};
    // The lone CR is dropped, so "junk" is part of the count line and is skipped along with it.
    QTest::newRow("lone CR on the count line") << QByteArray("2\rjunk\nx\ny\n") << L{"x", "y"};
    QTest::newRow("blank lines before the count") << QByteArray("\n\n1\nx\n") << L{"x"};
    // The explicit size 11 keeps the zero byte in the data; the bytes 0xC0, 0x1A and 0 pass
    // through unchanged.
    QTest::newRow("bytes pass unchanged")
        << QByteArray("2\n\xC0\xE1\xE2\x98\n\x1A\0z\n", 11) << L{"\xC0\xE1\xE2\x98", QByteArray("\x1A\0z", 3)};
}

void TestBook::readsEntryLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, texts);
    // The constructor reads only the count; ReadEntries then reads the lines, and Text returns a
    // view of each one.
    TTopicFile file(Bytes(bytes));
    file.ReadEntries();
    QCOMPARE(file.Count(), int(texts.size()));
    for (int i = 0; i < file.Count(); ++i) {
        const std::string_view text = file.Text(i);
        QCOMPARE(QByteArray(text.data(), qsizetype(text.size())), texts[i]);
    }
}

// The question file uses CR LF and the answer file has no end after its last line, yet both pair
// by index and every Number equals its index.
void TestBook::loadsAndPairsEntries()
{
    WriteTopic(3, "3\r\nQ0\r\nQ1\r\nQ2\r\n", "3\nA0\nA1\nA2");
    TBook book(Folder());
    QCOMPARE(book.LoadedPart(), 0);
    book.LoadPart(3);
    QCOMPARE(book.LoadedPart(), 3);
    QCOMPARE(book.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TEntry answer;
        TEntry question;
        book.GetEntry(i, answer, question);
        QCOMPARE(answer.Number, i);
        QCOMPARE(question.Number, i);
        QCOMPARE(answer.Text, "A" + std::to_string(i));
        QCOMPARE(question.Text, "Q" + std::to_string(i));
    }
}

// unchanged is true for failures found before any file is read, such as a missing file or a folder
// in its place, which leave topic 2 loaded; any other failure leaves no part loaded.
void TestBook::failedLoadLeavesTheBook_data()
{
    // Topic 2 is loaded first; then topic 3 is loaded from these files ("-" = no file, "/" = a folder).
    QTest::addColumn<QByteArray>("questions");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unchanged");
    const QString missing = QStringLiteral("Can't find data files for 3 part!");
    const QString mismatch = QStringLiteral("Number of entrys in question and answer files must be eqval!");
    const QString invalid = QStringLiteral("Invalid numeric input");
    const QByteArray good = "1\nx\n";
    QTest::newRow("no question file") << QByteArray("-") << good << "book" << missing << true;
    QTest::newRow("no answer file") << good << QByteArray("-") << "book" << missing << true;
    QTest::newRow("question file is a folder") << QByteArray("/") << good << "book" << missing << true;
    QTest::newRow("answer file is a folder") << good << QByteArray("/") << "book" << missing << true;
    QTest::newRow("25 questions, 24 answers")
        << QByteArray("25\n") << QByteArray("24\n") << "book" << mismatch << false;
    QTest::newRow("bad question count") << QByteArray("3x\n") << good << "io" << invalid << false;
    QTest::newRow("answer file with a byte-order mark") << good
                                                        << QByteArray("\xEF\xBB\xBF"
                                                                      "1\nx\n")
                                                        << "io" << invalid << false;
    // The question file's count of -1 raises the range error before the invalid "zz" in the answer
    // file is looked at.
    QTest::newRow("question file read first") << QByteArray("-1\n") << QByteArray("zz\n") << "range"
                                              << "Range check error" << false;
    // Any negative count differs from the question file's, which is never negative.
    QTest::newRow("negative answer count")
        << QByteArray("2\na\nb\n") << QByteArray("-1\n") << "book" << mismatch << false;
}

void TestBook::failedLoadLeavesTheBook()
{
    QFETCH(QByteArray, questions);
    QFETCH(QByteArray, answers);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(bool, unchanged);
    WriteTopic(2, "2\nq0\nq1\n", "2\na0\na1\n");
    // "/" makes a folder under the file's name, "-" leaves the file out, and anything else is
    // written as the file.
    for (const auto& [suffix, bytes] :
         {std::pair{QStringLiteral("q.dat"), questions}, {QStringLiteral("a.dat"), answers}}) {
        if (bytes == "/") {
            QVERIFY(QDir(FDir->path()).mkdir("3" + suffix));
        } else if (bytes != "-") {
            WriteFile("3" + suffix, bytes);
        }
    }
    TBook book(Folder());
    book.LoadPart(2);

    const Raised raised = Catch([&] { book.LoadPart(3); });
    QCOMPARE(raised.Kind, kind);
    QCOMPARE(raised.Message, message);

    TEntry answer;
    TEntry question;
    if (unchanged) {
        QCOMPARE(book.LoadedPart(), 2);
        QCOMPARE(book.Count(), 2);
        book.GetEntry(1, answer, question);
        QCOMPARE(answer.Text, std::string("a1"));
        QCOMPARE(question.Text, std::string("q1"));
    } else {
        QCOMPARE(book.LoadedPart(), 0);
        QCOMPARE(book.Count(), 0);
        // Once the book is unloaded, GetEntry reports that no part is loaded, whatever the index.
        const Raised after = Catch([&] { book.GetEntry(0, answer, question); });
        QCOMPARE(after.Message, QStringLiteral("You must load a part first!"));
    }
}

void TestBook::unreadableFileIsAnInputOutputError()
{
    WriteTopic(1, "1\nq\n", "1\na\n");
    WriteTopic(4, "1\nq\n", "1\na\n");
    // Mode 0 denies reading only where permissions are checked; for root, PermissionsHonoured
    // makes them count.
    QVERIFY(::chmod(FDir->filePath("4a.dat").toLocal8Bit().constData(), 0) == 0);
    TBook book(Folder());
    book.LoadPart(1);
    Raised raised;
    {
        PermissionsHonoured honoured;
        if (!honoured.Ok()) {
            QSKIP("running as root without the means to drop its file-permission override");
        }
        // Only this load runs with the capabilities lowered; they are back before the checks
        // below.
        raised = Catch([&] { book.LoadPart(4); });
    }
    QCOMPARE(raised.Kind, QStringLiteral("io"));
    QCOMPARE(raised.Message, QStringLiteral("File access denied"));
    // A denied read leaves no part loaded, not topic 1.
    QCOMPARE(book.LoadedPart(), 0);
    QCOMPARE(book.Count(), 0);
}

// kind is "pipe", "fed pipe", a device path the file is linked to, or "huge" for a sparse file.
void TestBook::onlyRegularFilesOfATopicsSizeAreRead_data()
{
    // Topic 1's question or answer file is replaced by one of these.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString special = QStringLiteral("is not a regular file");
    QTest::newRow("pipe without writer") << "pipe"
                                         << "1q.dat" << special;
    QTest::newRow("pipe with a writer") << "fed pipe"
                                        << "1q.dat" << special;
    QTest::newRow("answer file a pipe") << "pipe"
                                        << "1a.dat" << special;
    QTest::newRow("link to the zero device") << "/dev/zero"
                                             << "1q.dat" << special;
    QTest::newRow("link to the random device") << "/dev/urandom"
                                               << "1a.dat" << special;
    QTest::newRow("regular, over 2 GB") << "huge"
                                        << "1q.dat" << QStringLiteral("is larger than 2 GB");
}

void TestBook::onlyRegularFilesOfATopicsSizeAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    WriteTopic(1, "1\nq\n", "1\na\n");
    const std::string path = Folder() + file.toStdString();
    // The file WriteTopic wrote is removed first, so the replacement can take its name.
    QVERIFY(::unlink(path.c_str()) == 0);
    if (kind.contains("pipe")) {
        QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
    } else if (kind == "huge") {
        // Sparse: it takes no room, but tells its size.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        // The size is 2 GiB plus one byte, 2147483649, one past 2^31; ftruncate sets it without
        // writing data.
        QVERIFY(::ftruncate(fd, (off_t(2) << 30) + 1) == 0);
        ::close(fd);
    } else {
        QVERIFY(::symlink(kind.toLocal8Bit().constData(), path.c_str()) == 0);
    }
    // A writer that holds the pipe open with bytes in it, as `yes` does.
    const int writer = kind == "fed pipe" ? ::open(path.c_str(), O_RDWR | O_NONBLOCK) : -1;
    if (writer >= 0) {
        const std::string yes(4096, 'y');
        QVERIFY(::write(writer, yes.data(), yes.size()) == ssize_t(yes.size()));
    }
    // Opening a pipe that has no writer blocks, and the devices never end, so the load runs in a
    // bounded child that cannot hang the test or use up memory.
    const Raised raised = CatchInChild([&] {
        TBook book(Folder());
        book.LoadPart(1);
    });
    // The writer stays open until the child is done, so the pipe has a writer for the whole load.
    if (writer >= 0) {
        ::close(writer);
    }
    QCOMPARE(raised.Kind, QStringLiteral("io"));
    // The message quotes the full path as TBook built it from the folder and the file name.
    QCOMPARE(raised.Message, "Topic file \"" + QString::fromStdString(path) + "\" " + reason);
}

void TestBook::emptyFilesLoadNoEntries()
{
    // Empty files count 0, as in readsCount's "empty file" row, so the load succeeds with no
    // entries.
    WriteTopic(5, "", "");
    TBook book(Folder());
    book.LoadPart(5);
    QCOMPARE(book.LoadedPart(), 5);
    QCOMPARE(book.Count(), 0);
    TEntry answer;
    TEntry question;
    QCOMPARE(Catch([&] { book.GetEntry(0, answer, question); }).Message,
             QStringLiteral("Can't find entry with number 0"));
}

void TestBook::getEntryChecksIndexAndLoad_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    // 20 is one past the last of the 20 entries, and the extreme ints check that the index is
    // neither wrapped nor trimmed.
    QTest::newRow("nothing loaded") << false << 0 << "You must load a part first!";
    QTest::newRow("count") << true << 20 << "Can't find entry with number 20";
    QTest::newRow("minus one") << true << -1 << "Can't find entry with number -1";
    QTest::newRow("most negative") << true << INT_MIN << "Can't find entry with number -2147483648";
    QTest::newRow("largest") << true << INT_MAX << "Can't find entry with number 2147483647";
}

void TestBook::getEntryChecksIndexAndLoad()
{
    QFETCH(bool, load);
    QFETCH(int, index);
    QFETCH(QString, message);
    QByteArray file = "20\n";
    for (int i = 0; i < 20; ++i) {
        file += "line " + QByteArray::number(i) + "\n";
    }
    WriteTopic(1, file, file);
    TBook book(Folder());
    if (load) {
        book.LoadPart(1);
    }
    // Filled beforehand so the test can show that a failing GetEntry leaves its outputs untouched.
    TEntry answer{7, "kept"};
    TEntry question{7, "kept"};
    const Raised raised = Catch([&] { book.GetEntry(index, answer, question); });
    QCOMPARE(raised.Kind, QStringLiteral("book"));
    QCOMPARE(raised.Message, message);
    QCOMPARE(book.LoadedPart(), load ? 1 : 0);
    QCOMPARE(answer.Text, std::string("kept"));
}

void TestBook::missingEntriesAreEmptyWithoutTakingMemory()
{
    // A count of two thousand million over a two-line file: the entries are there, empty, and cost nothing.
    WriteTopic(6, "2147483647\nq0\nq1", "2147483647\r\na0\r\n");
    TBook book(Folder());
    book.LoadPart(6);
    QCOMPARE(book.Count(), INT_MAX);
    TEntry answer;
    TEntry question;
    // Index 1 exists in the question file but not in the answer file, which has only a0, so the
    // answer is empty with Number 1.
    book.GetEntry(1, answer, question);
    QCOMPARE(question.Text, std::string("q1"));
    QCOMPARE(answer.Text, std::string());
    QCOMPARE(answer.Number, 1);
    // INT_MAX - 1 is the last valid index; it lies far past both files and comes back empty.
    book.GetEntry(INT_MAX - 1, answer, question);
    QCOMPARE(question.Number, INT_MAX - 1);
    QCOMPARE(question.Text, std::string());
}

void TestBook::reloadReadsTheFilesAgain()
{
    WriteTopic(7, "1\nold q\n", "1\nold a\n");
    TBook book(Folder());
    book.LoadPart(7);
    // Same topic number with new contents: a second LoadPart must read the files again.
    WriteTopic(7, "2\nnew q\nq1\n", "2\nnew a\na1\n");
    book.LoadPart(7);
    QCOMPARE(book.Count(), 2);
    TEntry answer;
    TEntry question;
    book.GetEntry(0, answer, question);
    QCOMPARE(question.Text, std::string("new q"));
    QCOMPARE(answer.Text, std::string("new a"));
}

void TestBook::clearUnloads()
{
    WriteTopic(8, "1\nq\n", "1\na\n");
    // Files for topic 0 exist, yet loading 0 must still fail.
    WriteFile("0q.dat", "1\nq\n");
    WriteFile("0a.dat", "1\na\n");
    TBook book(Folder());
    // Clear on a book with nothing loaded raises no error.
    book.Clear();
    book.LoadPart(8);
    book.Clear();
    QCOMPARE(book.LoadedPart(), 0);
    QCOMPARE(book.Count(), 0);
    // 0 means no topic, so it never loads, even when its files exist.
    QCOMPARE(Catch([&] { book.LoadPart(0); }).Message, QStringLiteral("Can't find data files for 0 part!"));
    // Negative topics raise the same missing-files message.
    QCOMPARE(Catch([&] { book.LoadPart(-3); }).Message, QStringLiteral("Can't find data files for -3 part!"));
}

QTEST_GUILESS_MAIN(TestBook)
#include "test_book.moc"
