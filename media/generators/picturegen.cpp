// Draws every picture and bitmap of Media.dll into a folder: JPEGs for the screens and topic buttons,
// 24-bit BMPs for the glyphs, marks and answer pictures. Run offscreen at build time.
// Usage: picturegen <output folder> <regular font file> <bold font file>

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

// All colours in one place, so the art can be retuned without touching the drawing.
struct Palette
{
    // Paper of the screens, cards and dialog.
    QColor paper{247, 240, 227};
    QColor paperLight{255, 251, 242};
    QColor paperShade{236, 223, 200};
    // Colour of the short random strokes on the screen background and the dialog, always drawn at
    // a low alpha (14 to 39 and 20 to 39).
    QColor grain{214, 196, 166};
    // Lines and text.
    QColor ink{74, 51, 38};
    QColor inkSoft{138, 111, 92};
    // Accents.
    QColor accent{194, 101, 58};
    QColor accentDark{142, 63, 34};
    // Also used outside the topic list: the glow of a hovered topic card, the crescent moon, the
    // tragedy mask and the dialog's inner frame.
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
                       {166, 88, 52},   // Литература
                       {190, 86, 104},  // Живопись
                       {74, 124, 134},  // Архитектура
                       {138, 44, 58},   // Кино, Театр
                       {104, 128, 64},  // Приметы
                       {84, 92, 148},   // Мифология
                       {130, 74, 128},  // Мода
                       {212, 110, 50}}; // Кулинария
};

// The one colour set that every drawing function reads; topic[0] is left empty so topic numbers 1
// to 8 index the array directly.
const Palette palette;

// Where each topic's picture button sits on the topic choice screen: its card is drawn over the
// same part of the background, so that its rounded corners and shadow blend in.
QPoint topicButtonAt(int topic)
{
    // Four buttons per row, 200 pixels apart. Topic 1 gives (32, 88), topic 4 gives (632, 88),
    // topic 5 starts the second row at (32, 344) and topic 8 ends it at (632, 344). Only 1 to 8
    // are meant.
    return QPoint(32 + 200 * ((topic - 1) % 4), topic <= 4 ? 88 : 344);
}

// Family names filled by main from the font files; they must be set before any drawing, since
// font() builds every face from them.
QString g_regular;
QString g_bold;

QFont font(int pixelSize, bool bold = false)
{
    // Both faces share the family name; the weight picks the file.
    QFont f(bold ? g_bold : g_regular);
    // Pixel sizes rather than points, so the text is the same size whatever the screen's
    // resolution during the build.
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Largest size up to maxSize at which the text fits the width.
QFont fittingFont(const QString& text, int maxSize, int width, bool bold = false)
{
    // Tries each size from maxSize down to 7 and returns the first whose advance fits. For the
    // answer pictures the width is 224 − 78 = 146 pixels, so a word too wide at 22 bold steps down
    // one pixel at a time.
    for (int size = maxSize; size > 6; --size) {
        const QFont f = font(size, bold);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    // When no size fits, 6 is returned anyway and the text may overflow the width.
    return font(6, bold);
}

QImage canvas(int w, int h, const QColor& fill)
{
    // RGB32 is opaque: anything drawn with alpha blends onto the fill colour, and that fill is
    // what shows at every smoothed edge.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void begin(QPainter& p)
{
    // Every picture is drawn with shapes, text and scaled images smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QColor withAlpha(QColor c, int alpha)
{
    // c is taken by value, so the palette's colour itself is never changed.
    c.setAlpha(alpha);
    return c;
}

// A fixed pseudo-random sequence, so the build gives the same pictures every time.
struct Noise
{
    // Each Noise starts from the same seed, so every function that makes a fresh one gets the same
    // sequence, and changing the order of its next() calls changes the picture.
    unsigned state = 12345;
    int next(int range)
    {
        // Wraps in unsigned arithmetic; only the bits from 16 upward are used, and the result lies
        // in 0 to range − 1, so range must be positive.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(range));
    }
};

// Text with a soft shadow under it.
void shadowedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& colour,
                  const QColor& shadow, double offset)
{
    // The shadow is drawn first so the text covers it; its vertical shift is 1.2 times the
    // horizontal, e.g. offset 4 gives (4, 4.8).
    p.setFont(f);
    p.setPen(shadow);
    p.drawText(r.translated(offset, offset * 1.2), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// ---- Topic emblems, each drawn in a 100×100 box with its centre at (50, 50) ----

// Colours an emblem is drawn with: a light fill, its shade, the outline and the topic's own colour.
struct Ink
{
    // light and shade fill stone, paper and pages; line outlines every shape; topic tints details
    // such as the book cover and the dress's buckle.
    QColor light;
    QColor shade;
    QColor line;
    QColor topic;
};

QBrush soft(const QColor& light, const QColor& shade, double y0 = 0, double y1 = 100)
{
    // A vertical gradient in the painter's current coordinates; the default 0 to 100 spans an
    // emblem's whole box.
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, light);
    g.setColorAt(1, shade);
    return g;
}

QPen line(const Ink& ink, double width = 2.4)
{
    // Round caps and joins keep the thick outlines soft at the small sizes the emblems are drawn
    // at.
    return QPen(ink.line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An open book with a quill.
void drawBookEmblem(QPainter& p, const Ink& ink)
{
    // The cover under the pages.
    QPainterPath cover;
    // The cover is drawn first so the pages lie over it; it reaches a little further down than the
    // pages so its dark edge shows under them.
    cover.moveTo(50, 80);
    cover.cubicTo(38, 74, 22, 73, 8, 77);
    cover.lineTo(8, 33);
    cover.lineTo(50, 38);
    cover.lineTo(92, 33);
    cover.lineTo(92, 77);
    cover.cubicTo(78, 73, 62, 74, 50, 80);
    p.setPen(line(ink));
    p.setBrush(ink.topic.darker(140));
    p.drawPath(cover);
    // side −1 draws the left page and +1 the right one as mirror images about x = 50.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(50, 34);
        page.cubicTo(50 + side * 12, 26, 50 + side * 28, 25, 50 + side * 38, 28);
        page.lineTo(50 + side * 38, 72);
        page.cubicTo(50 + side * 28, 69, 50 + side * 12, 70, 50, 76);
        page.closeSubpath();
        p.setPen(line(ink));
        p.setBrush(soft(ink.light, ink.shade, 25, 76));
        p.drawPath(page);
        p.setPen(QPen(withAlpha(ink.line, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Four text lines per page; the last one is shorter (22 instead of 32 from the centre) as
        // the end of a paragraph.
        for (int row = 0; row < 4; ++row) {
            const double y = 40 + row * 8;
            const double inner = 50 + side * 7;
            const double outer = 50 + side * (row == 3 ? 22 : 32);
            p.drawLine(QPointF(inner, y + (side > 0 ? -1 : -1)), QPointF(outer, y - 2));
        }
    }
    // The quill, leaning over the right page.
    QPainterPath feather;
    // The feather is drawn after both pages so it lies on the right page; its shaft is a separate
    // line from (58, 76) to (88, 18).
    feather.moveTo(60, 70);
    feather.cubicTo(66, 46, 78, 22, 94, 8);
    feather.cubicTo(92, 26, 84, 48, 62, 68);
    feather.closeSubpath();
    p.setPen(line(ink, 2));
    p.setBrush(soft(QColor(255, 255, 255), ink.shade, 8, 70));
    p.drawPath(feather);
    p.setPen(QPen(ink.line, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 76), QPointF(88, 18));
}

// A painter's palette with dabs of paint and a brush.
void drawPaletteEmblem(QPainter& p, const Ink& ink)
{
    // The board's outline runs clockwise from the top and dips in at the left to form the thumb
    // notch.
    QPainterPath board;
    board.moveTo(50, 16);
    board.cubicTo(78, 14, 96, 32, 94, 54);
    board.cubicTo(92, 76, 70, 86, 50, 84);
    board.cubicTo(36, 83, 30, 74, 36, 66);
    board.cubicTo(42, 58, 34, 52, 24, 58);
    board.cubicTo(12, 64, 6, 54, 8, 44);
    board.cubicTo(12, 26, 30, 16, 50, 16);
    QPainterPath hole;
    hole.addEllipse(QPointF(30, 40), 7, 6);
    p.setPen(line(ink));
    p.setBrush(soft(QColor(236, 196, 140), QColor(196, 146, 90), 16, 84));
    // Subtracting the hole leaves it open, so whatever lies under the emblem shows through it.
    p.drawPath(board.subtracted(hole));
    const QColor dabs[] = {{206, 58, 52}, {242, 190, 50}, {60, 110, 180}, {70, 150, 80}, {250, 250, 246}};
    const QPointF at[] = {{48, 28}, {68, 28}, {82, 44}, {78, 64}, {60, 72}};
    // Each dab's highlight sits 2 pixels up and left of its centre, giving a rounded look.
    for (int i = 0; i < 5; ++i) {
        QRadialGradient g(at[i] - QPointF(2, 2), 8);
        g.setColorAt(0, dabs[i].lighter(135));
        g.setColorAt(1, dabs[i]);
        p.setPen(QPen(withAlpha(ink.line, 150), 1.2));
        p.setBrush(g);
        p.drawEllipse(at[i], 7, 6.2);
    }
    // The brush across the palette.
    p.save();
    // After this translate and rotate the brush is drawn along the x axis: handle from −6 to 44,
    // metal band from −16 to −5, and the painted tip tapering out to −38.
    p.translate(50, 56);
    p.rotate(-48);
    p.setPen(line(ink, 1.8));
    p.setBrush(soft(QColor(160, 96, 56), QColor(110, 60, 34), -4, 4));
    p.drawRoundedRect(QRectF(-6, -3.5, 50, 7), 3.5, 3.5);
    p.setBrush(soft(QColor(230, 230, 236), QColor(160, 160, 172), -4, 4));
    p.drawRect(QRectF(-16, -4, 11, 8));
    QPainterPath tip;
    tip.moveTo(-16, -4);
    tip.cubicTo(-26, -4, -34, -1, -38, 0);
    tip.cubicTo(-34, 1, -26, 4, -16, 4);
    tip.closeSubpath();
    p.setBrush(QColor(60, 110, 180));
    p.drawPath(tip);
    p.restore();
}

// A classical temple front.
void drawTempleEmblem(QPainter& p, const Ink& ink)
{
    // Drawn back to front: roof, the recessed triangle under it, the beam, four columns, then two
    // base steps.
    p.setPen(line(ink));
    const QBrush stone = soft(ink.light, ink.shade, 10, 90);
    QPainterPath roof;
    roof.moveTo(8, 34);
    roof.lineTo(50, 12);
    roof.lineTo(92, 34);
    roof.closeSubpath();
    p.setBrush(stone);
    p.drawPath(roof);
    QPainterPath tympanum;
    tympanum.moveTo(22, 30);
    tympanum.lineTo(50, 18);
    tympanum.lineTo(78, 30);
    tympanum.closeSubpath();
    p.setBrush(ink.shade);
    p.setPen(QPen(withAlpha(ink.line, 140), 1.4));
    p.drawPath(tympanum);
    p.setPen(line(ink));
    p.setBrush(stone);
    p.drawRect(QRectF(12, 34, 76, 8));
    // Columns start at x = 17, 36, 55 and 74, each 10 wide, with two faint flutes and a 14-wide
    // capital that overhangs by 2 on each side.
    for (int i = 0; i < 4; ++i) {
        const double x = 17 + i * 19;
        p.setBrush(stone);
        p.drawRect(QRectF(x, 42, 10, 34));
        p.setPen(QPen(withAlpha(ink.line, 110), 1.1));
        p.drawLine(QPointF(x + 3.5, 45), QPointF(x + 3.5, 73));
        p.drawLine(QPointF(x + 6.5, 45), QPointF(x + 6.5, 73));
        p.setPen(line(ink));
        // The pen is set back to the outline after the flutes so the capital and the next column
        // are outlined.
        p.drawRect(QRectF(x - 2, 41, 14, 3));
    }
    p.setBrush(stone);
    p.drawRect(QRectF(10, 76, 80, 6));
    p.drawRect(QRectF(5, 82, 90, 6));
}

// One theatre mask; `smile` chooses comedy or tragedy.
void drawMask(QPainter& p, const Ink& ink, const QColor& face, bool smile)
{
    // Drawn around the origin with the chin at y = 32; the caller places and tilts each mask.
    QPainterPath shape;
    shape.moveTo(-24, -26);
    shape.cubicTo(-10, -32, 10, -32, 24, -26);
    shape.cubicTo(28, -4, 22, 22, 0, 32);
    shape.cubicTo(-22, 22, -28, -4, -24, -26);
    p.setPen(line(ink));
    p.setBrush(soft(face.lighter(112), face.darker(118), -32, 32));
    p.drawPath(shape);
    // Eyes and mouth are filled with the outline colour and have no pen.
    p.setBrush(ink.line);
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        QPainterPath eye;
        const double y = smile ? -8 : -6;
        eye.moveTo(side * 4, y);
        eye.quadTo(side * 10, smile ? y - 8 : y + 6, side * 17, y);
        eye.quadTo(side * 10, smile ? y - 2 : y - 2, side * 4, y);
        p.drawPath(eye);
    }
    QPainterPath mouth;
    // With y growing downward, the smile's lower control point (24 below ends at 8) bends the
    // mouth down at the middle; the tragedy mouth's control point lies above its ends and bends it
    // up.
    if (smile) {
        mouth.moveTo(-11, 8);
        mouth.quadTo(0, 24, 11, 8);
        mouth.quadTo(0, 14, -11, 8);
    } else {
        mouth.moveTo(-10, 20);
        mouth.quadTo(0, 6, 10, 20);
        mouth.quadTo(0, 14, -10, 20);
    }
    p.drawPath(mouth);
}

// The masks of comedy and tragedy over a strip of film.
void drawMasksEmblem(QPainter& p, const Ink& ink)
{
    // The film strip comes first so both masks overlap it; each save and restore keeps one
    // transform from reaching the next part.
    p.save();
    p.translate(50, 76);
    p.rotate(-8);
    p.setPen(line(ink, 1.8));
    p.setBrush(QColor(58, 48, 46));
    p.drawRect(QRectF(-46, -9, 92, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(ink.light);
    for (int i = 0; i < 9; ++i) {
        // Nine pairs of sprocket holes 10 apart, from x = −42 to the last at 38, inside the
        // strip's −46 to 46.
        p.drawRect(QRectF(-42 + i * 10, -7, 5, 3));
        p.drawRect(QRectF(-42 + i * 10, 4, 5, 3));
    }
    p.restore();
    p.save();
    p.translate(35, 44);
    p.rotate(-14);
    // The comedy mask in pale paper on the left, tilted left; the tragedy mask in gold on the
    // right, tilted right, and drawn second so it overlaps.
    drawMask(p, ink, QColor(250, 238, 214), true);
    p.restore();
    p.save();
    p.translate(66, 48);
    p.rotate(12);
    drawMask(p, ink, palette.gold, false);
    p.restore();
}

// A black cat under a crescent moon.
void drawCatEmblem(QPainter& p, const Ink&)
{
    // The crescent is a circle with an offset circle cut from it; the emblem ignores its Ink and
    // uses its own colours throughout.
    QPainterPath moon;
    moon.addEllipse(QPointF(70, 28), 18, 18);
    QPainterPath bite;
    bite.addEllipse(QPointF(78, 22), 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(soft(QColor(255, 240, 190), palette.gold, 10, 46));
    p.drawPath(moon.subtracted(bite));

    const QColor fur(46, 38, 40);
    // Body and head are joined into one path and simplified, so where they overlap no outline
    // shows.
    QPainterPath cat;
    cat.setFillRule(Qt::WindingFill);
    // Body and haunch.
    QPainterPath body;
    body.moveTo(30, 90);
    body.cubicTo(22, 74, 26, 54, 38, 46);
    body.lineTo(52, 46);
    body.cubicTo(66, 56, 70, 76, 64, 90);
    body.closeSubpath();
    cat.addPath(body);
    // Head with ears.
    QPainterPath head;
    head.moveTo(32, 30);
    head.lineTo(34, 14);
    head.lineTo(41, 23);
    head.cubicTo(44, 22, 48, 22, 51, 23);
    head.lineTo(58, 14);
    head.lineTo(60, 30);
    head.cubicTo(62, 42, 54, 50, 46, 50);
    head.cubicTo(38, 50, 30, 42, 32, 30);
    cat.addPath(head);
    p.setBrush(fur);
    // A pen of the fur's own colour widens the shape by half a pixel without showing a line.
    p.setPen(QPen(fur, 1));
    p.drawPath(cat.simplified());
    // The tail, curled round the feet.
    QPainterPath tail;
    // Drawn after the body with a 6-pixel round stroke, so the tail reads as a thick curve.
    tail.moveTo(62, 86);
    tail.cubicTo(80, 88, 88, 78, 84, 64);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(fur, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    // A soft sheen on the back.
    p.setPen(QPen(QColor(255, 255, 255, 40), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath sheen;
    sheen.moveTo(30, 74);
    sheen.cubicTo(30, 62, 34, 54, 40, 50);
    p.drawPath(sheen);
    // Eyes.
    p.setPen(Qt::NoPen);
    // Yellow eyes, each with a narrow upright pupil in the fur colour.
    for (double x : {40.0, 52.0}) {
        p.setBrush(QColor(236, 206, 70));
        p.drawEllipse(QPointF(x, 34), 3.6, 3);
        p.setBrush(fur);
        p.drawEllipse(QPointF(x, 34), 1, 2.6);
    }
    p.setBrush(QColor(220, 140, 140));
    p.drawEllipse(QPointF(46, 40), 1.6, 1.2);
}

// Zeus' thunderbolt in a laurel wreath.
void drawThunderEmblem(QPainter& p, const Ink& ink)
{
    // Two branches mirrored about x = 50, rising from the bottom towards the top.
    for (int side : {-1, 1}) {
        QPainterPath branch;
        branch.moveTo(50 + side * 6, 88);
        branch.cubicTo(50 + side * 40, 84, 50 + side * 46, 40, 50 + side * 26, 14);
        p.setPen(QPen(QColor(70, 90, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(branch);
        for (int i = 0; i < 8; ++i) {
            // Eight leaves at 8 %, 20 % … 92 % of the branch's length.
            const double t = 0.08 + i * 0.12;
            const QPointF at = branch.pointAtPercent(t);
            const double angle = branch.angleAtPercent(t);
            p.save();
            p.translate(at);
            // angleAtPercent counts degrees anticlockwise while y grows downward, so the negated
            // angle follows the branch; each side then tilts its leaves 35° outward.
            p.rotate(-angle + side * 35);
            p.setPen(QPen(QColor(52, 70, 30), 1));
            p.setBrush(soft(QColor(150, 184, 92), QColor(86, 124, 50), -12, 0));
            // The leaf is centred 7 above the point, so it starts at the stem instead of
            // straddling it.
            p.drawEllipse(QPointF(0, -7), 4, 8);
            p.restore();
        }
    }
    // The bolt is drawn last so it lies over both branches.
    QPainterPath bolt;
    bolt.moveTo(58, 10);
    bolt.lineTo(30, 52);
    bolt.lineTo(47, 52);
    bolt.lineTo(38, 90);
    bolt.lineTo(72, 42);
    bolt.lineTo(54, 42);
    bolt.lineTo(68, 10);
    bolt.closeSubpath();
    p.setPen(line(ink));
    p.setBrush(soft(QColor(255, 240, 170), QColor(236, 160, 40), 10, 90));
    p.drawPath(bolt);
}

// A little dress on a hanger.
void drawDressEmblem(QPainter& p, const Ink& ink)
{
    // The hook and shoulders of the hanger are plain strokes without fill; the dress drawn next
    // covers their lower ends.
    p.setPen(QPen(ink.line, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(50, 22);
    hook.lineTo(50, 16);
    hook.cubicTo(50, 8, 60, 8, 59, 14);
    p.drawPath(hook);
    p.drawLine(QPointF(50, 22), QPointF(24, 32));
    p.drawLine(QPointF(50, 22), QPointF(76, 32));

    // The outline runs from the left shoulder over the neckline, down the right side to the hem
    // and back up the left side.
    QPainterPath dress;
    dress.moveTo(40, 26);
    dress.cubicTo(44, 32, 56, 32, 60, 26);
    dress.lineTo(64, 30);
    dress.cubicTo(62, 38, 60, 44, 60, 52);
    dress.cubicTo(70, 64, 80, 76, 84, 90);
    dress.cubicTo(62, 95, 38, 95, 16, 90);
    dress.cubicTo(20, 76, 30, 64, 40, 52);
    dress.cubicTo(40, 44, 38, 38, 36, 30);
    dress.closeSubpath();
    p.setPen(line(ink));
    p.setBrush(soft(QColor(70, 58, 72), QColor(34, 28, 38), 26, 94));
    p.drawPath(dress);
    // Folds of the skirt and a light belt.
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(44, 58), QPointF(34, 88));
    p.drawLine(QPointF(56, 58), QPointF(66, 88));
    p.setPen(line(ink, 1.4));
    p.setBrush(soft(ink.light, ink.shade, 50, 56));
    p.drawRoundedRect(QRectF(39, 49, 22, 6), 2, 2);
    p.setBrush(ink.topic.lighter(130));
    p.drawEllipse(QPointF(50, 52), 3.2, 3.2);
}

// A steaming pot.
void drawPotEmblem(QPainter& p, const Ink& ink)
{
    // Steam comes first so the pot's lid covers the foot of each of the three wisps at x = 34, 50
    // and 66.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(ink.light, 230), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double x = 34 + i * 16;
        QPainterPath steam;
        steam.moveTo(x, 30);
        steam.cubicTo(x - 6, 24, x + 6, 18, x, 10);
        p.drawPath(steam);
    }
    p.setPen(line(ink));
    // Handles.
    p.setBrush(QColor(60, 46, 40));
    p.drawRoundedRect(QRectF(4, 48, 16, 8), 4, 4);
    p.drawRoundedRect(QRectF(80, 48, 16, 8), 4, 4);
    // Body.
    QLinearGradient metal(14, 0, 86, 0);
    // A horizontal gradient with its brightest point at 35 % of the width, so the light seems to
    // fall from the left.
    metal.setColorAt(0, QColor(150, 60, 40));
    metal.setColorAt(0.35, QColor(226, 120, 78));
    metal.setColorAt(1, QColor(120, 46, 30));
    p.setBrush(metal);
    QPainterPath body;
    body.moveTo(16, 44);
    body.lineTo(84, 44);
    body.lineTo(82, 78);
    body.cubicTo(81, 86, 76, 88, 70, 88);
    body.lineTo(30, 88);
    body.cubicTo(24, 88, 19, 86, 18, 78);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 52), QPointF(27, 78));
    // Lid and knob.
    p.setPen(line(ink));
    p.setBrush(soft(QColor(240, 150, 100), QColor(170, 70, 44), 34, 46));
    // The lid is drawn after the body so it covers the body's top edge.
    QPainterPath lid;
    lid.moveTo(12, 45);
    lid.cubicTo(20, 32, 80, 32, 88, 45);
    lid.closeSubpath();
    p.drawPath(lid);
    p.setBrush(QColor(60, 46, 40));
    p.drawRoundedRect(QRectF(44, 30, 12, 6), 3, 3);
}

using Emblem = void (*)(QPainter&, const Ink&);
// Indexed by topic number; entry 0 is null, so callers may pass only 1 to 8.
const Emblem kEmblems[9] = {nullptr,       drawBookEmblem,    drawPaletteEmblem, drawTempleEmblem, drawMasksEmblem,
                            drawCatEmblem, drawThunderEmblem, drawDressEmblem,   drawPotEmblem};

Ink inkFor(int topic)
{
    // Every emblem gets the same paper light and shade and the same ink outline; only the topic
    // colour differs.
    return {palette.paperLight, palette.paperShade, palette.ink, palette.topic[topic]};
}

// A round medallion in the topic's colour with its emblem, centred at c with radius r.
// `light` > 100 brightens it, < 100 darkens it.
void drawMedallion(QPainter& p, int topic, const QPointF& c, double r, int light = 100)
{
    // light 112 gives lighter(112); light 88 gives darker(200 − 88) = darker(112), so the two
    // sides mirror each other.
    QColor base = palette.topic[topic];
    if (light > 100)
        base = base.lighter(light);
    else if (light < 100)
        base = base.darker(200 - light);
    // The gradient's centre is up and left of the disc's, and its radius 1.5·r reaches beyond the
    // rim, so the rim never turns fully to the darkest colour.
    QRadialGradient disc(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
    disc.setColorAt(0, base.lighter(135));
    disc.setColorAt(0.6, base);
    disc.setColorAt(1, base.darker(135));
    // Line widths follow the radius: at r = 54 the rim is about 1.9 pixels and the inner ring 1.8.
    p.setPen(QPen(base.darker(160), r / 28.0));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(withAlpha(palette.paperLight, 120), r / 30.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.9, r * 0.9);

    // Maps the emblem's 100-unit box onto the disc: its centre (50, 50) goes to c and the scale is
    // r / 62, so at r = 54 the box is about 87 pixels wide and its edge lies at 0.81·r, inside the
    // light ring at 0.9·r.
    p.save();
    p.translate(c);
    p.scale(r / 62.0, r / 62.0);
    p.translate(-50, -50);
    kEmblems[topic](p, inkFor(topic));
    p.restore();
}

// ---- Screens ----

// Warm paper with a faint lattice of small diamonds; calm enough for text, panels and buttons.
void drawBackground(QImage& image)
{
    // Built in three layers: a soft vertical wash, 5000 random grain strokes, a diamond lattice,
    // then a vignette over everything.
    QPainter p(&image);
    begin(p);
    QLinearGradient wash(0, 0, 0, image.height());
    wash.setColorAt(0, palette.paperLight);
    wash.setColorAt(1, palette.paper);
    p.fillRect(image.rect(), wash);

    Noise noise;
    for (int i = 0; i < 5000; ++i) {
        // Per stroke the calls come in this order: alpha, x, y, length 2 to 7, then slope −1 to 1.
        p.setPen(QPen(withAlpha(palette.grain, 14 + noise.next(26)), 1));
        const int x = noise.next(image.width());
        const int y = noise.next(image.height());
        p.drawLine(x, y, x + 2 + noise.next(6), y + noise.next(3) - 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(palette.accent, 16));
    // Spaced 40 pixels, with odd rows shifted 20; one extra row and column covers the edges. At
    // 800×600 this draws rows 0 to 15 and columns 0 to 20.
    for (int row = 0; row * 40 < image.height() + 40; ++row) {
        for (int col = 0; col * 40 < image.width() + 40; ++col) {
            const QPointF c(col * 40 + (row % 2) * 20, row * 40);
            p.drawPolygon(QPolygonF({c + QPointF(0, -5), c + QPointF(5, 0), c + QPointF(0, 5), c + QPointF(-5, 0)}));
        }
    }
    // Clear up to 55 % of a radius of 0.7 × width (560 at 800), then darkening towards the
    // corners.
    QRadialGradient vignette(QPointF(image.width() / 2.0, image.height() * 0.45), image.width() * 0.7);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, withAlpha(palette.inkSoft, 55));
    p.fillRect(image.rect(), vignette);
}

// The dusk sky shared with the launcher's start screen, with low hills.
void drawDusk(QPainter& p, const QRectF& r, double horizon, double sunY)
{
    // The sky gradient spans the whole rectangle, so the horizon only places the hills and limits
    // the stars.
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0.0, palette.duskTop);
    sky.setColorAt(0.55, palette.duskMiddle);
    sky.setColorAt(1.0, palette.duskLow);
    p.fillRect(r, sky);
    QRadialGradient sun(QPointF(r.center().x(), sunY), r.width() * 0.45);
    sun.setColorAt(0.0, QColor(255, 214, 140, 160));
    sun.setColorAt(0.5, QColor(245, 170, 90, 60));
    sun.setColorAt(1.0, QColor(245, 170, 90, 0));
    p.fillRect(r, sun);

    Noise noise;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // Stars fall only in the upper half between the top and the horizon; the +1 keeps the
        // range positive. With horizon 430 they lie at y 0 to 215.
        const QPointF at(r.left() + noise.next(int(r.width())), r.top() + noise.next(int(horizon - r.top()) / 2 + 1));
        p.setBrush(QColor(255, 236, 200, 50 + noise.next(90)));
        const double size = 0.6 + noise.next(10) / 10.0;
        p.drawEllipse(at, size, size);
    }

    // Two hill bands relative to the horizon: the far one lighter and slightly transparent, the
    // near one a dark gradient over it.
    const double w = r.width();
    QPainterPath far;
    far.moveTo(r.left(), horizon - 10);
    far.cubicTo(r.left() + w * 0.25, horizon - 50, r.left() + w * 0.45, horizon + 10, r.left() + w * 0.65,
                horizon - 30);
    far.cubicTo(r.left() + w * 0.8, horizon - 55, r.left() + w * 0.9, horizon - 20, r.right(), horizon - 35);
    far.lineTo(r.right(), r.bottom());
    far.lineTo(r.left(), r.bottom());
    far.closeSubpath();
    p.setBrush(withAlpha(palette.hill.lighter(120), 200));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), horizon + 20);
    near.cubicTo(r.left() + w * 0.3, horizon - 15, r.left() + w * 0.5, horizon + 40, r.left() + w * 0.75, horizon + 5);
    near.cubicTo(r.left() + w * 0.88, horizon - 10, r.left() + w * 0.95, horizon + 5, r.right(), horizon);
    near.lineTo(r.right(), r.bottom());
    near.lineTo(r.left(), r.bottom());
    near.closeSubpath();
    QLinearGradient shade(0, horizon - 20, 0, r.bottom());
    shade.setColorAt(0, palette.hill);
    shade.setColorAt(1, palette.hillDark);
    p.setBrush(shade);
    p.drawPath(near);
}

// Eight medallions along an arc, one per topic.
void drawTopicArc(QPainter& p, const QPointF& centre, double radius, double from, double to, double size)
{
    for (int t = 1; t <= 8; ++t) {
        // Angles are spread evenly from `from` to `to` in degrees; y is subtracted because it
        // grows downward. In the intro (centre 400, 450, radius 350, 166° to 14°) topic 1 sits at
        // about (60, 365) and the rest follow about 21.7° apart.
        const double angle = (from + (to - from) * (t - 1) / 7.0) * 3.14159265358979 / 180.0;
        const QPointF at(centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 12, 10, 70));
        // A dark disc offset (2, 4) under each medallion acts as its shadow.
        p.drawEllipse(at + QPointF(2, 4), size, size);
        drawMedallion(p, t, at, size);
    }
}

void drawIntro(QImage& image)
{
    QPainter p(&image);
    begin(p);
    const QRectF all = image.rect();
    drawDusk(p, all, 430, 250);
    // The arc is drawn after the dusk and before any text, so the titles lie over the medallions.
    drawTopicArc(p, QPointF(400, 450), 350, 166, 14, 38);

    // A big question mark glowing behind the name.
    p.setFont(font(300, true));
    // A huge faint question mark is drawn before the title so the name stays readable over it.
    p.setPen(QColor(255, 230, 180, 36));
    p.drawText(QRectF(0, 40, 800, 420), Qt::AlignCenter, "?");

    // All text boxes are 800 wide, the width of the intro picture, so Qt::AlignCenter centres them
    // on the screen.
    shadowedText(p, QRectF(0, 150, 800, 150), "Квелор", font(104, true), palette.titleText, QColor(50, 18, 14, 150), 4);
    p.setFont(font(30));
    p.setPen(palette.subtitleText);
    p.drawText(QRectF(0, 290, 800, 44), Qt::AlignCenter, "викторина о культуре");
    p.setPen(QPen(withAlpha(palette.subtitleText, 150), 2));
    p.drawLine(QPointF(290, 344), QPointF(510, 344));

    shadowedText(p, QRectF(0, 458, 800, 50), "Проверьте свои знания в восьми темах!", font(30, true), palette.titleText,
                 QColor(20, 8, 6, 160), 2);
    p.setFont(font(20));
    p.setPen(palette.subtitleText);
    p.drawText(QRectF(0, 520, 800, 40), Qt::AlignCenter, "Щёлкните, чтобы начать");
}

void drawAboutLogo(QImage& image)
{
    QPainter p(&image);
    begin(p);
    drawDusk(p, image.rect(), 215, 100);
    shadowedText(p, QRectF(0, 14, image.width(), 100), "Квелор", font(76, true), palette.titleText,
                 QColor(50, 18, 14, 150), 3);
    p.setFont(font(22));
    p.setPen(palette.subtitleText);
    p.drawText(QRectF(0, 104, image.width(), 34), Qt::AlignCenter, "викторина о культуре");
    // Eight medallions of radius 22 at x = 44 to about 406, each with a shadow offset (1.5, 3);
    // the row spans about 22 to 428 of the 450-pixel width.
    for (int t = 1; t <= 8; ++t) {
        const QPointF at(44 + (t - 1) * 51.7, 192);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 12, 10, 80));
        p.drawEllipse(at + QPointF(1.5, 3), 22, 22);
        drawMedallion(p, t, at, 22);
    }
    p.setFont(font(13));
    p.setPen(withAlpha(palette.subtitleText, 220));
    p.drawText(QRectF(0, 226, image.width(), 24), Qt::AlignCenter, "литература · искусство · традиции · кухня");
}

// ---- Topic picture buttons, 137×161 ----

// The card of every topic: a paper card with rounded corners over the topic choice's background, the
// topic's medallion on it. State 1 normal, 2 pointer over (lighter, with a warm glow), 3 pressed
// (darker and sunk in: no shadow, an inner shadow along the top and left, moved down and right).
void drawTopicPicture(QImage& image, const QImage& background, int topic, int state)
{
    // Drawn back to front: the background underneath, the glow or shadow, the card face, the
    // coloured band, the medallion, and last an inner shadow or highlight.
    QPainter p(&image);
    begin(p);
    // Copies the part of the screen background where this button will sit, so background must be
    // the 800×600 image from drawBackground.
    p.drawImage(QPoint(0, 0), background, QRect(topicButtonAt(topic), image.size()));

    const QPointF shift = state == 3 ? QPointF(2, 2) : QPointF(0, 0);
    // For the 137×161 button the card is 124×148 at (6, 5); pressed, it moves to (8, 7). The
    // margin leaves room for the glow and the shadow.
    const QRectF card = QRectF(6, 5, image.width() - 13, image.height() - 13).translated(shift);
    const double radius = 16;

    if (state == 2) {
        // Seven rings from the widest outward (alpha 16) to the narrowest (alpha 46), each drawn
        // over the last, so the glow is strongest next to the card.
        for (int ring = 7; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(palette.gold, 16 + (7 - ring) * 5));
            p.drawRoundedRect(card.adjusted(-ring * 0.8, -ring * 0.8, ring * 0.8, ring * 0.8), radius + ring * 0.8,
                              radius + ring * 0.8);
        }
    } else if (state == 1) {
        // The normal card's shadow, offset (2, 3), in five rings with alpha 10 to 26; the pressed
        // card has none, as if lying on the page.
        for (int ring = 5; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 34, 20, 10 + (5 - ring) * 4));
            p.drawRoundedRect(card.translated(2, 3).adjusted(-ring * 0.7, -ring * 0.7, ring * 0.7, ring * 0.7),
                              radius + ring * 0.7, radius + ring * 0.7);
        }
    }

    // Hover gives a gold edge 2.2 wide; otherwise the topic colour darkened by 125 normally or by
    // 150 when pressed, 1.6 wide.
    const QColor edge = state == 2 ? palette.gold : palette.topic[topic].darker(state == 3 ? 150 : 125);
    QLinearGradient face(0, card.top(), 0, card.bottom());
    if (state == 2) {
        face.setColorAt(0, QColor(255, 255, 250));
        face.setColorAt(1, palette.paperLight);
    } else if (state == 3) {
        face.setColorAt(0, palette.paperShade.darker(112));
        face.setColorAt(1, palette.paperShade);
    } else {
        face.setColorAt(0, palette.paperLight);
        face.setColorAt(1, palette.paperShade);
    }
    p.setPen(QPen(edge, state == 2 ? 2.2 : 1.6));
    p.setBrush(face);
    p.drawRoundedRect(card, radius, radius);

    // A band of the topic's colour at the foot, with a small ornament.
    QPainterPath cardPath;
    // One pixel inside the card, so clipped fills keep the rounded corners and leave the edge line
    // visible.
    cardPath.addRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.save();
    p.setClipPath(cardPath);
    // The band covers the card's lowest 22 pixels: for a normal card y 131 to 153.
    const QRectF band(card.left(), card.bottom() - 22, card.width(), 22);
    QColor bandColour = palette.topic[topic];
    if (state == 2)
        bandColour = bandColour.lighter(118);
    if (state == 3)
        bandColour = bandColour.darker(125);
    p.fillRect(band, soft(bandColour.lighter(110), bandColour.darker(110), band.top(), band.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(palette.paperLight, 200));
    // Three small diamonds at −14, 0 and +14 from the band's centre, the middle one larger (4
    // against 2.6).
    for (int i = -1; i <= 1; ++i) {
        const QPointF c(band.center().x() + i * 14, band.center().y());
        const double s = i == 0 ? 4 : 2.6;
        p.drawPolygon(QPolygonF({c + QPointF(0, -s), c + QPointF(s, 0), c + QPointF(0, s), c + QPointF(-s, 0)}));
    }
    p.restore();

    // For a normal card the centre is (68, 68) and the radius 54, so the medallion spans y 14 to
    // 122 and clears the band at 131.
    drawMedallion(p, topic, QPointF(card.center().x(), card.top() + 63), 54, state == 2 ? 112 : state == 3 ? 88 : 100);

    if (state == 3) {
        // The inner shadow of a card pressed into the page.
        p.save();
        p.setClipPath(cardPath);
        // Each ring moves its top and left edges in by i but pushes the right and bottom edges 20
        // beyond the clip, so only the top and left lines show, fading from alpha 60 to 10.
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(40, 20, 10, 60 - i * 10), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(card.adjusted(i, i, 20, 20), radius, radius);
        }
        p.restore();
    } else {
        p.save();
        p.setClipPath(cardPath);
        // A white line just inside the edge lights the card's rim, brighter when hovered.
        p.setPen(QPen(QColor(255, 255, 255, state == 2 ? 220 : 160), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
        p.restore();
    }
}

// ---- Corner button glyphs, 40×25 ----
// The skinned button draws its own face; the glyph's background is left in one colour, which the button
// does not draw (it takes the bottom-left pixel's colour as see-through). Edges are smoothed against a
// colour close to the face, so they sit well on it.

QImage glyphCanvas()
{
    // All glyphs start from the key colour, and the smoothing at their strokes' edges blends into
    // that colour.
    return canvas(40, 25, palette.glyphKey);
}

QPen glyphPen(const QColor& colour, double width = 2.2)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Four corner arrows pointing out (expand) or in (restore).
void drawCornersGlyph(QImage& image, const QColor& colour, bool outward)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen(colour));
    // For each corner, inner lies near the centre and outer towards the corner; outward draws the
    // arrowhead at outer pointing out, inward at inner pointing in. Top-left outward: tip (10.5,
    // 5) with strokes to (15.5, 5) and (10.5, 9.5).
    const QPointF c(20, 12.5);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const QPointF inner = c + QPointF(sx * 3, sy * 2);
            const QPointF outer = c + QPointF(sx * 9.5, sy * 7.5);
            const QPointF tip = outward ? outer : inner;
            const QPointF tail = outward ? inner : outer;
            p.drawLine(tail, tip);
            // The arrowhead's two short strokes always point back along the shaft, away from the
            // tip's direction.
            const double dx = outward ? -sx : sx;
            const double dy = outward ? -sy : sy;
            p.drawLine(tip, tip + QPointF(dx * 5, 0));
            p.drawLine(tip, tip + QPointF(0, dy * 4.5));
        }
    }
}

void drawCloseGlyph(QImage& image, const QColor& colour)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen(colour, 2.6));
    // Two crossing strokes in a 10×10 square centred at (20, 12.5), the glyph's centre.
    p.drawLine(QPointF(15, 7.5), QPointF(25, 17.5));
    p.drawLine(QPointF(25, 7.5), QPointF(15, 17.5));
}

void drawInfoGlyph(QImage& image, const QColor& colour)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    // A ring with a dot and an upright bar, all centred on x = 20.
    p.drawEllipse(QPointF(20, 12.5), 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(20, 8.2), 1.6, 1.6);
    p.drawRoundedRect(QRectF(18.6, 10.8, 2.8, 7), 1.2, 1.2);
}

// ---- Dialog, list marks and answers ----

void drawDialogBackground(QImage& image)
{
    QPainter p(&image);
    begin(p);
    // Paper gradient, grain, then two frames: an outer accent line and an inner gold one.
    QLinearGradient back(0, 0, 0, image.height());
    back.setColorAt(0, palette.paperLight);
    back.setColorAt(1, palette.paperShade);
    p.fillRect(image.rect(), back);
    Noise noise;
    // A fresh Noise, so the grain matches the screen background's first strokes in sequence, only
    // fewer (260) and flatter.
    for (int i = 0; i < 260; ++i) {
        p.setPen(QPen(withAlpha(palette.grain, 20 + noise.next(20)), 1));
        const int x = noise.next(image.width());
        const int y = noise.next(image.height());
        p.drawLine(x, y, x + 2 + noise.next(4), y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(palette.accent, 170), 1.5));
    p.drawRoundedRect(QRectF(3.5, 3.5, image.width() - 7, image.height() - 7), 8, 8);
    p.setPen(QPen(withAlpha(palette.gold, 150), 1));
    p.drawRoundedRect(QRectF(6.5, 6.5, image.width() - 13, image.height() - 13), 6, 6);
    // A question mark in a medallion on each side of the buttons.
    for (double x : {38.0, 292.0}) {
        // x = 38 and 292 lie 127 pixels either side of the centre of the 330-wide image.
        const QPointF c(x, 70);
        QRadialGradient disc(c - QPointF(4, 5), 20);
        disc.setColorAt(0, palette.accent.lighter(135));
        disc.setColorAt(1, palette.accent);
        p.setPen(QPen(palette.accentDark, 1.2));
        p.setBrush(disc);
        p.drawEllipse(c, 14, 14);
        p.setFont(font(20, true));
        p.setPen(palette.paperLight);
        // The text box is moved down one pixel so the question mark looks centred in the disc.
        p.drawText(QRectF(c.x() - 14, c.y() - 14, 28, 28).translated(0, 1), Qt::AlignCenter, "?");
    }
}

// A right-pointing mark: solid for the selected item, outlined for the item under the pointer.
void drawArrowMark(QImage& image, bool hover)
{
    QPainter p(&image);
    begin(p);
    QPainterPath arrow;
    // The back edge curves inward through (5.5, 8), giving the arrow a notch.
    arrow.moveTo(4, 2.5);
    arrow.lineTo(13.5, 8);
    arrow.lineTo(4, 13.5);
    arrow.quadTo(5.5, 8, 4, 2.5);
    // Hover gets a gold fill with an accent line; the selected mark a dark accent gradient.
    if (hover) {
        p.setPen(QPen(palette.accent, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(palette.goldLight);
    } else {
        p.setPen(QPen(palette.accentDark, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(soft(palette.accent.lighter(125), palette.accentDark, 2, 14));
    }
    p.drawPath(arrow);
}

void drawCheckBoxMark(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(QPen(palette.inkSoft, 1));
    p.setBrush(soft(palette.paperLight, palette.paperShade, 2, 14));
    // A 12×12 paper box; the tick is drawn after it and reaches the box's top right.
    p.drawRoundedRect(QRectF(1.5, 2.5, 12, 12), 2.5, 2.5);
    p.setPen(QPen(palette.right, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(14, 2.5)}));
}

void drawAnswerPicture(QImage& image, bool right)
{
    QPainter p(&image);
    begin(p);
    const QColor colour = right ? palette.right : palette.wrong;
    const QColor back = right ? palette.rightBack : palette.wrongBack;
    // A soft shadow offset (1, 1.5), then the framed box shrunk by one pixel so its border stays
    // inside the image.
    const QRectF box(2, 2, image.width() - 4, image.height() - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    p.drawRoundedRect(box.translated(1, 1.5), 12, 12);
    p.setPen(QPen(colour, 2));
    p.setBrush(soft(back.lighter(104), back.darker(106), box.top(), box.bottom()));
    p.drawRoundedRect(box.adjusted(0, 0, -1, -1), 12, 12);

    // The disc sits on the left, so the words start at x = 66 and get the rest of the width.
    const QPointF c(37, 36.5);
    QRadialGradient disc(c - QPointF(7, 8), 34);
    disc.setColorAt(0, colour.lighter(140));
    disc.setColorAt(1, colour.darker(110));
    p.setPen(QPen(colour.darker(130), 1.5));
    p.setBrush(disc);
    p.drawEllipse(c, 23, 23);
    p.setPen(QPen(QColor(255, 255, 255), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        p.drawPolyline(QPolygonF({QPointF(26, 37), QPointF(34, 46), QPointF(49, 27)}));
    } else {
        p.drawLine(QPointF(28.5, 28), QPointF(45.5, 45));
        p.drawLine(QPointF(45.5, 28), QPointF(28.5, 45));
    }
    // fittingFont only shrinks, so the word is at most 22 pixels and at most 146 pixels wide in a
    // 224-wide picture.
    const QString text = right ? "Правильно!" : "Неправильно";
    p.setPen(colour.darker(115));
    p.setFont(fittingFont(text, 22, image.width() - 78, true));
    p.drawText(QRectF(66, 0, image.width() - 72, image.height() - 2), Qt::AlignCenter, text);
}

// ---- Output ----

bool g_failed = false;

void saveJpeg(const QDir& dir, const QString& file, const QImage& image)
{
    // Quality 92. A failure is reported and remembered, and the remaining files are still written;
    // main's result reports it.
    if (!image.save(dir.filePath(file), "JPEG", 92)) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(dir.filePath(file)));
        g_failed = true;
    }
}

// Windows bitmaps are 24-bit DIBs; Qt writes RGB888 images as such.
void saveBmp(const QDir& dir, const QString& file, const QImage& image)
{
    // Like saveJpeg, a failure is printed and recorded without stopping the run.
    if (!image.convertToFormat(QImage::Format_RGB888).save(dir.filePath(file), "BMP")) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(dir.filePath(file)));
        g_failed = true;
    }
}

// Makes a canvas filled with the given colour and hands it to any drawing callable, function or
// lambda.
template <typename Draw>
QImage make(int w, int h, const QColor& fill, Draw draw)
{
    QImage image = canvas(w, h, fill);
    draw(image);
    return image;
}

QString loadFamily(const char* file)
{
    // A font file that cannot be loaded gives no families, and the empty result makes main stop
    // before anything is drawn.
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "picturegen: cannot load the font %s\n", file);
        return {};
    }
    return families.first();
}

} // namespace

int main(int argc, char** argv)
{
    // The application object comes first: fonts and painting need it, even for the usage error.
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: picturegen <output folder> <regular font file> <bold font file>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    g_regular = loadFamily(argv[2]);
    g_bold = loadFamily(argv[3]);
    if (g_regular.isEmpty() || g_bold.isEmpty())
        return 1;
    // Creates the output folder and any missing parents; an existing folder counts as success.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "picturegen: cannot create %s\n", argv[1]);
        return 1;
    }

    // The background is kept, because each topic button copies its part of it.
    const QImage background = make(800, 600, palette.paper, drawBackground);
    saveJpeg(dir, "pic_background.jpg", background);
    saveJpeg(dir, "pic_intro.jpg", make(800, 600, palette.duskTop, drawIntro));
    saveJpeg(dir, "pic_about_logo.jpg", make(450, 257, palette.duskTop, drawAboutLogo));
    // File names join topic and state: topic 5 pressed is pic_image53.jpg.
    for (int topic = 1; topic <= 8; ++topic) {
        for (int state = 1; state <= 3; ++state) {
            QImage image = canvas(137, 161, palette.paper);
            drawTopicPicture(image, background, topic, state);
            saveJpeg(dir, QString("pic_image%1%2.jpg").arg(topic).arg(state), image);
        }
    }

    // Pass 0 draws the normal glyphs and pass 1 the hovered ones: fsarrow 1 and 2 expand, 3 and 4
    // restore, exitb 1 and 2 close, the hovered close in its own red.
    for (int hover = 0; hover <= 1; ++hover) {
        const QColor colour = hover ? palette.glyphHover : palette.glyph;
        QImage expand = glyphCanvas();
        drawCornersGlyph(expand, colour, true);
        saveBmp(dir, QString("bmp_fsarrow%1.bmp").arg(1 + hover), expand);
        QImage restore = glyphCanvas();
        drawCornersGlyph(restore, colour, false);
        saveBmp(dir, QString("bmp_fsarrow%1.bmp").arg(3 + hover), restore);
        QImage close = glyphCanvas();
        drawCloseGlyph(close, hover ? palette.closeHover : palette.glyph);
        saveBmp(dir, QString("bmp_exitb%1.bmp").arg(1 + hover), close);
    }
    // The information glyph has only a normal state.
    QImage about = glyphCanvas();
    drawInfoGlyph(about, palette.glyph);
    saveBmp(dir, "bmp_aboutb1.bmp", about);
    saveBmp(dir, "bmp_dialogbackground.bmp", make(330, 95, palette.paper, drawDialogBackground));
    // The selected mark (solid) is bmp_arrow, the hovered one (outlined) bmp_arrow2.
    saveBmp(dir, "bmp_arrow.bmp", make(16, 16, palette.listBack, [](QImage& i) { drawArrowMark(i, false); }));
    saveBmp(dir, "bmp_arrow2.bmp", make(16, 16, palette.listBack, [](QImage& i) { drawArrowMark(i, true); }));
    saveBmp(dir, "bmp_checkbox.bmp", make(16, 16, palette.listBack, drawCheckBoxMark));
    saveBmp(dir, "bmp_trueanswer.bmp", make(224, 75, palette.panelBack, [](QImage& i) { drawAnswerPicture(i, true); }));
    saveBmp(dir, "bmp_falseanswer.bmp",
            make(224, 75, palette.panelBack, [](QImage& i) { drawAnswerPicture(i, false); }));
    // 1 when any file could not be written, though every other file was still attempted.
    return g_failed ? 1 : 0;
}
