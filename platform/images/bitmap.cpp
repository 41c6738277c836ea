#include "platform/common/dib.h"
#include "platform/common/filebytes.h"
#include "platform/common/littleendian.h"
#include "platform/images/images.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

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

void putU16(char* p, std::uint16_t v)
{
    p[0] = char(v);
    p[1] = char(v >> 8);
}

// Reads count bytes at offset of fd into out. 0, the system's error number, or -1 when the file ends
// before.
int readAt(int fd, std::uint64_t offset, char* out, std::uint64_t count)
{
    while (count > 0) {
        const ssize_t got = ::pread(fd, out, std::size_t(count), off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : -1;
        }
        out += got;
        offset += std::uint64_t(got);
        count -= std::uint64_t(got);
    }
    return 0;
}

[[noreturn]] void raiseRead(const std::string& path, int error)
{
    if (error < 0) {
        throw EInvalidGraphic(); // shorter than its header said a moment ago
    }
    throw EFOpenError(path, std::generic_category().message(error));
}

// An uncompressed bitmap file of the first `width` pixels of `rows` rows, stored one after another from
// storage row `firstRow` on, of the file fd. `head` holds that file's start, up to its palette's end at
// least; its header is checked and its pixels, which begin at `bitsAt`, are known to lie in the file.
QImage cutBitmap(int fd, const std::string& path, const QByteArray& head, const DibHeader& header, std::uint64_t bitsAt,
                 std::int64_t width, std::int64_t rows, std::int64_t firstRow)
{
    const std::uint64_t fileStride = DibStride(std::uint64_t(header.width), header.bitCount);
    const std::uint64_t stride = DibStride(std::uint64_t(width), header.bitCount);
    // Header, masks and a palette as in the file, but no gap before the pixels; the larger bit counts
    // draw with no palette, so theirs is left out.
    const std::uint64_t tables = header.bitCount <= 8 ? header.paletteEnd() : header.size + header.masksSize();
    QByteArray file(qsizetype(kFileHeader + tables + stride * std::uint64_t(rows)), '\0');
    std::memcpy(file.data(), head.constData(), kFileHeader + tables);
    char* const dib = file.data() + kFileHeader;
    putU32(file.data() + 2, std::uint32_t(file.size()));
    putU32(file.data() + 10, std::uint32_t(kFileHeader + tables));
    if (header.size == DibHeader::kCoreSize) {
        putU16(dib + 4, std::uint16_t(width));
        putU16(dib + 6, std::uint16_t(rows));
    } else {
        putU32(dib + 4, std::uint32_t(width));
        putU32(dib + 8, std::uint32_t(header.topDown() ? -rows : rows));
        putU32(dib + 20, std::uint32_t(stride * std::uint64_t(rows)));
        if (header.bitCount > 8) {
            putU32(dib + 32, 0);
        }
    }
    char* pixels = dib + tables;
    for (std::int64_t row = firstRow; row < firstRow + rows; ++row, pixels += stride) {
        if (const int error = readAt(fd, bitsAt + std::uint64_t(row) * fileStride, pixels, stride)) {
            raiseRead(path, error);
        }
    }
    return DecodeBitmapFile(file.constData(), std::size_t(file.size()));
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

BitmapPart LoadBitmapFilePart(const std::string& path, QSize area)
{
    const FileForReading file(path, FileKind::Regular);
    struct stat info = {};
    if (file.error() != 0 || ::fstat(file.fd(), &info) != 0) {
        raiseRead(path, file.error() != 0 ? file.error() : errno);
    }
    const std::uint64_t size = info.st_size > 0 ? std::uint64_t(info.st_size) : 0;
    // The file header, the longest DIB header, its masks and the largest palette a picture may have.
    constexpr std::uint64_t kLongestHead = kFileHeader + DibHeader::kV5Size + 12 + 256 * 4;
    QByteArray head(qsizetype(std::min(size, kLongestHead)), '\0');
    if (const int error = readAt(file.fd(), 0, head.data(), std::uint64_t(head.size()))) {
        raiseRead(path, error);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.constData());
    if (size < kFileHeader || bytes[0] != 'B' || bytes[1] != 'M') {
        throw EInvalidGraphic();
    }
    // The header is read from head, which holds it whole; the pixels are checked against the whole file.
    const std::uint64_t bitsAt = u32(bytes + 10);
    const std::optional<DibHeader> header = ReadDibHeader(bytes + kFileHeader, size - kFileHeader);
    if (bitsAt < kFileHeader || !header ||
        !dibPixelOffset(bytes + kFileHeader, size - kFileHeader, bitsAt - kFileHeader)) {
        throw EInvalidGraphic();
    }
    const std::int64_t width = std::clamp<std::int64_t>(area.width(), 1, header->width);
    const std::int64_t rows = std::clamp<std::int64_t>(area.height(), 1, header->rows());
    if (header->compression != DibHeader::kRgb && header->compression != DibHeader::kBitfields) {
        // Compressed rows have no place of their own in the file: the picture is decoded whole.
        const QImage whole = LoadBitmapFile(path);
        return {whole.copy(0, 0, int(width), int(rows)), whole.pixel(0, whole.height() - 1)};
    }
    // Bottom-up rows start with the picture's bottom row.
    const std::int64_t last = header->rows() - 1;
    return {cutBitmap(file.fd(), path, head, *header, bitsAt, width, rows, header->topDown() ? 0 : last + 1 - rows),
            cutBitmap(file.fd(), path, head, *header, bitsAt, 1, 1, header->topDown() ? last : 0).pixel(0, 0)};
}

QImage LoadBitmapFile(const QString& path)
{
    return LoadBitmapFile(QFile::encodeName(path).toStdString());
}

} // namespace platform
