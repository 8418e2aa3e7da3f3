// The pixel pipeline of the CPU 3D device: span routines specialised per set of states, four pixels
// at a time, with a general routine per target and z-buffer word for the rare mixes.
//
// Every pixel gets the values the per-pixel rule gives it, to the last bit: its barycentric weights
// are the double edge functions over the doubled area rounded to float, and every attribute is
// then interpolated in float in the same order of operations. What is saved is the work around
// that: rows walk only their covered span, states are decided once per draw, textures are read as
// converted words, the target is written through row pointers. A triangle of one colour drawn
// without blending takes the byte pipeline, where texture times colour is the rounded product of
// two bytes: the float products it stands for lie at least 1/510 of a step from a rounding edge,
// far more than float rounding can move them, so the bytes are the same.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/raster_types.h"

namespace platform {
namespace {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

constexpr I4 LANES = {0, 1, 2, 3};
constexpr float WORD_LIMIT = 2147483648.0f;

enum TEXTURE_KIND { TEXTURE_NONE, TEXTURE_PERSPECTIVE_POINT, TEXTURE_ANY };
enum SHADE_KIND { SHADE_GOURAUD_ONLY, SHADE_ANY };
enum STAGE_KIND { STAGE_MODULATE_SELECT, STAGE_MODULATE_MODULATE, STAGE_ANY };
enum BLEND_KIND { BLEND_OFF, BLEND_ALPHA, BLEND_ANY };

template <class TW_, class ZW_, int TEXTURE_, int SHADE_, int STAGE_, int BLEND_, bool BYTES_>
struct KIND {
  using TW = TW_;  // target word
  using ZW = ZW_;  // z-buffer word; void for no depth test
  static constexpr int texture = TEXTURE_;
  static constexpr int shade = SHADE_;
  static constexpr int stage = STAGE_;
  static constexpr int blend = BLEND_;
  static constexpr bool bytes = BYTES_;
};

inline F4 splat(float v) { return F4{v, v, v, v}; }
inline U4 splat_u(uint32_t v) { return U4{v, v, v, v}; }
inline bool any(I4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
inline bool all(I4 m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }

// std::clamp(v, 0, 1) lane by lane.
inline F4 clamp_unit(F4 v) {
  const I4 below = v < 0.0f;
  const I4 above = 1.0f < v;
  return below ? splat(0.0f) : (above ? splat(1.0f) : v);
}

inline U4 to_byte(F4 v) { return reinterpret_cast<U4>(__builtin_convertvector(clamp_unit(v) * 255.0f + 0.5f, I4)); }

inline F4 byte_to_unit(U4 b) { return __builtin_convertvector(reinterpret_cast<I4>(b), F4) / 255.0f; }

// The compare functions as outcome masks: value against reference.
inline I4 compare(U4 value, U4 reference, uint32_t less, uint32_t equal, uint32_t greater) {
  const U4 r = (reinterpret_cast<U4>(value < reference) & less) | (reinterpret_cast<U4>(value == reference) & equal) |
               (reinterpret_cast<U4>(value > reference) & greater);
  return reinterpret_cast<I4>(r != 0u);
}

// round(a * b / 255) for bytes, exactly.
inline U4 multiply_bytes(U4 a, U4 b) {
  const U4 t = a * b + 128u;
  return (t + (t >> 8)) >> 8;
}
inline uint32_t multiply_bytes(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128u;
  return (t + (t >> 8)) >> 8;
}

template <class W>
inline U4 load_words(const W* p, int32_t n) {
  W w[4] = {};
  std::memcpy(w, p, static_cast<size_t>(n) * sizeof(W));
  return U4{w[0], w[1], w[2], w[3]};
}

template <class W>
inline void store_words(W* p, int32_t n, U4 v) {
  const W w[4] = {static_cast<W>(v[0]), static_cast<W>(v[1]), static_cast<W>(v[2]), static_cast<W>(v[3])};
  std::memcpy(p, w, static_cast<size_t>(n) * sizeof(W));
}

inline U4 pack_channel(U4 byte, const CHANNEL_LAYOUT& c) { return ((byte >> c.from8_right) << c.from8_left) & c.mask; }

inline U4 pack(const PIXEL_LAYOUT& l, U4 r, U4 g, U4 b, U4 a) {
  return pack_channel(r, l.red) | pack_channel(g, l.green) | pack_channel(b, l.blue) | pack_channel(a, l.alpha);
}

inline F4 unpack_channel(U4 pixel, const CHANNEL_LAYOUT& c) {
  return byte_to_unit((((pixel & c.mask) >> c.shift) * c.to8_multiply) >> c.to8_shift);
}

// floor() of each lane as an integer; false when a lane lies outside the 32-bit range (or is NaN).
inline bool floor_lanes(F4 f, I4* out) {
  if (!all((f >= -WORD_LIMIT) & (f < WORD_LIMIT))) return false;
  const I4 i = __builtin_convertvector(f, I4);
  *out = i + reinterpret_cast<I4>(__builtin_convertvector(i, F4) > f);
  return true;
}

// A texel coordinate wrapped into 0..size-1 for any float: floor and repeat, with values past the
// 32-bit range repeated in double and NaN taken as 0.
int32_t wrap_coordinate(float f, int32_t size) {
  if (!(f == f)) return 0;
  const double down = std::floor(static_cast<double>(f));
  if (down >= -2147483648.0 && down < 2147483648.0) {
    const int32_t m = static_cast<int32_t>(down) % size;
    return m < 0 ? m + size : m;
  }
  double m = std::fmod(down, static_cast<double>(size));
  if (m < 0.0) m += static_cast<double>(size);
  return static_cast<int32_t>(m);
}

inline I4 wrap_lanes(I4 i, int32_t size, bool power_of_two) {
  if (power_of_two) return i & (size - 1);
  I4 out;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t m = i[k] % size;
    out[k] = m < 0 ? m + size : m;
  }
  return out;
}

// The nearest texel of each lane: its ARGB word and whether it survives the key.
inline void fetch_point(const RASTER_STATE& s, F4 u, F4 v, U4* argb, I4* kept) {
  const DEVICE_TEXELS& t = *s.texels;
  const F4 fu = u * s.texture_width, fv = v * s.texture_height;
  I4 x, y;
  if (floor_lanes(fu, &x) && floor_lanes(fv, &y)) {
    x = wrap_lanes(x, t.width, t.power_of_two);
    y = wrap_lanes(y, t.height, t.power_of_two);
  } else {
    for (int32_t k = 0; k < 4; ++k) {
      x[k] = wrap_coordinate(fu[k], t.width);
      y[k] = wrap_coordinate(fv[k], t.height);
    }
  }
  const I4 at = y * t.width + x;
  U4 raw;
  for (int32_t k = 0; k < 4; ++k) {
    (*argb)[k] = t.argb[static_cast<size_t>(at[k])];
    raw[k] = t.raw[static_cast<size_t>(at[k])];
  }
  *kept = s.key_on ? reinterpret_cast<I4>(raw != s.key) : I4{-1, -1, -1, -1};
}

// Bilinear sample of one pixel, weights and key as the general path takes them; false when the
// nearest texel is keyed away.
bool sample_bilinear(const RASTER_STATE& s, float u, float v, float out[4]) {
  const DEVICE_TEXELS& t = *s.texels;
  const int32_t w = t.width, h = t.height;
  const float fu = u * static_cast<float>(w), fv = v * static_cast<float>(h);
  const int32_t nx = wrap_coordinate(fu, w), ny = wrap_coordinate(fv, h);
  const size_t nearest = static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
  if (s.key_on && t.raw[nearest] == s.key) return false;
  const auto colour = [&](size_t at, float c[4]) {
    const uint32_t argb = t.argb[at];
    c[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    c[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    c[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    c[3] = static_cast<float>(argb >> 24) / 255.0f;
  };
  const float bu = fu - 0.5f, bv = fv - 0.5f;
  const float x0f = std::floor(bu), y0f = std::floor(bv);
  const float ax = bu - x0f, ay = bv - y0f;
  // The neighbour of a corner is the next whole texel, counted in integers wherever they reach.
  const auto neighbour = [](float corner, int32_t step, int32_t size) {
    if (corner >= -2147483648.0f && corner < 2147483648.0f) {
      const int64_t m = (static_cast<int64_t>(corner) + step) % size;
      return static_cast<int32_t>(m < 0 ? m + size : m);
    }
    return wrap_coordinate(corner, size);
  };
  float sum[4] = {0, 0, 0, 0};
  float total = 0.0f;
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t tx = neighbour(x0f, i, w), ty = neighbour(y0f, j, h);
      const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx);
      if (s.key_on && t.raw[at] == s.key) continue;
      const float weight = (i != 0 ? ax : 1.0f - ax) * (j != 0 ? ay : 1.0f - ay);
      float c[4];
      colour(at, c);
      for (int32_t k = 0; k < 4; ++k) sum[k] += c[k] * weight;
      total += weight;
    }
  }
  if (total <= 0.0f) {
    colour(nearest, out);
    return true;
  }
  for (int32_t k = 0; k < 4; ++k) out[k] = sum[k] / total;
  return true;
}

// A stage source lane by lane: texture, diffuse or a product of two of them.
struct SOURCE_MASKS {
  I4 first_texture, second_texture, product;
};
SOURCE_MASKS source_masks(STAGE_SOURCE s) {
  const I4 yes = {-1, -1, -1, -1}, no = {0, 0, 0, 0};
  switch (s) {
    case SOURCE_TEXTURE: return {yes, no, no};
    case SOURCE_DIFFUSE: return {no, no, no};
    case SOURCE_TEXTURE_TEXTURE: return {yes, yes, yes};
    case SOURCE_TEXTURE_DIFFUSE: return {yes, no, yes};
    default: return {no, no, yes};
  }
}
inline F4 apply_source(const SOURCE_MASKS& m, F4 t, F4 d) {
  const F4 first = m.first_texture ? t : d;
  const F4 second = m.second_texture ? t : d;
  return m.product ? first * second : first;
}
inline U4 apply_source(const SOURCE_MASKS& m, U4 t, U4 d) {
  const U4 first = m.first_texture ? t : d;
  const U4 second = m.second_texture ? t : d;
  return m.product ? multiply_bytes(first, second) : first;
}

inline F4 blend_factor(const BLEND_FORM& f, F4 source, F4 source_alpha, F4 destination, F4 destination_alpha) {
  const F4 linear = (((f.c[0] + f.c[1] * source) + f.c[2] * source_alpha) + f.c[3] * destination) + f.c[4] * destination_alpha;
  if (!f.saturated) return linear;
  const F4 inverse = 1.0f - destination_alpha;
  return inverse < source_alpha ? inverse : source_alpha;
}

template <class K>
void draw_span(const RASTER_STATE& s, const RASTER_TRIANGLE& t, int32_t y, int32_t first, int32_t last) {
  using TW = typename K::TW;
  constexpr bool with_z = !std::is_void_v<typename K::ZW>;
  using ZW = std::conditional_t<with_z, typename K::ZW, uint8_t>;
  constexpr bool bytes = K::bytes;
  TW* colour_row = reinterpret_cast<TW*>(s.colour + static_cast<size_t>(y) * static_cast<size_t>(s.colour_pitch));
  ZW* z_row = with_z ? reinterpret_cast<ZW*>(s.z + static_cast<size_t>(y) * static_cast<size_t>(s.z_pitch)) : nullptr;
  const bool textured = K::texture == TEXTURE_PERSPECTIVE_POINT || (K::texture == TEXTURE_ANY && s.texels != nullptr);
  const bool flat = K::shade == SHADE_ANY && s.flat;
  const bool perspective = K::texture == TEXTURE_PERSPECTIVE_POINT || (K::texture == TEXTURE_ANY && s.perspective);
  const bool bilinear = !bytes && K::texture == TEXTURE_ANY && s.bilinear;
  const bool z_computed = with_z && !t.z_constant;
  const bool need_weights = textured || z_computed || (!bytes && !flat);

  // Edge functions of the two weights' edges on this row, as the per-pixel test forms them.
  const double row = static_cast<double>(y);
  const double a0 = t.edge_x[0] * (row - t.y[1]), a1 = t.edge_x[1] * (row - t.y[2]);
  const double ey0 = t.edge_y[0], ey1 = t.edge_y[1], bx = t.x[1], cx = t.x[2], area = t.area;

  const SOURCE_MASKS colour_masks = source_masks(K::stage == STAGE_ANY ? s.colour_source : SOURCE_TEXTURE_DIFFUSE);
  const SOURCE_MASKS alpha_masks =
      source_masks(K::stage == STAGE_ANY ? s.alpha_source
                                         : (K::stage == STAGE_MODULATE_SELECT ? SOURCE_TEXTURE : SOURCE_TEXTURE_DIFFUSE));
  const auto colour_of = [&](F4 tex, F4 dif) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(colour_masks, tex, dif);
    return tex * dif;
  };
  const auto alpha_of = [&](F4 tex, F4 dif) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(alpha_masks, tex, dif);
    if constexpr (K::stage == STAGE_MODULATE_SELECT) return tex;
    return tex * dif;
  };

  // The byte pipeline's one colour, and without a texture its one pixel.
  const U4 m_r = splat_u((t.argb >> 16) & 0xFF), m_g = splat_u((t.argb >> 8) & 0xFF), m_b = splat_u(t.argb & 0xFF),
           m_a = splat_u(t.argb >> 24);
  const auto byte_colour = [&](U4 tex, U4 one) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(colour_masks, tex, one);
    return multiply_bytes(tex, one);
  };
  const auto byte_alpha = [&](U4 tex, U4 one) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(alpha_masks, tex, one);
    if constexpr (K::stage == STAGE_MODULATE_SELECT) return tex;
    return multiply_bytes(tex, one);
  };
  U4 one_pixel = splat_u(0);
  I4 one_alpha_kept = {-1, -1, -1, -1};
  if (bytes && !textured) {
    const U4 white = splat_u(255);
    const U4 alpha = byte_alpha(white, m_a);
    one_pixel = pack(s.layout, byte_colour(white, m_r), byte_colour(white, m_g), byte_colour(white, m_b), alpha);
    if (s.alpha_test) {
      one_alpha_kept = compare(alpha, splat_u(s.alpha_reference), s.alpha_less, s.alpha_equal, s.alpha_greater);
      if (!any(one_alpha_kept)) return;
    }
  }

  for (int32_t x = first; x <= last; x += 4) {
    const int32_t n = last - x + 1 < 4 ? last - x + 1 : 4;
    I4 live = LANES < n;
    F4 l0 = splat(0.0f), l1 = splat(0.0f), l2 = splat(0.0f);
    if (need_weights) {
      using D4 = double __attribute__((vector_size(32)));
      const double xd = static_cast<double>(x);
      const D4 px = {xd, xd + 1.0, xd + 2.0, xd + 3.0};
      const D4 w0 = a0 - ey0 * (px - bx);
      const D4 w1 = a1 - ey1 * (px - cx);
      l0 = __builtin_convertvector(w0 / area, F4);
      l1 = __builtin_convertvector(w1 / area, F4);
      l2 = (1.0f - l0) - l1;
    }
    U4 z_value = splat_u(t.z_value);
    if constexpr (with_z) {
      if (z_computed) {
        F4 depth = clamp_unit(l0 * t.z[0] + l1 * t.z[1] + l2 * t.z[2]);
        depth = depth == depth ? depth : splat(0.0f);
        z_value = reinterpret_cast<U4>(__builtin_convertvector(depth * s.z_scale + 0.5f, I4));
      }
      const U4 stored = load_words(z_row + x, n) & s.z_max;
      live &= compare(z_value, stored, s.z_less, s.z_equal, s.z_greater);
      if (!any(live)) continue;
    }

    // Texture coordinates.
    F4 u = splat(0.0f), v = splat(0.0f);
    if (textured) {
      if (perspective) {
        const F4 q = l0 * t.rhw[0] + l1 * t.rhw[1] + l2 * t.rhw[2];
        const F4 inverse = q != 0.0f ? 1.0f / q : splat(0.0f);
        u = (l0 * t.u[0] * t.rhw[0] + l1 * t.u[1] * t.rhw[1] + l2 * t.u[2] * t.rhw[2]) * inverse;
        v = (l0 * t.v[0] * t.rhw[0] + l1 * t.v[1] * t.rhw[1] + l2 * t.v[2] * t.rhw[2]) * inverse;
      } else {
        u = l0 * t.u[0] + l1 * t.u[1] + l2 * t.u[2];
        v = l0 * t.v[0] + l1 * t.v[1] + l2 * t.v[2];
      }
    }

    U4 pixel;
    if constexpr (bytes) {
      U4 alpha;
      if (!textured) {
        pixel = one_pixel;
        live &= one_alpha_kept;
      } else {
        U4 argb;
        I4 kept;
        fetch_point(s, u, v, &argb, &kept);
        live &= kept;
        if (!any(live)) continue;
        alpha = byte_alpha(argb >> 24, m_a);
        pixel = pack(s.layout, byte_colour((argb >> 16) & 0xFFu, m_r), byte_colour((argb >> 8) & 0xFFu, m_g),
                     byte_colour(argb & 0xFFu, m_b), alpha);
        if (s.alpha_test) live &= compare(alpha, splat_u(s.alpha_reference), s.alpha_less, s.alpha_equal, s.alpha_greater);
      }
    } else {
      F4 dr, dg, db, da;
      if (flat) {
        dr = splat(t.colour[0][0]);
        dg = splat(t.colour[0][1]);
        db = splat(t.colour[0][2]);
        da = splat(t.colour[0][3]);
      } else {
        dr = l0 * t.colour[0][0] + l1 * t.colour[1][0] + l2 * t.colour[2][0];
        dg = l0 * t.colour[0][1] + l1 * t.colour[1][1] + l2 * t.colour[2][1];
        db = l0 * t.colour[0][2] + l1 * t.colour[1][2] + l2 * t.colour[2][2];
        da = l0 * t.colour[0][3] + l1 * t.colour[1][3] + l2 * t.colour[2][3];
      }
      F4 tr = splat(1.0f), tg = tr, tb = tr, ta = tr;  // no texture reads opaque white
      if (textured) {
        if (bilinear) {
          for (int32_t k = 0; k < 4; ++k) {
            if (live[k] == 0) continue;
            float c[4];
            if (!sample_bilinear(s, u[k], v[k], c)) {
              live[k] = 0;
              continue;
            }
            tr[k] = c[0];
            tg[k] = c[1];
            tb[k] = c[2];
            ta[k] = c[3];
          }
        } else {
          U4 argb;
          I4 kept;
          fetch_point(s, u, v, &argb, &kept);
          live &= kept;
          tr = byte_to_unit((argb >> 16) & 0xFFu);
          tg = byte_to_unit((argb >> 8) & 0xFFu);
          tb = byte_to_unit(argb & 0xFFu);
          ta = byte_to_unit(argb >> 24);
        }
        if (!any(live)) continue;
      }
      F4 r = colour_of(tr, dr), g = colour_of(tg, dg), b = colour_of(tb, db);
      F4 a = alpha_of(ta, da);
      if (s.alpha_test) {
        live &= compare(to_byte(a), splat_u(s.alpha_reference), s.alpha_less, s.alpha_equal, s.alpha_greater);
        if (!any(live)) continue;
      }
      if (K::blend == BLEND_ALPHA || (K::blend == BLEND_ANY && s.blend)) {
        const U4 old = load_words(colour_row + x, n);
        const F4 er = unpack_channel(old, s.layout.red), eg = unpack_channel(old, s.layout.green),
                 eb = unpack_channel(old, s.layout.blue);
        const F4 ea = s.layout.alpha.mask != 0 ? unpack_channel(old, s.layout.alpha) : splat(1.0f);
        if constexpr (K::blend == BLEND_ALPHA) {
          const F4 keep = 1.0f - a;
          r = r * a + er * keep;
          g = g * a + eg * keep;
          b = b * a + eb * keep;
          a = a * a + ea * keep;
        } else {
          const F4 sa = a;
          const F4 sr = blend_factor(s.source_colour, r, sa, er, ea), dr2 = blend_factor(s.destination_colour, r, sa, er, ea);
          const F4 sg = blend_factor(s.source_colour, g, sa, eg, ea), dg2 = blend_factor(s.destination_colour, g, sa, eg, ea);
          const F4 sb = blend_factor(s.source_colour, b, sa, eb, ea), db2 = blend_factor(s.destination_colour, b, sa, eb, ea);
          const F4 saf = blend_factor(s.source_alpha, sa, sa, ea, ea), daf = blend_factor(s.destination_alpha, sa, sa, ea, ea);
          r = r * sr + er * dr2;
          g = g * sg + eg * dg2;
          b = b * sb + eb * db2;
          a = sa * saf + ea * daf;
        }
      }
      pixel = pack(s.layout, to_byte(r), to_byte(g), to_byte(b), to_byte(a));
    }
    if (!any(live)) continue;
    const U4 old = load_words(colour_row + x, n);
    store_words(colour_row + x, n, live ? pixel : old);
    if constexpr (with_z) {
      if (s.z_write) {
        const U4 stored = load_words(z_row + x, n);
        store_words(z_row + x, n, live ? z_value : stored);
      }
    }
  }
}

template <class K>
void draw_rows(const RASTER_STATE& s, const RASTER_TRIANGLE& t, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y <= y1; ++y) {
    int32_t first = 0, last = 0;
    if (raster_row_span(t, y, &first, &last)) draw_span<K>(s, t, y, first, last);
  }
}

// The routines built: specialised ones for the common states and a general one per target and
// z-buffer word, for each pipeline.
template <class TW, class ZW, int TEXTURE, int SHADE, int STAGE, int BLEND, bool BYTES>
constexpr ROWS_ROUTINE routine() {
  return &draw_rows<KIND<TW, ZW, TEXTURE, SHADE, STAGE, BLEND, BYTES>>;
}

template <class TW, class ZW, bool BYTES>
ROWS_ROUTINE general_routine() {
  return routine<TW, ZW, TEXTURE_ANY, SHADE_ANY, STAGE_ANY, BLEND_ANY, BYTES>();
}

template <class TW, class ZW>
ROWS_ROUTINE special_float(int32_t texture, int32_t stage_blend) {
  if (texture == TEXTURE_NONE)
    return stage_blend == 0 ? routine<TW, ZW, TEXTURE_NONE, SHADE_GOURAUD_ONLY, STAGE_MODULATE_SELECT, BLEND_OFF, false>()
                            : routine<TW, ZW, TEXTURE_NONE, SHADE_GOURAUD_ONLY, STAGE_MODULATE_MODULATE, BLEND_ALPHA, false>();
  return stage_blend == 0
             ? routine<TW, ZW, TEXTURE_PERSPECTIVE_POINT, SHADE_GOURAUD_ONLY, STAGE_MODULATE_SELECT, BLEND_OFF, false>()
             : routine<TW, ZW, TEXTURE_PERSPECTIVE_POINT, SHADE_GOURAUD_ONLY, STAGE_MODULATE_MODULATE, BLEND_ALPHA, false>();
}

template <class TW, class ZW>
ROWS_ROUTINE special_bytes(int32_t texture, int32_t stage) {
  if (texture == TEXTURE_NONE)
    return stage == STAGE_MODULATE_SELECT ? routine<TW, ZW, TEXTURE_NONE, SHADE_ANY, STAGE_MODULATE_SELECT, BLEND_OFF, true>()
                                          : routine<TW, ZW, TEXTURE_NONE, SHADE_ANY, STAGE_MODULATE_MODULATE, BLEND_OFF, true>();
  return stage == STAGE_MODULATE_SELECT
             ? routine<TW, ZW, TEXTURE_PERSPECTIVE_POINT, SHADE_ANY, STAGE_MODULATE_SELECT, BLEND_OFF, true>()
             : routine<TW, ZW, TEXTURE_PERSPECTIVE_POINT, SHADE_ANY, STAGE_MODULATE_MODULATE, BLEND_OFF, true>();
}

template <class TW>
ROWS_ROUTINE choose_for_target(const RASTER_STATE& s, int32_t z_bytes, int32_t texture, int32_t stage, int32_t blend,
                               bool bytes) {
  const bool special_z = z_bytes == 0 || z_bytes == 2;
  if (bytes) {
    if (special_z && texture != TEXTURE_ANY && stage != STAGE_ANY)
      return z_bytes == 0 ? special_bytes<TW, void>(texture, stage) : special_bytes<TW, uint16_t>(texture, stage);
  } else {
    const bool gouraud = !s.flat;
    const int32_t stage_blend = stage == STAGE_MODULATE_SELECT && blend == BLEND_OFF       ? 0
                                : stage == STAGE_MODULATE_MODULATE && blend == BLEND_ALPHA ? 1
                                                                                           : -1;
    if (special_z && texture != TEXTURE_ANY && gouraud && stage_blend >= 0)
      return z_bytes == 0 ? special_float<TW, void>(texture, stage_blend) : special_float<TW, uint16_t>(texture, stage_blend);
  }
  switch (z_bytes) {
    case 0: return bytes ? general_routine<TW, void, true>() : general_routine<TW, void, false>();
    case 1: return bytes ? general_routine<TW, uint8_t, true>() : general_routine<TW, uint8_t, false>();
    case 2: return bytes ? general_routine<TW, uint16_t, true>() : general_routine<TW, uint16_t, false>();
    default: return bytes ? general_routine<TW, uint32_t, true>() : general_routine<TW, uint32_t, false>();
  }
}

bool form_is(const BLEND_FORM& f, float c0, float c2) {
  return !f.saturated && f.c[0] == c0 && f.c[1] == 0.0f && f.c[2] == c2 && f.c[3] == 0.0f && f.c[4] == 0.0f;
}

// Whether pixel x of a row lies inside edge i, decided as the per-pixel test decides it.
inline bool inside_edge(const RASTER_TRIANGLE& t, int32_t i, double row_term, int32_t x) {
  const int32_t p = i == 2 ? 0 : i + 1;
  const double w = row_term - t.edge_y[i] * (static_cast<double>(x) - t.x[p]);
  return w > 0.0 || (w == 0.0 && t.top_left[i]);
}

// The last x of [lo, hi] where a predicate that holds on a prefix of it holds (lo - 1 for none),
// searched from a guess: two tests when the guess is right, a bisection otherwise.
template <class P>
int32_t last_of_prefix(const P& holds, int32_t lo, int32_t hi, int32_t guess) {
  int32_t yes = lo - 1, no = hi + 1;
  guess = guess < lo ? lo : (guess > hi ? hi : guess);
  if (holds(guess)) {
    if (guess == hi || !holds(guess + 1)) return guess;
    yes = guess + 1;
  } else {
    if (guess == lo || holds(guess - 1)) return guess - 1;
    no = guess - 1;
  }
  while (no - yes > 1) {
    const int32_t mid = yes + (no - yes) / 2;
    if (holds(mid)) {
      yes = mid;
    } else {
      no = mid;
    }
  }
  return yes;
}

int32_t guess_column(double x, int32_t lo, int32_t hi) {
  if (!(x > static_cast<double>(lo))) return lo;
  if (!(x < static_cast<double>(hi))) return hi;
  return static_cast<int32_t>(x);
}

}  // namespace

bool raster_row_span(const RASTER_TRIANGLE& t, int32_t y, int32_t* first, int32_t* last) {
  int32_t lo = t.left, hi = t.right;
  const double row = static_cast<double>(y);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t p = i == 2 ? 0 : i + 1;
    const double row_term = t.edge_x[i] * (row - t.y[p]);
    const double ey = t.edge_y[i];
    // The edge function falls along the row when ey > 0 (inside to the left of where it crosses
    // zero), rises when ey < 0, and is the same for the whole row when ey is 0.
    if (ey == 0.0) {
      if (!inside_edge(t, i, row_term, lo)) return false;
      continue;
    }
    const double crossing = t.x[p] + row_term / ey;
    const auto inside = [&](int32_t x) { return inside_edge(t, i, row_term, x); };
    if (ey > 0.0) {
      hi = last_of_prefix(inside, lo, hi, guess_column(std::floor(crossing), lo, hi));
    } else {
      const auto outside = [&](int32_t x) { return !inside_edge(t, i, row_term, x); };
      lo = last_of_prefix(outside, lo, hi, guess_column(std::ceil(crossing) - 1.0, lo, hi)) + 1;
    }
    if (lo > hi) return false;
  }
  *first = lo;
  *last = hi;
  return true;
}

void raster_choose_rows(RASTER_STATE* s) {
  const int32_t z_bytes = s->z == nullptr ? 0 : s->z_bytes;
  const int32_t texture = s->texels == nullptr                      ? TEXTURE_NONE
                          : (!s->bilinear && s->perspective)        ? TEXTURE_PERSPECTIVE_POINT
                                                                    : TEXTURE_ANY;
  const int32_t stage = s->colour_source == SOURCE_TEXTURE_DIFFUSE && s->alpha_source == SOURCE_TEXTURE ? STAGE_MODULATE_SELECT
                        : s->colour_source == SOURCE_TEXTURE_DIFFUSE && s->alpha_source == SOURCE_TEXTURE_DIFFUSE
                            ? STAGE_MODULATE_MODULATE
                            : STAGE_ANY;
  const int32_t blend = !s->blend ? BLEND_OFF
                        : form_is(s->source_colour, 0.0f, 1.0f) && form_is(s->destination_colour, 1.0f, -1.0f) &&
                                  form_is(s->source_alpha, 0.0f, 1.0f) && form_is(s->destination_alpha, 1.0f, -1.0f)
                            ? BLEND_ALPHA
                            : BLEND_ANY;
  const bool word16 = s->layout.bytes == 2;
  s->rows = word16 ? choose_for_target<uint16_t>(*s, z_bytes, texture, stage, blend, false)
                   : choose_for_target<uint32_t>(*s, z_bytes, texture, stage, blend, false);
  s->rows_one_colour = nullptr;
  if (blend == BLEND_OFF && !(s->texels != nullptr && s->bilinear)) {
    s->rows_one_colour = word16 ? choose_for_target<uint16_t>(*s, z_bytes, texture, stage, blend, true)
                                : choose_for_target<uint32_t>(*s, z_bytes, texture, stage, blend, true);
  }
}

}  // namespace platform
