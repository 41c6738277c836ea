// Guards picture decoding: good JPEGs and bitmaps decode to the right pixels, damaged ones raise the
// class library's exact messages and never crash or print.

#include "platform/images/images.h"
#include "platform/images/prefetch.h"
#include "platform/resourcelib/pefile.h"
#include "tests/support/bytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

using namespace platform;
using namespace testsupport;

namespace {

// A solid JPEG; `pixel` holds one value per component of `space`.
QByteArray encodeJpeg(int width, int height, J_COLOR_SPACE space, const QByteArray& pixel, bool adobe = true)
{
    // libjpeg's standard error manager is used here, so the helper does not catch encoding errors.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // jpeg_mem_dest allocates and grows the output buffer itself. That buffer is released with
    // std::free after its bytes are copied out.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    // The number of components is the length of pixel, so pixel must hold 3 bytes for RGB, 1 for
    // grayscale and 4 for CMYK.
    cinfo.input_components = int(pixel.size());
    cinfo.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so it must come after that field is set. The Adobe
    // marker flag is set after it because the defaults overwrite it.
    jpeg_set_defaults(&cinfo);
    cinfo.write_Adobe_marker = adobe;
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row;
    // A single row of repeated pixels is written for every scanline, so the image is one colour.
    for (int x = 0; x < width; ++x) {
        row += pixel;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied into the QByteArray before the compressor and its buffer are freed.
    QByteArray result(reinterpret_cast<const char*>(out), qsizetype(outSize));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return result;
}

QByteArray rgbJpeg()
{
    // A 16×8 picture whose every pixel is the red (200, 40, 40) that the jpeg rgb row expects.
    return encodeJpeg(16, 8, JCS_RGB, QByteArray("\xC8\x28\x28", 3));
}

// Cut halfway through its entropy-coded data, headers intact.
QByteArray truncatedJpeg()
{
    // The picture is 256×256 so that its scan data is long enough for the cut to land in the
    // middle of it.
    const QByteArray whole = encodeJpeg(256, 256, JCS_RGB, QByteArray("\x10\x80\xF0", 3));
    // 0xFFDA is the start-of-scan marker. Everything before it, including the frame header with
    // the size, stays intact.
    const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
    // Keeps the headers and half of what follows. For example, with the marker at 600 in a
    // 10600-byte file, 600 + 5000 = 5600 bytes are kept.
    return whole.left(scan + (whole.size() - scan) / 2);
}

// The first baseline frame header gets new dimensions.
QByteArray withJpegSize(QByteArray jpeg, quint16 width, quint16 height)
{
    // 0xFFC0 is the baseline frame marker. After it come a 2-byte length and a 1-byte precision,
    // so the height sits big-endian at +5 and +6 and the width at +7 and +8.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

// Qt writes a complete bitmap file, including its 14-byte file header. The DIB rows strip that
// header with mid(14).
QByteArray savedBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

enum Kind
{
    Jpeg,
    Dib,
    BitmapFile
};

// A null QByteArray is passed as a null pointer, so the empty rows check that decoders handle a
// null pointer with size 0.
QImage decode(Kind kind, const QByteArray& data)
{
    const void* p = data.isNull() ? nullptr : data.constData();
    const auto size = std::size_t(data.size());
    switch (kind) {
    case Jpeg:
        return DecodeJpeg(p, size);
    case Dib:
        return DecodeDib(p, size);
    case BitmapFile:
        return DecodeBitmapFile(p, size);
    }
    // Only reached with a Kind value outside the enum.
    return {};
}

// A bitmap file of width×height pixels whose bytes all differ from their neighbours: a palette of
// distinct colours, or masks, and rows of varied bytes, each a pixel of the format. Compressed (RLE8),
// each row is runs of three pixels.
QByteArray variedBitmap(int width, int height, quint16 bitCount, quint32 compression = 0, quint32 headerSize = 40)
{
    QByteArray dib;
    // A 12-byte core header stores the width and height as 16-bit values, followed by planes and
    // bit count.
    if (headerSize == 12) {
        put32(dib, 12);
        put16(dib, quint16(width));
        put16(dib, quint16(height));
        put16(dib, 1);
        put16(dib, bitCount);
    } else {
        // Longer headers are padded with zeros up to headerSize. For example, 124 gets 84 zero
        // bytes after the 40 that infoHeader writes.
        dib = infoHeader(width, height, bitCount, compression, 0, headerSize);
        dib.append(QByteArray(qsizetype(headerSize) - dib.size(), '\0'));
    }
    // Compression 3 is BI_BITFIELDS, using 5-6-5 masks for 16 bits and 8-8-8 masks otherwise.
    // After a 40-byte header they follow it; in a longer header they overwrite bytes 40 to 51 of
    // it.
    if (compression == 3) {
        // After an info header; inside a longer one.
        QByteArray masks;
        for (const quint32 mask :
             bitCount == 16 ? QList<quint32>{0xF800, 0x07E0, 0x001F} : QList<quint32>{0xFF0000, 0xFF00, 0xFF}) {
            put32(masks, mask);
        }
        if (headerSize == 40) {
            dib.append(masks);
        } else {
            dib.replace(40, masks.size(), masks);
        }
    }
    // Only depths up to 8 get a palette of 2^bitCount entries that all differ. Core headers use
    // 3-byte entries and the others 4 bytes. For example, entry 2 is 14, 253, 26.
    for (int i = 0; bitCount <= 8 && i < 1 << bitCount; ++i) {
        dib.append(char(i * 7)).append(char(255 - i)).append(char(i * 13));
        if (headerSize != 12) {
            dib.append('\0');
        }
    }
    // The pixel offset counts the 14-byte file header plus the header, masks and palette already
    // in dib.
    const qsizetype bitsAt = 14 + dib.size();
    for (int y = 0; y < std::abs(height); ++y) {
        // RLE8 rows are (count, index) pairs of at most 3 pixels, ended by 0,0, or by 0,1 after
        // the last row. A width of 37 gives 12 runs of 3 and one run of 1.
        if (compression == 1) {
            for (int x = 0; x < width; x += 3) {
                dib.append(char(std::min(3, width - x))).append(char(x * 5 + y));
            }
            dib.append('\0').append(y + 1 == height ? '\1' : '\0');
            continue;
        }
        // Each row is padded to a multiple of 4 bytes. For example, 37 pixels at 1 bit is 37 bits,
        // which becomes 8 bytes, and at 24 bits 111 bytes becomes 112.
        const int stride = (width * bitCount + 31) / 32 * 4;
        for (int i = 0; i < stride; ++i) {
            // Factors 29 and 71 make neighbouring bytes and rows differ once taken modulo 256.
            dib.append(char(i * 29 + y * 71));
        }
    }
    // File header: "BM", the total size, a reserved 0, then the offset of the pixels.
    QByteArray file("BM");
    put32(file, quint32(14 + dib.size()));
    put32(file, 0);
    put32(file, quint32(bitsAt));
    return file + dib;
}

} // namespace

// Needed so that Kind can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void jpegWarningsStaySilent();
    void bitmapFileFromDisk();
    void bitmapFilePart_data();
    void bitmapFilePart();
    void prefetchedPictures();
};

void TestImages::decode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("data");
    // The caught message is compared exactly, and an empty string means no exception is expected.
    QTest::addColumn<QString>("error"); // empty: decodes
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("color"); // invalid: not checked

    // Every bitmap failure, including a JPEG given as a bitmap, must raise this same message.
    const QString invalid = "Bitmap image is not valid";
    const QColor red(200, 40, 40);
    // Both CMYK rows expect the same red although their pixel bytes are complements of each other,
    // since only the Adobe stream is stored inverted.
    const QColor cmykRed(255, 0, 0);

    QTest::newRow("jpeg rgb") << Jpeg << rgbJpeg() << "" << QSize(16, 8) << QPoint(3, 3) << red;
    QTest::newRow("jpeg grayscale") << Jpeg << encodeJpeg(8, 8, JCS_GRAYSCALE, "\x80") << "" << QSize(8, 8)
                                    << QPoint(1, 1) << QColor(128, 128, 128);
    // Adobe stores CMYK inverted; a plain CMYK stream is not.
    QTest::newRow("jpeg cmyk adobe") << Jpeg << encodeJpeg(8, 8, JCS_CMYK, QByteArray("\xFF\x00\x00\xFF", 4)) << ""
                                     << QSize(8, 8) << QPoint(2, 2) << cmykRed;
    QTest::newRow("jpeg cmyk plain") << Jpeg << encodeJpeg(8, 8, JCS_CMYK, QByteArray("\x00\xFF\xFF\x00", 4), false)
                                     << "" << QSize(8, 8) << QPoint(2, 2) << cmykRed;
    // A truncated stream must still decode to its full size without an exception. Its pixels are
    // not checked.
    QTest::newRow("jpeg truncated") << Jpeg << truncatedJpeg() << "" << QSize(256, 256) << QPoint() << QColor();
    QTest::newRow("jpeg garbage") << Jpeg << QByteArray("this is no picture at all") << "JPEG error #53" << QSize()
                                  << QPoint() << QColor();
    QTest::newRow("jpeg empty") << Jpeg << QByteArray() << QString("JPEG error #%1").arg(JERR_INPUT_EMPTY) << QSize()
                                << QPoint() << QColor();
    // Only a start-of-image marker and no frame must fail with JERR_NO_IMAGE.
    QTest::newRow("jpeg only soi") << Jpeg << QByteArray("\xFF\xD8", 2) << QString("JPEG error #%1").arg(JERR_NO_IMAGE)
                                   << QSize() << QPoint() << QColor();
    // The frame header claims 65000×65000 on a tiny stream, and the expected failure is
    // JERR_OUT_OF_MEMORY.
    QTest::newRow("jpeg forged huge size")
        << Jpeg << withJpegSize(rgbJpeg(), 65000, 65000) << QString("JPEG error #%1").arg(JERR_OUT_OF_MEMORY) << QSize()
        << QPoint() << QColor();
    QTest::newRow("jpeg given as bitmap") << Dib << rgbJpeg() << invalid << QSize() << QPoint() << QColor();

    const QByteArray bmp24 = savedBmp(solid(5, 3, Qt::blue));
    // Pixel (0,0) is set to index 1, the (0, 200, 0) entry that the 8-bit row expects.
    QImage indexed = solid(4, 2, Qt::white).convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), qRgb(0, 200, 0)});
    indexed.setPixel(0, 0, 1);
    const QByteArray bmp8 = savedBmp(indexed);
    // A width of 9 takes a row past its first byte, so pixel (8, 1) is the first bit of the second
    // byte.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0)});
    mono.fill(0);
    mono.setPixel(8, 1, 1);
    const QByteArray bmp1 = savedBmp(mono);

    // (4, 2) is the last pixel, checking that the 24-bit rows are read to their end.
    QTest::newRow("dib 24-bit") << Dib << bmp24.mid(14) << "" << QSize(5, 3) << QPoint(4, 2) << QColor(Qt::blue);
    QTest::newRow("dib 8-bit palette") << Dib << bmp8.mid(14) << "" << QSize(4, 2) << QPoint(0, 0) << QColor(0, 200, 0);
    QTest::newRow("dib 1-bit") << Dib << bmp1.mid(14) << "" << QSize(9, 2) << QPoint(8, 1) << QColor(255, 0, 0);

    // 16-bit 5-6-5 with its masks after the header: one red pixel, one padding pixel.
    QByteArray bitfields = infoHeader(2, 1, 16, 3);
    put32(bitfields, 0xF800);
    put32(bitfields, 0x07E0);
    put32(bitfields, 0x001F);
    put32(bitfields, 0x0000F800);
    QTest::newRow("dib bitfields") << Dib << bitfields << "" << QSize(2, 1) << QPoint(0, 0) << QColor(0xF8, 0, 0);

    // Top-down: the first row stored is the top one.
    QByteArray topDown = infoHeader(1, -2, 24);
    topDown.append(QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
    QTest::newRow("dib top-down") << Dib << topDown << "" << QSize(1, 2) << QPoint(0, 0) << QColor(255, 0, 0);

    // Core header for 1×1 at 24 bits, with one BGR pixel plus a padding byte, expected to be
    // green.
    QByteArray core;
    put32(core, 12);
    put16(core, 1);
    put16(core, 1);
    put16(core, 1);
    put16(core, 24);
    core.append(QByteArray("\x00\xFF\x00\x00", 4));
    QTest::newRow("dib core header") << Dib << core << "" << QSize(1, 1) << QPoint(0, 0) << QColor(0, 255, 0);

    const QByteArray dib24 = bmp24.mid(14);
    QTest::newRow("dib empty") << Dib << QByteArray() << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib header only") << Dib << dib24.left(40) << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib pixels cut") << Dib << dib24.left(dib24.size() - 1) << invalid << QSize() << QPoint()
                                    << QColor();
    // withU32 overwrites a 32-bit field at a DIB offset: 0 is the header size, 4 the width and 8
    // the height. 41 matches no header size.
    QTest::newRow("dib header size 41") << Dib << withU32(dib24, 0, 41) << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib header size huge")
        << Dib << withU32(dib24, 0, 0xFFFFFFF0) << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib zero width") << Dib << withU32(dib24, 4, 0) << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib zero height") << Dib << withU32(dib24, 8, 0) << invalid << QSize() << QPoint() << QColor();
    // A width of 0x7FFFFFFF and a height of 0x80000000, the most negative 32-bit value, must be
    // refused rather than sized.
    QTest::newRow("dib absurd size") << Dib << withU32(withU32(dib24, 4, 0x7FFFFFFF), 8, 0x80000000) << invalid
                                     << QSize() << QPoint() << QColor();
    // 30000×30000 is declared, but only the 5×3 picture's pixels follow.
    QTest::newRow("dib large without pixels")
        << Dib << withU32(withU32(dib24, 4, 30000), 8, 30000) << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("dib two planes") << Dib << infoHeader(1, 1, 24, 0, 0, 40, 2) + QByteArray(4, '\0') << invalid
                                    << QSize() << QPoint() << QColor();
    // 7 bits per pixel is no bitmap depth, so the header is refused even with 1024 bytes
    // following.
    QTest::newRow("dib 7-bit") << Dib << infoHeader(1, 1, 7) + QByteArray(1024, '\0') << invalid << QSize() << QPoint()
                               << QColor();
    // A palette of 1000 colours exceeds the 256 that 8 bits can index.
    QTest::newRow("dib palette too long")
        << Dib << infoHeader(1, 1, 8, 0, 1000) + QByteArray(8000, '\0') << invalid << QSize() << QPoint() << QColor();
    // Compressed bitmaps are stored bottom-up only, so RLE with a negative height is refused.
    QTest::newRow("dib top-down rle") << Dib << infoHeader(1, -1, 8, 1) + QByteArray(1024 + 4, '\0') << invalid
                                      << QSize() << QPoint() << QColor();

    QTest::newRow("file bmp") << BitmapFile << bmp24 << "" << QSize(5, 3) << QPoint(0, 0) << QColor(Qt::blue);
    QTest::newRow("file jpeg") << BitmapFile << rgbJpeg() << invalid << QSize() << QPoint() << QColor();
    QTest::newRow("file text") << BitmapFile << QByteArray("BMP is what this is not\n") << invalid << QSize()
                               << QPoint() << QColor();
    QTest::newRow("file empty") << BitmapFile << QByteArray() << invalid << QSize() << QPoint() << QColor();
    // File offset 10 holds the pixel offset, here set one byte past the end of the file.
    QTest::newRow("file pixels beyond end")
        << BitmapFile << withU32(bmp24, 10, quint32(bmp24.size()) + 1) << invalid << QSize() << QPoint() << QColor();
    // An offset of 54 points just past the info header, where the palette begins, so the pixels
    // would overlap it.
    QTest::newRow("file pixels over palette")
        << BitmapFile << withU32(bmp8, 10, 14 + 40) << invalid << QSize() << QPoint() << QColor();
}

void TestImages::decode()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, color);

    QImage image;
    QString message;
    try {
        // The qualifier calls the helper in the anonymous namespace, which this slot's own name
        // decode would otherwise hide.
        image = ::decode(kind, data);
    } catch (const std::runtime_error& e) {
        message = QString::fromStdString(e.what());
    }
    QCOMPARE(message, error);
    if (!error.isEmpty()) {
        return;
    }
    QCOMPARE(image.size(), size);
    if (color.isValid()) {
        const QColor got = image.pixelColor(at);
        // JPEG is lossy, so each channel may differ by 6. Bitmaps must match exactly.
        const int tolerance = kind == Jpeg ? 6 : 0;
        QVERIFY2(qAbs(got.red() - color.red()) <= tolerance && qAbs(got.green() - color.green()) <= tolerance &&
                     qAbs(got.blue() - color.blue()) <= tolerance,
                 qPrintable(QString("got %1, want %2").arg(got.name(), color.name())));
    }
}

// libjpeg prints its warnings (premature end, corrupt data) unless the error manager says otherwise.
void TestImages::jpegWarningsStaySilent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray log = QFile::encodeName(dir.filePath("stderr.txt"));
    QByteArray corrupt = rgbJpeg();
    // The bytes go just before the last two bytes, the end-of-image marker, so the stream decodes
    // with a warning.
    corrupt.insert(corrupt.size() - 2, QByteArray("\x12\x34\x56", 3)); // extraneous bytes before EOI

    // stderr is flushed before and after the redirection, so that only output written during
    // decoding reaches the file.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    // Both streams are expected to produce warnings. An EJPEGError, if one is raised, is ignored,
    // because only printing is under test.
    for (const QByteArray& data : {truncatedJpeg(), corrupt}) {
        try {
            DecodeJpeg(data.constData(), std::size_t(data.size()));
        } catch (const EJPEGError&) {
        }
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);

    QFile written(QString::fromLocal8Bit(log));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray());
}

void TestImages::bitmapFileFromDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("start_screen.bmp");
    QVERIFY(solid(7, 4, Qt::green).save(path, "BMP"));
    QCOMPARE(LoadBitmapFile(path).size(), QSize(7, 4));

    try {
        LoadBitmapFile(dir.filePath("missing.bmp"));
        QFAIL("a missing file loaded");
    } catch (const EFOpenError& e) {
        // Only the prefix up to the quoted path is compared. The text after it is not checked.
        QVERIFY2(QByteArray(e.what()).startsWith("Cannot open file \"" +
                                                 QFile::encodeName(dir.filePath("missing.bmp")) + "\". "),
                 e.what());
    }
}

// Only the part of a picture that an area shows is read: the same pixels as the whole picture's, and
// the whole picture's bottom-left colour, in every format.
void TestImages::bitmapFilePart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("area");
    // 37 pixels at 1 bit is 5 bytes a row, and an area 13 wide ends inside the second byte.
    QTest::newRow("1 bit, cut inside a byte") << variedBitmap(37, 23, 1) << QSize(13, 10);
    QTest::newRow("4 bits") << variedBitmap(37, 23, 4) << QSize(13, 10);
    QTest::newRow("8 bits, core header") << variedBitmap(37, 23, 8, 0, 12) << QSize(30, 20);
    QTest::newRow("16 bits, masks") << variedBitmap(37, 23, 16, 3) << QSize(13, 22);
    QTest::newRow("24 bits, top-down") << variedBitmap(37, -23, 24) << QSize(13, 10);
    QTest::newRow("32 bits, masks in a version 5 header") << variedBitmap(37, 23, 32, 3, 124) << QSize(36, 1);
    QTest::newRow("compressed, decoded whole") << variedBitmap(37, 23, 8, 1) << QSize(13, 10);
    // The area is wider and taller than the 5×4 picture, so the part must be clipped to the
    // picture.
    QTest::newRow("smaller than the area") << variedBitmap(5, 4, 24) << QSize(20, 10);
    QTest::newRow("as wide as the area") << variedBitmap(20, 4, 24) << QSize(20, 4);
}

void TestImages::bitmapFilePart()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, area);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("start_screen.bmp");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    out.close();
    const QImage whole = LoadBitmapFile(path);
    const BitmapPart part = LoadBitmapFilePart(path.toStdString(), area);
    // The expected part is the area from the top-left corner, clipped to the picture.
    const QImage shown = whole.copy(QRect(QPoint(0, 0), area).intersected(whole.rect()));
    // The corners must differ, or a part read from the wrong place could still compare equal.
    QVERIFY(shown.pixel(0, 0) != shown.pixel(shown.width() - 1, shown.height() - 1));
    QCOMPARE(part.image.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    // The bottom-left colour comes from the whole picture even when the area does not reach its
    // bottom row.
    QCOMPARE(part.bottomLeft, whole.pixel(0, whole.height() - 1));

    // Pixels the header counts but the file lacks make no picture, whichever part is asked for.
    if (QTest::currentDataTag() == QByteArray("compressed, decoded whole")) {
        return;
    }
    // The same file is rewritten one byte short, and reading any part must then throw
    // EInvalidGraphic.
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.left(file.size() - 1)) == file.size() - 1);
    out.close();
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, LoadBitmapFilePart(path.toStdString(), area));
}

namespace {

std::vector<std::uint8_t> mediaBytes()
{
    QFile file(qEnvironmentVariable("KVELOR_BIN_DIR") + QStringLiteral("/Media.dll"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The same library with the JPEG stream of `name` cut off after its first marker.
std::vector<std::uint8_t> withDamagedPicture(std::vector<std::uint8_t> bytes, const char* name)
{
    // The resource's offset and size are offsets into bytes. Its first two bytes are kept and the
    // rest zeroed, and a resource that is not found leaves bytes unchanged.
    const HMODULE module = LoadLibraryFromMemory(bytes);
    const HRSRC found = FindResource(module, name, RT_RCDATA);
    if (found) {
        std::memset(bytes.data() + found->offset + 2, 0, found->size - 2);
    }
    FreeLibrary(module);
    return bytes;
}

// Returns the message of any std::exception that load throws, or an empty string when it returns
// normally.
QString failureOf(const std::function<void()>& load)
{
    try {
        load();
    } catch (const std::exception& e) {
        return QString::fromLatin1(e.what());
    }
    return QString();
}

} // namespace

// A picture decoded ahead stands in only for decoding the very same bytes, errors included, once.
void TestImages::prefetchedPictures()
{
    const std::vector<std::uint8_t> bytes = mediaBytes();
    QVERIFY2(!bytes.empty(), "Media.dll is missing from the program folder");
    const std::vector<std::uint8_t> damagedBytes = withDamagedPicture(bytes, "INTRO");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString& name, const std::vector<std::uint8_t>& data) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
        return dir.filePath(name).toStdString();
    };
    const std::string good = write(QStringLiteral("Media.dll"), bytes);
    const std::string damaged = write(QStringLiteral("Damaged.dll"), damagedBytes);

    const HMODULE media = LoadLibraryFromMemory(bytes);
    const HMODULE broken = LoadLibraryFromMemory(damagedBytes);
    const QImage intro = LoadJpegResource(media, "INTRO");
    QVERIFY(!intro.isNull());
    const QString failure = failureOf([&] { LoadJpegResource(broken, "INTRO"); });
    QVERIFY(failure.startsWith(QStringLiteral("JPEG error #")));
    const HRSRC introEntry = FindResource(media, "INTRO", RT_RCDATA);
    // The pointer is into the test's own vector, so a match with the prefetch can only come from
    // equal content, not from the same module.
    const std::uint8_t* introBytes = bytes.data() + introEntry->offset;

    {
        // The prefetch lists intro in lower case, yet the INTRO bytes are taken, so names are
        // expected to match without regard to case.
        JpegResourcePrefetch prefetch(good, {"intro", "NoSuchPicture", "BACKGROUND"});
        const std::optional<QImage> taken = TakePrefetchedJpeg(introBytes, introEntry->size);
        QVERIFY(taken.has_value());
        QCOMPARE(*taken, intro);
        // A prefetched picture is handed out once. The next request with the same bytes gets
        // nothing.
        QVERIFY(!TakePrefetchedJpeg(introBytes, introEntry->size)); // taken once
        QVERIFY(!TakePrefetchedJpeg(introBytes, introEntry->size - 1));
        // Through the loader: the other library's bytes differ, so it decodes them itself.
        QCOMPARE(failureOf([&] { LoadJpegResource(broken, "INTRO"); }), failure);
        // The prefetch must not change the message for a missing resource.
        QCOMPARE(failureOf([&] { LoadJpegResource(media, "NoSuchPicture"); }),
                 QStringLiteral("Resource NoSuchPicture not found"));
        // BACKGROUND is never taken: it goes with the prefetch.
    }
    // BACKGROUND was prefetched but never taken. After the prefetch ends it still loads normally,
    // at 800×600.
    QCOMPARE(LoadJpegResource(media, "BACKGROUND").size(), QSize(800, 600));
    {
        // This prefetch reads the damaged file. Its INTRO must neither mask the damaged library's
        // error nor stand in for the good library's INTRO.
        JpegResourcePrefetch prefetch(damaged, {"INTRO"});
        QCOMPARE(failureOf([&] { LoadJpegResource(broken, "INTRO"); }), failure);
        QCOMPARE(LoadJpegResource(media, "INTRO"), intro);
    }
    // A missing file, an empty path and a file path with a trailing slash open no library. Loading
    // must then still work without a prefetch.
    for (const std::string& path : {dir.filePath("missing.dll").toStdString(), std::string(), good + "/"}) {
        JpegResourcePrefetch prefetch(path, {"INTRO"});
        QCOMPARE(LoadJpegResource(media, "INTRO"), intro);
    }
    // Drop discards prefetched pictures while the object still lives, so nothing can be taken
    // afterwards.
    JpegResourcePrefetch dropped(good, {"INTRO"});
    dropped.Drop();
    QVERIFY(!TakePrefetchedJpeg(introBytes, introEntry->size));
    FreeLibrary(media);
    FreeLibrary(broken);
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
