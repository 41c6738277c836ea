#pragma once

// The speed button: a windowless button with a glyph (see-through where it has its bottom-left
// pixel's colour) and a caption, centred together. Flat, it shows no border until the pointer is
// over it. A left press and release inside raise OnClick, double clicks included.

#include "ui/controls/graphiccontrol.h"

#include <QImage>
#include <QString>

namespace ui {

class TSpeedButton : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    const QImage& Glyph() const { return m_glyph; }
    void SetGlyph(const QImage& glyph);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Shown as a tooltip.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }

    // The pointer is over the button; it is held down.
    bool MouseInControl() const { return m_mouseInControl; }
    bool IsDown() const { return m_down; }

protected:
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    bool m_flat = false;
    QImage m_glyph;
    QImage m_shownGlyph;
    QString m_caption;
    bool m_mouseInControl = false;
    bool m_down = false;
};

} // namespace ui
