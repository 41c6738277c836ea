#pragma once

// Window messages on Qt's event queue: posted ones arrive later from the loop, in order; sent ones
// are handled at once. A receiver handles them by deriving from TMessageHandler, or by overriding
// event() and looking for TMessageEvent::EventType().

#include <QEvent>
#include <QObject>

namespace ui {

inline constexpr int WM_FONTCHANGE = 29;
inline constexpr int WM_KEYDOWN = 0x0100;
inline constexpr int WM_USER = 0x0400;
inline constexpr int WM_NAVIGATE = WM_USER + 1;

// WM_NAVIGATE's wParam: where the main window goes. For navGame, lParam is the topic number.
inline constexpr int navClose = 0; // asks the close question and ends the program
inline constexpr int navChoice = 1;
inline constexpr int navGame = 2;

// One window message with its two parameters.
class TMessageEvent : public QEvent
{
public:
    TMessageEvent(int msg, qintptr wParam, qintptr lParam);

    // The event type all window messages share, registered once.
    static QEvent::Type EventType();

    int Msg;
    qintptr WParam;
    qintptr LParam;
};

// Mixin for QObjects that take window messages; TApplication hands every TMessageEvent aimed at
// such an object to WndProc.
class TMessageHandler
{
public:
    virtual ~TMessageHandler() = default;
    virtual void WndProc(int msg, qintptr wParam, qintptr lParam) = 0;
};

// Queues the message for target; it is handled after the current handler has returned, after
// every message posted before it. A target deleted in between never gets it.
void PostMessage(QObject* target, int msg, qintptr wParam, qintptr lParam);

// Handles the message at once, on the calling thread.
void SendMessage(QObject* target, int msg, qintptr wParam, qintptr lParam);

// Sends the message to every top-level widget and all their descendants, synchronously; returns
// once all have handled it (the WM_FONTCHANGE broadcast).
void BroadcastMessage(int msg, qintptr wParam, qintptr lParam);

} // namespace ui
