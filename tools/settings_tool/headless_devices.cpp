/*
 * Answers device queries from fixed values, without touching hardware: a number other than the
 * keyboard's or the mouse's gets an empty name and no buttons.
 */
#include "settings_tool/headless_devices.h"

#include "front_end/game_settings.h"
#include "front_end/input_seam.h"

namespace {

const char* headless_device_name(int device) {
  if (device == KEYBOARD_DEVICE_NUMBER) return "Keyboard";
  if (device == MOUSE_DEVICE_NUMBER) return "Mouse";
  return "";
}

int headless_device_button_count(int device) {
  if (device == KEYBOARD_DEVICE_NUMBER) return 12;
  if (device == MOUSE_DEVICE_NUMBER) return 2;
  return 0;
}

}  // namespace

void install_headless_devices() {
  // The braces zero whatever members are not set below.
  INPUT_SERVICES services{};
  services.device_name = headless_device_name;
  services.device_button_count = headless_device_button_count;
  install_input_services(services);
}
