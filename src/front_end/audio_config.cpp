/*
 * Edits the sound volumes and switches in settings_edit through sliders, text icons and test
 * sounds, all held in one page record. Opening the screen loads the test samples and then lays out
 * the rows; each frame lets the controls write their values, passes a change on to the sounds that
 * are playing and rewrites the percentages. Volumes go by kind 0 to 2 but switches by 0 to 3 with
 * the music first, so kind k belongs to switch k + 1. Closing frees icons and samples, copies the
 * edit copy over the live settings and only then starts the menu music.
 */
#include "front_end/audio_config.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "core/sound_library.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/string_table.h"
#include "menu/font_text.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr const char* TEST_FILES[AUDIO_KINDS] = {"front_end\\sfx\\commtest.wav", "front_end\\sfx\\sfxtest.wav",
                                                 "front_end\\sfx\\crowd.wav"};
constexpr const char* FRENCH_COMMENTARY_TEST = "front_end\\sfx\\fr_commtest.wav";
constexpr int32_t SLIDER_STRINGS[AUDIO_KINDS] = {21, 22, 23};
constexpr int32_t TEST_STRINGS[AUDIO_KINDS] = {25, 26, 27};
constexpr int32_t ON_STRING = 15, OFF_STRING = 16;
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Both sizes include the terminator: a switch text holds at most nine characters, and snprintf
// cuts a longer string.
constexpr int32_t PERCENT_BYTES = 16, SWITCH_BYTES = 10;
constexpr int32_t SLIDER_GROUP = 2, BUTTON_GROUP = 3, LABEL_GROUP = 4, SWITCH_GROUP = 6;

// Where each form puts its parts: the shown parts take the rows in order.
struct LAYOUT {
  // Positions of row 0; row n lies n * row_step lower. The slider pair is handed to
  // add_common_slider as it stands, the other pairs go through scale_x and scale_y.
  int32_t slider_x, slider_y, row_step;
  int32_t percent_x, percent_y;
  int32_t button_x, button_y;
  int32_t label_x, label_y;
};
constexpr LAYOUT FRONT_END_LAYOUT = {295, 290, 40, 389, 279, 440, 288, 455, 291};
constexpr LAYOUT IN_GAME_LAYOUT = {315, 160, 70, 410, 150, 460, 159, 475, 162};
constexpr int32_t SWITCH_X = 185, SWITCH_Y = 251, SWITCH_STEP = 40;
constexpr int32_t LABEL_LIST_X = 120, LABEL_LIST_Y = 155, LABEL_LIST_SPACING = 56;
// The slider labels are never chosen: the rest font in every state.
constexpr TEXT_STYLE IN_GAME_LABEL_STYLE = {{1, 1, 1, 1, 1}};

// A null pointer or a number of -1 means the part is absent, and the functions below test for
// that, because the in-game form may leave kinds out and audio_build_controls makes no switches.
struct PAGE {
  bool open = false;
  int32_t samples[AUDIO_KINDS] = {-1, -1, -1};
  bool playing[AUDIO_KINDS] = {};
  int32_t voices[AUDIO_KINDS] = {-1, -1, -1};
  CONTROL_LIST* controls = nullptr;
  MENU_CONTROL* sliders[AUDIO_KINDS] = {};
  // Volumes as of the last frame, against which audio_config_frame notices a moved slider.
  int32_t seen_values[AUDIO_KINDS] = {};
  // The percentage icons are made over these buffers: rewriting a buffer changes the text shown,
  // so the buffers must outlast the icons.
  char percent_texts[AUDIO_KINDS][PERCENT_BYTES] = {};
  MENU_ICON* percents[AUDIO_KINDS] = {};
  MENU_ICON* buttons[AUDIO_KINDS] = {};
  MENU_ICON* labels[AUDIO_KINDS] = {};
  MENU_ICON* switches[AUDIO_SWITCHES] = {};
  char* switch_texts[AUDIO_SWITCHES] = {};
} page;

constexpr const char* ENGLISH_BACKDROP = "front_end\\gfx\\backdrops\\Audio_Config.tga";
constexpr const char* FRENCH_BACKDROP = "front_end\\gfx\\Francais\\backdrops\\fr_Audio_Config.tga";
const char* backdrop_names[3] = {ENGLISH_BACKDROP, ENGLISH_BACKDROP, ENGLISH_BACKDROP};

// Returns a reference so that one mapping reads and writes either copy of the settings. A kind
// other than 0 or 1 lands on the crowd, so range checks belong to the callers.
int32_t& volume_of(GAME_SETTINGS& settings, int32_t kind) {
  switch (kind) {
    case 0: return settings.commentary_volume;
    case 1: return settings.sfx_volume;
    default: return settings.crowd_volume;
  }
}

uint8_t& switch_of(GAME_SETTINGS& settings, int32_t which) {
  switch (which) {
    case 0: return settings.music_on;
    case 1: return settings.commentary_on;
    case 2: return settings.sfx_on;
    default: return settings.crowd_on;
  }
}

// Switch 0 is the music, which has no slider or test, hence the offset: kind 2 asks switch 3.
bool kind_switched_on(int32_t kind) { return switch_of(settings_edit, kind + 1) != 0; }

int32_t alphabet_height(const TEXT_STYLE& style) {
  select_font(front_end_font(style.fonts[0]));
  return text_height(ALPHABET);
}

// spare carries the kind here and the switch number in the next callback, which is how one
// function serves every row.
void test_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { audio_test(icon->spare); }
void switch_pressed(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { audio_toggle(icon->spare); }

void add_slider(int32_t kind, int32_t x, int32_t y) {
  // Integer division: (127 - 1) / 10 gives steps of 12.
  const int32_t step = (AUDIO_VOLUME_MAXIMUM - AUDIO_VOLUME_MINIMUM) / 10;
  page.sliders[kind] = add_common_slider(page.controls, SLIDER_GROUP, x, y, AUDIO_VOLUME_MINIMUM, AUDIO_VOLUME_MAXIMUM, step,
                                         &volume_of(settings_edit, kind), nullptr);
  // Starting from the present value keeps the first frame from reporting a change.
  page.seen_values[kind] = volume_of(settings_edit, kind);
}

// The in-game page names its sliders in a list beside them.
void add_label_list(const bool* shown) {
  MENU_CONTROL* list = new_text_line_list(page.controls, scale_y(LABEL_LIST_Y), scale_x(LABEL_LIST_X), scale_y(480),
                                          scale_x(LABEL_LIST_X + 180), LABEL_LIST_SPACING);
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    if (shown[kind]) add_text_line(list, string_text(SLIDER_STRINGS[kind]), IN_GAME_LABEL_STYLE, -1, kind, false, nullptr);
  }
}

void free_switch(int32_t which) {
  // The icon goes before its text, since it was made over that memory.
  free_live_icon(page.switches[which]);
  if (page.switch_texts[which] != nullptr) mem_free(page.switch_texts[which]);
  page.switch_texts[which] = nullptr;
}

void write_switch_text(int32_t which) {
  const char* text = string_text(switch_of(settings_edit, which) != 0 ? ON_STRING : OFF_STRING);
  std::snprintf(page.switch_texts[which], SWITCH_BYTES, "%s", text != nullptr ? text : "");
  if (page.switches[which] != nullptr) compute_icon_box(page.switches[which]);
}

void add_switches() {
  const int32_t h = alphabet_height(FRONT_END_TEXT_STYLE);
  for (int32_t which = 0; which < AUDIO_SWITCHES; ++which) {
    char label[96];
    std::snprintf(label, sizeof label, "on_off_toggle_radio_button_icons[ %d]->text_ptr", static_cast<int>(which));
    page.switch_texts[which] = static_cast<char*>(mem_alloc(SWITCH_BYTES, label));
    std::snprintf(label, sizeof label, "on_off_toggle_radio_button_icons[ %d]", static_cast<int>(which));
    MENU_ICON* icon = new_text_icon(FRONT_END_TEXT_STYLE, page.switch_texts[which], ICON_SELECTABLE, label);
    icon->spare = which;
    set_icon_callback(icon, ICON_ACTIVATED, switch_pressed);
    // Stored before write_switch_text runs, as that computes the icon's box only when it finds the
    // icon here.
    page.switches[which] = icon;
    write_switch_text(which);
    add_icon(icon, scale_x(SWITCH_X), scale_y(SWITCH_Y - h / 2 + SWITCH_STEP * which), SWITCH_GROUP);
  }
}

void stop_test(int32_t kind) {
  if (page.playing[kind] && page.samples[kind] >= 0) stop_sample(page.samples[kind]);
  page.playing[kind] = false;
  page.voices[kind] = -1;
}

void audio_config_escape(MENU_SCREEN*) {}

}  // namespace

void audio_percent_text(int32_t volume, char* out, int32_t size) {
  // Rounds to a whole percent: 127 gives 100%, 64 gives 50.4 and so 50%, and the minimum of 1
  // gives 0.8 and so 1%.
  std::snprintf(out, static_cast<size_t>(size), "%.0f%%", static_cast<double>(static_cast<float>(volume) * (1.0f / 127.0f) * 100.0f));
}

void audio_load_test_samples() {
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    const char* path = kind == 0 && game_settings.language == 1 ? FRENCH_COMMENTARY_TEST : TEST_FILES[kind];
    // Overwrites the old sample number, so audio_stop_tests must have freed an earlier set before
    // this runs again.
    page.samples[kind] = load_sample(path, -1, 0);
    page.playing[kind] = false;
    page.voices[kind] = -1;
  }
}

void audio_build_controls(AUDIO_PAGE_FORM form) {
  const bool in_game = form == AUDIO_PAGE_FORM::in_game;
  const LAYOUT& layout = in_game ? IN_GAME_LAYOUT : FRONT_END_LAYOUT;
  const TEXT_STYLE& style = in_game ? IN_GAME_TEXT_STYLE : FRONT_END_TEXT_STYLE;
  bool shown[AUDIO_KINDS];
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) shown[kind] = !in_game || kind_switched_on(kind);
  new_control_list(&page.controls);
  int32_t row = 0;
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    if (!shown[kind]) continue;
    // row counts only the shown kinds, which leaves no gap: in game with the effects off, the
    // commentary slider is at y 160 and the crowd's at 230, not 300.
    add_slider(kind, layout.slider_x, layout.slider_y + layout.row_step * row);
    ++row;
  }
  if (in_game) add_label_list(shown);
  const int32_t h = alphabet_height(style);
  // The second pass skips the same kinds in the same order, so each percentage, button and label
  // falls beside its slider.
  row = 0;
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    if (!shown[kind]) continue;
    const int32_t step = layout.row_step * row;
    char label[64];
    std::snprintf(label, sizeof label, "audio_percentage_text[ %d]", static_cast<int>(kind));
    audio_percent_text(volume_of(settings_edit, kind), page.percent_texts[kind], PERCENT_BYTES);
    page.percents[kind] = new_text_icon(style, page.percent_texts[kind], 0, label);
    add_icon(page.percents[kind], scale_x(layout.percent_x), scale_y(layout.percent_y + step), 0);
    std::snprintf(label, sizeof label, "audio_test_button[ %d]", static_cast<int>(kind));
    MENU_ICON* button = copy_icon(&icon_template(TEMPLATE_TEST_BUTTON), label);
    button->spare = kind;
    set_icon_callback(button, ICON_ACTIVATED, test_pressed);
    page.buttons[kind] = button;
    add_icon(button, scale_x(layout.button_x), scale_y(layout.button_y + step), BUTTON_GROUP);
    std::snprintf(label, sizeof label, "audio_test_label[ %d]", static_cast<int>(kind));
    MENU_ICON* test_label = new_text_icon(style, string_text(TEST_STRINGS[kind]), ICON_SELECTABLE, label);
    test_label->spare = kind;
    set_icon_callback(test_label, ICON_ACTIVATED, test_pressed);
    page.labels[kind] = test_label;
    add_icon(test_label, scale_x(layout.label_x), scale_y(layout.label_y - h / 2 + step), LABEL_GROUP);
    ++row;
  }
  show_control_list(page.controls);
  page.open = true;
}

void audio_remove_page() {
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    free_live_icon(page.percents[kind]);
    free_live_icon(page.buttons[kind]);
    free_live_icon(page.labels[kind]);
    // The sliders were added to page.controls, so only the pointers are dropped here and the list
    // is freed as a whole below.
    page.sliders[kind] = nullptr;
  }
  hide_busy_icon();
  if (page.controls != nullptr) free_control_list(&page.controls);
  page.open = false;
}

void audio_stop_tests() {
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    // Stopping needs the sample number, so it comes before the sample is freed.
    stop_test(kind);
    if (page.samples[kind] >= 0) free_sample(page.samples[kind]);
    page.samples[kind] = -1;
  }
}

void audio_commit_volumes() {
  // Copies only the volumes; changed switches stay in the edit copy, whereas audio_config_close
  // commits the whole record.
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) volume_of(game_settings, kind) = volume_of(settings_edit, kind);
}

void audio_test(int32_t kind) {
  if (kind < 0 || kind >= AUDIO_KINDS || !kind_switched_on(kind)) return;
  // A second press on the same kind stops its test.
  if (page.playing[kind]) {
    if (page.samples[kind] >= 0) stop_sample(page.samples[kind]);
    page.playing[kind] = false;
    page.voices[kind] = -1;
    return;
  }
  // The level comes from the edit copy, so a volume not yet committed is already heard. The mask
  // leaves the range 1 to 127 unchanged.
  const uint32_t level = static_cast<uint32_t>(volume_of(settings_edit, kind)) & 0xFFu;
  page.voices[kind] = play_sample(page.samples[kind], -1, 0, level, 0, 1);
  page.playing[kind] = true;
}

void audio_toggle(int32_t which) {
  if (which < 0 || which >= AUDIO_SWITCHES) return;
  uint8_t& on = switch_of(settings_edit, which);
  on = on != 0 ? 0 : 1;
  if (page.switch_texts[which] != nullptr) write_switch_text(which);
  // From switch back to kind: the music gives -1 and has no test to stop, the commentary switch 1
  // gives kind 0.
  const int32_t kind = which - 1;
  if (kind >= 0 && on == 0 && page.playing[kind]) {
    stop_test(kind);
    if (MENU_ICON* button = page.buttons[kind]; button != nullptr) {
      for (ICON_STATE_SLOT& slot : button->slots) slot.frame = 0;
    }
  }
}

void audio_slider_changed() {
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    if (!page.playing[kind] || page.voices[kind] < 0) continue;
    set_sample_volume(page.samples[kind], page.voices[kind], static_cast<uint32_t>(volume_of(settings_edit, kind)) & 0xFFu);
  }
}

void audio_config_frame(MENU_SCREEN*) {
  if (busy_icon_shown == 0) show_busy_icon();
  // Must run before the comparison below: the sliders write their new volumes here, so a change
  // reaches the sound and the percentage within the same frame.
  if (page.controls != nullptr) update_control_list(page.controls);
  bool changed = false;
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    if (page.sliders[kind] == nullptr) continue;
    const int32_t value = volume_of(settings_edit, kind);
    if (value != page.seen_values[kind]) changed = true;
    page.seen_values[kind] = value;
  }
  if (changed) audio_slider_changed();
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    audio_percent_text(volume_of(settings_edit, kind), page.percent_texts[kind], PERCENT_BYTES);
    if (page.percents[kind] != nullptr) compute_icon_box(page.percents[kind]);
    if (MENU_ICON* button = page.buttons[kind]; button != nullptr) {
      for (ICON_STATE_SLOT& slot : button->slots) slot.frame = page.playing[kind] ? 1 : 0;
    }
  }
}

void prepare_audio_config_screen() {
  const char* name = game_settings.language == 1 ? FRENCH_BACKDROP : ENGLISH_BACKDROP;
  backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = name;
}

// Shows settings_edit as it finds it. Nothing here fills it from the live settings, so it has to
// hold the right values before the screen opens.
void audio_config_open(MENU_SCREEN*) {
  stop_menu_music();
  // Escape leaves with the runner's result 2.
  escape_callback = audio_config_escape;
  show_configuration_tabs_but(RESULT_AUDIO_PAGE, 2);
  audio_load_test_samples();
  audio_build_controls(AUDIO_PAGE_FORM::front_end);
  add_switches();
  trace_front_end("audio_config open: live commentary %d sfx %d crowd %d", static_cast<int>(game_settings.commentary_volume),
                  static_cast<int>(game_settings.sfx_volume), static_cast<int>(game_settings.crowd_volume));
}

void audio_config_close(MENU_SCREEN*) {
  // The switches are freed separately because audio_remove_page takes down only what
  // audio_build_controls made.
  for (int32_t which = 0; which < AUDIO_SWITCHES; ++which) free_switch(which);
  audio_remove_page();
  hide_configuration_tab_bar();
  escape_callback = nullptr;
  audio_stop_tests();
  // Every way out commits the whole edit copy.
  game_settings = settings_edit;
  trace_front_end("audio_config close result %d: live commentary %d sfx %d crowd %d music %d",
                  static_cast<int>(menu_result), static_cast<int>(game_settings.commentary_volume),
                  static_cast<int>(game_settings.sfx_volume), static_cast<int>(game_settings.crowd_volume),
                  static_cast<int>(game_settings.music_on));
  // Comes after the commit so that the music starts with the new settings in force.
  start_menu_music();
}

namespace {
ICON_PLACEMENT bottom_bar[3];
}  // namespace

MENU_SCREEN audio_config_screen =
    configuration_screen(bottom_bar, backdrop_names, audio_config_open, audio_config_close, audio_config_frame);

// The playing flags, samples and voices are filled by kind even when the page is closed; positions
// and percentages go by row, with slider_kind naming the kind. In game without the effects, row 1
// is the crowd and slider_kind[1] is 2. Texts point into the page's own memory, and the switch
// texts end with free_switch.
AUDIO_PAGE_VIEW audio_page_view() {
  AUDIO_PAGE_VIEW view;
  view.open = page.open;
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    view.playing[kind] = page.playing[kind];
    view.test_sample[kind] = page.samples[kind];
    view.test_voice[kind] = page.voices[kind];
  }
  if (!page.open) return view;
  int32_t row = 0;
  for (int32_t kind = 0; kind < AUDIO_KINDS; ++kind) {
    // The slider stands for the whole row: audio_build_controls makes the percentage, button and
    // label along with it, so those are read without a check.
    if (page.sliders[kind] == nullptr) continue;
    const auto* s = control_body<SLIDER_BODY>(page.sliders[kind]);
    view.slider_kind[row] = kind;
    view.slider_x[row] = s->x;
    view.slider_y[row] = s->y;
    view.percent[row] = page.percent_texts[kind];
    view.percent_x[row] = page.percents[kind]->x;
    view.percent_y[row] = page.percents[kind]->y;
    view.button_x[row] = page.buttons[kind]->x;
    view.button_y[row] = page.buttons[kind]->y;
    view.button_frame[row] = page.buttons[kind]->slots[ICON_IDLE].frame;
    view.label_x[row] = page.labels[kind]->x;
    view.label_y[row] = page.labels[kind]->y;
    ++row;
  }
  view.sliders = row;
  for (int32_t which = 0; which < AUDIO_SWITCHES; ++which) {
    if (page.switches[which] == nullptr) continue;
    view.switch_text[which] = page.switch_texts[which];
    ++view.switches;
  }
  return view;
}

int32_t* audio_slider_value(int32_t kind) {
  if (kind < 0 || kind >= AUDIO_KINDS || page.sliders[kind] == nullptr) return nullptr;
  return control_body<SLIDER_BODY>(page.sliders[kind])->value;
}

void audio_pages_reset() {
  for (int32_t which = 0; which < AUDIO_SWITCHES; ++which) free_switch(which);
  audio_remove_page();
  audio_stop_tests();
  // Comes last: the assignment wipes the pointers and sample numbers that the calls above need to
  // release things.
  page = PAGE();
}
