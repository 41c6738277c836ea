#include "platform/cursors/cursors.h"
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
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 256;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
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

std::int32_t i32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(u32(p));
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

std::optional<QImage> decodeDib(const Bytes& dib)
{
    if (!dib.has(0, kInfoHeaderSize)) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = u32(dib.data);
    const std::int32_t width = i32(dib.data + 4);
    const std::int32_t doubleHeight = i32(dib.data + 8);
    const std::uint16_t planes = u16(dib.data + 12);
    const std::uint16_t bits = u16(dib.data + 14);
    const std::uint32_t compression = u32(dib.data + 16);
    const std::uint32_t colorsUsed = u32(dib.data + 32);
    if (headerSize < kInfoHeaderSize || !dib.has(0, headerSize) || planes != 1) {
        return std::nullopt;
    }
    // The height counts the XOR and the AND mask; a negative (top-down) height is not used by cursors.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    if (compression != kBiRgb && !(compression == kBiBitfields && bits == 32)) {
        return std::nullopt;
    }
    const int w = width;
    const int h = doubleHeight / 2;

    std::size_t offset = headerSize;
    if (compression == kBiBitfields && headerSize == kInfoHeaderSize) {
        offset += 12; // the three masks follow a plain header; a 32-bit cursor uses the usual BGRA order
    }
    std::size_t paletteCount = 0;
    if (bits <= 8) {
        const std::size_t full = std::size_t(1) << bits;
        paletteCount = colorsUsed == 0 ? full : colorsUsed;
        if (paletteCount > full) {
            return std::nullopt;
        }
    }
    const std::size_t paletteOffset = offset;
    if (!dib.has(paletteOffset, paletteCount * 4)) {
        return std::nullopt;
    }
    const std::size_t xorOffset = paletteOffset + paletteCount * 4;
    const std::size_t xorStride = ((std::size_t(w) * bits + 31) / 32) * 4;
    const std::size_t andStride = ((std::size_t(w) + 31) / 32) * 4;
    const std::size_t andOffset = xorOffset + xorStride * std::size_t(h);
    if (!dib.has(xorOffset, xorStride * std::size_t(h))) {
        return std::nullopt;
    }
    // Some 32-bit cursors leave the AND mask out; their alpha channel stands in for it.
    const bool hasAnd = dib.has(andOffset, andStride * std::size_t(h));
    if (!hasAnd && bits != 32) {
        return std::nullopt;
    }

    bool anyAlpha = false;
    if (bits == 32) {
        for (int y = 0; y < h && !anyAlpha; ++y) {
            const std::uint8_t* row = dib.data + xorOffset + xorStride * std::size_t(y);
            for (int x = 0; x < w && !anyAlpha; ++x) {
                anyAlpha = row[x * 4 + 3] != 0;
            }
        }
    }

    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const std::uint8_t* palette = dib.data + paletteOffset;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* row = dib.data + xorOffset + xorStride * std::size_t(h - 1 - y);
        const std::uint8_t* andRow = hasAnd ? dib.data + andOffset + andStride * std::size_t(h - 1 - y) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            int a = 255;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                const int shift = 8 - bits * (x % perByte + 1);
                const std::size_t index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
                if (index >= paletteCount) {
                    return std::nullopt;
                }
                b = palette[index * 4];
                g = palette[index * 4 + 1];
                r = palette[index * 4 + 2];
            } else {
                const std::uint8_t* p = row + std::size_t(x) * (bits / 8);
                b = p[0];
                g = p[1];
                r = p[2];
                if (bits == 32 && anyAlpha) {
                    a = p[3];
                }
            }
            // An AND bit of 1 shows the screen; where the XOR colour would invert it, nothing is drawn.
            if (!(bits == 32 && anyAlpha) && andRow && ((andRow[x / 8] >> (7 - x % 8)) & 1)) {
                a = 0;
            }
            out[x] = qRgba(r, g, b, a);
        }
    }
    return image;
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

    // The entry nearest to the usual 32×32 cursor, the first one on a tie.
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
    const std::uint8_t* entry = file.data + kDirSize + best * kEntrySize;
    const QPoint hotSpot(u16(entry + 4), u16(entry + 6));
    const std::uint32_t size = u32(entry + 8);
    const std::uint32_t offset = u32(entry + 12);
    if (!file.has(offset, size)) {
        return std::nullopt;
    }
    const Bytes image{file.data + offset, size};

    QImage decoded;
    if (isPng(image)) {
        decoded = QImage::fromData(QByteArrayView(image.data, qsizetype(image.size)), "PNG");
        if (decoded.isNull() || decoded.width() > kMaxSide || decoded.height() > kMaxSide) {
            return std::nullopt;
        }
    } else {
        std::optional<QImage> dib = decodeDib(image);
        if (!dib) {
            return std::nullopt;
        }
        decoded = std::move(*dib);
    }
    return CursorImage{decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), hotSpot};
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
