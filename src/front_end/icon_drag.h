// Dragging a copy of an icon with the mouse onto another icon. While a drag runs the copy follows
// the pointer; icons that take drops record themselves as the target from their focused-state
// callback; letting the left button go hands the copy to the screen's drop callback. One drag at a
// time. The mouse is input device 15; only its left button (0x100 of its pad word) starts a drag.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

using ICON_DROP_CALLBACK = void (*)(MENU_ICON* drag_icon);

constexpr int32_t MOUSE_INPUT_DEVICE = 15;
constexpr int32_t MOUSE_LEFT_BUTTON = 0x100;

// Starts a drag of a copy of the source when the left button is down and no drag runs; a key or
// joystick press never starts one.
void start_icon_drag(const MENU_ICON* source, ICON_DROP_CALLBACK on_drop);
// Per frame while dragging: the copy follows the pointer; a released button calls the drop
// callback (target or not) and ends the drag.
void update_icon_drag();
bool is_icon_dragging();
// From an accepting icon's focused-state callback; ignored while no drag runs.
void set_icon_drop_target(MENU_ICON* icon);
// The icon that had focus last during the drag, not necessarily the one under the pointer.
MENU_ICON* get_icon_drop_target();
// The pointer lies inside the icon's screen box (what a drop callback checks of its target).
bool is_pointer_inside_icon(const MENU_ICON* icon);
// Ends a running drag at once; harmless when none runs.
void end_icon_drag();
// The static copy that follows the pointer (never freed).
MENU_ICON* icon_drag_copy();
