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
  void set_rate(float r) { rate = r; }
  // The rate is kept; the key cache starts again.
  void start_at(int32_t clip, float t);
  void start_at_normal_rate(int32_t clip, float t);
  // Marks the blend running from now and returns the heading it was requested with.
  float begin_blend();
  void advance_blend(float dt);
  // Clock / duration while blending, else -1.
  float get_blend_fraction() const;
};
