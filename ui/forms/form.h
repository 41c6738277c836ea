#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

enum TFormStyle
{
    fsNormal,
    fsMDIChild,
    fsMDIForm,
    fsStayOnTop
};

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

// The base of every screen and window of the game. A form starts hidden with a sizeable border, normal
// style and normal state; its constructor builds the form's controls and FormCreate runs afterwards
// (see CreateForm), so a failing creation handler still leaves the controls made before it.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    void SetWidth(int w) { resize(w, height()); }
    void SetHeight(int h) { resize(width(), h); }
    // The client area is the widget itself: a window frame lies outside it.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int w) { resize(w, height()); }
    void SetClientHeight(int h) { resize(width(), h); }

    // Puts a top-level form into the window manager's full-screen state (EWMH, through the window state)
    // or takes it out, and asks a compositor to leave the window to the server meanwhile, as games do.
    // Taking it out waits until a window manager that took the state has let it go: it restores the
    // geometry it kept, which must come before the caller's own.
    void SetFullScreenState(bool fullScreen);

protected:
    // The creation handler, run by CreateForm once the constructor has built the controls.
    virtual void FormCreate() {}
    // The destruction handler. A base destructor cannot reach a derived override, so a form that has
    // one calls it from its own destructor.
    virtual void FormDestroy() {}

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Records the border style and leaves the window's flags as they are, for a form whose frame is
    // drawn by a skin.
    void StoreBorderStyle(TFormBorderStyle style) { m_borderStyle = style; }

private:
    friend void RunFormCreate(TForm* form);

    // Window flags follow the border, style and state only for a top-level form; an embedded form
    // keeps the values for whoever checks them.
    void ApplyWindowFlags();
    // Gives the pointer to the control now under it after the window moved beneath a still pointer.
    void FollowPointer();

    TFormBorderStyle m_borderStyle = bsSizeable;
    TFormStyle m_formStyle = fsNormal;
    TWindowState m_windowState = wsNormal;
    bool m_followPointerPosted = false;
    // The window manager has reported the full-screen state.
    bool m_managedFullScreen = false;
};

// Runs the event loop without user input until done() holds or the time-out has passed, so that what
// the window system reports arrives while the player cannot start anything else; true when done() holds.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Replaces what runs a form's creation handler; the default calls it directly. The application installs
// a runner that reports an escaping error, so the form is still created with what was made before it.
void SetCreateHandlerRunner(std::function<void(const std::function<void()>&)> runner);

// Runs form->FormCreate() through the installed runner. An error the runner lets through deletes the
// form and goes on to the caller: nobody could reach a form whose creation failed unreported.
void RunFormCreate(TForm* form);

// Creates a form: its constructor (parent, then args) builds its controls, then its creation handler runs.
template <class T, class... A>
T* CreateForm(QWidget* parent, A&&... args)
{
    T* form = new T(parent, std::forward<A>(args)...);
    RunFormCreate(form);
    return form;
}
