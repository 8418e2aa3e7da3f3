/*
 * Sets up the light table and answers queries on it in two ways: get_light_direction counts
 * through the list of lit rows, while the level getters read the row named by current_light.
 * init_lights must run first, as it fills both.
 */
#include "presentation/scene_lights.h"

#include <cmath>

SCENE_LIGHT_TABLE scene_lights;

void init_lights() {
  // Only the on bit is cleared; a row's levels, vector and other flags survive.
  for (SCENE_LIGHT& row : scene_lights.rows) row.flags &= ~SCENE_LIGHT_ON;
  SCENE_LIGHT& sun = scene_lights.rows[0];
  sun.flags |= SCENE_LIGHT_ON | SCENE_LIGHT_DIRECTIONAL;
  sun.level = 75;
  sun.diffuse = 160;
  sun.ambient = 95;
  // The length of (-1, -1.5, 1) is the root of 4.25, so the stored direction has length 1.
  sun.vector = VECTOR_3D(-1.0f, -1.5f, 1.0f) / std::sqrt(4.25f);
  scene_lights.current_light = 0;
  // The count follows the rows that are on, so a second light is counted too.
  scene_lights.light_count = 0;
  for (int32_t i = 0; i < SCENE_LIGHT_ROWS; ++i) {
    if ((scene_lights.rows[i].flags & SCENE_LIGHT_ON) != 0) scene_lights.active_lights[scene_lights.light_count++] = i;
  }
}

int32_t get_light_count() { return scene_lights.light_count; }

int32_t get_light_direction(int32_t index, VECTOR_3D& out) {
  if (index < 0 || index >= scene_lights.light_count) return -1;
  const SCENE_LIGHT& light = scene_lights.rows[scene_lights.active_lights[index]];
  out = light.vector;
  return (light.flags & SCENE_LIGHT_DIRECTIONAL) != 0 ? 1 : 0;
}

void get_light(uint8_t& diffuse, uint8_t& ambient, VECTOR_3D& out) {
  const SCENE_LIGHT& light = scene_lights.rows[scene_lights.current_light];
  diffuse = light.diffuse;
  ambient = light.ambient;
  out = light.vector;
}

void get_light_levels(uint8_t& diffuse, uint8_t& ambient, VECTOR_3D& out) {
  const SCENE_LIGHT& light = scene_lights.rows[scene_lights.current_light];
  // With ambient 95 and diffuse 160, 57 moves and 38 stays, giving a diffuse level of 217. The sum
  // is taken in a wider type so that it is capped at 255 instead of wrapping.
  const long moved = std::lround(light.ambient * 0.6);
  const long kept = std::lround(light.ambient * 0.4);
  const long lit = light.diffuse + moved;
  diffuse = static_cast<uint8_t>(lit > 255 ? 255 : lit);
  ambient = static_cast<uint8_t>(kept);
  out = light.vector;
}
