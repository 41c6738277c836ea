#pragma once

// Word wrapping to a width in pixels, as the game screen's lists and its information panel show
// their texts. Widths are those of the platform's DrawText, ampersand prefixes included.

#include <QRect>
#include <QString>

namespace ui {
class TCanvas;
}

namespace game {

// Breaks text, a single line, into lines that fit rect's width, each but the last followed by CR LF,
// and returns the wrapped text's height in canvas's font. A line fits when its width plus 6 is at
// most the width. A line ends after the last blank (space only) that fits, the blank kept on it; a
// word too long for a line is cut where it stops fitting. A text whose width plus 6 reaches the
// width is wrapped even when it would just fit. Only rect's left and right edges count.
int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text);

} // namespace game
