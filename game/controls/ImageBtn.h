#pragma once

// A windowless button drawn from three pictures (normal, pointer over it, pressed) that can shift
// while pressed, play a sound when the pointer enters and on every press, and work as a push button
// or as a toggle. Its click is the image control's OnClick.

#include "platform/resourcelib/resourcelib.h"
#include "ui/controls/image.h"
#include "ui/controls/picture.h"

class TImageBtn : public ui::TImage
{
    Q_OBJECT

public:
    explicit TImageBtn(QWidget* parent = nullptr);

    // Added to Left and Top while pressed in push mode.
    int movX = 0;
    int movY = 0;
    // Loaded WAVE resources; 0 plays nothing.
    platform::HGLOBAL HSoundOver = 0;
    platform::HGLOBAL HSoundClick = 0;
    // Toggle mode: a press flips Down; neither a release nor the pointer leaving clears it.
    bool isDown = false;
    // Called after the pointer has entered or left, once the button shows its new state.
    ui::TNotifyEvent OnMouseEnter;
    ui::TNotifyEvent OnMouseLeave;

    const ui::TPicture& PicUp() const { return m_picUp; }
    const ui::TPicture& PicFocused() const { return m_picFocused; }
    const ui::TPicture& PicDown() const { return m_picDown; }
    // Takes a copy of picture and shows it at once, whatever the state, until the next paint.
    void SetPicUp(const ui::TPicture& picture);
    // Take a copy of picture; the display changes at the next paint.
    void SetPicFocused(const ui::TPicture& picture);
    void SetPicDown(const ui::TPicture& picture);

    bool Down() const { return m_down; }
    // Clearing Down moves the button back by (movX, movY) in either mode, setting it moves nothing.
    void SetDown(bool down);

    bool MouseInside() const { return m_mouseInside; }

protected:
    // Shows the picture of the state: pressed, else pointer over it, else normal.
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void MoveBy(int dx, int dy);

    ui::TPicture m_picUp;
    ui::TPicture m_picFocused;
    ui::TPicture m_picDown;
    bool m_mouseInside = false;
    bool m_down = false;
};
