#pragma once

// Word wrapping to a width in pixels, as the game screen's lists and its information panel show
// their texts. Widths are those of the platform's DrawText, ampersand prefixes included.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

namespace ui {
class TCanvas;
}

namespace game {

// What the wrapping measures with.
class TWrapMetrics
{
public:
    virtual ~TWrapMetrics() = default;
    // What DrawText with DT_CALCRECT gives a text that is not empty: the width of its widest line and
    // the height of all its lines.
    virtual QSize Measure(const QString& text) = 0;
    // One character's advance. Only a guess where a line ends; each line is settled by Measure.
    virtual qreal Advance(QChar c) = 0;
};

// The measures of a font, as a canvas in that font gives them.
class TFontWrapMetrics : public TWrapMetrics
{
public:
    explicit TFontWrapMetrics(const QFont& font)
        : m_font(font)
    {}
    QSize Measure(const QString& text) override;
    qreal Advance(QChar c) override;

private:
    QFont m_font;
};

// Breaks text, a single line, into lines that fit rect's width, each but the last followed by CR LF,
// and returns the wrapped text's height in canvas's font. A line fits when its width plus 6 is at
// most the width. A line ends after the last blank (space only) that fits, the blank kept on it; a
// word too long for a line is cut where it stops fitting. A text whose width plus 6 reaches the
// width is wrapped even when it would just fit. Only rect's left and right edges count.
int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text);

// The same to a width, with any measures.
int WrapText(TWrapMetrics& metrics, int width, QString& text);

} // namespace game
