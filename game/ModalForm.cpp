#include "game/ModalForm.h"

#include "ui/application/application.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>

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
    if (!parentWidget() && main && main != this) {
        // Owned by the application, yet kept above the main window (also in full-screen mode).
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
