// The play selection overlay of a scrum or lineout with a person's team: the four direction arrows
// and the instructions slide in for the side (or both sides) choosing, a press highlights its arrow
// and names the play that direction calls, and the overlay goes when the choosing time is over.
// The left panel belongs to the team playing side 0, the right one to the team playing side 1.
#pragma once
#include <cstdint>

constexpr int32_t PLAY_DIRECTIONS = 4;

// The four flags: left instructions, right instructions, left arrows, right arrows. Nothing while
// any part of the overlay is up.
void igm_show_play_selection(uint8_t left_instructions, uint8_t right_instructions, uint8_t left_arrows,
                             uint8_t right_arrows);
// Side code low byte 1 for the home team, 0 for the away team; kind 0 lineout, 1 lineout defence,
// 2 scrum, 3 scrum defence; direction 0 up, 1 right, 2 down, 3 left. False while nothing is shown
// or anything still slides in.
bool igm_show_play_descriptions(int32_t side_code, int32_t kind, int32_t direction);
void igm_close_play_selection();
bool igm_play_selection_shown();

// The name of built-in play 0-11 of the lineouts or the scrums; null for any other number.
const char* set_play_name(bool lineout, int32_t play);
// The text a press of the direction shows for the team's menus of the kind.
const char* play_description(int32_t team_id, int32_t kind, int32_t direction);

// What is up, for inspection: positions are the icons' own (pixels).
struct PLAY_SELECTION_VIEW {
  bool arrows[2] = {};  // left, right
  int32_t arrow_x[2][PLAY_DIRECTIONS] = {}, arrow_y[2][PLAY_DIRECTIONS] = {};
  bool instructions[2] = {};
  int32_t instructions_x[2] = {}, instructions_y[2] = {};
  bool highlight[2] = {};
  int32_t highlight_x[2] = {}, highlight_y[2] = {};
  const char* description[2] = {};
  int32_t description_left[2] = {}, description_right[2] = {}, description_y[2] = {};
  bool sliding = false;
};
PLAY_SELECTION_VIEW play_selection_view();

// Frees whatever is up (tests).
void play_selection_reset();
