/*
 * Runs the front end from the splash screens through the main menu to one match and back, with the
 * movies, timed pictures, menu music and controller bookkeeping around it. front_end_main opens
 * the shared resources, loops in the main menu, plays the match unless a flag forbids it, and
 * closes everything again. Screens answer through menu_result, which main_menu_loop turns into
 * quit_program or leave_front_end; later steps test those two flags rather than return values.
 * Fonts, backdrop tiles and icons live between open_front_end and close_front_end, so code that
 * draws with them has to run between the two.
 */
#include "front_end/front_end_shell.h"

#include <cstdio>

#include "core/cd_audio.h"
#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/movie_surface.h"
#include "core/random.h"
#include "engine/draw_interface.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/window_shell.h"
#include "front_end/coin_toss.h"
#include "front_end/configuration_pages.h"
#include "front_end/controller_config.h"
#include "front_end/controller_selection.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/input_seam.h"
#include "front_end/match_launcher.h"
#include "front_end/post_match_screen.h"
#include "match_flow/match.h"
#include "front_end/competition_flow.h"
#include "front_end/report_box.h"
#include "front_end/team_selection.h"
#include "menu/hardware_fonts.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_controls.h"
#include "menu/menu_icons.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/system.h"

uint8_t front_end_open = 0;
uint8_t quit_program = 0;
uint8_t leave_front_end = 0;
uint8_t busy_icon_shown = 0;
uint8_t music_playing = 0;
uint8_t last_music_track = 0;
void (*back_screen)() = nullptr;
void (*next_screen)() = nullptr;
CONTROL_LIST* front_end_control_list = nullptr;

namespace {

constexpr const char* MEDIUM = "front_end\\font\\alpha\\alpha_rugby_medium.FKF";
constexpr const char* LARGE = "front_end\\font\\alpha\\alpha_rugby_large.FKF";
constexpr const char* SMALL = "front_end\\font\\alpha\\alpha_rugby_small.FKF";
constexpr const char* MEDIUM_SOFTWARE = "front_end\\font\\non_alpha\\rugby_medium.FKF";
constexpr const char* LARGE_SOFTWARE = "front_end\\font\\non_alpha\\rugby_large.FKF";
constexpr const char* SMALL_SOFTWARE = "front_end\\font\\non_alpha\\rugby_small.FKF";

// The row index is the number front_end_font takes: 0 to 4 are medium, 5 to 7 large and 8 to 11
// small. Reordering rows therefore changes the font of every caller that passes a number. Each row
// gives the hardware file, the software file, then red, green, blue and alpha.
constexpr FONT_DEFINITION FONT_DEFINITIONS[FRONT_END_FONT_COUNT] = {
    {MEDIUM, MEDIUM_SOFTWARE, 125, 125, 125, 255}, {MEDIUM, MEDIUM_SOFTWARE, 12, 18, 54, 255},
    {MEDIUM, MEDIUM_SOFTWARE, 0, 197, 253, 255},   {MEDIUM, MEDIUM_SOFTWARE, 0, 209, 209, 255},
    {MEDIUM, MEDIUM_SOFTWARE, 255, 255, 255, 255}, {LARGE, LARGE_SOFTWARE, 125, 125, 125, 255},
    {LARGE, LARGE_SOFTWARE, 255, 255, 255, 255},   {LARGE, LARGE_SOFTWARE, 0, 197, 253, 255},
    {SMALL, SMALL_SOFTWARE, 120, 120, 120, 255},   {SMALL, SMALL_SOFTWARE, 12, 18, 54, 255},
    {SMALL, SMALL_SOFTWARE, 0, 120, 255, 255},     {SMALL, SMALL_SOFTWARE, 0, 200, 200, 255},
};

// Handles stand in the order of FONT_DEFINITIONS, with -1 for not loaded. The list needs one -1
// per font: an entry left out would start as 0, which close_front_end takes for a loaded font and
// frees.
int32_t font_handles[FRONT_END_FONT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

MENU_ICON* busy_icon = nullptr;

// Transition kinds given to the backdrop calls: the splash pictures come in with WAY_IN, the
// loading and closing pictures with CLOSING_WAY_IN, and pictures leave with WAY_OUT.
constexpr int32_t WAY_IN = 0;
constexpr int32_t CLOSING_WAY_IN = 1;
constexpr int32_t WAY_OUT = 23;
constexpr int32_t FIRST_MUSIC_TRACK = 2;
constexpr int32_t MUSIC_TRACKS = 7;

const char* by_language(const char* english, const char* french) {
  return game_settings.language == 1 ? french : english;
}

// The high bit says the key is down at this moment. Masking with it drops the low bit, which can
// still report an earlier press.
bool escape_held() { return (platform::get_async_key_state(platform::VIRTUAL_KEY_ESCAPE) & 0x8000) != 0; }

void draw_backdrop_frame() {
  frame_begin();
  draw_backdrops();
  frame_end();
  frame_present();
}

// Blocks until the running transition ends, drawing a frame each pass. It has to follow
// start_backdrop_transition.
void draw_until_transition_done() {
  while (backdrop_transition_done() == 0) draw_backdrop_frame();
}

// The way out of a backdrop picture: made again from the same pixels with kind 23.
void play_way_out(const uint32_t* pixels) {
  destroy_backdrop(-1, 0);
  create_backdrop(pixels, 0, WAY_OUT, 0);
  show_backdrop(-1, 0);
  start_backdrop_transition(-1, 0);
  draw_until_transition_done();
  destroy_backdrop(-1, 0);
}

// Holds the picture until both the time is up and the way in has finished, so a very short time
// cannot cut the transition off. A call with 3.0 seconds gives wanted = 3000 milliseconds, counted
// from before the picture is shown; the way out comes on top of that.
void show_timed_picture(const char* name, float seconds, int32_t number) {
  destroy_all_backdrops();
  uint32_t* pixels = load_screen_picture(name);
  create_backdrop(pixels, 0, WAY_IN, 0);
  const uint32_t start = platform::Clock::now_ms();
  char mark[16];
  std::snprintf(mark, sizeof mark, "splash_%d", static_cast<int>(number));
  mark_front_end(mark);
  show_backdrop(-1, 0);
  start_backdrop_transition(-1, 0);
  const uint32_t wanted = static_cast<uint32_t>(seconds * 1000.0f);
  while (platform::Clock::now_ms() - start < wanted || backdrop_transition_done() == 0) draw_backdrop_frame();
  trace_front_end("splash %d %u", static_cast<int>(number), static_cast<unsigned>(platform::Clock::now_ms() - start));
  // The way out builds a second backdrop from the same pixels, so the buffer may be deleted only
  // after it.
  play_way_out(pixels);
  delete[] pixels;
}

// One movie full screen on the back buffer, played once; a skippable one ends when Escape is down.
void play_movie(const char* path, bool skippable) {
  // Ends on the first of three events: update reports no more, Escape is down on a skippable
  // movie, or the movie is no longer playing. When play fails the loop is skipped, and the movie
  // object is still destroyed.
  SURFACE_REF target(engine_back_surface());
  MOVIE_SURFACE* movie = new MOVIE_SURFACE(path_resolve(path), target);
  if (movie->play(0)) {
    while (movie->update()) {
      message_pump();
      frame_present();
      if (skippable && escape_held()) break;
      if (!movie->is_playing()) break;
    }
  }
  movie->destroy(1);
}

// With any_device one button is enough, otherwise four are needed: a two-button stick passes with
// true and fails with false.
bool device_has_buttons(int32_t device, bool any_device) {
  return input_services().device_button_count(device) >= (any_device ? 1 : 4);
}

bool any_input_device() {
  for (int32_t d = 0; d < DEVICE_SLOT_COUNT; ++d) {
    if (input_services().device_button_count(d) > 0) return true;
  }
  return false;
}

}  // namespace

void play_intro_movies() {
  platform::System::debug_output("startup: play_intro_movies\n");
  play_movie("front_end\\movies\\xolo.mpg", false);
  play_movie("front_end\\movies\\intro.mpg", true);
}

void show_splash_screen(float seconds) {
  show_timed_picture(by_language("front_end\\gfx\\loading_screens\\intro_splash_screen.tga",
                                 "front_end\\gfx\\loading_screens\\intro_splash_screen_French.tga"),
                     seconds, 1);
}

void show_splash_screen_2(float seconds) {
  show_timed_picture(by_language("front_end\\gfx\\loading_screens\\intro_splash_screen_2.tga",
                                 "front_end\\gfx\\loading_screens\\intro_splash_screen_2_French.tga"),
                     seconds, 2);
}

// Loads and frees the backdrop tiles itself, so it does not depend on an open front end, whose
// tiles go in close_front_end. The picture stays for at least the given seconds and then until
// Escape is down.
void show_demo_end_screen(float seconds) {
  char line[64];
  std::snprintf(line, sizeof line, "startup: show_demo_end_screen %.1f\n", static_cast<double>(seconds));
  platform::System::debug_output(line);
  load_backdrop_tiles();
  destroy_all_backdrops();
  uint32_t* pixels = load_screen_picture(by_language("front_end\\gfx\\loading_screens\\TZX7_DEMO.tga",
                                                     "front_end\\gfx\\loading_screens\\TZX7_DEMO_french.tga"));
  create_backdrop(pixels, 0, CLOSING_WAY_IN, 0);
  const uint32_t start = platform::Clock::now_ms();
  mark_front_end("closing");
  show_backdrop(-1, 0);
  start_backdrop_transition(-1, 0);
  const uint32_t wanted = static_cast<uint32_t>(seconds * 1000.0f);
  while (platform::Clock::now_ms() - start < wanted || backdrop_transition_done() == 0) draw_backdrop_frame();
  // The wait keeps the window answering and the picture shown: a wait that pumped nothing would
  // leave the window unanswered and a scripted Escape never read.
  while (!escape_held()) {
    message_pump();
    draw_backdrop_frame();
  }
  trace_front_end("closing %u", static_cast<unsigned>(platform::Clock::now_ms() - start));
  play_way_out(pixels);
  delete[] pixels;
  free_backdrop_tiles();
}

void show_loading_screen() {
  // With the hardware renderer a backdrop still on screen is first played out; the software
  // renderer goes straight to the new picture.
  if (is_software() == 0 && backdrop_active() != 0) {
    restart_backdrop(-1, 0, 0, WAY_OUT);
    start_backdrop_transition(-1, 0);
    draw_until_transition_done();
    destroy_all_backdrops();
  }
  char name[128];
  // The number is padded to four digits, so 0 gives loading_screen_0000.tga, or
  // loading_screen_French_0000.tga when the language is 1.
  std::snprintf(name, sizeof name, "%s%s%.4d.tga", "front_end\\gfx\\loading_screens\\loading_screen_",
                game_settings.language == 1 ? "French_" : "", 0);
  uint32_t* pixels = load_screen_picture(name);
  create_backdrop(pixels, 0, CLOSING_WAY_IN, 0);
  // No way out is played from these pixels, so the buffer can go as soon as the backdrop is made,
  // unlike in show_timed_picture.
  delete[] pixels;
  show_backdrop(-1, 0);
  start_backdrop_transition(-1, 0);
  draw_until_transition_done();
  destroy_backdrop(-1, 0);
}

// A second call while open does nothing, which keeps the fonts and tiles from being loaded twice.
// Controller assignments start empty each time the front end opens.
void open_front_end() {
  if (front_end_open != 0) return;
  enable_menu_keys();
  enable_menu_joystick(1);
  select_menu_joystick(-1);
  init_sprite_engine();
  message_pump();
  clear_icon_table();
  message_pump();
  for (int32_t i = 0; i < FRONT_END_FONT_COUNT; ++i) font_handles[i] = load_font_pair(FONT_DEFINITIONS[i]);
  disable_font_filtering(1);
  load_backdrop_tiles();
  defer_text(1);
  set_pointer_icon(&icon_template(TEMPLATE_POINTER).slots[0]);
  clear_controller_assignments();
  front_end_open = 1;
  trace_front_end("front end opened");
}

void close_front_end() {
  if (front_end_open == 0) return;
  unload_coin_toss_icons();
  unload_busy_icon();
  unload_icon_sets();
  // Each handle goes back to -1 once freed, so front_end_font reports no font after closing and a
  // later close cannot free it again.
  for (int32_t& handle : font_handles) {
    if (handle >= 0) free_font(handle);
    handle = -1;
  }
  destroy_all_backdrops();
  free_backdrop_tiles();
  front_end_open = 0;
  trace_front_end("front end closed");
}

// Gives -1 for a number out of range as well as for a font that is not loaded.
int32_t front_end_font(int32_t number) {
  return number >= 0 && number < FRONT_END_FONT_COUNT ? font_handles[number] : -1;
}

// Picks the file by renderer, loads it and sets its colour; running out of font rows is a fatal
// error. The window's messages are pumped after each font, so loading all twelve in a row does not
// leave the window unanswered.
int32_t load_font_pair(const FONT_DEFINITION& d, const int32_t* capacities) {
  const char* file = is_software() != 0 ? d.software_file : d.hardware_file;
  const int32_t handle = load_font(file, capacities);
  if (handle < 0) {
    char text[200];
    std::snprintf(text, sizeof text, "No font row is free for %s", file);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  // Packs the colour as alpha, red, green, blue from the top byte down: 12, 18, 54, 255 becomes
  // 0xFF0C1236. The casts come before the shifts because 255 << 24 does not fit a signed 32-bit
  // int.
  set_font_colour(handle, static_cast<uint32_t>(d.alpha) << 24 | static_cast<uint32_t>(d.red) << 16 |
                              static_cast<uint32_t>(d.green) << 8 | d.blue);
  message_pump();
  return handle;
}

// Replaces the handle without freeing the old one. The new handle is freed by close_front_end
// along with the rest; a number out of range is ignored.
void set_front_end_font(int32_t number, int32_t handle) {
  if (number >= 0 && number < FRONT_END_FONT_COUNT) font_handles[number] = handle;
}

void start_menu_music() {
  if (music_playing != 0) return;
  cd_mark_playing();
  // Picks a track from 2 to 8 and draws again while it equals the last one, so no track follows
  // itself. A random value of 9 gives 2 + 9 % 7 = 4. Before the first track last_music_track is 0,
  // which matches none of them.
  int32_t track = FIRST_MUSIC_TRACK + random_int() % MUSIC_TRACKS;
  while (track == last_music_track) track = FIRST_MUSIC_TRACK + random_int() % MUSIC_TRACKS;
  last_music_track = static_cast<uint8_t>(track);
  if (game_settings.music_on == 1) cd_play_track(track);
  // Set even when the music option is off and no track was started, so further calls do nothing
  // until stop_menu_music clears it.
  music_playing = 1;
}

void stop_menu_music() {
  if (music_playing == 0) return;
  cd_stop();
  cd_mark_stopped();
  music_playing = 0;
}

void front_end_main() {
  char line[64];
  std::snprintf(line, sizeof line, "startup: front_end_main random state %u\n", static_cast<unsigned>(random_state()));
  platform::System::debug_output(line);
  quit_program = 0;
  open_front_end();
  settings_edit = game_settings;
  init_controller_config();
  // The edit copy was taken before the file was read; whole-block copies back must not lose it.
  copy_controller_settings_to_edit();
  apply_controller_config();
  busy_icon_shown = 0;
  init_icon_animation_tables();
  show_splash_screen(3.0f);
  show_splash_screen_2(5.5f);
  back_screen = next_screen = main_menu_loop;
  leave_front_end = 0;
  main_menu_loop();
  // main_menu_loop returns nothing, so the two flags decide: with either one set the match and the
  // competition's next day are skipped and the front end just closes.
  if (quit_program == 0 && leave_front_end == 0) {
    play_one_match();
    // A match played to its end is looked back on before the closing picture.
    if (quit_program == 0 && post_match_screen_follows(game_state.game_mode, match.is_full_time())) run_post_match_screen();
    // The screen showed the series' match as the one being played; the series moves on after it.
    end_competition_day();
  }
  close_front_end();
}

void main_menu_loop() {
  for (;;) {
    // Read afresh on every pass, because the game mode button changes the mode inside the loop and
    // the icons have to match it.
    const int32_t mode = game_state.game_mode;
    if (mode == GAME_MODE_BLEDISLOE || mode == GAME_MODE_CALCUTTA) {
      load_main_menu_icons_series();
    } else {
      load_main_menu_icons();
    }
    prepare_controller_selection();
    run_traced_screen(&controller_selection_screen, "controller_selection_screen");
    switch (menu_result) {
      case MENU_RESULT_OK:
        // The software renderer tosses the coin here, after the menu has closed; training has no
        // toss. A cancelled toss breaks out of the switch with both flags clear, so the menu runs
        // again.
        if (is_software() != 0 && game_state.game_mode != GAME_MODE_TRAINING && !main_menu_play()) break;
        return;
      case MENU_RESULT_CANCEL: next_screen = back_screen; return;
      case MENU_RESULT_YES: quit_program = 1; break;
      case MENU_RESULT_NO: leave_front_end = 1; break;
      default:
        // A tab of the bar: its configuration pages, then the menu again; a team's logo: the
        // team screens, then the menu again.
        if (is_configuration_page_result(menu_result)) run_configuration_pages(menu_result);
        if (menu_result == RESULT_TEAM_SELECTION) run_team_screens();
        // The game mode button: the next mode drawn afresh, then the menu again in its dress.
        if (menu_result == RESULT_GAME_MODE) choose_game_mode(next_offered_game_mode(game_state.game_mode));
        break;
    }
    if (quit_program != 0 || leave_front_end != 0) return;
  }
}

// Returns false only when the toss is cancelled. Quitting or leaving sets its flag and still
// returns true, so the caller has to test the flags before starting a match.
bool main_menu_play() {
  run_coin_toss(game_state.current_match.home_team(), game_state.current_match.away_team(),
                game_state.options.home_human == 1, game_state.options.away_human == 1, 0, false, true);
  switch (menu_result) {
    case MENU_RESULT_CANCEL: return false;
    case MENU_RESULT_YES: quit_program = 1; break;
    case MENU_RESULT_NO: leave_front_end = 1; break;
    default: break;
  }
  return true;
}

void show_busy_icon() {
  if (busy_icon_shown != 0) return;
  load_busy_icon(0);
  // The busy icon set is loaded before its template is copied. hide_busy_icon goes the other way,
  // freeing the live copy before unloading the set.
  busy_icon = copy_icon(&icon_template(TEMPLATE_BUSY_BALL), "busy icon");
  add_icon(busy_icon, scale_x(600), scale_y(40), 0);
  busy_icon_shown = 1;
}

void hide_busy_icon() {
  if (busy_icon_shown == 0) return;
  free_live_icon(busy_icon);
  busy_icon_shown = 0;
  unload_busy_icon();
}

void clear_controller_assignments() {
  for (CONTROLLER_TEAM& entry : game_state.controller_teams) entry = {NO_DEVICE_NUMBER, 0};
}

// Entries with side 0 hold no team and are passed over. For the others the device setting is
// cleared, the device disabled and the entry emptied, and then both teams' controllers are
// detached.
void release_controller_assignments() {
  for (CONTROLLER_TEAM& entry : game_state.controller_teams) {
    if (entry.side == 0) continue;
    input_services().set_device_setting(entry.device, 0);
    input_services().disable_input_device(entry.device);
    entry = {NO_DEVICE_NUMBER, 0};
  }
  input_services().detach_team_controllers(0);
  input_services().detach_team_controllers(1);
}

void enable_controller_devices(bool any_device) {
  for (int32_t d = 0; d < DEVICE_SLOT_COUNT; ++d) {
    if (device_has_buttons(d, any_device)) input_services().enable_input_device(d);
  }
}

// The counterpart of enable_controller_devices, except that devices with a non-zero setting stay
// enabled. Use the same any_device value for both calls, or devices with one to three buttons are
// treated differently.
void disable_controller_devices(bool any_device) {
  for (int32_t d = 0; d < DEVICE_SLOT_COUNT; ++d) {
    if (device_has_buttons(d, any_device) && input_services().device_setting(d) == 0) {
      input_services().disable_input_device(d);
    }
  }
}

void set_menu_joysticks(bool allow) {
  if (allow && any_input_device()) {
    enable_menu_joystick(1);
    select_menu_joystick(-1);
  } else {
    enable_menu_joystick(0);
  }
  enable_menu_keys();
}

void set_menu_joysticks_for_side(bool away) {
  enable_menu_joystick(0);
  enable_menu_keys();
  if (!any_input_device()) return;
  // Sides are stored as -1 for home and 1 for away, with 0 for none.
  const int32_t side = away ? 1 : -1;
  for (const CONTROLLER_TEAM& entry : game_state.controller_teams) {
    // The first entry without a device ends the search, so assignments have to fill the table from
    // the front without gaps.
    if (entry.device == NO_DEVICE_NUMBER) break;
    if (entry.device == KEYBOARD_DEVICE_NUMBER || entry.device == MOUSE_DEVICE_NUMBER || entry.side != side) continue;
    // The joystick of the entry's own device number, whatever row it stands in.
    select_menu_joystick(entry.device);
    enable_menu_joystick(1);
  }
}

// These callbacks do no more than set menu_result, which the code that ran the screen or the
// question box reads afterwards.
void menu_result_ok(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = MENU_RESULT_OK; }
void menu_result_cancel(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = MENU_RESULT_CANCEL; }
void menu_result_yes(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = MENU_RESULT_YES; }
void menu_result_no(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = MENU_RESULT_NO; }
void menu_result_none(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { menu_result = 0; }
void menu_result_none(MENU_SCREEN*) { menu_result = 0; }

void confirm_quit_to_windows() {
  report_error(REPORT_QUIT_TO_WINDOWS, nullptr, menu_result_ok, menu_result_yes, menu_result_no);
  // A no becomes 0, meaning no result, because main_menu_loop would read MENU_RESULT_NO as leaving
  // the front end. A yes stays and ends the program there.
  if (menu_result == MENU_RESULT_NO) menu_result = 0;
}

// Maps a game mode to the number of the question shown. Modes from the world cup knockouts to
// Calcutta use their own value as that number, so renumbering them changes the question; unlisted
// modes get 0.
int32_t exit_question_code(int32_t game_mode) {
  switch (game_mode) {
    case GAME_MODE_TRAINING: return 4;
    case GAME_MODE_FRIENDLY: return 5;
    case GAME_MODE_WORLD_CUP_POOLS: return 3;
    default: return game_mode >= GAME_MODE_WORLD_CUP_KNOCKOUTS && game_mode <= GAME_MODE_CALCUTTA ? game_mode : 0;
  }
}

void confirm_exit_game(MENU_SCREEN*) {
  report_error(exit_question_code(game_state.game_mode), nullptr, menu_result_ok, menu_result_yes, menu_result_no);
  // The answer is turned round: no clears the result and the screen goes on, while any other
  // answer becomes MENU_RESULT_NO, which main_menu_loop takes as leaving the front end.
  menu_result = menu_result == MENU_RESULT_NO ? 0 : MENU_RESULT_NO;
}

// Puts the shell's variables back to their starting values. Font handles are only forgotten here;
// freeing them is the work of close_front_end.
void front_end_shell_reset() {
  if (busy_icon != nullptr) free_live_icon(busy_icon);
  busy_icon_shown = 0;
  competition_flow_reset();
  for (int32_t& handle : font_handles) handle = -1;
  front_end_open = quit_program = leave_front_end = 0;
  music_playing = last_music_track = 0;
  back_screen = next_screen = nullptr;
  front_end_control_list = nullptr;
}
