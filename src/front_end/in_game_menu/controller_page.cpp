/*
 * Keeps two pages that take turns over the match screen, with their icons and panel numbers held
 * in one shared record. Each opening function builds its page and installs the page's frame
 * function in overlay_callback and its exit in escape_callback, which is how control moves from
 * page to page. Edits gather in settings_edit and count only once copied into game_settings. A
 * page has to be removed before the other is built, because both keep their Done icon in the same
 * field.
 */
#include "front_end/in_game_menu/controller_page.h"

#include "front_end/controller_config.h"
#include "front_end/controller_config_screen.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/key_config.h"
#include "front_end/string_table.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

struct LABEL {
  int32_t string_id, x, y;
  const char* label;
};
constexpr LABEL PAGE_TEXTS[5] = {
    {245, 90, 80, "igm_controller_config_title_icon"},       {246, 135, 115, "igm_controller_config_controller_icon"},
    {247, 215, 115, "igm_controller_config_index_icon"},      {248, 329, 115, "igm_controller_config_change_icon"},
    {249, 482, 115, "igm_controller_config_ai_assist_icon"},
};
constexpr int32_t DONE_X = 555, DONE_Y = 418, DONE_GROUP = 3;

// A panel number of -1 means no panel is held.
struct PAGES {
  bool controller_open = false;
  bool key_open = false;
  int32_t panel = -1;
  int32_t key_panels[2] = {-1, -1};
  MENU_ICON* texts[5] = {};
  MENU_ICON* done = nullptr;
} pages;

// A failed save is only traced: the new settings stay in force in game_settings either way.
void commit_and_save() {
  game_settings = settings_edit;
  apply_controller_config();
  const int saved = save_config_default_path();
  trace_front_end("controller page commit: configuration %s", saved != 0 ? "saved" : "not saved");
}

MENU_ICON* add_done(ICON_CALLBACK pressed, const char* label) {
  MENU_ICON* done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), label);
  set_icon_callback(done, ICON_ACTIVATED, pressed);
  add_icon(done, scale_x(DONE_X), scale_y(DONE_Y), DONE_GROUP);
  focus_icon(done);
  return done;
}

// The focus must not outlive the icon it was on: the next frame's input reads it first.
void drop_stale_focus() {
  // A focus that still has an icon slot is kept, so this can only take effect after the page's
  // icons have been removed; both remove functions therefore call it last.
  if (current_icon != nullptr && find_icon_slot(current_icon) < 0) current_icon = nullptr;
}

void remove_controller_page() {
  remove_controller_rows();
  reset_controller_rows();
  set_in_game_change_hook(nullptr);
  for (MENU_ICON*& text : pages.texts) free_live_icon(text);
  free_live_icon(pages.done);
  remove_panel_box(pages.panel);
  pages.panel = -1;
  pages.controller_open = false;
  drop_stale_focus();
}

void remove_key_page() {
  free_live_icon(pages.done);
  for (int32_t& panel : pages.key_panels) {
    remove_panel_box(panel);
    panel = -1;
  }
  key_config_close();
  disable_controller_devices(false);
  pages.key_open = false;
  drop_stale_focus();
}

void change_pressed(int32_t) {
  // The row edits have to be in game_settings before the key page opens, since Escape there
  // restores settings_edit from game_settings and would otherwise lose them.
  commit_and_save();
  remove_controller_page();
  menu_result = 0;
  // The key page opens on the next frame, once this page's icons are gone.
  overlay_callback = igm_open_key_page;
}

void controller_done_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { igm_controller_page_done(); }
void controller_escape(MENU_SCREEN*) { igm_controller_page_escape(); }
void key_done_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { igm_key_page_done(); }
void key_escape(MENU_SCREEN*) { igm_key_page_escape(); }

// Done's pause menu comes on the next frame, Escape's at once (as the other pages do theirs).
void leave_controller_page(bool done) {
  // The commit comes before the removal, and the pause menu is asked for last, so clearing the
  // callbacks here cannot undo any that it installs.
  commit_and_save();
  remove_controller_page();
  escape_callback = menu_result_none;
  hide_busy_icon();
  overlay_callback = nullptr;
  igm_open_pause_menu(done ? 1 : 0);
}

}  // namespace

void igm_open_controller_page() {
  escape_callback = controller_escape;
  // Editing starts from the live settings, so anything left uncommitted in the edit copy is
  // dropped here.
  settings_edit = game_settings;
  load_igm_settings_icons();
  pages.panel = add_panel_box(50, 15, 610, 390);
  reset_controller_rows();
  // The hook is what turns a row's Change into the key page; remove_controller_page clears it
  // again.
  set_in_game_change_hook(change_pressed);
  build_controller_rows(false);
  pages.done = add_done(controller_done_pressed, "icon_igm_controller_config_done");
  for (int32_t i = 0; i < 5; ++i) {
    pages.texts[i] = new_text_icon(IN_GAME_TEXT_STYLE, string_text(PAGE_TEXTS[i].string_id), 0, PAGE_TEXTS[i].label);
    add_icon(pages.texts[i], scale_x(PAGE_TEXTS[i].x), scale_y(PAGE_TEXTS[i].y), 0);
  }
  // After the key page's Done this function itself runs as overlay_callback, and replacing it here
  // keeps the page from being opened again on the next frame.
  overlay_callback = igm_controller_page_frame;
  pages.controller_open = true;
  trace_front_end("controller page open");
  mark_front_end("controller_page");
}

void igm_controller_page_frame() { controller_config_frame(nullptr); }

void igm_controller_page_done() {
  // The page is drawn once more before it goes, and the commit and save are made twice.
  redraw_match_screen();
  commit_and_save();
  leave_controller_page(true);
  menu_result = 0;
}

void igm_controller_page_escape() {
  leave_controller_page(false);
  menu_result = 0;
}

void igm_open_key_page() {
  escape_callback = key_escape;
  // Paired with disable_controller_devices in remove_key_page, so the key page should be left
  // through that function.
  enable_controller_devices(false);
  load_igm_settings_icons();
  if (pages.key_panels[0] < 0) pages.key_panels[0] = add_panel_box(115, 30, 270, 265);
  if (pages.key_panels[1] < 0) pages.key_panels[1] = add_panel_box(115, 330, 303, 285);
  pages.done = add_done(key_done_pressed, "icon_igm_key_assign_done");
  key_config_open(KEY_STYLE_IN_GAME);
  overlay_callback = igm_key_page_frame;
  pages.key_open = true;
  trace_front_end("key page open");
  mark_front_end("key_page");
}

void igm_key_page_frame() { key_config_frame(0); }

// With a row still unassigned the page, its callbacks and its icons stay as they are. Nothing is
// written to the configuration file here; that happens at the controller page's next commit.
void igm_key_page_done() {
  commit_key_assignments(nullptr, nullptr, nullptr);
  game_settings = settings_edit;
  if (key_assignments_complete()) {
    redraw_match_screen();
    remove_key_page();
    escape_callback = menu_result_none;
    overlay_callback = igm_open_controller_page;
  }
  menu_result = 0;
}

void igm_key_page_escape() {
  menu_result = 0;
  // Unlike Done, this reopens the controller page within the same call, so the key page's icons,
  // panels and devices must be gone first.
  remove_key_page();
  settings_edit = game_settings;
  igm_open_controller_page();
}

CONTROLLER_PAGE_VIEW controller_page_view() {
  CONTROLLER_PAGE_VIEW view;
  view.controller_page_open = pages.controller_open;
  view.key_page_open = pages.key_open;
  // The first entry follows whichever page is open; the second is -1 unless the key page holds its
  // panel.
  view.panels[0] = pages.controller_open ? pages.panel : pages.key_panels[0];
  view.panels[1] = pages.key_panels[1];
  for (int32_t i = 0; i < 5; ++i) view.texts[i] = pages.texts[i] != nullptr ? pages.texts[i]->text_ptr : nullptr;
  view.done_focused = pages.done != nullptr && current_icon == pages.done;
  return view;
}

void controller_page_reset() {
  // An open page is taken down before the record is cleared, as the record holds the only pointers
  // and panel numbers kept here for removing it.
  if (pages.controller_open) remove_controller_page();
  if (pages.key_open) remove_key_page();
  pages = PAGES();
}
