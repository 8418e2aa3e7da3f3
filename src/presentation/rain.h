// Rain in the world frame: a box of up to 300 falling streaks that travels with the camera, in
// engine units (centimetres, x and y turned, so a larger y is lower). Each tick the drops fall and
// drift; a drop that lands on the ground makes a splash for that tick. Only the hardware renderer
// draws it, as alpha-blended triangles after the render list.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

constexpr int32_t RAIN_DROP_MAX = 300;

struct RAIN {
  uint8_t enabled = 0;
  uint8_t splashes_on = 0;
  int32_t drop_count = RAIN_DROP_MAX;
  float half_width = 0.0f;    // the box's half extent in x and z about its centre
  float height_above = 0.0f;  // the box's reach above its centre
  float depth_below = 0.0f;   // and below it
  float distance = 0.0f;      // the centre's distance in front of the eye
  VECTOR_3D velocity;         // per second
  float streak_width = 0.0f;  // half a drop's base
  float streak_length = 0.0f;
  float splash_radius = 0.0f;
  float splash_offset = 0.0f;  // the radius over root two
  // Each drop a triangle: base left, apex, base right; drawn right, apex, left.
  VECTOR_3D drops[RAIN_DROP_MAX * 3];
  uint8_t drop_colours[RAIN_DROP_MAX * 3][4] = {};
  uint32_t drop_indices[RAIN_DROP_MAX * 3] = {};
  VECTOR_3D splashes[RAIN_DROP_MAX * 3];
  uint8_t splash_colours[RAIN_DROP_MAX * 3][4] = {};
  uint32_t splash_indices[RAIN_DROP_MAX * 3] = {};
  int32_t splash_count = 0;
};

extern RAIN rain;

// Match start, by weather kind: drizzle (1), rain (2) and storm (3) set their fall, drift, streaks
// and box and scatter the drops afresh; any other kind switches rain off.
void set_weather(int32_t kind);
// The drops in use: at most 300, none for a negative count.
void set_rain_drop_count(int32_t n);
bool is_rain_enabled();
// One step of the drops in the box in front of the eye (engine units); a negative step (a replay
// winding back) wraps a drop that rises out of the box's top down to its floor.
void update_rain(const VECTOR_3D& eye, const VECTOR_3D& target, float dt);
// Rain is on and some drop or splash is there to draw.
bool is_rain_visible();
// The drops and splashes, alpha-blended (hardware renderer only).
void draw_rain();
