#pragma once

// The PE resource parser behind resourcelib.h, exposed for the fuzzer and the tests: parses a whole
// file image held in memory and lists its resources. Nothing here trusts the image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A resource type, name or language key as stored in the file: a number, or a name upper-cased (ASCII)
// and converted from UTF-16 to UTF-8.
struct ResKey
{
    bool isNumber = true;
    std::uint16_t number = 0;
    std::string name;
};

struct ResourceEntry
{
    ResKey type;
    ResKey name;
    std::uint16_t language = 0;
    // Where the data lies in the file image; checked to lie inside it.
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

namespace pe {

// Lists the resources of a PE32 (or PE32+) image; nothing when the headers are not a valid PE file.
// Damaged parts of the resource tree are skipped, so their resources are simply missing.
std::optional<std::vector<ResourceEntry>> parseResources(std::span<const std::uint8_t> image);

// Converts UTF-16 code units to UTF-8, upper-casing ASCII letters; bad surrogates become U+FFFD.
std::string upperUtf8FromUtf16(std::span<const std::uint16_t> text);

} // namespace pe
} // namespace platform
