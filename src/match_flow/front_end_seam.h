// What the match needs of the front end above it: the in-game text box for the captions, the menu
// result that ends the match screen, the localised team names, the panel boxes, the restart
// phases' infringement options and the scoring phases' automatic replay. The front end installs
// its implementation before it launches a match; until then the null front end shows nothing,
// ends nothing and knows no names.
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
  // Offers a person's team the restart options (types 1-7); the choice comes back in
  // info_text.restart_option_choice. Ignored while a list is shown.
  void (*show_infringement_list)(const int32_t* options, int32_t count);
  int32_t (*is_infringement_list_shown)();
  // The automatic action replay after a score, shown from the next frame; 1 while it is asked
  // for and not yet taken up, and while it plays.
  void (*request_replay_overlay)();
  int32_t (*is_replay_overlay_requested)();
  int32_t (*is_replay_overlay_active)();
};

// The table is copied; an entry given as null takes the null front end's. Null puts the null
// front end back.
void install_front_end_seam(const MATCH_FRONT_END_SEAM* seam);
const MATCH_FRONT_END_SEAM& front_end_seam();
