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
  // The held words the pads report, the side settings kept, polling, and the attachments made.
  int held[DEVICE_SLOT_COUNT] = {};
  int settings[DEVICE_SLOT_COUNT] = {};
  bool enabled[DEVICE_SLOT_COUNT] = {};
  int polls = 0;
  struct ATTACHMENT {
    int team, device, indicator;
    bool operator==(const ATTACHMENT&) const = default;
  };
  std::vector<ATTACHMENT> attached;
  // The raw pad words (the mouse's left button 0x100) and the pointer in virtual coordinates.
  int words[DEVICE_SLOT_COUNT] = {};
  int32_t cursor_x = 0, cursor_y = 0;
  bool cursor_readable = true;
  // The key the next poll finds newly pressed (-1 none) and each device's newly pressed bits;
  // both are taken by the first read.
  int new_key = -1;
  int pressed[DEVICE_SLOT_COUNT] = {};

  FAKE_INPUT();
  ~FAKE_INPUT();
  void add_device(int device, const std::string& name, int button_count);
};
