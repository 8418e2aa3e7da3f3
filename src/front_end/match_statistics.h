// The match statistics display: both teams' logos, names and scores over a column of statistics,
// the home team's value on the left and the away team's on the right, for the whole team (page 22)
// or for the two players of one matchday slot (pages 0-21). In game it shows the current match
// over the frozen picture; in the front end it is the body of the post-match screen, which chooses
// the match first.
#pragma once
#include <cstdint>

#include "front_end/game_settings.h"

constexpr int32_t STATISTICS_TEAM_PAGE = 22;
constexpr int32_t STATISTICS_FORM_IN_GAME = 0;
constexpr int32_t STATISTICS_FORM_FRONT_END = 1;
constexpr int32_t TEAM_PAGE_ROWS = 11;
constexpr int32_t PLAYER_PAGE_ROWS = 7;
constexpr int32_t STATISTIC_VALUE_BYTES = 32;

// The team page's territory shares of two territory times: left = left * 100 / the whole-second
// sum, truncated and held to 0-100, right = 100 - left; both 0 when the sum is 0.
void statistics_territory_shares(float left_seconds, float right_seconds, int32_t shares[2]);
// The rows of a page (11 for the team page, 7 for a player page, 0 for no page) and a row's label
// string id (-1 outside).
int32_t statistics_page_rows(int32_t page);
int32_t statistics_row_label(int32_t page, int32_t row);
// The left and right value texts of a row of a page of one record's two blocks; false (texts
// emptied) for a page or row outside its range.
bool statistics_row_values(const MATCH_RECORD& record, int32_t page, int32_t row, char left[STATISTIC_VALUE_BYTES],
                           char right[STATISTIC_VALUE_BYTES]);
// A values-list row: a blank, then each value placed by the text position code (2 and a 16-bit
// x) so that it centres on 40 and 340 in the font.
void compose_statistics_row(const char* left, const char* right, int32_t font, char* out, int32_t size);

// The match the front-end form shows (the post-match screen sets it before opening): its two team
// ids and the record holding both blocks.
void set_match_statistics_source(int32_t left_team, int32_t right_team, const MATCH_RECORD* record);
// The trophy tournament the front-end form's winner line names: -1 the current one, else a stored
// one (newest first).
void set_match_statistics_tournament(int32_t tournament);
// Builds the display: in game (0) over the current match, in the front end (1) over the source set.
void open_match_statistics(int32_t form);
void close_match_statistics();
void match_statistics_frame();
// Shows a page (0-21 a slot, 22 the team page) of the open display; a page outside is ignored.
void show_match_statistics_page(int32_t page);
void show_match_statistics_header();
void show_match_scores();
void show_statistics_labels();
void build_statistics_values_list();

// What the open display shows (tests and the trace).
struct MATCH_STATISTICS_VIEW {
  uint8_t open = 0;
  int32_t form = 0;
  int32_t page = STATISTICS_TEAM_PAGE;
  int32_t teams[2] = {-1, -1};
  int32_t trophy_winner = -1;
  const char* title = nullptr;
  const char* players[2] = {};
  const char* scores[2] = {};
  const char* trophy_line = nullptr;
  int32_t label_count = 0;
  const char* labels[TEAM_PAGE_ROWS] = {};
  int32_t label_y[TEAM_PAGE_ROWS] = {};
  int32_t row_count = 0;
  const char* rows[TEAM_PAGE_ROWS] = {};
};
MATCH_STATISTICS_VIEW match_statistics_view();
