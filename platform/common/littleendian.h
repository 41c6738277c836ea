#pragma once

// Little-endian fields of the Windows file formats (PE, DIB, cursor), read from bytes the caller has
// already checked to be in range.

#include <cstdint>

namespace platform {

inline std::uint16_t ReadLE16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace platform
