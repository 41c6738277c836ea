// Guards our resource reader against an independent one: icoutils' wrestool extracts the same bytes.

#include "platform/resourcelib/resourcelib.h"
#include "tests/media/expected.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace platform;

class TestMediaWrestool : public QObject
{
    Q_OBJECT

    HMODULE m_module = nullptr;
    QString m_wrestool;

private slots:
    void initTestCase()
    {
        m_wrestool = QStandardPaths::findExecutable("wrestool");
        // Without the tool the whole test case is skipped, not failed.
        if (m_wrestool.isEmpty())
            QSKIP("wrestool (icoutils) is not installed");
        m_module = LoadLibrary(mediaLibraryPath().toStdString());
        QVERIFY2(m_module, qPrintable("cannot load " + mediaLibraryPath()));
    }
    void cleanupTestCase() { FreeLibrary(m_module); }

    void sameBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        for (const ExpectedResource& r : expectedResources())
            QTest::newRow(qPrintable(r.name)) << r.name << r.type;
    }
    void sameBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        // The lookup uses the name as listed, through the same calls the contents test uses.
        const HRSRC found = FindResource(m_module, name.toStdString(), type.toStdString());
        const HGLOBAL handle = LoadResource(m_module, found);
        QVERIFY(handle);
        const QByteArray ours(static_cast<const char*>(LockResource(handle)), int(ResourceSize(handle)));
        FreeResource(handle);

        // wrestool matches names exactly; the library stores them upper-cased.
        QProcess tool;
        // wrestool takes the numeric type without '#', so "#10" becomes "--type=10". --raw writes
        // the bare resource bytes to standard output.
        tool.start(m_wrestool, {"-x", "--raw", "--type=" + QString(type).remove('#'), "--name=" + name.toUpper(),
                                mediaLibraryPath()});
        // The wait is bounded at ten seconds, so a hung tool fails the row instead of stalling the
        // run.
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        const QByteArray theirs = tool.readAllStandardOutput();
        // Sizes are compared first, so a mismatch reports both lengths before the bytes are
        // compared.
        QCOMPARE(theirs.size(), ours.size());
        QVERIFY(theirs == ours);
    }
};

QTEST_GUILESS_MAIN(TestMediaWrestool)
#include "test_media_wrestool.moc"
