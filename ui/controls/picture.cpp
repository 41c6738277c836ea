/*
 * Holds one graphic with its kind, an optional key colour taken from a larger bitmap, and a
 * transparency flag, and builds the image painting uses only when asked. Every change to what is
 * drawn goes through Changed, which drops the cached drawable and calls OnChange. Drawable
 * rebuilds the cache on first use and keys out one colour only for a transparent bitmap.
 */
#include "ui/controls/picture.h"

namespace ui {

void TPicture::SetGraphic(const QImage& graphic, TGraphicKind kind)
{
    m_graphic = graphic;
    m_kind = kind;
    // A plain graphic keys on its own bottom-left pixel, so a key colour left from an earlier cut
    // bitmap has to go.
    m_cutFrom.reset();
    Changed();
}

void TPicture::SetCutBitmap(const QImage& part, QRgb bottomLeft)
{
    m_graphic = part;
    m_kind = TGraphicKind::Bitmap;
    m_cutFrom = bottomLeft;
    Changed();
}

void TPicture::Assign(const TPicture& other)
{
    if (&other == this) {
        return;
    }
    m_graphic = other.m_graphic;
    m_kind = other.m_kind;
    m_cutFrom = other.m_cutFrom;
    m_transparent = other.m_transparent;
    Changed();
}

void TPicture::Clear()
{
    m_graphic = QImage();
    m_cutFrom.reset();
    Changed();
}

void TPicture::SetTransparent(bool transparent)
{
    if (transparent == m_transparent) {
        return;
    }
    m_transparent = transparent;
    // Without a graphic the drawable is empty either way, so the owner is not told.
    if (!Empty()) {
        Changed();
    }
}

QImage TPicture::Drawable() const
{
    if (!m_drawableValid) {
        const bool seeThrough = m_transparent && m_kind == TGraphicKind::Bitmap;
        m_drawable = seeThrough ? WithoutBottomLeftColour(m_graphic, m_cutFrom) : m_graphic;
        m_drawableValid = true;
    }
    return m_drawable;
}

void TPicture::Changed()
{
    m_drawableValid = false;
    m_drawable = QImage();
    if (OnChange) {
        OnChange();
    }
}

QImage WithoutBottomLeftColour(const QImage& image, std::optional<QRgb> colour)
{
    if (image.isNull()) {
        return image;
    }
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to full on the key and on each compared pixel, so a colour matches whatever
    // its alpha: a key 0x00ff00ff and a pixel 0x80ff00ff both become 0xffff00ff.
    const QRgb key = colour.value_or(result.pixel(0, result.height() - 1)) | 0xff000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] | 0xff000000u) == key) {
                line[x] = 0;
            }
        }
    }
    return result;
}

} // namespace ui
