// Feeds arbitrary bytes to the PE resource reader: every listed resource is looked up and read whole.

#include "platform/resourcelib/pefile.h"
#include "platform/resourcelib/resourcelib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace platform;

namespace {

ResId idOf(const ResKey& key)
{
    return key.isNumber ? ResId(key.number) : ResId(key.name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const HMODULE module = LoadLibraryFromMemory(std::vector<std::uint8_t>(data, data + size));
    if (!module)
        return 0;
    volatile unsigned sum = 0;
    auto touch = [&](HRSRC resource) {
        const HGLOBAL handle = LoadResource(module, resource);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(handle));
        const std::uint32_t length = SizeofResource(module, resource);
        for (std::uint32_t i = 0; i < length; ++i)
            sum = sum + bytes[i];
        FreeResource(handle);
    };
    for (const ResourceEntry& entry : EnumResources(module)) {
        touch(&entry);
        // Names like "#12" or with a NUL inside need not be found again by their text.
        if (const HRSRC found = FindResource(module, idOf(entry.name), idOf(entry.type)))
            touch(found);
    }
    FindResource(module, "CLICK", "WAVE");
    FindResource(module, "#1", RT_BITMAP);
    FreeLibrary(module);
    return 0;
}
