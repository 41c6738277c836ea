#pragma once

// The image control: shows its picture unscaled from the top-left corner, stretched or centred,
// optionally transparent, optionally sized to the picture.

#include "ui/controls/graphiccontrol.h"
#include "ui/controls/picture.h"

namespace ui {

class TImage : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // The shown picture. Its OnChange is this control's change handling (autosize, transparency,
    // repaint); a subclass that swaps the picture while painting detaches it meanwhile.
    TPicture& Picture() { return m_picture; }
    const TPicture& Picture() const { return m_picture; }

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    // Pixels of the bitmap's bottom-left pixel's colour are not drawn.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    // Sized to the picture whenever the picture changes.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

protected:
    // Draws the picture as the settings say.
    void Paint(QPainter& painter) override;
    // The picture's change notification.
    virtual void PictureChanged();

private:
    TPicture m_picture;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_autoSize = false;
    bool m_drawing = false;
};

} // namespace ui
