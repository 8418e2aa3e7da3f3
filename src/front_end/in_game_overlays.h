// The small drawing services the match and the in-game pages share while the match screen runs:
// panel boxes (translucent dark rectangles behind overlay texts), the in-game text box (up to ten
// lines on a panel, timed or until closed, built at once or queued for the next frame), the
// in-game fonts and the menu library's state for the match, and the set-piece fade.
#pragma once
#include <cstdint>

struct CONTROL_LIST;

// The match screen's per-frame overlay work (text box, pages, replay); none when null.
extern void (*overlay_callback)();
// Seconds since the match screen opened, advanced every frame, also while paused.
extern float match_screen_clock;
// The controls of the in-game page that has some (the pause menu's list among them).
extern CONTROL_LIST* pause_control_list;

constexpr int32_t PANEL_BOX_SLOTS = 10;
struct PANEL_BOX {
  uint8_t used = 0;
  int32_t top = 0, left = 0, width = 0, height = 0;  // screen pixels
};
// The index of the first free slot, or -1 when all ten are used.
int32_t add_panel_box(int32_t top, int32_t left, int32_t width, int32_t height);
// Indices outside 0-9 are ignored.
void remove_panel_box(int32_t index);
void clear_panel_boxes();
const PANEL_BOX& panel_box(int32_t index);
// Every used slot, darkening what lies under it by half.
void draw_panel_boxes();
void draw_panel_box(int32_t top, int32_t left, int32_t width, int32_t height);

constexpr int32_t TEXT_BOX_LINES = 10;
constexpr int32_t TEXT_BOX_BYTES = 256;
constexpr int32_t TEXT_BOX_WRAP_WIDTH = 300;
constexpr int32_t AUTOMATIC = -1;

// seconds 0 or less: no limit; x, y, width, height AUTOMATIC each (x and y are the centre of the
// text block; the automatic place centres the box at (310, 420)). queue 1 builds it at the start
// of the next match frame, a later queued request replacing it; 0 builds it now. A request while
// a box is shown is dropped.
void igm_show_dialogue_text(const char* text, float seconds, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t queue);
bool igm_is_dialogue_active();
bool is_dialogue_queued();
void show_queued_dialogue();
// deferred 1: the panel goes now and the lines (when free_lines) on the next frame.
void igm_close_dialogue_box(int32_t free_lines, int32_t deferred, int32_t redraw);
// The text box's overlay callback: its time limit and deferred close.
void text_box_frame();

// What a shown box is (tests).
struct TEXT_BOX_VIEW {
  int32_t panel = -1;
  int32_t line_count = 0;
  int32_t line_x[TEXT_BOX_LINES] = {};
  int32_t line_y[TEXT_BOX_LINES] = {};
  const char* lines[TEXT_BOX_LINES] = {};
};
TEXT_BOX_VIEW text_box_view();

// The menu library's state and the five in-game fonts (handles 0, 1, 6, 2 and 3), once until
// closed; a font that will not load is fatal naming its file.
void open_in_game_menus();
void close_in_game_menus();
bool in_game_menus_open();

// The set-piece transition from the last shown picture to the new one, both taken at 640 by 480.
void in_game_fade();

// Forgets every box, the text box and the fonts' state (tests).
void in_game_overlays_reset();
