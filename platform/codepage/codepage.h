#pragma once

// Windows-1251, the 8-bit code page of the game's texts, to and from Unicode.
// Every byte decodes to one character; 0x98, which the code page leaves undefined, decodes to
// U+FFFD and U+FFFD encodes back to 0x98, so any byte string survives a round trip unchanged.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The character that byte b stands for.
char16_t Cp1251ToUnicode(unsigned char b);

// Decodes Windows-1251 bytes.
QString FromCp1251(std::string_view bytes);

// Encodes to Windows-1251; a character the code page cannot hold becomes '?'.
std::string ToCp1251(const QString& text);

} // namespace platform
