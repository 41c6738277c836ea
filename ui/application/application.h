#pragma once

// The application object: the program's single error policy, its title, the cursor table and the
// delivery of window messages.

#include "ui/application/messages.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace ui {

// Cursor numbers of the cursor table: the program's arrow, hand and clock cursors.
inline constexpr int crArrow20 = 20;
inline constexpr int crHand21 = 21;
inline constexpr int crClock22 = 22;

class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Every event goes through here; a window message is handed to its receiver's WndProc. An error
    // that reaches here has escaped a handler not run through RunHandler: it is still shown, as a
    // last resort, with a warning, since it has already unwound through Qt's event delivery.
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs a window's creation handler; an error is shown and the caller goes on with what was made.
    void RunCreateHandler(const std::function<void()>& handler);

    // Call from inside a catch block: shows the error being handled in the error box.
    void HandleException();
    // Shows message in the error box, with the full stop rule of ErrorBoxText.
    void ShowErrorMessage(const QString& message);

    // The error box's text: a full stop is appended when the last character's code is above '.'.
    static QString ErrorBoxText(const QString& message);

    // What Ctrl+C in the error box puts on the clipboard: caption, text and button between rules.
    static QString ErrorBoxClipboardText(const QString& caption, const QString& text);

    // Replaces the modal box (caption, text), so tests can record instead of block; empty restores it.
    using ErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;
    void SetErrorBoxHook(ErrorBoxHook hook);

    // Caption of the error box; the name on the task bar.
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    // The cursor table. A number with no cursor shows the standard arrow. Changing an entry
    // updates the widgets that name that number.
    void SetCursor(int number, std::optional<QCursor> cursor);
    QCursor Cursor(int number) const;

private:
    void ShowErrorBox(const QString& text);

    QString m_title;
    ErrorBoxHook m_errorBoxHook;
    QHash<int, QCursor> m_cursors;
};

// The running application object; null when none (or a plain QApplication) runs.
TApplication* Application();

// The folder of the running program file, without a trailing separator (except the root "/"), in the
// bytes the system names it: a folder's name need not be UTF-8, and a QString would not give those
// bytes back. Needs no application object.
std::string ProgramFolder();

// Runs the program's own code where Qt calls into it (an event handler, a signal, a timer): an error
// it raises is shown in the error box here, the rest of the handler is skipped and the loop goes on,
// so no error unwinds through Qt, which does not support that. Without an application object the
// error goes on to the caller.
template <class Handler>
void RunHandler(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        TApplication* app = Application();
        if (app == nullptr) {
            throw;
        }
        app->HandleException();
    }
}

// Gives widget the cursor of the table's number, now and whenever the table changes.
void ApplyCursor(QWidget* widget, int number);

} // namespace ui
