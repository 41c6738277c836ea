// Draws the launcher's pictures: the start screen as a 24-bit .bmp in the program folder, and the two
// button glyphs as a C++ source that embeds them (24-bit .bmp files, also written beside it).
// Usage: generate_art <program folder> <glyph folder> <title font file> <button font file>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int kWidth = 791;
constexpr int kHeight = 633;
// The colour the launcher does not draw: it must be the bottom-left pixel, and nowhere inside the card.
const QColor kKeyColour(255, 0, 255);
// The strip's colour, which the glyphs' backgrounds must match.
const QColor kStripColour(21, 21, 21);

QString g_titleFamily;
QString g_buttonFamily;

QFont fontOf(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The start screen: a warm card with the game's name, on the key colour, so that its margin and
// rounded corners show the launcher's black window.
QImage drawStartScreen()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);

    const QRectF card(14, 14, kWidth - 28, kHeight - 14 - 8);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 28, 28);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(cardPath);

    QLinearGradient sky(0, card.top(), 0, card.bottom());
    sky.setColorAt(0.0, QColor(74, 38, 30));
    sky.setColorAt(0.55, QColor(150, 78, 40));
    sky.setColorAt(1.0, QColor(214, 140, 62));
    p.fillRect(card, sky);

    // A low sun behind the name and a few soft lights around it.
    QRadialGradient sun(QPointF(kWidth / 2.0, 330), 330);
    sun.setColorAt(0.0, QColor(255, 214, 140, 170));
    sun.setColorAt(0.45, QColor(245, 170, 90, 70));
    sun.setColorAt(1.0, QColor(245, 170, 90, 0));
    p.fillRect(card, sun);
    struct Light
    {
        double x, y, r;
        int alpha;
    };
    const Light lights[] = {{110, 120, 60, 40}, {680, 90, 45, 35},  {620, 470, 80, 30}, {160, 430, 50, 35},
                            {380, 70, 25, 45},  {730, 300, 30, 40}, {60, 290, 22, 45},  {500, 520, 35, 30}};
    p.setPen(Qt::NoPen);
    for (const Light& light : lights) {
        QRadialGradient glow(QPointF(light.x, light.y), light.r);
        glow.setColorAt(0.0, QColor(255, 236, 190, light.alpha));
        glow.setColorAt(1.0, QColor(255, 236, 190, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(light.x, light.y), light.r, light.r);
    }

    // Gentle hills along the bottom, above the strip.
    QPainterPath hills;
    hills.moveTo(card.left(), 470);
    hills.cubicTo(200, 420, 330, 500, 470, 455);
    hills.cubicTo(590, 418, 700, 450, card.right(), 430);
    hills.lineTo(card.right(), card.bottom());
    hills.lineTo(card.left(), card.bottom());
    hills.closeSubpath();
    QLinearGradient hillShade(0, 420, 0, card.bottom());
    hillShade.setColorAt(0.0, QColor(96, 44, 28));
    hillShade.setColorAt(1.0, QColor(48, 22, 16));
    p.setBrush(hillShade);
    p.drawPath(hills);

    // The name, with a soft shadow, and the subtitle.
    const QString title = QStringLiteral("Квелор");
    const QFont titleFont = fontOf(g_titleFamily, 120, true);
    const QRectF titleRect(0, 170, kWidth, 170);
    p.setFont(titleFont);
    p.setPen(QColor(60, 24, 14, 150));
    p.drawText(titleRect.translated(4, 5), Qt::AlignCenter, title);
    p.setPen(QColor(255, 244, 220));
    p.drawText(titleRect, Qt::AlignCenter, title);

    p.setFont(fontOf(g_titleFamily, 30, false));
    p.setPen(QColor(255, 226, 170));
    p.drawText(QRectF(0, 335, kWidth, 50), Qt::AlignCenter, QStringLiteral("Викторина о культуре"));

    p.setPen(QPen(QColor(255, 226, 170, 160), 2));
    p.drawLine(QPointF(kWidth / 2.0 - 150, 395), QPointF(kWidth / 2.0 + 150, 395));
    p.end();

    // Everything outside the card becomes the key colour. The card's antialiased edge was drawn over
    // black, which is what the launcher shows around it.
    QImage outside(kWidth, kHeight, QImage::Format_RGB32);
    outside.fill(Qt::white);
    QPainter mask(&outside);
    mask.fillPath(cardPath, Qt::black);
    mask.end();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (outside.pixel(x, y) == qRgb(255, 255, 255)) {
                image.setPixel(x, y, kKeyColour.rgb());
            } else if (QColor(image.pixel(x, y)) == kKeyColour) {
                image.setPixel(x, y, qRgb(254, 0, 255));
            }
        }
    }
    return image;
}

// A button glyph: the words in colour on the strip's colour, centred.
QImage drawGlyph(int width, int height, const QString& words, const QColor& colour, int pixelSize)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kStripColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(fontOf(g_buttonFamily, pixelSize, true));
    p.setPen(colour);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, words);
    p.end();
    // The bottom-left pixel decides what is see-through; it must stay the strip's colour.
    image.setPixel(0, height - 1, kStripColour.rgb());
    return image;
}

QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "generate_art: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray cArray(const char* name, const QByteArray& bytes)
{
    QByteArray out = "const unsigned char " + QByteArray(name) + "[] = {";
    for (int i = 0; i < bytes.size(); ++i) {
        out += (i % 16 == 0) ? "\n    " : " ";
        out += QByteArray::number(static_cast<unsigned char>(bytes[i])) + ",";
    }
    return out + "\n};\n";
}

QString loadFamily(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "generate_art: cannot load font %s\n", file);
        return {};
    }
    return families.first();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: generate_art <program folder> <glyph folder> <title font> <button font>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    g_titleFamily = loadFamily(argv[3]);
    g_buttonFamily = loadFamily(argv[4]);
    if (g_titleFamily.isEmpty() || g_buttonFamily.isEmpty()) {
        return 1;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString glyphFolder = QString::fromLocal8Bit(argv[2]);

    const QByteArray exitGlyph = bmpBytes(drawGlyph(70, 27, QStringLiteral("Выход"), Qt::white, 18));
    const QByteArray startGlyph = bmpBytes(drawGlyph(113, 21, QStringLiteral("Начать Игру"), QColor(255, 221, 0), 15));

    QByteArray source = "// Generated by generate_art; do not edit.\n\n#include \"launcher/glyphs.h\"\n\n"
                        "namespace launcher {\n\nnamespace {\n\n";
    source += cArray("exitGlyph", exitGlyph) + "\n" + cArray("startGlyph", startGlyph);
    source += "\n} // namespace\n\n"
              "QByteArray ExitGlyphFile()\n{\n"
              "    return QByteArray::fromRawData(reinterpret_cast<const char*>(exitGlyph), sizeof exitGlyph);\n}\n\n"
              "QByteArray StartGlyphFile()\n{\n"
              "    return QByteArray::fromRawData(reinterpret_cast<const char*>(startGlyph), sizeof startGlyph);\n}\n\n"
              "} // namespace launcher\n";

    const bool ok = writeFile(programFolder + "/start_screen.bmp", bmpBytes(drawStartScreen())) &&
                    writeFile(glyphFolder + "/exit_glyph.bmp", exitGlyph) &&
                    writeFile(glyphFolder + "/start_glyph.bmp", startGlyph) &&
                    writeFile(glyphFolder + "/launcher_glyphs.cpp", source);
    return ok ? 0 : 1;
}
