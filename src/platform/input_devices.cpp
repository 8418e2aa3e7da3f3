/*
 * Emulates keyboard, mouse and joystick devices that a program opens, acquires and reads.
 * INPUT_SYSTEM lists the devices and makes readers; each INPUT_READER is a handle on a counted
 * INPUT_READER_STATE that is also listed in readers. The input_feed functions write key and mouse
 * changes into the acquired readers, as current state and as buffered events, while joystick
 * values stay with the attached stick and are mapped when read. A reader needs its data format
 * before acquire(), and its format, buffer, ranges and axis mode can change only while it is not
 * acquired. In headless runs, reads first apply the script lines that are due.
 */
#include "platform/input_devices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display_device.h"
#include "platform/headless/headless_input.h"
#include "platform/sdl/sdl_input.h"
#include "platform/window.h"

namespace platform {

struct AXIS_SETTINGS {
  int32_t minimum = 0;
  int32_t maximum = 65535;
  // In ten-thousandths of the travel from the centre to either end, so 1000 is a tenth.
  uint32_t dead_zone = 0;
};

// What all handles of one device reader share. It is deleted when the last handle is released.
struct INPUT_READER_STATE {
  uint32_t type = 0;
  uint32_t instance = 0;
  // Starts at 1 for the handle made by create_device; obtain_interface adds one and release takes
  // one away.
  uint32_t references = 1;
  INPUT_DATA_FORMAT format = INPUT_DATA_FORMAT::none;
  uint32_t cooperative = 0;
  bool acquired = false;
  // Set when the device was taken away rather than given up by unacquire(). The next failed read
  // reports it and clears it.
  bool lost = false;
  // The most events held at once; 0 means unbuffered, and then no events are kept.
  uint32_t buffer_size = 0;
  std::deque<INPUT_EVENT> events;
  bool overflowed = false;
  AXIS_SETTINGS axes[2];
  bool absolute = false;
  // One byte for each scan code, 0x80 while down and 0 while up.
  uint8_t keys[256] = {};
  int32_t mouse_motion[3] = {0, 0, 0};    // since the last state read (relative mode)
  int32_t mouse_position[3] = {0, 0, 0};  // running total (absolute mode)
  uint8_t mouse_buttons[4] = {0, 0, 0, 0};
};

namespace {

struct ATTACHED_JOYSTICK {
  std::string name;
  uint32_t axes = 2;
  uint32_t buttons = 32;
  // The lasting identity readers hold on to; the position in joysticks is only looked up from it
  // when needed.
  uint32_t instance = 0;
  // Kept as -32768 to 32767. The first two are reported as x and y.
  int32_t raw[6] = {0, 0, 0, 0, 0, 0};
  bool pressed[32] = {};
};

constexpr uint32_t KEYBOARD_INSTANCE = 1;
constexpr uint32_t MOUSE_INSTANCE = 2;
constexpr uint32_t FIRST_JOYSTICK_INSTANCE = 100;

bool keyboard_attached = true;
bool mouse_attached = true;
std::vector<ATTACHED_JOYSTICK> joysticks;
uint32_t next_joystick_instance = FIRST_JOYSTICK_INSTANCE;
// Every live reader state, so that the feed functions can reach them all; release() takes a state
// out before deleting it.
std::vector<INPUT_READER_STATE*> readers;
// The keyboard as fed, whether or not a reader is acquired; get_async_key_state answers from it.
bool keys_down[256] = {};
bool window_focused = true;
// Shared by all readers, so events from different devices can be put in the order in which they
// were buffered.
uint32_t next_sequence = 1;
// One row for each fault and one column for each device type.
bool faults[static_cast<int>(INPUT_FAULT::count)][5] = {};
int32_t keyboard_acquire_failures = 0;

bool headless() { return backend_kind() == BACKEND_KIND::headless; }

// Headless input arrives from the script as the clock reaches it.
void catch_up() {
  if (headless()) headless_input::apply_due(Clock::now_ms());
}

// Column 0 switches the fault on for every type. The type is checked before it is used as an index
// because create_device passes it on straight from the caller.
bool fault(INPUT_FAULT f, uint32_t type) {
  const bool* row = faults[static_cast<int>(f)];
  return row[0] || (type < 5 && row[type]);
}

int32_t joystick_by_instance(uint32_t instance) {
  for (size_t i = 0; i < joysticks.size(); ++i) {
    if (joysticks[i].instance == instance) return static_cast<int32_t>(i);
  }
  return -1;
}

// Leaves the lost flag alone; take_read_error is the form that uses it up.
int32_t read_error(const INPUT_READER_STATE& s) {
  if (s.acquired) return DI_OK;
  return s.lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
}

// A lost reader says so once; after that it is simply not acquired.
int32_t take_read_error(INPUT_READER_STATE& s) {
  const int32_t error = read_error(s);
  s.lost = false;
  return error;
}

// A full buffer drops the new event and keeps the old ones. The dropped event uses no sequence
// number; the flag tells get_device_data to report the loss.
void push_event(INPUT_READER_STATE& s, uint32_t offset, uint32_t data, uint32_t time_ms) {
  if (s.buffer_size == 0) return;
  if (s.events.size() >= s.buffer_size) {
    s.overflowed = true;
    return;
  }
  s.events.push_back(INPUT_EVENT{offset, data, time_ms, next_sequence++});
}

// The raw axis value in the reader's range: the dead zone round the centre reads as the centre
// ((minimum + maximum + 1) / 2), the rest of the travel is spread over each half.
int32_t map_axis(int32_t raw, const AXIS_SETTINGS& a) {
  // Summed in 64 bits so that wide ranges cannot overflow. The default range 0 to 65535 has its
  // centre at 32768.
  const int64_t centre = (static_cast<int64_t>(a.minimum) + a.maximum + 1) / 2;
  // The two divisors differ because the raw range has one more step below zero; both ends then
  // come to a travel of exactly 1.
  const double travel = raw < 0 ? -raw / 32768.0 : raw / 32767.0;
  const double dead = a.dead_zone / 10000.0;
  if (travel <= dead || raw == 0) return static_cast<int32_t>(centre);
  // Travel restarts from 0 at the edge of the dead zone, so the value does not jump there. With
  // range -100 to 100 and dead zone 1000, raw -16384 is travel 0.5, scaled to 0.4 / 0.9 = 0.444,
  // and reads as -44.
  const double scaled = dead >= 1.0 ? 1.0 : (travel - dead) / (1.0 - dead);
  const double span = raw < 0 ? static_cast<double>(centre - a.minimum) : static_cast<double>(a.maximum - centre);
  const double value = static_cast<double>(centre) + (raw < 0 ? -scaled : scaled) * span;
  return static_cast<int32_t>(std::llround(value));
}

int axis_index(uint32_t offset) {
  if (offset == JOYSTICK_OFFSET_X) return 0;
  if (offset == JOYSTICK_OFFSET_Y) return 1;
  return -1;
}

}  // namespace

// Accepts only the format that belongs to the reader's own device type.
int32_t INPUT_READER::set_data_format(INPUT_DATA_FORMAT format) {
  if (state->acquired) return DIERR_ACQUIRED;
  if (fault(INPUT_FAULT::data_format, state->type)) return DIERR_INVALIDPARAM;
  const bool fits = (format == INPUT_DATA_FORMAT::keyboard && state->type == INPUT_TYPE_KEYBOARD) ||
                    (format == INPUT_DATA_FORMAT::mouse && state->type == INPUT_TYPE_MOUSE) ||
                    (format == INPUT_DATA_FORMAT::joystick && state->type == INPUT_TYPE_JOYSTICK);
  if (!fits) return DIERR_INVALIDPARAM;
  state->format = format;
  return DI_OK;
}

int32_t INPUT_READER::set_cooperative_level(void* /*window*/, uint32_t flags) {
  if (fault(INPUT_FAULT::cooperative_level, state->type)) return DIERR_INVALIDPARAM;
  // Each comparison is true when exactly one flag of the pair is set; neither or both is refused.
  const bool one_sharing = ((flags & INPUT_COOP_EXCLUSIVE) != 0) != ((flags & INPUT_COOP_NONEXCLUSIVE) != 0);
  const bool one_place = ((flags & INPUT_COOP_FOREGROUND) != 0) != ((flags & INPUT_COOP_BACKGROUND) != 0);
  if (!one_sharing || !one_place) return DIERR_INVALIDPARAM;
  state->cooperative = flags;
  return DI_OK;
}

int32_t INPUT_READER::set_buffer_size(uint32_t events) {
  if (state->acquired) return DIERR_ACQUIRED;
  if (fault(INPUT_FAULT::buffer_size, state->type)) return DIERR_INVALIDPARAM;
  // Asking for more than 1024 succeeds with 1024. Events still waiting from the old buffer are
  // thrown away.
  state->buffer_size = std::min<uint32_t>(events, 1024);
  state->events.clear();
  return DI_OK;
}

// An empty or reversed range is refused, so map_axis can rely on minimum < maximum.
int32_t INPUT_READER::set_range(uint32_t axis_offset, int32_t minimum, int32_t maximum) {
  const int axis = axis_index(axis_offset);
  if (state->type != INPUT_TYPE_JOYSTICK || axis < 0 || minimum >= maximum) return DIERR_INVALIDPARAM;
  if (state->acquired) return DIERR_ACQUIRED;
  if (fault(axis == 0 ? INPUT_FAULT::range_x : INPUT_FAULT::range_y, state->type)) return DIERR_INVALIDPARAM;
  state->axes[axis].minimum = minimum;
  state->axes[axis].maximum = maximum;
  return DI_OK;
}

int32_t INPUT_READER::set_dead_zone(uint32_t axis_offset, uint32_t dead_zone) {
  const int axis = axis_index(axis_offset);
  if (state->type != INPUT_TYPE_JOYSTICK || axis < 0 || dead_zone > 10000) return DIERR_INVALIDPARAM;
  if (state->acquired) return DIERR_ACQUIRED;
  if (fault(axis == 0 ? INPUT_FAULT::dead_zone_x : INPUT_FAULT::dead_zone_y, state->type)) return DIERR_INVALIDPARAM;
  state->axes[axis].dead_zone = dead_zone;
  return DI_OK;
}

// Chooses whether mouse reads and events give running totals or the movement since the last
// report.
int32_t INPUT_READER::set_axis_mode_absolute(bool absolute) {
  if (state->acquired) return DIERR_ACQUIRED;
  state->absolute = absolute;
  return DI_OK;
}

// The checks run from misuse to circumstance: a missing format is an error even before focus is
// considered, and acquiring twice is a harmless DI_NOEFFECT.
int32_t INPUT_READER::acquire() {
  if (state->format == INPUT_DATA_FORMAT::none) return DIERR_INVALIDPARAM;
  if (state->acquired) return DI_NOEFFECT;
  if (fault(INPUT_FAULT::acquire, state->type)) return DIERR_OTHERAPPHASPRIO;
  if (state->type == INPUT_TYPE_KEYBOARD && keyboard_acquire_failures > 0) {
    // Uses up one planned failure for each attempt: after input_fail_next_keyboard_acquires(2),
    // two calls fail and the third goes on to the checks below.
    --keyboard_acquire_failures;
    return DIERR_OTHERAPPHASPRIO;
  }
  // A foreground reader cannot be acquired until the window has focus, so callers have to try
  // again after focus returns.
  if ((state->cooperative & INPUT_COOP_FOREGROUND) && !window_focused) return DIERR_OTHERAPPHASPRIO;
  if (state->type == INPUT_TYPE_JOYSTICK && joystick_by_instance(state->instance) < 0) return DIERR_INPUTLOST;
  state->acquired = true;
  state->lost = false;
  return DI_OK;
}

int32_t INPUT_READER::unacquire() {
  // Nothing changes for a reader that is not acquired, so a loss not yet reported stays for the
  // next read.
  if (!state->acquired) return DI_NOEFFECT;
  state->acquired = false;
  state->lost = false;
  return DI_OK;
}

int32_t INPUT_READER::poll() {
  catch_up();
  if (!state->acquired) return take_read_error(*state);
  // Outside headless runs the joystick values are refreshed here, so poll() comes before
  // get_joystick_state().
  if (state->type == INPUT_TYPE_JOYSTICK && !headless()) sdl_input_refresh_joysticks();
  return DI_OK;
}

int32_t INPUT_READER::get_capabilities(INPUT_DEVICE_CAPS* caps) {
  if (caps == nullptr) return DIERR_INVALIDPARAM;
  *caps = INPUT_DEVICE_CAPS();
  caps->flags = 1;
  caps->device_type = state->type;
  if (state->type == INPUT_TYPE_KEYBOARD) {
    caps->buttons = 128;
  } else if (state->type == INPUT_TYPE_MOUSE) {
    caps->axes = 3;
    caps->buttons = 4;
  } else {
    // A joystick's numbers come from the attached record, so a reader whose stick is gone gets
    // DIERR_INPUTLOST here.
    const int32_t j = joystick_by_instance(state->instance);
    if (j < 0) return DIERR_INPUTLOST;
    caps->axes = joysticks[static_cast<size_t>(j)].axes;
    caps->buttons = joysticks[static_cast<size_t>(j)].buttons;
  }
  return DI_OK;
}

int32_t INPUT_READER::get_device_info(INPUT_DEVICE_INFO* info) {
  if (info == nullptr) return DIERR_INVALIDPARAM;
  *info = INPUT_DEVICE_INFO();
  info->instance = state->instance;
  info->type = state->type;
  if (state->type == INPUT_TYPE_KEYBOARD) {
    info->instance_name = info->product_name = "Keyboard";
  } else if (state->type == INPUT_TYPE_MOUSE) {
    info->instance_name = info->product_name = "Mouse";
  } else {
    const int32_t j = joystick_by_instance(state->instance);
    if (j < 0) return DIERR_INPUTLOST;
    info->instance_name = info->product_name = joysticks[static_cast<size_t>(j)].name;
  }
  info->product = state->type;
  return DI_OK;
}

int32_t INPUT_READER::get_keyboard_state(uint8_t keys[256]) {
  catch_up();
  if (state->format != INPUT_DATA_FORMAT::keyboard) return DIERR_INVALIDPARAM;
  if (!state->acquired) return take_read_error(*state);
  // A snapshot of the held keys; reading it neither clears them nor touches the buffered events.
  std::memcpy(keys, state->keys, 256);
  return DI_OK;
}

int32_t INPUT_READER::get_mouse_state(MOUSE_STATE* out) {
  catch_up();
  if (state->format != INPUT_DATA_FORMAT::mouse || out == nullptr) return DIERR_INVALIDPARAM;
  if (!state->acquired) return take_read_error(*state);
  const int32_t* values = state->absolute ? state->mouse_position : state->mouse_motion;
  out->x = values[0];
  out->y = values[1];
  out->z = values[2];
  std::memcpy(out->buttons, state->mouse_buttons, 4);
  // Movement is counted from one read to the next: feeds of 3 and 4 give 7, and a second read
  // gives 0. It is cleared in absolute mode too, while the running totals and the buttons stay.
  std::fill(state->mouse_motion, state->mouse_motion + 3, 0);
  return DI_OK;
}

int32_t INPUT_READER::get_joystick_state(JOYSTICK_STATE* out) {
  catch_up();
  if (state->format != INPUT_DATA_FORMAT::joystick || out == nullptr) return DIERR_INVALIDPARAM;
  if (!state->acquired) return take_read_error(*state);
  const int32_t j = joystick_by_instance(state->instance);
  if (j < 0) {
    // A stick that has gone ends the acquisition, so the program must acquire() again once one is
    // back.
    state->acquired = false;
    return DIERR_INPUTLOST;
  }
  const ATTACHED_JOYSTICK& stick = joysticks[static_cast<size_t>(j)];
  *out = JOYSTICK_STATE();
  // Mapping at read time means the stick keeps raw values and each reader applies its own range
  // and dead zone.
  out->x = map_axis(stick.raw[0], state->axes[0]);
  out->y = map_axis(stick.raw[1], state->axes[1]);
  for (uint32_t b = 0; b < 32; ++b) out->buttons[b] = stick.pressed[b] ? 0x80 : 0;
  return DI_OK;
}

// On entry *count is the room in events, on return the number delivered, oldest first. With a
// buffer of 16, 20 events fed and room for 10, the first call gives 10 and DI_BUFFEROVERFLOW, the
// second gives the other 6 and DI_OK; the last four fed are gone.
int32_t INPUT_READER::get_device_data(INPUT_EVENT* events, uint32_t* count) {
  catch_up();
  // A null array is allowed with a count of 0, which fetches nothing but still reports an overflow
  // or a lost device.
  if (count == nullptr || (events == nullptr && *count != 0)) return DIERR_INVALIDPARAM;
  if (state->buffer_size == 0) return DIERR_NOTBUFFERED;
  if (!state->acquired) {
    *count = 0;
    return take_read_error(*state);
  }
  uint32_t taken = 0;
  while (taken < *count && !state->events.empty()) {
    events[taken++] = state->events.front();
    state->events.pop_front();
  }
  *count = taken;
  const bool overflowed = state->overflowed;
  state->overflowed = false;
  return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
}

int32_t INPUT_READER::obtain_interface(INPUT_READER** reader) {
  if (reader == nullptr) return DIERR_INVALIDPARAM;
  *reader = nullptr;
  if (fault(INPUT_FAULT::obtain_interface, state->type)) return DIERR_NOINTERFACE;
  // The new handle shares the state, so settings, acquisition and buffered events are common to
  // both, and each handle needs its own release().
  ++state->references;
  *reader = new INPUT_READER(state);
  return DI_OK;
}

void INPUT_READER::release() {
  if (--state->references == 0) {
    // The state leaves the list before it is deleted; otherwise the next fed event would write to
    // freed memory.
    readers.erase(std::remove(readers.begin(), readers.end(), state), readers.end());
    delete state;
  }
  delete this;
}

int32_t INPUT_SYSTEM::enum_devices(uint32_t type, INPUT_ENUM_CALLBACK callback, void* user) {
  if (callback == nullptr) return DIERR_INVALIDPARAM;
  catch_up();
  if (type == INPUT_TYPE_KEYBOARD) {
    // The callback's answer is not needed here, since there is at most one keyboard and one mouse;
    // for joysticks a false answer ends the listing.
    if (keyboard_attached) callback(INPUT_DEVICE_INSTANCE{KEYBOARD_INSTANCE, type, "Keyboard"}, user);
  } else if (type == INPUT_TYPE_MOUSE) {
    if (mouse_attached) callback(INPUT_DEVICE_INSTANCE{MOUSE_INSTANCE, type, "Mouse"}, user);
  } else if (type == INPUT_TYPE_JOYSTICK) {
    // A copy, so that a callback may attach or detach without upsetting the walk.
    const std::vector<ATTACHED_JOYSTICK> attached = joysticks;
    for (const ATTACHED_JOYSTICK& j : attached) {
      if (!callback(INPUT_DEVICE_INSTANCE{j.instance, type, j.name}, user)) break;
    }
  } else {
    return DIERR_INVALIDPARAM;
  }
  return DI_OK;
}

int32_t INPUT_SYSTEM::create_device(const INPUT_DEVICE_INSTANCE& device, INPUT_READER** reader) {
  if (reader == nullptr) return DIERR_INVALIDPARAM;
  *reader = nullptr;
  if (fault(INPUT_FAULT::create_device, device.type)) return DIERR_DEVICENOTREG;
  // The device must still be attached when it is opened, not just when it was listed. Type and
  // instance must agree, so a mouse instance cannot be opened as a keyboard.
  const bool present = (device.type == INPUT_TYPE_KEYBOARD && keyboard_attached && device.instance == KEYBOARD_INSTANCE) ||
                       (device.type == INPUT_TYPE_MOUSE && mouse_attached && device.instance == MOUSE_INSTANCE) ||
                       (device.type == INPUT_TYPE_JOYSTICK && joystick_by_instance(device.instance) >= 0);
  if (!present) return DIERR_DEVICENOTREG;
  INPUT_READER_STATE* s = new INPUT_READER_STATE();
  s->type = device.type;
  s->instance = device.instance;
  readers.push_back(s);
  *reader = new INPUT_READER(s);
  return DI_OK;
}

void INPUT_SYSTEM::release() { delete this; }

int32_t input_system_create(void* /*instance*/, uint32_t version, INPUT_SYSTEM** system) {
  if (system == nullptr) return DIERR_INVALIDPARAM;
  *system = nullptr;
  if (version < 0x0500) return DIERR_INVALIDPARAM;
  // Faults and scripted or real joysticks are set up before the caller has a system to list
  // devices with.
  if (headless()) {
    // Programs without a display read their injected input faults here.
    display_faults_from_environment();
    headless_input::load_script_from_environment();
  } else {
    sdl_input_open_joysticks();
  }
  *system = new INPUT_SYSTEM();
  return DI_OK;
}

// Needs no reader and ignores acquisition. Only the four keys in the table are answered; any other
// key reads as up.
int16_t get_async_key_state(int32_t virtual_key) {
  catch_up();
  struct VIRTUAL_SCAN {
    int32_t virtual_key;
    uint8_t scan_code;
  };
  constexpr VIRTUAL_SCAN answered[] = {
      {VIRTUAL_KEY_ESCAPE, 0x01}, {VIRTUAL_KEY_B, 0x30}, {VIRTUAL_KEY_N, 0x31}, {VIRTUAL_KEY_M, 0x32}};
  for (const VIRTUAL_SCAN& key : answered) {
    // The top bit marks a key that is down, which makes the int16_t result negative.
    if (key.virtual_key == virtual_key) return keys_down[key.scan_code] ? static_cast<int16_t>(0x8000) : 0;
  }
  return 0;
}

// Losing focus takes the device from each acquired foreground reader and empties its events and
// keys, so no key stays held. Background readers carry on. Getting focus back only sets the flag:
// the program has to call acquire() itself.
void input_set_window_focus(bool focused) {
  window_focused = focused;
  if (focused) return;
  for (INPUT_READER_STATE* s : readers) {
    if (s->acquired && (s->cooperative & INPUT_COOP_FOREGROUND)) {
      s->acquired = false;
      s->lost = true;
      s->events.clear();
      std::fill(std::begin(s->keys), std::end(s->keys), 0);
    }
  }
}

bool input_window_focused() { return window_focused; }

void input_feed_key(uint8_t scan_code, bool down, uint32_t time_ms) {
  // Recorded before the readers are visited, so a key counts as down even when no keyboard reader
  // is acquired.
  keys_down[scan_code] = down;
  for (INPUT_READER_STATE* s : readers) {
    if (s->type != INPUT_TYPE_KEYBOARD || !s->acquired) continue;
    s->keys[scan_code] = down ? 0x80 : 0;
    push_event(*s, scan_code, down ? 0x80 : 0, time_ms);
  }
}

void input_feed_mouse_motion(int32_t dx, int32_t dy, uint32_t time_ms) {
  // Without a desktop nothing else moves the cursor, so the same movement is added to its
  // position.
  if (headless()) {
    int32_t x = 0;
    int32_t y = 0;
    cursor_position(&x, &y);
    cursor_set_position(x + dx, y + dy);
  }
  for (INPUT_READER_STATE* s : readers) {
    if (s->type != INPUT_TYPE_MOUSE || !s->acquired) continue;
    const int32_t delta[2] = {dx, dy};
    for (int axis = 0; axis < 2; ++axis) {
      // An axis that did not move gives no event, so a purely sideways move buffers one event and
      // not two.
      if (delta[axis] == 0) continue;
      s->mouse_motion[axis] += delta[axis];
      s->mouse_position[axis] += delta[axis];
      // The event follows the axis mode: after moves of 5 and 3, absolute mode sends 5 then 8 and
      // relative mode sends 5 then 3. A negative value travels as its unsigned bit pattern.
      const int32_t data = s->absolute ? s->mouse_position[axis] : delta[axis];
      push_event(*s, axis == 0 ? MOUSE_OFFSET_X : MOUSE_OFFSET_Y, static_cast<uint32_t>(data), time_ms);
    }
  }
}

void input_feed_mouse_button(uint32_t button, bool down, uint32_t time_ms) {
  // Keeps the index inside the four button bytes; other buttons are ignored.
  if (button > 3) return;
  for (INPUT_READER_STATE* s : readers) {
    if (s->type != INPUT_TYPE_MOUSE || !s->acquired) continue;
    s->mouse_buttons[button] = down ? 0x80 : 0;
    push_event(*s, MOUSE_OFFSET_BUTTON0 + button, down ? 0x80 : 0, time_ms);
  }
}

// The wheel is the third mouse axis and follows the same relative and absolute rules as movement.
void input_feed_mouse_wheel(int32_t dz, uint32_t time_ms) {
  for (INPUT_READER_STATE* s : readers) {
    if (s->type != INPUT_TYPE_MOUSE || !s->acquired || dz == 0) continue;
    s->mouse_motion[2] += dz;
    s->mouse_position[2] += dz;
    push_event(*s, MOUSE_OFFSET_Z, static_cast<uint32_t>(s->absolute ? s->mouse_position[2] : dz), time_ms);
  }
}

// Affects listing and opening only; a reader that already exists goes on working.
void input_set_keyboard_attached(bool attached) { keyboard_attached = attached; }
void input_set_mouse_attached(bool attached) { mouse_attached = attached; }

// Returns the position that the axis and button setters take, valid until
// input_detach_joysticks(). The instance number is never given out twice, so a reader of a
// detached stick cannot latch on to a newer one.
int32_t input_attach_joystick(const char* name, uint32_t axes, uint32_t buttons) {
  ATTACHED_JOYSTICK j;
  j.name = name != nullptr ? name : "Joystick";
  j.axes = axes;
  // Limited to the 32 entries of pressed.
  j.buttons = std::min<uint32_t>(buttons, 32);
  j.instance = next_joystick_instance++;
  joysticks.push_back(j);
  return static_cast<int32_t>(joysticks.size() - 1);
}

// Removes all sticks at once and marks their acquired readers lost, so the next read reports
// DIERR_INPUTLOST.
void input_detach_joysticks() {
  joysticks.clear();
  for (INPUT_READER_STATE* s : readers) {
    if (s->type == INPUT_TYPE_JOYSTICK && s->acquired) {
      s->acquired = false;
      s->lost = true;
    }
  }
}

int32_t input_attached_joystick_count() { return static_cast<int32_t>(joysticks.size()); }

void input_set_joystick_axis(int32_t joystick, uint32_t axis, int32_t raw) {
  if (joystick < 0 || joystick >= static_cast<int32_t>(joysticks.size()) || axis >= 6) return;
  // The clamp keeps the travel in map_axis at 1 or less, so a mapped value stays within the
  // reader's range.
  joysticks[static_cast<size_t>(joystick)].raw[axis] = std::clamp(raw, -32768, 32767);
}

void input_set_joystick_button(int32_t joystick, uint32_t button, bool down) {
  if (joystick < 0 || joystick >= static_cast<int32_t>(joysticks.size()) || button >= 32) return;
  joysticks[static_cast<size_t>(joystick)].pressed[button] = down;
}

// Device type 0 sets the fault for all types. The count value and types from 5 up lie outside the
// table and are ignored.
void input_set_fault(INPUT_FAULT f, uint32_t device_type, bool on) {
  if (f == INPUT_FAULT::count || device_type >= 5) return;
  faults[static_cast<int>(f)][device_type] = on;
}

// Replaces any failures still pending; zero or a negative number cancels them.
void input_fail_next_keyboard_acquires(int32_t n) { keyboard_acquire_failures = n > 0 ? n : 0; }

// Clears faults, held keys, focus loss and waiting events. Readers and attached joysticks stay, so
// a test releases and detaches its own.
void input_reset_for_tests() {
  std::memset(faults, 0, sizeof(faults));
  keyboard_acquire_failures = 0;
  std::fill(std::begin(keys_down), std::end(keys_down), false);
  window_focused = true;
  for (INPUT_READER_STATE* s : readers) {
    s->events.clear();
    std::fill(std::begin(s->keys), std::end(s->keys), 0);
  }
}

}  // namespace platform
