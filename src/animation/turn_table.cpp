/*
 * Measures the turn clips into yaws and thresholds, then picks a clip for a wanted angle. All
 * three entries of both sets must be set before finish, which derives the thresholds from their
 * yaws; pick_turn_anim relies on both.
 */
#include "animation/turn_table.h"

#include <cmath>

#include "animation/anim_table.h"
#include "animation/skeleton.h"

TURN_TABLE turn_table;

namespace {
constexpr float HALF_TURN = 3.1415927f;
}

void TURN_TABLE::set_entry(int entry, int32_t anim, int set) {
  TURN_ENTRY& e = entries[set][entry];
  e.anim = anim;
  if (entry == TURN_TABLE_ENTRIES - 1) {
    e.yaw = HALF_TURN;
    return;
  }
  const PAF_ANIMATION* clip = anim_slot(anim).clip;
  float yaw = 0.0f;
  if (clip != nullptr) anim_root_yaw(yaw, anim, anim_get_end_time(clip));
  e.yaw = yaw;
}

void TURN_TABLE::finish() {
  for (auto& set : entries) {
    // The midpoint between neighbouring yaws makes the pick the nearest turn: yaws of 0.8 and 1.6
    // switch at 1.2.
    set[0].threshold = (set[0].yaw + set[1].yaw) / 2.0f;
    set[1].threshold = (set[1].yaw + HALF_TURN) / 2.0f;
    set[2].threshold = HALF_TURN;
  }
}

void TURN_TABLE::build() {
  for (int entry = 0; entry < TURN_TABLE_ENTRIES; ++entry) {
    set_entry(entry, 59 + entry, 0);
    set_entry(entry, 65 + entry, 1);
  }
  finish();
}

bool pick_turn_anim(float angle, int32_t& out, int set) {
  const TURN_ENTRY* e = turn_table.entries[set];
  const float a = std::fabs(angle);
  if (a < 0.5f * e[0].yaw) return false;
  int32_t anim = a < e[0].threshold ? e[0].anim : a < e[1].threshold ? e[1].anim : e[2].anim;
  // After build this gives 62 to 64 or 68 to 70.
  if (angle < 0.0f) anim += 3;
  out = anim;
  return true;
}
