// What the match model reads of the front end's settings and game state, and the in-game overlays
// it asks for. The front end installs its implementation at start-up; until then the null one
// answers English, no teams chosen, no names, no assist and replays off, and shows nothing.
#pragma once
#include <cstdint>

struct SETTINGS_SEAM {
  // The language of shown names: 0 English, 1 French.
  int32_t (*current_language)();
  // The team ids the game state names for the home and away sides; -1 when none is named.
  int32_t (*home_team_id)();
  int32_t (*away_team_id)();
  // The play selection overlay: the four flags say which of its panels show ((1, 1, 1, 1) both
  // teams choosing, (1, 0, 1, 0) a side playing toward +x, (0, 1, 0, 1) toward -x); nothing while
  // one is up. The chosen play's description (this team is team 0, the menu kind, the entry), and
  // the overlay taken down with its descriptions.
  void (*show_play_selection)(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
  void (*show_play_descriptions)(int32_t team_is_home, int32_t kind, int32_t entry);
  void (*close_play_selection)();
  // The in-game text box: a text shown for the seconds, and the box closed.
  void (*show_dialogue_text)(const char* text, float seconds);
  void (*close_dialogue_box)();
  // The team's name in the current language ("" for an id without one).
  const char* (*team_name)(int32_t team_id);
  // Opens or queues the substitution page; kind 1 is the injury replacement for the slot.
  void (*request_substitution)(int32_t kind, int32_t team_index, int32_t slot);
  // 1 when the device's controller lets the computer choose its kicks.
  int32_t (*device_ai_assist)(int32_t device);
  // The replay length in force (0 off, 1 to 4 longer): the match start sizes the replay by it and
  // stores back 0 when no replay could be had; every tick reads it.
  int32_t (*replay_size)();
  void (*set_replay_size)(int32_t size);
};

// Copies the table; entries it leaves null, and a null table, take the null implementation's.
void install_settings_seam(const SETTINGS_SEAM* seam);
const SETTINGS_SEAM& settings_seam();
