#pragma once

// TSeSkinForm: the skinned frame of a top-level window (a QWidget, QMainWindow or QDialog).
//
// Attached to a window, it makes the window frameless and hosts a client widget, Client(), inside a
// painted frame: a border and a caption bar with the system-menu icon, the caption and the minimize
// and close buttons that BorderIcons allow. The window's screens and controls are children of
// Client() placed in client coordinates, so the client area is exactly the form's layout area.
// With Active off the frame disappears and Client() fills the whole window (full-screen mode).
// Switching Active keeps the client size: the window grows or shrinks around it. Size the window
// through SetClientSize; a window resized otherwise passes the change on to the client.
//
// The close button and the system menu's close item call QWidget::close() on the window, so its
// closeEvent can refuse. When the window is shown a short effect picked at random plays
// ("[ RANDOM ] - Random selection"); it never blocks and can be switched off process-wide.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QMenu;
class QVariantAnimation;
class QWidget;

namespace ui {

class TSeSkinEngine;
class TSeSkinObject;
class TSeSkinFrame;

class TSeSkinForm : public QObject
{
    Q_OBJECT
public:
    // Frame icons, combined as flags.
    using TBorderIcons = unsigned;
    static constexpr TBorderIcons kbiSystemMenu = 0x1;
    static constexpr TBorderIcons kbiMinimize = 0x2;
    static constexpr TBorderIcons kbiMaximize = 0x4;
    static constexpr TBorderIcons kbiClose = 0x8;

    // The frame belongs to form (a top-level widget) and is destroyed with it.
    explicit TSeSkinForm(QWidget* form, TSeSkinEngine* engine = nullptr);

    QWidget* Form() const { return m_form; }
    // The client area: parent of everything the window shows.
    QWidget* Client() const { return m_client; }

    void SetActive(bool active);
    bool Active() const { return m_active; }

    // Sizes the window so that its client area has this size.
    void SetClientSize(const QSize& size);
    QSize ClientSize() const;

    // The caption in the caption bar; empty = the window's title.
    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetBorderIcons(TBorderIcons icons);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    // Whether dragging the caption bar moves the window.
    void SetMovable(bool movable) { m_movable = movable; }
    bool Movable() const { return m_movable; }

    void SetSkinEngine(TSeSkinEngine* engine);
    TSeSkinEngine* SkinEngine() const;
    void SetSkinObject(const QString& name);
    const QString& SkinObject() const { return m_skinObject; }

    // Parts of the frame in window coordinates (empty when not shown).
    QRect CaptionRect() const;
    QRect IconRect() const;
    QRect MinimizeButtonRect() const;
    QRect CloseButtonRect() const;

    // The system menu with what the icons allow ("Свернуть", "Закрыть"); made anew on each call,
    // owned by the caller.
    QMenu* CreateSystemMenu();

    // The show effect for every frame of the process; tests switch it off.
    static void SetAnimationEnabled(bool enabled);
    static bool AnimationEnabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TSeSkinFrame;

    const TSeSkinObject& Skin() const;
    int BorderWidth() const;
    int CaptionHeight() const;
    void Layout();
    void StartShowEffect();

    QWidget* m_form;
    QWidget* m_client;
    TSeSkinFrame* m_frame;
    QPointer<TSeSkinEngine> m_engine;
    QMetaObject::Connection m_engineConnection;
    QString m_skinObject = QStringLiteral("Form");
    QString m_caption;
    TBorderIcons m_borderIcons = kbiSystemMenu | kbiMinimize | kbiClose;
    bool m_active = true;
    bool m_movable = true;
    QPointer<QVariantAnimation> m_effect;
};

} // namespace ui
