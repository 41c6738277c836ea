// Draws the launcher's pictures: the start screen as a 24-bit .bmp in the program folder, and the two
// button glyphs as a C++ source that embeds them (24-bit .bmp files, also written beside it).
// Usage: generate_art <program folder> <glyph folder> <regular font file> <bold font file>

#include "tools/artwork/artwork.h"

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
#include <QString>

#include <cstdio>

namespace {

constexpr int kWidth = 791;
constexpr int kHeight = 633;
// The colour the launcher does not draw: it must be the bottom-left pixel, and nowhere inside the card.
const QColor kKeyColour(255, 0, 255);
// The strip's colour, which the glyphs' backgrounds must match.
const QColor kStripColour(21, 21, 21);

// The start screen: the dusk of the game's intro on a card, with the game's name and its eight topics.
// The card sits on the key colour, so that its margin and rounded corners show the launcher's black
// window. Its bottom 46 rows lie behind the strip.
QImage drawStartScreen()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);

    const QRectF card(14, 14, kWidth - 28, kHeight - 14 - 8);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 28, 28);

    QPainter p(&image);
    artwork::begin(p);
    p.setClipPath(cardPath);
    artwork::drawDusk(p, card, 440, 260);
    artwork::drawTopicArc(p, QPointF(kWidth / 2.0, 450), 340, 166, 14, 38);

    p.setFont(artwork::font(300, true));
    p.setPen(QColor(255, 230, 180, 36));
    p.drawText(QRectF(0, 40, kWidth, 420), Qt::AlignCenter, QStringLiteral("?"));
    artwork::shadowedText(p, QRectF(0, 150, kWidth, 150), QStringLiteral("Квелор"), artwork::font(104, true),
                          artwork::palette.titleText, QColor(50, 18, 14, 150), 4);
    p.setFont(artwork::font(30));
    p.setPen(artwork::palette.subtitleText);
    p.drawText(QRectF(0, 290, kWidth, 44), Qt::AlignCenter, QStringLiteral("викторина о культуре"));
    p.setPen(QPen(QColor(255, 218, 160, 150), 2));
    p.drawLine(QPointF(kWidth / 2.0 - 110, 344), QPointF(kWidth / 2.0 + 110, 344));
    artwork::shadowedText(p, QRectF(0, 480, kWidth, 50), QStringLiteral("Литература, живопись, театр, мифы и кухня"),
                          artwork::font(24, true), artwork::palette.titleText, QColor(20, 8, 6, 160), 2);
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
    p.setFont(artwork::fittingFont(words, pixelSize, width - 2, true));
    p.setPen(colour);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, words);
    p.end();
    // The bottom-left pixel decides what is see-through; it must stay the strip's colour.
    image.setPixel(0, height - 1, kStripColour.rgb());
    return image;
}

QByteArray bmpBytes(const QImage& image)
{
    return artwork::encoded(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return artwork::writeFile("generate_art", path, bytes);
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: generate_art <program folder> <glyph folder> <regular font> <bold font>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    artwork::g_regular = artwork::loadFamily(argv[3]);
    artwork::g_bold = artwork::loadFamily(argv[4]);
    if (artwork::g_regular.isEmpty() || artwork::g_bold.isEmpty()) {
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
