// What the CPU 3D device hands from a draw call to the band workers: a texture converted once into
// the layout the pixel loop reads, the states of a draw worked out once (with the span routine
// chosen for them), and each triangle set up once. Every value is the one the per-pixel rule would
// compute, so a pixel comes out the same whoever draws it and in whichever band.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace platform {

// A texture as ARGB words (as pixel_to_argb gives them), as the four channels over 255 in float
// (r, g, b, a per texel), and as its own values (for the key test).
struct DEVICE_TEXELS {
  int32_t width = 0, height = 0;
  bool power_of_two = false;  // wrap by mask
  std::vector<uint32_t> argb;
  std::vector<float> unit;
  std::vector<uint32_t> raw;
};

// Where a stage's colour or alpha comes from: texture, diffuse, or a product of two of them.
enum STAGE_SOURCE : uint8_t { SOURCE_TEXTURE, SOURCE_DIFFUSE, SOURCE_TEXTURE_TEXTURE, SOURCE_TEXTURE_DIFFUSE,
                              SOURCE_DIFFUSE_DIFFUSE };

// A blend factor as c0 + c1 * source + c2 * source alpha + c3 * destination + c4 * destination
// alpha (one of c1..c4 at most is non-zero, so the sum is the factor to the last bit), or the
// saturated source alpha.
struct BLEND_FORM {
  float c[5] = {1, 0, 0, 0, 0};
  bool saturated = false;
};

struct RASTER_STATE;
struct RASTER_TRIANGLE;
// Draws rows y0..y1 of a triangle.
using ROWS_ROUTINE = void (*)(const RASTER_STATE& state, const RASTER_TRIANGLE& triangle, int32_t y0, int32_t y1);

struct RASTER_STATE {
  // Render target and z-buffer rows.
  uint8_t* colour = nullptr;
  int32_t colour_pitch = 0;
  PIXEL_LAYOUT layout;
  uint8_t* z = nullptr;  // null: no depth test
  int32_t z_pitch = 0;
  int32_t z_bytes = 0;  // per z word
  int32_t row_words = 0;  // words of a row in the target (and the z-buffer)
  uint32_t z_max = 0xFFFF;
  float z_scale = 65535.0f;
  bool z_write = false;
  bool z_less_equal = false;  // the compare function is less-or-equal
  // Compare functions as masks (all ones where that outcome passes).
  uint32_t z_less = 0, z_equal = 0, z_greater = 0;
  bool alpha_test = false;
  uint32_t alpha_less = 0, alpha_equal = 0, alpha_greater = 0;
  uint32_t alpha_reference = 0;
  // Texture of stage 0 (its converted copy, held by the queue), as plain pointers: the span
  // routines touch no container.
  const DEVICE_TEXELS* texels = nullptr;
  const uint32_t* texel_argb = nullptr;
  const float* texel_unit = nullptr;
  const uint32_t* texel_raw = nullptr;
  int32_t texels_wide = 0, texels_high = 0;
  bool texels_power_of_two = false;
  float texture_width = 0, texture_height = 0;
  bool perspective = true;
  bool bilinear = false;
  bool key_on = false;
  uint32_t key = 0;
  bool flat = false;
  STAGE_SOURCE colour_source = SOURCE_TEXTURE_DIFFUSE;
  STAGE_SOURCE alpha_source = SOURCE_TEXTURE;
  bool blend = false;
  BLEND_FORM source_colour, source_alpha, destination_colour, destination_alpha;
  // Bounding-box limits: the viewport inside the target.
  int32_t clip_left = 0, clip_top = 0, clip_right = -1, clip_bottom = -1;
  // Span routines: the float pipeline for any triangle, and (when the states allow it) the byte
  // pipeline for a triangle of one colour.
  ROWS_ROUTINE rows = nullptr;
  ROWS_ROUTINE rows_one_colour = nullptr;
};

struct RASTER_TRIANGLE {
  uint32_t state = 0;  // into the queue's states
  ROWS_ROUTINE rows = nullptr;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Vertices a, b, c (wound so the area is positive) and the three edges: edge i runs from
  // vertex i + 1 to vertex i + 2 and weighs vertex i.
  double x[3] = {}, y[3] = {};
  double area = 0, inverse_area = 0;
  double edge_x[3] = {}, edge_y[3] = {};
  double edge_slope[3] = {};  // edge_x / edge_y: how far the edge moves along a row per row (a guess only)
  // How far a guessed crossing may be trusted from a pixel centre: many times what rounding can
  // move it for any crossing inside the target.
  double span_margin = 0;
  bool top_left[3] = {};
  float z[3] = {}, rhw[3] = {}, u[3] = {}, v[3] = {};
  float colour[3][4] = {};  // r, g, b, a in 0..1
  uint32_t argb = 0;        // vertex a's colour (the flat colour)
  // Every pixel's depth value when the three depths give the same one.
  bool z_constant = false;
  uint32_t z_value = 0;
};

// Lanes of the span routines draws set up from now on: 8 where the processor has AVX2, else 4.
// Tests ask for 4 to check that build on such a processor too.
int32_t raster_lanes();
void raster_use_narrow_lanes(bool narrow);
// The span routines for a draw's states: `rows` always, `rows_one_colour` when a triangle of one
// colour can take the byte pipeline (null otherwise).
void raster_choose_rows(RASTER_STATE* state);

}  // namespace platform
