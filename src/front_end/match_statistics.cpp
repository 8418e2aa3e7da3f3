/*
 * Builds, refills and frees one statistics display whose icons, control list and text buffers all
 * sit in a single file-wide state object. Opening picks the teams and record, either from the
 * current match or from a source stored beforehand, then makes the header, player names, title,
 * labels and values in that order. Changing page redoes everything except the header. Icons are
 * handed text buffers inside the state, and some are refilled in place, so those buffers have to
 * stay put while the display is open. The functions that turn a record into row texts use none of
 * that state, and the list builder calls them row by row.
 */
#include "front_end/match_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/icon_templates.h"
#include "front_end/string_table.h"
#include "match_flow/match_setup.h"
#include "match_model/squad.h"
#include "menu/font_text.h"
#include "menu/menu_controls.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t TEAM_STATISTICS_TITLE = 120;
// Indexed by the same row number as TEAM_ROW_STATISTIC, so a row moved in one table has to move in
// the other.
constexpr int32_t TEAM_ROW_LABELS[TEAM_PAGE_ROWS] = {122, 123, 124, 125, 126, 128, 129, 130, 131, 132, 133};
// The first six ids equal the team page's, so rows 2 and 5 are made/attempted pairs on both pages
// and the same row constants serve both.
constexpr int32_t PLAYER_ROW_LABELS[PLAYER_PAGE_ROWS] = {122, 123, 124, 125, 126, 128, 131};
// The team page's plain counts by row (-1: a row of its own kind).
constexpr int32_t TEAM_ROW_STATISTIC[TEAM_PAGE_ROWS] = {6, 9, -1, 11, 12, -1, 14, 15, 10, -1, -1};
// The player page's rows: the statistic shown, or the made statistic of a made/attempted pair.
constexpr int32_t PLAYER_ROW_STATISTIC[PLAYER_PAGE_ROWS] = {0, 5, 1, 7, 8, 3, 6};
// These are the four rows marked -1 in TEAM_ROW_STATISTIC. Each needs its own branch in
// statistics_row_values, or -1 would be used as a statistic index.
constexpr int32_t CONVERSIONS_ROW = 2, PENALTIES_ROW = 5, TERRITORY_ROW = 9, POSSESSION_ROW = 10;
// Player statistic indices, each one above its made count: 1 and 2 for conversions, 3 and 4 for
// penalties. The player page relies on that by reading j and j + 1.
constexpr int32_t CONVERSIONS_ATTEMPTED = 2, PENALTIES_ATTEMPTED = 4;
constexpr int32_t LEFT_VALUE_CENTRE = 40, RIGHT_VALUE_CENTRE = 340;
constexpr int32_t LIST_LEFT = 130, LIST_RIGHT = 530, LIST_BOTTOM = 412;
constexpr int32_t TEAM_PAGE_TOP = 137, PLAYER_PAGE_TOP = 162;
constexpr int32_t TEAM_PAGE_GAP = 8, PLAYER_PAGE_GAP = 17;
constexpr int32_t TEXT_BYTES = 256;

// A null icon pointer means "not built yet": the show functions create an icon only then, and
// otherwise keep or refill the one they have.
struct DISPLAY {
  uint8_t open = 0;
  int32_t form = STATISTICS_FORM_IN_GAME;
  int32_t page = STATISTICS_TEAM_PAGE;
  int32_t teams[2] = {-1, -1};
  // Borrowed and not freed here. It is read again at every page change, so it has to outlive the
  // open display.
  const MATCH_RECORD* record = nullptr;
  int32_t trophy_winner = -1;
  TEXT_STYLE style = IN_GAME_TEXT_STYLE;
  MENU_ICON* logos[2] = {};
  MENU_ICON* names[2] = {};
  MENU_ICON* scores[2] = {};
  MENU_ICON* players[2] = {};
  MENU_ICON* title = nullptr;
  MENU_ICON* trophy = nullptr;
  MENU_ICON* labels[TEAM_PAGE_ROWS] = {};
  int32_t label_count = 0;
  CONTROL_LIST* values = nullptr;
  int32_t row_count = 0;
  char score_texts[2][TEXT_BYTES] = {};
  char player_texts[2][TEXT_BYTES] = {};
  char title_text[TEXT_BYTES] = {};
  char trophy_text[TEXT_BYTES] = {};
  char label_texts[TEAM_PAGE_ROWS][TEXT_BYTES] = {};
  char row_texts[TEAM_PAGE_ROWS][TEXT_BYTES] = {};
} display;

// Kept apart from the display so that it can be set before opening and survives closing. Teams and
// record are copied at opening, while the tournament is read when the trophy line is made.
struct SOURCE {
  int32_t teams[2] = {-1, -1};
  const MATCH_RECORD* record = nullptr;
  int32_t tournament = CURRENT_TOURNAMENT;
} front_end_source;

// Depends on the team page having the highest number, directly after the slots.
bool valid_page(int32_t page) { return page >= 0 && page <= STATISTICS_TEAM_PAGE; }

// Gives a team's attempts as the sum of its players' counts: one slot with 3, another with 2 and
// the rest at 0 make 5.
int32_t attempts_over_slots(const MATCH_RECORD& record, int32_t team, int32_t j) {
  int32_t sum = 0;
  for (int32_t s = 0; s < MATCHDAY_SLOTS; ++s) sum += record.player_statistic(team, s, j);
  return sum;
}

void write_count(char* out, int32_t value) { std::snprintf(out, STATISTIC_VALUE_BYTES, "%d", static_cast<int>(value)); }

// Two 32-bit values with signs, the slash and the terminator need at most 24 bytes, which fits the
// 32 of a value text.
void write_pair(char* out, int32_t made, int32_t attempted) {
  std::snprintf(out, STATISTIC_VALUE_BYTES, "%d/%d", static_cast<int>(made), static_cast<int>(attempted));
}

// Whole seconds as minutes and seconds; a time the record could not have counted shows as 0.
void write_minutes(char* out, float seconds) {
  // The range is tested before the cast because converting a NaN or an oversized float to an
  // integer is undefined. 754.9 becomes 754 and shows as 12:34; 65 shows as 1:05, the seconds
  // padded to two digits.
  const int32_t whole = std::isfinite(seconds) && seconds > 0.0f && seconds < 2.0e9f ? static_cast<int32_t>(seconds) : 0;
  std::snprintf(out, STATISTIC_VALUE_BYTES, "%d:%.2d", static_cast<int>(whole / 60), static_cast<int>(whole % 60));
}

// A text position's 16-bit x, written so that it never holds a zero byte that would end the text.
int32_t position_code_x(int32_t x) {
  x = std::clamp(x, 1, 0xFFFF);
  if ((x & 0xFF) == 0) ++x;
  return x;
}

void free_icon_array(MENU_ICON** icons, int32_t count) {
  for (int32_t i = 0; i < count; ++i) free_live_icon(icons[i]);
}

// Takes the style in force at the time of the call, so open_match_statistics has to set
// display.style before anything is shown.
MENU_ICON* text_icon(char* text, const char* label) { return new_text_icon(display.style, text, 0, label); }

int32_t style_font() { return front_end_font(display.style.fonts[0]); }

void free_values_list() {
  if (display.values != nullptr) free_control_list(&display.values);
  display.row_count = 0;
}

// Goes through all eleven entries whatever page was shown; after a player page the last four are
// simply null.
void free_labels() {
  free_icon_array(display.labels, TEAM_PAGE_ROWS);
  display.label_count = 0;
}

void place_centred(MENU_ICON* icon, int32_t x, int32_t y) {
  add_icon(icon, scale_x(x), scale_y(y), 0);
  center_text_icon_at(icon, scale_x(x));
}

// Each icon is made once and its buffer rewritten on later pages. The team page, or a slot without
// a name, leaves the text empty rather than removing the icon.
void show_player_names() {
  for (int32_t side = 0; side < 2; ++side) {
    const char* name = nullptr;
    if (display.page != STATISTICS_TEAM_PAGE) name = squad_player_name(display.teams[side], display.page);
    std::snprintf(display.player_texts[side], TEXT_BYTES, "%s", name != nullptr ? name : "");
    if (display.players[side] == nullptr) {
      display.players[side] =
          text_icon(display.player_texts[side], side == 0 ? "match_stats_current_player_team_1_icon"
                                                          : "match_stats_current_player_team_2_icon");
      add_icon(display.players[side], scale_x(side == 0 ? 135 : 500), scale_y(133), 0);
    }
    // The text may have changed under an existing icon, so its box is measured again before the
    // right-hand name is aligned by it.
    compute_icon_box(display.players[side]);
  }
  // The right-hand name is made to end at 500, so a longer one grows towards the middle.
  right_align_text_icon(display.players[1], scale_x(500));
}

void show_page_title() {
  const char* title = display.page == STATISTICS_TEAM_PAGE ? string_text(TEAM_STATISTICS_TITLE) : position_name(display.page);
  std::snprintf(display.title_text, TEXT_BYTES, "%s", title != nullptr ? title : "");
  if (display.title == nullptr) {
    display.title = text_icon(display.title_text, "player_position_icon");
    add_icon(display.title, scale_x(320), scale_y(395), 0);
  }
  // Done on every call, not just the first, because a new title has a different width.
  center_text_icon_at(display.title, scale_x(320));
}

// The trophy line of the front-end form: the winner of the shown Bledisloe Cup series once three
// matches are played, of a Calcutta Cup once its match is; "wins" for the current tournament,
// "won ... this tournament" for a stored one.
void show_trophy_line() {
  const int32_t mode = game_state.game_mode;
  const int32_t played = competition_day_played_count();
  const int32_t tournament = front_end_source.tournament;
  const bool current = tournament == CURRENT_TOURNAMENT;
  int32_t string_id = -1;
  if (mode == GAME_MODE_BLEDISLOE && played >= 3) {
    display.trophy_winner = find_bledisloe_cup_winner(true, tournament);
    string_id = current ? 350 : 349;
  } else if (mode == GAME_MODE_CALCUTTA && played >= 1) {
    display.trophy_winner = find_calcutta_cup_winner(true, tournament);
    string_id = current ? 352 : 351;
  }
  // Another game mode, too few matches played or no winner all end here with no trophy icon, and
  // the view then reports a null trophy line.
  if (display.trophy_winner < 0 || string_id < 0) return;
  std::snprintf(display.trophy_text, TEXT_BYTES, "%s %s", team_name(display.trophy_winner), string_text(string_id));
  trace_front_end("trophy line %d %s", static_cast<int>(display.trophy_winner), display.trophy_text);
  display.trophy = text_icon(display.trophy_text, "tournament_winner_icon");
  place_centred(display.trophy, 320, 113);
}

}  // namespace

// Only the sum is truncated, so the left share can pass 100 before the clamp: 1.9 and 0 seconds
// give a sum of 1 and a share of 190, held to 100. Normally 100.5 and 200.2 give 300, then 33 and
// 67. Taking the right share from 100 makes the two add up despite truncation. The test is written
// as !(sum > 0) so that a NaN is refused too.
void statistics_territory_shares(float left_seconds, float right_seconds, int32_t shares[2]) {
  shares[0] = shares[1] = 0;
  const float sum = std::trunc(left_seconds + right_seconds);
  if (!(sum > 0.0f) || !std::isfinite(sum) || !std::isfinite(left_seconds)) return;
  const float share = std::trunc(left_seconds * 100.0f / sum);
  shares[0] = static_cast<int32_t>(std::clamp(share, 0.0f, 100.0f));
  shares[1] = 100 - shares[0];
}

// Returning 0 for an unknown page makes the row checks in the next two functions reject every row,
// so they need no page test of their own.
int32_t statistics_page_rows(int32_t page) {
  if (page == STATISTICS_TEAM_PAGE) return TEAM_PAGE_ROWS;
  return valid_page(page) ? PLAYER_PAGE_ROWS : 0;
}

int32_t statistics_row_label(int32_t page, int32_t row) {
  if (row < 0 || row >= statistics_page_rows(page)) return -1;
  return page == STATISTICS_TEAM_PAGE ? TEAM_ROW_LABELS[row] : PLAYER_ROW_LABELS[row];
}

bool statistics_row_values(const MATCH_RECORD& record, int32_t page, int32_t row, char left[STATISTIC_VALUE_BYTES],
                           char right[STATISTIC_VALUE_BYTES]) {
  left[0] = right[0] = '\0';
  if (row < 0 || row >= statistics_page_rows(page)) return false;
  char* out[2] = {left, right};
  // Handled ahead of the loop because each side's share depends on both teams' times.
  if (page == STATISTICS_TEAM_PAGE && row == TERRITORY_ROW) {
    int32_t shares[2];
    statistics_territory_shares(record.statistic_seconds(0, STAT_TERRITORY_TIME),
                                record.statistic_seconds(1, STAT_TERRITORY_TIME), shares);
    for (int32_t t = 0; t < 2; ++t) std::snprintf(out[t], STATISTIC_VALUE_BYTES, "%d%%", static_cast<int>(shares[t]));
    return true;
  }
  // statistic() is called through a non-const reference, while the caller's record is const; the
  // calls here use it for reading.
  MATCH_RECORD& words = const_cast<MATCH_RECORD&>(record);
  for (int32_t t = 0; t < 2; ++t) {
    if (page == STATISTICS_TEAM_PAGE) {
      if (row == POSSESSION_ROW) {
        write_minutes(out[t], record.statistic_seconds(t, STAT_POSSESSION_TIME));
      } else if (row == CONVERSIONS_ROW) {
        write_pair(out[t], words.statistic(t, STAT_CONVERSIONS), attempts_over_slots(record, t, CONVERSIONS_ATTEMPTED));
      } else if (row == PENALTIES_ROW) {
        write_pair(out[t], words.statistic(t, STAT_PENALTY_GOALS), attempts_over_slots(record, t, PENALTIES_ATTEMPTED));
      } else {
        // TEAM_ROW_STATISTIC cannot give -1 here, since its four -1 rows have been taken by the
        // branches above.
        write_count(out[t], words.statistic(t, TEAM_ROW_STATISTIC[row]));
      }
    } else {
      const int32_t j = PLAYER_ROW_STATISTIC[row];
      // On a player page the page number itself is the slot. Row 2 has j = 1, so it shows
      // statistic 1 over statistic 2, for example 3/4.
      if (row == CONVERSIONS_ROW || row == PENALTIES_ROW) {
        write_pair(out[t], record.player_statistic(t, page, j), record.player_statistic(t, page, j + 1));
      } else {
        write_count(out[t], record.player_statistic(t, page, j));
      }
    }
  }
  return true;
}

// The font is selected first because text_width is given no font of its own. Half the width is
// taken off each centre: a right value 30 wide starts at 340 - 15 = 325, written low byte first as
// 0x45, 0x01.
void compose_statistics_row(const char* left, const char* right, int32_t font, char* out, int32_t size) {
  select_font(font);
  const int32_t left_x = position_code_x(LEFT_VALUE_CENTRE - text_width(left) / 2);
  const int32_t right_x = position_code_x(RIGHT_VALUE_CENTRE - text_width(right) / 2);
  std::snprintf(out, static_cast<size_t>(size), " \x02%c%c%s\x02%c%c%s", static_cast<char>(left_x & 0xFF),
                static_cast<char>(left_x >> 8), left, static_cast<char>(right_x & 0xFF), static_cast<char>(right_x >> 8),
                right);
}

// Keeps the pointer, not a copy, so the record has to remain valid while the display uses it. A
// null record makes the front-end form fall back to the current match, but the team ids are still
// used as given.
void set_match_statistics_source(int32_t left_team, int32_t right_team, const MATCH_RECORD* record) {
  front_end_source.teams[0] = left_team;
  front_end_source.teams[1] = right_team;
  front_end_source.record = record;
}

// Has to be called before opening, because the trophy line is made then and a page change does not
// remake it.
void set_match_statistics_tournament(int32_t tournament) { front_end_source.tournament = tournament; }

void open_match_statistics(int32_t form) {
  // Closing comes before form and teams are overwritten, since the close uses the old values to
  // decide which squads to free.
  if (display.open != 0) close_match_statistics();
  // Any value other than the front-end form is treated as in game.
  display.form = form == STATISTICS_FORM_FRONT_END ? STATISTICS_FORM_FRONT_END : STATISTICS_FORM_IN_GAME;
  if (display.form == STATISTICS_FORM_IN_GAME) {
    display.style = IN_GAME_TEXT_STYLE;
    MATCH_RECORD& current = game_state.current_match;
    display.teams[0] = current.home_team();
    display.teams[1] = current.away_team();
    display.record = &current;
  } else {
    display.style = FRONT_END_TEXT_STYLE;
    display.teams[0] = front_end_source.teams[0];
    display.teams[1] = front_end_source.teams[1];
    display.record = front_end_source.record != nullptr ? front_end_source.record : &game_state.current_match;
  }
  display.page = STATISTICS_TEAM_PAGE;
  display.trophy_winner = -1;
  display.open = 1;
  show_match_statistics_header();
  show_player_names();
  show_page_title();
  show_statistics_labels();
  build_statistics_values_list();
  trace_front_end("statistics open page %d", static_cast<int>(display.page));
}

// Does nothing when already closed. The show functions build only where a pointer is null, so
// reopening depends on free_live_icon clearing the pointers it is given.
void close_match_statistics() {
  if (display.open == 0) return;
  free_values_list();
  free_labels();
  for (int32_t side = 0; side < 2; ++side) {
    free_live_icon(display.logos[side]);
    free_live_icon(display.names[side]);
    free_live_icon(display.scores[side]);
    free_live_icon(display.players[side]);
  }
  free_live_icon(display.title);
  free_live_icon(display.trophy);
  // Only the front-end form releases the two teams' squads; closing the in-game form leaves them
  // loaded.
  if (display.form == STATISTICS_FORM_FRONT_END) {
    for (const int32_t team : display.teams) free_team_squad(team);
  }
  display.trophy_winner = -1;
  display.open = 0;
}

void match_statistics_frame() { show_busy_icon(); }

// Refused while closed, as it would otherwise create icons outside an open display. The header
// stays as it is because logos, names and scores do not depend on the page.
void show_match_statistics_page(int32_t page) {
  if (display.open == 0 || !valid_page(page)) return;
  display.page = page;
  show_player_names();
  show_page_title();
  show_statistics_labels();
  build_statistics_values_list();
  trace_front_end("statistics page %d", static_cast<int>(page));
}

void show_match_statistics_header() {
  constexpr int32_t LOGO_X[2] = {78, 566}, NAME_X[2] = {75, 566};
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t team = display.teams[side];
    const char* label = side == 0 ? "match_stats_team_1_logo_icon" : "match_stats_team_2_logo_icon";
    if (display.logos[side] == nullptr) {
      if (const MENU_ICON* logo = team_logo_icon(game_state.game_mode, team); logo != nullptr) {
        // A copy is placed, so the display owns its icon and can free it without touching the
        // shared logo. With no logo the pointer stays null and that side is left blank.
        display.logos[side] = copy_icon(logo, label);
        add_icon(display.logos[side], scale_x(LOGO_X[side]), scale_y(180), 0);
      }
    }
    if (display.names[side] == nullptr) {
      if (const MENU_ICON* name = team_name_icon(team); name != nullptr) {
        display.names[side] = copy_icon(name, side == 0 ? "match_stats_team_1_name_icon" : "match_stats_team_2_name_icon");
        // Every state slot of the copied name is set to frame 0, so the icon looks the same in
        // whichever state it is drawn.
        for (ICON_STATE_SLOT& slot : display.names[side]->slots) slot.frame = 0;
        add_icon(display.names[side], scale_x(NAME_X[side]), scale_y(245), 0);
      }
    }
  }
  if (display.form == STATISTICS_FORM_FRONT_END && display.trophy == nullptr) show_trophy_line();
  show_match_scores();
}

void show_match_scores() {
  constexpr int32_t SCORE_X[2] = {73, 566};
  for (int32_t side = 0; side < 2; ++side) {
    // A score is written once per opening; later page changes keep it, even though the other
    // values are read afresh from the record.
    if (display.scores[side] != nullptr || display.record == nullptr) continue;
    const int32_t score = const_cast<MATCH_RECORD*>(display.record)->statistic(side, STAT_SCORE);
    std::snprintf(display.score_texts[side], TEXT_BYTES, "%d", static_cast<int>(score));
    display.scores[side] = text_icon(display.score_texts[side], side == 0 ? "team_1_score_icon" : "team_2_score_icon");
    place_centred(display.scores[side], SCORE_X[side], 255);
  }
}

void show_statistics_labels() {
  // Rebuilt rather than refilled, because the two page kinds differ in row count, top and gap.
  free_labels();
  const bool team_page = display.page == STATISTICS_TEAM_PAGE;
  int32_t y = team_page ? TEAM_PAGE_TOP : PLAYER_PAGE_TOP;
  const int32_t gap = team_page ? TEAM_PAGE_GAP : PLAYER_PAGE_GAP;
  const int32_t rows = statistics_page_rows(display.page);
  for (int32_t row = 0; row < rows; ++row) {
    const char* text = string_text(statistics_row_label(display.page, row));
    std::snprintf(display.label_texts[row], TEXT_BYTES, "%s", text != nullptr ? text : "");
    MENU_ICON* label = text_icon(display.label_texts[row], "team_player_stats_description_icon");
    place_centred(label, 320, y);
    display.labels[row] = label;
    // The font has to be selected before text_height measures with it. Each label starts one text
    // height plus the gap below the last: with a height of 17 the team page runs 137, 162, 187.
    select_font(label->slots[0].font);
    y += text_height(display.label_texts[row]) + gap;
  }
  display.label_count = rows;
}

void build_statistics_values_list() {
  free_values_list();
  // Without a record the old list is already gone and row_count is 0, so the page shows labels
  // with no values.
  if (display.record == nullptr) return;
  const bool team_page = display.page == STATISTICS_TEAM_PAGE;
  const int32_t top = team_page ? TEAM_PAGE_TOP : PLAYER_PAGE_TOP;
  new_control_list(&display.values);
  MENU_CONTROL* definition = nullptr;
  new_control_def(CONTROL_LIST_KIND, &definition);
  auto* ld = control_body<LIST_BODY>(definition);
  ld->box_top = scale_y(top);
  ld->box_left = scale_x(LIST_LEFT);
  ld->box_bottom = scale_y(LIST_BOTTOM);
  ld->box_right = scale_x(LIST_RIGHT);
  ld->header.flags = LIST_NO_VERTICAL_BAR | LIST_NO_HORIZONTAL_BAR;
  // The same top and gap as the labels use, which keeps each value row level with its label;
  // change them together.
  ld->spacing = team_page ? TEAM_PAGE_GAP : PLAYER_PAGE_GAP;
  MENU_CONTROL* list = create_control(display.values, nullptr, CONTROL_LIST_KIND, definition, nullptr);
  // The definition only serves as a template for create_control and is freed as soon as the
  // control exists; the rows below do the same.
  free_control_def(&definition);
  set_control_position(list, scale_x(LIST_LEFT), scale_y(top));
  auto* body = control_body<LIST_BODY>(list);
  const int32_t font = style_font();
  const int32_t rows = statistics_page_rows(display.page);
  for (int32_t row = 0; row < rows; ++row) {
    char left[STATISTIC_VALUE_BYTES], right[STATISTIC_VALUE_BYTES];
    // The result can be ignored, because the row count comes from statistics_page_rows for this
    // same page.
    statistics_row_values(*display.record, display.page, row, left, right);
    compose_statistics_row(left, right, font, display.row_texts[row], TEXT_BYTES);
    MENU_ICON field;
    // The difference of the scaled edges, not a scaled difference, so that rounding cannot make a
    // row wider or narrower than the list box.
    field.width = static_cast<int16_t>(scale_x(LIST_RIGHT) - scale_x(LIST_LEFT));
    for (int32_t s = 0; s < ICON_STATES; ++s) field.slots[s].font = front_end_font(display.style.fonts[0]);
    MENU_CONTROL* item_definition = nullptr;
    new_control_def(CONTROL_TEXT_ENTRY, &item_definition);
    auto* b = control_body<TEXT_ENTRY_BODY>(item_definition);
    set_control_def_icons(b, &field, &field);
    set_control_def_offset(b, 1, 0);
    set_control_def_groups(b, 0, 0);
    b->text = display.row_texts[row];
    // One less than the buffer, leaving room for the terminator.
    b->maximum_length = TEXT_BYTES - 1;
    create_control(body->items, list, CONTROL_TEXT_ENTRY, item_definition, nullptr);
    free_control_def(&item_definition);
  }
  display.row_count = rows;
  show_control_list(display.values);
}

// The texts are pointers into the display's own buffers, not copies, so a later page change alters
// what an earlier view shows. When closed, only the form, page, teams and winner are filled in and
// the text pointers stay null.
MATCH_STATISTICS_VIEW match_statistics_view() {
  MATCH_STATISTICS_VIEW v;
  v.open = display.open;
  v.form = display.form;
  v.page = display.page;
  v.teams[0] = display.teams[0];
  v.teams[1] = display.teams[1];
  v.trophy_winner = display.trophy_winner;
  if (display.open == 0) return v;
  v.title = display.title_text;
  for (int32_t side = 0; side < 2; ++side) {
    v.players[side] = display.player_texts[side];
    v.scores[side] = display.scores[side] != nullptr ? display.score_texts[side] : nullptr;
  }
  v.trophy_line = display.trophy != nullptr ? display.trophy_text : nullptr;
  v.label_count = display.label_count;
  for (int32_t row = 0; row < display.label_count; ++row) {
    v.labels[row] = display.label_texts[row];
    v.label_y[row] = display.labels[row] != nullptr ? display.labels[row]->y : 0;
  }
  v.row_count = display.row_count;
  for (int32_t row = 0; row < display.row_count; ++row) v.rows[row] = display.row_texts[row];
  return v;
}
