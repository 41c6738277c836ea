// Draws every picture and bitmap of Media.dll into a folder: JPEGs for the screens and topic buttons,
// 24-bit BMPs for the glyphs, marks and answer pictures. Run offscreen at build time.

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// All colours in one place, so the art can be retuned without touching the drawing.
struct Palette
{
    QColor paper{244, 240, 230};
    QColor paperGrain{226, 219, 203};
    QColor ink{52, 56, 72};
    QColor inkSoft{110, 116, 134};
    QColor accent{58, 102, 160};
    QColor accentDark{34, 66, 112};
    QColor gold{214, 170, 72};
    QColor panel{224, 230, 238};
    QColor panelEdge{150, 164, 184};
    QColor buttonFace{92, 104, 124};
    QColor buttonHover{126, 142, 168};
    QColor glyph{245, 247, 250};
    QColor right{46, 150, 74};
    QColor rightBack{226, 244, 230};
    QColor wrong{196, 48, 48};
    QColor wrongBack{250, 228, 228};
    QColor markBack{255, 255, 255};
    // One colour per topic, 1 to 8.
    QColor topic[9] = {{},
                       {150, 84, 52},   // Литература
                       {196, 92, 120},  // Живопись
                       {112, 116, 132}, // Архитектура
                       {128, 44, 60},   // Кино, Театр
                       {58, 132, 78},   // Приметы
                       {176, 128, 40},  // Мифология
                       {142, 70, 154},  // Мода
                       {206, 104, 40}}; // Кулинария
};

const Palette palette;

const char* const kTopicNames[9] = {"",        "Литература", "Живопись", "Архитектура", "Кино, Театр",
                                    "Приметы", "Мифология",  "Мода",     "Кулинария"};

QString g_family;

QFont font(int pixelSize, bool bold = false)
{
    QFont f(g_family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Largest size up to maxSize at which the text fits the width.
QFont fittingFont(const QString& text, int maxSize, int width, bool bold = false)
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
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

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

// ---- Screens ----

void drawBackground(QImage& image)
{
    QPainter p(&image);
    begin(p);
    Noise noise;
    for (int i = 0; i < 2600; ++i) {
        QColor c = palette.paperGrain;
        c.setAlpha(30 + noise.next(50));
        p.setPen(QPen(c, 1 + noise.next(2)));
        const int x = noise.next(image.width());
        const int y = noise.next(image.height());
        p.drawLine(x, y, x + 3 + noise.next(8), y + noise.next(3) - 1);
    }
    QRadialGradient vignette(image.rect().center(), image.width() * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(90, 70, 40, 40));
    p.fillRect(image.rect(), vignette);
}

void drawIntro(QImage& image)
{
    QPainter p(&image);
    begin(p);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, palette.accentDark);
    sky.setColorAt(1, palette.accent);
    p.fillRect(image.rect(), sky);
    // A ring of the eight topic colours around the name.
    const QPointF centre(image.width() / 2.0, 250);
    for (int t = 1; t <= 8; ++t) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette.topic[t]);
        const double angle = (t - 1) * 45.0;
        p.drawPie(QRectF(centre.x() - 190, centre.y() - 190, 380, 380), int((90 - angle) * 16), -40 * 16);
    }
    p.setBrush(palette.accentDark);
    p.drawEllipse(centre, 150, 150);
    p.setPen(palette.glyph);
    p.setFont(font(84, true));
    p.drawText(QRectF(0, centre.y() - 70, image.width(), 120), Qt::AlignCenter, "Квелор");
    p.setPen(palette.gold);
    p.setFont(font(22));
    p.drawText(QRectF(0, centre.y() + 40, image.width(), 40), Qt::AlignCenter, "викторина");
    p.setPen(palette.glyph);
    p.setFont(font(28));
    p.drawText(QRectF(0, 480, image.width(), 50), Qt::AlignCenter, "Проверьте свои знания!");
    p.setFont(font(18));
    p.drawText(QRectF(0, 530, image.width(), 40), Qt::AlignCenter, "Щёлкните, чтобы начать игру");
}

void drawAboutLogo(QImage& image)
{
    QPainter p(&image);
    begin(p);
    QLinearGradient back(0, 0, image.width(), image.height());
    back.setColorAt(0, palette.accentDark);
    back.setColorAt(1, palette.accent);
    p.fillRect(image.rect(), back);
    for (int t = 1; t <= 8; ++t) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette.topic[t]);
        p.drawEllipse(QPointF(45 + (t - 1) * 51.4, 225), 14, 14);
    }
    p.setPen(palette.glyph);
    p.setFont(font(72, true));
    p.drawText(QRectF(0, 30, image.width(), 110), Qt::AlignCenter, "Квелор");
    p.setPen(palette.gold);
    p.setFont(font(22));
    p.drawText(QRectF(0, 135, image.width(), 40), Qt::AlignCenter, "викторина в восьми темах");
}

// ---- Topic emblems, each drawn into a square box ----

void drawBookEmblem(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(c.x(), c.y() - r.height() * 0.28);
        page.quadTo(c.x() + side * r.width() * 0.2, c.y() - r.height() * 0.38, c.x() + side * r.width() * 0.45,
                    c.y() - r.height() * 0.3);
        page.lineTo(c.x() + side * r.width() * 0.45, c.y() + r.height() * 0.3);
        page.quadTo(c.x() + side * r.width() * 0.2, c.y() + r.height() * 0.22, c.x(), c.y() + r.height() * 0.32);
        page.closeSubpath();
        p.drawPath(page);
        for (int line = 0; line < 4; ++line) {
            const double y = c.y() - r.height() * 0.12 + line * r.height() * 0.1;
            p.drawLine(QPointF(c.x() + side * r.width() * 0.1, y), QPointF(c.x() + side * r.width() * 0.36, y));
        }
    }
}

void drawPaletteEmblem(QPainter& p, const QRectF& r)
{
    QPainterPath board;
    board.addEllipse(r.adjusted(r.width() * 0.05, r.height() * 0.15, -r.width() * 0.05, -r.height() * 0.15));
    QPainterPath hole;
    hole.addEllipse(QPointF(r.center().x() + r.width() * 0.18, r.center().y() + r.height() * 0.12), r.width() * 0.07,
                    r.width() * 0.07);
    p.drawPath(board.subtracted(hole));
    const QColor dabs[] = {palette.wrong, palette.gold, palette.accent, palette.right};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.setBrush(dabs[i]);
        p.drawEllipse(QPointF(r.left() + r.width() * (0.25 + i * 0.15), r.top() + r.height() * (0.38 - (i % 2) * 0.05)),
                      r.width() * 0.07, r.width() * 0.07);
        p.restore();
    }
}

void drawColumnsEmblem(QPainter& p, const QRectF& r)
{
    QPainterPath roof;
    roof.moveTo(r.left() + r.width() * 0.05, r.top() + r.height() * 0.32);
    roof.lineTo(r.center().x(), r.top() + r.height() * 0.08);
    roof.lineTo(r.right() - r.width() * 0.05, r.top() + r.height() * 0.32);
    roof.closeSubpath();
    p.drawPath(roof);
    for (int i = 0; i < 4; ++i) {
        const double x = r.left() + r.width() * (0.16 + i * 0.2);
        p.drawRect(QRectF(x, r.top() + r.height() * 0.38, r.width() * 0.1, r.height() * 0.44));
    }
    p.drawRect(QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.84, r.width() * 0.9, r.height() * 0.08));
}

void drawMasksEmblem(QPainter& p, const QRectF& r)
{
    for (int side : {-1, 1}) {
        const QPointF c(r.center().x() + side * r.width() * 0.2, r.center().y() + side * r.height() * 0.06);
        const double w = r.width() * 0.3;
        const double h = r.height() * 0.4;
        p.drawEllipse(QPointF(c.x(), c.y()), w, h);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x() - w * 0.4, c.y() - h * 0.25), w * 0.15, h * 0.1);
        p.drawEllipse(QPointF(c.x() + w * 0.4, c.y() - h * 0.25), w * 0.15, h * 0.1);
        // Comedy smiles, tragedy frowns.
        const QRectF mouth(c.x() - w * 0.45, c.y() + h * (side < 0 ? 0.05 : 0.35), w * 0.9, h * 0.4);
        p.drawArc(mouth, side < 0 ? 200 * 16 : 20 * 16, side < 0 ? 140 * 16 : 140 * 16);
        p.restore();
    }
}

void drawCloverEmblem(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center() - QPointF(0, r.height() * 0.06);
    const double leaf = r.width() * 0.17;
    p.drawLine(c, QPointF(c.x() + r.width() * 0.12, r.bottom() - r.height() * 0.05));
    QPainterPath leaves;
    leaves.setFillRule(Qt::WindingFill);
    for (const QPointF d : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
        leaves.addEllipse(c + d * leaf * 0.85, leaf, leaf);
    p.drawPath(leaves.simplified());
}

void drawLightningEmblem(QPainter& p, const QRectF& r)
{
    QPainterPath bolt;
    bolt.moveTo(r.left() + r.width() * 0.58, r.top() + r.height() * 0.04);
    bolt.lineTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.56);
    bolt.lineTo(r.left() + r.width() * 0.48, r.top() + r.height() * 0.56);
    bolt.lineTo(r.left() + r.width() * 0.36, r.bottom() - r.height() * 0.04);
    bolt.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.42);
    bolt.lineTo(r.left() + r.width() * 0.54, r.top() + r.height() * 0.42);
    bolt.lineTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.04);
    bolt.closeSubpath();
    p.drawPath(bolt);
}

void drawDressEmblem(QPainter& p, const QRectF& r)
{
    QPainterPath dress;
    const double cx = r.center().x();
    dress.moveTo(cx - r.width() * 0.12, r.top() + r.height() * 0.08);
    dress.lineTo(cx - r.width() * 0.16, r.top() + r.height() * 0.4);
    dress.lineTo(cx - r.width() * 0.38, r.bottom() - r.height() * 0.06);
    dress.lineTo(cx + r.width() * 0.38, r.bottom() - r.height() * 0.06);
    dress.lineTo(cx + r.width() * 0.16, r.top() + r.height() * 0.4);
    dress.lineTo(cx + r.width() * 0.12, r.top() + r.height() * 0.08);
    dress.quadTo(cx, r.top() + r.height() * 0.2, cx - r.width() * 0.12, r.top() + r.height() * 0.08);
    p.drawPath(dress);
    p.drawLine(QPointF(cx - r.width() * 0.16, r.top() + r.height() * 0.4),
               QPointF(cx + r.width() * 0.16, r.top() + r.height() * 0.4));
}

void drawChefHatEmblem(QPainter& p, const QRectF& r)
{
    QPainterPath hat;
    hat.setFillRule(Qt::WindingFill);
    const double cx = r.center().x();
    hat.addEllipse(QPointF(cx - r.width() * 0.2, r.top() + r.height() * 0.38), r.width() * 0.2, r.width() * 0.2);
    hat.addEllipse(QPointF(cx + r.width() * 0.2, r.top() + r.height() * 0.38), r.width() * 0.2, r.width() * 0.2);
    hat.addEllipse(QPointF(cx, r.top() + r.height() * 0.28), r.width() * 0.24, r.width() * 0.24);
    hat.addRect(QRectF(cx - r.width() * 0.26, r.top() + r.height() * 0.4, r.width() * 0.52, r.height() * 0.42));
    p.drawPath(hat.simplified());
    p.drawLine(QPointF(cx - r.width() * 0.26, r.top() + r.height() * 0.7),
               QPointF(cx + r.width() * 0.26, r.top() + r.height() * 0.7));
}

const std::function<void(QPainter&, const QRectF&)> kEmblems[9] = {
    nullptr,          drawBookEmblem,      drawPaletteEmblem, drawColumnsEmblem, drawMasksEmblem,
    drawCloverEmblem, drawLightningEmblem, drawDressEmblem,   drawChefHatEmblem};

// A topic button: card in the topic's colour, emblem above, name below.
// State 1 normal, 2 pointer over (lighter), 3 pressed (darker, pushed in).
void drawTopicPicture(QImage& image, int topic, int state)
{
    QPainter p(&image);
    begin(p);
    const QColor base = state == 2 ? palette.topic[topic].lighter(125) : palette.topic[topic];
    const QPointF shift = state == 3 ? QPointF(2, 2) : QPointF(0, 0);
    QLinearGradient back(0, 0, 0, image.height());
    back.setColorAt(0, base.lighter(115));
    back.setColorAt(1, base.darker(120));
    p.fillRect(image.rect(), back);

    p.translate(shift);
    p.setPen(QPen(palette.ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(state == 2 ? palette.markBack : palette.paper);
    kEmblems[topic](p, QRectF(28, 14, 81, 81));

    const QString name = QString::fromUtf8(kTopicNames[topic]);
    p.setPen(palette.glyph);
    p.setFont(fittingFont(name, 17, image.width() - 12, true));
    p.drawText(QRectF(4, 104, image.width() - 8, 44), Qt::AlignCenter, name);
    p.resetTransform();

    if (state == 3) {
        p.fillRect(image.rect(), QColor(0, 0, 0, 60));
        p.setPen(QPen(QColor(0, 0, 0, 140), 3));
        p.drawLine(0, 1, image.width(), 1);
        p.drawLine(1, 0, 1, image.height());
    } else {
        p.setPen(QPen(QColor(255, 255, 255, state == 2 ? 200 : 120), 2));
        p.drawLine(0, 1, image.width(), 1);
        p.drawLine(1, 0, 1, image.height());
        p.setPen(QPen(QColor(0, 0, 0, 110), 2));
        p.drawLine(0, image.height() - 1, image.width(), image.height() - 1);
        p.drawLine(image.width() - 1, 0, image.width() - 1, image.height());
    }
}

// ---- Caption button glyphs, 40×25 ----

QImage buttonFace(bool hover)
{
    QImage image = canvas(40, 25, hover ? palette.buttonHover : palette.buttonFace);
    QPainter p(&image);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(0, 0, 39, 0);
    p.drawLine(0, 0, 0, 24);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawLine(0, 24, 39, 24);
    p.drawLine(39, 0, 39, 24);
    return image;
}

QPen glyphPen()
{
    return QPen(palette.glyph, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// Expand: a frame with corner arrows pointing out.
void drawExpandGlyph(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen());
    p.drawRect(QRectF(12.5, 5.5, 15, 14));
    p.drawLine(QPointF(15, 8), QPointF(19, 8));
    p.drawLine(QPointF(15, 8), QPointF(15, 12));
    p.drawLine(QPointF(25, 17), QPointF(21, 17));
    p.drawLine(QPointF(25, 17), QPointF(25, 13));
}

// Restore: two overlapping windows.
void drawRestoreGlyph(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(glyphPen());
    p.drawRect(QRectF(16.5, 5.5, 11, 9));
    p.fillRect(QRectF(12, 10, 12, 10), image.pixelColor(3, 12));
    p.drawRect(QRectF(12.5, 10.5, 11, 9));
}

void drawCloseGlyph(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(QPen(palette.glyph, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 7), QPointF(25, 18));
    p.drawLine(QPointF(25, 7), QPointF(15, 18));
}

void drawInfoGlyph(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(QPen(palette.glyph, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(20, 12.5), 9, 9);
    p.setFont(font(14, true));
    p.drawText(QRectF(10, 3, 20, 19), Qt::AlignCenter, "i");
}

// ---- Dialog, list marks and answers ----

void drawDialogBackground(QImage& image)
{
    QPainter p(&image);
    begin(p);
    QLinearGradient back(0, 0, 0, image.height());
    back.setColorAt(0, palette.panel.lighter(106));
    back.setColorAt(1, palette.panel.darker(106));
    p.fillRect(image.rect(), back);
    p.setPen(QPen(palette.panelEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, image.width() - 6, image.height() - 6), 6, 6);
}

void drawArrowMark(QImage& image, bool hover)
{
    QPainter p(&image);
    begin(p);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? palette.inkSoft : palette.accent);
    QPainterPath arrow;
    arrow.moveTo(4, 3);
    arrow.lineTo(13, 8);
    arrow.lineTo(4, 13);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void drawCheckBoxMark(QImage& image)
{
    QPainter p(&image);
    begin(p);
    p.setPen(QPen(palette.inkSoft, 1));
    p.setBrush(palette.markBack);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    p.setPen(QPen(palette.right, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
}

void drawAnswerPicture(QImage& image, bool right)
{
    QPainter p(&image);
    begin(p);
    const QColor colour = right ? palette.right : palette.wrong;
    p.fillRect(image.rect(), right ? palette.rightBack : palette.wrongBack);
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, image.width() - 4, image.height() - 4), 10, 10);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(38, 37.5), 24, 24);
    p.setPen(QPen(palette.glyph, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        p.drawPolyline(QPolygonF({QPointF(27, 38), QPointF(35, 47), QPointF(50, 28)}));
    } else {
        p.drawLine(QPointF(29, 28.5), QPointF(47, 46.5));
        p.drawLine(QPointF(47, 28.5), QPointF(29, 46.5));
    }
    const QString text = right ? "Правильно!" : "Неправильно";
    p.setPen(colour);
    p.setFont(fittingFont(text, 24, image.width() - 80, true));
    p.drawText(QRectF(68, 0, image.width() - 74, image.height()), Qt::AlignVCenter | Qt::AlignHCenter, text);
}

// ---- Output ----

bool g_failed = false;

void saveJpeg(const QDir& dir, const QString& file, const QImage& image)
{
    if (!image.save(dir.filePath(file), "JPEG", 90)) {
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: picturegen <output folder> <font file>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    if (fontId < 0 || QFontDatabase::applicationFontFamilies(fontId).isEmpty()) {
        std::fprintf(stderr, "picturegen: cannot load the font %s\n", argv[2]);
        return 1;
    }
    g_family = QFontDatabase::applicationFontFamilies(fontId).first();
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "picturegen: cannot create %s\n", argv[1]);
        return 1;
    }

    saveJpeg(dir, "pic_background.jpg", make(800, 600, palette.paper, drawBackground));
    saveJpeg(dir, "pic_intro.jpg", make(800, 600, palette.accentDark, drawIntro));
    saveJpeg(dir, "pic_about_logo.jpg", make(450, 257, palette.accentDark, drawAboutLogo));
    for (int topic = 1; topic <= 8; ++topic) {
        for (int state = 1; state <= 3; ++state) {
            QImage image = canvas(137, 161, palette.topic[topic]);
            drawTopicPicture(image, topic, state);
            saveJpeg(dir, QString("pic_image%1%2.jpg").arg(topic).arg(state), image);
        }
    }

    for (int hover = 0; hover <= 1; ++hover) {
        QImage expand = buttonFace(hover);
        drawExpandGlyph(expand);
        saveBmp(dir, QString("bmp_fsarrow%1.bmp").arg(1 + hover), expand);
        QImage restore = buttonFace(hover);
        drawRestoreGlyph(restore);
        saveBmp(dir, QString("bmp_fsarrow%1.bmp").arg(3 + hover), restore);
        QImage close = buttonFace(hover);
        drawCloseGlyph(close);
        saveBmp(dir, QString("bmp_exitb%1.bmp").arg(1 + hover), close);
    }
    QImage about = buttonFace(false);
    drawInfoGlyph(about);
    saveBmp(dir, "bmp_aboutb1.bmp", about);
    saveBmp(dir, "bmp_dialogbackground.bmp", make(330, 95, palette.panel, drawDialogBackground));
    saveBmp(dir, "bmp_arrow.bmp", make(16, 16, palette.markBack, [](QImage& i) { drawArrowMark(i, false); }));
    saveBmp(dir, "bmp_arrow2.bmp", make(16, 16, palette.markBack, [](QImage& i) { drawArrowMark(i, true); }));
    saveBmp(dir, "bmp_checkbox.bmp", make(16, 16, palette.markBack, drawCheckBoxMark));
    saveBmp(dir, "bmp_trueanswer.bmp", make(224, 75, palette.rightBack, [](QImage& i) { drawAnswerPicture(i, true); }));
    saveBmp(dir, "bmp_falseanswer.bmp",
            make(224, 75, palette.wrongBack, [](QImage& i) { drawAnswerPicture(i, false); }));
    return g_failed ? 1 : 0;
}
