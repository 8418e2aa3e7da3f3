// The pause menu's audio page: the sliders and tests of the parts switched on, over a panel. Done
// commits only the three volumes and has the effect bank, the crowd and the commentary take them
// up; Escape leaves the live volumes alone and keeps the moved sliders in the edit copy.
#pragma once
#include <cstdint>

void igm_audio_open();
void igm_audio_frame();
void igm_audio_cancel();
void igm_audio_done();

struct AUDIO_IN_GAME_VIEW {
  bool open = false;
  int32_t panel = -1;
  const char* title = nullptr;
  bool done_focused = false;
};
AUDIO_IN_GAME_VIEW igm_audio_view();

void igm_audio_reset();
