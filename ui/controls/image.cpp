/*
 * Shows a TPicture and reacts to its OnChange through PictureChanged. PictureChanged resizes the
 * control under AutoSize, pushes the control's transparency into the picture and schedules a
 * repaint. While Paint runs, m_drawing suppresses that repaint, so a change notified during
 * painting does not request another paint.
 */
#include "ui/controls/image.h"

#include <QPainter>

namespace ui {

TImage::TImage(QWidget* parent)
    : TGraphicControl(parent)
{
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetStretch(bool stretch)
{
    if (stretch != m_stretch) {
        m_stretch = stretch;
        update();
    }
}

void TImage::SetCenter(bool center)
{
    if (center != m_center) {
        m_center = center;
        update();
    }
}

void TImage::SetTransparent(bool transparent)
{
    if (transparent != m_transparent) {
        m_transparent = transparent;
        PictureChanged();
    }
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (autoSize) {
        // Turning AutoSize off keeps the current size.
        PictureChanged();
    }
}

void TImage::PictureChanged()
{
    if (m_autoSize && m_picture.Width() > 0 && m_picture.Height() > 0) {
        resize(m_picture.Width(), m_picture.Height());
    }
    // The control's setting decides the graphic's transparency; a change comes back here once.
    if (!m_picture.Empty()) {
        m_picture.SetTransparent(m_transparent);
    }
    if (!m_drawing) {
        update();
    }
}

void TImage::Paint(QPainter& painter)
{
    if (m_picture.Empty()) {
        return;
    }
    m_drawing = true;
    const QImage shown = m_picture.Drawable();
    if (m_stretch) {
        // Scales the picture to the control's whole rectangle, without keeping its aspect ratio.
        painter.drawImage(rect(), shown);
    } else if (m_center) {
        // For example, a 100x60 control with a 40x20 picture draws it at (30, 20); a larger
        // picture gets negative offsets and is cut off on both sides.
        painter.drawImage(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    } else {
        painter.drawImage(QPoint(0, 0), shown);
    }
    m_drawing = false;
}

} // namespace ui
