// Guards the built Media.dll: every resource the game asks for is there, of the right kind and shape.

#include "platform/resourcelib/pefile.h"
#include "platform/resourcelib/resourcelib.h"
#include "tests/media/expected.h"

#include <QImage>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace platform;

namespace {

// Copies one resource into a QByteArray, or returns an empty array when LoadResource gives no
// handle, which callers read as "missing". The copy is made before FreeResource, so the returned
// bytes do not point into the released resource.
QByteArray resourceBytes(HMODULE module, const QString& name, const QString& type)
{
    const HRSRC found = FindResource(module, name.toStdString(), type.toStdString());
    const HGLOBAL handle = LoadResource(module, found);
    if (!handle)
        return {};
    const QByteArray bytes(static_cast<const char*>(LockResource(handle)), int(ResourceSize(handle)));
    FreeResource(handle);
    return bytes;
}

// Reads four bytes at the given offset as little-endian. memcpy avoids an unaligned read. There is
// no bounds check, so the caller must make sure that at + 4 does not exceed the size.
quint32 le32(const QByteArray& b, int at)
{
    quint32 v;
    std::memcpy(&v, b.constData() + at, 4);
    return qFromLittleEndian(v);
}

quint16 le16(const QByteArray& b, int at)
{
    quint16 v;
    std::memcpy(&v, b.constData() + at, 2);
    return qFromLittleEndian(v);
}

// Holds what parseWave found: the format tag, channel count, bits per sample, sample rate and the
// raw sample bytes of the data chunk.
struct Wave
{
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    QByteArray data;
};

// Walks the RIFF chunks; an absent chunk leaves its fields zero.
Wave parseWave(const QByteArray& b)
{
    Wave w;
    // Input that is not RIFF…WAVE yields an all-zero Wave, which then fails the format, bits and
    // rate checks in resource().
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return w;
    // Chunks start after the 12-byte RIFF header. Each chunk has a 4-byte id and a 4-byte size,
    // and the loop only runs while those 8 bytes are present.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = le32(b, int(at + 4));
        // A declared size that runs past the buffer ends the walk instead of reading out of range.
        // The subtraction cannot go negative because at + 8 <= size.
        if (size > quint32(b.size() - at - 8))
            break;
        // In the fmt chunk body the format tag sits at +0, channels at +2, rate at +4 and bits at
        // +14, which is why the offsets are 8 more.
        if (id == "fmt " && size >= 16) {
            w.format = le16(b, int(at + 8));
            w.channels = le16(b, int(at + 10));
            w.rate = le32(b, int(at + 12));
            w.bits = le16(b, int(at + 22));
        } else if (id == "data") {
            w.data = b.mid(at + 8, size);
        }
        // Chunks are padded to an even length. A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return w;
}

// Reads the data as signed 16-bit little-endian samples from all channels and returns the largest
// magnitude. A trailing odd byte is ignored, and -32768 counts as 32768 because abs works on int.
int peak(const Wave& w)
{
    int highest = 0;
    for (qsizetype i = 0; i + 1 < w.data.size(); i += 2)
        highest = std::max(highest, std::abs(int(qint16(le16(w.data, int(i))))));
    return highest;
}

// Computes the root mean square over the same samples. Empty data returns 0 rather than dividing
// by zero.
double rms(const Wave& w)
{
    double sum = 0;
    const qsizetype count = w.data.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        const double v = qint16(le16(w.data, int(i * 2)));
        sum += v * v;
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

} // namespace

class TestMediaContents : public QObject
{
    Q_OBJECT

    HMODULE m_module = nullptr;

private slots:
    void initTestCase()
    {
        // Every other slot uses m_module, so a failed load stops the run here.
        m_module = LoadLibrary(mediaLibraryPath().toStdString());
        QVERIFY2(m_module, qPrintable("cannot load " + mediaLibraryPath()));
    }
    void cleanupTestCase() { FreeLibrary(m_module); }

    void resource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maxMilliseconds");
        // Each listed resource becomes one data row, named after the resource.
        for (const ExpectedResource& r : expectedResources())
            QTest::newRow(qPrintable(r.name)) << r.name << r.type << r.width << r.height << r.maxMilliseconds;
    }
    void resource()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, maxMilliseconds);
        const QByteArray bytes = resourceBytes(m_module, name, type);
        QVERIFY2(!bytes.isEmpty(), "missing");
        // The game may ask in any letter case.
        QCOMPARE(resourceBytes(m_module, name.toLower(), type.toLower()), bytes);

        if (type == "WAVE") {
            const Wave w = parseWave(bytes);
            QCOMPARE(w.format, quint16(1));
            QCOMPARE(w.bits, quint16(16));
            QVERIFY(w.channels == 1 || w.channels == 2);
            QVERIFY(w.rate == 22050 || w.rate == 44100);
            QVERIFY(!w.data.isEmpty());
            // Duration is bytes / (rate × channels × 2 bytes per sample). For example, 3528 bytes
            // at 44100 Hz mono gives 1000 × 3528 / 88200 = 40 ms.
            const double ms = 1000.0 * w.data.size() / (w.rate * w.channels * 2);
            QVERIFY2(ms <= maxMilliseconds, qPrintable(QString("%1 ms").arg(ms)));
            // Headroom below full scale: nothing clips, even after rounding.
            QVERIFY2(peak(w) <= 29490, qPrintable(QString("peak %1 is too near full scale").arg(peak(w))));
        } else if (type == "#10") {
            // RCDATA entries must be JPEG data. This is checked by the start marker and by
            // decoding to the listed size.
            QVERIFY(bytes.startsWith("\xFF\xD8"));
            const QImage image = QImage::fromData(bytes, "JPEG");
            QCOMPARE(image.size(), QSize(width, height));
        } else {
            // The remaining type, the "#2" bitmaps, must be a bare 40-byte info header followed by
            // the pixels.
            QVERIFY(bytes.size() >= 40);
            QCOMPARE(le32(bytes, 0), quint32(40)); // BITMAPINFOHEADER, no file header
            QCOMPARE(int(le32(bytes, 4)), width);
            // A negative height marks top-down rows, so only the magnitude is compared.
            QCOMPARE(std::abs(int(le32(bytes, 8))), height);
            QCOMPARE(le16(bytes, 14), quint16(24));
            QCOMPARE(le32(bytes, 16), quint32(0)); // uncompressed
            // Rows are padded to four bytes. Width 330 gives 990 bytes, rounded up to 992; width
            // 40 gives 120, which is already a multiple of four.
            const int stride = (width * 3 + 3) & ~3;
            // The pixel data must cover every padded row, e.g. 40 + 992 × 95 bytes for
            // DialogBackground.
            QVERIFY(bytes.size() >= 40 + stride * height);
        }
    }

    // The count from EnumResources must equal the list's length, so extra resources fail even when
    // every listed one is present.
    void nothingElse() { QCOMPARE(EnumResources(m_module).size(), std::size_t(expectedResources().size())); }

    void hoverTickIsQuieterThanClick()
    {
        const Wave over = parseWave(resourceBytes(m_module, "OVER", "WAVE"));
        const Wave click = parseWave(resourceBytes(m_module, "CLICK", "WAVE"));
        // A missing OVER parses to empty data with peak 0, so this also catches absence and
        // silence.
        QVERIFY(peak(over) > 0);
        QVERIFY2(peak(over) < peak(click),
                 qPrintable(QString("peak OVER %1, CLICK %2").arg(peak(over)).arg(peak(click))));
        QVERIFY2(rms(over) < rms(click), qPrintable(QString("RMS OVER %1, CLICK %2").arg(rms(over)).arg(rms(click))));
    }
};

QTEST_GUILESS_MAIN(TestMediaContents)
#include "test_media_contents.moc"
