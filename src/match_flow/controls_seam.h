// What the match reads of the people's controls: the game input of the match model polls the
// devices, refreshes the attached controllers' snapshots and reports each device's newly pressed
// pad buttons. install_game_controls (game_controls.h) puts it in place; until then nothing is
// polled or pressed.
#pragma once
#include <cstdint>

struct MATCH_CONTROLS_SEAM {
  void (*poll_input_devices)();
  void (*update_controller_snapshots)();
  // The button word newly pressed on the device this poll.
  uint32_t (*buttons_pressed)(int32_t device);
};

// Copies the table; entries it leaves null, and a null table, take the null controls'.
void install_controls_seam(const MATCH_CONTROLS_SEAM* seam);
const MATCH_CONTROLS_SEAM& controls_seam();
