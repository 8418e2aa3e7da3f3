/*
 * Sets the match's wind once from venue, weather and setting, then lets it swing in short shifts.
 * All functions work on the one global wind: init_wind fills it, start_wind_shift arms a shift and
 * update_wind turns the vector until the shift's second is over. Shifts change the vector only;
 * strength and direction keep their starting values.
 */
#include "presentation/wind.h"

#include <cmath>

#include "core/random.h"

WIND wind;

namespace {

constexpr float VENUE_STRENGTHS[] = {0.2f, 0.8f, 0.6f, 0.4f, 0.6f, 0.1f, 0.6f, 0.2f, 1.0f, 0.2f, 0.4f, 0.6f,
                                     0.4f, 1.0f, 0.8f, 0.4f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.6f};
constexpr int32_t VENUE_COUNT = static_cast<int32_t>(sizeof VENUE_STRENGTHS / sizeof VENUE_STRENGTHS[0]);
constexpr float SETTING_FACTORS[] = {1.1f, 1.25f, 1.5f, 1.75f, 2.0f};
constexpr float STORM_FACTOR = 1.75f;
constexpr float TWO_PI = 6.2831855f;

// About the vertical, as the match turns headings.
VECTOR_3D turned(const VECTOR_3D& v, float angle) {
  // A quarter turn takes (5, 0, 0) to (0, 0, -5).
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return VECTOR_3D(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

}  // namespace

float venue_wind_strength(int32_t venue) {
  return venue >= 0 && venue < VENUE_COUNT ? VENUE_STRENGTHS[venue] : 0.5f;
}

// Venue 1 in weather kind 2 with setting 2 gives (0.8 + 0.1) * 1.5 = 1.35.
void init_wind(int32_t venue, int32_t weather_kind, int32_t setting) {
  float strength = venue_wind_strength(venue);
  if (weather_kind == 2) strength += 0.1f;
  if (weather_kind == 3) {
    strength *= STORM_FACTOR;
  } else if (setting >= 0 && setting < 5) {
    strength *= SETTING_FACTORS[setting];
  } else {
    strength *= static_cast<float>(random_int() % 2);
  }
  wind.strength = strength;
  wind.shifting = 0;
  wind.direction = static_cast<float>(random_int()) * TWO_PI / static_cast<float>(RANDOM_MAX);
  wind.vector = turned(VECTOR_3D(strength, 0.0f, 0.0f), wind.direction);
}

void start_wind_shift(int32_t whole_seconds) {
  if (whole_seconds % 3 != 0 || wind.shifting != 0) return;
  wind.shift_time = 0.0f;
  wind.shifting = 1;
  // The draw gives -100 to 99, so the doubled turn rate is -0.2 to 0.198 radians per second.
  wind.shift_rate = static_cast<float>(random_int() % 200 - 100) * 0.001f;
  wind.shift_turn_rate = 2.0f * wind.shift_rate;
}

void clear_wind_shift() { wind.shifting = 0; }

void update_wind(float dt) {
  if (wind.shifting == 0) return;
  wind.vector = turned(wind.vector, wind.shift_turn_rate * dt);
  wind.shift_time += dt;
  if (wind.shift_time >= 1.0f) wind.shifting = 0;
}
