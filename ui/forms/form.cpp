#include "ui/forms/form.h"

#include "ui/application/application.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::function<void(const std::function<void()>&)>& CreateHandlerRunner()
{
    static std::function<void(const std::function<void()>&)> runner;
    return runner;
}

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

// _NET_WM_BYPASS_COMPOSITOR 1 asks a compositing manager to leave the window to the server, which then
// shows it as drawn, whatever became of the compositor's picture when the display mode changed.
void SetBypassCompositor(QWidget* window, bool bypass)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "_NET_WM_BYPASS_COMPOSITOR";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    if (!atom) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (bypass) {
        const std::uint32_t on = 1;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &on);
    } else {
        xcb_delete_property(connection, id, atom->atom);
    }
    xcb_flush(connection);
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent)
{
    // Hidden explicitly, so that showing the parent does not show the form with it.
    hide();
    ApplyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style)
{
    m_formStyle = style;
    ApplyWindowFlags();
}

void TForm::SetWindowState(TWindowState state)
{
    m_windowState = state;
    if (!isWindow()) {
        return;
    }
    switch (state) {
    case wsMinimized:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case wsMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    case wsNormal:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

bool TForm::event(QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isWindow() && !m_followPointerPosted) {
        // After the whole change, once the controls have their new places too.
        m_followPointerPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_followPointerPosted = false;
                FollowPointer();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The native window hears of a state change only from the window system, never from a request.
    if (event->type() == QEvent::WindowStateChange && watched == windowHandle()) {
        m_managedFullScreen = windowHandle()->windowStates().testFlag(Qt::WindowFullScreen);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::SetFullScreenState(bool fullScreen)
{
    if (!isWindow()) {
        return;
    }
    if (fullScreen) {
        if (QWindow* handle = windowHandle()) {
            handle->installEventFilter(this);
        }
        setWindowState(windowState() | Qt::WindowFullScreen);
        SetBypassCompositor(this, true);
        return;
    }
    if (!windowState().testFlag(Qt::WindowFullScreen)) {
        return;
    }
    SetBypassCompositor(this, false);
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (m_managedFullScreen) {
        WaitUntil([this] { return !m_managedFullScreen; }, std::chrono::seconds(2));
    }
}

void TForm::FollowPointer()
{
    // The window system reports no motion when a window moves beneath a still pointer, so the control
    // that was under it would keep its hover look until the pointer moves. A move at the pointer's place
    // lets the toolkit send leave and enter as for a real one. A pointer outside the window is the window
    // system's to report, and a held button belongs to whoever grabbed the mouse.
    QWindow* handle = windowHandle();
    if (handle == nullptr || !isVisible() || !underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        return;
    }
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    if (!rect().contains(local)) {
        return;
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(handle, &move);
}

void TForm::ApplyWindowFlags()
{
    if (!isWindow()) {
        return;
    }
    Qt::WindowFlags flags = Qt::Window;
    switch (m_borderStyle) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsSingle:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case bsSizeable:
        flags |=
            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                Qt::MSWindowsFixedSizeDialogHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    if (m_formStyle == fsStayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (flags == windowFlags()) {
        return;
    }
    // Changing the flags of a shown window hides it; keep it as it was.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown) {
        show();
    }
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    if (done()) {
        return true;
    }
    const QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) {
            loop.quit();
        }
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

void SetCreateHandlerRunner(std::function<void(const std::function<void()>&)> runner)
{
    CreateHandlerRunner() = std::move(runner);
}

void RunFormCreate(TForm* form)
{
    const std::function<void()> handler = [form] { form->FormCreate(); };
    try {
        if (CreateHandlerRunner()) {
            CreateHandlerRunner()(handler);
        } else if (ui::TApplication* app = ui::Application()) {
            // The program's error policy: report, and keep the form with what was made so far.
            app->RunCreateHandler(handler);
        } else {
            handler();
        }
    } catch (...) {
        delete form;
        throw;
    }
}
