// The match's wind: a horizontal vector fixed at match start from the venue, the weather and the
// wind setting. During kicks at goal its direction drifts in one-second shifts. The ball's flight,
// the place kick's aim and the wind pointer read the vector.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct WIND {
  VECTOR_3D vector;        // m/s; its length is the strength
  float strength = 0.0f;
  float direction = 0.0f;  // the start angle about the vertical (radians, 0 to 2 pi)
  uint8_t shifting = 0;
  float shift_rate = 0.0f;       // radians per second, -0.1 to 0.099
  float shift_turn_rate = 0.0f;  // the angle per second applied while shifting
  float shift_time = 0.0f;       // seconds the shift has run
};

extern WIND wind;

// The venue's base strength (venues 0-22; any other 0.5).
float venue_wind_strength(int32_t venue);
// Match start, after the weather: strength from the venue (+0.1 in rain), x1.75 in a storm
// whatever the setting, else the setting's factor (0-4; any other x0 or x1 at random); a random
// direction.
void init_wind(int32_t venue, int32_t weather_kind, int32_t setting);
// A kick at goal, whole seconds since its decision: a shift starts every third second while none
// runs.
void start_wind_shift(int32_t whole_seconds);
// The set-up of a kick at goal ends any shift so the kick may start its own.
void clear_wind_shift();
// While a shift runs the wind turns about the vertical; it stops after one second.
void update_wind(float dt);
