/*
 * Lets each connected controller slide between the home side, the middle and the away side, and
 * turns the result into human flags and attached controllers for the match.
 * prepare_controller_selection sets the allowed sides and the backdrop; opening then builds the
 * rows, and each frame turns held buttons into move requests and advances the slides. A row's
 * motion says where it is heading, while its position keeps the last place reached until it
 * arrives. Pressing Next settles rows on their way to the middle, counts the humans and attaches
 * the controllers; closing stores the sides so that the next visit can restore them.
 */
#include "front_end/controller_selection.h"

#include <cstring>

#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/window_shell.h"
#include "front_end/coin_toss.h"
#include "front_end/competition_flow.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/controller_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/input_seam.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "front_end/team_selection.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr int32_t ROW_X = 320;
constexpr int32_t FIRST_ROW_Y = 210;
constexpr int32_t ROW_SPACING = 55;
constexpr int32_t HOME_X = 160;
constexpr int32_t AWAY_X = 480;
constexpr int32_t HOME_INDICATOR_X = 90;
constexpr int32_t AWAY_INDICATOR_X = 550;
constexpr int32_t ROW_CLIP = 1;
constexpr uint32_t ROW_ICON_FLAGS = ICON_RAISED | ICON_MODE_0;
// Masks for the word that buttons_held returns.
constexpr uint16_t HELD_LEFT = 0x40;
constexpr uint16_t HELD_RIGHT = 0x80;

// One instance serves every visit. The allowed sides and the last skill value stay in it between
// visits, while rows and icons are made at open and given up at close.
struct SELECTION_STATE {
  CONTROLLER_ROW rows[CONTROLLER_ROW_SLOTS];
  uint8_t row_count = 0;
  int32_t scroll_index = 0;
  int32_t step_accumulator = 0;
  int32_t allowed_sides = HOME_ALLOWED | AWAY_ALLOWED;
  bool team_icons_shown = false;
  bool row_icons_created = false;
  MENU_ICON* arrows[2][2] = {};  // [controller 1 or 2][left, right]
  MENU_ICON* team_icons[4] = {};  // home logo, away logo, home name, away name
  int32_t skill_percent = 0;
};

SELECTION_STATE selection;
const char* backdrop_names[3] = {nullptr, nullptr, nullptr};

const char* const ARROW_LABELS[2][2] = {{"icon_arrow_left_controller1", "icon_arrow_right_controller1"},
                                        {"icon_arrow_left_controller2", "icon_arrow_right_controller2"}};

bool is_training() { return game_state.game_mode == GAME_MODE_TRAINING; }
bool is_series() { return game_state.game_mode == GAME_MODE_BLEDISLOE || game_state.game_mode == GAME_MODE_CALCUTTA; }
int32_t home_team() { return game_state.current_match.home_team(); }
int32_t away_team() { return game_state.current_match.away_team(); }

// Indicator ids run parallel to the templates: 36 is the first indicator template, 38 the third.
MENU_ICON& indicator_icon(int32_t indicator) { return icon_template(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_INDICATOR_FIRST + indicator - FIRST_INDICATOR)); }

// The first of 36-39 that no row with a shown indicator holds.
int32_t first_free_indicator() {
  for (int32_t id = FIRST_INDICATOR; id < FIRST_INDICATOR + 4; ++id) {
    bool used = false;
    for (int32_t r = 0; r < selection.row_count; ++r) {
      used = used || (selection.rows[r].indicator_shown >= 0 && selection.rows[r].indicator == id);
    }
    if (!used) return id;
  }
  return NO_INDICATOR;
}

void show_indicator(int32_t r, int32_t x) {
  CONTROLLER_ROW& row = selection.rows[r];
  // Chosen before indicator_shown is set, so the row does not count itself as a holder. If row 0
  // holds 36, row 1 gets 37.
  row.indicator = first_free_indicator();
  row.indicator_shown = r;
  // The row needs a live icon here. Its y is already in screen units and is passed on unscaled.
  // With no free indicator nothing is added, and hide_indicator allows for that.
  if (row.indicator != NO_INDICATOR) add_icon(&indicator_icon(row.indicator), scale_x(x), row.icon->y, 0);
}

// May be called on a row that shows no indicator. Clearing both fields gives the id back to
// first_free_indicator.
void hide_indicator(CONTROLLER_ROW& row) {
  if (row.indicator_shown >= 0 && row.indicator != NO_INDICATOR) remove_icon(&indicator_icon(row.indicator));
  row.indicator = NO_INDICATOR;
  row.indicator_shown = -1;
}

// Rows beyond the shown ones have no icon, so this is the guard to pass before row.icon is used.
bool has_icon(int32_t r) { return r >= 0 && r < selection.row_count && selection.rows[r].icon != nullptr; }

// row.x is in unscaled layout units and the icon's x in screen units. The box is worked out again
// because it depends on the new x.
void place_row_icon(CONTROLLER_ROW& row) {
  row.icon->x = static_cast<int16_t>(scale_x(row.x));
  compute_icon_box(row.icon);
}

// The row stands at its side: the device's side setting and the row's entry say so.
void arrive(int32_t r, int32_t position, int32_t side) {
  CONTROLLER_ROW& row = selection.rows[r];
  row.motion = ROW_STILL;
  row.position = position;
  input_services().set_device_setting(row.device, side);
  game_state.controller_teams[r] = {row.device, side};
  trace_front_end("row %d side %d", static_cast<int>(row.device), static_cast<int>(side));
}

// Moves each sliding row by one layout unit. From the middle at 320 it takes 160 steps to reach
// home at 160 or away at 480.
void slide_step() {
  for (int32_t r = 0; r < SHOWN_CONTROLLER_ROWS; ++r) {
    if (!has_icon(r)) continue;
    CONTROLLER_ROW& row = selection.rows[r];
    switch (row.motion) {
      case ROW_TO_HOME:
        row.x -= 1;
        if (row.x <= HOME_X) {
          row.x = HOME_X;
          arrive(r, ROW_HOME, -1);
        }
        break;
      case ROW_TO_AWAY:
        row.x += 1;
        if (row.x >= AWAY_X) {
          row.x = AWAY_X;
          arrive(r, ROW_AWAY, 1);
        }
        break;
      case ROW_TO_MIDDLE:
        // Steps of one from either side meet 320 exactly, so testing for equality is enough.
        row.x += row.x < ROW_X ? 1 : -1;
        if (row.x == ROW_X) arrive(r, ROW_MIDDLE, 0);
        break;
      default: break;
    }
    place_row_icon(row);
  }
}

// One person in training: while one row stands at home or slides there, every other row stands
// locked where it is; once none does, the locked rows are free again.
void apply_training_lock() {
  // Called each frame in training. A row leaving home keeps the position ROW_HOME until it reaches
  // the middle, so the others stay locked for that whole slide. If row 0 goes home, row 1 is
  // locked; when row 0 is back at 320, found stays -1 and row 1 is free again.
  int32_t found = -1;
  for (int32_t r = 0; r < selection.row_count; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    const bool home_bound = row.position == ROW_HOME || row.motion == ROW_TO_HOME;
    if (!home_bound) continue;
    if (found < 0) {
      found = r;
    } else {
      // A second row bound for home loses its indicator here and is locked by the loop below.
      hide_indicator(row);
    }
  }
  for (int32_t r = 0; r < selection.row_count; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    if (found >= 0 && r != found) {
      // A locked row is not still, so request_controller_move turns it away; with the position
      // ROW_NOWHERE, count_humans passes it over too.
      row.motion = ROW_LOCKED;
      row.position = ROW_NOWHERE;
    } else if (found < 0 && row.motion == ROW_LOCKED) {
      row.motion = ROW_STILL;
      row.position = ROW_MIDDLE;
    }
  }
}

void arrow_move(int32_t controller, int32_t direction) {
  const int32_t r = selection.scroll_index + controller;
  // The arrows belong to places on the screen, so the scroll index turns place 0 or 1 into a row.
  // With no row in that place the press does nothing.
  if (r < selection.row_count) request_controller_move(r, selection.rows[r].device, direction);
}
// The callback type carries no controller or direction, so each of the four arrows has its own
// function.
void left_1(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { arrow_move(0, MOVE_LEFT); }
void right_1(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { arrow_move(0, MOVE_RIGHT); }
void left_2(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { arrow_move(1, MOVE_LEFT); }
void right_2(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { arrow_move(1, MOVE_RIGHT); }
const ICON_CALLBACK ARROW_CALLBACKS[2][2] = {{left_1, right_1}, {left_2, right_2}};

// Null means that the device gets no row. The device name tested below earns the gamepad picture
// whatever its button count.
const MENU_ICON* row_picture(int32_t device) {
  if (device == KEYBOARD_DEVICE_NUMBER) return &icon_template(TEMPLATE_KEYBOARD_PICTURE);
  if (device == MOUSE_DEVICE_NUMBER) return nullptr;
  if (std::strcmp(input_services().device_name(device), "GrIP MultiPort") == 0) {
    return &icon_template(TEMPLATE_GAMEPAD_PICTURE);
  }
  const int buttons = input_services().device_button_count(device);
  if (buttons >= 4) return &icon_template(TEMPLATE_GAMEPAD_PICTURE);
  if (buttons >= 2) return &icon_template(TEMPLATE_JOYSTICK_PICTURE);
  return nullptr;
}

void build_rows() {
  selection.scroll_index = 0;
  selection.row_icons_created = false;
  // The order is top, left, bottom, right. The two cup modes end the area at 340 instead of 400.
  clip_rect_set(ROW_CLIP, scale_y(180), scale_x(65), scale_y(is_series() ? 340 : 400), scale_x(577));
  selection.row_count = 0;
  // Forgets the old rows, icon pointers included; selection_close has to have freed those icons
  // first.
  for (CONTROLLER_ROW& row : selection.rows) row = CONTROLLER_ROW{};
  // A device adds at most one row, and the loop runs over as many devices as there are row slots,
  // so row_count cannot pass the end of the array.
  for (int32_t device = 0; device < CONTROLLER_ROW_SLOTS; ++device) {
    if (input_services().device_button_count(device) < 4) continue;
    const MENU_ICON* picture = row_picture(device);
    if (picture == nullptr) continue;
    const int32_t r = selection.row_count++;
    CONTROLLER_ROW& row = selection.rows[r];
    row.device = device;
    row.picture = picture;
    row.x = ROW_X;
    // Rows stand 55 apart: 210, 265, 320 and so on.
    row.y = FIRST_ROW_Y + ROW_SPACING * r;
  }
  // Rows past the shown ones keep a null icon, and has_icon then leaves them out of sliding and
  // move requests.
  for (int32_t r = 0; r < selection.row_count && r < SHOWN_CONTROLLER_ROWS; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    row.icon = copy_icon(row.picture, "control_icon_data");
    row.icon->flags |= icon_clip_bits(ROW_CLIP) | ROW_ICON_FLAGS;
    add_icon(row.icon, scale_x(row.x), scale_y(row.y), 0);
    selection.row_icons_created = true;
  }
  // In training, where home is the one side allowed, both arrows stand in the left half.
  const int32_t left_x = is_training() ? 115 : 145, right_x = is_training() ? 268 : 500;
  // The first pair of arrows is made even when there is no row; arrow_move checks the row count at
  // the press.
  for (int32_t c = 0; c < (selection.row_count >= 2 ? 2 : 1); ++c) {
    for (int32_t side = 0; side < 2; ++side) {
      MENU_ICON* arrow = copy_icon(&icon_template(side == 0 ? TEMPLATE_ARROW_LEFT : TEMPLATE_ARROW_RIGHT), ARROW_LABELS[c][side]);
      arrow->slots[ICON_ACTIVATED].event = ARROW_CALLBACKS[c][side];
      add_icon(arrow, scale_x(side == 0 ? left_x : right_x), scale_y(FIRST_ROW_Y + ROW_SPACING * c), 0);
      selection.arrows[c][side] = arrow;
    }
  }
  for (int32_t i = 0; i < 4; ++i) {
    MENU_ICON& indicator = icon_template(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_INDICATOR_FIRST + i));
    // The indicators go on screen as the templates themselves, not as copies, so one id can serve
    // one row at a time. Old clip bits are masked out first, or they would mix with the new ones.
    indicator.flags = (indicator.flags & ~ICON_CLIP_MASK) | icon_clip_bits(ROW_CLIP) | ROW_ICON_FLAGS;
  }
  // Sides chosen at the last close: those rows slide back to them.
  for (int32_t r = 0; r < selection.row_count; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    // The side comes from the entry with the same row number. The row starts at 320 and slides
    // like any other, so arrive sets the device's side again at the end.
    const int32_t side = game_state.controller_teams[r].side;
    if (side == 0 || row.icon == nullptr) continue;
    show_indicator(r, side < 0 ? HOME_INDICATOR_X : AWAY_INDICATOR_X);
    row.motion = side < 0 ? ROW_TO_HOME : ROW_TO_AWAY;
  }
}

// A null source leaves the entry in team_icons null, and make_logo_open_team_selection then
// returns without doing anything.
void add_team_icon(int32_t index, const MENU_ICON* source, const char* label, int32_t x, int32_t y) {
  if (source == nullptr) return;
  MENU_ICON* icon = copy_icon(source, label);
  add_icon(icon, scale_x(x), scale_y(y), 0);
  selection.team_icons[index] = icon;
}

// A click on a team's logo browses its team and players (the team selection screen).
void home_logo_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { request_team_selection(home_team()); }
void away_logo_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { request_team_selection(away_team()); }

void make_logo_open_team_selection(int32_t index, ICON_CALLBACK pressed) {
  MENU_ICON* icon = selection.team_icons[index];
  if (icon == nullptr) return;
  icon->flags |= ICON_SELECTABLE;
  icon->result = 0;
  set_icon_callback(icon, ICON_ACTIVATED, pressed);
}

// Needs the first placement's live icon to exist already, because the Next handler is set on that
// icon.
void selection_open(MENU_SCREEN* screen) {
  enable_controller_devices(false);
  screen->placements[0].live->slots[ICON_ACTIVATED].event = controller_selection_next;
  escape_callback = confirm_exit_game;
  // Left-over time from an earlier visit would otherwise move the rows in the first frame.
  selection.step_accumulator = 0;
  // Kept as a whole percentage: adding 0.5 before the cut rounds to the nearest, so 0.75 becomes
  // 75 and closing turns it back into 0.75.
  selection.skill_percent = static_cast<int32_t>(
      (game_state.game_mode == GAME_MODE_CALCUTTA ? game_settings.skill_calcutta : game_settings.skill_bledisloe) * 100.0f + 0.5f);
  build_rows();
  show_configuration_tab_bar(RESULT_AUDIO_PAGE, RESULT_VIDEO_PAGE, RESULT_GAME_SETTINGS_PAGE, RESULT_CONTROLLER_PAGE, 2);
  add_game_mode_button();
  if (!selection.team_icons_shown) {
    const int32_t mode = game_state.game_mode;
    add_team_icon(0, team_cropped_logo_icon(mode, home_team()), "home team logo", 138, 106);
    add_team_icon(1, team_cropped_logo_icon(mode, away_team()), "away team logo", 514, 106);
    add_team_icon(2, team_name_icon(home_team()), "home team name", 138, 150);
    if (!is_training()) add_team_icon(3, team_name_icon(away_team()), "away team name", 514, 150);
    make_logo_open_team_selection(0, home_logo_pressed);
    // In training the away logo is shown but cannot be pressed, and the away name is left out.
    if (!is_training()) make_logo_open_team_selection(1, away_logo_pressed);
    selection.team_icons_shown = true;
  }
}

void selection_frame(MENU_SCREEN*) {
  // Polled first so that the held buttons read below belong to this frame.
  input_services().poll_input_devices();
  show_busy_icon();
  for (int32_t device = 0; device <= KEYBOARD_DEVICE_NUMBER; ++device) {
    // The same lower limit of four buttons as in build_rows, so a device too small for a row is
    // not read.
    if (input_services().device_button_count(device) < 4) continue;
    const int held = input_services().buttons_held(device);
    if ((held & (HELD_LEFT | HELD_RIGHT)) == 0) continue;
    for (int32_t r = selection.scroll_index; r < selection.scroll_index + SHOWN_CONTROLLER_ROWS && r < selection.row_count; ++r) {
      if (selection.rows[r].device != device) continue;
      // With both directions held, left wins. A button kept down does not disturb a slide, as
      // moving rows refuse requests, but it starts the next one: right held at home leads to the
      // middle and then on to away if that side is allowed.
      request_controller_move(r, device, (held & HELD_LEFT) != 0 ? MOVE_LEFT : MOVE_RIGHT);
    }
  }
  // One unit of frame time is one step, so a frame time of 3 moves a sliding row 3 layout units
  // and speed does not depend on the frame rate.
  selection.step_accumulator += menu_frame_time;
  while (selection.step_accumulator > 0) {
    --selection.step_accumulator;
    slide_step();
  }
  // Runs after the slides so that a row that arrived in this frame is already seen at its new
  // position.
  if (is_training()) apply_training_lock();
}

void selection_close(MENU_SCREEN*) {
  for (int32_t r = 0; r < selection.row_count; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    CONTROLLER_TEAM& entry = game_state.controller_teams[r];
    // The last position reached counts, not the motion: a row still sliding from the middle to
    // home is stored as 0. A locked row has no position and keeps the side stored before.
    const int32_t side = row.position == ROW_HOME ? -1 : row.position == ROW_AWAY ? 1 : row.position == ROW_MIDDLE ? 0 : entry.side;
    entry = {row.device, side};
    // Every indicator goes with the screen, also one of a row that was still sliding out.
    hide_indicator(row);
  }
  // An entry without a device closes the list after the last row; when all slots are taken there
  // is no room for it and none is written.
  if (selection.row_count < CONTROLLER_ROW_SLOTS) game_state.controller_teams[selection.row_count] = {NO_DEVICE_NUMBER, 0};
  if (is_series()) {
    // In a cup mode the percentage goes back to that cup's own setting and to both teams' options.
    const float skill = static_cast<float>(selection.skill_percent) * 0.01f;
    (game_state.game_mode == GAME_MODE_BLEDISLOE ? game_settings.skill_bledisloe : game_settings.skill_calcutta) = skill;
    game_state.options.home_skill = skill;
    game_state.options.away_skill = skill;
  }
  for (auto& pair : selection.arrows) {
    for (MENU_ICON*& arrow : pair) free_live_icon(arrow);
  }
  for (MENU_ICON*& icon : selection.team_icons) free_live_icon(icon);
  selection.team_icons_shown = false;
  // Covers all slots, so free_live_icon also receives null for rows without an icon.
  for (CONTROLLER_ROW& row : selection.rows) free_live_icon(row.icon);
  // Zeroed after the loop that hides the indicators, which still needs the count.
  selection.row_count = 0;
  selection.row_icons_created = false;
  if (front_end_control_list != nullptr) free_control_list(&front_end_control_list);
  disable_controller_devices(false);
  hide_configuration_tab_bar();
  remove_game_mode_button();
  hide_busy_icon();
  escape_callback = nullptr;
}

MENU_ICON* next_template() { return &icon_template(TEMPLATE_NEXT_BUTTON); }
MENU_ICON* quit_template() { return &icon_template(TEMPLATE_QUIT_BUTTON); }

// The Next button must stay first: selection_open sets its handler through index 0, and the screen
// takes its focus from there.
ICON_PLACEMENT placements[2] = {{0, next_template(), 576, 451, nullptr}, {0, quit_template(), 64, 451, nullptr}};

// Goes by position, so a row still on its way to a side is not yet a human there. In the two world
// cup modes the per-team flags set earlier are kept; the home and away options are worked out
// afresh in each mode.
void count_humans() {
  const int32_t mode = game_state.game_mode;
  if (mode != GAME_MODE_WORLD_CUP_POOLS && mode != GAME_MODE_WORLD_CUP_KNOCKOUTS) {
    game_state.team_has_human[home_team()] = 0;
    game_state.team_has_human[away_team()] = 0;
  }
  game_state.options.home_human = 0;
  game_state.options.away_human = 0;
  for (int32_t r = 0; r < selection.row_count; ++r) {
    if (selection.rows[r].position == ROW_HOME) {
      game_state.team_has_human[home_team()] = 1;
      game_state.options.home_human = 1;
    } else if (selection.rows[r].position == ROW_AWAY) {
      game_state.team_has_human[away_team()] = 1;
      game_state.options.away_human = 1;
    }
  }
}

}  // namespace

// The screen holds the address of the name array, so names that prepare_controller_selection
// writes later reach it without another assignment. Until then the names are null.
MENU_SCREEN controller_selection_screen = [] {
  MENU_SCREEN s;
  s.placement_count = 2;
  s.flags = SCREEN_POINTER | SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_OWN_TEXT | SCREEN_BACKDROP;
  s.backdrop_names = backdrop_names;
  s.transition = TRANSITION_RANDOM;
  s.focus = &placements[0];
  s.open = selection_open;
  s.close = selection_close;
  s.frame_handler = selection_frame;
  s.placements = placements;
  return s;
}();

// To be called with the game mode and, for the cup modes, the human flags already set, as these
// choose the sides. A mode outside the three branches leaves sides and backdrop as they were.
void prepare_controller_selection() {
  const int32_t mode = game_state.game_mode;
  enum { BOTH, CPU_LEFT, CPU_RIGHT, KEEP } picture = KEEP;
  int32_t set = 0;  // 0 standard, 1 mode 9, 2 mode 10
  if (mode == GAME_MODE_TRAINING) {
    selection.allowed_sides = HOME_ALLOWED;
    picture = CPU_RIGHT;
  } else if (mode == GAME_MODE_FRIENDLY) {
    selection.allowed_sides = HOME_ALLOWED | AWAY_ALLOWED;
    picture = BOTH;
  } else if (mode >= GAME_MODE_WORLD_CUP_POOLS && mode <= GAME_MODE_CALCUTTA) {
    set = mode == GAME_MODE_BLEDISLOE ? 1 : mode == GAME_MODE_CALCUTTA ? 2 : 0;
    // With exactly one side human, that side alone may be chosen and the picture shows the
    // computer on the other. With neither flag set the allowed sides stay as they were.
    const bool home = game_state.options.home_human == 1, away = game_state.options.away_human == 1;
    if (home && !away) {
      selection.allowed_sides = HOME_ALLOWED;
      picture = CPU_RIGHT;
    } else if (away && !home) {
      selection.allowed_sides = AWAY_ALLOWED;
      picture = CPU_LEFT;
    } else if (home && away) {
      selection.allowed_sides = HOME_ALLOWED | AWAY_ALLOWED;
      picture = BOTH;
    }
  } else {
    return;
  }
  // With no human flagged, a backdrop already chosen stays; without one, the picture for both
  // sides is used.
  if (picture == KEEP && backdrop_names[1] != nullptr) return;
  if (picture == KEEP) picture = BOTH;
  // Indexed by set, language and picture, so the picture names must stay in the order of the enum:
  // both, CPU left, CPU right. A Bledisloe match with a human at home gives set 1 and picture 2,
  // the file ending in CPU_R.
  static const char* const PICTURES[3][2][3] = {
      {{"front_end\\gfx\\backdrops\\Controller_Selection.tga", "front_end\\gfx\\backdrops\\Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\backdrops\\Controller_Selection_CPU_R.tga"},
       {"front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection_CPU_R.tga"}},
      {{"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection.tga",
        "front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_R.tga"},
       {"front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection_CPU_R.tga"}},
      {{"front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection.tga",
        "front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection_CPU_R.tga"},
       {"front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection_CPU_L.tga",
        "front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection_CPU_R.tga"}},
  };
  const char* name = PICTURES[set][game_settings.language == 1 ? 1 : 0][picture];
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = name;
}

// The device argument is ignored; the row number decides. A row crosses to the other side in two
// requests, first to the middle and then onward, and asking for the side where it already stands
// does nothing.
void request_controller_move(int32_t r, int32_t, int32_t direction) {
  if (!has_icon(r) || r >= selection.scroll_index + SHOWN_CONTROLLER_ROWS) return;
  CONTROLLER_ROW& row = selection.rows[r];
  // Sliding and locked rows refuse, so a slide cannot be turned round halfway.
  if (row.motion != ROW_STILL) return;
  const bool left = direction == MOVE_LEFT;
  const int32_t away_from = left ? ROW_AWAY : ROW_HOME;
  const int32_t allowed = left ? HOME_ALLOWED : AWAY_ALLOWED;
  if (row.position == ROW_MIDDLE) {
    if ((selection.allowed_sides & allowed) == 0) return;
    int32_t assigned = 0;
    for (int32_t i = 0; i < selection.row_count; ++i) {
      const CONTROLLER_ROW& other = selection.rows[i];
      // Adds at most 1 per row. A row on its way back to the middle still has its old side as
      // position and keeps its place until it arrives.
      assigned += other.motion == ROW_TO_HOME || other.motion == ROW_TO_AWAY || other.position == ROW_HOME ||
                  other.position == ROW_AWAY;
    }
    if (assigned >= MOST_ASSIGNED_ROWS) return;
    row.motion = left ? ROW_TO_HOME : ROW_TO_AWAY;
    show_indicator(r, left ? HOME_INDICATOR_X : AWAY_INDICATOR_X);
  } else if (row.position == away_from) {
    // Taken away at the start of the slide, which frees the indicator id for another row at once.
    hide_indicator(row);
    row.motion = ROW_TO_MIDDLE;
  }
}

// Expects menu_result to hold the button's result already; setting it to 0 below is how leaving
// the screen is called off.
void controller_selection_next(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  for (int32_t r = 0; r < selection.row_count; ++r) {
    CONTROLLER_ROW& row = selection.rows[r];
    // Such a row still has its old side as position, and count_humans would take it for a human
    // there. It is put in the middle at once, with the same three records that arrive writes.
    if (row.motion != ROW_TO_MIDDLE) continue;
    row.motion = ROW_STILL;
    row.position = ROW_MIDDLE;
    row.x = ROW_X;
    if (row.icon != nullptr) place_row_icon(row);
    input_services().set_device_setting(row.device, 0);
    game_state.controller_teams[r] = {row.device, 0};
  }
  const int32_t mode = game_state.game_mode;
  if (mode == GAME_MODE_TRAINING || mode == GAME_MODE_FRIENDLY || mode == GAME_MODE_WORLD_CUP_POOLS ||
      mode == GAME_MODE_WORLD_CUP_KNOCKOUTS || mode == GAME_MODE_BLEDISLOE || mode == GAME_MODE_CALCUTTA) {
    count_humans();
    if (game_state.team_has_human[home_team()] == 0 && game_state.team_has_human[away_team()] == 0) {
      // Training and the two cups insist on a human and show a message; the other modes give -1
      // and go on without one.
      const int32_t message = mode == GAME_MODE_BLEDISLOE ? 346 : mode == GAME_MODE_CALCUTTA ? 347 : mode == GAME_MODE_TRAINING ? 345 : -1;
      if (message >= 0) {
        report_error(REPORT_DETAIL_OK, string_text(message), menu_result_ok, menu_result_yes, menu_result_no);
        menu_result = 0;
        return;
      }
    }
  }
  if (menu_result == 0) return;
  int32_t attached = 0;
  // Takes the rows in order and stops after two attached controllers; rows whose side is 0 do not
  // use up a place.
  for (int32_t r = 0; r < CONTROLLER_ROW_SLOTS && attached < 2; ++r) {
    const CONTROLLER_ROW& row = selection.rows[r];
    if (r >= selection.row_count || row.device == NO_DEVICE_NUMBER) continue;
    // The assignments go to the input layer before a controller is attached.
    apply_controller_config();
    const int side = input_services().device_setting(row.device);
    if (side == 0) continue;
    // The device's side of -1 or 1 becomes team 0 for home or 1 for away.
    input_services().attach_controller(side < 0 ? 0 : 1, row.device, row.indicator);
    ++attached;
  }
  // Reached when the choice has been accepted; training goes on without a toss.
  if (is_software() == 0 && mode != GAME_MODE_TRAINING) {
    run_coin_toss(home_team(), away_team(), game_state.options.home_human == 1, game_state.options.away_human == 1, 0,
                  true, true);
  }
}

// This is the live array, not a copy; the first controller_row_count() entries are in use.
CONTROLLER_ROW* controller_rows() { return selection.rows; }
int32_t controller_row_count() { return selection.row_count; }
int32_t allowed_controller_sides() { return selection.allowed_sides; }
const char* controller_selection_backdrop() { return backdrop_names[1]; }
