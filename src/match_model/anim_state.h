// A person's clip playback: the clip, how far into it, how fast, and the blend into it from the
// pose he had before.
#pragma once
#include <cstdint>

struct ANIM_STATE {
  int32_t anim = 0;
  float time = 0.0f;
  float rate = 1.0f;
  uint8_t blend_requested = 0;
  uint8_t blending = 0;
  float blend_duration = 0.0f;
  float blend_heading = 0.0f;
  float blend_clock = 0.0f;
  // Key index of the last lookup in the clip, so that playback finds its interval from there.
  int32_t cached_key = 0;

  // Clip 0 from its start at rate 1, no blend.
  void reset();
  int32_t get_anim() const { return anim; }
  float get_time() const { return time; }
  void set_time(float t) { time = t; }
  // A rate that is not finite and positive would stop the clip for ever or run it backwards past
  // its start: it is refused (caught in debug) and the old rate kept.
  void set_rate(float r);
  // Real seconds until the clip's last time code at the current rate.
  float get_time_left() const;
  // The rate is kept; the key cache starts again.
  void start_at(int32_t clip, float t);
  void start_at_normal_rate(int32_t clip, float t);
  // The next clip start blends into the new clip from the pose being left, over duration seconds;
  // the captured pose is oriented by heading.
  void request_blend(float duration, float heading);
  // Marks the blend running from now and returns the heading it was requested with.
  float begin_blend();
  // The blend ends once its clock passes the duration, or runs back before its start.
  void advance_blend(float dt);
  // Clock / duration while blending, else -1.
  float get_blend_fraction() const;
};
static_assert(sizeof(ANIM_STATE) == 32, "the playback record is 32 bytes");
