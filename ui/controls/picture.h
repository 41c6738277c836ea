#pragma once

// A picture that holds one graphic and tells its owner when it changes (TPicture).
// The owner's notification can be detached and re-attached around changes it makes itself.

#include <QImage>

#include <functional>
#include <optional>

namespace ui {

// Only bitmaps can be drawn transparently; a JPEG graphic always shows whole.
enum class TGraphicKind
{
    Bitmap,
    Jpeg
};

class TPicture
{
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    bool Empty() const { return m_graphic.isNull(); }
    int Width() const { return m_graphic.width(); }
    int Height() const { return m_graphic.height(); }
    const QImage& Graphic() const { return m_graphic; }
    TGraphicKind Kind() const { return m_kind; }

    // Each raises OnChange.
    void SetGraphic(const QImage& graphic, TGraphicKind kind = TGraphicKind::Bitmap);
    // A bitmap cut from a larger one, whose bottom-left pixel's colour its transparency keys on.
    void SetCutBitmap(const QImage& part, QRgb bottomLeft);
    // Takes a copy of other's graphic, kind and transparency (not its notification).
    void Assign(const TPicture& other);
    void Clear();

    // The graphic's transparency: pixels of its bottom-left pixel's colour (for a cut bitmap, the whole
    // bitmap's) are not drawn. Raises OnChange when it changes and there is a graphic.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    // What painting shows: the graphic, see-through where transparency applies.
    QImage Drawable() const;

    std::function<void()> OnChange;

private:
    void Changed();

    QImage m_graphic;
    TGraphicKind m_kind = TGraphicKind::Bitmap;
    std::optional<QRgb> m_cutFrom; // a cut bitmap's bottom-left colour
    bool m_transparent = false;
    mutable QImage m_drawable;
    mutable bool m_drawableValid = false;
};

// image with every pixel of colour, by default its bottom-left pixel's, made fully see-through.
QImage WithoutBottomLeftColour(const QImage& image, std::optional<QRgb> colour = std::nullopt);

} // namespace ui
