// The shared look of Kvelor's pictures; see artwork.h.

#include "tools/artwork/artwork.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace artwork {

// The one shared set of colours; every drawing function here reads it, so changing Palette's
// defaults restyles all generated pictures at once.
const Palette palette;

// Family names read by font() on every call; a tool assigns them from loadFamily before drawing
// text, and font() uses whatever they hold at that moment.
QString g_regular;
QString g_bold;

namespace {

// ---- Topic emblems, each drawn in a 100×100 box with its centre at (50, 50) ----

// Colours an emblem is drawn with: a light fill, its shade, the outline and the topic's own colour.
struct Ink
{
    QColor light;
    QColor shade;
    QColor line;
    QColor topic;
};

QPen line(const Ink& ink, double width = 2.4)
{
    return QPen(ink.line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An open book with a quill.
void drawBookEmblem(QPainter& p, const Ink& ink)
{
    // The cover under the pages.
    QPainterPath cover;
    // The cover runs from the foot of the spine round both outer edges and back; drawPath closes
    // it for the fill, and the darker topic colour sets it apart from the paler pages drawn over
    // it.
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
    // side is -1 for the left page and +1 for the right, so one set of coordinates mirrors about x
    // = 50.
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
        // Four text lines at y 40, 48, 56 and 64; the last stops 22 units from the spine instead
        // of 32, like the end of a paragraph.
        for (int row = 0; row < 4; ++row) {
            const double y = 40 + row * 8;
            const double inner = 50 + side * 7;
            const double outer = 50 + side * (row == 3 ? 22 : 32);
            p.drawLine(QPointF(inner, y + (side > 0 ? -1 : -1)), QPointF(outer, y - 2));
        }
    }
    // The quill, leaning over the right page.
    QPainterPath feather;
    // The feather is drawn after the pages so it lies over the right page; the separate line drawn
    // after it is its shaft, reaching past both ends of the vane.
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
    QPainterPath board;
    board.moveTo(50, 16);
    board.cubicTo(78, 14, 96, 32, 94, 54);
    board.cubicTo(92, 76, 70, 86, 50, 84);
    board.cubicTo(36, 83, 30, 74, 36, 66);
    board.cubicTo(42, 58, 34, 52, 24, 58);
    board.cubicTo(12, 64, 6, 54, 8, 44);
    board.cubicTo(12, 26, 30, 16, 50, 16);
    // The thumb hole is cut out with subtracted, so whatever lies behind the emblem shows through
    // instead of a painted circle.
    QPainterPath hole;
    hole.addEllipse(QPointF(30, 40), 7, 6);
    p.setPen(line(ink));
    p.setBrush(soft(QColor(236, 196, 140), QColor(196, 146, 90), 16, 84));
    p.drawPath(board.subtracted(hole));
    // Five dab colours, paired by index with the five centres below.
    const QColor dabs[] = {{206, 58, 52}, {242, 190, 50}, {60, 110, 180}, {70, 150, 80}, {250, 250, 246}};
    const QPointF at[] = {{48, 28}, {68, 28}, {82, 44}, {78, 64}, {60, 72}};
    for (int i = 0; i < 5; ++i) {
        // The gradient's centre sits 2 units up and left of each dab and reaches 8 units, a little
        // past the dab's 7-unit radius, so every dab is highlighted toward its upper left.
        QRadialGradient g(at[i] - QPointF(2, 2), 8);
        g.setColorAt(0, dabs[i].lighter(135));
        g.setColorAt(1, dabs[i]);
        p.setPen(QPen(withAlpha(ink.line, 150), 1.2));
        p.setBrush(g);
        p.drawEllipse(at[i], 7, 6.2);
    }
    // The brush across the palette.
    p.save();
    // The brush is drawn in its own frame: origin at (50, 56), turned 48° counter-clockwise on
    // screen, x along the handle. The handle spans x -6 to 44, the ferrule -16 to -5 and the
    // painted tip reaches -38; restore undoes the frame for later drawing.
    p.translate(50, 56);
    p.rotate(-48);
    p.setPen(line(ink, 1.8));
    // In the rotated frame, y from -4 to 4 spans the handle's thickness, so the gradient shades
    // across the handle, not along it.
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
    p.setPen(line(ink));
    // One stone brush serves the roof, entablature, columns and steps, while the pen switches
    // between the full outline and thinner translucent lines for inner detail, so each part sets
    // the pen it needs.
    const QBrush stone = soft(ink.light, ink.shade, 10, 90);
    QPainterPath roof;
    roof.moveTo(8, 34);
    roof.lineTo(50, 12);
    roof.lineTo(92, 34);
    roof.closeSubpath();
    p.setBrush(stone);
    p.drawPath(roof);
    // The inner triangle of the pediment is filled with the shade colour so it reads as recessed.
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
    for (int i = 0; i < 4; ++i) {
        // Four columns at x 17, 36, 55 and 74, each 10 wide with 9 units between; two flute lines
        // sit at +3.5 and +6.5, and a capital 14 wide overhangs each side by 2.
        const double x = 17 + i * 19;
        p.setBrush(stone);
        p.drawRect(QRectF(x, 42, 10, 34));
        p.setPen(QPen(withAlpha(ink.line, 110), 1.1));
        p.drawLine(QPointF(x + 3.5, 45), QPointF(x + 3.5, 73));
        p.drawLine(QPointF(x + 6.5, 45), QPointF(x + 6.5, 73));
        // Back to the full outline, which the base steps after the loop also rely on.
        p.setPen(line(ink));
        p.drawRect(QRectF(x - 2, 41, 14, 3));
    }
    p.setBrush(stone);
    // Two steps, each wider than the one above: 80 units, then 90.
    p.drawRect(QRectF(10, 76, 80, 6));
    p.drawRect(QRectF(5, 82, 90, 6));
}

// One theatre mask; `smile` chooses comedy or tragedy.
void drawMask(QPainter& p, const Ink& ink, const QColor& face, bool smile)
{
    // The mask is built around the origin, about 28 units each way, and drawMasksEmblem places and
    // tilts it; the outline is a brow curve and two cheeks meeting at the chin (0, 32).
    QPainterPath shape;
    shape.moveTo(-24, -26);
    shape.cubicTo(-10, -32, 10, -32, 24, -26);
    shape.cubicTo(28, -4, 22, 22, 0, 32);
    shape.cubicTo(-22, 22, -28, -4, -24, -26);
    p.setPen(line(ink));
    p.setBrush(soft(face.lighter(112), face.darker(118), -32, 32));
    p.drawPath(shape);
    // Eyes and mouth are filled in the outline colour with no pen, so their small shapes keep
    // crisp edges.
    p.setBrush(ink.line);
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        QPainterPath eye;
        const double y = smile ? -8 : -6;
        eye.moveTo(side * 4, y);
        // For the smile the control point lies 8 above the eye line and arches the eye up; for
        // tragedy it lies 6 below, so the eye droops.
        eye.quadTo(side * 10, smile ? y - 8 : y + 6, side * 17, y);
        eye.quadTo(side * 10, smile ? y - 2 : y - 2, side * 4, y);
        p.drawPath(eye);
    }
    QPainterPath mouth;
    // Comedy's mouth bulges down (control at y 24) into a grin, and tragedy's bulges up (control
    // at y 6) into a frown; each closes by a flatter curve through y 14.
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
    // The film strip is drawn first, in its own frame at (50, 76) tilted 8°, so the masks lie over
    // it.
    p.save();
    p.translate(50, 76);
    p.rotate(-8);
    p.setPen(line(ink, 1.8));
    p.setBrush(QColor(58, 48, 46));
    p.drawRect(QRectF(-46, -9, 92, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(ink.light);
    // Nine sprocket holes along each edge, at x -42 to 38 in steps of 10.
    for (int i = 0; i < 9; ++i) {
        p.drawRect(QRectF(-42 + i * 10, -7, 5, 3));
        p.drawRect(QRectF(-42 + i * 10, 4, 5, 3));
    }
    p.restore();
    // Each mask gets its own save and restore, so the two translations and rotations do not add
    // up.
    p.save();
    p.translate(35, 44);
    p.rotate(-14);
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
    // The crescent is a disc with an offset disc subtracted; the cat takes no colours from Ink,
    // only fixed fur and the palette's gold.
    QPainterPath moon;
    moon.addEllipse(QPointF(70, 28), 18, 18);
    QPainterPath bite;
    bite.addEllipse(QPointF(78, 22), 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(soft(QColor(255, 240, 190), palette.gold, 10, 46));
    p.drawPath(moon.subtracted(bite));

    const QColor fur(46, 38, 40);
    QPainterPath cat;
    // Body and head are collected in one path, and simplified merges their overlap into a single
    // outline, so the 1-pixel pen draws no seam where the head meets the body.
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
    p.setPen(QPen(fur, 1));
    p.drawPath(cat.simplified());
    // The tail, curled round the feet.
    QPainterPath tail;
    tail.moveTo(62, 86);
    tail.cubicTo(80, 88, 88, 78, 84, 64);
    // The tail is an open curve drawn as a thick round-capped stroke; with no brush it gets no
    // fill between its ends.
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
    // Each eye, at x 40 and 52, is a yellow ellipse with a narrow upright pupil drawn over it.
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
    // The two branches mirror about x = 50, each curving from 6 units off centre at the foot up to
    // 24 units either side of the top middle.
    for (int side : {-1, 1}) {
        QPainterPath branch;
        branch.moveTo(50 + side * 6, 88);
        branch.cubicTo(50 + side * 40, 84, 50 + side * 46, 40, 50 + side * 26, 14);
        p.setPen(QPen(QColor(70, 90, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(branch);
        for (int i = 0; i < 8; ++i) {
            // Eight leaves at t = 0.08, 0.20, … 0.92 of the branch's length.
            const double t = 0.08 + i * 0.12;
            const QPointF at = branch.pointAtPercent(t);
            const double angle = branch.angleAtPercent(t);
            p.save();
            p.translate(at);
            // angleAtPercent measures counter-clockwise, while rotate turns clockwise on the
            // y-down screen, hence the minus; side * 35 then tips the leaves outward, mirrored per
            // side.
            p.rotate(-angle + side * 35);
            p.setPen(QPen(QColor(52, 70, 30), 1));
            p.setBrush(soft(QColor(150, 184, 92), QColor(86, 124, 50), -12, 0));
            // The leaf is centred 7 units along the rotated y, so its base, not its middle, sits
            // on the stem.
            p.drawEllipse(QPointF(0, -7), 4, 8);
            p.restore();
        }
    }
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
    p.setPen(QPen(ink.line, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(50, 22);
    hook.lineTo(50, 16);
    hook.cubicTo(50, 8, 60, 8, 59, 14);
    p.drawPath(hook);
    p.drawLine(QPointF(50, 22), QPointF(24, 32));
    p.drawLine(QPointF(50, 22), QPointF(76, 32));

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
    // Only the buckle carries the topic colour, lightened, on a dress drawn in fixed dark tones.
    p.setBrush(ink.topic.lighter(130));
    p.drawEllipse(QPointF(50, 52), 3.2, 3.2);
}

// A steaming pot.
void drawPotEmblem(QPainter& p, const Ink& ink)
{
    p.setBrush(Qt::NoBrush);
    // Steam comes first, at x 34, 50 and 66 from y 30 upward, so the lid drawn later covers its
    // lower ends.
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
    // The handles go under the body, which hides their inner ends.
    p.drawRoundedRect(QRectF(4, 48, 16, 8), 4, 4);
    p.drawRoundedRect(QRectF(80, 48, 16, 8), 4, 4);
    // Body.
    QLinearGradient metal(14, 0, 86, 0);
    // A horizontal sheen across the body, brightest 35% of the way from x 14 to x 86.
    metal.setColorAt(0, QColor(214, 204, 188));
    metal.setColorAt(0.35, QColor(255, 252, 244));
    metal.setColorAt(1, QColor(190, 176, 158));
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
    // An enamel pot's painted band with a flower.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 96, 150));
    p.drawRect(QRectF(17, 56, 65.5, 6));
    p.setBrush(QColor(200, 60, 52));
    // Five petals at 0°, 72°, … 288°, each 4.5 units from the flower's centre (50, 73); the gold
    // centre is drawn over them.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 72 * 3.14159265358979 / 180.0;
        p.drawEllipse(QPointF(50 + 4.5 * std::cos(a), 73 + 4.5 * std::sin(a)), 3, 3);
    }
    p.setBrush(palette.gold);
    p.drawEllipse(QPointF(50, 73), 2.4, 2.4);
    // Lid and knob.
    p.setPen(line(ink));
    // The lid and knob come last so the lid's rim covers the top edge of the body.
    p.setBrush(soft(QColor(255, 252, 244), QColor(200, 188, 170), 34, 46));
    QPainterPath lid;
    lid.moveTo(12, 45);
    lid.cubicTo(20, 32, 80, 32, 88, 45);
    lid.closeSubpath();
    p.drawPath(lid);
    p.setBrush(QColor(60, 46, 40));
    p.drawRoundedRect(QRectF(44, 30, 12, 6), 3, 3);
}

using Emblem = void (*)(QPainter&, const Ink&);
// Indexed by topic number 1 to 8, matching Palette::topic; slot 0 holds no emblem, so
// drawMedallion needs a topic from 1 to 8.
const Emblem kEmblems[9] = {nullptr,       drawBookEmblem,    drawPaletteEmblem, drawTempleEmblem, drawMasksEmblem,
                            drawCatEmblem, drawThunderEmblem, drawDressEmblem,   drawPotEmblem};

// Every emblem shares the paper colours and ink and differs only in the topic colour.
Ink inkFor(int topic)
{
    return {palette.paperLight, palette.paperShade, palette.ink, palette.topic[topic]};
}

} // namespace

QFont font(int pixelSize, bool bold)
{
    // Both faces share the family name; the weight picks the file.
    QFont f(bold ? g_bold : g_regular);
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Steps down one pixel at a time from maxSize and returns the first size whose advance fits width.
// It stops looking below 7, so size 6 comes back even when the text is still too wide, and also
// whenever maxSize is 6 or less.
QFont fittingFont(const QString& text, int maxSize, int width, bool bold)
{
    for (int size = maxSize; size > 6; --size) {
        const QFont f = font(size, bold);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    return font(6, bold);
}

QImage canvas(int w, int h, const QColor& fill)
{
    // RGB32 keeps no alpha, so the picture starts fully opaque in fill.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// c is taken by value, so the caller's colour keeps its alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The shadow is drawn first, shifted right by offset and down by 1.2 times it (offset 2 moves it 2
// and 2.4), then the text over it; both are centred in r.
void shadowedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& colour,
                  const QColor& shadow, double offset)
{
    p.setFont(f);
    p.setPen(shadow);
    p.drawText(r.translated(offset, offset * 1.2), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

QBrush soft(const QColor& light, const QColor& shade, double y0, double y1)
{
    // The gradient lies in the painter's current coordinates, so the default 0 to 100 spans an
    // emblem's box; above y0 and below y1 the end colours continue.
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, light);
    g.setColorAt(1, shade);
    return g;
}

void drawMedallion(QPainter& p, int topic, const QPointF& c, double r, int light)
{
    // light 100 keeps the topic colour; above 100 it lightens by that factor, and below it darkens
    // by 200 - light, so 70 darkens by 130 just as 130 lightens.
    QColor base = palette.topic[topic];
    if (light > 100)
        base = base.lighter(light);
    else if (light < 100)
        base = base.darker(200 - light);
    // The lit spot sits up and left of centre by (0.35 r, 0.45 r), and the gradient reaches 1.5 r,
    // so the lower right comes out darkest.
    QRadialGradient disc(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
    disc.setColorAt(0, base.lighter(135));
    disc.setColorAt(0.6, base);
    disc.setColorAt(1, base.darker(135));
    p.setPen(QPen(base.darker(160), r / 28.0));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(withAlpha(palette.paperLight, 120), r / 30.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.9, r * 0.9);

    p.save();
    p.translate(c);
    // Maps the emblem's 100-unit box, centred at (50, 50), onto the disc at r/62 per unit. Half
    // the box, 50 units, becomes about 0.81 r, just inside the 0.9 r ring; with r = 62 the emblem
    // is drawn at its own size.
    p.scale(r / 62.0, r / 62.0);
    p.translate(-50, -50);
    kEmblems[topic](p, inkFor(topic));
    p.restore();
}

void drawDusk(QPainter& p, const QRectF& r, double horizon, double sunY)
{
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0.0, palette.duskTop);
    sky.setColorAt(0.55, palette.duskMiddle);
    sky.setColorAt(1.0, palette.duskLow);
    p.fillRect(r, sky);
    // The glow fades to zero alpha and is painted over the whole rectangle on top of the sky.
    QRadialGradient sun(QPointF(r.center().x(), sunY), r.width() * 0.45);
    sun.setColorAt(0.0, QColor(255, 214, 140, 160));
    sun.setColorAt(0.5, QColor(245, 170, 90, 60));
    sun.setColorAt(1.0, QColor(245, 170, 90, 0));
    p.fillRect(r, sun);

    // A fresh Noise starts from the same seed on every call, so each dusk gets the same stars in
    // the same places.
    Noise noise;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // x falls anywhere across r, and y only in the upper half of the sky above the horizon:
        // top 0 and horizon 300 give a range of 151, so y runs from 0 to 150.
        const QPointF at(r.left() + noise.next(int(r.width())), r.top() + noise.next(int(horizon - r.top()) / 2 + 1));
        // Star alpha runs from 50 to 139 and radius from 0.6 to 1.5.
        p.setBrush(QColor(255, 236, 200, 50 + noise.next(90)));
        const double size = 0.6 + noise.next(10) / 10.0;
        p.drawEllipse(at, size, size);
    }

    const double w = r.width();
    // First the far ridge, lighter and translucent, then the darker near one over it; both close
    // down to r's bottom, so everything below the ridges is hill.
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

void drawTopicArc(QPainter& p, const QPointF& centre, double radius, double from, double to, double size)
{
    for (int t = 1; t <= 8; ++t) {
        // Medallion t sits at from + (to - from)·(t - 1)/7 degrees, so the first lands on from and
        // the eighth on to; from 180 to 0 steps by about 25.7°.
        const double angle = (from + (to - from) * (t - 1) / 7.0) * 3.14159265358979 / 180.0;
        // y is subtracted because screen y grows downward, so positive angles point up, as on a
        // maths circle.
        const QPointF at(centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 12, 10, 70));
        // A translucent dark disc offset by (2, 4) is drawn under each medallion as its shadow.
        p.drawEllipse(at + QPointF(2, 4), size, size);
        drawMedallion(p, t, at, size);
    }
}

QString loadFamily(const char* file)
{
    // addApplicationFont returns -1 when the file cannot be loaded, and the family list for that
    // id is then empty, which the check below catches.
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the font %s\n", file);
        return {};
    }
    return families.first();
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so what QImage::save produces is what this returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool writeFile(const char* tool, const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so if the open, the
    // full write or the commit fails, any existing file is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, qPrintable(path));
        return false;
    }
    return true;
}

} // namespace artwork
