/*
 * Keeps the pause menu's audio page alive between opening and leaving. Opening puts up the panel,
 * the shared audio controls, Done and a title, then installs two callbacks: one runs the controls
 * through igm_audio_frame, the other turns Escape into a cancel. Done and Escape both end in
 * take_page_down and reopen the pause menu. The static page record holds the handles that taking
 * down needs.
 */
#include "front_end/in_game_menu/audio_page.h"

#include <cstdint>

#include "front_end/audio_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/string_table.h"
#include "match_flow/audio_seam.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr int32_t TITLE_STRING = 29;

struct PAGE {
  bool open = false;
  int32_t panel = -1;
  MENU_ICON* done = nullptr;
  MENU_ICON* title = nullptr;
} page;

void audio_escape(MENU_SCREEN*) { igm_audio_cancel(); }
void done_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { igm_audio_done(); }

// Shared by both exits. The handles in page are used up first, because resetting the record puts
// the panel back to -1 and would lose it.
void take_page_down() {
  audio_stop_tests();
  audio_remove_page();
  remove_panel_box(page.panel);
  free_live_icon(page.done);
  free_live_icon(page.title);
  page = PAGE();
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
}

// Logs the edited commentary volume beside the live one, since the two can differ after Escape.
void trace_live_volumes(const char* how) {
  trace_front_end("audio page %s: live commentary %d sfx %d crowd %d, edited commentary %d", how,
                  static_cast<int>(game_settings.commentary_volume), static_cast<int>(game_settings.sfx_volume),
                  static_cast<int>(game_settings.crowd_volume), static_cast<int>(settings_edit.commentary_volume));
}

}  // namespace

void igm_audio_open() {
  escape_callback = audio_escape;
  load_igm_settings_icons();
  page.panel = add_panel_box(50, 15, 610, 390);
  audio_load_test_samples();
  audio_build_controls(AUDIO_PAGE_FORM::in_game);
  page.done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), "icon_igm_audio_config_done");
  page.done->result = 0;
  set_icon_callback(page.done, ICON_ACTIVATED, done_pressed);
  add_icon(page.done, scale_x(555), scale_y(418), 0);
  focus_icon(page.done);
  page.title = new_text_icon(IN_GAME_TEXT_STYLE, string_text(TITLE_STRING), 0, "icon_igm_audio_config_title");
  add_icon(page.title, scale_x(120), scale_y(100), 0);
  overlay_callback = igm_audio_frame;
  page.open = true;
  trace_front_end("audio page open");
  mark_front_end("audio_page");
}

void igm_audio_frame() { audio_config_frame(&match_screen); }

void igm_audio_done() {
  audio_commit_volumes();
  redraw_match_screen();
  take_page_down();
  const MATCH_AUDIO_SEAM& audio = audio_seam();
  // These run after audio_commit_volumes, so the new volumes are already in place when each part
  // applies its own.
  audio.commentary_apply_volume();
  audio.crowd_apply_volume_setting();
  audio.sfx_apply_volume_setting();
  trace_live_volumes("done");
  igm_open_pause_menu(1);
}

void igm_audio_cancel() {
  menu_result = 0;
  take_page_down();
  trace_live_volumes("escape");
  igm_open_pause_menu(0);
}

AUDIO_IN_GAME_VIEW igm_audio_view() {
  AUDIO_IN_GAME_VIEW view;
  view.open = page.open;
  view.panel = page.panel;
  view.title = page.title != nullptr ? page.title->text_ptr : nullptr;
  // Without the null test, a closed page with no current icon would compare null with null and
  // report Done as focused.
  view.done_focused = page.done != nullptr && current_icon == page.done;
  return view;
}

void igm_audio_reset() {
  free_live_icon(page.done);
  free_live_icon(page.title);
  page = PAGE();
}
