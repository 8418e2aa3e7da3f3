// The post-match screen: the match statistics display in its front-end form, framed by the
// competition's progress: the other results of the day (each can be chosen to show its match), the
// Bledisloe Cup or Calcutta Cup winner, a Save Game button while a trophy series runs and, once it
// is over, the earlier tournaments, each of which can be opened. It comes after every match played
// to full time outside training, before the closing picture; in a friendly it is the statistics
// display alone.
#pragma once
#include <cstdint>

#include "front_end/game_settings.h"
#include "menu/menu_icons.h"

extern MENU_SCREEN post_match_screen;

// Group 255 of the trophy series: the current tournament.
constexpr int32_t CURRENT_TOURNAMENT_GROUP = 255;
constexpr int32_t MOST_DAY_RESULTS = 32;
constexpr int32_t POST_MATCH_TEXT_BYTES = 128;

// Chooses the match the display shows and the backdrop: the current match (from_current 1) or, by
// game mode, pool `group` fixture `match`, knockout fixture group * 4 + match, league fixture
// `match`, or in a trophy series the current tournament's match (group 255) or the stored match of
// an earlier tournament. The highlighted result becomes result_index when it is 0 or more, else for
// the current match the day's played count less one. False, with nothing changed, for a fixture or
// tournament outside its table.
bool select_statistics_fixture(int32_t result_index, int32_t from_current, int32_t group, int32_t match);
// The day's results as entries of two texts each ("home v away" and the score) centred on x 306.
void build_day_results_list();
void add_day_result_icons(int32_t group, int32_t match, int32_t home_team, int32_t away_team, int32_t counter);
void free_day_results_list();
// Shows the match of the day's result entry (its fixture chosen, the display rebuilt).
void choose_day_result(int32_t entry);
// The earlier tournaments (after a trophy series' last match): "Tournament N" from the current one
// (first, marked) down to 1; choosing another entry shows that tournament.
void show_previous_tournaments_list();
void previous_tournament_selected(int32_t entry);
// The display rebuilt for a tournament (-1 the current one, else a stored one, newest first).
void show_previous_tournament(int32_t tournament);
void free_previous_tournaments_list();

// The screen's icon sets: the statistics display's with the common sets of its buttons and tabs.
void load_post_match_icons();
// Runs the screen over the current match (and the configuration pages its tabs name); the way in
// after a match.
void run_post_match_screen();
// Whether the post-match screen follows the match just ended: one played to full time, in a
// friendly or a competition.
bool post_match_screen_follows(int32_t game_mode, bool full_time);

struct DAY_RESULT_VIEW {
  int32_t group = 0, match = 0;
  const char* teams = nullptr;
  const char* score = nullptr;
  int32_t x = 0, y[2] = {};
};
struct POST_MATCH_VIEW {
  const char* backdrop = nullptr;
  int32_t teams[2] = {-1, -1};
  const MATCH_RECORD* record = nullptr;
  int32_t highlighted = -1;
  int32_t result_count = 0;
  DAY_RESULT_VIEW results[MOST_DAY_RESULTS];
  bool save_game = false;
  MENU_ICON* save_button = nullptr;
  const char* save_caption = nullptr;  // while shown
  int32_t caption_x = 0, caption_y = 0;
  int32_t tournament_count = 0;        // entries of the earlier tournaments list
  int32_t marked_tournament = -1;      // the entry marked
  int32_t shown_tournament = -1;       // -1 the current one
};
POST_MATCH_VIEW post_match_view();
void post_match_reset();
