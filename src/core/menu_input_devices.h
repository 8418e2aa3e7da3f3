// The menus' input devices: the attached joysticks (up to 32), the first keyboard and the first
// mouse, found once at start-up, with the key table filled from the keyboard's event buffer, the
// mouse's buffered motion and buttons, and a joystick poll into a direction byte and a button word.
// Main thread only.
#pragma once
#include <cstdint>

#include "platform/input_devices.h"

constexpr int32_t MAX_JOYSTICKS = 32;
constexpr uint32_t INPUT_EVENT_BUFFER = 16;
constexpr uint32_t INPUT_KIND_JOYSTICK = 4;
constexpr uint32_t INPUT_KIND_KEYBOARD = 3;
constexpr uint32_t INPUT_KIND_MOUSE = 2;

// Direction bits of input_read_joystick.
constexpr uint8_t JOYSTICK_UP = 1;
constexpr uint8_t JOYSTICK_DOWN = 2;
constexpr uint8_t JOYSTICK_LEFT = 4;
constexpr uint8_t JOYSTICK_RIGHT = 8;

// input_read_joystick's result when the read succeeds.
constexpr int32_t JOYSTICK_READ_OK = 128;

struct INPUT_DEVICE {
  platform::INPUT_READER* device = nullptr;
  platform::INPUT_DEVICE_CAPS caps;
  uint32_t kind = 0;  // written once the capabilities were read
};

// 0x80 while the key with that scan code is down.
extern uint8_t key_states[256];
// The time stamp of each key's last key-down event, in milliseconds.
extern uint32_t key_times[256];

// Clears the tables and finds the devices; returns 1. Problems go to the debugger output and
// leave the device out.
int32_t input_init(void* instance, void* window);
// Releases the reader, then sets the x and y ranges and dead zones; 1 on success, 0 at the first
// failure.
int32_t di_set_joystick_range_and_deadzone(INPUT_DEVICE* device, int32_t minimum, int32_t maximum, uint32_t dead_zone);
void input_poll_keyboard();
// JOYSTICK_READ_OK, else the low byte of the error; direction and buttons are 0 on failure (and
// for a joystick that was not opened).
int32_t input_read_joystick(int32_t joystick, uint8_t* direction, uint32_t* buttons);
// At most nine buffered mouse events a call: the motion they add up to, the button byte (bits 1,
// 2, 4, 8 for buttons 0 to 3) and the cursor position.
void input_read_mouse(int32_t* cursor_x, int32_t* cursor_y, uint8_t* buttons, int32_t* x_motion, int32_t* y_motion);
int32_t input_joystick_count();
void input_set_cursor_pos(int32_t x, int32_t y);

// Inspection.
int32_t input_keyboard_index();
int32_t input_mouse_count();
const INPUT_DEVICE& input_joystick_device(int32_t joystick);
void input_start_cursor(int32_t* x, int32_t* y);
