// Windows-1251 both ways. The input as bytes decodes to one character a byte and encodes back to the
// same bytes, 0x98 included. The input as UTF-16 code units, lone surrogates included, encodes to one
// byte a character: the character's own byte, or '?' only for a character no byte stands for.

#include "platform/codepage/codepage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Whether some byte decodes to the character.
bool Encodable(char16_t c)
{
    static const std::array<bool, 0x10000> encodable = [] {
        std::array<bool, 0x10000> table{};
        for (int b = 0; b < 256; ++b) {
            table[platform::Cp1251ToUnicode(static_cast<unsigned char>(b))] = true;
        }
        return table;
    }();
    return encodable[c];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString decoded = platform::FromCp1251(bytes);
    if (static_cast<std::size_t>(decoded.size()) != size || platform::ToCp1251(decoded) != bytes) {
        std::abort();
    }

    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const QString back = platform::FromCp1251(platform::ToCp1251(text));
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++at) {
        if (at >= back.size()) {
            std::abort();
        }
        const char16_t c = text[i].unicode();
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            ++i;
        }
        const char16_t got = back[at].unicode();
        const bool kept = !pair && got == c;
        const bool lost = got == u'?' && (pair || !Encodable(c));
        if (!kept && !lost) {
            std::abort();
        }
    }
    if (at != back.size()) {
        std::abort();
    }
    return 0;
}
