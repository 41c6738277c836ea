// Guards reading cursor files: the program's three cursors, the image formats, and damaged files.

#include "platform/cursors/cursors.h"

#include "tests/support/bytes.h"
#include "tests/support/files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

using namespace platform;
using namespace testsupport;

namespace {

QString binFile(const char* name)
{
    // An unset KVELOR_BIN_DIR leaves a path rooted at "/".
    return qEnvironmentVariable("KVELOR_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

// A cursor file with one image.
QByteArray cursorFile(const QByteArray& image, int w, int h, QPoint hotSpot)
{
    QByteArray out;
    // The directory holds reserved 0, type 2 and an entry count of 1; the "reserved set" and "icon
    // type" rows damage bytes 0 and 2.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    // Width and height take one byte each, followed by a zero colour count and a zero reserved
    // byte.
    out.append(char(w));
    out.append(char(h));
    out.append(char(0));
    out.append(char(0));
    // The entry's two 16-bit slots carry the hot spot.
    put16(out, hotSpot.x());
    put16(out, hotSpot.y());
    // The image starts at 22: a 6-byte directory plus one 16-byte entry.
    put32(out, image.size());
    put32(out, 22);
    return out + image;
}

// 32×32 monochrome: black left half, white right half, the top 8 rows transparent through the AND mask.
QByteArray monochromeCursor()
{
    QByteArray dib = infoHeader(32, 64, 1); // the height counts the AND mask too
    // The two palette entries take 4 bytes each.
    put32(dib, 0x00000000);                 // black
    put32(dib, 0x00ffffff);                 // white
    for (int row = 0; row < 32; ++row) {
        // Each XOR row is 32 bits. The first 16 bits are 0 (palette entry 0, black) and the last
        // 16 are 1 (white).
        dib.append("\x00\x00\xff\xff", 4);
    }
    for (int row = 0; row < 32; ++row) { // bottom-up: the last 8 stored rows are the top ones
        // A set AND bit makes a pixel transparent. Stored rows 24–31 are display rows 0–7.
        dib.append(row >= 24 ? QByteArray(4, '\xff') : QByteArray(4, '\0'));
    }
    return cursorFile(dib, 32, 32, QPoint(3, 4));
}

// 2×2, 24 bits: red, green / blue, white (top row first), padded rows.
QByteArray trueColorCursor()
{
    // Height 4 counts the 2 colour rows plus the 2 mask rows.
    QByteArray dib = infoHeader(2, 4, 24);
    // Pixels are stored blue, green, red, and each 6-byte row is padded to 8.
    dib.append(QByteArray("\xff\x00\x00"
                          "\xff\xff\xff"
                          "\0\0",
                          8)); // bottom row: blue, white
    dib.append(QByteArray("\x00\x00\xff"
                          "\x00\xff\x00"
                          "\0\0",
                          8)); // top row: red, green
    // The mask is 2 rows of 4 bytes, since 1-bit rows are padded to 32 bits. All zero means fully
    // opaque.
    dib.append(QByteArray(8, '\0'));
    return cursorFile(dib, 2, 2, QPoint(1, 0));
}

QByteArray pngCursor()
{
    // The PNG is stored as the image itself, with no info header, filled with half-transparent
    // blue.
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return cursorFile(png, 16, 8, QPoint(7, 5));
}

using Damage = std::function<void(QByteArray&)>;

} // namespace

// Registering Damage lets a lambda be a data column.
Q_DECLARE_METATYPE(Damage)

class TestCursors : public QObject
{
    Q_OBJECT

private slots:
    void programCursors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("arrow") << binFile("arrow.cur") << QPoint(1, 1);
        QTest::newRow("hand") << binFile("hand.cur") << QPoint(13, 1);
        QTest::newRow("clock") << binFile("clock.cur") << QPoint(16, 16);
    }

    void programCursors()
    {
        QFETCH(QString, path);
        QFETCH(QPoint, hotSpot);
        const std::optional<CursorImage> image = DecodeCursor(readFile(path));
        QVERIFY(image);
        QCOMPARE(image->image.size(), QSize(32, 32));
        QCOMPARE(image->hotSpot, hotSpot);
        QVERIFY2(qAlpha(image->image.pixel(hotSpot)) > 0, "the hot spot lies on the drawing");
        // The bottom-right corner must be transparent.
        QCOMPARE(qAlpha(image->image.pixel(31, 31)), 0);

        // Loading through a file must keep the same hot spot and size.
        const std::optional<QCursor> cursor = LoadCursorFromFile(path);
        QVERIFY(cursor);
        QCOMPARE(cursor->hotSpot(), hotSpot);
        QCOMPARE(cursor->pixmap().size(), QSize(32, 32));
    }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("pixel");
        // (3,20) is in the left half and below the masked top 8 rows, so it is black. (20,20) is
        // white, and (20,3) falls in the masked rows and is transparent.
        QTest::newRow("1 bit, black") << monochromeCursor() << QSize(32, 32) << QPoint(3, 4) << QPoint(3, 20)
                                      << qRgba(0, 0, 0, 255);
        QTest::newRow("1 bit, white") << monochromeCursor() << QSize(32, 32) << QPoint(3, 4) << QPoint(20, 20)
                                      << qRgba(255, 255, 255, 255);
        QTest::newRow("1 bit, masked") << monochromeCursor() << QSize(32, 32) << QPoint(3, 4) << QPoint(20, 3)
                                       << qRgba(0, 0, 0, 0);
        // Top-left red and bottom-left blue confirm the bottom-up row order is undone.
        QTest::newRow("24 bit, top left")
            << trueColorCursor() << QSize(2, 2) << QPoint(1, 0) << QPoint(0, 0) << qRgba(255, 0, 0, 255);
        QTest::newRow("24 bit, bottom left")
            << trueColorCursor() << QSize(2, 2) << QPoint(1, 0) << QPoint(0, 1) << qRgba(0, 0, 255, 255);
        // The expected PNG pixel is premultiplied.
        QTest::newRow("png") << pngCursor() << QSize(16, 8) << QPoint(7, 5) << QPoint(15, 7)
                             << qPremultiply(qRgba(0, 0, 255, 128));
    }

    void formats()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QPoint, hotSpot);
        QFETCH(QPoint, at);
        QFETCH(QRgb, pixel);
        const std::optional<CursorImage> image = DecodeCursor(file);
        QVERIFY(image);
        QCOMPARE(image->image.size(), size);
        QCOMPARE(image->hotSpot, hotSpot);
        const QRgb actual = image->image.pixel(at);
        // Alpha and blue may differ by one, which allows premultiplied rounding. Red and green are
        // 0 or 255 in every row and must match exactly.
        QVERIFY2(qAbs(qAlpha(actual) - qAlpha(pixel)) <= 1 && qAbs(qBlue(actual) - qBlue(pixel)) <= 1 &&
                     qRed(actual) == qRed(pixel) && qGreen(actual) == qGreen(pixel),
                 qPrintable(QString::number(actual, 16)));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<Damage>("damage");
        const QByteArray arrow = readFile(binFile("arrow.cur"));
        const QByteArray mono = monochromeCursor();
        // Offsets: directory 0, entry 6 (size 14, offset 18), image 22 (width 26, height 30, bits 36,
        // compression 38, colours 54).
        QTest::newRow("empty") << arrow << Damage([](QByteArray& d) { d.clear(); });
        QTest::newRow("directory cut") << arrow << Damage([](QByteArray& d) { d.truncate(5); });
        QTest::newRow("entry cut") << arrow << Damage([](QByteArray& d) { d.truncate(20); });
        QTest::newRow("header cut") << arrow << Damage([](QByteArray& d) { d.truncate(40); });
        QTest::newRow("pixels cut") << arrow << Damage([](QByteArray& d) { d.chop(200); });
        // Removing even the last byte must be refused.
        QTest::newRow("last byte cut") << arrow << Damage([](QByteArray& d) { d.chop(1); });
        QTest::newRow("icon type") << arrow << Damage([](QByteArray& d) { d[2] = 1; });
        QTest::newRow("reserved set") << arrow << Damage([](QByteArray& d) { d[0] = 1; });
        QTest::newRow("no entries") << arrow << Damage([](QByteArray& d) { d[4] = 0; });
        // A count of 0xffff entries is far more than the file holds.
        QTest::newRow("too many entries") << arrow << Damage([](QByteArray& d) { d[4] = d[5] = char(0xff); });
        QTest::newRow("huge image size") << arrow << Damage([](QByteArray& d) { set32(d, 14, 0xffffffff); });
        QTest::newRow("offset outside") << arrow << Damage([](QByteArray& d) { set32(d, 18, 0xfffffff0); });
        QTest::newRow("offset past end") << arrow << Damage([](QByteArray& d) { set32(d, 18, d.size()); });
        QTest::newRow("huge width") << arrow << Damage([](QByteArray& d) { set32(d, 26, 100000); });
        QTest::newRow("negative width") << arrow << Damage([](QByteArray& d) { set32(d, 26, 0xffffffff); });
        QTest::newRow("huge height") << arrow << Damage([](QByteArray& d) { set32(d, 30, 0x7ffffffe); });
        // Height 63 cannot split into equal image and mask halves.
        QTest::newRow("odd height") << arrow << Damage([](QByteArray& d) { set32(d, 30, 63); });
        QTest::newRow("top-down height") << arrow << Damage([](QByteArray& d) { set32(d, 30, -64); });
        QTest::newRow("header size huge") << arrow << Damage([](QByteArray& d) { set32(d, 22, 0x7fffffff); });
        // A header size of 12 is below the 40-byte info header.
        QTest::newRow("header size small") << arrow << Damage([](QByteArray& d) { set32(d, 22, 12); });
        QTest::newRow("16 bits") << arrow << Damage([](QByteArray& d) { d[36] = 16; });
        QTest::newRow("compressed") << arrow << Damage([](QByteArray& d) { d[38] = 1; });
        // A 1-bit image with 3 palette colours.
        QTest::newRow("palette too large") << mono << Damage([](QByteArray& d) { set32(d, 54, 3); });
        QTest::newRow("mask cut") << mono << Damage([](QByteArray& d) {
            d.chop(4);
            // The entry size is shrunk to match the shorter data, so only the mask is short, not
            // the directory's record of it.
            set32(d, 14, d.size() - 22);
        });
        QTest::newRow("damaged png") << pngCursor() << Damage([](QByteArray& d) { d.truncate(40); });
        // The first 40 bytes (directory, entry and the start of the PNG) are kept, and everything
        // after them is overwritten.
        QTest::newRow("png garbage") << pngCursor() << Damage([](QByteArray& d) {
            d.replace(40, d.size() - 40, QByteArray(d.size() - 40, 'x'));
        });
    }

    void damaged()
    {
        QFETCH(QByteArray, base);
        QFETCH(Damage, damage);
        // Each base must decode, so any failure below comes from the damage alone.
        QVERIFY(DecodeCursor(base));
        QByteArray data = base;
        damage(data);
        QVERIFY(!DecodeCursor(data));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.cur"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        // The same bytes read through a file must also be refused.
        QVERIFY(!LoadCursorFromFile(path));
    }

    void missingFile() { QVERIFY(!LoadCursorFromFile(QStringLiteral("/nonexistent/arrow.cur"))); }

    void fileInFolderNamedInOtherBytes()
    {
        QTemporaryDir dir;
        // "Папка" in Windows-1251, as archives made on Windows unpack it.
        const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/\xcf\xe0\xef\xea\xe0";
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        const QByteArray data = readFile(binFile("hand.cur"));
        const std::string path = folder + "/hand.cur";
        std::ofstream(path, std::ios::binary).write(data.constData(), data.size());
        // The path holds bytes that are not UTF-8, and the loader must still find the file through
        // them.
        QVERIFY(LoadCursorFromFile(path));
    }
};

QTEST_MAIN(TestCursors)
#include "tst_cursors.moc"
