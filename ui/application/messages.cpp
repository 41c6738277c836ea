/*
 * Carries window messages as one registered Qt event type. PostMessage queues a heap event for the
 * loop, SendMessage delivers a stack event at once, and BroadcastMessage sends to every widget it
 * finds. TApplication::notify recognises the type and hands the message to the receiver's WndProc.
 */
#include "ui/application/messages.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace ui {

TMessageEvent::TMessageEvent(int msg, qintptr wParam, qintptr lParam)
    : QEvent(EventType())
    , Msg(msg)
    , WParam(wParam)
    , LParam(lParam)
{}

QEvent::Type TMessageEvent::EventType()
{
    // The function-local static registers the type only on the first call, so every message
    // carries the same type number, which notify compares against.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* target, int msg, qintptr wParam, qintptr lParam)
{
    if (target == nullptr) {
        return;
    }
    // Qt takes ownership of the posted event and deletes it after delivery, or when the target is
    // destroyed first.
    QCoreApplication::postEvent(target, new TMessageEvent(msg, wParam, lParam));
}

void SendMessage(QObject* target, int msg, qintptr wParam, qintptr lParam)
{
    if (target == nullptr) {
        return;
    }
    // A stack event is enough because sendEvent returns only after the event has been handled.
    TMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
}

void BroadcastMessage(int msg, qintptr wParam, qintptr lParam)
{
    // Guarded pointers: a handler may close or delete other windows while the broadcast runs.
    // A child window is a top-level widget too and is reached once only.
    QList<QPointer<QWidget>> targets;
    QSet<QWidget*> seen;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!seen.contains(top)) {
            seen.insert(top);
            targets.append(top);
        }
        // findChildren searches recursively, so grandchildren are reached too; the seen set skips
        // any widget already listed.
        for (QWidget* child : top->findChildren<QWidget*>()) {
            if (!seen.contains(child)) {
                seen.insert(child);
                targets.append(child);
            }
        }
    }
    for (const QPointer<QWidget>& target : targets) {
        if (target) {
            SendMessage(target, msg, wParam, lParam);
        }
    }
}

} // namespace ui
