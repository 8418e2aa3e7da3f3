// The set-play configuration screen: a team's four scrum and four lineout menu entries edited in
// the settings' edit copy by dragging plays with the mouse. The selection cycles through the team's
// available plays of the kind that are not in the menu yet; dropping it on a slot puts it there,
// a slot dropped on another swaps the two, a slot dropped on the selection takes the selected play.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t DTC_NO_TEAM = 20;
constexpr int32_t DTC_KIND_SCRUMS = 0, DTC_KIND_LINEOUTS = 1;
constexpr int32_t DTC_SLOTS = 4;

extern MENU_SCREEN dtc_config_screen;

// Whether the team id (0-19) may be configured in the current game mode.
bool dtc_team_eligible(int32_t team_id);
// The team, its record in the edit copy, the backdrop of the language and its available plays.
void select_dtc_team(int32_t team_id);
// The first eligible team id from 0 up, selected; DTC_NO_TEAM (nothing selected) when none is.
int32_t select_first_dtc_team();

// The screen's steps, as its icons' callbacks take them.
void dtc_cycle(int32_t step);
void dtc_other_kind();
void dtc_step_team(int32_t step);
// A drop of the selection (source -1) or of slot s, with the pointer at the target or not.
void dtc_drop(int32_t source, MENU_ICON* target);

struct DTC_VIEW {
  int32_t team = DTC_NO_TEAM;
  int32_t kind = DTC_KIND_SCRUMS;
  int32_t cycle_index = 0;
  int32_t selected_play = -1;  // -1 when every available play is in the menu
  const char* selection = nullptr;
  const char* slots[DTC_SLOTS] = {};
  const char* title = nullptr;
  const char* team_name = nullptr;
  MENU_ICON* selection_icon = nullptr;
  MENU_ICON* slot_icons[DTC_SLOTS] = {};
};
DTC_VIEW dtc_view();

void dtc_config_reset();
