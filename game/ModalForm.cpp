#include "game/ModalForm.h"

#include "ui/application/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// Covers the main window under a dialog shown inside it and takes the pointer's input meant for it. A
// request to close the main window (the window manager's close key) closes the dialog instead, as it
// did when the dialog was the active window.
class TInputBlocker : public QWidget
{
public:
    TInputBlocker(QWidget* main, QDialog* dialog)
        : QWidget(main)
        , m_dialog(dialog)
    {
        setGeometry(main->rect());
        main->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Close && m_dialog) {
            event->ignore();
            m_dialog->reject();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

TModalForm::TModalForm(QWidget* parent)
    : QDialog(parent)
{}

void TModalForm::Create()
{
    if (ui::TApplication* app = ui::Application()) {
        app->RunCreateHandler([this] { FormCreate(); });
    } else {
        FormCreate();
    }
}

int TModalForm::ShowModal()
{
    CenterOverMainForm();
    QWidget* main = MainFormWindow();
    if (!parentWidget() && main && main != this && main->windowState().testFlag(Qt::WindowFullScreen)) {
        return ShowInside(main);
    }
    if (!parentWidget() && main && main != this) {
        // Owned by the application, yet kept above the main window.
        winId();
        if (windowHandle() && main->windowHandle()) {
            windowHandle()->setTransientParent(main->windowHandle());
        }
    }
    m_closeAction = caHide;
    const int result = exec();
    if (m_closeAction == caFree) {
        // Deferred, so the caller can still read the form once this returns.
        deleteLater();
    }
    return result;
}

int TModalForm::ShowInside(QWidget* main)
{
    // Window managers take a full-screen window out of its top layer while another window of the
    // program is active, even its own dialog, and panels then rise over the game: in full-screen mode
    // the dialog is drawn inside the main window, over a layer that keeps the pointer from the game.
    const Qt::WindowFlags flags = windowFlags();
    const QPoint at = main->mapFromGlobal(pos());
    const QPointer<QWidget> mainFocus = main->focusWidget();
    auto blocker = std::make_unique<TInputBlocker>(main, this);
    blocker->show();
    // A subwindow keeps Tab among its own controls.
    setParent(main, Qt::SubWindow);
    move(at);
    raise();
    m_inside = true;
    m_closeAction = caHide;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The first control in tab order takes the keys, as in a dialog window.
            for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
                if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        },
        Qt::QueuedConnection);
    const int result = exec();
    m_inside = false;
    blocker.reset();
    setParent(nullptr, flags);
    if (mainFocus) {
        mainFocus->setFocus(Qt::OtherFocusReason);
    }
    if (m_closeAction == caFree) {
        deleteLater();
    }
    return result;
}

void TModalForm::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    if (m_inside) {
        // Keys the dialog does not use stop here rather than reach the main window under it.
        event->accept();
    }
}

void TModalForm::keyReleaseEvent(QKeyEvent* event)
{
    QDialog::keyReleaseEvent(event);
    if (m_inside) {
        event->accept();
    }
}

void TModalForm::done(int result)
{
    if (result != mrOk && result != mrCancel) {
        result = mrCancel;
    }
    TCloseAction action = caHide;
    FormClose(action);
    m_closeAction = action;
    QDialog::done(result);
}

QWidget* TModalForm::MainFormWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [](QWidget* w) { return w->objectName() == QLatin1String("MainForm"); });
    return it == windows.end() ? nullptr : *it;
}

void TModalForm::CenterOverMainForm()
{
    QWidget* main = MainFormWindow();
    if (!main || main == this) {
        return;
    }
    const QRect owner = main->frameGeometry();
    const int left = owner.left() + (owner.width() - width()) / 2;
    const int top = owner.top() + (owner.height() - height()) / 2;
    move(std::max(left, 0), std::max(top, 0));
}
