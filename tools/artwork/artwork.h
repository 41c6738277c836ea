// The shared look of Kvelor's pictures: the palette, the game's face, the eight topic emblems in their
// medallions and the dusk sky of the title pictures. Linked by the generators of Media.dll and of the
// launcher, so that both draw in one style.

#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace artwork {

// All colours in one place, so the art can be retuned without touching the drawing.
struct Palette
{
    // Paper of the screens, cards and dialog.
    QColor paper{247, 240, 227};
    QColor paperLight{255, 251, 242};
    QColor paperShade{236, 223, 200};
    QColor grain{214, 196, 166};
    // Lines and text.
    QColor ink{74, 51, 38};
    QColor inkSoft{138, 111, 92};
    // Accents.
    QColor accent{194, 101, 58};
    QColor accentDark{142, 63, 34};
    QColor gold{224, 168, 74};
    QColor goldLight{246, 212, 140};
    // The dusk of the title pictures, top to horizon, and its hills.
    QColor duskTop{70, 36, 54};
    QColor duskMiddle{156, 74, 52};
    QColor duskLow{226, 150, 80};
    QColor hill{92, 44, 36};
    QColor hillDark{50, 24, 22};
    QColor titleText{255, 244, 222};
    QColor subtitleText{255, 218, 160};
    // Answers.
    QColor right{52, 134, 70};
    QColor rightBack{229, 243, 222};
    QColor wrong{190, 62, 52};
    QColor wrongBack{250, 227, 220};
    // What lies around the pictures in the game: list background, information panel.
    QColor listBack{255, 255, 255};
    QColor panelBack{241, 244, 255};
    // Glyphs of the skinned corner buttons, and the key colour their background is left in.
    QColor glyph{74, 51, 38};
    QColor glyphHover{176, 80, 40};
    QColor closeHover{190, 50, 40};
    QColor glyphKey{218, 223, 229};
    // One colour per topic, 1 to 8, in the order of the topics.
    QColor topic[9] = {{},
                       {128, 82, 56},   // Литература
                       {190, 86, 104},  // Живопись
                       {74, 124, 134},  // Архитектура
                       {138, 44, 58},   // Кино, Театр
                       {104, 128, 64},  // Приметы
                       {84, 92, 148},   // Мифология
                       {130, 74, 128},  // Мода
                       {212, 110, 50}}; // Кулинария
};

extern const Palette palette;

// The family names of the regular and the bold face, from loadFamily.
extern QString g_regular;
extern QString g_bold;

// The game's face at a pixel size, antialiased and unhinted.
QFont font(int pixelSize, bool bold = false);

// Largest size up to maxSize at which the text fits the width.
QFont fittingFont(const QString& text, int maxSize, int width, bool bold = false);

QImage canvas(int w, int h, const QColor& fill);

// Turns on the smooth drawing every picture uses.
void begin(QPainter& p);

QColor withAlpha(QColor c, int alpha);

// A fixed pseudo-random sequence, so the build gives the same pictures every time.
struct Noise
{
    unsigned state = 12345;
    int next(int range)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(range));
    }
};

// Text with a soft shadow under it.
void shadowedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& colour,
                  const QColor& shadow, double offset);

// A vertical gradient from light at y0 to shade at y1.
QBrush soft(const QColor& light, const QColor& shade, double y0 = 0, double y1 = 100);

// A round medallion in the topic's colour with its emblem, centred at c with radius r.
// `light` > 100 brightens it, < 100 darkens it.
void drawMedallion(QPainter& p, int topic, const QPointF& c, double r, int light = 100);

// The dusk sky shared with the launcher's start screen, with low hills.
void drawDusk(QPainter& p, const QRectF& r, double horizon, double sunY);

// Eight medallions along an arc, one per topic.
void drawTopicArc(QPainter& p, const QPointF& centre, double radius, double from, double to, double size);

// Registers a font file and returns its family name; empty, with a message, when it cannot be loaded.
QString loadFamily(const char* file);

// The image as a file of that format ("PNG", "BMP") would hold it.
QByteArray encoded(const QImage& image, const char* format);

// Writes bytes to path whole or not at all; false, with a message naming the tool, when it cannot.
bool writeFile(const char* tool, const QString& path, const QByteArray& bytes);

} // namespace artwork
