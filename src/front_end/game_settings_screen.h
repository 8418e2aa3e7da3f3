// The game settings screen (half length, replay size, weather and, in a friendly, time of day as
// value rows with arrows; fatigue, injuries and automatic replay as switches) and the video
// configuration screen (four detail-level boxes, exactly one on). Both edit settings_edit only;
// the front end's flow commits or discards it.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t DETAIL_LEVELS = 4;

extern MENU_SCREEN game_settings_screen;
extern MENU_SCREEN video_config_screen;
// The backdrops by game mode and language; before each run.
void prepare_game_settings_screen();
void prepare_video_config_screen();

void game_settings_open(MENU_SCREEN* screen);
void game_settings_close(MENU_SCREEN* screen);
void game_settings_frame(MENU_SCREEN* screen);
void video_config_open(MENU_SCREEN* screen);
void video_config_close(MENU_SCREEN* screen);
// Box k on, every other off, the detail level k.
void choose_detail_level(int32_t level);

struct VIDEO_CONFIG_VIEW {
  int32_t boxes = 0;
  int32_t box_frame[DETAIL_LEVELS] = {};
  int32_t box_x[DETAIL_LEVELS] = {}, box_y[DETAIL_LEVELS] = {};
  MENU_ICON* box_icons[DETAIL_LEVELS] = {};
};
VIDEO_CONFIG_VIEW video_config_view();
void game_settings_screens_reset();
