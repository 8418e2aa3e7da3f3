#include "front_end/input_seam.h"

#include "core/seam_table.h"

namespace {

const char* null_device_name(int) { return ""; }
int null_device_button_count(int) { return 0; }
void null_set_keyboard_pad_keys(const int32_t*) {}
void null_set_device_button_map(int, const int32_t*) {}
void null_set_controller_control_set(int, int) {}
void null_set_device_setting(int, int) {}
void null_disable_input_device(int) {}
void null_detach_team_controllers(int) {}
void null_poll_input_devices() {}
void null_enable_input_device(int) {}
int null_buttons_held(int) { return 0; }
int null_device_setting(int) { return 0; }
void null_attach_controller(int, int, int) {}
int null_button_word(int) { return 0; }
bool null_cursor_in_virtual_screen(int32_t*, int32_t*) { return false; }
// Clears the caller's array, so someone saving the keys to put them back later gets defined values
// instead of whatever the array held.
void null_get_keyboard_pad_keys(int32_t scan_codes[DEVICE_MAP_ENTRIES]) {
  for (int i = 0; i < DEVICE_MAP_ENTRIES; ++i) scan_codes[i] = 0;
}
int null_find_new_key_press() { return -1; }
int null_device_buttons_pressed(int) { return 0; }

// The initialiser is positional: entries must stand in the order INPUT_SERVICES declares them,
// since two with the same signature could change places without an error.
constexpr INPUT_SERVICES NULL_INPUT_SERVICES = {
    null_device_name,           null_device_button_count,        null_set_keyboard_pad_keys,
    null_set_device_button_map, null_set_controller_control_set, null_set_device_setting,
    null_disable_input_device,  null_detach_team_controllers,    null_poll_input_devices,
    null_enable_input_device,   null_buttons_held,               null_device_setting,
    null_attach_controller,     null_button_word,                null_cursor_in_virtual_screen,
    null_get_keyboard_pad_keys,
    null_find_new_key_press,    null_device_buttons_pressed,
};

INPUT_SERVICES installed = NULL_INPUT_SERVICES;

}  // namespace

const INPUT_SERVICES& input_services() { return installed; }

// Gaps are filled from the null set, not from the table installed before, so nothing of an earlier
// installation survives.
void install_input_services(const INPUT_SERVICES& services) {
  installed = seam_with_null_entries_filled(services, NULL_INPUT_SERVICES);
}

void reset_input_services() { installed = NULL_INPUT_SERVICES; }
