#pragma once

// A picture that holds one graphic and tells its owner when it changes (TPicture).
// The owner's notification can be detached and re-attached around changes it makes itself.

#include <QImage>

#include <functional>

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
    // Takes a copy of other's graphic, kind and transparency (not its notification).
    void Assign(const TPicture& other);
    void Clear();

    // The graphic's transparency: pixels of its bottom-left pixel's colour are not drawn. Raises
    // OnChange when it changes and there is a graphic.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    // What painting shows: the graphic, see-through where transparency applies.
    QImage Drawable() const;

    std::function<void()> OnChange;

private:
    void Changed();

    QImage m_graphic;
    TGraphicKind m_kind = TGraphicKind::Bitmap;
    bool m_transparent = false;
    mutable QImage m_drawable;
    mutable bool m_drawableValid = false;
};

// image with every pixel of its bottom-left pixel's colour made fully see-through.
QImage WithoutBottomLeftColour(const QImage& image);

} // namespace ui
