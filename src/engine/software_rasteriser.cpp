/*
 * Paints textured, flat or darkened triangles and quads into a 16-bit target. A triangle draw
 * first rebuilds the shared buffers: triples are clipped where needed, culled by facing, given a
 * depth key and sorted. It then walks the sorted list backwards, turning each triangle into left
 * and right span ends per row and filling between them. Quads skip the buffers and the sort, and
 * take their pages from a separate slot table that must be filled before the draw. The buffers,
 * span tables and histogram are file-wide state, so two draws must not overlap.
 */
#include "engine/software_rasteriser.h"

#include <algorithm>
#include <cmath>

#include "engine/clip_polygon.h"
#include "engine/draw_interface.h"
#include "engine/texture_manager.h"

namespace {

// The same value as SOFTWARE_KEY_TEXEL, which the page maker writes; the two must change together
// or transparent texels would be painted.
constexpr uint16_t KEY_TEXEL = 0x3716;
constexpr int32_t SOFTWARE_CLIP_MASK = 0x3BF;     // position, w, u, v, r, g, b
constexpr int32_t PERSPECTIVE_CLIP_MASK = 0x3F;   // position, w, u, v
// A draw of 5,000 indices: 1,666 triples, each fanning into at most 7 triangles.
constexpr size_t RESERVED_TRIANGLES = 11662;

enum class SETUP { GENERIC, PERSPECTIVE };
// A template argument of the fillers, so the choice of mode costs nothing per pixel. KEYED and
// TINTED also serve the quads.
enum class FILL { TEXTURED, KEYED, FLAT, MASKED, DARKEN, PERSPECTIVE, TINTED };

RASTER_BUFFERS make_buffers() {
  RASTER_BUFFERS b;
  // Clearing a vector keeps its capacity, so draws up to this size need no further allocation;
  // larger ones still grow.
  b.vertices.reserve(RESERVED_TRIANGLES * 3);
  b.pages.reserve(RESERVED_TRIANGLES);
  b.keyed.reserve(RESERVED_TRIANGLES);
  b.depth_keys.reserve(RESERVED_TRIANGLES);
  b.order.reserve(RESERVED_TRIANGLES);
  return b;
}
RASTER_BUFFERS buffers = make_buffers();
// One counter for each possible 16-bit key, so the widest key range still fits.
std::vector<uint32_t> histogram(65536);
std::vector<uint16_t*> quad_pages;

// One row's two edge entries; u and v are 16.16 texels.
struct SPAN_END {
  int32_t x;
  int64_t u, v;
};
// Indexed by target row and reused by every polygon. A closed outline crosses each of its rows at
// least once downwards and once upwards, so both entries of a row are rewritten before the row is
// filled, and nothing from the previous polygon shows through.
SPAN_END left_ends[RASTER_SPAN_ROWS];
SPAN_END right_ends[RASTER_SPAN_ROWS];

// A converted corner: whole pixels and texels (the perspective mode keeps 1/w, u/w, v/w).
struct CORNER {
  int32_t x, y;
  int64_t u, v;
  float ow, uw, vw;
};

// Nearest integer (ties to even), kept well inside the integer range; NaN gives 0.
int64_t round_bounded(float value, float limit) {
  // A NaN passes through the clamp unchanged, and converting it to an integer would be undefined.
  if (!(value == value)) return 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(value, -limit, limit)));
}
// 2 to the 24th: floats hold whole numbers exactly up to here, and the 16.16 products made from
// them stay far inside 64 bits.
constexpr float PIXEL_LIMIT = 16777216.0f;
constexpr float TEXEL_LIMIT = 2147483648.0f;

struct CLIP_AREA {
  int32_t columns, rows;
};
// Rows are capped at the length of the span tables, so a target taller than 1200 rows is painted
// only in its first 1200. Negative sizes count as empty.
CLIP_AREA clip_area(const RASTER_TARGET& t) {
  return {std::max(t.width, 0), std::clamp(t.height, 0, RASTER_SPAN_ROWS)};
}

CORNER convert_affine(const RASTER_VERTEX& v) {
  CORNER c{};
  c.x = static_cast<int32_t>(round_bounded(v.x, PIXEL_LIMIT));
  c.y = static_cast<int32_t>(round_bounded(v.y, PIXEL_LIMIT));
  // Texture position 1.0 becomes texel 256, one past the last; the affine fill starts one step in
  // from the right end, so a rising u still ends inside the page.
  c.u = round_bounded(v.u * 256.0f, TEXEL_LIMIT);
  c.v = round_bounded(v.v * 256.0f, TEXEL_LIMIT);
  return c;
}

// Here v.z holds the clip w, and a zero w is replaced by 1 to avoid dividing by it. The scale is
// 255 rather than 256 because this mode samples the right end itself, where texel 256 would wrap
// to column 0.
CORNER convert_perspective(const RASTER_VERTEX& v) {
  CORNER c{};
  c.x = static_cast<int32_t>(round_bounded(v.x, PIXEL_LIMIT));
  c.y = static_cast<int32_t>(round_bounded(v.y, PIXEL_LIMIT));
  const float w = v.z != 0.0f ? v.z : 1.0f;
  c.ow = 1.0f / w;
  c.uw = v.u * 255.0f / w;
  c.vw = v.v * 255.0f / w;
  return c;
}

int32_t bounded_column(int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, -(1 << 30), 1 << 30)); }

// An edge ordered top to bottom: edges running down (start y not above end y) give the right end
// of each row, the others the left. first .. last - 1 are its rows inside the target.
struct EDGE {
  SPAN_END* table;
  const CORNER* a;
  const CORNER* b;
  int64_t dy, dx;
  int32_t first, last;
};

// Returns false for a level edge, which covers no row and would divide by zero. The end row is
// left out, so an edge from y 10 to 14 covers rows 10 to 13 and a polygon starting at row 14 does
// not paint over it.
bool order_edge(const CORNER& from, const CORNER& to, int32_t rows, EDGE* e) {
  const bool down = from.y <= to.y;
  e->table = down ? right_ends : left_ends;
  e->a = down ? &from : &to;
  e->b = down ? &to : &from;
  if (e->a->y == e->b->y) return false;
  e->dy = static_cast<int64_t>(e->b->y) - e->a->y;
  // Columns per row in 16.16. From (10, 0) to (13, 2) the step is 98304, or 1.5 columns, so row 1
  // lies at 11.5 and the later shift floors it to column 11.
  e->dx = ((static_cast<int64_t>(e->b->x) - e->a->x) * 65536) / e->dy;
  e->first = std::max(e->a->y, 0);
  e->last = std::min(e->b->y, rows);
  return true;
}

int64_t edge_x(const EDGE& e, int64_t i) { return static_cast<int64_t>(e.a->x) * 65536 + e.dx * i; }

void walk_edge_affine(const CORNER& from, const CORNER& to, int32_t rows) {
  EDGE e;
  if (!order_edge(from, to, rows, &e)) return;
  const CORNER& a = *e.a;
  const int64_t du = ((e.b->u - a.u) * 65536) / e.dy;
  const int64_t dv = ((e.b->v - a.v) * 65536) / e.dy;
  for (int32_t row = e.first; row < e.last; ++row) {
    // Counted from the edge's true start, even above the target: an edge starting at y -5 enters
    // row 0 with i at 5, so clipping does not bend it.
    const int64_t i = row - a.y;
    e.table[row] = {bounded_column(edge_x(e, i) >> 16), a.u * 65536 + du * i, a.v * 65536 + dv * i};
  }
}

// Interpolates 1/w, u/w and v/w, which are linear on screen, and divides them back at each row's
// end. Between w 1 with texel 0 and w 3 with texel 255, the halfway row gets 42.5 / 0.667, about
// texel 64, not 127. Only the span ends are corrected; the pixels between them are stepped
// linearly.
void walk_edge_perspective(const CORNER& from, const CORNER& to, int32_t rows) {
  EDGE e;
  if (!order_edge(from, to, rows, &e)) return;
  const CORNER& a = *e.a;
  const float step = 1.0f / static_cast<float>(e.dy);
  const float dow = (e.b->ow - a.ow) * step, duw = (e.b->uw - a.uw) * step, dvw = (e.b->vw - a.vw) * step;
  for (int32_t row = e.first; row < e.last; ++row) {
    const int64_t i = row - a.y;
    const float fi = static_cast<float>(i);
    const float ow = a.ow + dow * fi;
    const float inverse = ow != 0.0f ? 65536.0f / ow : 0.0f;
    e.table[row] = {bounded_column(edge_x(e, i) >> 16), round_bounded((a.uw + duw * fi) * inverse, 1e15f),
                    round_bounded((a.vw + dvw * fi) * inverse, 1e15f)};
  }
}

inline uint16_t texel_at(const uint16_t* page, int64_t u, int64_t v) {
  // The masks wrap coordinates, so the page repeats: texel 256 reads column 0 and texel -1 reads
  // column 255.
  return page[((v >> 16) & 255) * 256 + ((u >> 16) & 255)];
}

// What the span fillers need of the primitive.
struct PAINT {
  const uint16_t* page;
  bool keyed;
  uint16_t colour;  // already in the back buffer's format
  uint16_t half_mask;
};

// Pixels left .. right - 1 of one row, stepped from the right end, clipped to the columns.
template <FILL MODE>
void fill_span(uint16_t* row, const SPAN_END& l, const SPAN_END& r, int32_t columns, const PAINT& p) {
  // A polygon wound anticlockwise on screen swaps its left and right ends and so paints nothing.
  // This is the only facing test the quads get.
  if (l.x >= r.x) return;
  const int64_t width = static_cast<int64_t>(r.x) - l.x;
  // The change per column moving left, taken over the whole span before clipping so that the
  // target's edges do not alter the slope.
  const int64_t du = (l.u - r.u) / width, dv = (l.v - r.v) / width;
  const int32_t begin = std::max(l.x, 0), end = std::min(r.x, columns);
  if (begin >= end) return;
  // The affine modes sample the pixel at right - 1 one step in from the right end; the
  // perspective mode samples it at the right end itself.
  const int64_t skipped = static_cast<int64_t>(r.x) - end + (MODE == FILL::PERSPECTIVE ? 0 : 1);
  int64_t u = r.u + du * skipped, v = r.v + dv * skipped;
  for (int32_t x = end - 1; x >= begin; --x, u += du, v += dv) {
    uint16_t& pixel = row[x];
    if constexpr (MODE == FILL::TEXTURED) {
      const uint16_t t = texel_at(p.page, u, v);
      if (!p.keyed || t != KEY_TEXEL) pixel = t;
    } else if constexpr (MODE == FILL::KEYED) {
      const uint16_t t = texel_at(p.page, u, v);
      if (t != KEY_TEXEL) pixel = t;
    } else if constexpr (MODE == FILL::PERSPECTIVE) {
      pixel = texel_at(p.page, u, v);
    } else if constexpr (MODE == FILL::FLAT) {
      pixel = p.colour;
    } else if constexpr (MODE == FILL::MASKED || MODE == FILL::TINTED) {
      if (texel_at(p.page, u, v) != KEY_TEXEL) pixel = p.colour;
    } else {
      // Halves all three channels at once; the mask drops the bit each channel shifts into its
      // neighbour. With a 5-6-5 mask of 0x7BEF, white 0xFFFF becomes 0x7BEF.
      pixel = static_cast<uint16_t>((pixel >> 1) & p.half_mask);
    }
  }
}

constexpr bool reads_page(FILL mode) { return mode != FILL::FLAT && mode != FILL::DARKEN; }

// Walks the corners' edges in order (the last back to the first) and fills the rows they cover.
template <FILL MODE>
void paint_polygon(const RASTER_VERTEX* vertices, int32_t corners, const PAINT& paint, const RASTER_TARGET& target) {
  const CLIP_AREA area = clip_area(target);
  // Room for a quad, so corners may not exceed 4.
  CORNER c[4];
  int32_t top = 0, bottom = 0;
  for (int32_t i = 0; i < corners; ++i) {
    c[i] = MODE == FILL::PERSPECTIVE ? convert_perspective(vertices[i]) : convert_affine(vertices[i]);
    if (i == 0 || c[i].y < top) top = c[i].y;
    if (i == 0 || c[i].y > bottom) bottom = c[i].y;
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, area.rows);
  if (top >= bottom || area.columns == 0) return;
  for (int32_t i = 0; i < corners; ++i) {
    const CORNER& to = c[(i + 1) % corners];
    if constexpr (MODE == FILL::PERSPECTIVE) {
      walk_edge_perspective(c[i], to, area.rows);
    } else {
      walk_edge_affine(c[i], to, area.rows);
    }
  }
  for (int32_t y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch));
    fill_span<MODE>(row, left_ends[y], right_ends[y], area.columns, paint);
  }
}

PAINT paint_of(const RASTER_TARGET& target, const uint16_t* page, bool keyed, uint32_t colour) {
  return {page, keyed, static_cast<uint16_t>(raster_convert_colour(colour)), static_cast<uint16_t>(target.half_mask)};
}

template <FILL MODE>
void drive_spans() {
  const RASTER_TARGET& target = raster_target();
  if (target.ready == 0 || target.pixels == nullptr) return;
  // The order is by ascending key, so going backwards paints the largest w first. Among equal keys
  // the triangle submitted first is painted last and ends up on top.
  for (int32_t i = buffers.triangle_count - 1; i >= 0; --i) {
    const int32_t t = buffers.order[static_cast<size_t>(i)];
    const uint16_t* page = buffers.pages[static_cast<size_t>(t)];
    if (reads_page(MODE) && page == nullptr) continue;  // a row without a page
    const RASTER_VERTEX* v = &buffers.vertices[static_cast<size_t>(t) * 3];
    paint_polygon<MODE>(v, 3, paint_of(target, page, buffers.keyed[static_cast<size_t>(t)] != 0, v[0].colour), target);
  }
}

// Negative area (the sign bit, so -0.0 too) faces away, as on the hardware path.
bool faces_away(float xa, float ya, float xb, float yb, float xc, float yc) {
  // With y growing downwards, corners (0,0), (10,0), (0,10) give +100 and are kept; swapping the
  // last two gives -100 and drops the triangle.
  return std::signbit((yc - ya) * (xb - xa) - (yb - ya) * (xc - xa));
}

// The average w cut to a whole number, so 11.2 and 11.9 share key 11. Zero, negative and NaN
// averages give 0, and large ones stop at 65535.
uint16_t depth_key(float w0, float w1, float w2) {
  const float average = (w0 + w1 + w2) / 3.0f;
  if (!(average > 0.0f)) return 0;
  return static_cast<uint16_t>(std::min(average, 65535.0f));
}

// Red in bits 0-7, as the span fillers read it, so both renderers show the same colours.
uint32_t pack_colour(const uint8_t* rgba) {
  return static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[2]) << 16 |
         static_cast<uint32_t>(rgba[1]) << 8 | static_cast<uint32_t>(rgba[0]);
}

struct TRIPLE_SOURCE {
  uint16_t* page;
  uint8_t keyed;
};

TRIPLE_SOURCE source_of_triple(int32_t k) {
  const int32_t* texels = raster_texels();
  // Without a texture table the triangle has no page, and only the flat and darken fills will
  // paint it.
  if (texels == nullptr) return {nullptr, 0};
  const int32_t row = texels[k];
  return {texture_texels(row), static_cast<uint8_t>(texture_is_keyed(row))};
}

// Adds one entry to every per-triangle vector and three vertices, which keeps triangle t, its
// page, flag and key at matching positions.
void store_triangle(const RASTER_VERTEX& a, const RASTER_VERTEX& b, const RASTER_VERTEX& c, uint16_t key,
                    const TRIPLE_SOURCE& source) {
  buffers.vertices.push_back(a);
  buffers.vertices.push_back(b);
  buffers.vertices.push_back(c);
  buffers.pages.push_back(source.page);
  buffers.keyed.push_back(source.keyed);
  buffers.depth_keys.push_back(key);
  ++buffers.triangle_count;
}

void clear_buffers() {
  buffers.vertices.clear();
  buffers.pages.clear();
  buffers.keyed.clear();
  buffers.depth_keys.clear();
  buffers.order.clear();
  buffers.triangle_count = 0;
}

template <SETUP KIND>
RASTER_VERTEX vertex_of(const GL_CONTEXT* gl, uint32_t i) {
  RASTER_VERTEX v;
  v.x = gl->window[i][0];
  v.y = gl->window[i][1];
  v.z = KIND == SETUP::PERSPECTIVE ? gl->clip[i][3] : gl->window[i][2];
  v.u = gl->texcoords[i][0];
  v.v = gl->texcoords[i][1];
  return v;
}

template <SETUP KIND>
void set_up_clipped(const GL_CONTEXT* gl, const uint32_t* corner, const TRIPLE_SOURCE& source) {
  CLIP_POLYGON polygon;
  polygon.count = 3;
  polygon.attribute_mask = KIND == SETUP::PERSPECTIVE ? PERSPECTIVE_CLIP_MASK : SOFTWARE_CLIP_MASK;
  for (int32_t n = 0; n < 3; ++n) {
    float* out = polygon.vertices[n];
    const uint32_t i = corner[n];
    // Clipping works on clip coordinates, so the division by w and the viewport mapping are done
    // again below for the resulting corners.
    for (int32_t a = 0; a < 4; ++a) out[CLIP_X + a] = gl->clip[i][a];
    out[CLIP_U] = gl->texcoords[i][0];
    out[CLIP_V] = gl->texcoords[i][1];
  }
  if (clip_polygon(&polygon) != CLIP_RESULT_CLIPPED || polygon.count < 3) return;
  RASTER_VERTEX fan[CLIP_POLYGON_MAX_VERTICES];
  for (int32_t n = 0; n < polygon.count; ++n) {
    const float* p = polygon.vertices[n];
    const float w = p[CLIP_W];
    fan[n].x = p[CLIP_X] / w * gl->viewport_scale_x + gl->viewport_offset_x;
    fan[n].y = p[CLIP_Y] / w * gl->viewport_scale_y + gl->viewport_offset_y;
    fan[n].z = KIND == SETUP::PERSPECTIVE ? w : p[CLIP_Z] / w * gl->viewport_scale_z + gl->viewport_offset_z;
    fan[n].u = p[CLIP_U];
    fan[n].v = p[CLIP_V];
  }
  const int32_t last = polygon.count - 1;
  // One test serves the whole fan, because a clipped triangle stays flat and convex.
  if (faces_away(fan[0].x, fan[0].y, fan[1].x, fan[1].y, fan[last].x, fan[last].y)) return;
  // Every vertex of the clipped polygon carries the triple's first colour.
  if (KIND == SETUP::GENERIC) fan[0].colour = pack_colour(gl->lit_colours[corner[0]]);
  // Five corners give triangles 0-1-2, 0-2-3 and 0-3-4. All start at corner 0, which holds the
  // colour, and each gets its own depth key.
  for (int32_t n = 1; n < last; ++n) {
    const uint16_t key = depth_key(polygon.vertices[0][CLIP_W], polygon.vertices[n][CLIP_W], polygon.vertices[n + 1][CLIP_W]);
    store_triangle(fan[0], fan[n], fan[n + 1], key, source);
  }
}

template <SETUP KIND>
void set_up(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices) {
  // Cleared before the argument checks, so a refused call leaves no triangles of the previous draw
  // to paint.
  clear_buffers();
  if (gl == nullptr || indices == nullptr) return;
  // One or two left-over indices are ignored: 8 indices make 2 triples. Skipped triples still
  // advance k, which keeps the texture lookup in step.
  for (int32_t k = 0; 3 * k + 2 < index_count; ++k) {
    const uint32_t* corner = indices + 3 * k;
    const uint32_t a = corner[0], b = corner[1], c = corner[2];
    if (a >= GL_MAX_VERTICES || b >= GL_MAX_VERTICES || c >= GL_MAX_VERTICES) continue;
    TRIPLE_SOURCE source = source_of_triple(k);
    if (KIND == SETUP::PERSPECTIVE) source.keyed = 0;
    if ((gl->clip_codes[a] | gl->clip_codes[b] | gl->clip_codes[c]) != 0) {
      set_up_clipped<KIND>(gl, corner, source);
      continue;
    }
    if (faces_away(gl->window[a][0], gl->window[a][1], gl->window[b][0], gl->window[b][1], gl->window[c][0],
                   gl->window[c][1])) {
      continue;
    }
    RASTER_VERTEX first = vertex_of<KIND>(gl, a);
    if (KIND == SETUP::GENERIC) first.colour = pack_colour(gl->lit_colours[a]);
    store_triangle(first, vertex_of<KIND>(gl, b), vertex_of<KIND>(gl, c),
                   depth_key(gl->clip[a][3], gl->clip[b][3], gl->clip[c][3]), source);
  }
  if (buffers.triangle_count > 0) sort_by_depth(buffers.depth_keys.data(), buffers.triangle_count);
}

template <SETUP KIND, FILL MODE>
void triangles(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices) {
  set_up<KIND>(gl, index_count, indices);
  if (buffers.triangle_count > 0) drive_spans<MODE>();
}

// Groups of three would be read as groups of four: set up, draw nothing.
void triangles_refused(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices) {
  set_up<SETUP::GENERIC>(gl, index_count, indices);
}

template <FILL MODE>
void draw_quads(const RASTER_VERTEX* vertices, int32_t vertex_count) {
  const RASTER_TARGET& target = raster_target();
  if (target.ready == 0 || target.pixels == nullptr || vertices == nullptr) return;
  // Quads are painted at once in the order given. Ten vertices make 2 quads, and a quad whose page
  // slot is missing or null is skipped.
  for (int32_t q = 0; 4 * q + 3 < vertex_count; ++q) {
    const uint16_t* page = static_cast<size_t>(q) < quad_pages.size() ? quad_pages[static_cast<size_t>(q)] : nullptr;
    if (page == nullptr) continue;
    const RASTER_VERTEX* v = vertices + 4 * q;
    paint_polygon<MODE>(v, 4, paint_of(target, page, true, v[0].colour), target);
  }
}

}  // namespace

const RASTER_BUFFERS& raster_buffers() { return buffers; }

GL_TRIANGLE_ROUTINE raster_triangle_routine(int32_t mode) {
  switch (mode) {
    case 0: return triangles<SETUP::GENERIC, FILL::TEXTURED>;
    // The two perspective parts belong together: this fill reads w from z, which only the
    // perspective setup stores there.
    case 1: return triangles<SETUP::PERSPECTIVE, FILL::PERSPECTIVE>;
    case 2: return triangles<SETUP::GENERIC, FILL::KEYED>;
    case 3: return triangles<SETUP::GENERIC, FILL::FLAT>;
    case 4: return triangles<SETUP::GENERIC, FILL::MASKED>;
    case 5: return triangles<SETUP::GENERIC, FILL::DARKEN>;
    case 6:
    case 7: return triangles_refused;
    default: return nullptr;
  }
}

void sort_by_depth(const uint16_t* keys, int32_t count) {
  buffers.order.assign(static_cast<size_t>(std::max(count, 0)), 0);
  if (count <= 0 || keys == nullptr) return;
  const auto [low, high] = std::minmax_element(keys, keys + count);
  // Counting from the lowest key limits the work to the range in use. Keys 5, 3, 5 give counts 1,
  // 0, 2 and running totals 1, 1, 3; placing them from last to first yields the order 1, 0, 2,
  // with equal keys still in sequence.
  const size_t range = static_cast<size_t>(*high - *low) + 1;
  std::fill(histogram.begin(), histogram.begin() + static_cast<std::ptrdiff_t>(range), 0u);
  for (int32_t i = 0; i < count; ++i) ++histogram[keys[i] - *low];
  for (size_t k = 1; k < range; ++k) histogram[k] += histogram[k - 1];
  for (int32_t i = count - 1; i >= 0; --i) buffers.order[--histogram[keys[i] - *low]] = i;
}

uint16_t** raster_quad_pages(int32_t count) {
  // The table only grows, and growth may move it, so a pointer from an earlier call can go stale.
  // Slots keep their old page until overwritten.
  if (count > 0 && quad_pages.size() < static_cast<size_t>(count)) quad_pages.resize(static_cast<size_t>(count), nullptr);
  return quad_pages.data();
}

void raster_draw_quads(const RASTER_VERTEX* vertices, int32_t vertex_count) { draw_quads<FILL::KEYED>(vertices, vertex_count); }

void raster_draw_quads_tinted(const RASTER_VERTEX* vertices, int32_t vertex_count) {
  draw_quads<FILL::TINTED>(vertices, vertex_count);
}

uint32_t raster_convert_colour(uint32_t colour) {
  const RASTER_TARGET& t = raster_target();
  const auto channel = [](uint32_t value, int32_t scale, int32_t shift) {
    // Dividing by the scale cuts 8 bits to the channel's width: with scale 8 and shift 11, red 255
    // becomes 31 and then 0xF800. A scale of zero or less counts as 1.
    return (value / static_cast<uint32_t>(scale > 0 ? scale : 1)) << (shift & 31);
  };
  return channel(colour & 0xFF, t.red_scale, t.red_shift) | channel((colour >> 8) & 0xFF, t.green_scale, t.green_shift) |
         channel((colour >> 16) & 0xFF, t.blue_scale, t.blue_shift);
}
