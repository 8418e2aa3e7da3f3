/*
 * Turns joysticks, the keyboard and the mouse into one common pad word per device, so that readers
 * need not know which kind of device a person holds. init_input_devices opens the devices into
 * game_input_devices and must run before polling. Each poll then moves the current words to the
 * previous ones, reads the raw words, takes the camera's direction and builds the pad words and
 * counters from them. The query functions only look at what the last poll left, so their answers
 * stay the same between polls. Set-up and polling share the key buffers, the mouse position and
 * the reference direction held at file level.
 */
#include "match_model/game_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/fatal_error.h"
#include "match_model/presentation_seam.h"
#include "platform/input_devices.h"
#include "platform/window.h"

using platform::DI_OK;
using platform::INPUT_READER;

// Indexed by device number. A null device pointer means that nothing is attached under that
// number, and such a record is never read.
GAME_INPUT_DEVICE game_input_devices[GAME_INPUT_DEVICE_COUNT];

namespace {

// Raw and pad bit of each pad input; by default each input is its own raw bit.
constexpr uint16_t PAD_INPUT_BITS[PAD_INPUT_COUNT] = {1,     2,      4,      8,      0x100,  0x200,
                                                      0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
// The cursor keys, then Z X C V and A S D F.
constexpr int32_t DEFAULT_PAD_KEYS[PAD_INPUT_COUNT] = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 32, 33};
// A mask no device can meet: raw words have 16 bits, so the upper half of this value never matches
// in update_pad_word.
constexpr uint32_t NEVER_DOWN = 0xffffffffu;
constexpr int32_t MOUSE_ATTEMPTS = 5;
constexpr int32_t VIRTUAL_WIDTH = 640;
constexpr int32_t VIRTUAL_HEIGHT = 480;
const uint32_t NO_COUNTERS[PAD_INPUT_COUNT] = {};

// Direction codes clockwise from up, one per 45 degrees.
constexpr uint8_t CLOCKWISE[8] = {1, 9, 8, 10, 2, 6, 4, 5};

platform::INPUT_SYSTEM* input_object = nullptr;
platform::WINDOW* input_window = nullptr;
// Holds one of the eight codes in CLOCKWISE at all times, since it picks the row of TURNING_TABLE;
// any other value would turn every direction into 0.
uint8_t reference_direction = 1;
int32_t joysticks_opened = 0;
int32_t pad_keys[PAD_INPUT_COUNT];
uint8_t key_buffer[256];
uint8_t previous_key_buffer[256];
// Mouse readings are absolute, so the position at set-up is kept as the origin; mouse_last is
// relative to that origin.
int32_t mouse_origin[3] = {};
int32_t mouse_last[2] = {};

bool valid_device(int32_t n) { return n >= 0 && n < GAME_INPUT_DEVICE_COUNT; }

// Entry reference * 16 + direction: the direction turned by the reference's angle; 0 where either
// is no single direction code.
constexpr std::array<uint8_t, 256> TURNING_TABLE = [] {
  std::array<uint8_t, 256> table{};
  for (int r = 0; r < 8; ++r) {
    // Positions on the clock face add up modulo 8. With reference 8 (position 2) and direction 4
    // (position 6) the sum wraps to 0, giving code 1. Pairs such as up with down (3) have no
    // position and stay 0 from the initialisation.
    for (int d = 0; d < 8; ++d) table[CLOCKWISE[r] * 16 + CLOCKWISE[d]] = CLOCKWISE[(r + d) % 8];
  }
  return table;
}();

// Overwrites the reader pointers without releasing them, so release_record has to come first. The
// device also ends up disabled.
void clear_record(GAME_INPUT_DEVICE& record) {
  record = GAME_INPUT_DEVICE();
  std::copy(PAD_INPUT_BITS, PAD_INPUT_BITS + PAD_INPUT_COUNT, record.masks);
}

// Gives up both references the record owns. Clearing the pointers lets it run again on the same
// record without a second release.
void release_record(GAME_INPUT_DEVICE& record) {
  if (record.polled != nullptr) record.polled->release();
  if (record.device != nullptr) record.device->release();
  record.polled = nullptr;
  record.device = nullptr;
}

// Copies at most 259 characters into zeroed space, so a longer name is cut and the result is still
// terminated.
void copy_name(char (&to)[INPUT_DEVICE_NAME_LENGTH], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, from.c_str(), INPUT_DEVICE_NAME_LENGTH - 1);
}

// The value fills bytes 0-3 and the type bytes 4-7, in the machine's own byte order; the other
// eight stay 0.
void put_identifier(uint8_t (&to)[16], uint32_t value, uint32_t type) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, &value, sizeof value);
  std::memcpy(to + 4, &type, sizeof type);
}

// The first attached device of the type, as the enumeration gives it.
bool find_first(uint32_t type, platform::INPUT_DEVICE_INSTANCE* out) {
  struct FOUND {
    platform::INPUT_DEVICE_INSTANCE device;
    bool found = false;
  } found;
  input_object->enum_devices(
      type,
      [](const platform::INPUT_DEVICE_INSTANCE& device, void* user) {
        auto* f = static_cast<FOUND*>(user);
        f->device = device;
        f->found = true;
        // Ends the enumeration at the first device; going on would let later ones overwrite it.
        return false;
      },
      &found);
  if (found.found) *out = found.device;
  return found.found;
}

constexpr uint32_t FOREGROUND_SHARED = platform::INPUT_COOP_NONEXCLUSIVE | platform::INPUT_COOP_FOREGROUND;
constexpr uint32_t BACKGROUND_SHARED = platform::INPUT_COOP_NONEXCLUSIVE | platform::INPUT_COOP_BACKGROUND;

// One whole try at the keyboard; the reader is released again on any failure.
bool try_keyboard(bool* acquire_failed) {
  *acquire_failed = false;
  platform::INPUT_DEVICE_INSTANCE keyboard;
  if (!find_first(platform::INPUT_TYPE_KEYBOARD, &keyboard)) return false;
  INPUT_READER* reader = nullptr;
  if (input_object->create_device(keyboard, &reader) != DI_OK) return false;
  if (reader->set_data_format(platform::INPUT_DATA_FORMAT::keyboard) != DI_OK ||
      reader->set_cooperative_level(input_window, FOREGROUND_SHARED) != DI_OK) {
    reader->release();
    return false;
  }
  // Reported apart from the other failures because foreground access can only be acquired while
  // the window is in front, which the caller can bring about before it tries again.
  if (reader->acquire() != DI_OK) {
    *acquire_failed = true;
    reader->release();
    return false;
  }
  // Stored only once every step has succeeded; from here the record owns the reader and
  // release_record lets it go.
  game_input_devices[KEYBOARD_INPUT_DEVICE].device = reader;
  return true;
}

// The keyboard is required. The set-up was retried without end; it now gives up after a bound,
// bringing the window to the front before each new try that follows a refused acquire.
void set_up_keyboard() {
  for (int32_t attempt = 0; attempt < KEYBOARD_SET_UP_ATTEMPTS; ++attempt) {
    bool acquire_failed = false;
    if (try_keyboard(&acquire_failed)) return;
    if (acquire_failed) platform::window_bring_to_front(input_window);
  }
  fatal_error_text("Couldn't acquire the keyboard", 0, 0, __FILE__, __LINE__);
}

// The mouse is optional: when all five tries fail the record keeps a null device and the game goes
// on without it.
void set_up_mouse() {
  GAME_INPUT_DEVICE& record = game_input_devices[MOUSE_INPUT_DEVICE];
  for (int32_t attempt = 0; attempt < MOUSE_ATTEMPTS; ++attempt) {
    platform::INPUT_DEVICE_INSTANCE mouse;
    if (!find_first(platform::INPUT_TYPE_MOUSE, &mouse)) continue;
    INPUT_READER* reader = nullptr;
    if (input_object->create_device(mouse, &reader) != DI_OK) continue;
    platform::MOUSE_STATE state;
    // The order matters, as a data format must be set before a device can be acquired, and the
    // state can be read only after that. This last read supplies the origin.
    if (reader->set_data_format(platform::INPUT_DATA_FORMAT::mouse) == DI_OK &&
        reader->set_cooperative_level(input_window, FOREGROUND_SHARED) == DI_OK &&
        reader->set_axis_mode_absolute(true) == DI_OK && reader->acquire() == DI_OK &&
        reader->get_mouse_state(&state) == DI_OK) {
      record.device = reader;
      mouse_origin[0] = state.x;
      mouse_origin[1] = state.y;
      mouse_origin[2] = state.z;
      mouse_last[0] = 0;
      mouse_last[1] = 0;
      return;
    }
    reader->release();
  }
}

// Returning true goes on to the next joystick, so one that fails is passed over. The count rises
// only after full success, so a failed one takes up no record.
bool add_joystick(const platform::INPUT_DEVICE_INSTANCE& device, void*) {
  // Only 14 records hold joysticks; any further ones are left out.
  if (joysticks_opened >= GAME_INPUT_JOYSTICK_RECORDS) return false;
  GAME_INPUT_DEVICE& record = game_input_devices[joysticks_opened];
  INPUT_READER* reader = nullptr;
  if (input_object->create_device(device, &reader) != DI_OK) return true;
  // The set range is what gives the fixed direction threshold its meaning, whatever the joystick's
  // own resolution.
  if (reader->set_data_format(platform::INPUT_DATA_FORMAT::joystick) != DI_OK ||
      reader->set_cooperative_level(input_window, BACKGROUND_SHARED) != DI_OK ||
      reader->set_range(platform::JOYSTICK_OFFSET_X, -GAME_JOYSTICK_RANGE, GAME_JOYSTICK_RANGE) != DI_OK ||
      reader->set_range(platform::JOYSTICK_OFFSET_Y, -GAME_JOYSTICK_RANGE, GAME_JOYSTICK_RANGE) != DI_OK) {
    reader->release();
    return true;
  }
  if (reader->acquire() != DI_OK) {
    reader->release();
    return true;
  }
  INPUT_READER* polled = nullptr;
  // Not fatal: with no second interface, read_joystick falls back to the first reader.
  if (reader->obtain_interface(&polled) != DI_OK) polled = nullptr;
  record.device = reader;
  record.polled = polled;
  ++joysticks_opened;
  return true;
}

void read_device_details(GAME_INPUT_DEVICE& record) {
  platform::INPUT_DEVICE_CAPS caps;
  // A device that cannot state its capabilities is dropped and counts as absent. Its record stays
  // empty, and joysticks after it keep their numbers.
  if (record.device->get_capabilities(&caps) != DI_OK) {
    release_record(record);
    return;
  }
  record.button_count = caps.buttons;
  record.axis_count = caps.axes;
  platform::INPUT_DEVICE_INFO info;
  // The device stays usable here, with empty names and zero identifiers.
  if (record.device->get_device_info(&info) != DI_OK) return;
  put_identifier(record.instance_id, info.instance, info.type);
  put_identifier(record.product_id, info.product, info.type);
  copy_name(record.instance_name, info.instance_name);
  copy_name(record.product_name, info.product_name);
}

uint16_t joystick_raw_word(const platform::JOYSTICK_STATE& state) {
  uint16_t raw = 0;
  // Negative y is up. The limits are exclusive: x = 5461 is still centred, while x = 8000 with y =
  // -6000 gives 8 | 1 = 9, up and right.
  if (state.y < -GAME_JOYSTICK_THRESHOLD) raw |= 1;
  if (state.y > GAME_JOYSTICK_THRESHOLD) raw |= 2;
  if (state.x < -GAME_JOYSTICK_THRESHOLD) raw |= 4;
  if (state.x > GAME_JOYSTICK_THRESHOLD) raw |= 8;
  for (int b = 0; b < 8; ++b) {
    // The top bit of a button's byte means down. Button b lands on bit 8 + b, so button 2 gives
    // 0x0400.
    if ((state.buttons[b] & 0x80) != 0) raw |= static_cast<uint16_t>(0x100u << b);
  }
  return raw;
}

void read_joystick(GAME_INPUT_DEVICE& record) {
  INPUT_READER* reader = record.polled != nullptr ? record.polled : record.device;
  reader->poll();
  platform::JOYSTICK_STATE state;
  if (reader->get_joystick_state(&state) == DI_OK) {
    record.raw_current = joystick_raw_word(state);
    return;
  }
  // The state read after a re-acquire is not used; the old word stands for this poll.
  reader->acquire();
  reader->get_joystick_state(&state);
}

void read_keyboard(GAME_INPUT_DEVICE& record) {
  // Has to precede the read, so that find_new_key_press can compare two successive reads.
  std::copy(key_buffer, key_buffer + 256, previous_key_buffer);
  if (record.device->get_keyboard_state(key_buffer) != DI_OK) {
    record.device->acquire();
    // Access may have been lost, so one re-acquire is tried. After a second failure the old raw
    // word stands, and no new press appears in it.
    if (record.device->get_keyboard_state(key_buffer) != DI_OK) return;
  }
  uint16_t raw = 0;
  for (int i = 0; i < PAD_INPUT_COUNT; ++i) {
    const int32_t key = pad_keys[i];
    // The range test guards the buffer, because set_keyboard_pad_keys stores codes unchecked. A
    // code outside 0-255 simply leaves its input up.
    if (key >= 0 && key < 256 && (key_buffer[key] & 0x80) != 0) raw |= PAD_INPUT_BITS[i];
  }
  record.raw_current = raw;
}

void read_mouse(GAME_INPUT_DEVICE& record) {
  platform::MOUSE_STATE state;
  if (record.device->get_mouse_state(&state) != DI_OK) {
    record.device->acquire();
    if (record.device->get_mouse_state(&state) != DI_OK) return;
  }
  const int32_t x = state.x - mouse_origin[0];
  const int32_t y = state.y - mouse_origin[1];
  const int32_t dx = x - mouse_last[0];
  const int32_t dy = mouse_last[1] - y;  // positive when the mouse moved up
  uint16_t raw = 0;
  // An axis counts when three times its movement exceeds the other's. dx = 10, dy = 2 gives only
  // right (2 < 30, but 10 is not below 6); dx = 10, dy = 5 gives right and up. No movement gives
  // nothing, as the comparisons are strict.
  if (std::abs(dy) < 3 * dx) raw |= 8;
  if (3 * dx < -std::abs(dy)) raw |= 4;
  if (3 * dy < -std::abs(dx)) raw |= 2;
  if (std::abs(dx) < 3 * dy) raw |= 1;
  for (int b = 0; b < 4; ++b) {
    if ((state.buttons[b] & 0x80) != 0) raw |= static_cast<uint16_t>(0x100u << b);
  }
  record.raw_current = raw;
  // Moved on only after a good read, so movement during a failed poll is counted in the next one.
  mouse_last[0] = x;
  mouse_last[1] = y;
}

// A view of no direction (none given) keeps the direction the pads were turned by before.
void update_reference_direction() {
  VECTOR_3D view;
  presentation_seam().camera_view_vector(view);
  const float x = view.x;
  const float z = view.z;
  uint8_t reference = 0;
  // The same one-third rule as for the mouse. A view along positive z gives 1, which leaves
  // directions unturned; one along positive x gives 8, so pressing up becomes right.
  if (std::fabs(x) < 3.0f * z) reference |= 1;
  if (3.0f * z < -std::fabs(x)) reference |= 2;
  if (3.0f * x < -std::fabs(z)) reference |= 4;
  if (std::fabs(z) < 3.0f * x) reference |= 8;
  if (reference != 0) reference_direction = reference;
}

void update_pad_word(GAME_INPUT_DEVICE& record) {
  // Every bit of the mask must be down, so a mask with two bits asks for both buttons together.
  auto down = [&record](int i) { return (record.raw_current & record.masks[i]) == record.masks[i]; };
  uint8_t pressed = 0;
  for (int i = 0; i < 4; ++i) {
    if (down(i)) pressed |= static_cast<uint8_t>(1u << i);
  }
  // The turned direction goes into bits 0-3 and the one pressed into bits 4-7. Up under reference
  // 8 gives 8 | 0x10 = 0x18. Up and down together turn to 0 but still show as 0x30.
  uint16_t pad = static_cast<uint16_t>(TURNING_TABLE[reference_direction * 16 + pressed] | (pressed << 4));
  for (int i = 4; i < PAD_INPUT_COUNT; ++i) {
    if (down(i)) pad |= PAD_INPUT_BITS[i];
  }
  record.pad_current = pad;
  // After each update exactly one of the pair has been reset: an input down for three polls reads
  // 3 down and 0 up. The first four follow the turned directions, so a camera swing can restart
  // them while the key stays held.
  for (int i = 0; i < PAD_INPUT_COUNT; ++i) {
    if ((pad & PAD_INPUT_BITS[i]) != 0) {
      ++record.down_counters[i];
      record.up_counters[i] = 0;
    } else {
      ++record.up_counters[i];
      record.down_counters[i] = 0;
    }
  }
}

void poll(bool every_device) {
  // Done for disabled devices too, so that their last press does not look new at every later poll.
  for (GAME_INPUT_DEVICE& record : game_input_devices) {
    record.raw_previous = record.raw_current;
    record.pad_previous = record.pad_current;
  }
  auto read = [every_device](const GAME_INPUT_DEVICE& record) {
    return record.device != nullptr && (every_device || record.enabled != 0);
  };
  for (int32_t j = 0; j < GAME_INPUT_JOYSTICK_RECORDS; ++j) {
    if (read(game_input_devices[j])) read_joystick(game_input_devices[j]);
  }
  if (read(game_input_devices[KEYBOARD_INPUT_DEVICE])) read_keyboard(game_input_devices[KEYBOARD_INPUT_DEVICE]);
  if (read(game_input_devices[MOUSE_INPUT_DEVICE])) read_mouse(game_input_devices[MOUSE_INPUT_DEVICE]);
  // Comes before the pad words are built, so all devices are turned by the same, current camera
  // direction.
  update_reference_direction();
  for (GAME_INPUT_DEVICE& record : game_input_devices) {
    if (every_device || record.enabled != 0) update_pad_word(record);
  }
}

}  // namespace

// Readers go before the input object that made them. Words, names and enabled flags remain until
// init_input_devices clears the records.
void release_input_devices() {
  for (GAME_INPUT_DEVICE& record : game_input_devices) release_record(record);
  if (input_object != nullptr) input_object->release();
  input_object = nullptr;
  joysticks_opened = 0;
}

bool init_input_devices(void* instance, platform::WINDOW* window) {
  // Must precede clear_record, which would otherwise lose the pointers of readers still open.
  release_input_devices();
  for (GAME_INPUT_DEVICE& record : game_input_devices) clear_record(record);
  std::copy(DEFAULT_PAD_KEYS, DEFAULT_PAD_KEYS + PAD_INPUT_COUNT, pad_keys);
  std::memset(key_buffer, 0, sizeof key_buffer);
  std::memset(previous_key_buffer, 0, sizeof previous_key_buffer);
  std::fill(mouse_origin, mouse_origin + 3, 0);
  std::fill(mouse_last, mouse_last + 2, 0);
  reference_direction = 1;
  input_window = window;
  if (platform::input_system_create(instance, platform::INPUT_VERSION, &input_object) != DI_OK) {
    input_object = nullptr;
    return false;
  }
  set_up_keyboard();
  set_up_mouse();
  input_object->enum_devices(platform::INPUT_TYPE_JOYSTICK, add_joystick, nullptr);
  for (GAME_INPUT_DEVICE& record : game_input_devices) {
    if (record.device != nullptr) read_device_details(record);
  }
  // Two polls make previous and current words agree for buttons already down at the start, which
  // then do not count as new presses. All devices are polled because clearing has left them
  // disabled. The presentation seam must already be able to give a camera view.
  poll(true);
  poll(true);
  return true;
}

void poll_input_devices() { poll(false); }

void enable_input_device(int32_t n) {
  if (valid_device(n)) game_input_devices[n].enabled = 1;
}

// The last words and counters stay as they are, so get_buttons_held goes on returning the word
// from before.
void disable_input_device(int32_t n) {
  if (valid_device(n)) game_input_devices[n].enabled = 0;
}

bool is_input_device_enabled(int32_t n) { return valid_device(n) && game_input_devices[n].enabled != 0; }

bool is_input_device_present(int32_t n) { return valid_device(n) && game_input_devices[n].device != nullptr; }

const char* get_input_device_name(int32_t n) { return valid_device(n) ? game_input_devices[n].instance_name : ""; }

uint32_t get_device_button_count(int32_t n) { return valid_device(n) ? game_input_devices[n].button_count : 0; }

int32_t joystick_count() { return joysticks_opened; }

uint16_t get_device_buttons_pressed(int32_t n) {
  if (!valid_device(n)) return 0;
  const GAME_INPUT_DEVICE& record = game_input_devices[n];
  // Keeps bits that are down now and were up before: 0x0101 after 0x0001 gives 0x0100.
  return static_cast<uint16_t>(record.raw_current & ~record.raw_previous);
}

uint16_t get_device_button_word(int32_t n) { return valid_device(n) ? game_input_devices[n].raw_current : 0; }

// Turned bits depend on the camera as well, so a change of view can show a turned direction as
// newly pressed while the key has been down all along.
uint16_t get_buttons_pressed(int32_t n) {
  if (!valid_device(n)) return 0;
  const GAME_INPUT_DEVICE& record = game_input_devices[n];
  return static_cast<uint16_t>(record.pad_current & ~record.pad_previous);
}

uint16_t get_buttons_held(int32_t n) { return valid_device(n) ? game_input_devices[n].pad_current : 0; }

// Points into the live record, whose values change with each poll; a caller that needs a steady
// set must copy it.
const uint32_t* get_device_up_counters(int32_t n) {
  return valid_device(n) ? game_input_devices[n].up_counters : NO_COUNTERS;
}

const uint32_t* get_device_down_counters(int32_t n) {
  return valid_device(n) ? game_input_devices[n].down_counters : NO_COUNTERS;
}

void set_device_button_map(int32_t n, const int32_t masks[PAD_INPUT_COUNT]) {
  if (!valid_device(n) || masks == nullptr) return;
  for (int i = 0; i < PAD_INPUT_COUNT; ++i) {
    // An empty mask is always met, so it would hold the input down for good.
    game_input_devices[n].masks[i] = masks[i] == 0 ? NEVER_DOWN : static_cast<uint32_t>(masks[i]);
  }
}

// Takes effect at the next keyboard read; the raw word until then still reflects the earlier keys.
void set_keyboard_pad_keys(const int32_t scan_codes[PAD_INPUT_COUNT]) {
  if (scan_codes != nullptr) std::copy(scan_codes, scan_codes + PAD_INPUT_COUNT, pad_keys);
}

void get_keyboard_pad_keys(int32_t scan_codes[PAD_INPUT_COUNT]) {
  if (scan_codes != nullptr) std::copy(pad_keys, pad_keys + PAD_INPUT_COUNT, scan_codes);
}

void set_device_setting(int32_t n, int32_t value) {
  if (valid_device(n)) game_input_devices[n].setting = value;
}

int32_t get_device_setting(int32_t n) { return valid_device(n) ? game_input_devices[n].setting : 0; }

int32_t find_lowest_key_down() {
  int32_t lowest = -1;
  // Runs downward so that the last match stored is the lowest code. Code 0 is left out.
  for (int32_t code = 255; code >= 1; --code) {
    if ((key_buffer[code] & 0x80) != 0) lowest = code;
  }
  return lowest;
}

// Does not use up the press: repeated calls give the same code until the keyboard is read again.
int32_t find_new_key_press() {
  for (int32_t code = 1; code < 256; ++code) {
    if ((key_buffer[code] & 0x80) != 0 && (previous_key_buffer[code] & 0x80) == 0) return code;
  }
  return -1;
}

bool get_cursor_in_virtual_screen(int32_t* x, int32_t* y) {
  if (input_window == nullptr || x == nullptr || y == nullptr) return false;
  const platform::RECT_I client = platform::window_client_rect(input_window);
  const uint32_t width = static_cast<uint32_t>(client.right - client.left);
  const uint32_t height = static_cast<uint32_t>(client.bottom - client.top);
  // Rejects an empty client area before the divisions below; x and y are then left unwritten. With
  // a width of 1280, a cursor_x of 640 becomes 320.
  if (client.right <= client.left || client.bottom <= client.top) return false;
  int32_t cursor_x = 0;
  int32_t cursor_y = 0;
  platform::cursor_position(&cursor_x, &cursor_y);
  *x = static_cast<int32_t>(static_cast<uint32_t>(cursor_x) * VIRTUAL_WIDTH / width);
  *y = static_cast<int32_t>(static_cast<uint32_t>(cursor_y) * VIRTUAL_HEIGHT / height);
  return true;
}

uint8_t get_reference_direction() { return reference_direction; }

uint8_t turned_direction(uint8_t reference, uint8_t direction) {
  // Masking both arguments to four bits keeps the index within the 256 entries.
  return TURNING_TABLE[(reference & 15) * 16 + (direction & 15)];
}
