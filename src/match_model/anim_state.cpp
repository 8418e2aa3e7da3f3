/*
 * Steps one person's clip playback and the blend into it. A blend is requested with its length and
 * heading, then begun, which clears the request and starts the clock, then advanced until the
 * clock passes that length.
 */
#include "match_model/anim_state.h"

#include <cassert>
#include <cmath>

#include "match_model/animation_seam.h"

void ANIM_STATE::reset() { *this = ANIM_STATE{}; }

void ANIM_STATE::set_rate(float r) {
  const bool usable = std::isfinite(r) && r > 0.0f;
  assert(usable && "clip rate must be finite and positive");
  if (usable) rate = r;
}

float ANIM_STATE::get_time_left() const {
  const float left = animation_seam().clip_end_time(anim) - time;
  // With 2.0 seconds of clip left at rate 2, 1.0 second of real time remains.
  return rate > 0.0f ? left / rate : left;
}

void ANIM_STATE::request_blend(float duration, float heading) {
  blend_requested = 1;
  blend_duration = duration;
  blend_heading = heading;
}

void ANIM_STATE::start_at(int32_t clip, float t) {
  anim = clip;
  time = t;
  // The old key index belonged to the clip being left.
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
  if (blend_clock > blend_duration || blend_clock < 0.0f) {
    blending = 0;
    blend_clock = 0.0f;
  }
}

float ANIM_STATE::get_blend_fraction() const {
  // A blend of zero length also gives -1, which keeps the division below from meeting zero.
  if (blending == 0 || blend_duration <= 0.0f) return -1.0f;
  return blend_clock / blend_duration;
}
