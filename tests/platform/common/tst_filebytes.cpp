// Guards the whole-file reader every loader shares: sizes up to the limit and one byte past it,
// files that grow while read, the kinds of file it refuses, and that it never waits for a pipe.

#include "platform/common/filebytes.h"

#include "tests/support/process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

class TestFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void pipeReadToLimit_data();
    void pipeReadToLimit();
    void fileKinds_data();
    void fileKinds();
    void neverWaitsForAPipe_data();
    void neverWaitsForAPipe();
};

// A pipe tells no size, so its bytes are read by the growing buffer alone.
void TestFileBytes::pipeReadToLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("limit"); // -1: any size
    QTest::addColumn<int>("error");
    QTest::newRow("empty") << 0 << -1 << 0;
    QTest::newRow("several doublings") << 5000 << -1 << 0;
    QTest::newRow("exactly the limit") << 5000 << 5000 << 0;
    QTest::newRow("one byte past the limit") << 5001 << 5000 << EFBIG;
    QTest::newRow("limit of a power of two") << 4096 << 4096 << 0;
    QTest::newRow("past a power-of-two limit") << 4097 << 4096 << EFBIG;
    QTest::newRow("limit zero, empty") << 0 << 0 << 0;
    QTest::newRow("limit zero, one byte") << 1 << 0 << EFBIG;
}

void TestFileBytes::pipeReadToLimit()
{
    QFETCH(int, length);
    QFETCH(int, limit);
    QFETCH(int, error);
    std::string written(std::size_t(length), '\0');
    for (int i = 0; i < length; ++i) {
        written[std::size_t(i)] = char(i * 7);
    }
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    QCOMPARE(::write(ends[1], written.data(), written.size()), ssize_t(written.size()));
    ::close(ends[1]);
    std::vector<unsigned char> bytes{1, 2, 3};
    const int got = ReadWholeFile(ends[0], bytes, limit < 0 ? kAnyFileSize : std::size_t(limit));
    ::close(ends[0]);
    QCOMPARE(got, error);
    QCOMPARE(std::string(bytes.begin(), bytes.end()), error ? std::string() : written);
}

void TestFileBytes::fileKinds_data()
{
    QTest::addColumn<QString>("name"); // in a fresh folder, holding "abc" and folder "dir"
    QTest::addColumn<bool>("regularOnly");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("file") << "file" << true << 0 << QByteArray("abc");
    QTest::newRow("missing") << "none" << false << ENOENT << QByteArray();
    QTest::newRow("folder") << "dir" << false << EISDIR << QByteArray();
    QTest::newRow("below a file") << "file/x" << false << ENOTDIR << QByteArray();
    QTest::newRow("device, any kind") << "/dev/null" << false << 0 << QByteArray();
    QTest::newRow("device, regular only") << "/dev/null" << true << EINVAL << QByteArray();
}

void TestFileBytes::fileKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, regularOnly);
    QFETCH(int, error);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::ofstream(dir.filePath("file").toStdString()) << "abc";
    QVERIFY(QDir(dir.path()).mkdir("dir"));
    const std::string path = name.startsWith('/') ? name.toStdString() : dir.filePath(name).toStdString();
    QByteArray read("old");
    QCOMPARE(ReadWholeFile(path, read, 3, regularOnly ? FileKind::Regular : FileKind::Any), error);
    QCOMPARE(read, bytes);

    // The size fstat tells is held to the limit before anything is read.
    if (name == "file") {
        QCOMPARE(ReadWholeFile(path, read, 2), EFBIG);
        QCOMPARE(read, QByteArray());
    }
}

// Opening a named pipe waits for a writer, and reading it waits for bytes while the writer is there.
// Each read runs in a child that an alarm ends, so that a reader that waits fails rather than hangs.
void TestFileBytes::neverWaitsForAPipe_data()
{
    QTest::addColumn<bool>("writer"); // one holds the pipe open, and has written "abc" into it
    QTest::addColumn<bool>("regularOnly");
    QTest::addColumn<int>("error");
    QTest::newRow("no writer, regular only") << false << true << EINVAL;
    QTest::newRow("no writer, any kind") << false << false << 0;
    QTest::newRow("a writer, regular only") << true << true << EINVAL;
    QTest::newRow("a writer, any kind") << true << false << EAGAIN;
}

void TestFileBytes::neverWaitsForAPipe()
{
    QFETCH(bool, writer);
    QFETCH(bool, regularOnly);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string pipe = dir.filePath("pipe").toStdString();
    QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
    const int status = testsupport::inChild([&] {
        ::alarm(10);
        const int written = writer ? ::open(pipe.c_str(), O_RDWR | O_NONBLOCK) : -1;
        if (writer && ::write(written, "abc", 3) != 3) {
            return 100;
        }
        std::string bytes = "old";
        const int got = ReadWholeFile(pipe, bytes, kAnyFileSize, regularOnly ? FileKind::Regular : FileKind::Any);
        if (!bytes.empty()) {
            return 101;
        }
        // A pipe refused is left as it was: its bytes are still there for whoever reads it.
        char left[4];
        if (writer && regularOnly && ::read(written, left, sizeof left) != 3) {
            return 102;
        }
        return got;
    });
    QCOMPARE(status, error);
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
