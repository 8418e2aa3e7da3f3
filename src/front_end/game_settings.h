#pragma once

#include <cstdint>

// The user's choices, the game being played and the options of the next match.
// All three live for the whole run; the live settings block is copied into
// settings_edit for the settings screens to work on.

constexpr int DEVICE_SLOT_COUNT = 16;
constexpr int TEAM_PLAY_CHOICE_COUNT = 20;
constexpr int KEYBOARD_DEVICE_NUMBER = 14;
constexpr int NO_DEVICE_NUMBER = 16;

// One input device number's record; kept byte for byte in the configuration file.
struct DEVICE_SLOT {
  char device_name[256];
  int32_t device_number;
  uint8_t reserved_260;
  uint8_t controller_type;
  uint8_t ai_assist;
  uint8_t reserved_263;
};

// A team's four scrum and four lineout set-play menu entries.
struct TEAM_PLAY_CHOICES {
  int32_t scrum[4];
  int32_t lineout[4];
  void set_defaults();
};

struct GAME_SETTINGS {
  uint8_t commentary_on;
  uint8_t sfx_on;
  uint8_t crowd_on;
  uint8_t music_on;
  int32_t commentary_volume;
  int32_t sfx_volume;
  int32_t crowd_volume;
  int32_t music_volume;
  DEVICE_SLOT devices[DEVICE_SLOT_COUNT];
  TEAM_PLAY_CHOICES team_play_choices[TEAM_PLAY_CHOICE_COUNT];
  int32_t detail_level;
  float skill_friendly_home;
  float skill_friendly_away;
  float skill_world_cup;
  float skill_tri_nations;
  float skill_six_nations;
  float skill_bledisloe;
  float skill_calcutta;
  int32_t half_length_index;
  int32_t replay_size;
  uint8_t auto_replay;
  uint8_t injuries;
  uint8_t fatigue;
  int32_t time_of_day;
  int32_t weather;
  int32_t wind;
  int32_t friendly_venue;
  int32_t camera;
  int32_t language;
};

extern GAME_SETTINGS game_settings;
extern GAME_SETTINGS settings_edit;

// Writes the defaults of the settings, the game state and the match options.
void set_default_game_settings();
// Back to English.
void reset_language();
