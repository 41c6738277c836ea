#pragma once

// A plain panel without bevel or caption: a child window filled with its colour.

#include <QColor>
#include <QWidget>

class TPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

    QColor Color() const;
    void SetColor(const QColor& color);
};
