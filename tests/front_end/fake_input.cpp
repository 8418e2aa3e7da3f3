/*
 * Puts a scripted device table behind the input services, so front-end code runs without real
 * devices. The constructor installs a table of plain functions, and each of them works on the one
 * active FAKE_INPUT. A test sets that object's fields to feed input in and reads them to see what
 * the code under test sent out. The destructor takes the services away again, so the object must
 * outlive the code that uses them.
 */
#include "fake_input.h"

#include <algorithm>

namespace {

// The services are plain function pointers with no context argument, so they reach the object
// through this. Only one FAKE_INPUT can serve at a time.
FAKE_INPUT* active = nullptr;

// The pointer belongs to the stored string and holds only until that device is renamed or the
// object goes.
const char* fake_name(int device) { return active->names[device].c_str(); }
int fake_buttons(int device) { return active->buttons[device]; }
void fake_pad_keys(const int32_t* keys) { active->keyboard_keys.assign(keys, keys + DEVICE_MAP_ENTRIES); }
void fake_button_map(int device, const int32_t* masks) {
  active->button_maps[device].assign(masks, masks + DEVICE_MAP_ENTRIES);
}
void fake_control_set(int device, int control_set) { active->control_sets[device] = control_set; }
void fake_detach(int team) { active->detached_teams.push_back(team); }
// A device number outside the table is ignored here, and the matching reads give 0.
void fake_set_setting(int device, int value) {
  if (device >= 0 && device < DEVICE_SLOT_COUNT) active->settings[device] = value;
}
int fake_setting(int device) { return device >= 0 && device < DEVICE_SLOT_COUNT ? active->settings[device] : 0; }
void fake_enable(int device) {
  if (device >= 0 && device < DEVICE_SLOT_COUNT) active->enabled[device] = true;
}
void fake_disable(int device) {
  if (device >= 0 && device < DEVICE_SLOT_COUNT) active->enabled[device] = false;
}
int fake_held(int device) { return device >= 0 && device < DEVICE_SLOT_COUNT ? active->held[device] : 0; }
void fake_poll() { ++active->polls; }
int fake_word(int device) { return device >= 0 && device < DEVICE_SLOT_COUNT ? active->words[device] : 0; }
bool fake_cursor(int32_t* x, int32_t* y) {
  if (!active->cursor_readable) return false;
  *x = active->cursor_x;
  *y = active->cursor_y;
  return true;
}
void fake_get_pad_keys(int32_t* keys) {
  for (int i = 0; i < DEVICE_MAP_ENTRIES; ++i) {
    // Entries beyond what was stored read as 0, so the caller's array is filled even before any
    // keys are set.
    keys[i] = i < static_cast<int>(active->keyboard_keys.size()) ? active->keyboard_keys[static_cast<size_t>(i)] : 0;
  }
}
void fake_attach(int team, int device, int indicator) { active->attached.push_back({team, device, indicator}); }
// Reading uses the key up: the next call gives -1, meaning no new key.
int fake_new_key() {
  const int key = active->new_key;
  active->new_key = -1;
  return key;
}
// Like the new key, a press is reported once and then cleared, whereas held buttons stay until the
// test changes them.
int fake_pressed(int device) {
  if (device < 0 || device >= DEVICE_SLOT_COUNT) return 0;
  const int bits = active->pressed[device];
  active->pressed[device] = 0;
  return bits;
}

}  // namespace

FAKE_INPUT::FAKE_INPUT() {
  // -1 marks a device whose control set has not been assigned.
  std::fill(std::begin(control_sets), std::end(control_sets), -1);
  active = this;
  INPUT_SERVICES services{};
  services.device_name = fake_name;
  services.device_button_count = fake_buttons;
  services.set_keyboard_pad_keys = fake_pad_keys;
  services.set_device_button_map = fake_button_map;
  services.set_controller_control_set = fake_control_set;
  services.detach_team_controllers = fake_detach;
  services.set_device_setting = fake_set_setting;
  services.device_setting = fake_setting;
  services.enable_input_device = fake_enable;
  services.disable_input_device = fake_disable;
  services.buttons_held = fake_held;
  services.poll_input_devices = fake_poll;
  services.attach_controller = fake_attach;
  services.button_word = fake_word;
  services.cursor_in_virtual_screen = fake_cursor;
  services.get_keyboard_pad_keys = fake_get_pad_keys;
  services.find_new_key_press = fake_new_key;
  services.device_buttons_pressed = fake_pressed;
  install_input_services(services);
}

FAKE_INPUT::~FAKE_INPUT() {
  // The services go first, while the object their functions use is still set.
  reset_input_services();
  active = nullptr;
}

void FAKE_INPUT::add_device(int device, const std::string& name, int button_count) {
  names[device] = name;
  buttons[device] = button_count;
}
