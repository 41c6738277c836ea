#pragma once

// Text measuring and drawing with the rules of Windows' DrawText, which the screens were laid out by
// and their text fitting relies on, and fonts given by face and a Windows font height.
//
// Rectangles are QRects whose width and height are a Windows RECT's right − left and bottom − top.
// Lines end at CR LF, at a lone LF or at a lone CR; a break at the very end starts no further line.
// Unless DT_NOPREFIX is given, "&" hides itself and underlines the next character, "&&" is one
// ampersand and a lone "&" at a line's end is dropped, in measuring and drawing alike. Line height
// is the font's height; a line's width is the advance of the characters it shows.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>

#include <vector>

class QPainter;

namespace ui {

// The DrawText flags that are implemented, with their Windows values.
inline constexpr unsigned DT_TOP = 0x0;
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;

// Draws text into rect (clipped to it, transparently, in the painter's pen colour), or with
// DT_CALCRECT only measures: rect's width becomes the widest line's and its height that of all lines.
// Each line is aligned on its own between rect's left and right edges; DT_VCENTER and DT_BOTTOM act
// only together with DT_SINGLELINE. DT_WORDBREAK also breaks lines after blanks to fit rect's width.
// An empty text draws nothing, leaves rect as it was and returns 0.
// Returns the text's height; with DT_SINGLELINE and DT_VCENTER or DT_BOTTOM, the offset from rect's
// top to the bottom of the text. painter may be null when measuring.
int DrawText(QPainter* painter, const QFont& font, const QString& text, QRect& rect, unsigned format);

// A text split into its lines once, by the rule above, so that a long text is measured by its count
// of lines and drawn a few lines at a time.
class TTextLines
{
public:
    TTextLines() = default;
    explicit TTextLines(const QString& text);

    const QString& Text() const { return m_text; }
    // The lines DrawText makes of the text; none for an empty text.
    qsizetype Count() const { return qsizetype(m_lines.size()); }
    // Line index without its break.
    QStringView Line(qsizetype index) const;
    // Lines first to first + count − 1 with the breaks between them.
    QString Part(qsizetype first, qsizetype count) const;
    // The height DrawText measures for the text in font.
    int Height(const QFont& font) const;

private:
    struct Span
    {
        qsizetype start;
        qsizetype end;
    };
    QString m_text;
    std::vector<Span> m_lines;
};

// Draws lines as DrawText(painter, font, lines.Text(), rect, format) draws them, but only those that
// can show within visible. For a format without DT_SINGLELINE, DT_WORDBREAK and DT_CALCRECT, where
// each line stands one line height below the one before.
void DrawTextLines(QPainter* painter, const QFont& font, const TTextLines& lines, const QRect& rect, unsigned format,
                   const QRect& visible);

// Whether a and b hold the same characters: at once when they share one buffer, as copies of a
// string do, else by comparing them.
bool SameText(const QString& a, const QString& b);

// A font by face and Windows font height: −N is a character height of N pixels; a positive S is
// S points at the 96 pixels per inch the screens were laid out at; 0 keeps the default size.
QFont MakeFont(const QString& face, int height);

// Points to pixels at 96 pixels per inch, rounded to the nearest pixel (halves away from zero).
int PointsToPixels(int points);

} // namespace ui
