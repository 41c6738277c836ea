// Draws the program icon that the game and the launcher share: a "?" in the title's cream over the
// dusk of the title pictures, on a rounded tile. Each size is drawn on its own, so the small ones keep
// clean edges instead of being scaled down. Writes icon_<size>.png and a C++ source that embeds them.
// Usage: icongen <output folder> <bold font file>

#include "tools/artwork/artwork.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128};

// The "?" as an outline, centred on centre and scaled to the given cap height.
QPainterPath questionMark(const QPointF& centre, double height)
{
    QPainterPath glyph;
    glyph.addText(0, 0, artwork::font(200, true), QStringLiteral("?"));
    const QRectF box = glyph.boundingRect();
    const double scale = height / box.height();
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    return place.map(glyph);
}

// The dusk of the title pictures, simplified to what still reads at icon sizes: the sky with the low
// sun's glow, and from 32 pixels on the hills, from 48 on a few stars.
void drawSky(QPainter& p, const QRectF& r, int size)
{
    const artwork::Palette& c = artwork::palette;
    // Below 32 pixels the sky stays darker, so the light mark keeps its contrast down to its dot.
    const bool small = size < 32;
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0.0, c.duskTop);
    sky.setColorAt(small ? 1.0 : 0.55, c.duskMiddle);
    if (!small) {
        sky.setColorAt(1.0, c.duskLow);
    }
    p.fillRect(r, sky);
    QRadialGradient sun(QPointF(r.center().x(), r.top() + r.height() * 0.8), r.width() * 0.6);
    sun.setColorAt(0.0, QColor(255, 214, 140, small ? 110 : 170));
    sun.setColorAt(0.5, QColor(245, 170, 90, 70));
    sun.setColorAt(1.0, QColor(245, 170, 90, 0));
    p.fillRect(r, sun);
    if (size >= 48) {
        p.setPen(Qt::NoPen);
        const QPointF stars[] = {{0.16, 0.14}, {0.3, 0.3}, {0.78, 0.12}, {0.86, 0.34}, {0.62, 0.2}, {0.12, 0.42}};
        for (const QPointF& at : stars) {
            p.setBrush(QColor(255, 236, 200, 150));
            p.drawEllipse(QPointF(r.left() + at.x() * r.width(), r.top() + at.y() * r.height()), r.width() / 70.0,
                          r.width() / 70.0);
        }
    }
    if (small) {
        return;
    }
    const double w = r.width();
    const double h = r.height();
    QPainterPath far;
    far.moveTo(r.left(), r.top() + h * 0.8);
    far.cubicTo(r.left() + w * 0.3, r.top() + h * 0.7, r.left() + w * 0.55, r.top() + h * 0.84, r.right(),
                r.top() + h * 0.74);
    far.lineTo(r.bottomRight());
    far.lineTo(r.bottomLeft());
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(artwork::withAlpha(c.hill.lighter(125), 210));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), r.top() + h * 0.88);
    near.cubicTo(r.left() + w * 0.35, r.top() + h * 0.8, r.left() + w * 0.7, r.top() + h * 0.92, r.right(),
                 r.top() + h * 0.84);
    near.lineTo(r.bottomRight());
    near.lineTo(r.bottomLeft());
    near.closeSubpath();
    QLinearGradient shade(0, r.top() + h * 0.8, 0, r.bottom());
    shade.setColorAt(0, c.hill);
    shade.setColorAt(1, c.hillDark);
    p.setBrush(shade);
    p.drawPath(near);
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    artwork::begin(p);

    const double s = size;
    // Small sizes use the whole square; large ones leave a margin, as desktop icons do.
    const double margin = size <= 24 ? 0 : s / 32.0;
    const QRectF tile(margin, margin, s - 2 * margin, s - 2 * margin);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, tile.width() * 0.22, tile.width() * 0.22);

    p.save();
    p.setClipPath(tilePath);
    drawSky(p, tile, size);
    p.restore();

    // A thin gold rim, as the medallions of the topics have.
    if (size >= 32) {
        const double rim = s / 40.0;
        p.setPen(QPen(artwork::withAlpha(artwork::palette.goldLight, 170), rim));
        p.setBrush(Qt::NoBrush);
        const QRectF inner = tile.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);
        p.drawRoundedRect(inner, inner.width() * 0.21, inner.width() * 0.21);
    }

    // The mark, thickened a little at the small sizes so that its strokes stay solid.
    const QPointF centre(s / 2.0, s / 2.0);
    const double height = s * (size <= 24 ? 0.8 : 0.66);
    const QPainterPath mark = questionMark(centre, height);
    const double thicken = size <= 24 ? s * 0.035 : s * 0.015;
    const QColor shadow(40, 14, 12, 150);
    p.setPen(QPen(shadow, thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shadow);
    p.drawPath(mark.translated(s / 48.0 + 0.5, s / 40.0 + 0.5));
    QLinearGradient cream(0, centre.y() - height / 2, 0, centre.y() + height / 2);
    cream.setColorAt(0.0, artwork::palette.titleText);
    cream.setColorAt(1.0, size <= 24 ? artwork::palette.titleText : QColor(255, 232, 190));
    p.setPen(QPen(QBrush(cream), thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cream);
    p.drawPath(mark);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngBytes(const QImage& image)
{
    return artwork::encoded(image, "PNG");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return artwork::writeFile("icongen", path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen <output folder> <bold font>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    artwork::g_bold = artwork::loadFamily(argv[2]);
    if (artwork::g_bold.isEmpty()) {
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // The pictures go into the programs as premultiplied pixels, not PNG: decoding PNG at start-up would
    // load Qt's image format plugins before the first screen shows. The PNG files are for looking at.
    QByteArray source = "// Generated by icongen; do not edit.\n\n#include \"media/icon/programicon.h\"\n\n"
                        "#include <cstdint>\n\nnamespace media {\n\nnamespace {\n\n";
    QByteArray list;
    for (const int size : kSizes) {
        const QImage image = drawIcon(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!writeFile(folder + QStringLiteral("/icon_%1.png").arg(size), pngBytes(image))) {
            return 1;
        }
        const QByteArray name = "icon" + QByteArray::number(size);
        source += "const std::uint32_t " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                source += ((y * size + x) % 8 == 0) ? "\n    " : " ";
                source += "0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
            }
        }
        source += "\n};\n\n";
        const QByteArray side = QByteArray::number(size);
        list += "        QImage(reinterpret_cast<const uchar*>(" + name + "), " + side + ", " + side + ", " +
                QByteArray::number(size * 4) + ", QImage::Format_ARGB32_Premultiplied),\n";
    }
    source += "} // namespace\n\nQList<QImage> ProgramIconImages()\n{\n    return {\n" + list +
              "    };\n}\n\n} // namespace media\n";
    return writeFile(folder + "/program_icon_files.cpp", source) ? 0 : 1;
}
