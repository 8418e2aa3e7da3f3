// The software renderer's triangles and quads: each draw's triangles are sorted by depth and
// painted far to near into the 16-bit back buffer (no depth buffer), affine-textured per span from
// 256 by 256 texel pages, in one of eight fill modes. The 2D library draws sprites and text with
// the two quad routines.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/transform_layer.h"

// The layout of a transformed-and-lit vertex. colour: alpha in bits 24-31, red in bits 0-7, green
// in 8-15, blue in 16-23; only the first vertex of a primitive carries it.
struct RASTER_VERTEX {
  float x = 0, y = 0;
  float z = 0;  // window z; the clip w in the perspective mode
  float unused = 0;
  uint32_t colour = 0;
  uint32_t unused_colour = 0;
  float u = 0, v = 0;  // 0..1 spans the page once
};

constexpr int32_t RASTER_FILL_MODES = 8;
constexpr int32_t RASTER_SPAN_ROWS = 1200;

// What one draw leaves behind; every draw rebuilds it. The buffers grow with the draw.
struct RASTER_BUFFERS {
  std::vector<RASTER_VERTEX> vertices;  // triangles in groups of 3
  std::vector<uint16_t*> pages;         // per triangle (per quad for the quad routines)
  std::vector<uint8_t> keyed;
  std::vector<uint16_t> depth_keys;
  std::vector<int32_t> order;           // triangle numbers by ascending key
  int32_t triangle_count = 0;
};
const RASTER_BUFFERS& raster_buffers();

// The triangle routine of a fill mode (null outside 0 to 7). Modes 6 and 7 would hand groups of
// three vertices to the quad routines, which read groups of four: they draw nothing.
GL_TRIANGLE_ROUTINE raster_triangle_routine(int32_t mode);

// Stable counting sort of count keys into raster_buffers().order: ascending key, equal keys in
// submission order.
void sort_by_depth(const uint16_t* keys, int32_t count);

// The quads' pages: slot q is quad q's page for the next quad draw. Room for count slots.
uint16_t** raster_quad_pages(int32_t count);
// vertex_count / 4 quads in submission order, key texels skipped; the tinted form writes the quad's
// colour (its first vertex) where the texel is not the key. Nothing when the target is not ready.
void raster_draw_quads(const RASTER_VERTEX* vertices, int32_t vertex_count);
void raster_draw_quads_tinted(const RASTER_VERTEX* vertices, int32_t vertex_count);

// A colour with red in bits 0-7, green in 8-15 and blue in 16-23 in the back buffer's format.
uint32_t raster_convert_colour(uint32_t colour);
