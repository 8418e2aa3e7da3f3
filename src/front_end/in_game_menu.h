// The match screen: a menu screen whose per-frame handler runs one match frame, so the screen
// runner's loop is the match loop. Around the frame it builds queued text boxes, runs the overlay
// callback and the set-piece fade, and opens the pause menu one frame after Escape: the match
// picture is frozen behind it and the match, the crowd and the rain are paused. The pause menu
// offers what the game mode and the match allow; Exit Game and Quit ask first.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

struct CONTROL_LIST;
struct MENU_CONTROL;
struct TEXT_STYLE;

extern MENU_SCREEN match_screen;
extern uint8_t pause_requested;
extern uint8_t match_screen_frozen;
extern int32_t chosen_pause_option;

constexpr int32_t PAUSE_OPTIONS = 12;
enum PAUSE_OPTION : int32_t {
  PAUSE_RETURN_TO_GAME = 0,
  PAUSE_TRAINING_OPTIONS = 1,
  PAUSE_VIEW_REPLAY = 2,
  PAUSE_CAMERA_SELECTION = 3,
  PAUSE_VIEW_STATISTICS = 4,
  PAUSE_HOME_SUBSTITUTIONS = 5,
  PAUSE_AWAY_SUBSTITUTIONS = 6,
  PAUSE_AUDIO = 7,
  PAUSE_GAME_OPTIONS = 8,
  PAUSE_CONTROLLERS = 9,
  PAUSE_EXIT_GAME = 10,
  PAUSE_QUIT = 11,
};

void match_screen_open(MENU_SCREEN* screen);
void match_screen_frame(MENU_SCREEN* screen);
void match_screen_close(MENU_SCREEN* screen);

void igm_menu_input_off();
// side -1 any controller, 0 home, 1 away.
void igm_menu_input_on(int32_t side);
void set_match_screen_text(const char* text, int32_t x, int32_t y);
const char* match_screen_text();
void freeze_match_screen(int32_t pause, int32_t audio, int32_t transition_row);
void unfreeze_match_screen(int32_t resume, int32_t audio);
// The match screen's icons and the queued lists drawn once, so what a page removed goes at once.
void redraw_match_screen();
// 0 now, 1 on the next frame.
void igm_open_pause_menu(int32_t mode);
bool igm_is_option_available(int32_t option);
// What the pause menu's offer depends on.
struct PAUSE_CONTEXT {
  int32_t game_mode = 4;
  int32_t replay_size = 0;
  int32_t phase = 0;
  bool home_human = false, away_human = false;
  bool any_sound = false;  // commentary, effects or crowd switched on
};
PAUSE_CONTEXT current_pause_context();
bool pause_option_offered(int32_t option, const PAUSE_CONTEXT& context);
// Runs the chosen option on the frame after its item was activated.
void pause_menu_dispatch();
// The match text in the in-game fonts; after open_in_game_menus, before the screen runs.
void prepare_match_screen();
void igm_leave_match();
// The automatic action replay after a score: requested by the match, started on the next frame
// over the paused match with its blinking indicator; any newly pressed button (not a direction) of
// a controller attached to either team ends it, as does the replay's end.
void request_replay_overlay();
bool is_replay_overlay_requested();
bool is_replay_overlay_active();
void start_replay_overlay();
void replay_overlay_frame();
bool replay_indicator_shown();
// Whether the instant replay has played to its end: the playback's own answer unless another is
// set (with nothing recorded the replay ends on its first frame).
using REPLAY_END_QUERY = bool (*)();
void set_replay_end_query(REPLAY_END_QUERY query);
// The full-time result page: the match picture frozen with a Done button that ends the match.
void show_match_result();
bool is_match_result_shown();

// The in-game menus' lists of text lines: a list control without bars whose box (screen pixels) is
// placed at its top left, and its lines one under another, each in the style's fonts with the id in
// its field's spare word; a selectable line runs the callback when activated.
MENU_CONTROL* new_text_line_list(CONTROL_LIST* controls, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                 int32_t spacing);
MENU_CONTROL* add_text_line(MENU_CONTROL* list, const char* text, const TEXT_STYLE& style, int32_t width, int32_t id,
                            bool selectable, ICON_CALLBACK activate);

// The items of the pause menu on screen, in order, and the option each stands for (tests).
int32_t pause_menu_items(int32_t* options, int32_t capacity);

// Forgets the screen's state (tests).
void in_game_menu_reset();
