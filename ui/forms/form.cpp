#include "ui/forms/form.h"

#include "ui/application/application.h"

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
