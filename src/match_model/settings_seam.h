// What the match model reads of the front end's settings and game state. The front end installs
// its implementation at start-up; until then the null one answers English and no teams chosen.
#pragma once
#include <cstdint>

struct SETTINGS_SEAM {
  // The language of shown names: 0 English, 1 French.
  int32_t (*current_language)();
  // The team ids the game state names for the home and away sides; -1 when none is named.
  int32_t (*home_team_id)();
  int32_t (*away_team_id)();
};

// The seam stays installed until replaced; null puts the null implementation back.
void install_settings_seam(const SETTINGS_SEAM* seam);
const SETTINGS_SEAM& settings_seam();
