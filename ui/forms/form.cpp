#include "ui/forms/form.h"

#include "ui/application/application.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

std::function<void(const std::function<void()>&)>& CreateHandlerRunner()
{
    static std::function<void(const std::function<void()>&)> runner;
    return runner;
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
