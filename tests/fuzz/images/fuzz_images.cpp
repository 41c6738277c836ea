// Feeds damaged pictures to the decoders: each must return an image or raise its error, never crash.
// The first byte picks the decoder: JPEG, DIB or .bmp file.

#include "platform/images/images.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    try {
        switch (data[0] % 3) {
        case 0:
            platform::DecodeJpeg(body, length);
            break;
        case 1:
            platform::DecodeDib(body, length);
            break;
        default:
            platform::DecodeBitmapFile(body, length);
            break;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
