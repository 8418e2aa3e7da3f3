#pragma once

#include <cstdint>

#include "front_end/game_settings.h"

// Read-only queries on the competition tables of the game state. Every query reads the current
// game mode and the tables; none writes anything. The competition flow fills the tables.

// The points a competition awards per result, and how many games each team plays.
struct COMPETITION_RULES {
  int32_t game_mode;
  int32_t win;
  int32_t draw;
  int32_t loss;
  int32_t games_per_team;
};

// The rules of a game mode; null for a mode without a points table (friendlies, knockouts...).
const COMPETITION_RULES* find_competition_rules(int game_mode);

// What the current match decides for one side.
constexpr int STAKES_NOTHING = 0;
constexpr int STAKES_TOO_EARLY = 1;
constexpr int STAKES_OUT_OF_REACH = 2;  // or the trophy lost
constexpr int STAKES_TRAILING = 3;
constexpr int STAKES_LEADING = 4;
constexpr int STAKES_DECIDED = 5;  // for the own team, or the trophy won

// Tournament argument of the trophy winners: the current one (255 means the same); 0 and up are
// the stored earlier tournaments, newest first.
constexpr int CURRENT_TOURNAMENT = -1;

// Games the team has played in the current competition; -1 when it has no entry there (and in
// the knockouts). In the trophy series the number of matches of the series already played.
int competition_games_played(int team_id);
// The team's row in the current competition's table, or null.
const STANDINGS_ENTRY* find_standings_entry(int team_id);
// The row at a position (0 = top) of the given row's table (in the World Cup pools: of its
// pool), or null.
const STANDINGS_ENTRY* standings_entry_at_position(int position, const STANDINGS_ENTRY* entry);
// STAKES_* for side 0 (home) or 1 (away), judged as if the match ended at the current score.
int competition_stakes(int side, bool full_time);
// Fixtures on the current competition day.
int competition_day_fixture_count();
// How many of them are played; in the trophy series the number of the match being played.
int competition_day_played_count();
// Team id of the trophy's winner, -1 when none is known. With use_holder an undecided trophy
// stays with the team of the first row of the table.
int find_bledisloe_cup_winner(bool use_holder, int tournament);
int find_calcutta_cup_winner(bool use_holder, int tournament);
// Adds the series points of one match (win, draw, losing and try bonuses) to both totals.
void add_series_match_points(const RESULT_SUMMARY& summary, int32_t& home_total, int32_t& away_total);
// The result summary of a played fixture: teams, venue and statistics 5-17 of each side.
RESULT_SUMMARY summarise_match(const MATCH_RECORD& record);
// Team id of the side with the higher score, -1 when level.
int match_winner(const MATCH_RECORD& record);
// Whether the team has a row in the current competition; true in modes without a table to check.
bool team_in_competition(int team_id);
// Sorts integers from largest to smallest with std::qsort.
int compare_descending(const void* first, const void* second);
