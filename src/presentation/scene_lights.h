// The scene's light table: the sun's direction and its two levels, set up with each venue.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

constexpr uint32_t SCENE_LIGHT_ON = 1u << 0;
constexpr uint32_t SCENE_LIGHT_DIRECTIONAL = 1u << 1;
constexpr int32_t SCENE_LIGHT_ROWS = 10;

struct SCENE_LIGHT {
  uint32_t flags = 0;
  int32_t level = 0;
  uint8_t diffuse = 0;
  uint8_t ambient = 0;
  // A direction for a directional light, else a position.
  VECTOR_3D vector;
};

struct SCENE_LIGHT_TABLE {
  SCENE_LIGHT rows[SCENE_LIGHT_ROWS];
  int32_t active_lights[SCENE_LIGHT_ROWS] = {};
  int32_t light_count = 0;
  int32_t current_light = 0;
};

extern SCENE_LIGHT_TABLE scene_lights;

// Every row off, then the sun in row 0 (on, directional, diffuse 160, ambient 95).
void init_lights();
int32_t get_light_count();
// The vector of the index-th active light; the result is its directional bit (1 or 0), or -1 for an
// index outside the active lights (the vector is then left alone).
int32_t get_light_direction(int32_t index, VECTOR_3D& out);
// The current light's levels and vector unchanged (player lighting).
void get_light(uint8_t& diffuse, uint8_t& ambient, VECTOR_3D& out);
// The same with 60 per cent of the ambient level moved to the diffuse level (scenery and models).
void get_light_levels(uint8_t& diffuse, uint8_t& ambient, VECTOR_3D& out);
