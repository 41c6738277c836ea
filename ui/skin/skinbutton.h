#pragma once

#include "ui/events.h"

// TSeSkinButton: a push button painted through the skin object "Button" of its skin engine, with a
// caption, an optional glyph, a modal result and settable handlers taking the sender.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace ui {

class TSeSkinEngine;

class TSeSkinButton : public QWidget
{
    Q_OBJECT
public:
    enum class TState
    {
        Normal,
        Hot,
        Pressed,
        Disabled,
    };

    explicit TSeSkinButton(QWidget* parent = nullptr);

    // The skin engine to paint with; none = TSeSkinEngine::Default().
    void SetSkinEngine(TSeSkinEngine* engine);
    TSeSkinEngine* SkinEngine() const;
    // The skin object painted with ("Button").
    void SetSkinObject(const QString& name);
    const QString& SkinObject() const { return m_skinObject; }

    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }
    // The glyph is copied; its bottom-left pixel's colour is transparent. Drawn centred.
    void SetGlyph(const QImage& glyph);
    const QImage& Glyph() const { return m_glyph; }
    // The hint shows as the tooltip.
    void SetHint(const QString& hint) { setToolTip(hint); }
    QString Hint() const { return toolTip(); }
    void SetFontColor(const QColor& color);
    const QColor& FontColor() const { return m_fontColor; }
    // Non-zero: a click ends the modal QDialog this button sits in with this result (after OnClick).
    void SetModalResult(int result) { m_modalResult = result; }
    int ModalResult() const { return m_modalResult; }

    // A click made by the program: the same as one made with the mouse.
    void Click();

    // The look the button shows now.
    TState State() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<TSeSkinEngine> m_engine;
    QMetaObject::Connection m_engineConnection;
    QString m_skinObject = QStringLiteral("Button");
    QString m_caption;
    QImage m_glyph;
    QColor m_fontColor = Qt::black;
    int m_modalResult = 0;
    bool m_hot = false;
    bool m_mouseDown = false;
    bool m_pressedInside = false;
};

} // namespace ui
