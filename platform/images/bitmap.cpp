#include "platform/common/dib.h"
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

constexpr std::uint32_t kFileHeader = 14; // BITMAPFILEHEADER
constexpr std::int64_t kMaxSide = 32767;  // far beyond any picture of the game

std::uint32_t u32(const unsigned char* p)
{
    return ReadLE32(p);
}

// A header this reader takes: of a size Windows writes, of a known format, with a real palette.
bool acceptedHeader(const DibHeader& header)
{
    if (header.size != DibHeader::kCoreSize && header.size != DibHeader::kInfoSize &&
        header.size != DibHeader::kV4Size && header.size != DibHeader::kV5Size) {
        return false;
    }
    if (header.planes != 1 || header.width <= 0 || header.rows() == 0 || header.width > kMaxSide ||
        header.rows() > kMaxSide) {
        return false;
    }
    return header.knownFormat() && (header.bitCount > 8 || header.paletteColors() <= 256);
}

// Whether the pixels from `offset` on fit in the DIB's `size` bytes. Compressed pixels have no size
// known before they are decoded, but there is at least one byte of them.
bool pixelsFit(const DibHeader& header, std::uint64_t offset, std::uint64_t size)
{
    if (header.compression == DibHeader::kRgb || header.compression == DibHeader::kBitfields) {
        return DibStride(std::uint64_t(header.width), header.bitCount) * std::uint64_t(header.rows()) <= size - offset;
    }
    return offset < size;
}

// Checks a DIB's header against its size and returns where its pixels begin (from the DIB's start):
// right after header, masks and palette, or at `declared` (a file's own offset), which may leave a gap
// after the palette but never overlap it. Nothing is trusted before it is checked.
std::optional<std::uint64_t> dibPixelOffset(const unsigned char* dib, std::uint64_t size,
                                            std::optional<std::uint64_t> declared = std::nullopt)
{
    const std::optional<DibHeader> header = ReadDibHeader(dib, size);
    if (!header || !acceptedHeader(*header)) {
        return std::nullopt;
    }
    const std::uint64_t minimum = header->paletteEnd();
    if (declared && *declared < minimum) {
        return std::nullopt;
    }
    const std::uint64_t offset = declared ? *declared : minimum;
    if (offset > size || !pixelsFit(*header, offset, size)) {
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
