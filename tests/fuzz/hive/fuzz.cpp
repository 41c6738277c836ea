// Parses arbitrary bytes as a hive: never crashes, serialising is stable, bytes in neither format come
// back whole, and a write (to a fresh hive when they were such) reads back.

#include "platform/registry/registry.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::Hive hive = platform::Hive::parse(bytes);
    const std::string once = hive.serialise();
    if (platform::Hive::parse(once).serialise() != once) {
        std::abort();
    }
    if (!hive.readable()) {
        if (once != bytes) {
            std::abort();
        }
        hive = platform::Hive();
    }

    hive.setDWord("Software\\Tirmond\\Kvelor\\3", "TrueAnswersCount", 0x1234abcdu);
    const platform::Hive written = platform::Hive::parse(hive.serialise());
    const platform::RegValue value = written.value("software\\tirmond\\kvelor\\3", "trueanswerscount");
    if (value.type != platform::RegType::DWord || value.dword != 0x1234abcdu ||
        !written.keyExists("Software\\Tirmond")) {
        std::abort();
    }
    return 0;
}
