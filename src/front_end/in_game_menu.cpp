/*
 * Runs the match as a single menu screen: each pass of match_screen_frame advances the match, then
 * serves whatever lies over it, such as the pause menu, the replay overlay or the result page.
 * Overlays take control through the shared overlay_callback and escape_callback, and many are
 * started by a request flag that the frame picks up. The pause menu and the result page freeze the
 * screen first, which closes it and opens it again over a grabbed picture of the match; unfreezing
 * goes the other way. prepare_match_screen has to fill the text template before the screen is
 * opened.
 */
#include "front_end/in_game_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/menu_input_devices.h"
#include "engine/engine_start.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu/audio_page.h"
#include "front_end/in_game_menu/camera_page.h"
#include "front_end/in_game_menu/controller_page.h"
#include "front_end/in_game_menu/game_settings_page.h"
#include "front_end/in_game_menu/in_game_coin_toss.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/in_game_menu/replay_page.h"
#include "front_end/in_game_menu/statistics_page.h"
#include "front_end/in_game_menu/substitutions_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/infringement_list.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "match_flow/audio_seam.h"
#include "match_flow/controls_seam.h"
#include "match_flow/match.h"
#include "match_flow/scene_seam.h"
#include "match_model/team.h"
#include "match_flow/phase_table.h"
#include "engine/engine_camera.h"
#include "menu/draw_path.h"
#include "menu/font_text.h"
#include "menu/icon_drawing.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_controls.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "presentation/camera_director.h"
#include "presentation/rain.h"
#include "presentation/replay_playback.h"

// Raised by Escape in one frame and served in the next, which opens the menu, or in a demo ends
// the screen.
uint8_t pause_requested = 0;
uint8_t match_screen_frozen = 0;
// The option of the chosen row until pause_menu_dispatch takes it; -1 means that nothing is
// chosen.
int32_t chosen_pause_option = -1;

namespace {

// The text template points at this buffer, so the caption is changed by writing here in place.
char match_text[TEXT_BOX_BYTES] = " ";
MENU_ICON match_text_template;
ICON_PLACEMENT match_placements[1] = {{0, &match_text_template, -10, 453, nullptr}};

uint32_t match_screen_last_ms = 0;
int32_t demo_panel_box = -1;
MENU_ICON* pause_first_item = nullptr;
int32_t pause_panel_box = -1;
// A resume by Escape leaves the key down: no pause until it has been let go.
uint8_t escape_held_since_resume = 0;
// When the frame saw the Escape that asks for the pause menu. A press made between the runner's
// read of the keys and the frame's own look at the key reaches the runner's Escape only once the
// menu is built; it is the same press, not one that leaves the menu.
uint32_t pause_escape_ms = 0;
MENU_ICON* question_no = nullptr;
MENU_ICON* question_yes = nullptr;

// The state of the replay overlay. A request stays raised until start_replay_overlay takes it. The
// saved callbacks are those in force before the replay and go back when it ends. blink_time is the
// match_screen_clock time of the last change of the indicator, and indicator is null while the
// blink is off.
struct REPLAY_OVERLAY {
  uint8_t requested = 0;
  uint8_t active = 0;
  float blink_time = 0.0f;
  MENU_ICON* indicator = nullptr;
  SCREEN_HANDLER saved_escape = nullptr;
  void (*saved_overlay)() = nullptr;
} replay;
constexpr float REPLAY_BLINK_SECONDS = 0.7f;
REPLAY_END_QUERY replay_played_to_end = is_replay_finished;
// Buttons 1-8 of a pad word; the directions are below them.
constexpr uint32_t PAD_BUTTONS = 0xFF00u;

// The state of the full-time page. shown stays set after the page is left, which keeps the frame
// from opening it again while the full-time phase lasts; in_game_menu_reset clears it. ends_match
// decides whether leaving the page also ends the screen.
struct MATCH_RESULT_PAGE {
  uint8_t requested = 0;
  uint8_t shown = 0;
  uint8_t ends_match = 0;
  MENU_ICON* done = nullptr;
} result_page;

struct PAUSE_ITEM {
  MENU_CONTROL* control;
  int32_t option;
};
// Indexed by row, not by option: options that are not offered leave no gap. Only the first
// pause_item_count entries count.
PAUSE_ITEM pause_items[PAUSE_OPTIONS] = {};
int32_t pause_item_count = 0;
// One buffer for each option, so that the text of one row does not overwrite another's while the
// menu is up.
char pause_texts[PAUSE_OPTIONS][TEXT_BOX_BYTES] = {};

// Indexed by option number, so the entries must stay in the order of the PAUSE_ constants. Options
// 5 and 6 share string 208.
constexpr int32_t OPTION_STRINGS[PAUSE_OPTIONS] = {203, 204, 205, 206, 207, 208, 208, 210, 213, 212, 215, 216};
constexpr int32_t FULL_TIME_PHASE = 65;
constexpr int32_t SCORE_REPLAY_PHASE = 66;
constexpr int32_t EXIT_FRIENDLY_QUESTION = 330;
constexpr int32_t QUIT_QUESTION = 321;

// The top bit tells whether the key is down at this moment; the other bits are masked off.
bool escape_down() { return (platform::get_async_key_state(platform::VIRTUAL_KEY_ESCAPE) & 0x8000) != 0; }

MENU_ICON* match_text_icon() { return match_placements[0].live; }

// Parks the menu's current icon on the match text, which belongs to the screen and not to an
// overlay, so it can be called as an overlay's icons come or go. Nothing happens when the text is
// not live or not in the icon table.
void make_match_text_current() {
  MENU_ICON* icon = match_text_icon();
  if (icon == nullptr || find_icon_slot(icon) < 0) return;
  current_icon = icon;
  current_group = 0;
}

// Freezing closes and reopens the screen in the middle of a match. With the handlers still
// attached, match_screen_close would stop the music and match_screen_open would reset the clock,
// the caption and both callbacks.
void detach_handlers() {
  match_screen.open = nullptr;
  match_screen.close = nullptr;
  match_screen.frame_handler = nullptr;
}

void attach_handlers() {
  match_screen.open = match_screen_open;
  match_screen.close = match_screen_close;
  match_screen.frame_handler = match_screen_frame;
}

// Opened again from inside its own frame: the runner's pass has left the overlay camera, so the
// opening's entry into it is left again at once.
void reopen_match_screen() {
  open_screen(&match_screen);
  if constexpr (MENU_ENGINE_BACKEND) overlay_end();
  // The handlers go back only once the screen is open, so that match_screen_open does not run for
  // this opening.
  attach_handlers();
}

void fill_match_text_template() {
  match_text_template = MENU_ICON();
  match_text_template.text_ptr = match_text;
  for (ICON_STATE_SLOT& slot : match_text_template.slots) slot.font = front_end_font(1);
}

const char* option_text(int32_t option) {
  char* out = pause_texts[option];
  const char* text = string_text(OPTION_STRINGS[option]);
  // Both substitution rows get their team's name after the string, which tells them apart. A
  // missing string or name becomes empty, and a text that is too long is cut to the buffer.
  if (option == PAUSE_HOME_SUBSTITUTIONS || option == PAUSE_AWAY_SUBSTITUTIONS) {
    MATCH_RECORD& current = game_state.current_match;
    const char* name = team_name(option == PAUSE_HOME_SUBSTITUTIONS ? current.home_team() : current.away_team());
    std::snprintf(out, TEXT_BOX_BYTES, "%s %s", text != nullptr ? text : "", name != nullptr ? name : "");
  } else {
    std::snprintf(out, TEXT_BOX_BYTES, "%s", text != nullptr ? text : "");
  }
  return out;
}

// pause_items keeps its old control pointers and pause_first_item points into a row, so the count
// and that pointer must be cleared together with the list.
void free_pause_list() {
  if (pause_control_list != nullptr) free_control_list(&pause_control_list);
  pause_item_count = 0;
  pause_first_item = nullptr;
}

void remove_pause_panel() {
  remove_panel_box(pause_panel_box);
  pause_panel_box = -1;
}

void free_question_icons() {
  free_live_icon(question_no);
  free_live_icon(question_yes);
}

// Only notes the choice and clears the menu away. The option is acted on from overlay_callback,
// outside this row's own callback.
void pause_item_chosen(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  // The option number was stored in spare by add_text_line. It must be read before
  // free_pause_list, because the icon belongs to a row of that list.
  chosen_pause_option = icon->spare;
  redraw_match_screen();
  free_pause_list();
  hide_busy_icon();
  remove_pause_panel();
  make_match_text_current();
  escape_callback = menu_result_none;
  overlay_callback = pause_menu_dispatch;
}

void resume_from_pause(int32_t audio) {
  igm_menu_input_off();
  unload_igm_icon_sets();
  unfreeze_match_screen(1, audio);
}

// Escape within the pause menu. If the frame saw the key at 5000 ms and the runner's time for the
// press is 4990, it is the press that opened the menu and is swallowed once; a press at 5400
// closes the menu and resumes the match.
void pause_menu_escape(MENU_SCREEN*) {
  if (pause_escape_ms != 0 && key_times[KEY_ESCAPE] <= pause_escape_ms) {
    pause_escape_ms = 0;
    // A result of 0 keeps the match screen running; MENU_RESULT_OK would end it.
    menu_result = 0;
    return;
  }
  trace_front_end("pause_menu escape");
  free_pause_list();
  hide_busy_icon();
  remove_pause_panel();
  overlay_callback = nullptr;
  menu_result = 0;
  resume_from_pause(1);
  escape_held_since_resume = 1;
  // Back in play, Escape asks for the next pause; left here, it would run this leave again.
  escape_callback = menu_result_none;
}

void build_pause_menu() {
  load_igm_common_icons();
  igm_menu_input_on(-1);
  escape_callback = pause_menu_escape;
  overlay_callback = pause_menu_dispatch;
  chosen_pause_option = -1;

  // Frees any earlier list and puts pause_item_count back to 0, which the loop below uses as its
  // write position.
  free_pause_list();
  new_control_list(&pause_control_list);
  MENU_CONTROL* list = new_text_line_list(pause_control_list, 80, 240, 380, 640, 10);

  const int32_t font = front_end_font(1);
  select_font(font);
  int32_t widest = 0, tallest = 0;
  char offered[128] = {};
  for (int32_t option = 0; option < PAUSE_OPTIONS; ++option) {
    if (!igm_is_option_available(option)) continue;
    const char* text = option_text(option);
    MENU_CONTROL* item = add_text_line(list, text, IN_GAME_TEXT_STYLE, 400, option, true, pause_item_chosen);
    // text_width and text_height measure in the selected font, so it is selected again whatever
    // making the row has selected.
    select_font(font);
    pause_items[pause_item_count++] = {item, option};
    widest = std::max(widest, text_width(text));
    tallest = std::max(tallest, text_height(text));
    // Appends to the list of option numbers for the trace. used is always below the buffer size,
    // so the space left never reaches zero and a long list is cut.
    const size_t used = std::strlen(offered);
    std::snprintf(offered + used, sizeof offered - used, used == 0 ? "%d" : ", %d", static_cast<int>(option));
  }
  const int32_t n = pause_item_count;
  // The panel grows with its rows: with a widest text of 200, a tallest of 20 and 9 rows it is 340
  // wide and 25 * 9 + 80 = 305 high.
  pause_panel_box = add_panel_box(40, 170, widest + 140, (tallest + 5) * n + 80);
  show_control_list(pause_control_list);
  // Without this check an empty menu would read a row left over from an earlier one.
  if (n > 0) {
    pause_first_item = &control_body<TEXT_ENTRY_BODY>(pause_items[0].control)->field;
    focus_icon(pause_first_item);
  }
  show_busy_icon();
  trace_front_end("pause_menu offers %s", offered);
  mark_front_end("pause_menu");
}

// Set as overlay_callback it runs once, because build_pause_menu puts pause_menu_dispatch in its
// place.
void igm_rebuild_pause_menu() { build_pause_menu(); }

void question_no_chosen(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  trace_front_end("pause_menu question no");
  igm_close_dialogue_box(1, 0, 1);
  free_question_icons();
  menu_result = 0;
  // The menu was freed when the option was chosen, so it is built anew at the next overlay pass.
  overlay_callback = igm_rebuild_pause_menu;
  escape_callback = menu_result_none;
}

// Both kinds of yes end the match in the same way; the flag set afterwards tells whether the
// program ends or only the front end is left.
void leave_by_question(bool quit) {
  trace_front_end("pause_menu question yes");
  igm_close_dialogue_box(1, 0, 0);
  free_question_icons();
  igm_leave_match();
  if (quit) {
    quit_program = 1;
  } else {
    leave_front_end = 1;
  }
}

void exit_game_yes(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { leave_by_question(false); }
void quit_yes(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { leave_by_question(true); }

// Exit Game asks the game mode's own exit question (the main menu's); Quit asks 321.
int32_t question_string(int32_t option) {
  if (option == PAUSE_QUIT) return QUIT_QUESTION;
  if (game_state.game_mode == GAME_MODE_FRIENDLY) return EXIT_FRIENDLY_QUESTION;
  const int32_t code = exit_question_code(game_state.game_mode);
  // Code 0 means that the mode has no exit question. The -1 makes ask_question show the two icons
  // without a text.
  return code != 0 ? report_text_of(code).string_id : -1;
}

void ask_question(int32_t option) {
  igm_menu_input_on(-1);
  question_no = copy_icon(&icon_template(TEMPLATE_IGM_NO), "icon_igm_no");
  question_yes = copy_icon(&icon_template(TEMPLATE_IGM_YES), "icon_igm_yes");
  set_icon_callback(question_no, ICON_ACTIVATED, question_no_chosen);
  // Exit Game and Quit share the yes icon and differ in the callback it is given here.
  set_icon_callback(question_yes, ICON_ACTIVATED, option == PAUSE_QUIT ? quit_yes : exit_game_yes);
  add_icon(question_no, scale_x(290), scale_y(240), 1);
  add_icon(question_yes, scale_x(350), scale_y(240), 1);
  const int32_t id = question_string(option);
  const char* text = id >= 0 ? string_text(id) : nullptr;
  if (text != nullptr) igm_show_dialogue_text(text, -1.0f, 320, 200, AUTOMATIC, 88, 0);
  // The focus starts on no, so an activation without moving goes back to the pause menu instead of
  // leaving the match.
  focus_icon(question_no);
  // Takes pause_menu_escape out of force, since the menu it would clear away is already gone.
  escape_callback = menu_result_none;
}

}  // namespace

// Called on each frame while the menu is up and returns at once until a row has stored its option.
void pause_menu_dispatch() {
  if (chosen_pause_option < 0) return;
  // Cleared before the switch because a page may install its own overlay_callback as it opens;
  // clearing it afterwards would take that away.
  overlay_callback = nullptr;
  const int32_t option = chosen_pause_option;
  chosen_pause_option = -1;
  trace_front_end("pause_menu choice %d", static_cast<int>(option));
  switch (option) {
    case PAUSE_RETURN_TO_GAME:
      resume_from_pause(1);
      menu_result = 0;
      overlay_callback = nullptr;
      escape_callback = menu_result_none;
      break;
    case PAUSE_VIEW_REPLAY: replay_controls_open(); break;
    case PAUSE_CAMERA_SELECTION: igm_camera_open(); break;
    case PAUSE_AUDIO: igm_audio_open(); break;
    case PAUSE_GAME_OPTIONS: igm_open_game_settings(); break;
    case PAUSE_EXIT_GAME:
    case PAUSE_QUIT: ask_question(option); break;
    case PAUSE_VIEW_STATISTICS: igm_open_statistics(0); break;
    case PAUSE_HOME_SUBSTITUTIONS:
    case PAUSE_AWAY_SUBSTITUTIONS: igm_request_substitution(0, option == PAUSE_HOME_SUBSTITUTIONS ? 0 : 1, 47); break;
    case PAUSE_CONTROLLERS: igm_open_controller_page(); break;
    default:
      // The pages behind these options are not built yet: back to the menu.
      trace_front_end("page %d not built", static_cast<int>(option));
      igm_open_pause_menu(1);
      break;
  }
}

namespace {

// Cleared by match_screen_open alone, which a freeze skips, so a pause during the interval does
// not tell the score a second time.
bool half_time_told = false;

// Once, as the half-time interval begins: the score it starts at, and a mark to count from.
void tell_half_time() {
  if (half_time_told || match.current_phase_id() != PHASE_HALF_TIME) return;
  half_time_told = true;
  trace_front_end("half time %d %d", static_cast<int>(match.get_score(0)), static_cast<int>(match.get_score(1)));
  mark_front_end("half_time");
}

}  // namespace

// Only addresses are stored here, so the text template may still be empty at static
// initialisation. The pointer and backdrop flags are missing on purpose: igm_menu_input_on and
// freeze_match_screen add them when needed.
MENU_SCREEN match_screen = [] {
  MENU_SCREEN s;
  s.placement_count = 1;
  s.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  s.transition = TRANSITION_AT_ONCE;
  s.focus = &match_placements[0];
  s.open = match_screen_open;
  s.close = match_screen_close;
  s.frame_handler = match_screen_frame;
  s.placements = match_placements;
  return s;
}();

// Runs at a real opening of the screen, not when a freeze or unfreeze reopens it, so what it
// resets holds for the whole stay on the screen.
void match_screen_open(MENU_SCREEN*) {
  make_match_text_current();
  set_menu_joysticks(false);
  clear_panel_boxes();
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
  // The clock counts from here, so time spent before the opening is not added by the first frame.
  match_screen_last_ms = platform::Clock::now_ms();
  match_screen_clock = 0.0f;
  half_time_told = false;
  if (game_state.game_mode == GAME_MODE_DEMO) {
    const char* demo = string_text(3);
    set_match_screen_text(demo != nullptr ? demo : "", 570, 10);
    select_font(front_end_font(1));
    const int32_t w = text_width(match_text), h = text_height(match_text);
    // The box leaves a margin of 5 around the text. For a width of 120 the text starts at 570 - 60
    // = 510 and the box at 505, 130 wide.
    demo_panel_box = add_panel_box(5, 565 - w / 2, w + 10, h + 10);
  } else {
    set_match_screen_text(" ", 0, 0);
  }
}

void match_screen_frame(MENU_SCREEN*) {
  const uint32_t now = platform::Clock::now_ms();
  // Unsigned subtraction gives the right step even when the millisecond counter wraps. A step of
  // 16 ms adds 0.016 seconds, and the clock runs on while the match is paused.
  match_screen_clock += static_cast<float>(now - match_screen_last_ms) * 0.001f;
  match_screen_last_ms = now;
  // The match text is often made the current icon although it is no button, so its state is put
  // back to idle on each frame.
  if (MENU_ICON* icon = match_text_icon(); icon != nullptr) icon->state = ICON_IDLE;
  if (is_dialogue_queued()) show_queued_dialogue();
  // The screen also ends when the half-time rest begins: the launcher starts the second half.
  if (match.is_leaving() || match.current_phase_id() == PHASE_HALF_TIME_IDLE) {
    menu_result = MENU_RESULT_OK;
  } else {
    run_match_frame();
    tell_half_time();
  }
  // Runs after the match frame. A callback that installs another one hands over from the next
  // frame on.
  if (overlay_callback != nullptr) overlay_callback();
  if (match.is_settle_tick_due()) {
    in_game_fade();
    match.clear_settle_tick();
  }
  if (replay.requested != 0) start_replay_overlay();
  if (igm_is_infringement_list_requested()) igm_open_infringement_list();
  // The result page comes once, at full time, and ends the match.
  if (match.current_phase_id() == FULL_TIME_PHASE && result_page.shown == 0 && result_page.requested == 0) {
    result_page.requested = 1;
    result_page.ends_match = 1;
  }
  if (result_page.requested != 0) show_match_result();
  if (igm_is_substitution_requested()) igm_open_substitutions(1);
  if (igm_is_coin_toss_requested()) igm_run_coin_toss();
  const bool held = escape_down();
  // Once Escape has been let go after a resume, the next press may pause again.
  if (!held) escape_held_since_resume = 0;
  // Serves a request already raised before this point. The Escape branch below only raises the
  // flag, so the menu opens one frame after the key is seen.
  if (pause_requested != 0) {
    if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 0, 1);
    if (game_state.game_mode == GAME_MODE_DEMO) {
      // A demo has no pause menu: the request ends the screen instead.
      menu_result = MENU_RESULT_OK;
      pause_requested = 0;
    } else {
      if (match_screen_frozen == 0) freeze_match_screen(1, 1, TRANSITION_AT_ONCE);
      igm_open_pause_menu(0);
      pause_requested = 0;
    }
  } else if (held && escape_held_since_resume == 0 && match_screen_frozen == 0 && !match.is_replay_playback() &&
             match.current_phase_id() != SCORE_REPLAY_PHASE && !is_dialogue_queued() &&
             !igm_is_infringement_list_shown() && result_page.shown == 0 && !igm_play_selection_shown()) {
    if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 1, 0);
    pause_requested = 1;
    // Kept for pause_menu_escape, which compares it with the time of the key press.
    pause_escape_ms = platform::Clock::now_ms();
  }
  // The boxes behind the menus are drawn by this screen only while the match is paused.
  if (match.is_paused()) draw_panel_boxes();
}

void match_screen_close(MENU_SCREEN*) {
  stop_menu_music();
  if (game_state.game_mode == GAME_MODE_DEMO) {
    remove_panel_box(demo_panel_box);
    demo_panel_box = -1;
  }
}

void igm_menu_input_off() {
  make_match_text_current();
  // The complement is an int, so it is cast back to the width of the flag word.
  match_screen.flags &= static_cast<uint16_t>(~SCREEN_POINTER);
  set_menu_joysticks(false);
}

// Side 0 or 1 lets only that side's joysticks work the menu; any other value, such as the pause
// menu's -1, turns them all on.
void igm_menu_input_on(int32_t side) {
  match_screen.flags |= SCREEN_POINTER;
  make_match_text_current();
  if (side == 0 || side == 1) {
    set_menu_joysticks_for_side(side == 1);
  } else {
    set_menu_joysticks(true);
  }
}

// x is the centre of the text: at 570 a text 120 wide starts at 510. A null text becomes empty.
// While the icon is not live only the buffer changes and the position is dropped.
void set_match_screen_text(const char* text, int32_t x, int32_t y) {
  std::snprintf(match_text, sizeof match_text, "%s", text != nullptr ? text : "");
  if (MENU_ICON* icon = match_text_icon(); icon != nullptr) {
    // text_width measures in the selected font, so the icon's own has to be selected first.
    select_font(icon->slots[0].font);
    icon->x = static_cast<int16_t>(x - text_width(match_text) / 2);
    icon->y = static_cast<int16_t>(y);
    // The box has to be worked out again, as both the text and the position have changed.
    compute_icon_box(icon);
  }
}

const char* match_screen_text() { return match_text; }

void redraw_match_screen() {
  draw_icons(&match_screen);
  draw_sprite_lists();
}

// Stops the match behind a still picture of itself. A second call does nothing; it would otherwise
// grab the frozen screen and replace the crowd snapshot. pause and audio may each be 0 to leave
// that part running.
void freeze_match_screen(int32_t pause, int32_t audio, int32_t transition_row) {
  if (match_screen_frozen != 0) return;
  detach_handlers();
  close_screen(&match_screen);
  // The picture is drawn once more before it is grabbed, and the grab comes before the screen is
  // reopened over it.
  redraw_match_screen();
  grab_surface(engine_back_surface());
  if (pause != 0) match.pause(true);
  if (audio != 0) {
    audio_seam().crowd_take_snapshot();
    audio_seam().sfx_pause_rain();
  }
  load_backdrop_tiles();
  // Set before the reopening so that the screen opens with the grabbed backdrop and the given
  // transition.
  match_screen.flags |= SCREEN_BACKDROP | SCREEN_GRABBED_BACKDROP;
  match_screen.transition = transition_row;
  reopen_match_screen();
  make_match_text_current();
  icon_table_changed = 1;
  match_screen_frozen = 1;
}

// Undoes freeze_match_screen and does nothing when the screen is not frozen. With resume 0 the
// match stays paused, and with audio 0 the crowd and rain sounds are not brought back.
void unfreeze_match_screen(int32_t resume, int32_t audio) {
  if (match_screen_frozen == 0) return;
  detach_handlers();
  close_screen(&match_screen);
  // The backdrop goes between the closing and the reopening, while the screen is not open on it.
  destroy_all_backdrops();
  free_backdrop_tiles();
  if (resume != 0) match.resume(true);
  if (audio != 0) {
    audio_seam().crowd_restore_snapshot();
    audio_seam().sfx_resume_rain();
  }
  match_screen.flags &= static_cast<uint16_t>(~(SCREEN_BACKDROP | SCREEN_GRABBED_BACKDROP));
  reopen_match_screen();
  make_match_text_current();
  icon_table_changed = 1;
  match_screen_frozen = 0;
}

// Mode 1 leaves the building to the next overlay pass, so a page can ask for the menu while its
// own callback is still running. Other values build it at once.
void igm_open_pause_menu(int32_t mode) {
  if (mode == 1) {
    make_match_text_current();
    overlay_callback = igm_rebuild_pause_menu;
    escape_callback = menu_result_none;
    return;
  }
  build_pause_menu();
}

PAUSE_CONTEXT current_pause_context() {
  PAUSE_CONTEXT c;
  c.game_mode = game_state.game_mode;
  c.replay_size = game_state.options.replay_size;
  c.phase = match.current_phase_id();
  c.home_human = game_state.options.home_human != 0;
  c.away_human = game_state.options.away_human != 0;
  // Only the value 1 counts as on for these three settings, and one of them is enough.
  c.any_sound = game_settings.commentary_on == 1 || game_settings.sfx_on == 1 || game_settings.crowd_on == 1;
  return c;
}

// Decides from its arguments alone. In a friendly at full time, phase 65, playing and match_pages
// are both false, so only Return To Game, Exit Game, Quit and, with a replay size other than 0,
// View Replay remain.
bool pause_option_offered(int32_t option, const PAUSE_CONTEXT& c) {
  const bool playing = c.phase != FULL_TIME_PHASE;
  const bool match_pages = c.game_mode != GAME_MODE_TRAINING && playing;
  switch (option) {
    case PAUSE_TRAINING_OPTIONS: return false;
    case PAUSE_VIEW_REPLAY: return c.replay_size != 0;
    case PAUSE_CAMERA_SELECTION:
    case PAUSE_GAME_OPTIONS: return playing;
    case PAUSE_VIEW_STATISTICS: return match_pages;
    case PAUSE_HOME_SUBSTITUTIONS: return c.home_human && match_pages;
    case PAUSE_AWAY_SUBSTITUTIONS: return c.away_human && match_pages;
    case PAUSE_AUDIO: return c.any_sound && match_pages;
    case PAUSE_CONTROLLERS: return (c.home_human || c.away_human) && match_pages;
    default: return true;
  }
}

bool igm_is_option_available(int32_t option) { return pause_option_offered(option, current_pause_context()); }

// The edges come in the order top, left, bottom, right: the pause menu's 80, 240, 380, 640 is a
// box from 80 to 380 down and 240 to 640 across. The definition only serves to create the control
// and is freed here, while the returned list belongs to controls.
MENU_CONTROL* new_text_line_list(CONTROL_LIST* controls, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                 int32_t spacing) {
  MENU_CONTROL* list_definition = nullptr;
  new_control_def(CONTROL_LIST_KIND, &list_definition);
  auto* ld = control_body<LIST_BODY>(list_definition);
  ld->box_top = top;
  ld->box_left = left;
  ld->box_bottom = bottom;
  ld->box_right = right;
  ld->clip = 0;
  ld->header.flags = LIST_NO_VERTICAL_BAR | LIST_NO_HORIZONTAL_BAR;
  ld->spacing = spacing;
  MENU_CONTROL* list = create_control(controls, nullptr, CONTROL_LIST_KIND, list_definition, nullptr);
  free_control_def(&list_definition);
  set_control_position(list, left, top);
  return list;
}

// Adds one row to a list made by new_text_line_list. A row that is not selectable gets group 0 and
// no selectable flag, so it stands as plain text. A null text becomes an empty one.
MENU_CONTROL* add_text_line(MENU_CONTROL* list, const char* text, const TEXT_STYLE& style, int32_t width, int32_t id,
                            bool selectable, ICON_CALLBACK activate) {
  MENU_ICON field;
  field.flags = selectable ? ICON_SELECTABLE : 0;
  field.width = static_cast<int16_t>(width);
  // This is how a callback learns which row was activated: pause_item_chosen reads the id back
  // from the icon.
  field.spare = id;
  for (int32_t s = 0; s < ICON_STATES; ++s) field.slots[s].font = front_end_font(style.fonts[s]);
  MENU_CONTROL* item_definition = nullptr;
  new_control_def(CONTROL_TEXT_ENTRY, &item_definition);
  auto* b = control_body<TEXT_ENTRY_BODY>(item_definition);
  set_control_def_icons(b, &field, &field);
  set_control_def_offset(b, 1, 0);
  set_control_def_groups(b, selectable ? 1 : 0, 0);
  b->field_flags = static_cast<int16_t>(selectable ? ICON_SELECTABLE : 0);
  b->text = const_cast<char*>(text != nullptr ? text : "");
  b->maximum_length = TEXT_BOX_BYTES - 1;
  b->callbacks[TEXT_FIELD_ACTIVATE] = activate;
  MENU_CONTROL* item = create_control(control_body<LIST_BODY>(list)->items, list, CONTROL_TEXT_ENTRY, item_definition, nullptr);
  free_control_def(&item_definition);
  return item;
}

// Needs the front end's fonts to be loaded, since the template takes its font here.
void prepare_match_screen() { fill_match_text_template(); }

void igm_leave_match() {
  igm_menu_input_off();
  redraw_match_screen();
  free_pause_list();
  hide_busy_icon();
  remove_pause_panel();
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
  unload_igm_icon_sets();
  // Resumes the match but leaves the crowd and rain sounds as they are, because the screen ends
  // right after.
  unfreeze_match_screen(1, 0);
  menu_result = MENU_RESULT_OK;
}

void request_replay_overlay() { replay.requested = 1; }
bool is_replay_overlay_requested() { return replay.requested != 0; }
bool is_replay_overlay_active() { return replay.active != 0; }
bool replay_indicator_shown() { return replay.indicator != nullptr; }

void set_replay_end_query(REPLAY_END_QUERY query) {
  // Null puts the ordinary test back, so the pointer can be called without a check.
  replay_played_to_end = query != nullptr ? query : is_replay_finished;
}

void start_replay_overlay() {
  // A request made during a running replay stays raised and is taken once that replay has ended.
  if (replay.active != 0) return;
  match.pause(false);
  match.set_replay_playback(true);
  scene_seam().clear_markers();
  set_rain_drop_count(0);
  start_instant_replay();
  start_replay_camera();
  load_igm_replay_icons();
  // Both callbacks must be saved before they are replaced, or end_replay_overlay could not give
  // control back to what ran before.
  replay.saved_escape = escape_callback;
  replay.saved_overlay = overlay_callback;
  escape_callback = menu_result_none;
  overlay_callback = replay_overlay_frame;
  // Blinking counts from here, so the indicator first appears after a little more than 0.7
  // seconds.
  replay.blink_time = match_screen_clock;
  replay.active = 1;
  replay.requested = 0;
  trace_front_end("replay overlay");
  mark_front_end("replay_overlay");
}

namespace {

// Looks only at controllers attached to one of the two teams. A word of 0x0100 counts as a button,
// while 0x0008 is a direction and does not end the replay.
bool attached_controller_pressed_a_button() {
  for (int32_t t = 0; t < 2; ++t) {
    const TEAM& team = team_at(t);
    for (int32_t k = 0; k < team.get_controller_count(); ++k) {
      int32_t slot = 0;
      PLAYER* player = nullptr;
      team.get_controller_slot(k, slot, player);
      if ((controls_seam().buttons_pressed(slot) & PAD_BUTTONS) != 0) return true;
    }
  }
  return false;
}

void end_replay_overlay() {
  if (replay.active == 0) return;
  finish_replay();
  match.set_replay_playback(false);
  set_rain_drop_count(REPLAY_RAIN_DROPS);
  match.resume(false);
  scene_seam().return_to_user_camera();
  // The indicator goes before the icon sets are unloaded, since its frames come from them.
  free_live_icon(replay.indicator);
  unload_igm_icon_sets();
  escape_callback = replay.saved_escape;
  overlay_callback = replay.saved_overlay;
  replay.active = 0;
  trace_front_end("replay overlay ended");
}

// Reached by Escape directly and by the done icon through match_result_done. When the page ends
// the match the sounds are not restored; otherwise the match goes on with them.
void match_result_finish(MENU_SCREEN*) {
  free_live_icon(result_page.done);
  igm_close_statistics(0);
  igm_menu_input_off();
  unload_icon_sets();
  unload_igm_icon_sets();
  if (result_page.ends_match != 0) {
    menu_result = MENU_RESULT_OK;
    unfreeze_match_screen(1, 0);
  } else {
    menu_result = 0;
    unfreeze_match_screen(1, 1);
  }
}

void match_result_done(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN* screen) {
  redraw_match_screen();
  match_result_finish(screen);
}

}  // namespace

void replay_overlay_frame() {
  // Steps by whole intervals so that the rhythm does not drift. After a gap of 1.5 seconds it
  // changes the indicator twice and carries 0.1 over.
  while (match_screen_clock - replay.blink_time > REPLAY_BLINK_SECONDS) {
    replay.blink_time += REPLAY_BLINK_SECONDS;
    if (replay.indicator != nullptr) {
      free_live_icon(replay.indicator);
    } else {
      replay.indicator = copy_icon(&icon_template(TEMPLATE_IGM_REPLAY_INDICATOR), "icon_igm_replay_indicator");
      add_icon(replay.indicator, scale_x(620), scale_y(30), 0);
    }
  }
  // Tested after the blinking, so an indicator made in this same pass is freed with the overlay.
  if (attached_controller_pressed_a_button() || replay_played_to_end()) end_replay_overlay();
}

void show_match_result() {
  if (result_page.shown != 0) return;
  // The last caption (a conversion's, say) would stay over the statistics: it goes first, as at a pause.
  if (igm_is_dialogue_active()) igm_close_dialogue_box(1, 0, 1);
  // Frozen before the statistics open, so that the grabbed picture behind them shows the match.
  freeze_match_screen(1, 1, TRANSITION_AT_ONCE);
  igm_open_statistics(1);
  result_page.done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), "icon_igm_match_result_done");
  set_icon_callback(result_page.done, ICON_ACTIVATED, match_result_done);
  add_icon(result_page.done, scale_x(555), scale_y(418), 3);
  focus_icon(result_page.done);
  overlay_callback = igm_statistics_frame;
  escape_callback = match_result_finish;
  result_page.requested = 0;
  result_page.shown = 1;
  trace_front_end("match result %d %d", static_cast<int>(match.get_score(0)), static_cast<int>(match.get_score(1)));
  mark_front_end("match_result");
}

bool is_match_result_shown() { return result_page.shown != 0; }

// Copies no more than capacity options but returns the full number of rows: with room for 4 and 9
// rows it writes 4 and returns 9.
int32_t pause_menu_items(int32_t* options, int32_t capacity) {
  const int32_t n = std::min(capacity, pause_item_count);
  for (int32_t i = 0; i < n; ++i) options[i] = pause_items[i].option;
  return pause_item_count;
}

void in_game_menu_reset() {
  igm_close_statistics(0);
  free_question_icons();
  // Live icons are freed before their structs are overwritten, which would otherwise lose the only
  // pointers to them.
  free_live_icon(replay.indicator);
  replay = REPLAY_OVERLAY();
  set_replay_end_query(nullptr);
  free_live_icon(result_page.done);
  result_page = MATCH_RESULT_PAGE();
  free_pause_list();
  pause_requested = match_screen_frozen = 0;
  chosen_pause_option = -1;
  demo_panel_box = pause_panel_box = -1;
  escape_held_since_resume = 0;
  pause_escape_ms = 0;
  // Puts the screen back to its state before any freeze, with handlers attached and neither
  // pointer nor backdrop.
  attach_handlers();
  match_screen.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  match_screen.transition = TRANSITION_AT_ONCE;
}
