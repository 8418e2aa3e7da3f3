// The screen runner: every screen, the match included, runs under run_screen, one pass per
// displayed frame, until the menu result is set. Screens nest: a sub-screen runs over its frozen,
// tinted parent and returns into the pass that called it. On the palettised path a pass draws into
// the 8-bit buffers and flips them, screens with a backdrop fade in and out through the palette,
// and a sub-screen runs over a tinted capture of its parent.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

namespace platform {
struct SURFACE;
}

struct TRANSITION_ROW {
  int32_t kind = 0;
  int32_t parameter = 0;
};
constexpr int32_t TRANSITION_ROWS = 22;
constexpr int32_t SECOND_TRANSITION_ROWS = 18;
extern const TRANSITION_ROW transition_table[TRANSITION_ROWS];
// Picks a new row while an old backdrop is still up: rows 3 to 20 of the first table.
extern const TRANSITION_ROW second_transition_table[SECOND_TRANSITION_ROWS];

constexpr int32_t SUBSCREEN_DEPTH = 255;
constexpr uint8_t SUBSCREEN_TINT_ALPHA = 192;

extern int32_t screen_depth;
extern int32_t menu_frame_time;
extern uint8_t subscreen_running;
extern SCREEN_HANDLER escape_callback;
// Draw gates: icons in state 1 are drawn only while the first is open, others only while the second is.
extern uint8_t draw_disabled_gate;
extern uint8_t draw_others_gate;

void run_screen(MENU_SCREEN* screen);
void open_screen(MENU_SCREEN* screen);
void close_screen(MENU_SCREEN* screen);
// level (0 to 15) picks the alpha lookup row of the palettised path's tint.
void set_tint_box(int32_t top, int32_t left, int32_t width, int32_t height, int32_t level);
void set_subscreen_texture(const char* name);
// Keeps a copy of the surface as the backdrop of the next screen opened with SCREEN_GRABBED_BACKDROP.
void grab_surface(platform::SURFACE* surface);
// The grabbed surface stretched to 640 by 480 32-bit pixels (blue, green, red, alpha in memory),
// made with new[]; the caller frees it.
uint32_t* grabbed_surface_to_picture(platform::SURFACE* surface);

// Inspection.
MENU_SCREEN* top_screen();
TRANSITION_ROW current_transition();
int32_t subscreen_texture();
// A sub-screen's tint is up: its texture on the engine path, the tinted capture on the palettised.
bool subscreen_tinted();
// Forgets the runner's state (tests).
void screen_runner_reset();
