#include "platform/cursors/cursors.h"
#include "platform/common/dib.h"
#include "platform/common/filebytes.h"
#include "platform/common/littleendian.h"

#include <QFile>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

constexpr std::uint16_t kCursorType = 2;
constexpr std::size_t kDirSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::int32_t kMaxSide = 256;
// Cursors are small; a larger file is no cursor.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

std::uint16_t u16(const std::uint8_t* p)
{
    return ReadLE16(p);
}

std::uint32_t u32(const std::uint8_t* p)
{
    return ReadLE32(p);
}

// A byte range of the file; every read is checked against it.
struct Bytes
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
};

bool isPng(const Bytes& image)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return image.has(0, sizeof signature) && std::equal(signature, signature + sizeof signature, image.data);
}

// Where the parts of a cursor's DIB lie: palette, colour (XOR) pixels, and the AND mask.
struct CursorDib
{
    int width = 0;
    int height = 0; // of the picture: the header counts the mask's rows too
    std::uint32_t bitCount = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteCount = 0;
    std::size_t xorOffset = 0;
    std::size_t xorStride = 0;
    std::size_t andOffset = 0;
    std::size_t andStride = 0;
    bool hasAnd = false;
};

// A header of a cursor: an info header or longer, uncompressed, never top-down, of cursor size, and in
// the formats cursors use (a 32-bit one may give colour masks).
bool cursorHeader(const DibHeader& header)
{
    if (header.size < DibHeader::kInfoSize || header.planes != 1 || !header.knownFormat()) {
        return false;
    }
    if (header.compression == DibHeader::kRgb ? header.bitCount == 16
                                              : header.compression != DibHeader::kBitfields || header.bitCount != 32) {
        return false;
    }
    // The height counts the XOR and the AND mask; a negative (top-down) height is not used by cursors.
    return header.width > 0 && header.width <= kMaxSide && header.height > 0 && header.height % 2 == 0 &&
           header.height / 2 <= kMaxSide;
}

std::optional<CursorDib> cursorLayout(const Bytes& dib)
{
    const std::optional<DibHeader> header = ReadDibHeader(dib.data, dib.size);
    if (!header || !cursorHeader(*header)) {
        return std::nullopt;
    }
    CursorDib layout;
    layout.width = int(header->width);
    layout.height = int(header->height / 2);
    layout.bitCount = header->bitCount;
    if (header->bitCount <= 8) {
        layout.paletteCount = header->paletteColors();
        if (layout.paletteCount > std::size_t(1) << header->bitCount) {
            return std::nullopt;
        }
    }
    // A 32-bit cursor with colour masks uses the usual BGRA order; the masks are not read.
    layout.paletteOffset = header->size + header->masksSize();
    if (!dib.has(layout.paletteOffset, layout.paletteCount * 4)) {
        return std::nullopt;
    }
    const std::size_t rows = std::size_t(layout.height);
    layout.xorOffset = layout.paletteOffset + layout.paletteCount * 4;
    layout.xorStride = DibStride(std::size_t(layout.width), header->bitCount);
    layout.andOffset = layout.xorOffset + layout.xorStride * rows;
    layout.andStride = DibStride(std::size_t(layout.width), 1);
    if (!dib.has(layout.xorOffset, layout.xorStride * rows)) {
        return std::nullopt;
    }
    // Some 32-bit cursors leave the AND mask out; their alpha channel stands in for it.
    layout.hasAnd = dib.has(layout.andOffset, layout.andStride * rows);
    if (!layout.hasAnd && header->bitCount != 32) {
        return std::nullopt;
    }
    return layout;
}

// Whether a 32-bit cursor's alpha channel says anything; all zero, it is no alpha channel.
bool usesAlpha(const Bytes& dib, const CursorDib& layout)
{
    if (layout.bitCount != 32) {
        return false;
    }
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* row = dib.data + layout.xorOffset + layout.xorStride * std::size_t(y);
        for (int x = 0; x < layout.width; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// One row of the picture, `y` from the top; false for a palette index past the palette.
bool decodeRow(const Bytes& dib, const CursorDib& layout, bool alpha, int y, QRgb* out)
{
    // Rows are stored bottom-up.
    const std::size_t stored = std::size_t(layout.height - 1 - y);
    const std::uint8_t* row = dib.data + layout.xorOffset + layout.xorStride * stored;
    const std::uint8_t* andRow = layout.hasAnd ? dib.data + layout.andOffset + layout.andStride * stored : nullptr;
    const std::uint8_t* palette = dib.data + layout.paletteOffset;
    const int bits = int(layout.bitCount);
    for (int x = 0; x < layout.width; ++x) {
        const std::uint8_t* bgr = nullptr;
        int a = 255;
        if (bits <= 8) {
            const int perByte = 8 / bits;
            const int shift = 8 - bits * (x % perByte + 1);
            const std::size_t index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
            if (index >= layout.paletteCount) {
                return false;
            }
            bgr = palette + index * 4;
        } else {
            bgr = row + std::size_t(x) * std::size_t(bits / 8);
            if (alpha) {
                a = bgr[3];
            }
        }
        // An AND bit of 1 shows the screen; where the XOR colour would invert it, nothing is drawn.
        if (!alpha && andRow && ((andRow[x / 8] >> (7 - x % 8)) & 1)) {
            a = 0;
        }
        out[x] = qRgba(bgr[2], bgr[1], bgr[0], a);
    }
    return true;
}

std::optional<QImage> decodeDib(const Bytes& dib)
{
    const std::optional<CursorDib> layout = cursorLayout(dib);
    if (!layout) {
        return std::nullopt;
    }
    QImage image(layout->width, layout->height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const bool alpha = usesAlpha(dib, *layout);
    for (int y = 0; y < layout->height; ++y) {
        if (!decodeRow(dib, *layout, alpha, y, reinterpret_cast<QRgb*>(image.scanLine(y)))) {
            return std::nullopt;
        }
    }
    return image;
}

// The picture of a directory entry: a PNG image, or a DIB.
std::optional<QImage> decodeImage(const Bytes& image)
{
    if (!isPng(image)) {
        return decodeDib(image);
    }
    QImage decoded = QImage::fromData(QByteArrayView(image.data, qsizetype(image.size)), "PNG");
    if (decoded.isNull() || decoded.width() > kMaxSide || decoded.height() > kMaxSide) {
        return std::nullopt;
    }
    return decoded;
}

// The directory entry nearest to the usual 32×32 cursor, the first one on a tie.
std::size_t nearestEntry(const Bytes& file, std::size_t count)
{
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = file.data + kDirSize + i * kEntrySize;
        const int w = entry[0] == 0 ? 256 : entry[0];
        const int h = entry[1] == 0 ? 256 : entry[1];
        const int distance = std::abs(w - 32) + std::abs(h - 32);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

std::optional<CursorImage> DecodeCursor(QByteArrayView data)
{
    const Bytes file{reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::size_t>(data.size())};
    if (!file.has(0, kDirSize) || u16(file.data) != 0 || u16(file.data + 2) != kCursorType) {
        return std::nullopt;
    }
    const std::size_t count = u16(file.data + 4);
    if (count == 0 || !file.has(kDirSize, count * kEntrySize)) {
        return std::nullopt;
    }

    const std::uint8_t* entry = file.data + kDirSize + nearestEntry(file, count) * kEntrySize;
    const QPoint hotSpot(u16(entry + 4), u16(entry + 6));
    const std::uint32_t size = u32(entry + 8);
    const std::uint32_t offset = u32(entry + 12);
    if (!file.has(offset, size)) {
        return std::nullopt;
    }
    const Bytes image{file.data + offset, size};

    const std::optional<QImage> decoded = decodeImage(image);
    if (!decoded) {
        return std::nullopt;
    }
    return CursorImage{decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied), hotSpot};
}

std::optional<QCursor> LoadCursorFromFile(const std::string& path)
{
    QByteArray data;
    const bool read = ReadWholeFile(path, data, kMaxFileSize, FileKind::Regular) == 0;
    std::optional<CursorImage> cursor = read ? DecodeCursor(data) : std::nullopt;
    if (!cursor) {
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(cursor->image), cursor->hotSpot.x(), cursor->hotSpot.y());
}

std::optional<QCursor> LoadCursorFromFile(const QString& path)
{
    return LoadCursorFromFile(QFile::encodeName(path).toStdString());
}

} // namespace platform
