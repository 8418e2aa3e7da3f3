/*
 * Finds the input devices, then turns their raw DirectInput data into key tables, direction bits,
 * button masks and mouse motion. input_init enumerates joysticks, keyboards and mice in that
 * order, and the callbacks store configured readers and their counts in file-level state. The
 * polling functions check those counts before touching a reader and fetch data through
 * read_with_reacquire, which recovers a lost device. Until input_init has run the counts are zero,
 * so polling finds no device.
 */
#include "core/menu_input_devices.h"

#include <cstring>

#include "platform/system.h"
#include "platform/window.h"

using platform::DI_OK;
using platform::INPUT_READER;

uint8_t key_states[256];
uint32_t key_times[256];

namespace {

constexpr int32_t READ_ATTEMPTS = 9;
constexpr int32_t JOYSTICK_MIN = 0;
constexpr int32_t JOYSTICK_MAX = 32767;
// DirectInput counts dead zones in ten-thousandths of the travel from the centre, so 1000 is a
// tenth.
constexpr uint32_t JOYSTICK_DEAD_ZONE = 1000;
constexpr int32_t AXIS_CENTRE = 16384;
constexpr uint32_t MOUSE_EVENTS_PER_READ = 9;

platform::INPUT_SYSTEM* input_object = nullptr;
void* input_window = nullptr;
INPUT_DEVICE joysticks[MAX_JOYSTICKS];
int32_t joystick_count = 0;
INPUT_DEVICE keyboard;
int32_t keyboard_count = 0;
int32_t keyboard_index = -1;
INPUT_DEVICE mouse;
int32_t mouse_count = 0;
// Kept between calls because buffered events report only changes; a held button sends nothing new.
uint8_t mouse_buttons = 0;
int32_t start_cursor_x = 0;
int32_t start_cursor_y = 0;
const INPUT_DEVICE no_device;

void debug(const char* text) { platform::System::debug_output(text); }

// Runs a read; on input-lost or not-acquired it re-acquires and reads again, nine times at most.
template <typename READ>
int32_t read_with_reacquire(INPUT_READER* reader, READ read) {
  int32_t result = read();
  // With the read above, a device that keeps getting lost is read ten times in all.
  for (int32_t attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
    if (result != platform::DIERR_INPUTLOST && result != platform::DIERR_NOTACQUIRED) return result;
    const int32_t acquired = reader->acquire();
    // DI_NOEFFECT means the device was already acquired. On a real failure the caller gets the
    // read's error, not the one from acquire.
    if (acquired != DI_OK && acquired != platform::DI_NOEFFECT) return result;
    result = read();
  }
  return result;
}

// The second-generation interface in place of the first one; null when it cannot be had.
INPUT_READER* create_reader(const platform::INPUT_DEVICE_INSTANCE& device, bool* created) {
  // A null return has two meanings: with created false the device could not be made, with created
  // true it lacks the newer interface. The callbacks treat the two differently.
  INPUT_READER* first = nullptr;
  *created = input_object->create_device(device, &first) == DI_OK;
  if (!*created) return nullptr;
  INPUT_READER* second = nullptr;
  const int32_t result = first->obtain_interface(&second);
  // The second interface holds its own reference, so the first is released whether or not the
  // query succeeded.
  first->release();
  return result == DI_OK ? second : nullptr;
}

// Foreground access ends when the window loses the focus, which is why every read must be ready to
// acquire again.
constexpr uint32_t FOREGROUND_SHARED = platform::INPUT_COOP_NONEXCLUSIVE | platform::INPUT_COOP_FOREGROUND;

// Enumeration callback: true moves on to the next device, false ends the search. A joystick that
// fails during configuration is skipped, while a failed creation or interface query stops the
// search.
bool add_joystick(const platform::INPUT_DEVICE_INSTANCE& instance, void* /*user*/) {
  if (joystick_count >= MAX_JOYSTICKS) {
    debug("Too many joystick devices.\n");
    return false;
  }
  bool created = false;
  INPUT_READER* reader = create_reader(instance, &created);
  if (!created) {
    debug("Failed to create device.\n");
    return false;
  }
  if (reader == nullptr) {
    debug("Failed to obtain interface.\n");
    return false;
  }
  if (reader->set_cooperative_level(input_window, FOREGROUND_SHARED) != DI_OK) {
    reader->release();
    return true;
  }
  if (reader->set_data_format(platform::INPUT_DATA_FORMAT::joystick) != DI_OK) {
    debug("IDirectInputDevice::SetDataFormat FAILED\n");
    reader->release();
    return true;
  }
  // The slot is filled before the count is raised, so a joystick that fails below leaves its slot
  // to the next one, and every slot under joystick_count holds a live reader.
  INPUT_DEVICE& slot = joysticks[joystick_count];
  slot = INPUT_DEVICE();
  slot.device = reader;
  if (!di_set_joystick_range_and_deadzone(&slot, JOYSTICK_MIN, JOYSTICK_MAX, JOYSTICK_DEAD_ZONE)) {
    debug("di_set_joystick_range_and_deadzone FAILED\n");
    reader->release();
    slot = INPUT_DEVICE();
    return true;
  }
  // The result can be ignored: if this fails, the first read reports not-acquired and tries again.
  reader->acquire();
  ++joystick_count;
  return true;
}

// Passed through the callback's user pointer so that add_single can serve both keyboards and mice;
// record and count point at the file-level variables to fill.
struct SINGLE_DEVICE {
  INPUT_DEVICE* record;
  int32_t* count;
  platform::INPUT_DATA_FORMAT format;
  uint32_t kind;
  const char* too_many;
};

// Keyboards and mice: only the first one that can be set up is used.
bool add_single(const platform::INPUT_DEVICE_INSTANCE& instance, void* user) {
  SINGLE_DEVICE& d = *static_cast<SINGLE_DEVICE*>(user);
  if (*d.count > 0) {
    debug(d.too_many);
    return false;
  }
  bool created = false;
  INPUT_READER* reader = create_reader(instance, &created);
  if (!created) return true;
  if (reader == nullptr) {
    debug("Failed to obtain interface.\n");
    return false;
  }
  // The buffer size has to be set before acquiring, and get_device_data delivers events only from
  // such a buffer.
  if (reader->set_cooperative_level(input_window, FOREGROUND_SHARED) != DI_OK ||
      reader->set_data_format(d.format) != DI_OK || reader->set_buffer_size(INPUT_EVENT_BUFFER) != DI_OK) {
    reader->release();
    return true;
  }
  reader->acquire();
  *d.record = INPUT_DEVICE();
  d.record->device = reader;
  ++*d.count;
  // Without capabilities the device stays in use, but its kind remains 0.
  if (reader->get_capabilities(&d.record->caps) == DI_OK) d.record->kind = d.kind;
  return false;
}

// A second start (tests) lets go of the readers of the first.
void release_devices() {
  // The counts tell which readers exist, so this must run before input_init clears them. Readers
  // go before the input object that created them.
  for (int32_t i = 0; i < joystick_count; ++i) joysticks[i].device->release();
  if (keyboard_count > 0) keyboard.device->release();
  if (mouse_count > 0) mouse.device->release();
  if (input_object != nullptr) input_object->release();
  for (INPUT_DEVICE& d : joysticks) d = INPUT_DEVICE();
  keyboard = INPUT_DEVICE();
  mouse = INPUT_DEVICE();
  input_object = nullptr;
}

}  // namespace

int32_t input_init(void* instance, void* window) {
  release_devices();
  std::memset(key_states, 0, sizeof(key_states));
  std::memset(key_times, 0, sizeof(key_times));
  joystick_count = 0;
  keyboard_count = 0;
  keyboard_index = -1;
  mouse_count = 0;
  mouse_buttons = 0;
  input_window = window;
  // Failure also returns 1; the counts are still zero, so later reads see no devices.
  if (platform::input_system_create(instance, platform::INPUT_VERSION, &input_object) != DI_OK) return 1;

  input_object->enum_devices(platform::INPUT_TYPE_JOYSTICK, add_joystick, nullptr);
  for (int32_t i = 0; i < joystick_count; ++i) {
    if (joysticks[i].device->get_capabilities(&joysticks[i].caps) == DI_OK) joysticks[i].kind = INPUT_KIND_JOYSTICK;
  }
  SINGLE_DEVICE keyboards{&keyboard, &keyboard_count, platform::INPUT_DATA_FORMAT::keyboard, INPUT_KIND_KEYBOARD,
                          "Too many keyboard devices.\n"};
  input_object->enum_devices(platform::INPUT_TYPE_KEYBOARD, add_single, &keyboards);
  // add_single accepts one keyboard at most, so the index is 0 or stays -1.
  if (keyboard_count > 0) keyboard_index = keyboard_count - 1;
  SINGLE_DEVICE mice{&mouse, &mouse_count, platform::INPUT_DATA_FORMAT::mouse, INPUT_KIND_MOUSE,
                     "Too many mouse devices.\n"};
  input_object->enum_devices(platform::INPUT_TYPE_MOUSE, add_single, &mice);
  platform::cursor_position(&start_cursor_x, &start_cursor_y);
  return 1;
}

int32_t di_set_joystick_range_and_deadzone(INPUT_DEVICE* device, int32_t minimum, int32_t maximum, uint32_t dead_zone) {
  INPUT_READER* reader = device->device;
  // DirectInput refuses to change these properties on an acquired device. The reader is left
  // unacquired, so the caller acquires it afterwards.
  reader->unacquire();
  if (reader->set_range(platform::JOYSTICK_OFFSET_X, minimum, maximum) != DI_OK) {
    debug("SetProperty(RANGE, X-Axis) failed.\n");
    return 0;
  }
  if (reader->set_range(platform::JOYSTICK_OFFSET_Y, minimum, maximum) != DI_OK) {
    debug("SetProperty(RANGE, Y-Axis) failed.\n");
    return 0;
  }
  if (reader->set_dead_zone(platform::JOYSTICK_OFFSET_X, dead_zone) != DI_OK) {
    debug("SetProperty(DEADZONE, X-Axis) failed.\n");
    return 0;
  }
  if (reader->set_dead_zone(platform::JOYSTICK_OFFSET_Y, dead_zone) != DI_OK) {
    debug("SetProperty(DEADZONE, Y-Axis) failed.\n");
    return 0;
  }
  return 1;
}

void input_poll_keyboard() {
  if (keyboard_count == 0) return;
  INPUT_READER* reader = keyboard.device;
  platform::INPUT_EVENT events[INPUT_EVENT_BUFFER];
  uint32_t count = 0;
  const int32_t result = read_with_reacquire(reader, [&] {
    // The count is both capacity and result, so each retry must set it afresh.
    count = INPUT_EVENT_BUFFER;
    return reader->get_device_data(events, &count);
  });
  // An overflow means older events were dropped, but those returned are still valid and are
  // applied.
  if (result != DI_OK && result != platform::DI_BUFFEROVERFLOW) return;
  for (uint32_t i = 0; i < count; ++i) {
    // The mask keeps the index inside the 256-entry tables.
    const uint32_t code = events[i].offset & 0xFF;
    if (events[i].data & 0x80) {
      key_states[code] = 0x80;
      key_times[code] = events[i].time_stamp;
    } else {
      key_states[code] = 0;
    }
  }
}

int32_t input_read_joystick(int32_t joystick, uint8_t* direction, uint32_t* buttons) {
  *direction = 0;
  *buttons = 0;
  if (joystick < 0 || joystick >= joystick_count) return platform::DIERR_INVALIDPARAM & 0xFF;
  INPUT_READER* reader = joysticks[joystick].device;
  platform::JOYSTICK_STATE state;
  const int32_t result = read_with_reacquire(reader, [&] {
    // Polling sits inside the retried read, so a reacquired joystick is polled again before its
    // state is fetched.
    const int32_t polled = reader->poll();
    if (polled != DI_OK && polled != platform::DI_NOEFFECT) return polled;
    return reader->get_joystick_state(&state);
  });
  if (result != DI_OK) return result & 0xFF;
  uint8_t d = 0;
  // Comparing with the exact centre relies on the dead zone set at start-up to absorb small
  // movements. For example, x 0 and y 32767 give left plus down, 4 | 2 = 6.
  if (state.x < AXIS_CENTRE) d |= JOYSTICK_LEFT;
  if (state.x > AXIS_CENTRE) d |= JOYSTICK_RIGHT;
  if (state.y < AXIS_CENTRE) d |= JOYSTICK_UP;
  if (state.y > AXIS_CENTRE) d |= JOYSTICK_DOWN;
  uint32_t word = 0;
  for (uint32_t b = 0; b < 32; ++b) {
    if (state.buttons[b] & 0x80) word |= 1u << b;
  }
  *direction = d;
  *buttons = word;
  return JOYSTICK_READ_OK;
}

void input_read_mouse(int32_t* cursor_x, int32_t* cursor_y, uint8_t* buttons, int32_t* x_motion, int32_t* y_motion) {
  *x_motion = 0;
  *y_motion = 0;
  if (mouse_count > 0) {
    INPUT_READER* reader = mouse.device;
    // Events are taken singly, and whatever remains after nine waits in the buffer for the next
    // call.
    for (uint32_t taken = 0; taken < MOUSE_EVENTS_PER_READ; ++taken) {
      platform::INPUT_EVENT event;
      uint32_t count = 0;
      const int32_t result = read_with_reacquire(reader, [&] {
        count = 1;
        return reader->get_device_data(&event, &count);
      });
      if ((result != DI_OK && result != platform::DI_BUFFEROVERFLOW) || count == 0) break;
      if (event.offset == platform::MOUSE_OFFSET_X) {
        *x_motion += static_cast<int32_t>(event.data);
      } else if (event.offset == platform::MOUSE_OFFSET_Y) {
        *y_motion += static_cast<int32_t>(event.data);
      } else if (event.offset >= platform::MOUSE_OFFSET_BUTTON0 && event.offset < platform::MOUSE_OFFSET_BUTTON0 + 4) {
        // Button 2, for instance, gives 1 << 2 = 4, which is set on press and cleared on release
        // without disturbing the other buttons.
        const uint8_t bit = static_cast<uint8_t>(1u << (event.offset - platform::MOUSE_OFFSET_BUTTON0));
        mouse_buttons = (event.data & 0x80) ? (mouse_buttons | bit) : (mouse_buttons & ~bit);
      }
    }
  }
  // The cursor comes from the system, so it is reported even when no mouse reader was opened.
  platform::cursor_position(cursor_x, cursor_y);
  *buttons = mouse_buttons;
}

int32_t input_joystick_count() { return joystick_count; }

void input_set_cursor_pos(int32_t x, int32_t y) { platform::cursor_set_position(x, y); }

int32_t input_keyboard_index() { return keyboard_index; }
int32_t input_mouse_count() { return mouse_count; }

const INPUT_DEVICE& input_joystick_device(int32_t joystick) {
  // An index out of range yields an empty record with a null reader, so callers always get a valid
  // reference.
  return joystick >= 0 && joystick < joystick_count ? joysticks[joystick] : no_device;
}

void input_start_cursor(int32_t* x, int32_t* y) {
  *x = start_cursor_x;
  *y = start_cursor_y;
}
