/*
 * Keeps a picture button's state in m_down and m_mouseInside. Presses, releases and pointer moves
 * change that state, play the set sounds, shift the button by (movX, movY) in push mode and
 * repaint. Paint then copies the picture for the state into the image control's own picture and
 * lets the image draw it.
 */
#include "game/controls/ImageBtn.h"

#include "game/shared/globals.h"

#include <QPointer>

#include <functional>
#include <utility>

TImageBtn::TImageBtn(QWidget* parent)
    : TImage(parent)
{}

void TImageBtn::SetPicUp(const ui::TPicture& picture)
{
    m_picUp.Assign(picture);
    Picture().Assign(m_picUp);
}

void TImageBtn::SetPicFocused(const ui::TPicture& picture)
{
    m_picFocused.Assign(picture);
}

void TImageBtn::SetPicDown(const ui::TPicture& picture)
{
    m_picDown.Assign(picture);
}

void TImageBtn::SetDown(bool down)
{
    if (down == m_down) {
        return;
    }
    m_down = down;
    if (!down) {
        MoveBy(-movX, -movY);
    }
    repaint();
}

void TImageBtn::Paint(QPainter& painter)
{
    // The swap must not reach the image's change handling, which would ask for yet another paint.
    struct Detached
    {
        ui::TPicture& picture;
        std::function<void()> saved;
        // The destructor puts the saved handler back however Paint leaves, an exception included.
        ~Detached() { picture.OnChange = std::move(saved); }
    } detached{Picture(), std::exchange(Picture().OnChange, nullptr)};

    const ui::TPicture& shown = m_down ? m_picDown : (m_mouseInside ? m_picFocused : m_picUp);
    Picture().Assign(shown);
    if (!Picture().Empty()) {
        Picture().SetTransparent(Transparent());
    }
    TImage::Paint(painter);
}

void TImageBtn::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The base handler may run OnClick, which can destroy the button; the QPointer is then null,
    // so no member is touched afterwards.
    const QPointer<TImageBtn> alive(this);
    TImage::MouseDown(button, shift, x, y);
    if (!alive) {
        return;
    }
    if (HSoundClick != 0) {
        PlayWaveResource(HSoundClick);
    }
    // A toggle flips without moving. In push mode only a button not yet down is pressed and
    // shifted, so a repeated press cannot shift it twice.
    if (isDown) {
        m_down = !m_down;
        repaint();
    } else if (!m_down) {
        m_down = true;
        MoveBy(movX, movY);
        repaint();
    }
}

void TImageBtn::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // A release outside the client area is ignored, base handler included; a pushed button then
    // stays down until the pointer leaves.
    if (x < 0 || x >= width() || y < 0 || y >= height()) {
        return;
    }
    const QPointer<TImageBtn> alive(this);
    TImage::MouseUp(button, shift, x, y);
    if (!alive) {
        return;
    }
    if (m_down && !isDown) {
        m_down = false;
        update();
        MoveBy(-movX, -movY);
    }
}

void TImageBtn::MouseEnter()
{
    if (HSoundOver != 0 && !m_down) {
        PlayWaveResource(HSoundOver);
    }
    m_mouseInside = true;
    repaint();
    if (OnMouseEnter) {
        OnMouseEnter(this);
    }
}

void TImageBtn::MouseLeave()
{
    m_mouseInside = false;
    // Leaving releases a pushed push button and moves it back; a toggle keeps its state.
    if (!isDown && m_down) {
        m_down = false;
        MoveBy(-movX, -movY);
    }
    repaint();
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}

void TImageBtn::MoveBy(int dx, int dy)
{
    move(x() + dx, y() + dy);
}
