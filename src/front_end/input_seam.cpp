#include "front_end/input_seam.h"

namespace {

const char* null_device_name(int) { return ""; }
int null_device_button_count(int) { return 0; }
void null_set_keyboard_pad_keys(const int32_t*) {}
void null_set_device_button_map(int, const int32_t*) {}
void null_set_controller_control_set(int, int) {}
void null_set_device_setting(int, int) {}
void null_disable_input_device(int) {}
void null_detach_team_controllers(int) {}

constexpr INPUT_SERVICES NULL_INPUT_SERVICES = {
    null_device_name,          null_device_button_count,   null_set_keyboard_pad_keys,
    null_set_device_button_map, null_set_controller_control_set, null_set_device_setting,
    null_disable_input_device, null_detach_team_controllers,
};

INPUT_SERVICES installed = NULL_INPUT_SERVICES;

template <typename FUNCTION>
void fill_missing(FUNCTION& entry, FUNCTION fallback) {
  if (entry == nullptr) entry = fallback;
}

}  // namespace

const INPUT_SERVICES& input_services() { return installed; }

void install_input_services(const INPUT_SERVICES& services) {
  installed = services;
  fill_missing(installed.device_name, NULL_INPUT_SERVICES.device_name);
  fill_missing(installed.device_button_count, NULL_INPUT_SERVICES.device_button_count);
  fill_missing(installed.set_keyboard_pad_keys, NULL_INPUT_SERVICES.set_keyboard_pad_keys);
  fill_missing(installed.set_device_button_map, NULL_INPUT_SERVICES.set_device_button_map);
  fill_missing(installed.set_controller_control_set, NULL_INPUT_SERVICES.set_controller_control_set);
  fill_missing(installed.set_device_setting, NULL_INPUT_SERVICES.set_device_setting);
  fill_missing(installed.disable_input_device, NULL_INPUT_SERVICES.disable_input_device);
  fill_missing(installed.detach_team_controllers, NULL_INPUT_SERVICES.detach_team_controllers);
}

void reset_input_services() { installed = NULL_INPUT_SERVICES; }
