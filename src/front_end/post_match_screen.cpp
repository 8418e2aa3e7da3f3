/*
 * Shows one match's statistics together with whatever surrounds it: a row of results, a button
 * while a series runs, or a list of tournaments. Choosing a match and showing it are separate
 * steps that meet in screen_state: select_statistics_fixture stores the teams, record and
 * backdrop, and open_display then hands them to the statistics display. Pressing a result or a
 * tournament selects first and closes the old display only if that succeeded, so a refused choice
 * leaves the screen as it was. Closing the screen frees the icons and lists that opening it or a
 * later choice created.
 */
#include "front_end/post_match_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "front_end/competitions.h"
#include "front_end/configuration_pages.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/input_seam.h"
#include "front_end/match_launcher.h"
#include "front_end/match_statistics.h"
#include "front_end/string_table.h"
#include "match_flow/match_setup.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr const char* STATS_BACKDROP = "front_end\\gfx\\backdrops\\match_stats.tga";
constexpr const char* STATS_BACKDROP_FRENCH = "front_end\\gfx\\Francais\\backdrops\\fr_match_stats.tga";
constexpr const char* TROPHY_BACKDROP = "front_end\\gfx\\backdrops\\match_stats_bledisloe_calcutta.tga";
constexpr const char* TROPHY_BACKDROP_FRENCH = "front_end\\gfx\\Francais\\backdrops\\fr_match_stats_bledisloe_calcutta.tga";
constexpr int32_t RESULTS_X = 306, RESULTS_STEP = 125, RESULTS_Y[2] = {82, 97}, RESULTS_GROUP = 3;
constexpr int32_t SAVE_GAME_TEXT = 135, TOURNAMENT_TEXT = 263;
constexpr int32_t SAVE_X = 135, SAVE_Y = 451, CAPTION_X = 105, CAPTION_Y = 416;
// A caption longer than 63 characters is cut by snprintf, which keeps the last byte for the
// terminator.
constexpr int32_t CAPTION_BYTES = 64;
// The earlier tournaments down the left, below the home team's score.
constexpr int32_t TOURNAMENTS_TOP = 290, TOURNAMENTS_LEFT = 8, TOURNAMENTS_BOTTOM = 405, TOURNAMENTS_RIGHT = 128;
constexpr int32_t TOURNAMENTS_SPACING = 4;
// The screen's sets: the statistics display's, with the common sets for its buttons and tabs.
constexpr uint32_t POST_MATCH_ICONS = STATISTICS_ICONS | 0x3;

// One column of the results row. Group and match are kept in the form fixture_record takes, so a
// press can look the fixture up again. A default entry has null icons, which styling and the view
// skip.
struct RESULT_ENTRY {
  int32_t group = 0, match = 0;
  MENU_ICON* icons[2] = {};
  char texts[2][POST_MATCH_TEXT_BYTES] = {};
};

// The state shared by the functions below. It outlives a single opening of the screen, so the
// choice made by select_statistics_fixture is already here when post_match_open runs.
struct POST_MATCH {
  const char* backdrop = STATS_BACKDROP;
  int32_t teams[2] = {-1, -1};
  // Borrowed: it points either into game_state or at saved_match below, and is not freed here.
  const MATCH_RECORD* record = nullptr;
  // Index into results. With -1, or an index at or past result_count, no entry is drawn as
  // highlighted.
  int32_t highlighted = -1;
  int32_t result_count = 0;
  RESULT_ENTRY results[MOST_DAY_RESULTS];
  MENU_ICON* save = nullptr;
  MENU_ICON* caption = nullptr;
  char caption_text[CAPTION_BYTES] = {};
  CONTROL_LIST* tournaments = nullptr;
  // The stored tournaments plus the current one while the list exists, and 0 without a list.
  int32_t tournament_count = 0;
  // Entry 0 is the current tournament and entry k above 0 is stored tournament k - 1. It is -1
  // without a list.
  int32_t marked = -1;
  char tournament_texts[256][32] = {};
  int32_t shown_tournament = CURRENT_TOURNAMENT;
  // A stored match unpacked into the layout of a match record.
  MATCH_RECORD saved_match = {};
} screen_state;

// The three entries are written together, both on a selection and on a reset, so they agree at all
// times.
const char* backdrop_names[3] = {STATS_BACKDROP, STATS_BACKDROP, STATS_BACKDROP};
ICON_PLACEMENT placements[2];

bool is_series(int32_t mode) { return mode == GAME_MODE_BLEDISLOE || mode == GAME_MODE_CALCUTTA; }

// A trophy series that is still running: a Bledisloe Cup short of its three matches, a Calcutta
// Cup short of its one.
bool series_running() {
  const int32_t mode = game_state.game_mode;
  if (mode == GAME_MODE_BLEDISLOE) return game_state.bledisloe.next_match < BLEDISLOE_TABLE::match_count;
  if (mode == GAME_MODE_CALCUTTA) return game_state.calcutta.next_match < CALCUTTA_TABLE::match_count;
  return false;
}

// The mode test is needed because series_running is also false in modes that have no series.
bool series_over() { return is_series(game_state.game_mode) && !series_running(); }

// A missing results array counts as 0, so an index below this count implies there is an array to
// read.
int32_t stored_count(int32_t mode) {
  if (mode == GAME_MODE_BLEDISLOE) return game_state.bledisloe.stored_results != nullptr ? game_state.bledisloe.stored_count : 0;
  if (mode == GAME_MODE_CALCUTTA) return game_state.calcutta.stored_results != nullptr ? game_state.calcutta.stored_count : 0;
  return 0;
}

int32_t series_matches(int32_t mode) {
  return mode == GAME_MODE_BLEDISLOE ? BLEDISLOE_TABLE::match_count : mode == GAME_MODE_CALCUTTA ? CALCUTTA_TABLE::match_count : 0;
}

MATCH_RECORD* series_fixtures(int32_t mode) {
  return mode == GAME_MODE_BLEDISLOE ? game_state.bledisloe.fixtures : mode == GAME_MODE_CALCUTTA ? game_state.calcutta.fixtures : nullptr;
}

// The results lie in one flat array, tournament after tournament. In a Bledisloe Cup of three
// matches, tournament 2, match 1 is element 2 * 3 + 1 = 7. Other modes have a stored count of 0
// and so return null before an array is chosen.
const RESULT_SUMMARY* stored_summary(int32_t mode, int32_t tournament, int32_t match) {
  if (tournament < 0 || tournament >= stored_count(mode) || match < 0 || match >= series_matches(mode)) return nullptr;
  const RESULT_SUMMARY* all = mode == GAME_MODE_BLEDISLOE ? game_state.bledisloe.stored_results : game_state.calcutta.stored_results;
  return &all[tournament * series_matches(mode) + match];
}

// Rebuilds a match record from the few values a summary keeps: teams, venue and one consecutive
// run of statistics for each side. Fields a summary does not hold stay zero from the memset.
void unpack_summary(const RESULT_SUMMARY& summary, MATCH_RECORD& record) {
  std::memset(&record, 0, sizeof record);
  record.home_team() = summary.home_team;
  record.away_team() = summary.away_team;
  record.venue() = summary.venue;
  for (int32_t k = 0; k < SUMMARY_STATISTIC_COUNT; ++k) {
    record.statistic(0, SUMMARY_STATISTIC_FIRST + k) = summary.home_statistics[k];
    record.statistic(1, SUMMARY_STATISTIC_FIRST + k) = summary.away_statistics[k];
  }
  // Worked out from the record itself, so it has to come after the teams and statistics are filled
  // in.
  record.winner() = match_winner(record);
}

bool valid_team(int32_t team) { return team >= 0 && team < TEAM_ID_COUNT; }

// Gives -1 for a number outside the entrants table, which valid_team then rejects in
// fixture_record.
int32_t entrant_team(int32_t entrant) {
  return entrant >= 0 && entrant < WORLD_CUP_ENTRANT_COUNT ? game_state.world_cup_entrants[entrant] : -1;
}

// The record and the two teams of a fixture of the current game mode; a stored match is unpacked
// into `buffer`. Null for a fixture outside its table.
const MATCH_RECORD* fixture_record(int32_t group, int32_t match, int32_t teams[2], MATCH_RECORD& buffer) {
  const int32_t mode = game_state.game_mode;
  MATCH_RECORD* record = nullptr;
  bool entrants = false;
  switch (mode) {
    case GAME_MODE_WORLD_CUP_POOLS:
      if (group < 0 || group >= WORLD_CUP_POOL_COUNT || match < 0 || match >= WORLD_CUP_POOL_FIXTURES) return nullptr;
      record = &game_state.world_cup_pools[group].fixtures[match];
      // Pool fixtures name their sides by entrant number, not by team, so both are translated
      // before the team check.
      entrants = true;
      break;
    case GAME_MODE_WORLD_CUP_KNOCKOUTS:
      if (group < 0 || group >= KNOCKOUT_ROUND_COUNT || match < 0 || match >= KNOCKOUT_ROUND_SLOTS) return nullptr;
      // The rounds share one flat table, each with its own run of slots: with four slots to a
      // round, round 1, match 2 is element 6.
      record = &game_state.knockout_fixtures[group * KNOCKOUT_ROUND_SLOTS + match];
      break;
    case GAME_MODE_TRI_NATIONS:
      // The leagues have a single table, so group is not looked at here.
      if (match < 0 || match >= TRI_NATIONS_TABLE::fixture_count) return nullptr;
      record = &game_state.tri_nations.fixtures[match];
      break;
    case GAME_MODE_SIX_NATIONS:
      if (match < 0 || match >= SIX_NATIONS_TABLE::fixture_count) return nullptr;
      record = &game_state.six_nations.fixtures[match];
      break;
    case GAME_MODE_BLEDISLOE:
    case GAME_MODE_CALCUTTA:
      // Group 255 reads the fixtures of the running tournament. Other group numbers are taken as
      // the index of a stored tournament.
      if (group == CURRENT_TOURNAMENT_GROUP) {
        if (match < 0 || match >= series_matches(mode)) return nullptr;
        record = &series_fixtures(mode)[match];
      } else {
        const RESULT_SUMMARY* summary = stored_summary(mode, group, match);
        if (summary == nullptr) return nullptr;
        // The result then points at the caller's buffer, so it lasts only as long as that buffer
        // and until the next stored match is unpacked into it.
        unpack_summary(*summary, buffer);
        record = &buffer;
      }
      break;
    default: return nullptr;
  }
  teams[0] = entrants ? entrant_team(record->home_team()) : record->home_team();
  teams[1] = entrants ? entrant_team(record->away_team()) : record->away_team();
  // A fixture in range is still refused while either side is not a real team. By then teams has
  // been written, so callers use it only after a non-null result.
  if (!valid_team(teams[0]) || !valid_team(teams[1])) return nullptr;
  return record;
}

// The day's played count as the results' row is laid out by: a finished Bledisloe Cup series counts
// its three matches, a played Calcutta Cup its one.
int32_t laid_out_played_count() {
  // The competition's count can stand one above the number of matches in a series. A Bledisloe Cup
  // count of 4 becomes 3 and a Calcutta Cup count of 2 becomes 1, which keeps the row centred and
  // the last match highlighted.
  const int32_t played = competition_day_played_count();
  if (game_state.game_mode == GAME_MODE_BLEDISLOE && played == BLEDISLOE_TABLE::match_count + 1) return played - 1;
  if (game_state.game_mode == GAME_MODE_CALCUTTA && played == CALCUTTA_TABLE::match_count + 1) return played - 1;
  return played;
}

// The highlighted entry gets the activated font in each of its states, so it looks the same
// whether or not it has the focus. Other entries get the font that belongs to each state.
void style_result(RESULT_ENTRY& entry, bool highlighted) {
  for (MENU_ICON* icon : entry.icons) {
    if (icon == nullptr) continue;
    for (int32_t s = 0; s < ICON_STATES; ++s) {
      icon->slots[s].font = front_end_font(FRONT_END_TEXT_STYLE.fonts[highlighted ? ICON_ACTIVATED : s]);
    }
    // The box is worked out again because the text may take a different size in the new font.
    compute_icon_box(icon);
  }
}

// Goes over the whole row, so the entry that lost the highlight gets its ordinary fonts back in
// the same pass.
void restyle_results() {
  for (int32_t n = 0; n < screen_state.result_count; ++n) style_result(screen_state.results[n], n == screen_state.highlighted);
}

void result_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { choose_day_result(icon->spare); }

// The display over the chosen match, with both teams' squads for its player pages.
void open_display() {
  // The source, tournament and squads are set before the display opens. A display already open
  // must be closed by the caller first.
  set_match_statistics_source(screen_state.teams[0], screen_state.teams[1], screen_state.record);
  set_match_statistics_tournament(screen_state.shown_tournament);
  load_match_squad(screen_state.teams[0], 0);
  load_match_squad(screen_state.teams[1], 1);
  open_match_statistics(STATISTICS_FORM_FRONT_END);
  const MATCH_STATISTICS_VIEW view = match_statistics_view();
  trace_front_end("post_match teams %d %d score %s %s%s%s", static_cast<int>(view.teams[0]), static_cast<int>(view.teams[1]),
                  view.scores[0] != nullptr ? view.scores[0] : "-", view.scores[1] != nullptr ? view.scores[1] : "-",
                  view.trophy_line != nullptr ? " trophy: " : "", view.trophy_line != nullptr ? view.trophy_line : "");
}

// Runs from the idle callback, from the hover callback while the pointer is outside, and on
// closing, so it is often reached with no caption up.
void remove_caption() { free_live_icon(screen_state.caption); }

void hide_caption_callback(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { remove_caption(); }

// Runs every frame the button is focused: the caption only while the pointer is inside it.
void save_game_hover_callback(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  int32_t vx = -1, vy = -1;
  const bool readable = input_services().cursor_in_virtual_screen(&vx, &vy);
  // The cursor comes in virtual screen units while the icon's box is in scaled ones, so it is
  // converted before they are compared.
  const int32_t x = scale_x(vx), y = scale_y(vy);
  // The edges count as inside. A cursor that cannot be read counts as outside, which takes the
  // caption down.
  const bool inside = readable && x >= icon->box_left && x <= icon->box_right && y >= icon->box_top && y <= icon->box_bottom;
  if (!inside) {
    remove_caption();
    return;
  }
  // This callback repeats while the pointer rests on the button, so without this test a new
  // caption icon would be made on each frame.
  if (screen_state.caption != nullptr) return;
  const char* text = string_text(SAVE_GAME_TEXT);
  // Missing text gives an empty caption instead of passing null to snprintf.
  std::snprintf(screen_state.caption_text, CAPTION_BYTES, "%s", text != nullptr ? text : "");
  screen_state.caption = new_text_icon(FRONT_END_TEXT_STYLE, screen_state.caption_text, 0, "save_tournament_description_icon");
  add_icon(screen_state.caption, scale_x(CAPTION_X), scale_y(CAPTION_Y), 0);
}

// Saving a game is not offered: the button is there while a series runs, and does nothing.
void add_save_game_button() {
  const MENU_ICON& plain = icon_template(TEMPLATE_TAB_FIRST);
  MENU_ICON* button = copy_icon(&plain, "post_match_save_game_transient_copy");
  button->result = 0;
  // The idle frames are used for each state, so the button's picture does not change on focus or
  // on a press.
  for (int32_t s = 0; s < ICON_STATES; ++s) button->slots[s].frames = plain.slots[ICON_IDLE].frames;
  // The hover callback stops running once the focus moves away, so the idle callback has to remove
  // a caption that is still up.
  set_icon_callback(button, ICON_IDLE, hide_caption_callback);
  set_icon_callback(button, ICON_FOCUSED, save_game_hover_callback);
  set_icon_callback(button, ICON_ACTIVATED, nullptr);
  add_icon(button, scale_x(SAVE_X), scale_y(SAVE_Y), 1);
  screen_state.save = button;
}

void tournament_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { previous_tournament_selected(icon->spare); }

// Expects a match to have been selected already, since the display opens on whatever screen_state
// holds.
void post_match_open(MENU_SCREEN*) {
  escape_callback = nullptr;  // Escape ends the screen with result 2
  show_configuration_tab_bar(RESULT_AUDIO_PAGE, RESULT_VIDEO_PAGE, RESULT_GAME_SETTINGS_PAGE, RESULT_CONTROLLER_PAGE, 2);
  open_display();
  build_day_results_list();
  // At most one of these two applies: a series is either running or over, and in other modes both
  // tests are false.
  if (series_running()) add_save_game_button();
  if (series_over()) show_previous_tournaments_list();
  trace_front_end("post_match open results %d highlighted %d save %d tournaments %d", static_cast<int>(screen_state.result_count),
                  static_cast<int>(screen_state.highlighted), screen_state.save != nullptr ? 1 : 0,
                  static_cast<int>(screen_state.tournament_count));
}

void post_match_frame(MENU_SCREEN*) {
  match_statistics_frame();
  if (screen_state.tournaments != nullptr) update_control_list(screen_state.tournaments);
}

// Also called by post_match_reset with a null screen, which works because the argument is not
// used.
void post_match_close(MENU_SCREEN*) {
  close_match_statistics();
  remove_caption();
  free_live_icon(screen_state.save);
  free_previous_tournaments_list();
  // Cleared only after the display is closed, since the record it was showing may be this one.
  std::memset(&screen_state.saved_match, 0, sizeof screen_state.saved_match);
  hide_configuration_tab_bar();
  free_day_results_list();
  hide_busy_icon();
  escape_callback = nullptr;
}

}  // namespace

MENU_SCREEN post_match_screen = [] {
  // The placements are filled before the screen record is built from them, both during static
  // initialisation.
  placements[0] = {1, &icon_template(TEMPLATE_NEXT_BUTTON), 576, 451, nullptr};
  placements[1] = {1, &icon_template(TEMPLATE_QUIT_BUTTON), 64, 451, nullptr};
  return front_end_screen_record(placements, 2, backdrop_names, post_match_open, post_match_close, post_match_frame);
}();

bool select_statistics_fixture(int32_t result_index, int32_t from_current, int32_t group, int32_t match) {
  int32_t teams[2] = {-1, -1};
  const MATCH_RECORD* record = nullptr;
  if (from_current != 0) {
    // The match just played is taken as it stands: its teams are not range checked, group and
    // match are ignored, and this path cannot fail.
    MATCH_RECORD& current = game_state.current_match;
    teams[0] = current.home_team();
    teams[1] = current.away_team();
    record = &current;
  } else {
    // A stored match is unpacked into saved_match and not into a local, because
    // screen_state.record keeps pointing at it after this function returns.
    record = fixture_record(group, match, teams, screen_state.saved_match);
    if (record == nullptr) return false;
  }
  const bool french = game_settings.language == 1;
  // This depends on whether the series is still running, not on which match is shown, so after the
  // deciding match the ordinary backdrop is used.
  const bool trophy = series_running();
  screen_state.backdrop = trophy ? (french ? TROPHY_BACKDROP_FRENCH : TROPHY_BACKDROP) : (french ? STATS_BACKDROP_FRENCH : STATS_BACKDROP);
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = screen_state.backdrop;
  screen_state.teams[0] = teams[0];
  screen_state.teams[1] = teams[1];
  screen_state.record = record;
  if (result_index >= 0) {
    screen_state.highlighted = result_index;
  } else if (from_current != 0) {
    // Columns count from 0, so with three matches laid out the current one is column 2. A count of
    // 0 gives -1 and no highlight.
    screen_state.highlighted = laid_out_played_count() - 1;
  }
  trace_front_end("post_match fixture %d %d teams %d %d", static_cast<int>(from_current != 0 ? -1 : group),
                  static_cast<int>(from_current != 0 ? -1 : match), static_cast<int>(teams[0]), static_cast<int>(teams[1]));
  return true;
}

void build_day_results_list() {
  // The old row goes first, so building twice cannot leave two sets of icons.
  free_day_results_list();
  const int32_t mode = game_state.game_mode;
  if (mode == GAME_MODE_CALCUTTA) return;
  // With fewer than two fixtures on the day there are no other results to offer. The Bledisloe Cup
  // is exempt because its row covers the series and not the day.
  if (mode != GAME_MODE_BLEDISLOE && competition_day_fixture_count() < 2) return;
  int32_t n = 0;
  MATCH_RECORD buffer;
  // The column number moves on only when a fixture is accepted, so refused ones leave no gap. The
  // buffer may be reused because only the teams are taken from it, and the score is looked up
  // again when the icons are made.
  const auto add = [&](int32_t group, int32_t match) {
    int32_t teams[2];
    if (n >= MOST_DAY_RESULTS || fixture_record(group, match, teams, buffer) == nullptr) return;
    add_day_result_icons(group, match, teams[0], teams[1], n++);
  };
  const int32_t day = game_state.competition_day;
  if (mode == GAME_MODE_WORLD_CUP_POOLS) {
    // Scanning by hour first and pool second puts the results in order of time across the pools,
    // not pool by pool. Hour 18 is included.
    for (int32_t hour = 0; hour <= 18; ++hour) {
      for (int32_t p = 0; p < WORLD_CUP_POOL_COUNT; ++p) {
        const WORLD_CUP_POOL& pool = game_state.world_cup_pools[p];
        const bool has_next = pool.next_fixture >= 0 && pool.next_fixture < WORLD_CUP_POOL_FIXTURES;
        // A pool whose next fixture still falls on this day is left out entirely, along with
        // results it may already have from the day.
        if (has_next && pool.fixtures[pool.next_fixture].words[3] == day) continue;
        for (int32_t f = 0; f < WORLD_CUP_POOL_FIXTURES; ++f) {
          if (pool.fixtures[f].words[3] == day && pool.fixtures[f].words[4] == hour) add(p, f);
        }
      }
    }
  } else if (mode == GAME_MODE_TRI_NATIONS || mode == GAME_MODE_SIX_NATIONS) {
    const bool tri = mode == GAME_MODE_TRI_NATIONS;
    const int32_t next = tri ? game_state.tri_nations.next_fixture : game_state.six_nations.next_fixture;
    // Only fixtures before the next one are considered, and the cap keeps the loop inside the
    // table if next has run past its end.
    const int32_t count = std::min<int32_t>(next, tri ? TRI_NATIONS_TABLE::fixture_count : SIX_NATIONS_TABLE::fixture_count);
    for (int32_t f = 0; f < count; ++f) {
      const MATCH_RECORD& fixture = tri ? game_state.tri_nations.fixtures[f] : game_state.six_nations.fixtures[f];
      if (fixture.words[3] == day) add(0, f);
    }
  } else if (mode == GAME_MODE_BLEDISLOE) {
    // The match at next_match is included: with next_match at 1 the row holds matches 0 and 1, and
    // with 3 the cap stops it at match 2.
    const int32_t last = std::min<int32_t>(game_state.bledisloe.next_match, BLEDISLOE_TABLE::match_count - 1);
    for (int32_t m = 0; m <= last; ++m) add(CURRENT_TOURNAMENT_GROUP, m);
  }
  restyle_results();
}

// The counter is both the slot in results and the column on screen. The slot should be empty, as
// its icon pointers are overwritten without being freed. An unusable fixture still gets its names,
// with a blank in place of the score.
void add_day_result_icons(int32_t group, int32_t match, int32_t home_team, int32_t away_team, int32_t counter) {
  if (counter < 0 || counter >= MOST_DAY_RESULTS) return;
  MATCH_RECORD buffer;
  int32_t teams[2];
  const MATCH_RECORD* record = fixture_record(group, match, teams, buffer);
  RESULT_ENTRY& entry = screen_state.results[counter];
  entry.group = group;
  entry.match = match;
  const char* home = team_name(home_team);
  const char* away = team_name(away_team);
  std::snprintf(entry.texts[0], POST_MATCH_TEXT_BYTES, "%s v %s", home != nullptr ? home : "", away != nullptr ? away : "");
  if (record != nullptr) {
    // The cast is there only to call statistic on a const record. Nothing is written through it.
    MATCH_RECORD& words = const_cast<MATCH_RECORD&>(*record);
    std::snprintf(entry.texts[1], POST_MATCH_TEXT_BYTES, "%d - %d", static_cast<int>(words.statistic(0, STAT_SCORE)),
                  static_cast<int>(words.statistic(1, STAT_SCORE)));
  } else {
    std::snprintf(entry.texts[1], POST_MATCH_TEXT_BYTES, " ");
  }
  // Integer division picks the middle column. With three played the columns stand at 181, 306 and
  // 431. With four the division still gives 1, so they run from 181 to 556, with two to the right
  // of the middle.
  const int32_t x = RESULTS_X + RESULTS_STEP * (counter - (laid_out_played_count() - 1) / 2);
  for (int32_t i = 0; i < 2; ++i) {
    MENU_ICON* icon = new_text_icon(FRONT_END_TEXT_STYLE, entry.texts[i], ICON_SELECTABLE, "icon_vs_names");
    // result_pressed reads this back to know which entry was pressed.
    icon->spare = counter;
    set_icon_callback(icon, ICON_ACTIVATED, result_pressed);
    add_icon(icon, scale_x(x), scale_y(RESULTS_Y[i]), RESULTS_GROUP);
    // Names differ in width, so the icon is moved after it is added to put its middle, not its
    // left edge, on the column.
    center_text_icon_at(icon, scale_x(x));
    entry.icons[i] = icon;
  }
  // Holds the highest column used plus one. If a caller skips a column, the default entry there
  // stays within the count and is passed over by its null icons.
  screen_state.result_count = std::max(screen_state.result_count, counter + 1);
  trace_front_end("post_match result %d fixture %d %d: %s %s", static_cast<int>(counter), static_cast<int>(group),
                  static_cast<int>(match), entry.texts[0], entry.texts[1]);
}

// Goes through each slot of the array and not just result_count. The icons are freed before the
// entry is reset, since the reset drops the pointers to them.
void free_day_results_list() {
  for (RESULT_ENTRY& entry : screen_state.results) {
    for (MENU_ICON*& icon : entry.icons) free_live_icon(icon);
    entry = RESULT_ENTRY();
  }
  screen_state.result_count = 0;
}

void choose_day_result(int32_t entry) {
  if (entry < 0 || entry >= screen_state.result_count) return;
  const RESULT_ENTRY& chosen = screen_state.results[entry];
  // Passing the entry as the result index also moves the highlight, which restyle_results then
  // makes visible.
  if (!select_statistics_fixture(entry, 0, chosen.group, chosen.match)) return;
  close_match_statistics();
  open_display();
  restyle_results();
}

void show_previous_tournaments_list() {
  free_previous_tournaments_list();
  const int32_t stored = stored_count(game_state.game_mode);
  // One more than the stored count, for the current tournament, which heads the list.
  screen_state.tournament_count = stored + 1;
  screen_state.marked = 0;
  new_control_list(&screen_state.tournaments);
  MENU_CONTROL* list = new_text_line_list(screen_state.tournaments, scale_y(TOURNAMENTS_TOP), scale_x(TOURNAMENTS_LEFT),
                                          scale_y(TOURNAMENTS_BOTTOM), scale_x(TOURNAMENTS_RIGHT), TOURNAMENTS_SPACING);
  const char* word = string_text(TOURNAMENT_TEXT);
  for (int32_t k = 0; k < screen_state.tournament_count; ++k) {
    // The numbers run downwards: with three stored tournaments the lines are numbered 4, 3, 2 and
    // 1, entry 0 being the current one.
    std::snprintf(screen_state.tournament_texts[k], sizeof screen_state.tournament_texts[k], "%s %d", word != nullptr ? word : "",
                  static_cast<int>(screen_state.tournament_count - k));
    add_text_line(list, screen_state.tournament_texts[k], FRONT_END_TEXT_STYLE, TOURNAMENTS_RIGHT - TOURNAMENTS_LEFT, k, true,
                  tournament_pressed);
  }
  show_control_list(screen_state.tournaments);
}

void previous_tournament_selected(int32_t entry) {
  // Pressing the marked entry again is ignored, so the display is not rebuilt for nothing. Without
  // a list the count is 0 and any entry is refused.
  if (entry < 0 || entry >= screen_state.tournament_count || entry == screen_state.marked) return;
  screen_state.marked = entry;
  trace_front_end("post_match tournament %d", static_cast<int>(entry));
  // The list is shifted by one against the stored tournaments: entry 1 is stored tournament 0.
  show_previous_tournament(entry == 0 ? CURRENT_TOURNAMENT : entry - 1);
}

void show_previous_tournament(int32_t tournament) {
  const int32_t mode = game_state.game_mode;
  // The lower bound lets the current tournament through as well as the stored ones.
  if (!is_series(mode) || tournament < CURRENT_TOURNAMENT || tournament >= stored_count(mode)) return;
  const int32_t group = tournament == CURRENT_TOURNAMENT ? CURRENT_TOURNAMENT_GROUP : tournament;
  // Selection comes before anything is freed, so a tournament whose first match cannot be read
  // leaves the present one on screen.
  if (!select_statistics_fixture(0, 0, group, 0)) return;
  free_day_results_list();
  // Set before open_display, which passes it on to the statistics display.
  screen_state.shown_tournament = tournament;
  close_match_statistics();
  open_display();
  if (tournament == CURRENT_TOURNAMENT) {
    build_day_results_list();
  } else if (mode == GAME_MODE_BLEDISLOE) {
    MATCH_RECORD buffer;
    for (int32_t m = 0; m < BLEDISLOE_TABLE::match_count; ++m) {
      int32_t teams[2];
      // The match number doubles as the column, so a match that cannot be read leaves its column
      // empty instead of moving the later ones left.
      if (fixture_record(group, m, teams, buffer) != nullptr) add_day_result_icons(group, m, teams[0], teams[1], m);
    }
  }
  // The tournament's first match is the one shown.
  screen_state.highlighted = 0;
  restyle_results();
}

void free_previous_tournaments_list() {
  if (screen_state.tournaments != nullptr) free_control_list(&screen_state.tournaments);
  screen_state.tournament_count = 0;
  screen_state.marked = -1;
}

void load_post_match_icons() { load_icon_sets(POST_MATCH_ICONS); }

bool post_match_screen_follows(int32_t game_mode, bool full_time) {
  // Relies on the order of the mode constants: a mode counts if its value lies from the friendly
  // to the Calcutta Cup, both included.
  return full_time && game_mode >= GAME_MODE_FRIENDLY && game_mode <= GAME_MODE_CALCUTTA;
}

void run_post_match_screen() {
  screen_state.shown_tournament = CURRENT_TOURNAMENT;
  if (!select_statistics_fixture(-1, 1, 0, 0)) return;
  for (;;) {
    // Repeated on each pass, because configuration pages may have run since the last one and
    // opening the screen copies icons from templates.
    load_post_match_icons();
    run_traced_screen(&post_match_screen, "post_match_screen");
    if (menu_result == MENU_RESULT_YES) quit_program = 1;
    // A configuration page result keeps the loop going and reopens this screen afterwards. Other
    // results end it.
    if (!is_configuration_page_result(menu_result)) return;
    if (run_configuration_pages(menu_result) == MENU_RESULT_YES) return;
  }
}

// The texts, record and save button in the view are borrowed from screen_state and game_state, so
// a view should be read before the row is rebuilt or the screen closed.
POST_MATCH_VIEW post_match_view() {
  POST_MATCH_VIEW view;
  view.backdrop = screen_state.backdrop;
  view.teams[0] = screen_state.teams[0];
  view.teams[1] = screen_state.teams[1];
  view.record = screen_state.record;
  view.highlighted = screen_state.highlighted;
  view.result_count = screen_state.result_count;
  for (int32_t n = 0; n < screen_state.result_count; ++n) {
    const RESULT_ENTRY& entry = screen_state.results[n];
    DAY_RESULT_VIEW& out = view.results[n];
    out.group = entry.group;
    out.match = entry.match;
    out.teams = entry.texts[0];
    out.score = entry.texts[1];
    if (entry.icons[0] != nullptr) {
      // The middle of the box is reported, not the left edge, to match the way the texts are
      // centred on their column.
      out.x = (entry.icons[0]->box_left + entry.icons[0]->box_right) / 2;
      out.y[0] = entry.icons[0]->y;
    }
    if (entry.icons[1] != nullptr) out.y[1] = entry.icons[1]->y;
  }
  view.save_game = screen_state.save != nullptr;
  view.save_button = screen_state.save;
  // The buffer keeps its text after the caption is gone, so the icon decides whether there is a
  // caption to report.
  view.save_caption = screen_state.caption != nullptr ? screen_state.caption_text : nullptr;
  if (screen_state.caption != nullptr) {
    view.caption_x = screen_state.caption->x;
    view.caption_y = screen_state.caption->y;
  }
  view.tournament_count = screen_state.tournament_count;
  view.marked_tournament = screen_state.marked;
  view.shown_tournament = screen_state.shown_tournament;
  return view;
}

void post_match_reset() {
  // Closing comes first: assigning a fresh state would drop the pointers to icons and lists still
  // alive.
  post_match_close(nullptr);
  screen_state = POST_MATCH();
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = STATS_BACKDROP;
}
