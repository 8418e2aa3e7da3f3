// What the match reads of the people's controls: the game-action layer of the match model polls
// the input devices, refreshes the attached controllers' snapshots and reports each device's newly
// pressed buttons. It installs itself when it lands; until then nothing is polled or pressed.
#pragma once
#include <cstdint>

struct MATCH_CONTROLS_SEAM {
  void (*poll_input_devices)();
  void (*update_controller_snapshots)();
  // The button word newly pressed on the device this poll.
  uint32_t (*buttons_pressed)(int32_t device);
};

void install_controls_seam(const MATCH_CONTROLS_SEAM* seam);
const MATCH_CONTROLS_SEAM& controls_seam();
