/*
 * Moves and draws the falling streaks and their splashes, with all state in the one global rain.
 * set_weather fills in the box, velocity, indices and colours, so it has to run before update_rain
 * and draw_rain have anything sensible to work on. Each update_rain carries only a drop's apex
 * over from the step before and rebuilds the two base corners from it, while the splash list
 * starts empty every step. draw_rain then hands over the finished arrays and changes none of them.
 */
#include "presentation/rain.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "engine/draw_interface.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"

RAIN rain;

namespace {

constexpr uint8_t BASE_COLOUR[4] = {128, 128, 156, 192};
constexpr uint8_t APEX_COLOUR[4] = {128, 128, 128, 128};
constexpr uint8_t SPLASH_COLOUR[4] = {128, 128, 192, 192};

struct RAIN_PRESET {
  float fall_speed;
  int32_t drift_low, drift_span;
  float streak_width, streak_length;
  float splash_radius;  // negative: the last one stands
  float box;            // half width, above and below alike
  float distance;
  uint8_t splashes;
};

constexpr RAIN_PRESET PRESETS[3] = {{1600.0f, 100, 400, 1.0f, 30.0f, -1.0f, 3000.0f, 2400.0f, 0},
                                    {2100.0f, 100, 200, 1.8f, 125.0f, 9.0f, 2700.0f, 2000.0f, 1},
                                    {2400.0f, 50, 150, 2.4f, 175.0f, 12.0f, 2700.0f, 2000.0f, 1}};

// 0 to 1 from the project's 15-bit generator.
float unit_random() { return static_cast<float>(random_int()) / static_cast<float>(RANDOM_MAX); }

// A magnitude from low to low + span - 1, turned negative for remainders 6 to 9, about four times
// in ten. With 100 and 400 it lies between 100 and 499 either way.
float drift(int32_t low, int32_t span) {
  const bool negative = random_int() % 10 > 5;
  const float value = static_cast<float>(low + random_int() % span);
  return negative ? -value : value;
}

// The drops scattered over twice the box's width and its whole height, their indices and colours.
void reset_drops() {
  // The scatter is about the world origin, not the camera; update_rain brings drops outside the
  // camera's box back into it. All 300 are set whatever the count in use, so a count raised later
  // finds them ready.
  const float w = rain.half_width;
  for (int32_t k = 0; k < RAIN_DROP_MAX; ++k) {
    VECTOR_3D& apex = rain.drops[3 * k + 1];
    apex.x = unit_random() * 4.0f * w - 2.0f * w;
    apex.y = -(unit_random() * (rain.height_above + rain.depth_below));
    apex.z = unit_random() * 4.0f * w - 2.0f * w;
    rain.drops[3 * k] = VECTOR_3D();
    rain.drops[3 * k + 2] = VECTOR_3D();
    for (int32_t v = 0; v < 3; ++v) rain.splashes[3 * k + v] = VECTOR_3D();
  }
  for (int32_t i = 0; i < RAIN_DROP_MAX * 3; ++i) {
    const uint32_t first = static_cast<uint32_t>(i - i % 3);
    // Turns each triangle's order round: vertices 0, 1, 2 are drawn as 2, 1, 0 and the next drop's
    // as 5, 4, 3.
    rain.drop_indices[i] = first + 2 - static_cast<uint32_t>(i % 3);
    rain.splash_indices[i] = rain.drop_indices[i];
    std::copy(i % 3 == 1 ? APEX_COLOUR : BASE_COLOUR, (i % 3 == 1 ? APEX_COLOUR : BASE_COLOUR) + 4, rain.drop_colours[i]);
    std::copy(SPLASH_COLOUR, SPLASH_COLOUR + 4, rain.splash_colours[i]);
  }
}

// Anywhere in the box across x and z.
void scatter_across(VECTOR_3D& q, const VECTOR_3D& centre) {
  q.x = centre.x + unit_random() * 2.0f * rain.half_width - rain.half_width;
  q.z = centre.z + unit_random() * 2.0f * rain.half_width - rain.half_width;
}

// A flat triangle one unit above the ground, each corner one radius from the landing point: radius
// 9 gives an offset of about 6.36. There is room because update_rain empties the list first and
// adds at most one splash per drop.
void add_splash(float x, float z) {
  const float o = rain.splash_offset;
  const float r = rain.splash_radius;
  VECTOR_3D* s = &rain.splashes[3 * rain.splash_count];
  s[0] = VECTOR_3D(x + o, -1.0f, z + o);
  s[1] = VECTOR_3D(x, -1.0f, z - r);
  s[2] = VECTOR_3D(x - o, -1.0f, z + o);
  ++rain.splash_count;
}

}  // namespace

void set_weather(int32_t kind) {
  if (kind < 1 || kind > 3) {
    rain.enabled = 0;
    return;
  }
  const RAIN_PRESET& preset = PRESETS[kind - 1];
  rain.half_width = preset.box;
  rain.height_above = preset.box;
  rain.depth_below = preset.box;
  // Needs the box extents set just above, since the scatter is measured by them.
  reset_drops();
  const float drift_x = drift(preset.drift_low, preset.drift_span);
  const float drift_z = drift(preset.drift_low, preset.drift_span);
  rain.velocity = VECTOR_3D(drift_x, preset.fall_speed, drift_z);
  rain.streak_width = preset.streak_width;
  rain.streak_length = preset.streak_length;
  if (preset.splash_radius >= 0.0f) {
    rain.splash_radius = preset.splash_radius;
    rain.splash_offset = preset.splash_radius / std::sqrt(2.0f);
  }
  rain.distance = preset.distance;
  rain.splash_count = 0;
  rain.enabled = 1;
  rain.splashes_on = preset.splashes;
}

void set_rain_drop_count(int32_t n) { rain.drop_count = std::clamp(n, 0, RAIN_DROP_MAX); }

bool is_rain_enabled() { return rain.enabled != 0; }

void update_rain(const VECTOR_3D& eye, const VECTOR_3D& target, float dt) {
  VECTOR_3D d(target.x - eye.x, target.y - eye.y, target.z - eye.z);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // An eye on its target looks nowhere: the box stays on the eye.
  if (length > 0.0f) d = VECTOR_3D(d.x / length, d.y / length, d.z / length);
  const VECTOR_3D centre(eye.x + d.x * rain.distance, eye.y + d.y * rain.distance, eye.z + d.z * rain.distance);
  const float bottom = centre.y + rain.depth_below;
  // The ground is at y = 0. A box reaching below it has its floor raised to the ground; a box
  // wholly above it keeps its own bottom as floor, and drops passing that make no splash.
  const bool on_ground = bottom > 0.0f;
  const float floor = on_ground ? 0.0f : bottom;
  const float top = centre.y - rain.height_above;
  const float w = rain.streak_width;
  rain.splash_count = 0;
  const int32_t count = std::clamp(rain.drop_count, 0, RAIN_DROP_MAX);
  for (int32_t k = 0; k < count; ++k) {
    const VECTOR_3D& p = rain.drops[3 * k + 1];
    VECTOR_3D q(p.x + rain.velocity.x * dt, p.y + rain.velocity.y * dt, p.z + rain.velocity.z * dt);
    float n = rain.streak_length;
    if (!(q.y + n > floor)) {
      if (dt < 0.0f && q.y < top) q.y = floor;
    } else if (dt > 0.0f && q.y > floor) {
      // The splash has to come before the scatter, which overwrites the landing place. The new
      // apex then starts somewhere in the box's upper half.
      if (rain.splashes_on != 0 && on_ground) add_splash(q.x, q.z);
      scatter_across(q, centre);
      q.y = centre.y - unit_random() * rain.height_above;
    } else {
      // An apex still above the floor with its base below gets a shorter streak ending on the
      // floor: floor 0, apex -50 and length 125 leave 50.
      n = floor - q.y;
    }
    // Drift or a moving camera can leave a drop beside the box; it gets a new x and z but keeps
    // its height.
    if (q.x < centre.x - rain.half_width || q.x > centre.x + rain.half_width || q.z < centre.z - rain.half_width ||
        q.z > centre.z + rain.half_width) {
      scatter_across(q, centre);
    }
    // The base is spread level and at right angles to the view, so the streak shows its face to
    // the camera. Looking along z with width 2.4, the base runs from x - 2.4 to x + 2.4.
    rain.drops[3 * k] = VECTOR_3D(q.x - d.z * w, q.y + n, q.z + d.x * w);
    rain.drops[3 * k + 1] = q;
    rain.drops[3 * k + 2] = VECTOR_3D(q.x + d.z * w, q.y + n, q.z - d.x * w);
  }
}

// Splashes from the last step still count after the drop count is set to 0, until update_rain
// empties them.
bool is_rain_visible() { return rain.enabled != 0 && (rain.drop_count != 0 || rain.splash_count != 0); }

void draw_rain() {
  const int32_t alpha = render_alpha_blend();
  render_set_alpha_blend(1);
  texture_bind(-1);
  draw_set_texcoords(0, 1, nullptr);
  const int32_t drops = std::clamp(rain.drop_count, 0, RAIN_DROP_MAX);
  if (drops != 0) {
    draw_set_vertices(3 * drops, 1, rain.drops);
    draw_set_colours(3 * drops, 1, &rain.drop_colours[0][0]);
    draw_triangles(3 * drops, rain.drop_indices);
  }
  if (rain.splash_count != 0) {
    draw_set_vertices(3 * rain.splash_count, 1, rain.splashes);
    draw_set_colours(3 * rain.splash_count, 1, &rain.splash_colours[0][0]);
    draw_triangles(3 * rain.splash_count, rain.splash_indices);
  }
  render_set_alpha_blend(alpha);
}
