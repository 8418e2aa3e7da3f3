/*
 * Shows one team and one of its players at a time: logo, names, position diagram, description and
 * rating bars, all held in the single record state. The arrows and diagram markers end in
 * change_team or change_player, which alter the selection and let show_player rebuild what depends
 * on it. A squad must be loaded for the current team before show_player runs, and the old one is
 * freed while state.team still names it. run_team_screens is the loop around the screen, moving
 * between it, the squad screen and the configuration pages until a result ends it.
 */
#include "front_end/team_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "front_end/competitions.h"
#include "front_end/configuration_pages.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_animation.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/match_launcher.h"
#include "front_end/rating_bars.h"
#include "front_end/squad_list.h"
#include "front_end/team_from_squad.h"
#include "front_end/string_table.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "menu/font_text.h"
#include "menu/menu_controls.h"
#include "menu/sprite_banks.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr const char* BACKDROP = "front_end\\gfx\\backdrops\\player_stats.tga";
constexpr const char* BACKDROP_FRENCH = "front_end\\gfx\\Francais\\backdrops\\fr_player_stats.tga";
constexpr int32_t TEAM_COUNT = 20;
constexpr int32_t NAME_TEXT = 261, POSITION_TEXT = 117, BIRTH_TEXT = 118, PROFILE_TEXT = 119;
constexpr int32_t NAME_BYTES = 256, LINE_BYTES = 512, MOST_LINES = 64;
constexpr int32_t CENTRE_X = 153, TEAM_NAME_Y = 183, PLAYER_NAME_Y = 218;
constexpr int32_t LOGO_X = 153, LOGO_Y = 118;
// In the arrow tables index 0 is the left arrow and 1 the right.
constexpr int32_t TEAM_ARROW_Y = 188, TEAM_ARROW_X[2] = {73, 233}, TEAM_ARROW_GROUP = 2;
constexpr int32_t PLAYER_ARROW_Y = 223, PLAYER_ARROW_X[2] = {58, 248}, PLAYER_ARROW_GROUP = 3;
constexpr int32_t POSITION_GROUP = 5, TAB_GROUP = 6;
constexpr int32_t STAT_HEADINGS = 7, HEADING_X = 421, HEADING_Y = 313, STAT_LEFT = 379, STAT_Y = 330, STAT_STEP = 20;
constexpr int32_t BARS_X = 437, BARS_Y = 233, BARS_STEP = 20;
// The description list beside the logo, above the bars.
// The description fills the profile box above the ratings; lines that do not fit are scrolled to
// with the arrows at the box's right.
constexpr int32_t LIST_TOP = 88, LIST_LEFT = 290, LIST_BOTTOM = 218, LIST_RIGHT = 600, LIST_SPACING = 0;
constexpr int32_t SCROLL_X = 612, SCROLL_UP_Y = 96, SCROLL_DOWN_Y = 206, SCROLL_GROUP = 4;
constexpr uint32_t TEAM_SELECT_ICONS = 0x27;

// The live icons and control lists in here are owned by the screen and released by
// team_selection_close; the team stays set after closing, so the next run can open on it again.
struct SELECTION {
  bool open = false;
  int32_t team = -1;
  int32_t player = 0;
  MENU_ICON* logo = nullptr;
  MENU_ICON* arrows[4] = {};  // team left, right, player left, right
  MENU_ICON* team_name = nullptr;
  MENU_ICON* player_name = nullptr;
  // The two name icons are created on these buffers, and show_names refills them in place; they
  // must outlive the icons.
  char team_text[NAME_BYTES] = {};
  char player_text[NAME_BYTES] = {};
  MENU_ICON* positions[MATCHDAY_SQUAD_SLOTS] = {};
  MENU_ICON* stat_icons[STAT_HEADINGS] = {};
  bool forwards_headings = false;
  CONTROL_LIST* description = nullptr;
  CONTROL_LIST* bars = nullptr;
  int32_t line_count = 0;
  // Every description line is copied here, so scrolling can rebuild the list without asking the
  // squad or wrapping the text again.
  char lines[MOST_LINES][LINE_BYTES] = {};
  // Index into lines of the top row in the box; fill_description_list brings it back into range.
  int32_t first_line = 0;
  int32_t shown_lines = 0;
  MENU_ICON* scroll_arrows[2] = {};
  // target holds the player's ratings, shown the values the bars display; each frame steps shown
  // toward target.
  PLAYER_STATS target;
  PLAYER_STATS shown;
  bool first_frame = true;
} state;

const char* backdrop_names[3] = {BACKDROP, BACKDROP, BACKDROP};
ICON_PLACEMENT bar[3];

int32_t text_font() { return front_end_font(FRONT_END_TEXT_STYLE.fonts[0]); }

// Centring works on the icon's present text, so a new text must be in its buffer before this is
// called.
void place_centred(MENU_ICON* icon, int32_t x, int32_t y) {
  if (icon == nullptr) return;
  icon->y = static_cast<int16_t>(scale_y(y));
  center_text_icon_at(icon, scale_x(x));
}

void copy_text(char* out, const char* text) { std::snprintf(out, NAME_BYTES, "%s", text != nullptr ? text : ""); }

void add_line(const char* text) {
  // Lines past the 64th are dropped without notice, and a longer text is cut at 511 bytes.
  if (state.line_count >= MOST_LINES) return;
  std::snprintf(state.lines[state.line_count++], LINE_BYTES, "%s", text != nullptr ? text : "");
}

// Takes down the list but keeps the lines and the scroll position; free_description drops those
// too.
void free_description_list() {
  if (state.description != nullptr) free_control_list(&state.description);
  state.shown_lines = 0;
}

void free_description() {
  free_description_list();
  for (MENU_ICON*& arrow : state.scroll_arrows) free_live_icon(arrow);
  state.line_count = 0;
  state.first_line = 0;
}

int32_t fitting_lines() {
  select_font(text_font());
  // The floor of 1 here and below keeps the division valid and at least one row shown. A text
  // height of 13 gives (218 - 88) / 13 = 10 rows.
  const int32_t height = std::max(1, text_height("Ag") + LIST_SPACING);
  return std::max(1, (LIST_BOTTOM - LIST_TOP) / height);
}

// The lines from the first shown, as many as the box holds.
void fill_description_list() {
  free_description_list();
  const int32_t rows = fitting_lines();
  // Stops scrolling at both ends: with 25 lines and 10 rows the first line stays within 0-15, so a
  // step down from 15 comes back to 15. With fewer lines than rows it is 0.
  state.first_line = std::clamp(state.first_line, 0, std::max(0, state.line_count - rows));
  new_control_list(&state.description);
  MENU_CONTROL* list = new_text_line_list(state.description, scale_y(LIST_TOP), scale_x(LIST_LEFT), scale_y(LIST_BOTTOM),
                                          scale_x(LIST_RIGHT), LIST_SPACING);
  for (int32_t i = state.first_line; i < state.line_count && i < state.first_line + rows; ++i) {
    add_text_line(list, state.lines[i], FRONT_END_TEXT_STYLE, scale_x(LIST_RIGHT) - scale_x(LIST_LEFT), i, false, nullptr);
    ++state.shown_lines;
  }
  show_control_list(state.description);
}

// The step may run past either end, as the refill clamps it. The arrows are left alone, so the one
// being pressed is not freed inside its own callback.
void scroll_description(int32_t step) {
  state.first_line += step;
  fill_description_list();
}

void scroll_up_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { scroll_description(-1); }
void scroll_down_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { scroll_description(1); }

void add_scroll_arrows() {
  // Needs the complete line count, hence called after all lines are in; a text that fits gets no
  // arrows.
  if (state.line_count <= fitting_lines()) return;
  const ICON_TEMPLATE_ID pictures[2] = {TEMPLATE_KICKER_UP, TEMPLATE_KICKER_DOWN};
  const ICON_CALLBACK pressed[2] = {scroll_up_pressed, scroll_down_pressed};
  const char* labels[2] = {"team_selection_description_up", "team_selection_description_down"};
  for (int32_t a = 0; a < 2; ++a) {
    MENU_ICON* arrow = copy_icon(&icon_template(pictures[a]), labels[a]);
    arrow->result = 0;
    set_icon_callback(arrow, ICON_ACTIVATED, pressed[a]);
    add_icon(arrow, scale_x(SCROLL_X), scale_y(a == 0 ? SCROLL_UP_Y : SCROLL_DOWN_Y), SCROLL_GROUP);
    state.scroll_arrows[a] = arrow;
  }
}

// Starts from an empty description, which also puts the scroll position back to the top, then
// collects all lines before the list and arrows are made from them.
void show_player_description() {
  free_description();
  char line[LINE_BYTES];
  // Gives "label : value" as one entry of lines; a value too wide for the box gets a line break
  // inside that entry.
  const auto labelled = [&](int32_t label, const char* value) {
    const char* word = string_text(label);
    std::snprintf(line, sizeof line, "%s : %s", word != nullptr ? word : "", value != nullptr ? value : "");
    char split[LINE_BYTES];
    split_description_line(line, text_font(), split, sizeof split);
    add_line(split);
  };
  labelled(NAME_TEXT, squad_player_name(state.team, state.player));
  // Looked up by squad slot, not by the player's own position; a slot past the name table gives an
  // empty value.
  labelled(POSITION_TEXT, position_name(state.player));
  labelled(BIRTH_TEXT, squad_player_last_text(state.team, state.player));
  add_line(" ");
  const char* profile = string_text(PROFILE_TEXT);
  std::snprintf(line, sizeof line, "%s :", profile != nullptr ? profile : "");
  add_line(line);
  // The profile is the text the team file opens with, its title.
  const SQUAD* squad = find_team_squad(state.team);
  // Without a title the squad's name stands in for the profile.
  const char* text = squad != nullptr && squad->title != nullptr ? squad->title : squad_name(state.team);
  if (text != nullptr && text[0] != '\0') {
    static char* wrapped[TEXT_BLOCK_LINES];
    int32_t count = 0;
    format_text_block(wrapped, &count, text, PROFILE_LINE_WIDTH, text_font());
    // add_line copies each wrapped line, which is why they can be released straight after the
    // loop.
    for (int32_t i = 0; i < count && wrapped[i] != nullptr; ++i) add_line(wrapped[i]);
    free_text_lines();
  }
  fill_description_list();
  add_scroll_arrows();
}

void hide_position_stat_icons() {
  for (MENU_ICON*& icon : state.stat_icons) free_live_icon(icon);
}

// Width of the first idle picture, 0 when the icon has none.
int32_t picture_width(const MENU_ICON* icon) {
  const void* frame = icon->slots[ICON_IDLE].frames != nullptr ? icon->slots[ICON_IDLE].frames[0] : nullptr;
  return frame != nullptr ? sprite_frame_width(frame) : 0;
}

// The forwards' headings for slots 0-7, the backs' for 8-14; a replacement shows his playing
// position's, and none when it is not one of the fifteen.
int32_t headings_for_player() {
  int32_t position = state.player;
  if (state.player >= FIRST_REPLACEMENT_SLOT) position = squad_player_position(state.team, state.player);
  // Returns 1 for the forwards' headings, 0 for the backs', -1 for none. A replacement in slot 18
  // whose playing position is 3 gives 1; one whose position is 18 gives -1.
  if (position < 0 || position >= FIRST_REPLACEMENT_SLOT) return -1;
  return position < 8 ? 1 : 0;
}

void show_position_stat_icons() {
  hide_position_stat_icons();
  const int32_t forwards = headings_for_player();
  state.forwards_headings = forwards == 1;
  if (forwards < 0) return;
  // The templates lie in one run, seven for the forwards and then seven for the backs.
  const int32_t first = TEMPLATE_PLAYER_STAT_FIRST + (forwards == 1 ? 0 : STAT_HEADINGS);
  for (int32_t i = 0; i < STAT_HEADINGS; ++i) {
    MENU_ICON* icon = copy_icon(&icon_template(static_cast<ICON_TEMPLATE_ID>(first + i)), "player_position_stats_icons");
    icon->flags &= ~ICON_SELECTABLE;
    // The first icon is the heading, centred on its own x. The six below are lined up on their
    // left edges by adding half the width: a picture 40 wide goes to 379 + 20 = 399. Their rows
    // run from y 330 to 430.
    const int32_t x = i == 0 ? HEADING_X : STAT_LEFT + picture_width(icon) / 2;
    add_icon(icon, scale_x(x), scale_y(i == 0 ? HEADING_Y : STAT_Y + STAT_STEP * (i - 1)), 0);
    state.stat_icons[i] = icon;
  }
}

void mark_position_icons() {
  const MENU_ICON& plain = icon_template(TEMPLATE_POSITION_MARKER);
  for (int32_t i = 0; i < MATCHDAY_SQUAD_SLOTS; ++i) {
    MENU_ICON* icon = state.positions[i];
    if (icon == nullptr) continue;
    // The chosen marker shows the focused picture in every state, so it stays lit wherever the
    // focus is; the others get their own pictures back. Changing frames in place keeps the icons
    // alive, which matters because a marker's own click leads here.
    for (int32_t s = 0; s < ICON_STATES; ++s) icon->slots[s].frames = plain.slots[i == state.player ? ICON_FOCUSED : s].frames;
  }
}

void position_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { team_selection_pick_position(icon->spare); }

void add_position_icons() {
  for (int32_t i = 0; i < MATCHDAY_SQUAD_SLOTS; ++i) {
    MENU_ICON* icon = copy_icon(&icon_template(TEMPLATE_POSITION_MARKER), "team_selection_position_icon");
    // spare carries the slot number to position_pressed, the one callback all markers share.
    icon->spare = i;
    set_icon_callback(icon, ICON_ACTIVATED, position_pressed);
    add_icon(icon, scale_x(TEAM_SELECTION_DIAGRAM_X + SQUAD_POSITION_DIAGRAM[i][0]),
             scale_y(TEAM_SELECTION_DIAGRAM_Y + SQUAD_POSITION_DIAGRAM[i][1]), POSITION_GROUP);
    state.positions[i] = icon;
  }
  mark_position_icons();
}

// Releases the bar type of a default layout, which matches build_statistics because that leaves
// bar_type unchanged. Setting another type there means changing it here as well.
void free_bars() {
  if (state.bars == nullptr) return;
  rating_bar_release(RATING_BARS_LAYOUT{}.bar_type);
  free_control_list(&state.bars);
}

// The statistics record of the player and the bars that step toward it.
void build_statistics() {
  free_bars();
  build_player_stat_bars(state.target, state.team, state.player);
  // The mode is set before the copy below, so target and shown agree on it.
  state.target.mode = headings_for_player() == 1 ? 1 : 0;
  // Starting shown as a copy opens the bars at the new player's values instead of moving them from
  // the last player's.
  state.shown = state.target;
  new_control_list(&state.bars);
  RATING_BARS_LAYOUT layout;
  layout.x = BARS_X;
  layout.y = BARS_Y;
  layout.row_step = BARS_STEP;
  build_rating_bars_panel(state.bars, state.shown, FRONT_END_TEXT_STYLE, layout);
  show_control_list(state.bars);
}

void show_names() {
  // Both texts are filled in before the icons are centred, since the position depends on the text.
  copy_text(state.team_text, team_name(state.team));
  copy_text(state.player_text, squad_player_name(state.team, state.player));
  place_centred(state.team_name, CENTRE_X, TEAM_NAME_Y);
  place_centred(state.player_name, CENTRE_X, PLAYER_NAME_Y);
}

// Redraws all that depends on the team and player except the logo, which change_team renews
// itself. Each part frees its old icons or lists first, so this may be called repeatedly.
void show_player() {
  show_names();
  show_player_description();
  mark_position_icons();
  build_statistics();
  show_position_stat_icons();
  trace_front_end("team_selection team %d player %d %s", static_cast<int>(state.team), static_cast<int>(state.player),
                  state.player_text);
}

void add_logo() {
  free_live_icon(state.logo);
  // A team without a logo for this game mode shows none; the previous logo is gone by then.
  if (const MENU_ICON* logo = team_logo_icon(game_state.game_mode, state.team); logo != nullptr) {
    state.logo = copy_icon(logo, "team_selection_logo_icon");
    state.logo->flags &= ~ICON_SELECTABLE;
    add_icon(state.logo, scale_x(LOGO_X), scale_y(LOGO_Y), 0);
  }
}

void load_squad() {
  // Any copy still loaded is dropped first, so opening starts from a newly loaded squad.
  free_team_squad(state.team);
  load_match_squad(state.team, 0);
}

void arrow_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  // spare is the arrow's index in state.arrows: 0 and 1 step the team, 2 and 3 the player.
  switch (icon->spare) {
    case 0: team_selection_previous_team(); break;
    case 1: team_selection_next_team(); break;
    case 2: team_selection_previous_player(); break;
    default: team_selection_next_player(); break;
  }
}

void add_arrows() {
  constexpr const char* LABELS[4] = {"icon_team_selection_arrow_left", "icon_team_selection_arrow_right",
                                     "icon_player_selection_arrow_left", "icon_player_selection_arrow_right"};
  for (int32_t a = 0; a < 4; ++a) {
    const bool team_arrow = a < 2;
    MENU_ICON* arrow = copy_icon(&icon_template(a % 2 == 0 ? TEMPLATE_ARROW_LEFT : TEMPLATE_ARROW_RIGHT), LABELS[a]);
    arrow->spare = a;
    arrow->result = 0;
    set_icon_callback(arrow, ICON_ACTIVATED, arrow_pressed);
    add_icon(arrow, scale_x(team_arrow ? TEAM_ARROW_X[a % 2] : PLAYER_ARROW_X[a % 2]),
             scale_y(team_arrow ? TEAM_ARROW_Y : PLAYER_ARROW_Y), team_arrow ? TEAM_ARROW_GROUP : PLAYER_ARROW_GROUP);
    state.arrows[a] = arrow;
  }
}

void redisplay_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { team_selection_redisplay(); }

void team_selection_open(MENU_SCREEN* screen) {
  escape_callback = nullptr;  // Escape ends the screen with result 2
  // The third button of the bar redraws the description on this screen.
  screen->placements[2].live->slots[ICON_ACTIVATED].event = redisplay_pressed;
  show_configuration_tab_bar(RESULT_AUDIO_PAGE, RESULT_VIDEO_PAGE, RESULT_GAME_SETTINGS_PAGE, RESULT_CONTROLLER_PAGE, TAB_GROUP);
  // With no valid team, stepping forward from 19 wraps to 0, so the search begins at team 0 and
  // takes the first one the competition accepts.
  if (state.team < 0 || state.team >= TEAM_COUNT) state.team = step_selection_team(TEAM_COUNT - 1, 1);
  state.player = 0;
  state.first_frame = true;
  state.open = true;
  load_squad();
  add_logo();
  add_arrows();
  // The name icons start at 0, 0; show_player at the end of opening supplies their texts and
  // places them.
  state.team_name = new_text_icon(FRONT_END_TEXT_STYLE, state.team_text, 0, "icon_team_selection_name");
  add_icon(state.team_name, 0, 0, 0);
  state.player_name = new_text_icon(FRONT_END_TEXT_STYLE, state.player_text, 0, "icon_player_selection_name");
  add_icon(state.player_name, 0, 0, 0);
  add_position_icons();
  show_player();
}

void team_selection_frame(MENU_SCREEN*) {
  if (state.first_frame) {
    state.first_frame = false;
    show_position_stat_icons();
  }
  step_player_stat_bars(state.target, state.shown);
  if (state.bars != nullptr) update_control_list(state.bars);
  if (state.description != nullptr) update_control_list(state.description);
  if (busy_icon_shown == 0) show_busy_icon();
}

// Also called by team_selection_reset with no screen, so the parameter must stay unused.
void team_selection_close(MENU_SCREEN*) {
  hide_position_stat_icons();
  free_description();
  free_bars();
  for (MENU_ICON*& icon : state.positions) free_live_icon(icon);
  for (MENU_ICON*& icon : state.arrows) free_live_icon(icon);
  for (MENU_ICON** icon : {&state.logo, &state.team_name, &state.player_name}) free_live_icon(*icon);
  // Guarded by open, so closing a screen that is not open does not free a squad loaded by someone
  // else.
  if (state.open) free_team_squad(state.team);
  state.open = false;
  hide_configuration_tab_bar();
  escape_callback = nullptr;
  hide_busy_icon();
}

}  // namespace

MENU_SCREEN team_selection_screen = [] {
  MENU_SCREEN s = configuration_screen(bar, backdrop_names, team_selection_open, team_selection_close, team_selection_frame);
  return s;
}();

void request_team_selection(int32_t team_id) {
  // Only the team: the menu that asks still shows its own pictures until it has closed.
  state.team = team_id >= 0 && team_id < TEAM_COUNT ? team_id : -1;
  menu_result = RESULT_TEAM_SELECTION;
  trace_front_end("team selection requested team %d", static_cast<int>(team_id));
}

// Each round shows team selection once and acts on its result. Cancel returns, Yes also asks the
// program to quit, OK goes through the squad screen, and a configuration page is run before coming
// round again; a result not handled here returns to the caller.
void run_team_screens() {
  const int32_t team = state.team;
  for (;;) {
    // Done on every round because the squad screen and its preparation ask for a different
    // collection of icon sets.
    set_team_selection_team(state.team >= 0 ? state.team : team);
    run_traced_screen(&team_selection_screen, "team_selection_screen");
    // Copied at once, as the screens run further down write menu_result again.
    const int32_t result = menu_result;
    if (result == MENU_RESULT_CANCEL) return;
    if (result == MENU_RESULT_YES) {
      quit_program = 1;
      return;
    }
    if (result == MENU_RESULT_OK) {
      // On to the shown team's squad; Back or OK there come back here.
      prepare_team_from_squad(state.team);
      run_traced_screen(&team_from_squad_screen, "team_from_squad_screen");
      // No from the squad screen leaves the front end, Yes quits the program; both end the loop
      // just below.
      if (menu_result == MENU_RESULT_NO) leave_front_end = 1;
      if (menu_result == MENU_RESULT_YES) quit_program = 1;
      if (leave_front_end != 0 || quit_program != 0) return;
      // A page asked for from the squad screen is run here, and then the loop returns to team
      // selection, not to the squad.
      if (is_configuration_page_result(menu_result) && run_configuration_pages(menu_result) == MENU_RESULT_YES) return;
      continue;
    }
    if (!is_configuration_page_result(result)) return;
    if (run_configuration_pages(result) == MENU_RESULT_YES) return;
  }
}

void set_team_selection_team(int32_t team_id) {
  state.team = team_id >= 0 && team_id < TEAM_COUNT ? team_id : -1;
  const char* name = game_settings.language == 1 ? BACKDROP_FRENCH : BACKDROP;
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = name;
  load_icon_sets(TEAM_SELECT_ICONS | (game_settings.language == 1 ? 0x1000u : 0x800u));
}

int32_t team_selection_team() { return state.team; }
int32_t team_selection_player() { return state.player; }

int32_t step_selection_team(int32_t team_id, int32_t step) {
  int32_t team = team_id;
  // One pass round the teams: a mode that accepts none leaves the team where it was.
  for (int32_t n = 0; n < TEAM_COUNT; ++n) {
    // Stepping back is done by adding 19, which avoids a negative remainder: from team 0, (0 + 19)
    // % 20 = 19. The check below still covers a negative id passed in, such as -5, which one step
    // forward turns into -4 and then 16.
    team = (team + (step < 0 ? TEAM_COUNT - 1 : 1)) % TEAM_COUNT;
    if (team < 0) team += TEAM_COUNT;
    if (team_in_competition(team)) return team;
  }
  return team_id;
}

namespace {

void change_team(int32_t step) {
  if (!state.open) return;
  const int32_t next = step_selection_team(state.team, step);
  // step_selection_team returns the same id when no other team is accepted, and the display is
  // then left as it is.
  if (next == state.team) return;
  hide_position_stat_icons();
  // Freed before state.team changes, as the team id is what finds the squad.
  free_team_squad(state.team);
  state.team = next;
  // Player indices belong to one squad, and the next may be shorter, so the selection goes back to
  // the first.
  state.player = 0;
  load_match_squad(state.team, 0);
  add_logo();
  show_player();
}

// Does not check the index; the three callers keep it below the squad's player count.
void change_player(int32_t player) {
  if (!state.open) return;
  state.player = player;
  show_player();
}

}  // namespace

void team_selection_previous_team() { change_team(-1); }
void team_selection_next_team() { change_team(1); }

void team_selection_previous_player() {
  const int32_t count = squad_player_count(state.team);
  // Wraps to the end, and does the same for an index outside the squad: with 30 players, 0 leads
  // to 29. An empty squad changes nothing.
  if (count > 0) change_player(state.player <= 0 || state.player >= count ? count - 1 : state.player - 1);
}

void team_selection_next_player() {
  const int32_t count = squad_player_count(state.team);
  // The last player is followed by the first: with 30 players, 29 leads to 0.
  if (count > 0) change_player(state.player + 1 >= count || state.player < 0 ? 0 : state.player + 1);
}

void team_selection_pick_position(int32_t index) {
  // The diagram has a marker for every matchday slot, so a squad of fewer than 22 leaves some with
  // no player; clicks on those are ignored.
  if (index >= 0 && index < squad_player_count(state.team) && index < MATCHDAY_SQUAD_SLOTS) change_player(index);
}

void team_selection_redisplay() {
  if (!state.open) return;
  // The description's list and arrows are taken down before the animation tables are set up again,
  // then rebuilt from the top line.
  free_description();
  init_icon_animation_tables();
  show_player_description();
}

// Breaks a line that is too wide at one blank, the last at which the first part still fits. If
// "aaa bbb" fits but "aaa bbb ccc" does not, the result is "aaa bbb\nccc". The rest after the
// break is not measured, and a line with no suitable blank stays whole.
void split_description_line(const char* line, int32_t font, char* out, int32_t size) {
  std::snprintf(out, static_cast<size_t>(size), "%s", line != nullptr ? line : "");
  // A null line gives an empty text, a negative font an unsplit copy.
  if (line == nullptr || font < 0) return;
  select_font(font);
  if (text_width(line) <= DESCRIPTION_LINE_WIDTH) return;
  const size_t length = std::strlen(line);
  char first[LINE_BYTES];
  // Walks back from the end, so the first blank that passes the width test gives the longest first
  // part; the start is capped to fit the buffer.
  for (size_t cut = std::min<size_t>(length, sizeof first - 1); cut > 0; --cut) {
    if (line[cut] != ' ') continue;
    std::memcpy(first, line, cut);
    first[cut] = '\0';
    if (text_width(first) > DESCRIPTION_LINE_WIDTH) continue;
    // The new line takes the place of the blank, which is why the rest starts at cut + 1.
    std::snprintf(out, static_cast<size_t>(size), "%s\n%s", first, line + cut + 1);
    return;
  }
}

TEAM_SELECTION_VIEW team_selection_view() {
  TEAM_SELECTION_VIEW view;
  view.open = state.open;
  view.team_id = state.team;
  view.player = state.player;
  // A closed screen reports just its team and player, leaving the other fields at their defaults.
  if (!state.open) return view;
  view.team_name = state.team_text;
  view.player_name = state.player_text;
  view.line_count = state.line_count;
  // The view points into state and copies no text, so its strings change with the next player
  // shown and are emptied by a reset.
  for (int32_t i = 0; i < state.line_count; ++i) view.lines[i] = state.lines[i];
  view.first_line = state.first_line;
  view.shown_lines = state.shown_lines;
  view.scroll_arrows[0] = state.scroll_arrows[0];
  view.scroll_arrows[1] = state.scroll_arrows[1];
  for (int32_t i = 0; i < MATCHDAY_SQUAD_SLOTS; ++i) {
    if (state.positions[i] == nullptr) continue;
    ++view.position_icons;
    if (i == state.player) view.highlighted_position = i;
  }
  for (const MENU_ICON* icon : state.stat_icons) view.stat_icons += icon != nullptr ? 1 : 0;
  view.forwards_headings = state.forwards_headings;
  // Reads the panel added last, or gives 0 when there is none.
  view.rating_rows = rating_panel_count() > 0 ? rating_panel_rows(rating_panel_count() - 1) : 0;
  return view;
}

void team_selection_reset() {
  // Must come before the assignment, which would otherwise overwrite the pointers to icons and
  // lists still to be freed. The reset also forgets the team, which closing alone keeps.
  team_selection_close(nullptr);
  state = SELECTION();
}
