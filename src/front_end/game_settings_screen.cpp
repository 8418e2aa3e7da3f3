/*
 * Supplies the callbacks and backdrops for two configuration screens and keeps the video screen's
 * check boxes in step with settings_edit.detail_level. The game settings screen hands its rows and
 * switches to the shared option-control functions, with the front-end form at both open and close.
 * The video screen builds its own boxes at open, and a click travels through box_chosen to
 * choose_detail_level, which redraws the boxes and stores the level. Boxes and control list are
 * file-level state, so one video screen exists at a time.
 */
#include "front_end/game_settings_screen.h"

#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_templates.h"
#include "front_end/match_statistics.h"
#include "front_end/option_controls.h"
#include "menu/menu_controls.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"

namespace {

constexpr const char* SETTINGS_BACKDROP = "front_end\\gfx\\backdrops\\game_settings_config.tga";
constexpr const char* FRIENDLY_SETTINGS_BACKDROP = "front_end\\gfx\\backdrops\\game_friendly_settings_config.tga";
constexpr const char* VIDEO_BACKDROP = "front_end\\gfx\\backdrops\\Video_Config.tga";
constexpr int32_t BOX_X = 230, BOX_STEP = 65, BOX_Y = 250, BOX_Y_FRENCH = 270;

const char* settings_backdrops[3] = {SETTINGS_BACKDROP, SETTINGS_BACKDROP, SETTINGS_BACKDROP};
const char* video_backdrops[3] = {VIDEO_BACKDROP, VIDEO_BACKDROP, VIDEO_BACKDROP};
// Indexed by detail level; entries are null until video_config_open first fills them.
MENU_ICON* level_boxes[DETAIL_LEVELS] = {};
CONTROL_LIST* video_controls = nullptr;

// Writes the frame into every state slot, so focus or activation does not change whether a box
// looks on (1) or off (0). A null box is skipped, which lets choose_detail_level run before the
// boxes are built.
void set_box_frame(MENU_ICON* box, uint8_t frame) {
  if (box == nullptr) return;
  for (ICON_STATE_SLOT& slot : box->slots) slot.frame = frame;
}

// The level comes from the icon's spare word, which video_config_open fills in.
void box_chosen(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) { choose_detail_level(icon->spare); }

void video_frame(MENU_SCREEN*) { match_statistics_frame(); }

ICON_PLACEMENT settings_bar[3];
ICON_PLACEMENT video_bar[3];

}  // namespace

MENU_SCREEN game_settings_screen =
    configuration_screen(settings_bar, settings_backdrops, game_settings_open, game_settings_close, game_settings_frame);
MENU_SCREEN video_config_screen =
    configuration_screen(video_bar, video_backdrops, video_config_open, video_config_close, video_frame);

void prepare_game_settings_screen() {
  const char* name = game_state.game_mode == GAME_MODE_FRIENDLY ? FRIENDLY_SETTINGS_BACKDROP : SETTINGS_BACKDROP;
  settings_backdrops[0] = settings_backdrops[1] = settings_backdrops[2] = name;
}

void prepare_video_config_screen() {}

void game_settings_open(MENU_SCREEN*) {
  escape_callback = nullptr;  // Escape ends the screen with result 2
  show_configuration_tabs_but(RESULT_GAME_SETTINGS_PAGE, 2);
  prepare_option_switches(OPTION_FORM_FRONT_END);
  build_option_controls(OPTION_FORM_FRONT_END);
  place_option_switches(OPTION_FORM_FRONT_END);
  place_option_controls(OPTION_FORM_FRONT_END);
  update_option_texts(OPTION_FORM_FRONT_END);
  update_option_switches(OPTION_FORM_FRONT_END);
  trace_front_end("game_settings open half %d replay %d weather %d time %d", static_cast<int>(settings_edit.half_length_index),
                  static_cast<int>(settings_edit.replay_size), static_cast<int>(settings_edit.weather),
                  static_cast<int>(settings_edit.time_of_day));
}

void game_settings_frame(MENU_SCREEN*) { option_controls_frame(); }

void game_settings_close(MENU_SCREEN*) {
  hide_configuration_tab_bar();
  escape_callback = nullptr;
  remove_option_switches(OPTION_FORM_FRONT_END);
  remove_option_controls(OPTION_FORM_FRONT_END);
  hide_busy_icon();
  trace_front_end("game_settings close half %d replay %d auto %d", static_cast<int>(settings_edit.half_length_index),
                  static_cast<int>(settings_edit.replay_size), static_cast<int>(settings_edit.auto_replay));
}

void video_config_open(MENU_SCREEN*) {
  escape_callback = nullptr;
  show_configuration_tabs_but(RESULT_VIDEO_PAGE, 2);
  new_control_list(&video_controls);
  show_control_list(video_controls);
  // Language 1 is French, whose row of boxes sits 20 units lower before scaling.
  const int32_t y = game_settings.language == 1 ? BOX_Y_FRENCH : BOX_Y;
  for (int32_t level = 0; level < DETAIL_LEVELS; ++level) {
    MENU_ICON* box = copy_icon(&icon_template(TEMPLATE_CHECK_BOX), "video_config_level_box");
    box->spare = level;
    box->flags |= ICON_SELECTABLE;
    set_icon_callback(box, ICON_ACTIVATED, box_chosen);
    // Unscaled x runs 230, 295, 360, 425 for levels 0 to 3.
    add_icon(box, scale_x(BOX_X + BOX_STEP * level), scale_y(y), 0);
    set_box_frame(box, 0);
    level_boxes[level] = box;
  }
  const int32_t current = settings_edit.detail_level;
  // A stored level outside 0 to 3 leaves all boxes off instead of indexing past the array.
  if (current >= 0 && current < DETAIL_LEVELS) set_box_frame(level_boxes[current], 1);
  trace_front_end("video_config open detail %d", static_cast<int>(settings_edit.detail_level));
}

void video_config_close(MENU_SCREEN*) {
  hide_configuration_tab_bar();
  hide_busy_icon();
  // The list can be null here, because game_settings_screens_reset also closes a screen that was
  // not opened.
  if (video_controls != nullptr) free_control_list(&video_controls);
  for (MENU_ICON*& box : level_boxes) free_live_icon(box);
  escape_callback = nullptr;
  trace_front_end("video_config close detail %d", static_cast<int>(settings_edit.detail_level));
}

void choose_detail_level(int32_t level) {
  if (level < 0 || level >= DETAIL_LEVELS) return;
  // Clearing comes first, so choosing the box that is already on leaves it on.
  for (MENU_ICON* box : level_boxes) set_box_frame(box, 0);
  set_box_frame(level_boxes[level], 1);
  settings_edit.detail_level = level;
  trace_front_end("video_config detail %d", static_cast<int>(level));
}

// Results are indexed by level, not packed: a skipped box leaves zeros and a null pointer at its
// index, and only the count shrinks. The icon pointers are borrowed from level_boxes.
VIDEO_CONFIG_VIEW video_config_view() {
  VIDEO_CONFIG_VIEW view;
  for (int32_t level = 0; level < DETAIL_LEVELS; ++level) {
    const MENU_ICON* box = level_boxes[level];
    if (box == nullptr || find_icon_slot(box) < 0) continue;
    ++view.boxes;
    // The idle slot can stand for all states because set_box_frame gives them the same frame.
    view.box_frame[level] = box->slots[ICON_IDLE].frame;
    view.box_x[level] = box->x;
    view.box_y[level] = box->y;
    view.box_icons[level] = level_boxes[level];
  }
  return view;
}

void game_settings_screens_reset() {
  // The close callback ignores its screen argument, so null will do.
  video_config_close(nullptr);
  option_controls_reset();
}
