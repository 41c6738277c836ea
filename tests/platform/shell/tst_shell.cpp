// Guards opening a program file in its working folder, failures as results, and replacing the shell.

#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

class RecordingShell : public Shell
{
public:
    QStringList calls;
    bool OpenUrl(const QString& url) override
    {
        calls << QStringLiteral("url ") + url;
        return true;
    }
    bool OpenProgram(const QString& program, const QString& workingFolder) override
    {
        calls << program + QStringLiteral(" in ") + workingFolder;
        return true;
    }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;
    QString workFolder_;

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

private slots:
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

    void startsProgramInWorkingFolder()
    {
        QVERIFY(ShellOpenProgram(program_, workFolder_));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(workFolder_ + QStringLiteral("/started-here")), 10000);
        QVERIFY(!QFile::exists(QFileInfo(program_).absolutePath() + QStringLiteral("/started-here")));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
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
        QVERIFY(!ShellOpenProgram(program, folder));
    }

    void badUrl()
    {
        QVERIFY(!ShellOpenUrl(QString()));
        QVERIFY(!ShellOpenUrl(QStringLiteral("http://[::1")));
    }

    void replaceable()
    {
        RecordingShell fake;
        Shell* previous = SetShell(&fake);
        QVERIFY(ShellOpenUrl(QStringLiteral("https://example.org/")));
        QVERIFY(ShellOpenProgram(QStringLiteral("/nowhere/x"), QStringLiteral("/nowhere")));
        QCOMPARE(fake.calls,
                 (QStringList{QStringLiteral("url https://example.org/"), QStringLiteral("/nowhere/x in /nowhere")}));
        QCOMPARE(SetShell(previous), &fake);
        QVERIFY(&CurrentShell() != &fake);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
