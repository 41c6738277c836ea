// Guards opening a program file in its working folder (names with quotes, names that are no UTF-8),
// failures as results, and replacing the shell.

#include "platform/shell/shell.h"

#include "tests/support/recordingshell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>

#include <sys/stat.h>

using namespace platform;

namespace {

// Converts a path to the local 8-bit file-name encoding with QFile::encodeName, giving the byte
// form that ShellOpenProgram takes.
std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// "Папка" in Windows-1251, as archives made on Windows unpack it.
const std::string cp1251Folder = "\xcf\xe0\xef\xea\xe0";

} // namespace

// Each case either starts a real shell script that leaves a file named started-here in the folder
// it runs in, or checks that ShellOpenProgram or ShellOpenUrl reports failure.
class TestShell : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Path of the marker script made in initTestCase, or empty if writing it failed;
    // startsProgramInWorkingFolder and the "missing working folder" failure row both use it.
    QString program_;
    // Folder whose name holds ;, $, & and backticks; the program must leave its marker here and
    // not in its own folder.
    QString workFolder_;

    // Returns the path on success, or an empty QString when the open fails or fewer bytes than
    // given are written, so callers check with isEmpty; the result of setPermissions is not
    // checked.
    QString writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return {};
        }
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    // The script that marks the folder it was started in.
    static bool writeMarkerScript(const std::string& path)
    {
        // Takes the path as raw bytes and opens it with fopen, so the name reaches the file system
        // exactly as given, with no conversion through QString.
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file) {
            return false;
        }
        const bool written = std::fputs("#!/bin/sh\n: > started-here\n", file) >= 0;
        // fclose runs first in this expression and so always closes the file; the result is true
        // only if the close, the write and the chmod to owner-only 0700 all succeed.
        return std::fclose(file) == 0 && written && ::chmod(path.c_str(), 0700) == 0;
    }

private slots:
    // Both folder names hold quotes or shell metacharacters, so a launcher that pasted names into
    // a command line would run the wrong thing or start in the wrong folder.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QDir root(dir_.path());
        const QString programFolder = QStringLiteral("prog folder 'single' \"double\"");
        const QString workFolder = QStringLiteral("work folder; $HOME & `x`");
        QVERIFY(root.mkpath(programFolder) && root.mkpath(workFolder));
        workFolder_ = root.filePath(workFolder);
        // The script writes into whatever folder it was started in.
        program_ = writeFile(root.filePath(programFolder + QStringLiteral("/make 'marker' \"now\".sh")),
                             "#!/bin/sh\n: > started-here\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!program_.isEmpty());
    }

    // QTRY_VERIFY_WITH_TIMEOUT polls for up to 10 seconds, because the script runs on its own
    // after ShellOpenProgram returns.
    void startsProgramInWorkingFolder()
    {
        QVERIFY(ShellOpenProgram(Bytes(program_), Bytes(workFolder_)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(workFolder_ + QStringLiteral("/started-here")), 10000);
        // A marker next to the script would mean it was started in its own folder and not in the
        // one asked for.
        QVERIFY(!QFile::exists(QFileInfo(program_).absolutePath() + QStringLiteral("/started-here")));
    }

    void startsProgramInFolderNamedInOtherBytes()
    {
        // The folder name is Windows-1251 bytes that are not valid UTF-8; every path stays a
        // std::string, and ::stat checks the marker, so no step turns the name into text.
        const std::string folder = Bytes(dir_.path()) + "/" + cp1251Folder;
        const std::string program = folder + "/Kvelor";
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        QVERIFY(writeMarkerScript(program));
        const std::string marker = folder + "/started-here";
        struct stat info = {};
        QVERIFY(ShellOpenProgram(program, folder));
        QTRY_VERIFY_WITH_TIMEOUT(::stat(marker.c_str(), &info) == 0, 10000);
    }

    // Every row is expected to make ShellOpenProgram return false; "name on PATH" expects a bare
    // command name to fail even though such a command exists on PATH.
    void failures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        // Written without execute permission, for the "not executable" row.
        const QString plain =
            writeFile(dir_.filePath(QStringLiteral("plain.sh")), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("missing program") << dir_.filePath(QStringLiteral("missing")) << dir_.path();
        QTest::newRow("not executable") << plain << dir_.path();
        QTest::newRow("folder") << dir_.path() << dir_.path();
        QTest::newRow("empty") << QString() << dir_.path();
        QTest::newRow("name on PATH") << QStringLiteral("true") << dir_.path();
        QTest::newRow("missing working folder") << program_ << dir_.filePath(QStringLiteral("no such folder"));
    }

    void failures()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QVERIFY(!ShellOpenProgram(Bytes(program), Bytes(folder)));
    }

    void badUrl()
    {
        QVERIFY(!ShellOpenUrl(QString()));
        // An opening IPv6 bracket with no closing bracket must be rejected just as an empty URL
        // is.
        QVERIFY(!ShellOpenUrl(QStringLiteral("http://[::1")));
    }

    void replaceable()
    {
        testsupport::RecordingShell fake(true);
        Shell* previous = SetShell(&fake);
        QVERIFY(ShellOpenUrl(QStringLiteral("https://example.org/")));
        // The /nowhere paths do not exist, so a true result shows the call reached the installed
        // fake, which records the program and folder as given.
        QVERIFY(ShellOpenProgram("/nowhere/x", "/nowhere"));
        QCOMPARE(fake.urls, QStringList{QStringLiteral("https://example.org/")});
        QCOMPARE(fake.programs.size(), 1);
        QCOMPARE(fake.programs[0].program, QStringLiteral("/nowhere/x"));
        QCOMPARE(fake.programs[0].workingFolder, QStringLiteral("/nowhere"));
        // SetShell returns the shell it replaces, here the fake; putting the previous one back
        // keeps later tests on the real shell.
        QCOMPARE(SetShell(previous), &fake);
        QVERIFY(&CurrentShell() != &fake);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
