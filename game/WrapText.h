#pragma once

// Word wrapping to a width in pixels, as the game screen's lists and its information panel show
// their texts. Widths are those of the platform's DrawText, ampersand prefixes included.

#include "ui/text/text.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <list>
#include <memory>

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

// A text wrapped to a width in a font.
struct TWrappedText
{
    QString Source; // the text as given
    QFont Font;
    int Width = 0;
    ui::TTextLines Lines; // the wrapped text
    int Height = 0;       // as WrapText gives it
};

// The wrapped forms of the texts a screen shows, each made once for its font and width. A text is
// known again by its buffer, which copies of it share, so finding it costs nothing however long it
// is. A form is kept while its text is held elsewhere too, as a list keeps its items' texts, and at
// most for the Capacity texts used last.
class TWrapCache
{
public:
    using TMetricsMaker = std::function<std::unique_ptr<TWrapMetrics>(const QFont&)>;

    static constexpr int Capacity = 128;

    // Measures with the font's own measures, or with those maker makes.
    explicit TWrapCache(TMetricsMaker maker = {});

    // text wrapped to width in font; valid until the next call.
    const TWrappedText& Wrap(const QString& text, const QFont& font, int width);

private:
    TMetricsMaker m_maker;
    std::list<TWrappedText> m_forms; // the one used last first
};

} // namespace game
