/*
 * Draws triangles one pixel at a time in floating point, favouring directness over speed.
 * reference_draw_recorded puts a recorded draw's states into a REFERENCE_DEVICE,
 * reference_draw_primitive cuts the list or fan into triangles, and draw_triangle does the rest. A
 * covered pixel goes through the depth test, texture and colour key, stage operations, alpha test
 * and blending, in that order. Colour and depth are written last, so a pixel dropped on the way
 * leaves both surfaces untouched. Nothing is kept between calls.
 */
#include "platform/reference_rasteriser.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct COLOUR_F {
  float r, g, b, a;  // 0..1
};

COLOUR_F colour_from_argb(uint32_t argb) {
  return COLOUR_F{static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Colours are clamped only here, so a blend sum of 1.4 becomes 255. Adding 0.5 rounds to the
// nearest step: 0.5 gives 128.
uint32_t to_byte(float v) {
  const float c = std::clamp(v, 0.0f, 1.0f);
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

uint32_t argb_from_colour(const COLOUR_F& c) {
  return (to_byte(c.a) << 24) | (to_byte(c.r) << 16) | (to_byte(c.g) << 8) | to_byte(c.b);
}

// The incoming value is on the left and the stored or reference one on the right, so CMP_LESS
// passes a smaller depth. A function not listed passes.
bool compare(uint32_t func, uint32_t value, uint32_t reference) {
  switch (func) {
    case CMP_NEVER: return false;
    case CMP_LESS: return value < reference;
    case CMP_EQUAL: return value == reference;
    case CMP_LESS_EQUAL: return value <= reference;
    case CMP_GREATER: return value > reference;
    case CMP_NOT_EQUAL: return value != reference;
    case CMP_GREATER_EQUAL: return value >= reference;
    default: return true;
  }
}

// Works on one channel at a time, with source and dest holding that channel's values; a factor not
// listed counts as one.
float blend_factor(uint32_t factor, float source, float source_alpha, float dest, float dest_alpha) {
  switch (factor) {
    case BLEND_ZERO: return 0.0f;
    case BLEND_ONE: return 1.0f;
    case BLEND_SRC_COLOUR: return source;
    case BLEND_INV_SRC_COLOUR: return 1.0f - source;
    case BLEND_SRC_ALPHA: return source_alpha;
    case BLEND_INV_SRC_ALPHA: return 1.0f - source_alpha;
    case BLEND_DEST_ALPHA: return dest_alpha;
    case BLEND_INV_DEST_ALPHA: return 1.0f - dest_alpha;
    case BLEND_DEST_COLOUR: return dest;
    case BLEND_INV_DEST_COLOUR: return 1.0f - dest;
    case BLEND_SRC_ALPHA_SAT: return std::min(source_alpha, 1.0f - dest_alpha);
    default: return 1.0f;
  }
}

struct TEXEL_RESULT {
  COLOUR_F colour;
  bool discard;
};

// The remainder takes the sign of v, so negative coordinates need the correction: -1 in a width of
// 64 gives 63. The size must not be zero.
int32_t wrap(int32_t v, int32_t size) {
  const int32_t m = v % size;
  return m < 0 ? m + size : m;
}

COLOUR_F texel(const SURFACE* t, int32_t x, int32_t y) {
  return colour_from_argb(pixel_to_argb(t->desc.format, surface_read_pixel(t, x, y)));
}

// The key is tested on the nearest texel before filtering; a keyed texel takes no part in a blend.
TEXEL_RESULT sample(const SURFACE* t, float u, float v, bool bilinear, bool keyed) {
  const int32_t w = t->desc.width, h = t->desc.height;
  const float fu = u * static_cast<float>(w), fv = v * static_cast<float>(h);
  // Floor and not a plain cast, which would round -0.25 up to texel 0 instead of down to -1, the
  // last texel once wrapped.
  const int32_t nx = wrap(static_cast<int32_t>(std::floor(fu)), w);
  const int32_t ny = wrap(static_cast<int32_t>(std::floor(fv)), h);
  const bool key_on = keyed && t->has_source_key;
  if (key_on && surface_read_pixel(t, nx, ny) == t->source_key) return TEXEL_RESULT{{0, 0, 0, 0}, true};
  if (!bilinear) return TEXEL_RESULT{texel(t, nx, ny), false};
  // Texel centres lie at half coordinates. For fu = 10.25, bu is 9.75, so texels 9 and 10 are
  // mixed with weights 0.25 and 0.75.
  const float bu = fu - 0.5f, bv = fv - 0.5f;
  const float x0f = std::floor(bu), y0f = std::floor(bv);
  const float ax = bu - x0f, ay = bv - y0f;
  const int32_t x0 = static_cast<int32_t>(x0f), y0 = static_cast<int32_t>(y0f);
  COLOUR_F sum{0, 0, 0, 0};
  float total = 0.0f;
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t tx = wrap(x0 + i, w), ty = wrap(y0 + j, h);
      // Leaving a keyed texel out brings total below 1. Dividing by total afterwards restores the
      // brightness: with 0.25 left out, the sum is divided by 0.75 and the key colour does not
      // tint the edge.
      if (key_on && surface_read_pixel(t, tx, ty) == t->source_key) continue;
      const float weight = (i != 0 ? ax : 1.0f - ax) * (j != 0 ? ay : 1.0f - ay);
      const COLOUR_F c = texel(t, tx, ty);
      sum.r += c.r * weight;
      sum.g += c.g * weight;
      sum.b += c.b * weight;
      sum.a += c.a * weight;
      total += weight;
    }
  }
  // With no weight gathered there is nothing to divide by, so the nearest texel is used.
  if (total <= 0.0f) return TEXEL_RESULT{texel(t, nx, ny), false};
  return TEXEL_RESULT{COLOUR_F{sum.r / total, sum.g / total, sum.b / total, sum.a / total}, false};
}

float stage_arg(uint32_t arg, float texture, float diffuse) {
  return arg == ARG_TEXTURE ? texture : diffuse;  // on stage 0, current is the diffuse colour
}

// Called once per channel; an operation not listed passes the diffuse value on and ignores the
// texture.
float stage_op(uint32_t op, uint32_t arg1, uint32_t arg2, float texture, float diffuse) {
  switch (op) {
    case OP_SELECT_ARG1: return stage_arg(arg1, texture, diffuse);
    case OP_SELECT_ARG2: return stage_arg(arg2, texture, diffuse);
    case OP_MODULATE: return stage_arg(arg1, texture, diffuse) * stage_arg(arg2, texture, diffuse);
    default: return diffuse;
  }
}

// Positions are doubles because the tie test on edges compares with exactly zero, and colours are
// unpacked once per vertex instead of per pixel.
struct RASTER_VERTEX {
  double x, y;
  float z, rhw, u, v;
  COLOUR_F c;
};

RASTER_VERTEX raster_vertex(const TL_VERTEX& t) {
  return RASTER_VERTEX{t.sx, t.sy, t.sz, t.rhw, t.tu, t.tv, colour_from_argb(t.diffuse)};
}

// A top edge runs exactly horizontal with the inside below it; a left edge runs down the left side.
// With the vertices wound so that the area is positive (y down), that is: dy < 0, or dy == 0 and dx > 0.
bool is_top_left(double dx, double dy) { return dy < 0.0 || (dy == 0.0 && dx > 0.0); }

void draw_triangle(const REFERENCE_DEVICE* d, RASTER_VERTEX a, RASTER_VERTEX b, RASTER_VERTEX c) {
  // Twice the signed area, and also the sum of the three edge values at any point, which is why
  // dividing by it gives weights that add up to 1.
  double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // A zero area would be divided by below, and infinite or NaN positions cannot be cast to pixel
  // bounds.
  if (area == 0.0 || !std::isfinite(area)) return;
  // Triangles of either winding are drawn: swapping two corners makes the area positive, as the
  // inside test and is_top_left need.
  if (area < 0.0) {
    std::swap(b, c);
    area = -area;
  }
  // The swap leaves a alone, so flat shading takes the first vertex's colour in both windings, and
  // for a whole fan that of its first vertex.
  const RASTER_VERTEX flat_source = a;
  SURFACE* target = d->target;
  const RECT_I& vp = d->viewport;
  // Pixels are sampled at whole coordinates, so a span from 2.3 to 5.7 covers 3 to 5. These bounds
  // are inclusive, hence the - 1 on the viewport's and surface's exclusive right and bottom.
  const int32_t left = std::max({0, vp.left, static_cast<int32_t>(std::ceil(std::min({a.x, b.x, c.x})))});
  const int32_t top = std::max({0, vp.top, static_cast<int32_t>(std::ceil(std::min({a.y, b.y, c.y})))});
  const int32_t right = std::min({target->desc.width - 1, vp.right - 1, static_cast<int32_t>(std::floor(std::max({a.x, b.x, c.x})))});
  const int32_t bottom = std::min({target->desc.height - 1, vp.bottom - 1, static_cast<int32_t>(std::floor(std::max({a.y, b.y, c.y})))});
  if (left > right || top > bottom) return;

  const uint32_t* rs = d->render_states;
  const uint32_t* s0 = d->stage_states;
  SURFACE* tex = d->texture;
  SURFACE* z = target->attached_z;
  const bool z_test = rs[RS_Z_ENABLE] != 0 && z != nullptr;
  const bool perspective = rs[RS_TEXTURE_PERSPECTIVE] != 0;
  const bool flat = rs[RS_SHADE_MODE] == SHADE_FLAT;
  const bool keyed = rs[RS_COLOUR_KEY] != 0;
  // The largest depth the z-buffer can store; it scales the interpolated z and masks what is read
  // back.
  const uint32_t z_max = z != nullptr && z->desc.format.z_bits == 24 ? 0xFFFFFFu : 0xFFFFu;

  // Edge functions: e0 against edge b->c (weight of a), e1 against c->a, e2 against a->b.
  const RASTER_VERTEX* v[3] = {&a, &b, &c};
  double ex[3], ey[3];
  bool tl[3];
  for (int32_t i = 0; i < 3; ++i) {
    const RASTER_VERTEX& p = *v[(i + 1) % 3];
    const RASTER_VERTEX& q = *v[(i + 2) % 3];
    ex[i] = q.x - p.x;
    ey[i] = q.y - p.y;
    tl[i] = is_top_left(ex[i], ey[i]);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      double w[3];
      bool inside = true;
      for (int32_t i = 0; i < 3; ++i) {
        const RASTER_VERTEX& p = *v[(i + 1) % 3];
        // Positive on the inner side of the edge. For (0,0), (4,0), (0,4) the area is 16 and pixel
        // (1,1) gets 8, 4 and 4, which are weights of 0.5, 0.25 and 0.25.
        w[i] = ex[i] * (y - p.y) - ey[i] * (x - p.x);
        // A pixel exactly on an edge counts only if that edge is a top or left one. Two triangles
        // sharing an edge run along it in opposite directions, so one of them draws the pixel,
        // with no gap and no double blend. In the triangle above (0,0) is drawn and (2,2) is not.
        if (w[i] < 0.0 || (w[i] == 0.0 && !tl[i])) inside = false;
      }
      if (!inside) continue;
      const float l0 = static_cast<float>(w[0] / area), l1 = static_cast<float>(w[1] / area), l2 = 1.0f - l0 - l1;
      const float zf = l0 * a.z + l1 * b.z + l2 * c.z;
      // Rounds to the nearest step: a z of 0.5 in 16 bits gives 32768.
      const uint32_t zv = static_cast<uint32_t>(std::clamp(zf, 0.0f, 1.0f) * static_cast<float>(z_max) + 0.5f);
      if (z_test && !compare(rs[RS_Z_FUNC], zv, surface_read_pixel(z, x, y) & z_max)) continue;

      COLOUR_F diffuse = flat ? flat_source.c
                              : COLOUR_F{l0 * a.c.r + l1 * b.c.r + l2 * c.c.r, l0 * a.c.g + l1 * b.c.g + l2 * c.c.g,
                                         l0 * a.c.b + l1 * b.c.b + l2 * c.c.b, l0 * a.c.a + l1 * b.c.a + l2 * c.c.a};
      COLOUR_F t{1.0f, 1.0f, 1.0f, 1.0f};  // no texture reads opaque white
      if (tex != nullptr) {
        float u, vv;
        if (perspective) {
          // u * rhw and rhw change linearly across the screen, but u does not. Halfway between u =
          // 0 with rhw 1 and u = 1 with rhw 0.5, this gives 0.25 / 0.75, a third, where the plain
          // mix gives a half. A q of zero yields coordinates 0.
          const float q = l0 * a.rhw + l1 * b.rhw + l2 * c.rhw;
          const float inv = q != 0.0f ? 1.0f / q : 0.0f;
          u = (l0 * a.u * a.rhw + l1 * b.u * b.rhw + l2 * c.u * c.rhw) * inv;
          vv = (l0 * a.v * a.rhw + l1 * b.v * b.rhw + l2 * c.v * c.rhw) * inv;
        } else {
          u = l0 * a.u + l1 * b.u + l2 * c.u;
          vv = l0 * a.v + l1 * b.v + l2 * c.v;
        }
        // Magnified and minified pixels are not told apart: either filter being linear makes all
        // of the triangle bilinear.
        const bool bilinear = s0[SS_MAG_FILTER] == FILTER_LINEAR || s0[SS_MIN_FILTER] == FILTER_LINEAR;
        const TEXEL_RESULT r = sample(tex, u, vv, bilinear, keyed);
        if (r.discard) continue;
        t = r.colour;
      }
      COLOUR_F out;
      out.r = stage_op(s0[SS_COLOUR_OP], s0[SS_COLOUR_ARG1], s0[SS_COLOUR_ARG2], t.r, diffuse.r);
      out.g = stage_op(s0[SS_COLOUR_OP], s0[SS_COLOUR_ARG1], s0[SS_COLOUR_ARG2], t.g, diffuse.g);
      out.b = stage_op(s0[SS_COLOUR_OP], s0[SS_COLOUR_ARG1], s0[SS_COLOUR_ARG2], t.b, diffuse.b);
      out.a = stage_op(s0[SS_ALPHA_OP], s0[SS_ALPHA_ARG1], s0[SS_ALPHA_ARG2], t.a, diffuse.a);
      // Compares the alpha as the byte it would be stored as, before blending changes it.
      if (rs[RS_ALPHA_TEST] != 0 && !compare(rs[RS_ALPHA_FUNC], to_byte(out.a), rs[RS_ALPHA_REF] & 0xFF)) continue;
      if (rs[RS_BLEND_ENABLE] != 0) {
        const COLOUR_F dst = colour_from_argb(pixel_to_argb(target->desc.format, surface_read_pixel(target, x, y)));
        const uint32_t sf = rs[RS_SOURCE_BLEND], df = rs[RS_DEST_BLEND];
        // Kept apart so that the factors for each channel use the alpha from before the blend.
        const float sa = out.a;
        out.r = out.r * blend_factor(sf, out.r, sa, dst.r, dst.a) + dst.r * blend_factor(df, out.r, sa, dst.r, dst.a);
        out.g = out.g * blend_factor(sf, out.g, sa, dst.g, dst.a) + dst.g * blend_factor(df, out.g, sa, dst.g, dst.a);
        out.b = out.b * blend_factor(sf, out.b, sa, dst.b, dst.a) + dst.b * blend_factor(df, out.b, sa, dst.b, dst.a);
        // The saturated source alpha factor is (f, f, f, 1).
        const float saf = sf == BLEND_SRC_ALPHA_SAT ? 1.0f : blend_factor(sf, sa, sa, dst.a, dst.a);
        const float daf = df == BLEND_SRC_ALPHA_SAT ? 1.0f : blend_factor(df, sa, sa, dst.a, dst.a);
        out.a = sa * saf + dst.a * daf;
      }
      surface_write_pixel(target, x, y, pixel_from_argb(target->desc.format, argb_from_colour(out)));
      // Depth is written only while the depth test is on, whatever RS_Z_WRITE says.
      if (z_test && rs[RS_Z_WRITE] != 0) surface_write_pixel(z, x, y, zv);
    }
  }
}

}  // namespace

void reference_draw_primitive(const REFERENCE_DEVICE& device, PRIMITIVE_TYPE type, const TL_VERTEX* vertices,
                              int32_t count) {
  if (type == PRIMITIVE_TRIANGLE_LIST) {
    // Left-over vertices are ignored: 7 make two triangles, and fewer than 3 make none.
    for (int32_t i = 0; i + 2 < count; i += 3)
      draw_triangle(&device, raster_vertex(vertices[i]), raster_vertex(vertices[i + 1]), raster_vertex(vertices[i + 2]));
  }
  if (type == PRIMITIVE_TRIANGLE_FAN) {
    // Each triangle shares vertex 0 and the previous one's last vertex: 5 vertices give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (int32_t i = 1; i + 1 < count; ++i)
      draw_triangle(&device, raster_vertex(vertices[0]), raster_vertex(vertices[i]), raster_vertex(vertices[i + 1]));
  }
}

void reference_draw_recorded(SURFACE* target, const RECT_I& viewport, const RECORDED_DRAW& draw) {
  // Only points at the states and texture of the draw, so it must not outlive it; as a local it
  // does not.
  REFERENCE_DEVICE device;
  device.target = target;
  device.viewport = viewport;
  device.render_states = draw.render_states;
  device.stage_states = draw.stage_states;
  device.texture = draw.texture;
  reference_draw_primitive(device, draw.type, draw.vertices.data(), static_cast<int32_t>(draw.vertices.size()));
}

}  // namespace platform
