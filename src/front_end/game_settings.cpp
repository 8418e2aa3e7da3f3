#include "front_end/game_settings.h"

GAME_SETTINGS game_settings{};
GAME_SETTINGS settings_edit{};

void TEAM_PLAY_CHOICES::set_defaults() {
  scrum[0] = 0; scrum[1] = 4; scrum[2] = 1; scrum[3] = 3;
  lineout[0] = 0; lineout[1] = 1; lineout[2] = 2; lineout[3] = 6;
}

void set_default_game_settings() {
  settings_edit = game_settings;
  game_settings.commentary_on = 1;
  game_settings.sfx_on = 1;
  game_settings.crowd_on = 1;
  game_settings.commentary_volume = 108;
  game_settings.sfx_volume = 114;
  game_settings.crowd_volume = 114;
  game_settings.team_play_choices[0].set_defaults();
  game_settings.team_play_choices[1].set_defaults();
  game_settings.language = 0;
}

void reset_language() { game_settings.language = 0; }
