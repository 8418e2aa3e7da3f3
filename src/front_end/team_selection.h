// The team selection screen: the teams that may take part in the game mode and their players, one
// player at a time with his name, position, date of birth, the team's profile, a diagram of the
// positions, the position's statistic headings and his rating bars. Arrows step through the teams
// and the players; a click on the diagram picks a player. It chooses nothing: OK and Back only
// leave it. The main menu's team logos open it on their team; its OK goes on to that team's squad.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

extern MENU_SCREEN team_selection_screen;

// The main menu's result that asks for the team screens, and the team they open on.
constexpr uint8_t RESULT_TEAM_SELECTION = 25;
void request_team_selection(int32_t team_id);
// Team selection on the requested team, and from its OK that team's squad (the team-from-squad
// screen); back to the caller on Back, after the configuration pages a tab names, or on leaving.
void run_team_screens();

constexpr int32_t TEAM_SELECTION_DIAGRAM_X = 52, TEAM_SELECTION_DIAGRAM_Y = 251;
constexpr int32_t PROFILE_LINE_WIDTH = 230;
constexpr int32_t DESCRIPTION_LINE_WIDTH = 229;

// The team the screen opens on (-1 none) and its first player.
void set_team_selection_team(int32_t team_id);
int32_t team_selection_team();
int32_t team_selection_player();

// The team id one step on (+1) or back (-1), wrapping within 0-19, skipping teams the game mode
// leaves out; the same team when the mode accepts no other.
int32_t step_selection_team(int32_t team_id, int32_t step);
void team_selection_previous_team();
void team_selection_next_team();
void team_selection_previous_player();
void team_selection_next_player();
void team_selection_pick_position(int32_t index);
void team_selection_redisplay();

// A description line wider than 229 pixels in the font is broken at its last blank that leaves
// the first part within 229 pixels: "first\nrest"; a line within the width, or with no such
// blank, is kept.
void split_description_line(const char* line, int32_t font, char* out, int32_t size);

struct TEAM_SELECTION_VIEW {
  bool open = false;
  int32_t team_id = -1;
  int32_t player = 0;
  const char* team_name = nullptr;
  const char* player_name = nullptr;
  int32_t line_count = 0;
  const char* lines[64] = {};
  int32_t first_line = 0, shown_lines = 0;  // the lines the box shows
  MENU_ICON* scroll_arrows[2] = {};
  int32_t position_icons = 0;
  int32_t highlighted_position = -1;
  int32_t stat_icons = 0;
  bool forwards_headings = false;
  int32_t rating_rows = 0;
};
TEAM_SELECTION_VIEW team_selection_view();
void team_selection_reset();
