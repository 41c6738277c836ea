#pragma once

#include "ui/events.h"

// The base of the windowless controls: it never takes the keyboard focus, paints over its parent
// without a background of its own, and follows Windows' mouse and click rules.

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace ui {

class TGraphicControl : public QWidget
{
    Q_OBJECT

public:
    explicit TGraphicControl(QWidget* parent = nullptr);

    // Raised for a left press and a left release inside, before MouseUp; a double click's second
    // press does not start a click.
    TNotifyEvent OnClick;
    // Raised by the base MouseDown and MouseUp.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The font is the widget's font (taken over from the parent until set); its colour is the
    // palette's window-text colour, likewise taken over.
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // Shows cursor number of the application's cursor table over the control.
    void SetCursorNumber(int number);

    // Runs the click handling as a left click does.
    void PerformClick() { Click(); }

protected:
    // Paints the control; the base paints nothing.
    virtual void Paint(QPainter& painter);
    virtual void Click();
    // Press and release of any button, with the point in control coordinates; a release goes to the
    // control that took the press, wherever the pointer is.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The pointer has entered or left the control.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // The font or its colour changed; the base repaints.
    virtual void FontChanged();

    // Off for controls that raise OnClick themselves.
    bool ClickEvents = true;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_clicked = false;
    quint64 m_lastPressTime = ~quint64(0);
};

} // namespace ui
