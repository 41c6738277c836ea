#include "platform/common/filebytes.h"
#include "platform/common/littleendian.h"
#include "platform/images/images.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

namespace platform {

namespace {

constexpr std::uint32_t kCoreHeader = 12; // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeader = 40; // BITMAPINFOHEADER
constexpr std::uint32_t kV4Header = 108;  // BITMAPV4HEADER
constexpr std::uint32_t kV5Header = 124;  // BITMAPV5HEADER
constexpr std::uint32_t kFileHeader = 14; // BITMAPFILEHEADER
constexpr std::int64_t kMaxSide = 32767;  // far beyond any picture of the game
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

std::uint16_t u16(const unsigned char* p)
{
    return ReadLE16(p);
}

std::uint32_t u32(const unsigned char* p)
{
    return ReadLE32(p);
}

// Checks a DIB's header against its size and returns where its pixels begin (from the DIB's start):
// right after header, masks and palette, or at `declared` (a file's own offset), which may leave a gap
// after the palette but never overlap it. Nothing is trusted before it is checked.
std::optional<std::uint64_t> dibPixelOffset(const unsigned char* dib, std::uint64_t size,
                                            std::optional<std::uint64_t> declared = std::nullopt)
{
    if (!dib || size < 4) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = u32(dib);
    if (headerSize != kCoreHeader && headerSize != kInfoHeader && headerSize != kV4Header && headerSize != kV5Header) {
        return std::nullopt;
    }
    if (size < headerSize) {
        return std::nullopt;
    }

    std::int64_t width = 0, height = 0;
    std::uint32_t planes = 0, bitCount = 0, compression = BI_RGB, colorsUsed = 0, entrySize = 4;
    if (headerSize == kCoreHeader) {
        width = u16(dib + 4);
        height = u16(dib + 6);
        planes = u16(dib + 8);
        bitCount = u16(dib + 10);
        entrySize = 3;
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) {
            return std::nullopt;
        }
    } else {
        width = std::int32_t(u32(dib + 4));
        height = std::int32_t(u32(dib + 8));
        planes = u16(dib + 12);
        bitCount = u16(dib + 14);
        compression = u32(dib + 16);
        colorsUsed = u32(dib + 32);
    }
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (planes != 1 || width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide) {
        return std::nullopt;
    }
    switch (compression) {
    case BI_RGB:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
            return std::nullopt;
        }
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (bitCount != (compression == BI_RLE8 ? 8u : 4u) || topDown) {
            return std::nullopt;
        }
        break;
    case BI_BITFIELDS:
        if (bitCount != 16 && bitCount != 32) {
            return std::nullopt;
        }
        break;
    default:
        return std::nullopt;
    }

    std::uint64_t colors = colorsUsed;
    if (bitCount <= 8) {
        if (colors == 0) {
            colors = 1u << bitCount;
        }
        if (colors > 256) {
            return std::nullopt;
        }
    }
    // A plain info header keeps its three colour masks after it; later headers hold them inside.
    const std::uint64_t masks = (headerSize == kInfoHeader && compression == BI_BITFIELDS) ? 12 : 0;
    const std::uint64_t minimum = headerSize + masks + colors * entrySize;
    if (declared && *declared < minimum) {
        return std::nullopt;
    }
    const std::uint64_t offset = declared ? *declared : minimum;
    if (offset > size) {
        return std::nullopt;
    }
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        const std::uint64_t stride = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
        if (stride * std::uint64_t(rows) > size - offset) {
            return std::nullopt;
        }
    } else if (offset == size) {
        return std::nullopt;
    }
    return offset;
}

// Qt's BMP reader takes whole files; `file` starts with a checked BITMAPFILEHEADER.
QImage readBmp(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    // Straight to the built-in reader: probing the contents would load every image format plugin first.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        throw EInvalidGraphic();
    }
    return image;
}

void putU32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = char(v >> (8 * i));
    }
}

} // namespace

QImage DecodeDib(const void* data, std::size_t size)
{
    const auto* dib = static_cast<const unsigned char*>(data);
    const std::optional<std::uint64_t> offset = dibPixelOffset(dib, size);
    if (!offset || size > 0x7FFFFFFF - kFileHeader) {
        throw EInvalidGraphic();
    }
    QByteArray file(qsizetype(kFileHeader + size), '\0');
    char* header = file.data();
    header[0] = 'B';
    header[1] = 'M';
    putU32(header + 2, std::uint32_t(kFileHeader + size));
    putU32(header + 10, std::uint32_t(kFileHeader + *offset));
    std::memcpy(header + kFileHeader, dib, size);
    return readBmp(file);
}

QImage DecodeBitmapFile(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < kFileHeader || bytes[0] != 'B' || bytes[1] != 'M' || size > 0x7FFFFFFF) {
        throw EInvalidGraphic();
    }
    const std::uint64_t bitsAt = u32(bytes + 10);
    if (bitsAt < kFileHeader || !dibPixelOffset(bytes + kFileHeader, size - kFileHeader, bitsAt - kFileHeader)) {
        throw EInvalidGraphic();
    }
    return readBmp(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
}

QImage LoadBitmapFile(const std::string& path)
{
    QByteArray bytes;
    if (const int error = ReadWholeFile(path, bytes, kAnyFileSize, FileKind::Regular)) {
        throw EFOpenError(path, std::generic_category().message(error));
    }
    return DecodeBitmapFile(bytes.constData(), std::size_t(bytes.size()));
}

QImage LoadBitmapFile(const QString& path)
{
    return LoadBitmapFile(QFile::encodeName(path).toStdString());
}

} // namespace platform
