#pragma once

// The launcher's button glyphs, drawn at build time and embedded: whole 24-bit .bmp files.

#include <QByteArray>

namespace launcher {

// "Выход" in white, 70×27, on the strip's colour.
QByteArray ExitGlyphFile();
// "Начать Игру" in yellow, 113×21, on the strip's colour.
QByteArray StartGlyphFile();

} // namespace launcher
