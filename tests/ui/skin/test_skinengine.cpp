// Guards the stored skin and the engine's refusal of damaged skin data.

#include "ui/skin/skinengine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <zlib.h>

using namespace ui;

namespace {

// Compresses text into a zlib stream with zlib's compress call, so the tests can hand LoadFromData
// both valid skin data and streams damaged in chosen ways.
QByteArray Deflate(const QByteArray& text)
{
    // compressBound gives the worst-case compressed size, so the buffer is large enough before
    // compressing; compress then writes the real length back into size.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.constData()),
             static_cast<uLong>(text.size()));
    // Trims the buffer to the length compress reported, so no zero padding follows the stream; the
    // "bytes after the stream" row relies on packed ending exactly where the stream ends.
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray SteelText()
{
    // Reads the stored skin text from the source tree given by KVELOR_SOURCE_DIR; the damaged rows
    // and loadsGivenData edit this text with replace, so those calls need the exact lines they
    // search for.
    QFile file(qEnvironmentVariable("KVELOR_SOURCE_DIR") + QStringLiteral("/ui/skin/steel.skin"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read steel.skin");
    }
    return file.readAll();
}

} // namespace

class TestSkinEngine : public QObject
{
    Q_OBJECT
private slots:
    // A default-constructed engine already holds the Steel skin with these four objects, and the
    // last check shows this engine is the one Default returns.
    void storedSkinHasEveryObject()
    {
        TSeSkinEngine engine;
        QCOMPARE(engine.SkinName(), QStringLiteral("Steel"));
        for (const char* name : {"Form", "Button", "ListBox", "Panel"}) {
            QCOMPARE(engine.GetObjectByName(QString::fromLatin1(name)).Name(), QString::fromLatin1(name));
        }
        QCOMPARE(engine.GetObjectByName(QStringLiteral("Form")).Metric(QStringLiteral("BorderWidth")), 4);
        QCOMPARE(TSeSkinEngine::Default(), &engine);
    }

    void missingObjectOrValueIsAnError()
    {
        TSeSkinEngine engine;
        // An unknown object name throws ESkinError, and so does asking Button for Radius as a
        // colour; ObjectOr instead falls back to the second name when the first is absent.
        QVERIFY_THROWS_EXCEPTION(ESkinError, engine.GetObjectByName(QStringLiteral("Memo")));
        QVERIFY_THROWS_EXCEPTION(ESkinError,
                                 engine.GetObjectByName(QStringLiteral("Button")).Color(QStringLiteral("Radius")));
        QCOMPARE(engine.ObjectOr(QStringLiteral("Memo"), QStringLiteral("Button")).Name(), QStringLiteral("Button"));
    }

    // Each row is a byte array that LoadFromData must reject: first broken zlib streams, then
    // valid streams whose text breaks the [Object] and key=value layout, has a bad value, or
    // leaves out or repeats required entries.
    void damagedDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray steel = SteelText();
        const QByteArray packed = Deflate(steel);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not zlib") << QByteArray("Steel skin, honest");
        // Half of the compressed stream, so inflating runs out of input before the stream ends.
        QTest::newRow("cut short") << packed.left(packed.size() / 2);
        QByteArray flipped = packed;
        // XOR with 0x5a changes several bits of the middle byte, so the stream no longer inflates
        // to the text it was made from.
        flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
        QTest::newRow("bit flip") << flipped;
        QTest::newRow("bytes after the stream") << packed + QByteArray("xx");
        QTest::newRow("binary inside") << Deflate(QByteArray("\x00\x01\xff\xfe", 4));
        QTest::newRow("no key=value") << Deflate("[Skin]\nName=Steel\njunk\n");
        QTest::newRow("value outside an object") << Deflate("Name=Steel\n");
        // Renaming the ListBox section leaves one of the four required objects absent while the
        // rest of the text stays valid.
        QTest::newRow("object missing") << Deflate(QByteArray(steel).replace("[ListBox]", "[Memo]"));
        QTest::newRow("bad colour") << Deflate(QByteArray(steel).replace("Top=#f1f3f6", "Top=#f1f3zz"));
        QTest::newRow("bad number") << Deflate(QByteArray(steel).replace("Radius=3", "Radius=three"));
        // Misspelling the key makes the HotBorder colour absent rather than malformed.
        QTest::newRow("colour missing") << Deflate(QByteArray(steel).replace("HotBorder=", "HotBordr="));
        QTest::newRow("no name") << Deflate(QByteArray(steel).replace("Name=Steel", ""));
        // Appending a second [Panel] header repeats an object that is already defined.
        QTest::newRow("object twice") << Deflate(steel + "\n[Panel]\n");
        // A tiny stream that inflates past the size limit.
        QTest::newRow("inflates too large") << Deflate(QByteArray(2 << 20, ';'));
    }

    // Every row must throw ESkinError whose message starts with the damaged-data text, and
    // afterwards the engine must still hold Steel, checked by its name and by the Panel colour
    // read before the attempt.
    void damagedDataIsRefused()
    {
        QFETCH(QByteArray, data);
        TSeSkinEngine engine;
        const QColor before = engine.GetObjectByName(QStringLiteral("Panel")).Color(QStringLiteral("Color"));
        try {
            engine.LoadFromData(data);
            QFAIL("damaged data was loaded");
        } catch (const ESkinError& error) {
            QVERIFY2(QByteArray(error.what()).startsWith("Skin data is damaged"), error.what());
        }
        // The skin held before stays in use.
        QCOMPARE(engine.SkinName(), QStringLiteral("Steel"));
        QCOMPARE(engine.GetObjectByName(QStringLiteral("Panel")).Color(QStringLiteral("Color")), before);
    }

    void loadsGivenData()
    {
        TSeSkinEngine engine;
        // The spy counts SkinChanged emissions; one successful load must emit exactly one.
        QSignalSpy changed(&engine, &TSeSkinEngine::SkinChanged);
        // Renames the skin and changes the Panel colour so the checks can tell loaded data from
        // the stored skin; #804020 must come back as QColor(0x80, 0x40, 0x20).
        engine.LoadFromData(Deflate(QByteArray(SteelText())
                                        .replace("Name=Steel", "Name=Rust")
                                        .replace("[Panel]\nColor=#dfe3e8", "[Panel]\nColor=#804020")));
        QCOMPARE(engine.SkinName(), QStringLiteral("Rust"));
        QCOMPARE(engine.GetObjectByName(QStringLiteral("Panel")).Color(QStringLiteral("Color")),
                 QColor(0x80, 0x40, 0x20));
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestSkinEngine)
#include "test_skinengine.moc"
