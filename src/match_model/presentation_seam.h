// What the teams and players ask of the match presentation: a player's looks and models, the 3D
// markers and the replay recorder's note that players jumped. The presentation installs its
// implementation at start-up; until then the null one builds nothing, shows nothing, records nothing.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct SQUAD_PLAYER;

constexpr int PLAYER_LOD_COUNT = 5;

// Owned by the presentation; the match model only carries it.
struct PLAYER_APPEARANCE {
  void* lod_instances[PLAYER_LOD_COUNT] = {};
  uint32_t model_word = 0;
  int32_t looks = -1;
};

struct PRESENTATION_SEAM {
  // The player's looks and his five level-of-detail models (shared models loaded on first use).
  void (*build_player_appearance)(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t kit_flag);
  // The looks' texture-name words and, for an index 0-14, the shirt number index + 1.
  void (*build_numbered_appearance_words)(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player,
                                          int32_t number_index);
  // Shows marker n (0-63) this frame at the position, turned by the three angles, scaled when a
  // scale is given.
  void (*place_marker)(int32_t n, const VECTOR_3D& position, float yaw, float pitch, float roll,
                       const VECTOR_3D* scale);
  // The recorder learns that a team was put in place at once.
  void (*set_replay_placement_flag)();
};

void install_presentation_seam(const PRESENTATION_SEAM* seam);
const PRESENTATION_SEAM& presentation_seam();
