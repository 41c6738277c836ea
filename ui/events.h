#pragma once

// Event handler types shared by every control of the class-library layer, and the numbers of the keys
// their key handlers are given.

#include <QtCore/qnamespace.h>

#include <functional>

class QObject;

namespace ui {

// An event handler that takes the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
// A mouse event handler: sender, button, modifier keys, and the point in the control's coordinates.
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

// Windows virtual-key numbers of the keys the controls and their handlers deal with.
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;

} // namespace ui
