/*
 * Shows the game options over the paused match and carries the result into the settings and the
 * running match. Opening copies game_settings into settings_edit, builds the option controls in
 * their in-game form, and adds the labels, title, panel and Done. While the page is up, the
 * overlay callback runs option_controls_frame. Both ways out go through leave_page, which removes
 * everything, copies settings_edit back and reopens the pause menu.
 */
#include "front_end/in_game_menu/game_settings_page.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/option_controls.h"
#include "front_end/string_table.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr int32_t LABELS = 6;
struct LABEL {
  int32_t string_id, x, y;
};
// Two columns of three rows: x 95 and 340, y 150, 215 and 280. The string numbers follow the
// layout and are not in sequence, so a label's index cannot be worked out from its string.
constexpr LABEL PAGE_LABELS[LABELS] = {{251, 95, 150}, {252, 95, 215}, {255, 95, 280},
                                       {254, 340, 150}, {256, 340, 215}, {253, 340, 280}};
constexpr int32_t TITLE_STRING = 250;
constexpr int32_t TITLE_X = 240, TITLE_Y = 350;
constexpr int32_t DONE_GROUP = 3;

struct PAGE {
  bool open = false;
  MENU_ICON* title = nullptr;
  char* title_text = nullptr;
  MENU_ICON* labels[LABELS] = {};
  char* label_texts[LABELS] = {};
  MENU_ICON* done = nullptr;
  int32_t panel = -1;
} page;

// A text icon of the in-game style with a text of its own.
MENU_ICON* own_text_icon(const char* text, char*& buffer, const char* label) {
  char text_label[96];
  std::snprintf(text_label, sizeof text_label, "%s->text_ptr", label);
  buffer = static_cast<char*>(mem_alloc(TEXT_BOX_BYTES, text_label));
  std::snprintf(buffer, TEXT_BOX_BYTES, "%s", text != nullptr ? text : "");
  return new_text_icon(IN_GAME_TEXT_STYLE, buffer, 0, label);
}

// The icon is freed first since it points at the buffer. Clearing the buffer pointer makes a
// second call skip the free.
void free_own_text_icon(MENU_ICON*& icon, char*& buffer) {
  free_live_icon(icon);
  if (buffer != nullptr) mem_free(buffer);
  buffer = nullptr;
}

void settings_escape(MENU_SCREEN*) { igm_game_settings_cancel(); }
void done_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { igm_game_settings_done(); }

// The flag decides only whether the match screen is redrawn and which value the pause menu is
// opened with; the settings are committed either way.
void leave_page(bool done) {
  menu_result = 0;
  if (done) redraw_match_screen();
  remove_option_switches(OPTION_FORM_IN_GAME);
  remove_option_controls(OPTION_FORM_IN_GAME);
  free_own_text_icon(page.title, page.title_text);
  for (int32_t i = 0; i < LABELS; ++i) free_own_text_icon(page.labels[i], page.label_texts[i]);
  remove_panel_box(page.panel);
  page.panel = -1;
  free_live_icon(page.done);
  hide_busy_icon();
  page.open = false;
  // The copy back comes before the match options are filled, as those are read from game_settings
  // and would otherwise get the values from before the edit.
  game_settings = settings_edit;
  MATCH_OPTIONS& options = game_state.options;
  options.injuries = game_settings.injuries;
  options.fatigue = game_settings.fatigue;
  options.auto_replay = game_settings.auto_replay;
  trace_front_end("game settings left: options.fatigue %d injuries %d auto_replay %d", static_cast<int>(options.fatigue),
                  static_cast<int>(options.injuries), static_cast<int>(options.auto_replay));
  overlay_callback = nullptr;
  igm_open_pause_menu(done ? 1 : 0);
}

}  // namespace

void igm_open_game_settings() {
  escape_callback = settings_escape;
  load_igm_settings_icons();
  // Leaving commits the whole edit copy, so it has to start equal to the live settings. Without
  // this, volumes left in it by an escaped audio page would go live here too.
  settings_edit = game_settings;
  prepare_option_switches(OPTION_FORM_IN_GAME);
  build_option_controls(OPTION_FORM_IN_GAME);
  place_option_switches(OPTION_FORM_IN_GAME);
  place_option_controls(OPTION_FORM_IN_GAME);
  // Title, labels, panel and Done are each made only when absent, so opening again does not
  // allocate a second set over the first.
  if (page.title == nullptr) {
    page.title = own_text_icon(string_text(TITLE_STRING), page.title_text, "in_game_settings_configuration_title_icon");
    add_icon(page.title, scale_x(TITLE_X), scale_y(TITLE_Y), 0);
  }
  for (int32_t i = 0; i < LABELS; ++i) {
    if (page.labels[i] != nullptr) continue;
    char label[80];
    std::snprintf(label, sizeof label, "igm_game_config_option_string_icons[ %d]", static_cast<int>(i));
    page.labels[i] = own_text_icon(string_text(PAGE_LABELS[i].string_id), page.label_texts[i], label);
    add_icon(page.labels[i], scale_x(PAGE_LABELS[i].x), scale_y(PAGE_LABELS[i].y), 0);
  }
  if (page.panel < 0) page.panel = add_panel_box(75, 35, 570, 375);
  if (page.done == nullptr) {
    page.done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), "icon_igm_settings_configuration_done");
    set_icon_callback(page.done, ICON_ACTIVATED, done_pressed);
    add_icon(page.done, scale_x(555), scale_y(418), DONE_GROUP);
  }
  focus_icon(page.done);
  update_option_switches(OPTION_FORM_IN_GAME);
  overlay_callback = igm_game_settings_frame;
  page.open = true;
  trace_front_end("game settings page open");
  mark_front_end("game_settings_page");
}

void igm_game_settings_frame() { option_controls_frame(); }

void igm_game_settings_cancel() { leave_page(false); }

void igm_game_settings_done() { leave_page(true); }

GAME_SETTINGS_PAGE_VIEW game_settings_page_view() {
  GAME_SETTINGS_PAGE_VIEW view;
  view.open = page.open;
  // Past this point the title and all the labels exist, because open is set only after they are
  // built; they are therefore used without null tests.
  if (!page.open) return view;
  view.title = page.title_text;
  view.title_x = page.title->x;
  view.title_y = page.title->y;
  for (int32_t i = 0; i < LABELS; ++i) {
    view.labels[i] = page.label_texts[i];
    view.label_x[i] = page.labels[i]->x;
    view.label_y[i] = page.labels[i]->y;
  }
  view.panel = page.panel;
  // The null test keeps a missing Done icon from matching an empty current_icon.
  view.done_focused = current_icon == page.done && page.done != nullptr;
  return view;
}

void game_settings_page_reset() {
  free_own_text_icon(page.title, page.title_text);
  for (int32_t i = 0; i < LABELS; ++i) free_own_text_icon(page.labels[i], page.label_texts[i]);
  free_live_icon(page.done);
  page = PAGE();
}
