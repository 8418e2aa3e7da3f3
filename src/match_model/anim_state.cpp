#include "match_model/anim_state.h"

void ANIM_STATE::reset() { *this = ANIM_STATE{}; }

void ANIM_STATE::start_at(int32_t clip, float t) {
  anim = clip;
  time = t;
  cached_key = 0;
}

void ANIM_STATE::start_at_normal_rate(int32_t clip, float t) {
  start_at(clip, t);
  rate = 1.0f;
}

float ANIM_STATE::begin_blend() {
  blending = 1;
  blend_clock = 0.0f;
  blend_requested = 0;
  return blend_heading;
}

void ANIM_STATE::advance_blend(float dt) {
  if (blending == 0) return;
  blend_clock += dt;
  if (blend_clock > blend_duration) blending = 0;
}

float ANIM_STATE::get_blend_fraction() const {
  if (blending == 0 || blend_duration <= 0.0f) return -1.0f;
  return blend_clock / blend_duration;
}
