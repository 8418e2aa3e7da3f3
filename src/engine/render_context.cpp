/*
 * Fills a lighting state with its starting values and later derives from it the list of enabled
 * lights and their unit vectors. The defaults must run first, as the update reads the enabled
 * flags. The list runs through pointers into the state itself, so a copied state would still point
 * into the original.
 */
#include "engine/render_context.h"

#include <cmath>
#include <cstring>

namespace {

void set4(float* out, float a, float b, float c, float d) {
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = d;
}

// A vector of length 0.0001 or less leaves out as it was, which avoids dividing by zero; 0, 3, 4
// becomes 0, 0.6, 0.8.
void normalise_if_long(const float* in, float* out) {
  const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  if (length <= 0.0001f) return;
  out[0] = in[0] / length;
  out[1] = in[1] / length;
  out[2] = in[2] / length;
}

}  // namespace

void render_context_defaults(GL_LIGHTING_STATE& s) {
  // Whatever is not set below stays zero, including the enabled flags and the list head.
  std::memset(&s, 0, sizeof s);
  for (int32_t n = 0; n < 8; ++n) {
    GL_LIGHT& l = s.lights[n];
    set4(l.ambient, 0, 0, 0, 1);
    if (n == 0) {
      set4(l.diffuse, 1, 1, 1, 1);
      set4(l.specular, 1, 1, 1, 1);
    } else {
      set4(l.diffuse, 0, 0, 0, 1);
      set4(l.specular, 0, 0, 0, 1);
    }
    set4(l.position, 0, 0, 1, 0);
    l.spot_direction[0] = 0;
    l.spot_direction[1] = 0;
    l.spot_direction[2] = -1;
    l.spot_exponent = 0;
    l.spot_cutoff = 180;
    l.cos_cutoff = -1;
    l.constant_attenuation = 1;
    l.direction[2] = 1;
    l.spot_axis[2] = -1;
  }
  set4(s.model_ambient, 0.2f, 0.2f, 0.2f, 1.0f);
  for (GL_MATERIAL& m : s.materials) {
    set4(m.ambient, 0.2f, 0.2f, 0.2f, 1);
    set4(m.diffuse, 0.8f, 0.8f, 0.8f, 1);
    set4(m.specular, 0, 0, 0, 1);
    set4(m.emission, 0, 0, 0, 1);
    m.diffuse_index = 1;
    m.specular_index = 1;
  }
  s.shade_model = GL_SHADE_SMOOTH;
  s.colour_material_face = GL_FRONT_AND_BACK;
  s.colour_material_mode = GL_AMBIENT_AND_DIFFUSE;
}

void render_context_update_lights(GL_LIGHTING_STATE& s) {
  // link is the pointer to fill next: first the list head, then the next field of the last enabled
  // light, so array order is kept and an empty list needs no special case.
  GL_LIGHT** link = &s.enabled_lights;
  for (GL_LIGHT& l : s.lights) {
    if (l.enabled == 0) continue;
    *link = &l;
    link = &l.next;
    normalise_if_long(l.position, l.direction);
    normalise_if_long(l.spot_direction, l.spot_axis);
  }
  *link = nullptr;
}
