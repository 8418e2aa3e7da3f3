/*
 * Lets the player pick a camera from a text list over the paused match. igm_camera_open builds the
 * list, the panel and the title, and gives each choosable line camera_line_chosen as its callback.
 * That callback stores the mode, takes the page down and returns to the pause menu, while Escape
 * takes the same way out without storing anything. The list lives in the shared
 * pause_control_list, so the page frees what it finds there before building its own.
 */
#include "front_end/in_game_menu/camera_page.h"

#include "core/labelled_allocator.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/string_table.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "presentation/camera_director.h"

#include <cstdio>

namespace {

struct CAMERA_ENTRY {
  int32_t mode;
  int32_t string_id;
};
// Pairs the mode a line selects with the string it shows; the line's index here is also its entry
// number. Entry 2, for example, selects mode 3 and shows string 259. The last entry carries the
// cancel value instead of a camera.
constexpr CAMERA_ENTRY CAMERA_ENTRIES[CAMERA_PAGE_ENTRIES] = {{1, 257}, {2, 258}, {3, 259}, {4, 260}, {CAMERA_PAGE_CANCEL, 5}};
// The page's title is the game settings' title, not the menu item's text.
constexpr int32_t TITLE_STRING = 250;
// The current camera's line: the lit in-game font in every state.
constexpr TEXT_STYLE MARKED_STYLE = {{2, 2, 2, 2, 2}};

// The lines belong to pause_control_list and are only borrowed here; title_text is the page's own
// allocation.
struct PAGE {
  bool open = false;
  MENU_CONTROL* first = nullptr;
  MENU_CONTROL* lines[CAMERA_PAGE_ENTRIES] = {};
  bool marked[CAMERA_PAGE_ENTRIES] = {};
  int32_t panel = -1;
  MENU_ICON* title = nullptr;
  char* title_text = nullptr;
} page;

void camera_page_escape(MENU_SCREEN*) { igm_camera_cancel(); }

// The title, the list and the panel go; the pause menu comes back.
void take_page_down() {
  // The icon goes before its text, because it points into that buffer until it is freed.
  free_live_icon(page.title);
  if (page.title_text != nullptr) mem_free(page.title_text);
  page.title_text = nullptr;
  if (pause_control_list != nullptr) free_control_list(&pause_control_list);
  remove_panel_box(page.panel);
  page = PAGE();
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
}

// The entry number given to add_text_line comes back in the icon's spare field. The mode is read
// from the table up front, because take_page_down frees the list that the pressed icon belongs to;
// the icon must not be touched after that.
void camera_line_chosen(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t entry = icon->spare;
  if (entry < 0 || entry >= CAMERA_PAGE_ENTRIES) return;
  const int32_t mode = CAMERA_ENTRIES[entry].mode;
  if (mode != CAMERA_PAGE_CANCEL) {
    // The choice goes to three places: the settings, the running match's options and the camera
    // itself.
    game_settings.camera = mode;
    game_state.options.camera = mode;
    set_user_camera_mode(mode);
    trace_front_end("camera %d", static_cast<int>(mode));
  } else {
    trace_front_end("camera cancel");
  }
  menu_result = 0;
  redraw_match_screen();
  take_page_down();
  igm_open_pause_menu(1);
}

}  // namespace

void igm_camera_open() {
  escape_callback = camera_page_escape;
  if (pause_control_list != nullptr) free_control_list(&pause_control_list);
  new_control_list(&pause_control_list);
  MENU_CONTROL* list = new_text_line_list(pause_control_list, 150, 250, 350, 450, 5);
  for (int32_t entry = 0; entry < CAMERA_PAGE_ENTRIES; ++entry) {
    // The current camera's line takes the focus but does nothing when pressed.
    const bool current = CAMERA_ENTRIES[entry].mode == game_settings.camera;
    // The marked line differs in two ways, its style and its null callback. With camera 2 set,
    // entry 1 is marked and the other four stay choosable.
    page.lines[entry] = add_text_line(list, string_text(CAMERA_ENTRIES[entry].string_id),
                                      current ? MARKED_STYLE : IN_GAME_TEXT_STYLE, 200, entry, true,
                                      current ? nullptr : camera_line_chosen);
    page.marked[entry] = current;
  }
  page.first = page.lines[0];
  page.panel = add_panel_box(80, 100, 440, 230);
  show_control_list(pause_control_list);
  if (page.title == nullptr) {
    page.title_text = static_cast<char*>(mem_alloc(TEXT_BOX_BYTES, "camera_selection_menu_title_icon->text_ptr"));
    const char* title = string_text(TITLE_STRING);
    std::snprintf(page.title_text, TEXT_BOX_BYTES, "%s", title != nullptr ? title : "");
    page.title = new_text_icon(IN_GAME_TEXT_STYLE, page.title_text, 0, "camera_selection_menu_title_icon");
    add_icon(page.title, scale_x(120), scale_y(100), 0);
  }
  focus_control(page.first);
  page.open = true;
  trace_front_end("camera page open, camera %d", static_cast<int>(game_settings.camera));
  mark_front_end("camera_page");
}

void igm_camera_cancel() {
  menu_result = 0;
  take_page_down();
  igm_open_pause_menu(0);
}

// A closed page gives the default view, with no lines and nothing focused. The text pointers refer
// to the page's live data and are good only while it stays open.
CAMERA_PAGE_VIEW camera_page_view() {
  CAMERA_PAGE_VIEW view;
  view.open = page.open;
  if (!page.open) return view;
  for (int32_t i = 0; i < CAMERA_PAGE_ENTRIES; ++i) {
    if (page.lines[i] == nullptr) continue;
    const auto* b = control_body<TEXT_ENTRY_BODY>(page.lines[i]);
    view.texts[i] = b->text;
    view.x[i] = b->field.x;
    view.y[i] = b->field.y;
    view.choosable[i] = b->callbacks[TEXT_FIELD_ACTIVATE] != nullptr;
    view.marked[i] = page.marked[i];
    if (current_icon == &b->field) view.focused = i;
    ++view.count;
  }
  view.panel = page.panel;
  view.title = page.title_text;
  return view;
}

// Calls the line's own callback, so a scripted choice takes the same path as a press. The slot and
// screen can be null because camera_line_chosen ignores both. Once the call returns the page is
// down and b no longer points to a live control.
void choose_camera_page_line(int32_t line) {
  if (!page.open || line < 0 || line >= CAMERA_PAGE_ENTRIES || page.lines[line] == nullptr) return;
  auto* b = control_body<TEXT_ENTRY_BODY>(page.lines[line]);
  if (b->callbacks[TEXT_FIELD_ACTIVATE] != nullptr) b->callbacks[TEXT_FIELD_ACTIVATE](nullptr, &b->field, nullptr);
}

void camera_page_reset() {
  free_live_icon(page.title);
  if (page.title_text != nullptr) mem_free(page.title_text);
  page = PAGE();
}
