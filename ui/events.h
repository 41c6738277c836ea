#pragma once

// Event handler types shared by every control of the class-library layer.

#include <QtCore/qnamespace.h>

#include <functional>

class QObject;

namespace ui {

// An event handler that takes the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
// A mouse event handler: sender, button, modifier keys, and the point in the control's coordinates.
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

} // namespace ui
