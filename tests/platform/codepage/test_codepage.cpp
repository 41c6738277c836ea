// Guards the Windows-1251 decoder and encoder: every byte, the Cyrillic alphabet, and what cannot be encoded.

#include "platform/codepage/codepage.h"

#include <QTest>

#include <iconv.h>

#include <string>

using namespace platform;

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void decodesLikeTheSystemConverter();
    void decodesNamedBytes_data();
    void decodesNamedBytes();
    void everyByteSurvivesARoundTrip();
    void encodes_data();
    void encodes();
};

// The system's own converter is an independent witness for all 255 defined bytes.
void TestCodepage::decodesLikeTheSystemConverter()
{
    // Converting to UTF-16LE turns each input byte into one 2-byte unit, which is read below.
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        QSKIP("the C library has no CP1251 converter");
    }
    for (int b = 0; b < 256; ++b) {
        // 0x98 is left out here; decodesNamedBytes holds it to U+FFFD instead.
        if (b == 0x98) {
            continue;
        }
        char in = static_cast<char>(b);
        char out[4] = {};
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof(out);
        QVERIFY2(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1),
                 qPrintable(QString::number(b, 16)));
        // Exactly 2 of the 4 output bytes must be used, i.e. one UTF-16 unit per byte.
        QCOMPARE(outLeft, std::size_t(2));
        // Rebuilds the unit in little-endian order: out[0] is the low byte.
        const char16_t expected =
            char16_t(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
        QVERIFY2(Cp1251ToUnicode(static_cast<unsigned char>(b)) == expected, qPrintable(QString::number(b, 16)));
    }
    iconv_close(cd);
}

void TestCodepage::decodesNamedBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("nul") << 0x00 << 0x0000;
    QTest::newRow("del") << 0x7F << 0x007F;
    QTest::newRow("А") << 0xC0 << 0x0410;
    QTest::newRow("Я") << 0xDF << 0x042F;
    QTest::newRow("а") << 0xE0 << 0x0430;
    QTest::newRow("я") << 0xFF << 0x044F;
    QTest::newRow("Ё") << 0xA8 << 0x0401;
    QTest::newRow("ё") << 0xB8 << 0x0451;
    QTest::newRow("Ђ") << 0x80 << 0x0402;
    QTest::newRow("euro") << 0x88 << 0x20AC;
    QTest::newRow("undefined") << 0x98 << 0xFFFD;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("Ґ") << 0xA5 << 0x0490;
    QTest::newRow("numero") << 0xB9 << 0x2116;
    QTest::newRow("ї") << 0xBF << 0x0457;
}

void TestCodepage::decodesNamedBytes()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const std::string bytes(1, static_cast<char>(byte));
    QCOMPARE(FromCp1251(bytes), QString(QChar(unicode)));
}

void TestCodepage::everyByteSurvivesARoundTrip()
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // All 256 bytes, including nul and 0x98, must decode to one character each. Encoding must then
    // give back the same bytes, so 0x98 goes to U+FFFD and back to 0x98.
    const QString text = FromCp1251(all);
    QCOMPARE(text.size(), qsizetype(256));
    QCOMPARE(ToCp1251(text), all);
    // The Cyrillic letters are the alphabet in order.
    for (int i = 0; i < 64; ++i) {
        // 0xC0–0xFF map onto U+0410–U+044F in order. For example, i = 31 gives 0xDF → U+042F.
        QCOMPARE(text[0xC0 + i].unicode(), char16_t(0x0410 + i));
    }
}

void TestCodepage::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("Part 3!") << QByteArray("Part 3!");
    QTest::newRow("russian") << QStringLiteral("Ёлка и ёж") << QByteArray("\xA8\xEB\xEA\xE0 \xE8 \xB8\xE6");
    // A character with no Windows-1251 byte becomes '?'.
    QTest::newRow("latin é has no byte") << QStringLiteral("caf\u00E9") << QByteArray("caf?");
    QTest::newRow("greek has no byte") << QStringLiteral("\u03A9x") << QByteArray("?x");
    // A character written as a surrogate pair yields a single '?', not one per half.
    QTest::newRow("one ? for a character beyond 16 bits") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // U+FFFD encodes to 0x98, matching how 0x98 decodes.
    QTest::newRow("replacement character") << QString(QChar(0xFFFD)) << QByteArray("\x98");
    // The explicit length of 2 keeps the leading nul in the expected bytes.
    QTest::newRow("embedded nul") << QString(QChar(0)) + QStringLiteral("\u0416") << QByteArray("\0\xC6", 2);
}

void TestCodepage::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(ToCp1251(text)), bytes);
}

QTEST_GUILESS_MAIN(TestCodepage)
#include "test_codepage.moc"
