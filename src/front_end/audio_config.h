// The audio pages: three volume sliders (commentary, effects, crowd) with their percentages, and
// test buttons that loop a short sample of each kind at its slider's volume while the slider moves.
// The front end's screen also switches the music, commentary, effects and crowd on and off and
// commits the whole edit copy when it closes; the in-game page (in_game_menu/audio_page.h) shows
// only the parts switched on. One set of page state serves both, since only one is open at a time.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t AUDIO_KINDS = 3;  // commentary, effects, crowd
constexpr int32_t AUDIO_SWITCHES = 4;  // music, commentary, effects, crowd
constexpr int32_t AUDIO_VOLUME_MINIMUM = 1, AUDIO_VOLUME_MAXIMUM = 127;

extern MENU_SCREEN audio_config_screen;
// The backdrop of the current language; before the screen runs, as its backdrop opens first.
void prepare_audio_config_screen();

void audio_config_open(MENU_SCREEN* screen);
void audio_config_frame(MENU_SCREEN* screen);
void audio_config_close(MENU_SCREEN* screen);

// The page operations both pages share.
enum class AUDIO_PAGE_FORM { front_end, in_game };
void audio_load_test_samples();
// Sliders, percentages, test buttons and labels of the form (in game the parts switched on, the
// label list too); the control list shown.
void audio_build_controls(AUDIO_PAGE_FORM form);
void audio_remove_page();
void audio_stop_tests();
void audio_commit_volumes();
void audio_test(int32_t kind);
void audio_toggle(int32_t which);
// The volume a slider now shows reaches its playing test.
void audio_slider_changed();
// "%.0f%%" of the volume out of 127.
void audio_percent_text(int32_t volume, char* out, int32_t size);

// What the page shows, for inspection and scripted use.
struct AUDIO_PAGE_VIEW {
  bool open = false;
  int32_t sliders = 0;
  int32_t slider_kind[AUDIO_KINDS] = {};
  int32_t slider_x[AUDIO_KINDS] = {}, slider_y[AUDIO_KINDS] = {};
  const char* percent[AUDIO_KINDS] = {};
  int32_t percent_x[AUDIO_KINDS] = {}, percent_y[AUDIO_KINDS] = {};
  int32_t button_x[AUDIO_KINDS] = {}, button_y[AUDIO_KINDS] = {};
  int32_t button_frame[AUDIO_KINDS] = {};
  int32_t label_x[AUDIO_KINDS] = {}, label_y[AUDIO_KINDS] = {};
  int32_t switches = 0;
  const char* switch_text[AUDIO_SWITCHES] = {};
  bool playing[AUDIO_KINDS] = {};  // by kind
  int32_t test_sample[AUDIO_KINDS] = {}, test_voice[AUDIO_KINDS] = {};
};
AUDIO_PAGE_VIEW audio_page_view();
// The slider of a kind, null when it is not shown.
int32_t* audio_slider_value(int32_t kind);

void audio_pages_reset();
