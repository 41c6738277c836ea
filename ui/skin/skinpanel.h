#pragma once

// TSeSkinPanel: the roll-up panel. A caption bar 22 pixels high across its top carries the caption
// and a roll button; rolled, the panel is only its caption bar. Children are placed by the caller in
// panel coordinates below the caption bar (y >= 22).
//
// Cursors: the panel's own QWidget::setCursor covers its body; CaptionBar() and RollButton() are
// widgets of their own, so their cursors are set on them.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ui {

class TSeSkinEngine;
class TSeSkinObject;

class TSeSkinPanel : public QWidget
{
    Q_OBJECT
public:
    // Height of the caption bar, and of a rolled panel.
    static constexpr int CaptionBarHeight = 22;

    explicit TSeSkinPanel(QWidget* parent = nullptr);

    void SetSkinEngine(TSeSkinEngine* engine);
    TSeSkinEngine* SkinEngine() const;
    void SetSkinObject(const QString& name);
    const QString& SkinObject() const { return m_skinObject; }

    // Rolled = collapsed to the caption bar. Setting the value it has does nothing. A new value
    // raises OnBeforeRoll, changes the height in one step (CaptionBarHeight or NormalHeight), stores
    // the value and raises OnRollup. Handlers may set Rolled of other panels; their events run nested.
    void SetRolled(bool rolled);
    bool Rolled() const { return m_rolled; }
    // The height when open: the present height while open, the remembered one while rolled.
    void SetNormalHeight(int height);
    int NormalHeight() const;

    void SetTop(int top) { move(x(), top); }
    int Top() const { return y(); }

    // The body colour; unset = the skin's.
    void SetColor(const QColor& color);
    QColor Color() const;
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }
    void SetCaptionFont(const QFont& font);
    const QFont& CaptionFont() const { return m_captionFont; }
    // The caption text colour; unset = the skin's (navy in "Steel").
    void SetCaptionFontColor(const QColor& color);
    QColor CaptionFontColor() const;
    void SetBorderWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void SetBevelWidth(int width);
    int BevelWidth() const { return m_bevelWidth; }
    void SetShowRollButton(bool show);
    bool ShowRollButton() const { return m_showRollButton; }

    // The area below the caption bar inside the bevel and border.
    QRect ClientRect() const;
    QWidget* CaptionBar() const { return m_captionBar; }
    QWidget* RollButton() const { return m_rollButton; }

    std::function<void(QObject* Sender)> OnBeforeRoll;
    std::function<void(QObject* Sender)> OnRollup;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TSeSkinPanelCaption;
    friend class TSeSkinPanelButton;

    const TSeSkinObject& Skin() const;
    void LayoutCaption();

    QPointer<TSeSkinEngine> m_engine;
    QMetaObject::Connection m_engineConnection;
    QString m_skinObject = QStringLiteral("Panel");
    bool m_rolled = false;
    int m_normalHeight = 0;
    std::optional<QColor> m_color;
    QString m_caption;
    QFont m_captionFont;
    std::optional<QColor> m_captionFontColor;
    int m_borderWidth = 3;
    int m_bevelWidth = 1;
    bool m_showRollButton = true;
    QWidget* m_captionBar = nullptr;
    QWidget* m_rollButton = nullptr;
};

} // namespace ui
