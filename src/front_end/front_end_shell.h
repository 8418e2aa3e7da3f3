// The frame around every screen: the intro movies, the splash pictures, the closing picture and
// the loading picture, the opening and closing of the front end (menu library, its fonts and the
// backdrop tiles), the menu music, the main menu's loop, the result callbacks icons end screens
// with, the confirmations, the controller assignments' reset and release, the menus' joysticks and
// the busy icon.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

struct CONTROL_LIST;

constexpr int32_t FRONT_END_FONT_COUNT = 12;

extern uint8_t front_end_open;
extern uint8_t quit_program;
extern uint8_t leave_front_end;
extern uint8_t busy_icon_shown;
extern uint8_t music_playing;
extern uint8_t last_music_track;
extern void (*back_screen)();
extern void (*next_screen)();
// The controls of the front-end screen that has some, freed when the main menu closes.
extern CONTROL_LIST* front_end_control_list;

// The publisher's movie (no skip), then the intro movie (Escape skips).
void play_intro_movies();
// Runs the menus and at most one match; returns when the user quits.
void front_end_main();
// The closing picture for at least the given time, then until Escape is held; then its way out.
void show_demo_end_screen(float seconds);
// The splash pictures: at least the given time and until their way in has ended, then the way out.
void show_splash_screen(float seconds);
void show_splash_screen_2(float seconds);
// The loading picture, left on screen while the match loads.
void show_loading_screen();

void open_front_end();
void close_front_end();
// The handle of front-end font 0-11 (-1 while the front end is closed).
int32_t front_end_font(int32_t number);
// While a match runs the in-game fonts take over some of the shared handles.
void set_front_end_font(int32_t number, int32_t handle);

// A font of the front end or the match: its file under each renderer and its colour.
struct FONT_DEFINITION {
  const char* hardware_file;
  const char* software_file;
  uint8_t red, green, blue, alpha;
};
// Loads the current renderer's file and colours it; no font row left is fatal, naming the file.
// Capacities, when given, hold each page's quads between two draws (one entry per possible page).
int32_t load_font_pair(const FONT_DEFINITION& definition, const int32_t* capacities = nullptr);

// A CD track of 2-8, never the last one, when none plays; it sounds only with the music switch on.
void start_menu_music();
void stop_menu_music();

void main_menu_loop();
// The coin toss as a screen of its own (the software renderer); false when it sent the user back
// to the main menu.
bool main_menu_play();

// The spinning ball at (600, 40) while a screen loads.
void show_busy_icon();
void hide_busy_icon();

// Every controller-to-team entry becomes {no device, no side}.
void clear_controller_assignments();
// Every entry with a side: the device's side setting 0 and the device left out of polling; then
// the entry is cleared, and both match teams drop their controllers.
void release_controller_assignments();
// Takes into polling every device with at least 1 button (true) or 4 (false).
void enable_controller_devices(bool any_device);
// Leaves out of polling every such device whose side setting is 0.
void disable_controller_devices(bool any_device);
// Joysticks drive the menus when allowed and there are devices; the keyboard always does.
void set_menu_joysticks(bool allow);
// Only the joysticks assigned to one side (away or home) drive the menus, by device number.
void set_menu_joysticks_for_side(bool away);

// Icon event callbacks that set the menu result to 1, 2, 3, 4 and 0, and the same as screen
// callbacks (Escape).
void menu_result_ok(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void menu_result_cancel(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void menu_result_yes(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void menu_result_no(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void menu_result_none(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void menu_result_none(MENU_SCREEN* screen);

// "Quit To Windows?": No keeps the screen going (result 0), Yes leaves 3.
void confirm_quit_to_windows();
// The Escape callback of the main menu: the game mode's exit question; No keeps the menu, any
// other answer leaves the front end (result 4).
void confirm_exit_game(MENU_SCREEN* screen);
// The report code of the game mode's exit question.
int32_t exit_question_code(int32_t game_mode);

// Forgets the shell's state and frees what it holds (tests).
void front_end_shell_reset();
