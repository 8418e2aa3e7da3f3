// What the match needs of the front end above it: the in-game text box for the captions, the menu
// result that ends the match screen, the localised team names and the panel boxes. The front end
// installs its implementation before it launches a match; until then the null front end shows
// nothing, ends nothing and knows no names.
#pragma once
#include <cstdint>

struct MATCH_FRONT_END_SEAM {
  // Shows the text in the in-game text box for the given seconds.
  void (*show_dialogue_text)(const char* text, float seconds);
  int32_t (*is_dialogue_active)();
  void (*close_dialogue_box)(int32_t a, int32_t b, int32_t c);
  // Menu result 1: at half time it ends the match screen.
  void (*menu_result_ok)();
  // The localised name of a team id, or none.
  const char* (*team_name)(int32_t team_id);
  // The active translucent panel boxes, after the world frame.
  void (*draw_panel_boxes)();
};

void install_front_end_seam(const MATCH_FRONT_END_SEAM* seam);
const MATCH_FRONT_END_SEAM& front_end_seam();
