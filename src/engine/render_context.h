// The lighting state of the transform layer's context: eight lights, the light model and the front
// and back materials, with the fixed-function defaults a new context starts from. Nothing in the
// program switches lighting on, so the per-vertex lighting stage is not built; the switches and
// the enabled-light list are kept so the state reads as a full context.
#pragma once
#include <cstdint>

struct GL_LIGHT {
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float position[4];  // eye space; w = 0 is a directional light
  float spot_direction[3];
  float spot_exponent;
  float spot_cutoff;
  float cos_cutoff;
  float constant_attenuation, linear_attenuation, quadratic_attenuation;
  uint8_t enabled;
  GL_LIGHT* next;  // enabled-light list
  float direction[3];
  float spot_axis[3];
  float spot_table[512][2];
};

struct GL_MATERIAL {
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float emission[4];
  float shininess;
  float ambient_index, diffuse_index, specular_index;
  float shininess_table[200];
};

constexpr int32_t GL_SHADE_SMOOTH = 0x1D01;
constexpr int32_t GL_FRONT_AND_BACK = 0x0408;
constexpr int32_t GL_AMBIENT_AND_DIFFUSE = 0x1602;

struct GL_LIGHTING_STATE {
  GL_LIGHT lights[8];
  GL_LIGHT* enabled_lights;
  float model_ambient[4];
  uint8_t local_viewer;
  uint8_t two_sided;
  GL_MATERIAL materials[2];  // front, back
  int32_t shade_model;
  int32_t colour_material_face;
  int32_t colour_material_mode;
};

void render_context_defaults(GL_LIGHTING_STATE& state);
// Rebuilds the enabled-light list and the normalised light vectors (every frame begin while
// lighting is on).
void render_context_update_lights(GL_LIGHTING_STATE& state);
