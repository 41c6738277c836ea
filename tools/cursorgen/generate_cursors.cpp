// Draws the program's cursors and writes them as Windows cursor files: 32×32, 32 bits with alpha and an
// AND mask. Usage: generate_cursors <output folder>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>

#include <cstdint>
#include <cstdio>

namespace {

// Cursor side in pixels; the directory entry stores width and height in one byte each.
constexpr int kSide = 32;

// Low byte first, as the cursor file's fields are little-endian.
void put16(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xffff));
    put16(out, std::uint16_t(value >> 16));
}

// Builds a cursor file holding one image: a 6-byte header, a 16-byte directory entry, a 40-byte
// bitmap header, bottom-up BGRA pixels and a 1-bit AND mask.
QByteArray curFile(const QImage& drawn, QPoint hotSpot)
{
    // Converting from the premultiplied canvas gives straight, unpremultiplied colour in the
    // written pixels.
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    const std::uint32_t xorSize = kSide * kSide * 4;
    const std::uint32_t andSize = kSide * 4;
    // 40 + 4096 + 128 = 4264 bytes: the bitmap header, 32×32×4 colour bytes and 32 mask rows of 4
    // bytes.
    const std::uint32_t imageSize = 40 + xorSize + andSize;

    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 2); // cursor
    put16(out, 1); // one image
    out.append(char(kSide));
    out.append(char(kSide));
    out.append(char(0)); // no palette
    out.append(char(0));
    // In a cursor's directory entry these two fields hold the hot spot.
    put16(out, std::uint16_t(hotSpot.x()));
    put16(out, std::uint16_t(hotSpot.y()));
    put32(out, imageSize);
    // The image starts right after the 6-byte header and the one 16-byte entry, at offset 22.
    put32(out, 6 + 16);

    put32(out, 40);
    put32(out, kSide);
    // The height counts both the colour image and the AND mask, hence twice the side.
    put32(out, kSide * 2); // XOR and AND mask
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // uncompressed
    put32(out, xorSize + andSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);

    // Rows go from bottom to top, as bitmaps store them, and each pixel as blue, green, red,
    // alpha.
    for (int y = kSide - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kSide; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    for (int y = kSide - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint32_t bits = 0;
        for (int x = 0; x < kSide; ++x) {
            // A set AND bit marks a fully transparent pixel, and the leftmost pixel takes the top
            // bit, so x = 3 sets 0x10000000; a 32-pixel row fills exactly 4 bytes, so no padding
            // is needed.
            if (qAlpha(row[x]) == 0) {
                bits |= 0x80000000u >> x;
            }
        }
        // Mask rows are stored most significant byte first.
        out.append(char(bits >> 24));
        out.append(char((bits >> 16) & 0xff));
        out.append(char((bits >> 8) & 0xff));
        out.append(char(bits & 0xff));
    }
    return out;
}

QImage canvas()
{
    // The canvas starts fully transparent, so every pixel no shape covers gets its AND bit.
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void outline(QPainter& painter, const QPainterPath& path)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

// The classic arrow; its tip is the hot spot.
QImage drawArrow()
{
    QImage image = canvas();
    QPainter painter(&image);
    QPainterPath path;
    path.addPolygon(QPolygonF(
        {{1.5, 1.5}, {1.5, 23.5}, {6.5, 18.5}, {10.5, 27.5}, {14, 26}, {10.5, 17.5}, {17.5, 17.5}, {1.5, 1.5}}));
    outline(painter, path);
    return image;
}

// A hand pointing up with its index finger; the fingertip is the hot spot.
QImage drawHand()
{
    QImage image = canvas();
    QPainter painter(&image);
    QPainterPath finger;
    // Finger, palm and thumb are united into one outline so no seams show where they overlap;
    // three short lines then mark the fingers on the palm.
    finger.addRoundedRect(QRectF(10.5, 1.5, 5, 17), 2.5, 2.5);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8.5, 13.5, 19, 16), 4, 4);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(3.5, 15.5, 9, 6), 3, 3);
    outline(painter, finger.united(palm).united(thumb));
    painter.setPen(QPen(Qt::black, 1));
    for (const double x : {16.5, 20.5, 24.5}) {
        painter.drawLine(QPointF(x, 14.5), QPointF(x, 19.5));
    }
    return image;
}

// A clock face with hands; its centre is the hot spot.
QImage drawClock()
{
    QImage image = canvas();
    QPainter painter(&image);
    QPainterPath face;
    face.addEllipse(QPointF(16, 16), 14, 14);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawPath(face);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Twelve ticks 30° apart; those at 12, 3, 6 and 9 run 2.5 pixels inward, the rest 1.
    for (int hour = 0; hour < 12; ++hour) {
        painter.save();
        painter.translate(16, 16);
        painter.rotate(hour * 30.0);
        painter.drawLine(QPointF(0, -12), QPointF(0, hour % 3 == 0 ? -9.5 : -11));
        painter.restore();
    }
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 16), QPointF(16, 8));
    painter.drawLine(QPointF(16, 16), QPointF(22, 19));
    return image;
}

bool write(const QDir& folder, const char* name, const QImage& image, QPoint hotSpot)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    const QByteArray data = curFile(image, hotSpot);
    // flush pushes Qt's buffered bytes to the file, so a write error shows up before this returns.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 marks wrong usage, kept apart from 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // && stops at the first cursor that fails to write, and the exit code is then 1; the hot spots
    // are the arrow's tip, the fingertip (the finger's centre at x 13) and the clock's centre.
    const bool ok = write(folder, "arrow.cur", drawArrow(), QPoint(1, 1)) &&
                    write(folder, "hand.cur", drawHand(), QPoint(13, 1)) &&
                    write(folder, "clock.cur", drawClock(), QPoint(16, 16));
    return ok ? 0 : 1;
}
