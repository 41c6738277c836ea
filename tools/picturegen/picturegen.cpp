// Draws every picture and bitmap of Media.dll into a folder: JPEGs for the screens and topic buttons,
// 24-bit BMPs for the glyphs, marks and answer pictures. Run offscreen at build time.
// Usage: picturegen <output folder> <regular font file> <bold font file>

#include "tools/artwork/artwork.h"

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

using namespace artwork;

// Where each topic's picture button sits on the topic choice screen: its card is drawn over the
// same part of the background, so that its rounded corners and shadow blend in.
QPoint topicButtonAt(int topic)
{
    return QPoint(32 + 200 * ((topic - 1) % 4), topic <= 4 ? 88 : 344);
}

// Short strokes of paper grain at random places, each alphaBase plus up to alphaSpread of grain's colour
// strong and 2 plus up to lengthSpread pixels long; slanted ones rise or fall a pixel.
void scatterGrain(QPainter& p, const QImage& image, int count, int alphaBase, int alphaSpread, int lengthSpread,
                  bool slanted)
{
    Noise noise;
    for (int i = 0; i < count; ++i) {
        p.setPen(QPen(withAlpha(palette.grain, alphaBase + noise.next(alphaSpread)), 1));
        const int x = noise.next(image.width());
        const int y = noise.next(image.height());
        const int rise = slanted ? noise.next(3) - 1 : 0;
        const int length = 2 + noise.next(lengthSpread);
        p.drawLine(x, y, x + length, y + rise);
    }
}

// ---- Screens ----

// Warm paper with a faint lattice of small diamonds; calm enough for text, panels and buttons.
void drawBackground(QImage& image)
{
    QPainter p(&image);
    begin(p);
    QLinearGradient wash(0, 0, 0, image.height());
    wash.setColorAt(0, palette.paperLight);
    wash.setColorAt(1, palette.paper);
    p.fillRect(image.rect(), wash);

    scatterGrain(p, image, 5000, 14, 26, 6, true);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(palette.accent, 16));
    for (int row = 0; row * 40 < image.height() + 40; ++row) {
        for (int col = 0; col * 40 < image.width() + 40; ++col) {
            const QPointF c(col * 40 + (row % 2) * 20, row * 40);
            p.drawPolygon(QPolygonF({c + QPointF(0, -5), c + QPointF(5, 0), c + QPointF(0, 5), c + QPointF(-5, 0)}));
        }
    }
    QRadialGradient vignette(QPointF(image.width() / 2.0, image.height() * 0.45), image.width() * 0.7);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, withAlpha(palette.inkSoft, 55));
    p.fillRect(image.rect(), vignette);
}

void drawIntro(QImage& image)
{
    QPainter p(&image);
    begin(p);
    const QRectF all = image.rect();
    drawDusk(p, all, 430, 250);
    drawTopicArc(p, QPointF(400, 450), 350, 166, 14, 38);

    // A big question mark glowing behind the name.
    p.setFont(font(300, true));
    p.setPen(QColor(255, 230, 180, 36));
    p.drawText(QRectF(0, 40, 800, 420), Qt::AlignCenter, "?");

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
    QPainter p(&image);
    begin(p);
    p.drawImage(QPoint(0, 0), background, QRect(topicButtonAt(topic), image.size()));

    const QPointF shift = state == 3 ? QPointF(2, 2) : QPointF(0, 0);
    const QRectF card = QRectF(6, 5, image.width() - 13, image.height() - 13).translated(shift);
    const double radius = 16;

    if (state == 2) {
        for (int ring = 7; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(palette.gold, 26 + (7 - ring) * 9));
            p.drawRoundedRect(card.adjusted(-ring * 0.8, -ring * 0.8, ring * 0.8, ring * 0.8), radius + ring * 0.8,
                              radius + ring * 0.8);
        }
    } else if (state == 1) {
        for (int ring = 5; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 34, 20, 10 + (5 - ring) * 4));
            p.drawRoundedRect(card.translated(2, 3).adjusted(-ring * 0.7, -ring * 0.7, ring * 0.7, ring * 0.7),
                              radius + ring * 0.7, radius + ring * 0.7);
        }
    }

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
    cardPath.addRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.save();
    p.setClipPath(cardPath);
    const QRectF band(card.left(), card.bottom() - 22, card.width(), 22);
    QColor bandColour = palette.topic[topic];
    if (state == 2)
        bandColour = bandColour.lighter(118);
    if (state == 3)
        bandColour = bandColour.darker(125);
    p.fillRect(band, soft(bandColour.lighter(110), bandColour.darker(110), band.top(), band.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(palette.paperLight, 200));
    for (int i = -1; i <= 1; ++i) {
        const QPointF c(band.center().x() + i * 14, band.center().y());
        const double s = i == 0 ? 4 : 2.6;
        p.drawPolygon(QPolygonF({c + QPointF(0, -s), c + QPointF(s, 0), c + QPointF(0, s), c + QPointF(-s, 0)}));
    }
    p.restore();

    drawMedallion(p, topic, QPointF(card.center().x(), card.top() + 63), 54, state == 2 ? 112 : state == 3 ? 88 : 100);

    if (state == 3) {
        // The inner shadow of a card pressed into the page.
        p.save();
        p.setClipPath(cardPath);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(40, 20, 10, 60 - i * 10), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(card.adjusted(i, i, 20, 20), radius, radius);
        }
        p.restore();
    } else {
        p.save();
        p.setClipPath(cardPath);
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
    const QPointF c(20, 12.5);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const QPointF inner = c + QPointF(sx * 3, sy * 2);
            const QPointF outer = c + QPointF(sx * 9.5, sy * 7.5);
            const QPointF tip = outward ? outer : inner;
            const QPointF tail = outward ? inner : outer;
            p.drawLine(tail, tip);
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
    p.drawLine(QPointF(15, 7.5), QPointF(25, 17.5));
    p.drawLine(QPointF(25, 7.5), QPointF(15, 17.5));
}

void drawInfoGlyph(QImage& image, const QColor& colour)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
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
    QLinearGradient back(0, 0, 0, image.height());
    back.setColorAt(0, palette.paperLight);
    back.setColorAt(1, palette.paperShade);
    p.fillRect(image.rect(), back);
    scatterGrain(p, image, 260, 20, 20, 4, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(palette.accent, 170), 1.5));
    p.drawRoundedRect(QRectF(3.5, 3.5, image.width() - 7, image.height() - 7), 8, 8);
    p.setPen(QPen(withAlpha(palette.gold, 150), 1));
    p.drawRoundedRect(QRectF(6.5, 6.5, image.width() - 13, image.height() - 13), 6, 6);
    // A question mark in a medallion on each side of the buttons.
    for (double x : {38.0, 292.0}) {
        const QPointF c(x, 70);
        QRadialGradient disc(c - QPointF(4, 5), 20);
        disc.setColorAt(0, palette.accent.lighter(135));
        disc.setColorAt(1, palette.accent);
        p.setPen(QPen(palette.accentDark, 1.2));
        p.setBrush(disc);
        p.drawEllipse(c, 14, 14);
        p.setFont(font(20, true));
        p.setPen(palette.paperLight);
        p.drawText(QRectF(c.x() - 14, c.y() - 14, 28, 28).translated(0, 1), Qt::AlignCenter, "?");
    }
}

// A right-pointing mark: solid for the selected item, outlined for the item under the pointer.
void drawArrowMark(QImage& image, bool hover)
{
    QPainter p(&image);
    begin(p);
    QPainterPath arrow;
    arrow.moveTo(2.5, 2);
    arrow.lineTo(14.5, 8);
    arrow.lineTo(2.5, 14);
    arrow.quadTo(5, 8, 2.5, 2);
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
    const QRectF box(2, 2, image.width() - 4, image.height() - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    p.drawRoundedRect(box.translated(1, 1.5), 12, 12);
    p.setPen(QPen(colour, 2));
    p.setBrush(soft(back.lighter(104), back.darker(106), box.top(), box.bottom()));
    p.drawRoundedRect(box.adjusted(0, 0, -1, -1), 12, 12);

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
    const QString text = right ? "Правильно!" : "Неправильно";
    p.setPen(colour.darker(115));
    // The longer word keeps a margin to the frame like the disc's on the left.
    p.setFont(fittingFont(text, 22, image.width() - 90, true));
    p.drawText(QRectF(66, 0, image.width() - 78, image.height() - 2), Qt::AlignCenter, text);
}

// ---- Output ----

bool g_failed = false;

void saveJpeg(const QDir& dir, const QString& file, const QImage& image)
{
    if (!image.save(dir.filePath(file), "JPEG", 92)) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(dir.filePath(file)));
        g_failed = true;
    }
}

// Windows bitmaps are 24-bit DIBs; Qt writes RGB888 images as such.
void saveBmp(const QDir& dir, const QString& file, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(dir.filePath(file), "BMP")) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(dir.filePath(file)));
        g_failed = true;
    }
}

template <typename Draw>
QImage make(int w, int h, const QColor& fill, Draw draw)
{
    QImage image = canvas(w, h, fill);
    draw(image);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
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
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "picturegen: cannot create %s\n", argv[1]);
        return 1;
    }

    const QImage background = make(800, 600, palette.paper, drawBackground);
    saveJpeg(dir, "pic_background.jpg", background);
    saveJpeg(dir, "pic_intro.jpg", make(800, 600, palette.duskTop, drawIntro));
    saveJpeg(dir, "pic_about_logo.jpg", make(450, 257, palette.duskTop, drawAboutLogo));
    for (int topic = 1; topic <= 8; ++topic) {
        for (int state = 1; state <= 3; ++state) {
            QImage image = canvas(137, 161, palette.paper);
            drawTopicPicture(image, background, topic, state);
            saveJpeg(dir, QString("pic_image%1%2.jpg").arg(topic).arg(state), image);
        }
    }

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
    QImage about = glyphCanvas();
    drawInfoGlyph(about, palette.glyph);
    saveBmp(dir, "bmp_aboutb1.bmp", about);
    saveBmp(dir, "bmp_dialogbackground.bmp", make(330, 95, palette.paper, drawDialogBackground));
    saveBmp(dir, "bmp_arrow.bmp", make(16, 16, palette.listBack, [](QImage& i) { drawArrowMark(i, false); }));
    saveBmp(dir, "bmp_arrow2.bmp", make(16, 16, palette.listBack, [](QImage& i) { drawArrowMark(i, true); }));
    saveBmp(dir, "bmp_checkbox.bmp", make(16, 16, palette.listBack, drawCheckBoxMark));
    saveBmp(dir, "bmp_trueanswer.bmp", make(224, 75, palette.panelBack, [](QImage& i) { drawAnswerPicture(i, true); }));
    saveBmp(dir, "bmp_falseanswer.bmp",
            make(224, 75, palette.panelBack, [](QImage& i) { drawAnswerPicture(i, false); }));
    return g_failed ? 1 : 0;
}
