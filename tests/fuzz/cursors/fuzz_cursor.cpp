// Feeds arbitrary bytes to the cursor file reader: it must reject or decode, never read outside the data.

#include "platform/cursors/cursors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<platform::CursorImage> cursor =
        platform::DecodeCursor(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (cursor) {
        (void)cursor->image.pixel(0, 0);
    }
    return 0;
}
