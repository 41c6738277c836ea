// Guards adding and removing font files by path (also in a folder whose name is no UTF-8), the face
// substitutions and font heights.

#include "platform/fonts/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>

#include <sys/stat.h>

using namespace platform;

namespace {

// The font file is looked up in the folder named by KVELOR_BIN_DIR. initTestCase fails at once
// when it is absent, so every later slot can read it without checking.
QString comicPath()
{
    return qEnvironmentVariable("KVELOR_BIN_DIR") + QStringLiteral("/comic.ttf");
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes data into the temporary folder and returns the path even when the file cannot be
    // opened, so a data row can always name it. Empty data gives an empty file.
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(data);
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFile::exists(comicPath()), qPrintable(comicPath()));
    }

    // Each path here must be refused. The truncated row is named comic.ttf and holds the first 200
    // bytes of the real font, so a matching file name alone must not be enough to add it or to
    // install the Comic Sans MS substitution.
    void addFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << dir_.filePath(QStringLiteral("missing.ttf"));
        QTest::newRow("empty") << writeFile(QStringLiteral("empty.ttf"), {});
        QTest::newRow("garbage") << writeFile(QStringLiteral("garbage.ttf"), QByteArray(4096, '\x5a'));
        QTest::newRow("truncated font") << writeFile(QStringLiteral("comic.ttf"), [] {
            QFile file(comicPath());
            return file.open(QIODevice::ReadOnly) ? file.read(200) : QByteArray();
        }());
        QTest::newRow("folder") << dir_.path();
        QTest::newRow("empty path") << QString();
    }

    // A refused add returns 0, leaves nothing that can be removed, and must leave the Comic Sans
    // MS substitution unset.
    void addFails()
    {
        QFETCH(QString, path);
        QCOMPARE(AddFontResource(path), 0);
        QVERIFY(!RemoveFontResource(path));
        QVERIFY(QFont::substitutes(QStringLiteral("Comic Sans MS")).isEmpty());
    }

    // The Comic Sans MS substitution must exist only between adding this exact file and removing
    // it, which is checked before, during and after.
    void comicProvidesTheLayoutsFace()
    {
        QVERIFY(QFont::substitutes(QStringLiteral("Comic Sans MS")).isEmpty());
        QVERIFY(AddFontResource(comicPath()) != 0);
        QCOMPARE(QFontInfo(MakeFont(QStringLiteral("Comic Sans MS"), -16)).family(), QStringLiteral("Comfortaa"));
        // Comfortaa sets wider than Comic Sans MS, whose widths the screens are sized for: it is drawn narrower,
        // and only while it stands in.
        const QString question = QStringLiteral("Вы хотите обнулить статистику?");
        const QFont comic = MakeFont(QStringLiteral("comic sans ms"), -19);
        QFont plain = MakeFont(QStringLiteral("Comfortaa"), -19);
        QCOMPARE(plain.stretch(), int(QFont::AnyStretch));
        const int narrow = QFontMetrics(comic).horizontalAdvance(question);
        const int wide = QFontMetrics(plain).horizontalAdvance(question);
        // The narrowed width must lie between 80% and 90% of the plain width. For example, a plain
        // width of 380 allows 305 to 341.
        QVERIFY2(narrow < wide * 0.9 && narrow > wide * 0.8, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
        // 329 pixels is the width the label allows for this question on one line.
        QVERIFY2(narrow <= 329, "the reset question fits the dialog's one-line label");

        // A path with a trailing dot is a different string, and removing it must fail. Removal
        // matches the exact path that was added, not the file it resolves to.
        QVERIFY(!RemoveFontResource(comicPath() + QStringLiteral(".")));
        QVERIFY(RemoveFontResource(comicPath()));
        QVERIFY(QFont::substitutes(QStringLiteral("Comic Sans MS")).isEmpty());
        // Once the file is removed, a new font for the same face no longer carries the narrowing
        // stretch.
        QCOMPARE(MakeFont(QStringLiteral("Comic Sans MS"), -19).stretch(), int(QFont::AnyStretch));
        // A second removal of the same path fails because nothing is registered under it any more.
        QVERIFY(!RemoveFontResource(comicPath()));
    }

    void comicInFolderNamedInOtherBytes()
    {
        // "Папка" in Windows-1251, as archives made on Windows unpack it.
        const std::string folder = QFile::encodeName(dir_.path()).toStdString() + "/\xcf\xe0\xef\xea\xe0";
        // The folder is made from raw bytes with mkdir, so its name never passes through QString
        // and keeps the non-UTF-8 bytes.
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        QFile source(comicPath());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray font = source.readAll();
        const std::string path = folder + "/comic.ttf";
        // The font is copied with std::ofstream so that the raw byte path is used as it is.
        std::ofstream(path, std::ios::binary).write(font.constData(), font.size());

        // The same raw byte path is handed to AddFontResource and RemoveFontResource, so both must
        // cope with a name that is not UTF-8.
        QVERIFY(AddFontResource(path) != 0);
        QCOMPARE(QFontInfo(MakeFont(QStringLiteral("Comic Sans MS"), -16)).family(), QStringLiteral("Comfortaa"));
        QVERIFY(RemoveFontResource(path));
        QVERIFY(QFont::substitutes(QStringLiteral("Comic Sans MS")).isEmpty());
    }

    // The same bytes under another file name add a font, but the test expects no Comic Sans MS
    // substitution from them.
    void otherFontFileProvidesNoComic()
    {
        QFile source(comicPath());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString path = writeFile(QStringLiteral("rounded.ttf"), source.readAll());
        QVERIFY(AddFontResource(path) != 0);
        QVERIFY(QFont::substitutes(QStringLiteral("Comic Sans MS")).isEmpty());
        QVERIFY(RemoveFontResource(path));
    }

    void substitutions_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("DejaVu Sans");
        QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
    }

    void substitutions()
    {
        QFETCH(QString, face);
        QFETCH(QString, family);
        // Installing twice must leave a single substitute per face. The comparison below expects a
        // one-element list, so a duplicate would fail it.
        InstallFaceSubstitutions();
        InstallFaceSubstitutions();
        QCOMPARE(QFont::substitutes(face), QStringList{family.toLower()}); // Qt keeps them lower-cased
        // The substitution table is checked on every machine. Only the rendering check depends on
        // the free face being installed.
        if (!QFontDatabase::families().contains(family)) {
            QSKIP("the free face is not installed");
        }
        QCOMPARE(QFontInfo(MakeFont(face, 8)).family(), family);
    }

    void heights_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixels");
        // Negative heights are pixel sizes taken as they are. The positive rows expect points × 96
        // / 72 rounded, for example 8 × 96 / 72 = 10.67 → 11 and 10 → 13.33 → 13.
        QTest::newRow("-16 pixels") << -16 << 16;
        QTest::newRow("-1 pixel") << -1 << 1;
        QTest::newRow("8 points") << 8 << 11;
        QTest::newRow("9 points") << 9 << 12;
        QTest::newRow("10 points") << 10 << 13;
        QTest::newRow("12 points") << 12 << 16;
        // A height of 0 must give whatever pixel size a default QFont reports.
        QTest::newRow("default") << 0 << QFont().pixelSize();
    }

    void heights()
    {
        QFETCH(int, height);
        QFETCH(int, pixels);
        const QFont font = MakeFont(QStringLiteral("Arial"), height);
        QCOMPARE(font.pixelSize(), pixels);
        // The requested family name is kept on the font. Substitution happens only when Qt
        // resolves it.
        QCOMPARE(font.family(), QStringLiteral("Arial"));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
