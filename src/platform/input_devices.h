// Input devices shaped like the input service the game was written for: an input object
// enumerates the attached keyboard, mouse and joysticks and creates readers for them. Each reader
// has its own data format, cooperative level, properties (event buffer size, axis range and dead
// zone, axis mode) and its own event buffer, filled by the message pump (SDL) or by the script and
// test calls (headless). Keyboard events carry the service's keyboard scan codes. Foreground
// readers lose their input while the window is unfocused. Several input objects may live at once
// (the menus' and the match's), each reader independent of the others.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Result codes (the values of the service these calls stand in for).
constexpr int32_t DI_OK = 0;
constexpr int32_t DI_BUFFEROVERFLOW = 1;
constexpr int32_t DI_NOEFFECT = 1;
constexpr int32_t DIERR_GENERIC = static_cast<int32_t>(0x80004005u);
constexpr int32_t DIERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr int32_t DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t DIERR_INPUTLOST = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005u);
constexpr int32_t DIERR_ACQUIRED = static_cast<int32_t>(0x800700AAu);
constexpr int32_t DIERR_DEVICENOTREG = static_cast<int32_t>(0x80040154u);
constexpr int32_t DIERR_NOTBUFFERED = static_cast<int32_t>(0x80040207u);
constexpr int32_t DIERR_NOINTERFACE = static_cast<int32_t>(0x80004002u);

constexpr uint32_t INPUT_VERSION = 0x0700;

// Device types, as the capabilities report them.
constexpr uint32_t INPUT_TYPE_MOUSE = 2;
constexpr uint32_t INPUT_TYPE_KEYBOARD = 3;
constexpr uint32_t INPUT_TYPE_JOYSTICK = 4;

// Cooperative-level flags.
constexpr uint32_t INPUT_COOP_EXCLUSIVE = 0x1;
constexpr uint32_t INPUT_COOP_NONEXCLUSIVE = 0x2;
constexpr uint32_t INPUT_COOP_FOREGROUND = 0x4;
constexpr uint32_t INPUT_COOP_BACKGROUND = 0x8;

enum class INPUT_DATA_FORMAT { none, keyboard, mouse, joystick };

// Object offsets: event offsets of the mouse and the joystick state's axes.
constexpr uint32_t MOUSE_OFFSET_X = 0;
constexpr uint32_t MOUSE_OFFSET_Y = 4;
constexpr uint32_t MOUSE_OFFSET_Z = 8;
constexpr uint32_t MOUSE_OFFSET_BUTTON0 = 12;  // buttons 0 to 3 at 12 to 15
constexpr uint32_t JOYSTICK_OFFSET_X = 0;
constexpr uint32_t JOYSTICK_OFFSET_Y = 4;

// One buffered event: the object's offset (a scan code for the keyboard), its data (0x80 down,
// 0 up for keys and buttons; the motion for a relative axis), the time stamp in milliseconds and
// a sequence number.
struct INPUT_EVENT {
  uint32_t offset = 0;
  uint32_t data = 0;
  uint32_t time_stamp = 0;
  uint32_t sequence = 0;
};

struct INPUT_DEVICE_INSTANCE {
  uint32_t instance = 0;  // identifies the device while it is attached
  uint32_t type = 0;
  std::string name;
};

struct INPUT_DEVICE_CAPS {
  uint32_t size = 44;
  uint32_t flags = 0;  // bit 0: attached
  uint32_t device_type = 0;
  uint32_t axes = 0;
  uint32_t buttons = 0;
  uint32_t povs = 0;
  uint32_t ff_sample_period = 0;
  uint32_t ff_min_time_resolution = 0;
  uint32_t firmware_revision = 0;
  uint32_t hardware_revision = 0;
  uint32_t ff_driver_version = 0;
};

// What a reader tells of its device: the instance and product identifiers and names.
struct INPUT_DEVICE_INFO {
  uint32_t instance = 0;  // as the enumeration gives it
  uint32_t product = 0;   // the same for every device of one make
  uint32_t type = 0;
  std::string instance_name;
  std::string product_name;
};

struct MOUSE_STATE {
  int32_t x = 0, y = 0, z = 0;
  uint8_t buttons[4] = {0, 0, 0, 0};
};

struct JOYSTICK_STATE {
  int32_t x = 0, y = 0, z = 0;
  int32_t rx = 0, ry = 0, rz = 0;
  int32_t sliders[2] = {0, 0};
  uint32_t pov[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  uint8_t buttons[32] = {};
};

struct INPUT_READER_STATE;

class INPUT_READER {
 public:
  int32_t set_data_format(INPUT_DATA_FORMAT format);
  int32_t set_cooperative_level(void* window, uint32_t flags);
  // Properties are set while the reader is not acquired.
  int32_t set_buffer_size(uint32_t events);
  int32_t set_range(uint32_t axis_offset, int32_t minimum, int32_t maximum);
  // Ten-thousandths of the half range around the centre that read as the centre.
  int32_t set_dead_zone(uint32_t axis_offset, uint32_t dead_zone);
  // Mouse axes: relative motion (the default) or absolute position.
  int32_t set_axis_mode_absolute(bool absolute);
  int32_t acquire();
  int32_t unacquire();
  int32_t poll();
  int32_t get_capabilities(INPUT_DEVICE_CAPS* caps);
  int32_t get_device_info(INPUT_DEVICE_INFO* info);
  int32_t get_keyboard_state(uint8_t keys[256]);
  int32_t get_mouse_state(MOUSE_STATE* state);
  int32_t get_joystick_state(JOYSTICK_STATE* state);
  // Takes up to *count events (oldest first); *count becomes the number taken.
  // DI_BUFFEROVERFLOW when events were lost since the last read.
  int32_t get_device_data(INPUT_EVENT* events, uint32_t* count);
  // The second-generation interface of the same reader (another reference to it).
  int32_t obtain_interface(INPUT_READER** reader);
  // Drops one reference; the last one frees the reader.
  void release();

 private:
  friend class INPUT_SYSTEM;
  explicit INPUT_READER(INPUT_READER_STATE* s) : state(s) {}
  INPUT_READER_STATE* state;
};

// Returns true to go on with the enumeration.
using INPUT_ENUM_CALLBACK = bool (*)(const INPUT_DEVICE_INSTANCE& device, void* user);

class INPUT_SYSTEM {
 public:
  // Attached devices of the type, in order, until the callback says stop.
  int32_t enum_devices(uint32_t type, INPUT_ENUM_CALLBACK callback, void* user);
  int32_t create_device(const INPUT_DEVICE_INSTANCE& device, INPUT_READER** reader);
  void release();

 private:
  friend int32_t input_system_create(void* instance, uint32_t version, INPUT_SYSTEM** system);
  INPUT_SYSTEM() = default;
};

int32_t input_system_create(void* instance, uint32_t version, INPUT_SYSTEM** system);

// Virtual-key state independent of any reader: 0x8000 while the key is down (only Escape,
// virtual key 0x1B, and the letters B, N and M, virtual keys 'B', 'N' and 'M', are answered; other
// keys read as up).
constexpr int32_t VIRTUAL_KEY_ESCAPE = 0x1B;
constexpr int32_t VIRTUAL_KEY_B = 'B';
constexpr int32_t VIRTUAL_KEY_N = 'N';
constexpr int32_t VIRTUAL_KEY_M = 'M';
int16_t get_async_key_state(int32_t virtual_key);

// The window's focus: the window code calls this when the game window gains or loses it (the SDL
// pump's focus events do so through input_feed_sdl_event). Losing it takes foreground readers'
// input away; they read DIERR_INPUTLOST once and cannot be acquired until it returns.
void input_set_window_focus(bool focused);
bool input_window_focused();

// The SDL message pump hands every event it takes to this (keys, mouse, joystick hot-plug, focus).
void input_feed_sdl_event(const void* sdl_event);

// Backend side: what the devices report. Times are milliseconds of the clock. On headless, mouse
// motion also moves the desktop cursor (platform/window.h).
void input_feed_key(uint8_t scan_code, bool down, uint32_t time_ms);
void input_feed_mouse_motion(int32_t dx, int32_t dy, uint32_t time_ms);
void input_feed_mouse_button(uint32_t button, bool down, uint32_t time_ms);
void input_feed_mouse_wheel(int32_t dz, uint32_t time_ms);

// Attached hardware. Joystick axes are raw values -32768 to 32767; the readers map them into their
// own ranges.
void input_set_keyboard_attached(bool attached);
void input_set_mouse_attached(bool attached);
int32_t input_attach_joystick(const char* name, uint32_t axes, uint32_t buttons);
void input_detach_joysticks();
int32_t input_attached_joystick_count();
void input_set_joystick_axis(int32_t joystick, uint32_t axis, int32_t raw);
void input_set_joystick_button(int32_t joystick, uint32_t button, bool down);

// Input steps that a test can make fail (headless fault injection), per device type (0: every type).
enum class INPUT_FAULT {
  create_device,
  obtain_interface,
  cooperative_level,
  data_format,
  buffer_size,
  range_x,
  range_y,
  dead_zone_x,
  dead_zone_y,
  acquire,
  count
};
void input_set_fault(INPUT_FAULT fault, uint32_t device_type, bool on);
// The next n acquires of any keyboard reader fail as if another program held the keyboard.
void input_fail_next_keyboard_acquires(int32_t n);
// Clears faults, events, key states and the window focus back to focused; keeps attachments.
void input_reset_for_tests();

}  // namespace platform
