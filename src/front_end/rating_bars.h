// The player rating bars panel of the squad screens: one horizontal HUD bar per shown statistic
// kind of a player statistics record, each with its value written beside it in its unit (kg, cm
// or per cent). Each bar is an invisible slider of the caller's control list bound to the kind's
// value, whose change callback draws the bar filled to the value's share of the kind's range.
// Several panels may stand at once; the first release after they were built frees them all.
#pragma once
#include <cstdint>

#include "front_end/icon_templates.h"

struct CONTROL_LIST;
struct MENU_CONTROL;
struct PLAYER_STATS;

constexpr int32_t RATING_KINDS = 21;
constexpr int32_t RATING_PANEL_SLOTS = 4;
constexpr int32_t RATING_VALUE_BYTES = 32;
// The flag word of both squad screens: every kind shown but 10 and 11.
uint32_t squad_rating_flags();
// Where a value of 0 parks its text, off the 640-pixel screen.
constexpr int32_t RATING_TEXT_PARKED_X = 700;

struct RATING_BARS_LAYOUT {
  int32_t x = 481, y = 237;
  int32_t row_step = 20;
  int32_t forwards_offset = -180;  // added to the rows of kinds above 11
  int32_t bar_width = 84, bar_height = 12;
  int32_t colour = 0;
  uint32_t flags = squad_rating_flags();
  int32_t bar_type = 3;
  bool label_list = false;
  int32_t label_x_offset = -95;
  int32_t value_x_offset = 126;
  bool value_column = true;
};

// Builds a panel over the record into the caller's control list (which frees the sliders); the
// index of the panel, or -1 when every panel slot is taken.
int32_t build_rating_bars_panel(CONTROL_LIST* controls, PLAYER_STATS& record, const TEXT_STYLE& style,
                                const RATING_BARS_LAYOUT& layout);
// The slider callbacks: the bar type's HUD texture taken (loaded on first use); one bar drawn at
// its slider's place and size, filled to value 0-100, with its value text moved beside the fill;
// the texture references given back, the first release after a build also freeing every panel.
void rating_bar_acquire(int32_t bar_type);
void rating_bar_draw(MENU_CONTROL* control, int32_t x, int32_t y, int32_t panel, int32_t row, int32_t value);
void rating_bar_release(int32_t bar_type);

// A kind's value of a bar filled to value per cent: lowest + (highest - lowest) * value / 100
// rounded, written "%dkg" (kinds 3 and 15), "%dcm" (kind 5) or "%d%%"; a single blank for 0.
void rating_value_text(int32_t kind, int32_t value, char out[RATING_VALUE_BYTES]);

// What stands (tests): the panels built since the last release and each row of a panel.
struct RATING_ROW_VIEW {
  int32_t kind = -1;
  int32_t y = 0;
  const char* text = nullptr;
  int32_t text_x = 0, text_y = 0;
  int32_t drawn_value = -1;  // the last value drawn, -1 before the first draw
  bool has_marker = false;
};
int32_t rating_panel_count();
int32_t rating_panel_rows(int32_t panel);
RATING_ROW_VIEW rating_row_view(int32_t panel, int32_t row);
const char* rating_label(int32_t panel, int32_t line);
int32_t rating_label_count(int32_t panel);
