/*
 * A child widget filled wholly with one colour, which it keeps as the Window role of its own
 * palette.
 */
#include "launcher/panel.h"

#include <QPalette>

TPanel::TPanel(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

QColor TPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void TPanel::SetColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::Window, color);
    setPalette(changed);
}
