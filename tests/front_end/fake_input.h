#pragma once

#include <string>
#include <vector>

#include "front_end/game_settings.h"
#include "front_end/input_seam.h"

// A device table the tests set up, and a record of what the front end handed to the input layer.
struct FAKE_INPUT {
  std::string names[DEVICE_SLOT_COUNT];
  int buttons[DEVICE_SLOT_COUNT] = {};
  std::vector<int32_t> keyboard_keys;
  std::vector<int32_t> button_maps[DEVICE_SLOT_COUNT];
  int control_sets[DEVICE_SLOT_COUNT];
  std::vector<int> detached_teams;

  FAKE_INPUT();
  ~FAKE_INPUT();
  void add_device(int device, const std::string& name, int button_count);
};
