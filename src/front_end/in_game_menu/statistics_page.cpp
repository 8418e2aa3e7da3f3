/*
 * Shows the match statistics over the match screen and takes them down again. Opening points the
 * escape and overlay callbacks at this page and adds its panel; closing gives both callbacks up.
 * The shown flag makes a repeated open or close do nothing.
 */
#include "front_end/in_game_menu/statistics_page.h"

#include "front_end/front_end_trace.h"
#include "front_end/icon_sets.h"
#include "front_end/front_end_shell.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/match_statistics.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

struct STATISTICS_PAGE {
  uint8_t shown = 0;
  MENU_ICON* done = nullptr;
  int32_t panel = -1;
} page;

void statistics_cancel(MENU_SCREEN*) {
  menu_result = 0;
  // Closing resets both callbacks, so it has to come before the pause menu opens; the other order
  // would wipe any the menu had set.
  igm_close_statistics(0);
  igm_open_pause_menu(0);
}

void statistics_done(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  igm_close_statistics(1);
  igm_open_pause_menu(1);
}

}  // namespace

void igm_open_statistics(int32_t from_result) {
  if (page.shown != 0) return;
  escape_callback = statistics_cancel;
  load_igm_statistics_icons();
  igm_menu_input_on(-1);
  open_match_statistics(STATISTICS_FORM_IN_GAME);
  // Coming from the result page, no button is made and page.done stays null.
  if (from_result == 0) {
    page.done = copy_icon(&icon_template(TEMPLATE_IGM_DONE), "icon_igm_stats_done");
    set_icon_callback(page.done, ICON_ACTIVATED, statistics_done);
    add_icon(page.done, scale_x(555), scale_y(418), 3);
    focus_icon(page.done);
  }
  overlay_callback = igm_statistics_frame;
  page.panel = add_panel_box(85, 15, 610, 365);
  page.shown = 1;
  mark_front_end("statistics_page");
}

void igm_statistics_frame() { match_statistics_frame(); }

void igm_close_statistics(int32_t redraw) {
  if (page.shown == 0) return;
  if (redraw != 0) redraw_match_screen();
  close_match_statistics();
  free_live_icon(page.done);
  remove_panel_box(page.panel);
  // -1 means no panel, as in a fresh record.
  page.panel = -1;
  igm_menu_input_off();
  overlay_callback = nullptr;
  escape_callback = menu_result_none;
  page.shown = 0;
}

bool igm_is_statistics_shown() { return page.shown != 0; }

MENU_ICON* igm_statistics_done_icon() { return page.done; }
