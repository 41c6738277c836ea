#include "ui/application/application.h"
#include "ui/application/windowsystem.h"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <system_error>

#include <malloc.h>

namespace ui {

namespace {

// The dynamic property that remembers a widget's cursor number.
constexpr const char* cursorNumberProperty = "kvelorCursorNumber";

TApplication* g_application = nullptr;

// The standard error box. Like the system's message box, Ctrl+C copies its caption, text and button
// to the clipboard, so a player can pass the message on word for word.
class TErrorBox : public QMessageBox
{
public:
    TErrorBox(const QString& caption, const QString& text)
        : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok)
    {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(TApplication::ErrorBoxClipboardText(windowTitle(), text()));
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    g_application = this;
    ForgetPreparedWindowSystem();
#ifdef M_MMAP_THRESHOLD
    // Screens, backgrounds and transition captures are large and short-lived. A fixed threshold keeps
    // them in blocks of their own that go back to the system when freed; glibc's sliding threshold
    // would move them into the heap after the first one is freed, where they stay as unused pages.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

TApplication::~TApplication()
{
    if (g_application == this) {
        g_application = nullptr;
    }
}

TApplication* Application()
{
    return g_application;
}

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return program.parent_path().string();
    }
    // Without /proc, as far as Qt can tell.
    return QCoreApplication::instance() ? QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()
                                        : std::string();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == TMessageEvent::EventType()) {
        if (auto* handler = dynamic_cast<TMessageHandler*>(receiver)) {
            const auto* message = static_cast<TMessageEvent*>(event);
            RunHandler([&] { handler->WndProc(message->Msg, message->WParam, message->LParam); });
            return true;
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        qWarning("An error escaped an event handler into Qt's event delivery");
        HandleException();
        return false;
    }
}

void TApplication::RunCreateHandler(const std::function<void()>& handler)
{
    if (handler) {
        RunHandler(handler);
    }
}

void TApplication::HandleException()
{
    QString message;
    try {
        throw;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    ShowErrorMessage(message);
}

void TApplication::ShowErrorMessage(const QString& message)
{
    ShowErrorBox(ErrorBoxText(message));
}

QString TApplication::ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

QString TApplication::ErrorBoxClipboardText(const QString& caption, const QString& text)
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + u'\n' + rule + text + u'\n' + rule + QStringLiteral("OK\n") + rule;
}

void TApplication::SetErrorBoxHook(ErrorBoxHook hook)
{
    m_errorBoxHook = std::move(hook);
}

void TApplication::ShowErrorBox(const QString& text)
{
    if (m_errorBoxHook) {
        m_errorBoxHook(m_title, text);
        return;
    }
    TErrorBox box(m_title, text);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::SetTitle(const QString& title)
{
    m_title = title;
}

void TApplication::SetCursor(int number, std::optional<QCursor> cursor)
{
    if (cursor) {
        m_cursors.insert(number, *cursor);
    } else {
        m_cursors.remove(number);
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        const QVariant named = widget->property(cursorNumberProperty);
        if (named.isValid() && named.toInt() == number) {
            widget->setCursor(Cursor(number));
        }
    }
}

QCursor TApplication::Cursor(int number) const
{
    return m_cursors.value(number, QCursor(Qt::ArrowCursor));
}

void ApplyCursor(QWidget* widget, int number)
{
    if (widget == nullptr) {
        return;
    }
    widget->setProperty(cursorNumberProperty, number);
    TApplication* app = Application();
    widget->setCursor(app != nullptr ? app->Cursor(number) : QCursor(Qt::ArrowCursor));
}

} // namespace ui
