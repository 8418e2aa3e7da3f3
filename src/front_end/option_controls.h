// The game settings' option controls: value rows (half length, replay size, weather and, in a
// friendly, time of day) with arrows to step them, and the three switches (fatigue, injuries,
// automatic replay). The front end's form edits every row; the in-game form shows the rows'
// values read-only (weather and time of day those of the match being played) with working switches.
// They edit settings_edit only; the screen or page that shows them commits it.
#pragma once
#include <cstdint>

constexpr int32_t OPTION_FORM_IN_GAME = 0;
constexpr int32_t OPTION_FORM_FRONT_END = 1;
constexpr int32_t OPTION_ROWS = 4;
constexpr int32_t OPTION_SWITCHES = 3;
constexpr int32_t OPTION_CONTROLS_GROUP = 3;

void build_option_controls(int32_t form);
// Four rows in the front end's form of a friendly, three otherwise.
void place_option_controls(int32_t form);
void update_option_texts(int32_t form);
void remove_option_controls(int32_t form);
void prepare_option_switches(int32_t form);
void place_option_switches(int32_t form);
void update_option_switches(int32_t form);
void remove_option_switches(int32_t form);
// Each frame: the busy icon, and automatic replay switched off while replays are.
void option_controls_frame();

// Row r's arrows: the previous or next value, wrapping.
void step_option_row(int32_t row, int32_t direction);
// Switch t: fatigue, injuries, automatic replay (only while replays are on).
void toggle_option_switch(int32_t tag);

// What is on screen, for inspection.
struct OPTION_CONTROLS_VIEW {
  int32_t rows = 0;
  const char* texts[OPTION_ROWS] = {};
  int32_t centre_x[OPTION_ROWS] = {}, y[OPTION_ROWS] = {};
  int32_t arrows = 0;
  int32_t switches = 0;
  int32_t switch_frame[OPTION_SWITCHES] = {};
  int32_t switch_x[OPTION_SWITCHES] = {}, switch_y[OPTION_SWITCHES] = {};
};
OPTION_CONTROLS_VIEW option_controls_view();

void option_controls_reset();
