// When and where the loose ball next comes down through the height of each of the 26 catches of
// the catch set, and whether that is soon enough (0.3 s or more away) and on the pitch. Rebuilt
// lazily after the ball's flight changes; between rebuilds it ages with the match clock. One table,
// beside the ball.
#pragma once
#include <cstdint>

#include "match_model/animation_seam.h"
#include "match_model/vector_maths.h"

constexpr int32_t ARRIVAL_ENTRIES = CATCH_SET_COUNT;

struct BALL_INTERCEPT_TABLE {
  VECTOR_3D points[ARRIVAL_ENTRIES];
  // Seconds from the last rebuild.
  float times[ARRIVAL_ENTRIES] = {};
  uint8_t reachable[ARRIVAL_ENTRIES] = {};
  int32_t count = 0;
  float elapsed = 0.0f;
  uint8_t stale = 1;

  // The ball's flight changed.
  void mark_stale() { stale = 1; }
  // One tick of the match clock; entries whose moment has passed stop being usable.
  void age();
  // Rebuilds when stale; true when an entry is usable.
  bool refresh();
  bool is_reachable(int32_t i) const { return reachable[i] != 0; }
  // From now.
  float time_to(int32_t i) const { return times[i] - elapsed; }
  const VECTOR_3D* get_point(int32_t i) const { return &points[i]; }

 private:
  void rebuild();
};

extern BALL_INTERCEPT_TABLE ball_intercept_table;
