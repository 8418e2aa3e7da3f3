// The pause menu's Game Options page: the option controls in their in-game form (the rows read
// only, the switches working) under six labels and a title. Leaving it by Done or Escape alike
// commits the whole edit copy, and the match being played takes its fatigue, injuries and
// automatic replay at once; half length and weather wait for the next match.
#pragma once
#include <cstdint>

void igm_open_game_settings();
void igm_game_settings_frame();
void igm_game_settings_cancel();
void igm_game_settings_done();

struct GAME_SETTINGS_PAGE_VIEW {
  bool open = false;
  const char* title = nullptr;
  int32_t title_x = 0, title_y = 0;
  const char* labels[6] = {};
  int32_t label_x[6] = {}, label_y[6] = {};
  int32_t panel = -1;
  bool done_focused = false;
};
GAME_SETTINGS_PAGE_VIEW game_settings_page_view();

void game_settings_page_reset();
