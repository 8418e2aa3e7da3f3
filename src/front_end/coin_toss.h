// The coin toss before a match: the home team calls, the coin is thrown, and the winner chooses
// an end or takes the kick-off; the other team gets what is left. People decide for the teams
// they control, the computer draws for the others. The result goes into the game state: which
// team index kicks off and which takes side 0 (towards +x) in the first half. It runs over the
// frozen main menu in a tint box, or as a screen of its own with its backdrop.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t COIN_HEADS = 0;
constexpr int32_t COIN_TAILS = 1;
constexpr int32_t TOSS_DECIDING = 0;
constexpr int32_t TOSS_DECIDED = 2;
constexpr int32_t COIN_TOSS_TEXT_BYTES = 256;

// Always ends with menu result 1; Escape is ignored while it runs.
void run_coin_toss(int32_t home_team_id, int32_t away_team_id, bool home_human, bool away_human, int32_t hold,
                   bool over_menu, bool front_end_style);

extern MENU_SCREEN coin_toss_screen;

// What the last toss did, for inspection.
struct COIN_TOSS_RECORD {
  int32_t call = COIN_HEADS;
  int32_t outcome = COIN_HEADS;
  int32_t winner_index = 0;
  int32_t state = TOSS_DECIDING;
  int32_t coin_frames_shown = 0;  // frames the coin turned through in the throw
  char result_line[COIN_TOSS_TEXT_BYTES] = "";
  char caller_line[COIN_TOSS_TEXT_BYTES] = "";
  char decision_1[COIN_TOSS_TEXT_BYTES] = "";
  char decision_2[COIN_TOSS_TEXT_BYTES] = "";
};
const COIN_TOSS_RECORD& last_coin_toss();
