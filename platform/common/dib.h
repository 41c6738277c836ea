#pragma once

// The header of a device-independent bitmap (DIB), as bitmap files, bitmap resources and cursor images
// hold it. Only the fields are read here, each checked to lie within the bytes given; what counts as a
// picture worth drawing is for the reader of each format to say.

#include "platform/common/littleendian.h"

#include <cstdint>
#include <optional>

namespace platform {

struct DibHeader
{
    static constexpr std::uint32_t kCoreSize = 12; // BITMAPCOREHEADER
    static constexpr std::uint32_t kInfoSize = 40; // BITMAPINFOHEADER
    static constexpr std::uint32_t kV4Size = 108;  // BITMAPV4HEADER
    static constexpr std::uint32_t kV5Size = 124;  // BITMAPV5HEADER

    static constexpr std::uint32_t kRgb = 0; // compression: none
    static constexpr std::uint32_t kRle8 = 1;
    static constexpr std::uint32_t kRle4 = 2;
    static constexpr std::uint32_t kBitfields = 3; // uncompressed, with colour masks

    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: the rows are stored top-down
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t paletteEntrySize = 4; // RGBQUAD; a core header's palette holds RGBTRIPLEs

    bool topDown() const { return height < 0; }
    std::int64_t rows() const { return topDown() ? -height : height; }

    // A bit count that goes with the compression: the formats Windows itself draws.
    bool knownFormat() const
    {
        switch (compression) {
        case kRgb:
            return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                   bitCount == 32;
        case kRle8:
            return bitCount == 8 && !topDown();
        case kRle4:
            return bitCount == 4 && !topDown();
        case kBitfields:
            return bitCount == 16 || bitCount == 32;
        default:
            return false;
        }
    }

    // The colours in the palette: as many as the header says, else all a pixel can index.
    std::uint64_t paletteColors() const
    {
        if (colorsUsed != 0) {
            return colorsUsed;
        }
        return bitCount <= 8 ? std::uint64_t(1) << bitCount : 0;
    }

    // A plain info header keeps its three colour masks after it; later headers hold them inside.
    std::uint64_t masksSize() const { return size == kInfoSize && compression == kBitfields ? 12 : 0; }

    // Where the palette ends, counted from the header's start: where the pixels begin at the earliest.
    std::uint64_t paletteEnd() const { return size + masksSize() + paletteColors() * paletteEntrySize; }
};

// The bytes of one row of pixels: rows start on a four-byte boundary.
inline std::uint64_t DibStride(std::uint64_t width, std::uint32_t bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// The header at the start of a DIB of `size` bytes: a core header, or an info header or a longer one.
// Nothing when the header is of no such size, does not fit, or is a core header of a bit count it
// cannot have.
inline std::optional<DibHeader> ReadDibHeader(const unsigned char* dib, std::uint64_t size)
{
    if (!dib || size < 4) {
        return std::nullopt;
    }
    DibHeader header;
    header.size = ReadLE32(dib);
    if ((header.size != DibHeader::kCoreSize && header.size < DibHeader::kInfoSize) || size < header.size) {
        return std::nullopt;
    }
    if (header.size == DibHeader::kCoreSize) {
        header.width = ReadLE16(dib + 4);
        header.height = ReadLE16(dib + 6);
        header.planes = ReadLE16(dib + 8);
        header.bitCount = ReadLE16(dib + 10);
        header.paletteEntrySize = 3;
        if (header.bitCount != 1 && header.bitCount != 4 && header.bitCount != 8 && header.bitCount != 24) {
            return std::nullopt;
        }
        return header;
    }
    header.width = std::int32_t(ReadLE32(dib + 4));
    header.height = std::int32_t(ReadLE32(dib + 8));
    header.planes = ReadLE16(dib + 12);
    header.bitCount = ReadLE16(dib + 14);
    header.compression = ReadLE32(dib + 16);
    header.colorsUsed = ReadLE32(dib + 32);
    return header;
}

} // namespace platform
