// The match's own input devices: a second input object beside the menus', holding up to 14
// joysticks, the keyboard and the mouse. Every poll turns each device into a raw word of its own
// directions and buttons and then into a 16-bit pad word of one shape for all of them (four
// directions turned into the camera's frame, the same four as pressed, eight buttons), with
// counters of how long each pad input has been down or up. The game actions read the pad words
// through the controllers' snapshots; the front end's controller screens read the raw words,
// names and keys. Main thread only.
#pragma once
#include <cstdint>

namespace platform {
class INPUT_READER;
struct WINDOW;
}  // namespace platform

// Device numbers: 0-13 joysticks in the order they were found, 14 the keyboard, 15 the mouse;
// 16 names no device.
constexpr int32_t GAME_INPUT_DEVICE_COUNT = 16;
constexpr int32_t GAME_INPUT_JOYSTICK_RECORDS = 14;
constexpr int32_t KEYBOARD_INPUT_DEVICE = 14;
constexpr int32_t MOUSE_INPUT_DEVICE = 15;
constexpr int32_t NO_INPUT_DEVICE = 16;

// Pad inputs: up, down, left, right, then buttons 0 to 7.
constexpr int PAD_INPUT_COUNT = 12;
constexpr int INPUT_DEVICE_NAME_LENGTH = 260;

// Pad word bits.
constexpr uint16_t PAD_TURNED_UP = 0x0001;
constexpr uint16_t PAD_TURNED_DOWN = 0x0002;
constexpr uint16_t PAD_TURNED_LEFT = 0x0004;
constexpr uint16_t PAD_TURNED_RIGHT = 0x0008;
constexpr uint16_t PAD_SCREEN_UP = 0x0010;
constexpr uint16_t PAD_SCREEN_DOWN = 0x0020;
constexpr uint16_t PAD_SCREEN_LEFT = 0x0040;
constexpr uint16_t PAD_SCREEN_RIGHT = 0x0080;
constexpr uint16_t PAD_BUTTON_0 = 0x0100;
constexpr uint16_t PAD_BUTTON_2 = 0x0400;
constexpr uint16_t PAD_BUTTONS = 0xff00;

// Joystick axes are read in this range; a third of full deflection counts as a direction.
constexpr int32_t GAME_JOYSTICK_RANGE = 16383;
constexpr int32_t GAME_JOYSTICK_THRESHOLD = 5461;

// The keyboard's set-up is retried this often before the game gives up on it.
constexpr int32_t KEYBOARD_SET_UP_ATTEMPTS = 20;

struct GAME_INPUT_DEVICE {
  platform::INPUT_READER* device = nullptr;
  // Joysticks are polled through their second-generation interface.
  platform::INPUT_READER* polled = nullptr;
  uint32_t button_count = 0;
  uint32_t axis_count = 0;
  uint8_t instance_id[16] = {};
  uint8_t product_id[16] = {};
  char instance_name[INPUT_DEVICE_NAME_LENGTH] = {};
  char product_name[INPUT_DEVICE_NAME_LENGTH] = {};
  uint16_t raw_previous = 0;
  uint16_t raw_current = 0;
  // Per pad input, the raw bits that must all be down for it to count as down.
  uint32_t masks[PAD_INPUT_COUNT] = {};
  uint16_t pad_previous = 0;
  uint16_t pad_current = 0;
  uint32_t down_counters[PAD_INPUT_COUNT] = {};
  uint32_t up_counters[PAD_INPUT_COUNT] = {};
  // Kept for the front end, which stores the device's side there.
  int32_t setting = 0;
  uint8_t enabled = 0;
};

extern GAME_INPUT_DEVICE game_input_devices[GAME_INPUT_DEVICE_COUNT];

// Creates the devices and polls each twice. False only when the input object cannot be created;
// a keyboard that cannot be set up after KEYBOARD_SET_UP_ATTEMPTS tries is fatal.
bool init_input_devices(void* instance, platform::WINDOW* window);
// Lets every reader go (tests and tools that start the devices again).
void release_input_devices();
// One poll of every enabled device.
void poll_input_devices();

// Device numbers outside 0-15 answer 0, false or an empty record and change nothing.
void enable_input_device(int32_t n);
void disable_input_device(int32_t n);
bool is_input_device_enabled(int32_t n);
bool is_input_device_present(int32_t n);
// The device's instance name ("" when the record holds none).
const char* get_input_device_name(int32_t n);
uint32_t get_device_button_count(int32_t n);
int32_t joystick_count();
// Raw bits down now and not at the previous poll, and the current raw word.
uint16_t get_device_buttons_pressed(int32_t n);
uint16_t get_device_button_word(int32_t n);
// Pad bits down now and not at the previous poll, and the current pad word.
uint16_t get_buttons_pressed(int32_t n);
uint16_t get_buttons_held(int32_t n);
// Twelve counters of polls since each pad input was last down (0 while down).
const uint32_t* get_device_up_counters(int32_t n);
const uint32_t* get_device_down_counters(int32_t n);
// Twelve masks; a mask of 0 would count as always down, so it is kept as "never" (all bits).
void set_device_button_map(int32_t n, const int32_t masks[PAD_INPUT_COUNT]);
// Twelve scan codes: up, down, left, right, buttons 0 to 7.
void set_keyboard_pad_keys(const int32_t scan_codes[PAD_INPUT_COUNT]);
void get_keyboard_pad_keys(int32_t scan_codes[PAD_INPUT_COUNT]);
void set_device_setting(int32_t n, int32_t value);
int32_t get_device_setting(int32_t n);
// The lowest scan code down at the last keyboard read, or -1.
int32_t find_lowest_key_down();
// The lowest scan code down at the last keyboard read and up at the read before, or -1.
int32_t find_new_key_press();
// The cursor in the 640 by 480 virtual screen over the game window's client area; false when it
// cannot be read (no window, or a client area of no size).
bool get_cursor_in_virtual_screen(int32_t* x, int32_t* y);
// The direction code the pad directions are turned by (1 up at first).
uint8_t get_reference_direction();
// The direction turning table: entry reference * 16 + direction.
uint8_t turned_direction(uint8_t reference, uint8_t direction);
