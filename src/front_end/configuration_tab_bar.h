// The configuration screens' tab bar: four round tabs along the bottom, each ending the running
// screen with its page's menu result (audio 15, video 16, game settings 17, controllers 18), and a
// tooltip naming the page while the pointer rests on a focused tab. A screen leaves its own tab out.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t CONFIGURATION_TABS = 4;
// The result a caller passes for a tab it leaves out.
constexpr uint8_t TAB_LEFT_OUT = 4;
constexpr uint8_t RESULT_AUDIO_PAGE = 15;
constexpr uint8_t RESULT_VIDEO_PAGE = 16;
constexpr uint8_t RESULT_GAME_SETTINGS_PAGE = 17;
constexpr uint8_t RESULT_CONTROLLER_PAGE = 18;
constexpr int32_t TAB_Y = 451;
inline constexpr int32_t TAB_X[CONFIGURATION_TABS] = {224, 288, 352, 416};

// Places the tabs whose result is not TAB_LEFT_OUT in the group, and the empty tooltip.
void show_configuration_tab_bar(int32_t result_1, int32_t result_2, int32_t result_3, int32_t result_4, int32_t group);
// The same with every tab but the one of `own_result` (15-18), as the configuration pages show it.
void show_configuration_tabs_but(int32_t own_result, int32_t group);
void hide_configuration_tab_bar();
// The tooltip becomes " " at (0, 0); with no tab bar shown there is none to clear.
void clear_configuration_tooltip();

// What the bar shows (tests).
struct TAB_BAR_VIEW {
  bool shown = false;
  MENU_ICON* tabs[CONFIGURATION_TABS] = {};
  const char* tooltip = nullptr;
  int32_t tooltip_x = 0, tooltip_y = 0;
};
TAB_BAR_VIEW configuration_tab_bar_view();
void configuration_tab_bar_reset();
