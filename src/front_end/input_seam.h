#pragma once

#include <cstdint>

// What the front end needs of the input layer and of the match teams' controller bindings.
// Device numbers: 0-13 joysticks, 14 keyboard, 15 mouse. Until the input layer installs its
// services the null set stands in: no devices, and every hand-over is dropped.

constexpr int DEVICE_MAP_ENTRIES = 12;  // up, down, left, right, buttons 1-8

struct INPUT_SERVICES {
  // The product name of the device with this number, "" when there is none. May be longer than
  // a device record holds; the caller cuts it.
  const char* (*device_name)(int device);
  // Buttons of the device, 0 when there is none.
  int (*device_button_count)(int device);
  // The keyboard's pad keys as scan codes; 0 leaves an entry without a key.
  void (*set_keyboard_pad_keys)(const int32_t scan_codes[DEVICE_MAP_ENTRIES]);
  // A joystick's button-word masks, -1 for an entry the type does not use.
  void (*set_device_button_map)(int device, const int32_t masks[DEVICE_MAP_ENTRIES]);
  // The game-action control set (0-15) a device's controller uses.
  void (*set_controller_control_set)(int device, int control_set);
  // The device's first configuration word (the front end keeps its side there).
  void (*set_device_setting)(int device, int value);
  // Leaves the device out of polling.
  void (*disable_input_device)(int device);
  // Drops every controller bound to match team 0 or 1.
  void (*detach_team_controllers)(int team);
  // One poll of every enabled device.
  void (*poll_input_devices)();
  // Takes the device into polling.
  void (*enable_input_device)(int device);
  // The device's held word: 0x10 up, 0x20 down, 0x40 left, 0x80 right, buttons from 0x100.
  int (*buttons_held)(int device);
  // The device's first configuration word.
  int (*device_setting)(int device);
  // Attaches the device to match team 0 or 1 with its colour indicator (36-39).
  void (*attach_controller)(int team, int device, int indicator);
  // The device's current raw pad word: directions in bits 0-3, buttons from 0x100 (the mouse's
  // left button 0x100, its right 0x200).
  int (*button_word)(int device);
  // The pointer in 640 by 480 virtual coordinates; false when it cannot be read.
  bool (*cursor_in_virtual_screen)(int32_t* x, int32_t* y);
  // The keyboard's pad keys as scan codes, to be put back later.
  void (*get_keyboard_pad_keys)(int32_t scan_codes[DEVICE_MAP_ENTRIES]);
  // The scan code of a key down now and up at the previous poll, or -1.
  int (*find_new_key_press)();
  // The bits of the device's raw pad word that went down since the previous poll.
  int (*device_buttons_pressed)(int device);
};

// The installed services; the null set until something is installed.
const INPUT_SERVICES& input_services();
// Installs a table; null entries are filled from the null set.
void install_input_services(const INPUT_SERVICES& services);
// Back to the null set.
void reset_input_services();
