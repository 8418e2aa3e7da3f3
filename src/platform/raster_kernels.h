// The span routines of the CPU 3D device, written once for any number of lanes: raster_spans.cpp
// builds them four pixels wide for any x86-64, raster_spans_wide.cpp eight wide for processors
// with AVX2. Each file includes this one once, with RASTER_LANES and RASTER_KERNELS set, so every
// function here has internal linkage and no code is shared between the two builds.
//
// Every pixel gets the values the per-pixel rule gives it, to the last bit: its barycentric weights
// are the double edge functions over the doubled area rounded to float, and every attribute is
// then interpolated in float in the same order of operations. What is saved is the work around
// that: rows walk only their covered span, states are decided once per draw, textures are read as
// converted words, the target is written through row pointers. A triangle of one colour drawn
// without blending takes the byte pipeline, where texture times colour is the rounded product of
// two bytes: the float products it stands for lie at least 1/510 of a step from a rounding edge,
// far more than float rounding can move them, so the bytes are the same.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "platform/raster_types.h"

namespace platform {
namespace RASTER_KERNELS {
namespace {

constexpr int32_t W = RASTER_LANES;
using F = float __attribute__((vector_size(W * 4)));
using I = int32_t __attribute__((vector_size(W * 4)));
using U = uint32_t __attribute__((vector_size(W * 4)));
using D = double __attribute__((vector_size(W * 4)));     // half of the lanes
using FH = float __attribute__((vector_size(W * 2)));     // half of the lanes
using Q = uint64_t __attribute__((vector_size(W * 4)));
using U16 = uint16_t __attribute__((vector_size(W * 2)));
using F4 = float __attribute__((vector_size(16)));
constexpr int32_t H = W / 2;
constexpr int32_t CHUNK = 8;  // batches of a row through one pass

// Bilinear here is a power-of-two texture without a key: every lane is sampled at once.
enum TEXTURE_KIND { TEXTURE_NONE, TEXTURE_PERSPECTIVE_POINT, TEXTURE_PERSPECTIVE_BILINEAR, TEXTURE_ANY };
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

inline F splat(float v) {
  F r = {};
  for (int32_t k = 0; k < W; ++k) r[k] = v;
  return r;
}
inline U splat_u(uint32_t v) {
  U r = {};
  for (int32_t k = 0; k < W; ++k) r[k] = v;
  return r;
}
inline I lane_numbers() {
  I r = {};
  for (int32_t k = 0; k < W; ++k) r[k] = k;
  return r;
}
inline I all_lanes() { return lane_numbers() >= 0; }
// Whether any lane (all lanes) of a mask is set: one sign-bit gather where the processor has it.
#if RASTER_LANES == 8 && defined(__AVX__)
inline int32_t mask_bits(I m) { return _mm256_movemask_ps(reinterpret_cast<__m256>(m)); }
#elif RASTER_LANES == 4 && defined(__SSE__)
inline int32_t mask_bits(I m) { return _mm_movemask_ps(reinterpret_cast<__m128>(m)); }
#else
inline int32_t mask_bits(I m) {
  int32_t bits = 0;
  for (int32_t k = 0; k < W; ++k) bits |= (m[k] < 0 ? 1 : 0) << k;
  return bits;
}
#endif
inline bool any(I m) { return mask_bits(m) != 0; }
inline bool all(I m) { return mask_bits(m) == (1 << W) - 1; }

// The two halves of the lanes as one vector; the even and the odd 32-bit words of two vectors.
#if RASTER_LANES == 4
#define RASTER_JOIN(lo, hi) __builtin_shufflevector(lo, hi, 0, 1, 2, 3)
inline U even_words(U a, U b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6); }
inline U odd_words(U a, U b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7); }
#else
#define RASTER_JOIN(lo, hi) __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7)
inline U even_words(U a, U b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14); }
inline U odd_words(U a, U b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15); }
#endif

// std::clamp(v, 0, 1) lane by lane: (0 > v ? 0 : v), then (1 < that ? 1 : that), which is what the
// processor's max and min do with their operands in this order (signed zeros and NaN included).
inline F clamp_unit(F v) {
  const F zero = splat(0.0f), one = splat(1.0f);
#if RASTER_LANES == 8 && defined(__AVX__)
  const __m256 low = _mm256_max_ps(reinterpret_cast<__m256>(zero), reinterpret_cast<__m256>(v));
  return reinterpret_cast<F>(_mm256_min_ps(reinterpret_cast<__m256>(one), low));
#elif RASTER_LANES == 4 && defined(__SSE__)
  const __m128 low = _mm_max_ps(reinterpret_cast<__m128>(zero), reinterpret_cast<__m128>(v));
  return reinterpret_cast<F>(_mm_min_ps(reinterpret_cast<__m128>(one), low));
#else
  const F low = zero > v ? zero : v;
  return one < low ? one : low;
#endif
}

inline U to_byte(F v) { return reinterpret_cast<U>(__builtin_convertvector(clamp_unit(v) * 255.0f + 0.5f, I)); }
inline F byte_to_unit(U b) { return __builtin_convertvector(reinterpret_cast<I>(b), F) / 255.0f; }

// The compare functions as outcome masks: value against reference (both below 2^31).
inline I compare(U value, U reference, uint32_t less, uint32_t equal, uint32_t greater) {
  const I v = reinterpret_cast<I>(value), r = reinterpret_cast<I>(reference);
  const U hit = (reinterpret_cast<U>(v < r) & less) | (reinterpret_cast<U>(v == r) & equal) |
                (reinterpret_cast<U>(v > r) & greater);
  return reinterpret_cast<I>(hit) != 0;
}

// The depth test: less-or-equal (the program's) in one compare, any other function by its masks.
inline I depth_passes(U value, U reference, bool less_equal, uint32_t less, uint32_t equal, uint32_t greater) {
  if (less_equal) return ~(reinterpret_cast<I>(value) > reinterpret_cast<I>(reference));
  return compare(value, reference, less, equal, greater);
}

// round(n / 255) for n up to 255 * 255, exactly; a product of bytes so.
inline U divide_by_255(U n) {
  const U t = n + 128u;
  return (t + (t >> 8)) >> 8;
}
inline U multiply_bytes(U a, U b) { return divide_by_255(a * b); }

// A row's words as lanes and back, for each word size.
template <class WORD>
struct WORDS;
template <>
struct WORDS<uint8_t> {
  using V = uint8_t __attribute__((vector_size(W)));
};
template <>
struct WORDS<uint16_t> {
  using V = uint16_t __attribute__((vector_size(W * 2)));
};
template <>
struct WORDS<uint32_t> {
  using V = uint32_t __attribute__((vector_size(W * 4)));
};

// Whole batches move as one vector; only a row's last, shorter batch goes word by word.
template <class WORD>
inline U load_words(const WORD* p, int32_t n) {
  if (n == W) {
    typename WORDS<WORD>::V v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, U);
  }
  U v = splat_u(0);
  for (int32_t k = 0; k < n; ++k) v[k] = p[k];
  return v;
}

template <class WORD>
inline void store_words(WORD* p, int32_t n, U v) {
  const typename WORDS<WORD>::V w = __builtin_convertvector(v, typename WORDS<WORD>::V);
  if (n == W) {
    std::memcpy(p, &w, sizeof w);
  } else {
    for (int32_t k = 0; k < n; ++k) p[k] = w[k];
  }
}

inline U pack_channel(U byte, const CHANNEL_LAYOUT& c) { return ((byte >> c.from8_right) << c.from8_left) & c.mask; }

inline U pack(const PIXEL_LAYOUT& l, U r, U g, U b, U a) {
  return pack_channel(r, l.red) | pack_channel(g, l.green) | pack_channel(b, l.blue) | pack_channel(a, l.alpha);
}
inline U pack_colour(const PIXEL_LAYOUT& l, U r, U g, U b) {
  return pack_channel(r, l.red) | pack_channel(g, l.green) | pack_channel(b, l.blue);
}

inline U unpack_byte(U pixel, const CHANNEL_LAYOUT& c) { return (((pixel & c.mask) >> c.shift) * c.to8_multiply) >> c.to8_shift; }
inline F unpack_channel(U pixel, const CHANNEL_LAYOUT& c) { return byte_to_unit(unpack_byte(pixel, c)); }

// floor() of each lane as an integer; false when a lane lies outside the 32-bit range (or is NaN).
inline bool floor_lanes(F f, I* out) {
  if (!all((f >= -2147483648.0f) & (f < 2147483648.0f))) return false;
  const I i = __builtin_convertvector(f, I);
  *out = i + reinterpret_cast<I>(__builtin_convertvector(i, F) > f);
  return true;
}

// A texel coordinate wrapped into 0..size-1 for any float: floor and repeat, with values past the
// 32-bit range repeated in double and NaN taken as 0.
int32_t wrap_coordinate(float f, int32_t size) {
  if (!(f == f)) return 0;
  const double down = __builtin_floor(static_cast<double>(f));
  if (down >= -2147483648.0 && down < 2147483648.0) {
    const int32_t m = static_cast<int32_t>(down) % size;
    return m < 0 ? m + size : m;
  }
  double m = __builtin_fmod(down, static_cast<double>(size));
  if (m < 0.0) m += static_cast<double>(size);
  return static_cast<int32_t>(m);
}

inline I wrap_lanes(I i, int32_t size, bool power_of_two) {
  if (power_of_two) return i & (size - 1);
  I out = {};
  for (int32_t k = 0; k < W; ++k) {
    const int32_t m = i[k] % size;
    out[k] = m < 0 ? m + size : m;
  }
  return out;
}

// The nearest texel of each lane, and whether it survives the key.
inline __attribute__((always_inline)) I nearest_texels(const RASTER_STATE& s, F u, F v, I* kept) {
  const int32_t w = s.texels_wide, h = s.texels_high;
  const F fu = u * s.texture_width, fv = v * s.texture_height;
  I x = {}, y = {};
  if (floor_lanes(fu, &x) && floor_lanes(fv, &y)) {
    x = wrap_lanes(x, w, s.texels_power_of_two);
    y = wrap_lanes(y, h, s.texels_power_of_two);
  } else {
    for (int32_t k = 0; k < W; ++k) {
      x[k] = wrap_coordinate(fu[k], w);
      y[k] = wrap_coordinate(fv[k], h);
    }
  }
  const I at = y * w + x;
  if (s.key_on) {
    U raw = {};
    for (int32_t k = 0; k < W; ++k) raw[k] = s.texel_raw[at[k]];
    *kept = reinterpret_cast<I>(raw != s.key);
  } else {
    *kept = all_lanes();
  }
  return at;
}

inline U texel_words(const uint32_t* argb, I at) {
  U r = {};
  for (int32_t k = 0; k < W; ++k) r[k] = argb[at[k]];
  return r;
}

// Four texels' channels, one four-lane vector per channel.
inline __attribute__((always_inline)) void transpose_four(const char* base, const int32_t* offset, F4* r, F4* g, F4* b,
                                                          F4* a) {
  F4 c[4];
  for (int32_t k = 0; k < 4; ++k) std::memcpy(&c[k], base + offset[k], sizeof(F4));
  const F4 rg01 = __builtin_shufflevector(c[0], c[1], 0, 4, 1, 5), rg23 = __builtin_shufflevector(c[2], c[3], 0, 4, 1, 5);
  const F4 ba01 = __builtin_shufflevector(c[0], c[1], 2, 6, 3, 7), ba23 = __builtin_shufflevector(c[2], c[3], 2, 6, 3, 7);
  *r = __builtin_shufflevector(rg01, rg23, 0, 1, 4, 5);
  *g = __builtin_shufflevector(rg01, rg23, 2, 3, 6, 7);
  *b = __builtin_shufflevector(ba01, ba23, 0, 1, 4, 5);
  *a = __builtin_shufflevector(ba01, ba23, 2, 3, 6, 7);
}

// Texel offsets in bytes fit 32 bits: textures are at most 8192 by 8192 texels of 16 bytes.
inline __attribute__((always_inline)) void texel_units(const float* unit, I at, F* r, F* g, F* b, F* a) {
  const I bytes = at * 16;
  int32_t offset[W];
  std::memcpy(offset, &bytes, sizeof offset);
  const char* base = reinterpret_cast<const char*>(unit);
#if RASTER_LANES == 4
  transpose_four(base, offset, r, g, b, a);
#else
  F4 r0, g0, b0, a0, r1, g1, b1, a1;
  transpose_four(base, offset, &r0, &g0, &b0, &a0);
  transpose_four(base, offset + 4, &r1, &g1, &b1, &a1);
  *r = RASTER_JOIN(r0, r1);
  *g = RASTER_JOIN(g0, g1);
  *b = RASTER_JOIN(b0, b1);
  *a = RASTER_JOIN(a0, a1);
#endif
}

// Bilinear sample of one pixel, weights and key as the general path takes them; false when the
// nearest texel is keyed away.
bool sample_bilinear(const RASTER_STATE& s, float u, float v, float out[4]) {
  const int32_t w = s.texels_wide, h = s.texels_high;
  const uint32_t* raw = s.texel_raw;
  const float* unit = s.texel_unit;
  const float fu = u * static_cast<float>(w), fv = v * static_cast<float>(h);
  // A power-of-two size repeats by a mask, which is the remainder of every whole number: no divide.
  const bool by_mask = s.texels_power_of_two;
  const auto wrap = [by_mask](float f, int32_t size) {
    if (by_mask && f >= -2147483648.0f && f < 2147483648.0f) return static_cast<int32_t>(__builtin_floorf(f)) & (size - 1);
    return wrap_coordinate(f, size);
  };
  const int32_t nx = wrap(fu, w), ny = wrap(fv, h);
  const size_t nearest = static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
  if (s.key_on && raw[nearest] == s.key) return false;
  const float bu = fu - 0.5f, bv = fv - 0.5f;
  const float x0f = __builtin_floorf(bu), y0f = __builtin_floorf(bv);
  const float ax = bu - x0f, ay = bv - y0f;
  // The neighbour of a corner is the next whole texel, counted in integers wherever they reach.
  const auto neighbour = [by_mask](float corner, int32_t step, int32_t size) {
    if (corner >= -2147483648.0f && corner < 2147483648.0f) {
      if (by_mask) return static_cast<int32_t>((static_cast<int64_t>(corner) + step) & (size - 1));
      const int64_t m = (static_cast<int64_t>(corner) + step) % size;
      return static_cast<int32_t>(m < 0 ? m + size : m);
    }
    return wrap_coordinate(corner, size);
  };
  float sum[4] = {0, 0, 0, 0};
  float total = 0.0f;
  const int32_t columns[2] = {neighbour(x0f, 0, w), neighbour(x0f, 1, w)};
  const int32_t rows[2] = {neighbour(y0f, 0, h), neighbour(y0f, 1, h)};
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t tx = columns[i], ty = rows[j];
      const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx);
      if (s.key_on && raw[at] == s.key) continue;
      const float weight = (i != 0 ? ax : 1.0f - ax) * (j != 0 ? ay : 1.0f - ay);
      for (int32_t k = 0; k < 4; ++k) sum[k] += unit[at * 4 + static_cast<size_t>(k)] * weight;
      total += weight;
    }
  }
  if (total <= 0.0f) {
    for (int32_t k = 0; k < 4; ++k) out[k] = unit[nearest * 4 + static_cast<size_t>(k)];
    return true;
  }
  // Over a total of one each sum is its own quotient.
  if (total == 1.0f) {
    for (int32_t k = 0; k < 4; ++k) out[k] = sum[k];
    return true;
  }
  for (int32_t k = 0; k < 4; ++k) out[k] = sum[k] / total;
  return true;
}

// Bilinear samples of the live lanes of a power-of-two texture without a key, each as
// sample_bilinear takes it (the same floors, weights, order of the sums and quotient); false, with
// nothing written, when a lane's corner lies outside the 32-bit range or is not a number.
inline __attribute__((always_inline)) bool bilinear_lanes(const RASTER_STATE& s, I live, F u, F v, F* r, F* g, F* b, F* a) {
  const int32_t w = s.texels_wide, h = s.texels_high;
  const F zero = splat(0.0f);
  const F bu = live ? u * static_cast<float>(w) - 0.5f : zero, bv = live ? v * static_cast<float>(h) - 0.5f : zero;
  I x0 = {}, y0 = {};
  if (!floor_lanes(bu, &x0) || !floor_lanes(bv, &y0)) return false;
  const F ax = bu - __builtin_convertvector(x0, F), ay = bv - __builtin_convertvector(y0, F);
  const I columns[2] = {x0 & (w - 1), (x0 + 1) & (w - 1)};
  const I rows[2] = {y0 & (h - 1), (y0 + 1) & (h - 1)};
  F sum[4] = {zero, zero, zero, zero};
  F total = zero;
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 2; ++i) {
      const F weight = (i != 0 ? ax : 1.0f - ax) * (j != 0 ? ay : 1.0f - ay);
      F texel[4];
      texel_units(s.texel_unit, rows[j] * w + columns[i], &texel[0], &texel[1], &texel[2], &texel[3]);
      for (int32_t k = 0; k < 4; ++k) sum[k] += texel[k] * weight;
      total += weight;
    }
  }
  if (any(live & (total <= 0.0f))) return false;
  // A total of one leaves each sum as it is, as the lane-by-lane sample does.
  *r = sum[0] / total;
  *g = sum[1] / total;
  *b = sum[2] / total;
  *a = sum[3] / total;
  return true;
}

// float(w / area) for the two weights of the lanes, from their halves, without dividing: w times
// 1 / area pushed up and down by 2^-49 brackets the double quotient the per-pixel rule rounds, so
// where both ends round to the same float that float is its weight. Where a float rounding edge
// falls between them (about one lane in thirty million) the lanes are divided after all.
inline __attribute__((always_inline)) void weights(D w0_lo, D w0_hi, D w1_lo, D w1_hi, double area, double low, double high,
                                                   I live, F* l0, F* l1) {
  const F a = RASTER_JOIN(__builtin_convertvector(w0_lo * low, FH), __builtin_convertvector(w0_hi * low, FH));
  const F b = RASTER_JOIN(__builtin_convertvector(w1_lo * low, FH), __builtin_convertvector(w1_hi * low, FH));
  const F a_up = RASTER_JOIN(__builtin_convertvector(w0_lo * high, FH), __builtin_convertvector(w0_hi * high, FH));
  const F b_up = RASTER_JOIN(__builtin_convertvector(w1_lo * high, FH), __builtin_convertvector(w1_hi * high, FH));
  if (__builtin_expect(any(live & ((a != a_up) | (b != b_up))), 0)) {
    *l0 = RASTER_JOIN(__builtin_convertvector(w0_lo / area, FH), __builtin_convertvector(w0_hi / area, FH));
    *l1 = RASTER_JOIN(__builtin_convertvector(w1_lo / area, FH), __builtin_convertvector(w1_hi / area, FH));
    return;
  }
  *l0 = a;
  *l1 = b;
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

// floor(x) held inside [lo, hi] (lo at least -1, so truncation is floor above it).
int32_t guess_column(double x, int32_t lo, int32_t hi) {
  if (!(x > static_cast<double>(lo))) return lo;
  if (!(x < static_cast<double>(hi))) return hi;
  const int32_t t = static_cast<int32_t>(x);
  return static_cast<double>(t) > x ? t - 1 : t;
}

inline int32_t minimum(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t maximum(int32_t a, int32_t b) { return a > b ? a : b; }

// The pixels of row y inside the triangle, [*first, *last], exactly as the per-pixel edge test
// decides; false when none.
inline __attribute__((always_inline)) bool row_span(const RASTER_TRIANGLE& t, int32_t y, int32_t* first, int32_t* last) {
  int32_t lo = t.left, hi = t.right;
  const double row = static_cast<double>(y);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t p = i == 2 ? 0 : i + 1;
    const double ey = t.edge_y[i];
    // The edge function falls along the row when ey > 0 (inside to the left of where it crosses
    // zero), rises when ey < 0, and is the same for the whole row when ey is 0.
    if (ey == 0.0) {
      if (!inside_edge(t, i, t.edge_x[i] * (row - t.y[p]), lo)) return false;
      continue;
    }
    const double crossing = t.x[p] + t.edge_slope[i] * (row - t.y[p]);
    // Where the guess of the crossing lies clear of [lo, hi] the answer on the whole span is plain,
    // and where it lies clear of a pixel centre the boundary is the centre below it (the margin,
    // set up with the triangle, is far wider than rounding can move either). Only near a centre
    // is the test itself asked.
    const double margin = t.span_margin;
    if (ey > 0.0) {
      if (crossing >= static_cast<double>(hi) + 1.0 + margin) continue;
      if (crossing < static_cast<double>(lo) - margin) return false;
    } else {
      if (crossing <= static_cast<double>(lo) - 1.0 - margin) continue;
      if (crossing > static_cast<double>(hi) + margin) return false;
    }
    // With a margin under a half, crossing now lies in (lo - 2, hi + 2), lo at least 0: truncation
    // above -1 is floor.
    const int32_t below = margin < 0.5 ? static_cast<int32_t>(crossing + 1.0) - 1 : 0;
    const double fraction = crossing - static_cast<double>(below);
    if (margin < 0.5 && fraction > margin && fraction < 1.0 - margin) {
      // Inside for x <= crossing (ey > 0) or x >= crossing (ey < 0), no centre on the edge.
      if (ey > 0.0) {
        hi = minimum(hi, below);
      } else {
        lo = maximum(lo, below + 1);
      }
    } else {
      const double row_term = t.edge_x[i] * (row - t.y[p]);
      if (ey > 0.0) {
        const auto inside = [&](int32_t x) { return inside_edge(t, i, row_term, x); };
        hi = last_of_prefix(inside, lo, hi, guess_column(crossing, lo, hi));
      } else {
        const auto outside = [&](int32_t x) { return !inside_edge(t, i, row_term, x); };
        lo = last_of_prefix(outside, lo, hi, guess_column(crossing - 1.0, lo, hi)) + 1;
      }
    }
    if (lo > hi) return false;
  }
  *first = lo;
  *last = hi;
  return true;
}

// A stage source lane by lane: texture, diffuse or a product of two of them.
struct SOURCE_MASKS {
  I first_texture, second_texture, product;
};
SOURCE_MASKS source_masks(STAGE_SOURCE s) {
  const I yes = all_lanes(), no = ~yes;
  switch (s) {
    case SOURCE_TEXTURE: return {yes, no, no};
    case SOURCE_DIFFUSE: return {no, no, no};
    case SOURCE_TEXTURE_TEXTURE: return {yes, yes, yes};
    case SOURCE_TEXTURE_DIFFUSE: return {yes, no, yes};
    default: return {no, no, yes};
  }
}
inline F apply_source(const SOURCE_MASKS& m, F t, F d) {
  const F first = m.first_texture ? t : d;
  const F second = m.second_texture ? t : d;
  return m.product ? first * second : first;
}
inline U apply_source(const SOURCE_MASKS& m, U t, U d) {
  const U first = m.first_texture ? t : d;
  const U second = m.second_texture ? t : d;
  return m.product ? multiply_bytes(first, second) : first;
}

inline F blend_factor(const BLEND_FORM& f, F source, F source_alpha, F destination, F destination_alpha) {
  const F linear =
      (((f.c[0] + f.c[1] * source) + f.c[2] * source_alpha) + f.c[3] * destination) + f.c[4] * destination_alpha;
  if (!f.saturated) return linear;
  const F inverse = 1.0f - destination_alpha;
  return inverse < source_alpha ? inverse : source_alpha;
}

// Rows y0..y1 of a triangle: what the states and the triangle give is worked out once, then each
// row's covered span is drawn a batch of lanes at a time.
template <class K>
void draw_rows(const RASTER_STATE& s, const RASTER_TRIANGLE& t, int32_t y0, int32_t y1) {
  using TW = typename K::TW;
  constexpr bool with_z = !std::is_void_v<typename K::ZW>;
  using ZW = std::conditional_t<with_z, typename K::ZW, uint8_t>;
  constexpr bool bytes = K::bytes;
  constexpr bool special_texture = K::texture == TEXTURE_PERSPECTIVE_POINT || K::texture == TEXTURE_PERSPECTIVE_BILINEAR;
  const bool textured = special_texture || (K::texture == TEXTURE_ANY && s.texels != nullptr);
  const bool flat = K::shade == SHADE_ANY && s.flat;
  const bool perspective = special_texture || (K::texture == TEXTURE_ANY && s.perspective);
  const bool bilinear = !bytes && (K::texture == TEXTURE_PERSPECTIVE_BILINEAR || (K::texture == TEXTURE_ANY && s.bilinear));
  const bool z_computed = with_z && !t.z_constant;
  const bool need_weights = textured || z_computed || (!bytes && !flat);
  const bool alpha_needed = s.alpha_test || s.blend || s.layout.alpha.mask != 0;
  const bool alpha_test = s.alpha_test, z_write = s.z_write, z_less_equal = s.z_less_equal;
  const int32_t row_words = s.row_words;
  // Everything the loop reads, held here: the row stores could otherwise be taken to change it.
  const PIXEL_LAYOUT layout = s.layout;
  const U z_max = splat_u(s.z_max), alpha_reference = splat_u(s.alpha_reference);
  const uint32_t z_less = s.z_less, z_equal = s.z_equal, z_greater = s.z_greater;
  const uint32_t alpha_less = s.alpha_less, alpha_equal = s.alpha_equal, alpha_greater = s.alpha_greater;
  const float z_scale = s.z_scale;
  const float z0 = t.z[0], z1 = t.z[1], z2 = t.z[2];
  const float r0 = t.rhw[0], r1 = t.rhw[1], r2 = t.rhw[2];
  const float u0 = t.u[0], u1 = t.u[1], u2 = t.u[2], v0 = t.v[0], v1 = t.v[1], v2 = t.v[2];
  float c[3][4];
  std::memcpy(c, t.colour, sizeof c);
  const U z_constant = splat_u(t.z_value);

  const double ey0 = t.edge_y[0], ey1 = t.edge_y[1], bx = t.x[1], cx = t.x[2], area = t.area;
  const double low = t.inverse_area * (1.0 - 0x1p-49), high = t.inverse_area * (1.0 + 0x1p-49);
  D half_columns = {};
  for (int32_t k = 0; k < H; ++k) half_columns[k] = static_cast<double>(k);

  const SOURCE_MASKS colour_masks = source_masks(K::stage == STAGE_ANY ? s.colour_source : SOURCE_TEXTURE_DIFFUSE);
  const SOURCE_MASKS alpha_masks =
      source_masks(K::stage == STAGE_ANY ? s.alpha_source
                                         : (K::stage == STAGE_MODULATE_SELECT ? SOURCE_TEXTURE : SOURCE_TEXTURE_DIFFUSE));
  const auto colour_of = [&](F tex, F dif) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(colour_masks, tex, dif);
    return tex * dif;
  };
  const auto alpha_of = [&](F tex, F dif) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(alpha_masks, tex, dif);
    if constexpr (K::stage == STAGE_MODULATE_SELECT) return tex;
    return tex * dif;
  };

  // The byte pipeline's one colour, and without a texture its one pixel.
  const U m_r = splat_u((t.argb >> 16) & 0xFF), m_g = splat_u((t.argb >> 8) & 0xFF), m_b = splat_u(t.argb & 0xFF),
          m_a = splat_u(t.argb >> 24);
  const auto byte_colour = [&](U tex, U one) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(colour_masks, tex, one);
    return multiply_bytes(tex, one);
  };
  const auto byte_alpha = [&](U tex, U one) {
    if constexpr (K::stage == STAGE_ANY) return apply_source(alpha_masks, tex, one);
    if constexpr (K::stage == STAGE_MODULATE_SELECT) return tex;
    return multiply_bytes(tex, one);
  };
  U one_pixel = splat_u(0), one_r = one_pixel, one_g = one_pixel, one_b = one_pixel, one_a = one_pixel;
  I one_alpha_kept = all_lanes();
  if (bytes && !textured) {
    const U white = splat_u(255);
    const U alpha = byte_alpha(white, m_a);
    one_r = byte_colour(white, m_r);
    one_g = byte_colour(white, m_g);
    one_b = byte_colour(white, m_b);
    one_a = alpha;
    one_pixel = pack(layout, one_r, one_g, one_b, alpha);
    if (alpha_test) {
      one_alpha_kept = compare(alpha, alpha_reference, alpha_less, alpha_equal, alpha_greater);
      if (!any(one_alpha_kept)) return;
    }
  }

  const I lanes = lane_numbers();
  for (int32_t y = y0; y <= y1; ++y) {
    int32_t first = 0, last = 0;
    if (!row_span(t, y, &first, &last)) continue;
    TW* const colour_row = reinterpret_cast<TW*>(s.colour + static_cast<size_t>(y) * static_cast<size_t>(s.colour_pitch));
    ZW* const z_row =
        with_z ? reinterpret_cast<ZW*>(s.z + static_cast<size_t>(y) * static_cast<size_t>(s.z_pitch)) : nullptr;
    // Edge functions of the two weights' edges on this row, as the per-pixel test forms them.
    const double row = static_cast<double>(y);
    const double a0 = t.edge_x[0] * (row - t.y[1]), a1 = t.edge_x[1] * (row - t.y[2]);
    // A row goes in chunks of batches, each chunk through three passes (weights and depth,
    // texture coordinates, colour and writes): the batches of a pass do not wait on one another,
    // so the processor overlaps them where one long batch would leave it waiting.
    for (int32_t chunk = first; chunk <= last; chunk += CHUNK * W) {
      const int32_t batches = minimum(CHUNK, (last - chunk) / W + 1);
      F l0s[CHUNK], l1s[CHUNK], l2s[CHUNK], us[CHUNK], vs[CHUNK];
      U z_values[CHUNK];
      I lives[CHUNK], texels[CHUNK];
      for (int32_t b = 0; b < batches; ++b) {
        const int32_t x = chunk + b * W;
        const int32_t n = last - x + 1 < W ? last - x + 1 : W;
        // A short batch still moves whole vectors where the row has room past it: the lanes beyond
        // the span are written back as they were read, and only this thread draws this row.
        const int32_t reach = x + W <= row_words ? W : n;
        I live = lanes < n;
        F l0 = splat(0.0f), l1 = l0, l2 = l0;
        if (need_weights) {
          const D px_lo = static_cast<double>(x) + half_columns, px_hi = px_lo + static_cast<double>(H);
          weights(a0 - ey0 * (px_lo - bx), a0 - ey0 * (px_hi - bx), a1 - ey1 * (px_lo - cx), a1 - ey1 * (px_hi - cx), area,
                  low, high, live, &l0, &l1);
          l2 = (1.0f - l0) - l1;
        }
        U z_value = z_constant;
        if constexpr (with_z) {
          if (z_computed) {
            F depth = clamp_unit(l0 * z0 + l1 * z1 + l2 * z2);
            depth = depth == depth ? depth : splat(0.0f);
            z_value = reinterpret_cast<U>(__builtin_convertvector(depth * z_scale + 0.5f, I));
          }
          const U stored = load_words(z_row + x, reach) & z_max;
          live &= depth_passes(z_value, stored, z_less_equal, z_less, z_equal, z_greater);
        }
        l0s[b] = l0;
        l1s[b] = l1;
        l2s[b] = l2;
        z_values[b] = z_value;
        lives[b] = live;
      }
      if (textured) {
        for (int32_t b = 0; b < batches; ++b) {
          if (!any(lives[b])) continue;
          const F l0 = l0s[b], l1 = l1s[b], l2 = l2s[b];
          F u, v;
          if (perspective) {
            const F q = l0 * r0 + l1 * r1 + l2 * r2;
            const F inv = q != 0.0f ? 1.0f / q : splat(0.0f);
            u = (l0 * u0 * r0 + l1 * u1 * r1 + l2 * u2 * r2) * inv;
            v = (l0 * v0 * r0 + l1 * v1 * r1 + l2 * v2 * r2) * inv;
          } else {
            u = l0 * u0 + l1 * u1 + l2 * u2;
            v = l0 * v0 + l1 * v1 + l2 * v2;
          }
          us[b] = u;
          vs[b] = v;
          if (!bilinear) {
            I kept;
            texels[b] = nearest_texels(s, u, v, &kept);
            lives[b] &= kept;
          }
        }
      }
      for (int32_t b = 0; b < batches; ++b) {
        I live = lives[b];
        if (!any(live)) continue;
        const int32_t x = chunk + b * W;
        const int32_t n = last - x + 1 < W ? last - x + 1 : W;
        const int32_t reach = x + W <= row_words ? W : n;
        const F l0 = l0s[b], l1 = l1s[b], l2 = l2s[b];
        const U z_value = z_values[b];
        const F u = textured ? us[b] : splat(0.0f), v = textured ? vs[b] : splat(0.0f);
        const I at = textured && !bilinear ? texels[b] : I{};

        U pixel;
        if constexpr (bytes) {
          if (!textured) {
            pixel = one_pixel;
            live &= one_alpha_kept;
            if constexpr (K::blend == BLEND_ALPHA) {
              // Source alpha over the target in bytes: a byte colour and a byte alpha make every
              // blend a rational of 255 squared, as far from a rounding edge as a product of bytes.
              const U old = load_words(colour_row + x, reach);
              const U keep = splat_u(255) - one_a;
              const auto over = [&](U source, U target) { return divide_by_255(source * one_a + target * keep); };
              pixel = pack_colour(layout, over(one_r, unpack_byte(old, layout.red)), over(one_g, unpack_byte(old, layout.green)),
                                  over(one_b, unpack_byte(old, layout.blue)));
              if (layout.alpha.mask != 0) pixel |= pack_channel(over(one_a, unpack_byte(old, layout.alpha)), layout.alpha);
            }
          } else {
            const U argb = texel_words(s.texel_argb, at);
            const U alpha = byte_alpha(argb >> 24, m_a);
            pixel = pack(layout, byte_colour((argb >> 16) & 0xFFu, m_r), byte_colour((argb >> 8) & 0xFFu, m_g),
                         byte_colour(argb & 0xFFu, m_b), alpha);
            if (alpha_test) live &= compare(alpha, alpha_reference, alpha_less, alpha_equal, alpha_greater);
          }
        } else {
          F dr, dg, db, da;
          if (flat) {
            dr = splat(c[0][0]);
            dg = splat(c[0][1]);
            db = splat(c[0][2]);
            da = splat(c[0][3]);
          } else {
            dr = l0 * c[0][0] + l1 * c[1][0] + l2 * c[2][0];
            dg = l0 * c[0][1] + l1 * c[1][1] + l2 * c[2][1];
            db = l0 * c[0][2] + l1 * c[1][2] + l2 * c[2][2];
            da = l0 * c[0][3] + l1 * c[1][3] + l2 * c[2][3];
          }
          F tr = splat(1.0f), tg = tr, tb = tr, ta = tr;  // no texture reads opaque white
          if (textured) {
            if (bilinear) {
              const bool lanes_at_once = K::texture == TEXTURE_PERSPECTIVE_BILINEAR || (s.texels_power_of_two && !s.key_on);
              const bool all_lanes_sampled = lanes_at_once && bilinear_lanes(s, live, u, v, &tr, &tg, &tb, &ta);
              for (int32_t k = 0; !all_lanes_sampled && k < W; ++k) {
                if (live[k] == 0) continue;
                float texel[4];
                if (!sample_bilinear(s, u[k], v[k], texel)) {
                  live[k] = 0;
                  continue;
                }
                tr[k] = texel[0];
                tg[k] = texel[1];
                tb[k] = texel[2];
                ta[k] = texel[3];
              }
            } else {
              texel_units(s.texel_unit, at, &tr, &tg, &tb, &ta);
            }
            if (!any(live)) continue;
          }
          F r = colour_of(tr, dr), g = colour_of(tg, dg), b = colour_of(tb, db);
          // Alpha is kept only where something reads it: the alpha test, a blend, a target with alpha.
          F a = alpha_needed ? alpha_of(ta, da) : splat(0.0f);
          if (alpha_test) {
            live &= compare(to_byte(a), alpha_reference, alpha_less, alpha_equal, alpha_greater);
            if (!any(live)) continue;
          }
          if (K::blend == BLEND_ALPHA || (K::blend == BLEND_ANY && s.blend)) {
            const U old = load_words(colour_row + x, reach);
            const F er = unpack_channel(old, layout.red), eg = unpack_channel(old, layout.green),
                    eb = unpack_channel(old, layout.blue);
            const F ea = layout.alpha.mask != 0 ? unpack_channel(old, layout.alpha) : splat(1.0f);
            if constexpr (K::blend == BLEND_ALPHA) {
              const F keep = 1.0f - a;
              r = r * a + er * keep;
              g = g * a + eg * keep;
              b = b * a + eb * keep;
              a = a * a + ea * keep;
            } else {
              const F sa = a;
              const F sr = blend_factor(s.source_colour, r, sa, er, ea);
              const F fr = blend_factor(s.destination_colour, r, sa, er, ea);
              const F sg = blend_factor(s.source_colour, g, sa, eg, ea);
              const F fg = blend_factor(s.destination_colour, g, sa, eg, ea);
              const F sb = blend_factor(s.source_colour, b, sa, eb, ea);
              const F fb = blend_factor(s.destination_colour, b, sa, eb, ea);
              const F saf = blend_factor(s.source_alpha, sa, sa, ea, ea);
              const F daf = blend_factor(s.destination_alpha, sa, sa, ea, ea);
              r = r * sr + er * fr;
              g = g * sg + eg * fg;
              b = b * sb + eb * fb;
              a = sa * saf + ea * daf;
            }
          }
          pixel = pack_colour(layout, to_byte(r), to_byte(g), to_byte(b));
          if (alpha_needed) pixel |= pack_channel(to_byte(a), layout.alpha);
        }
        if (!any(live)) continue;
        if (n == W && all(live)) {
          store_words(colour_row + x, W, pixel);
          if constexpr (with_z) {
            if (z_write) store_words(z_row + x, W, z_value);
          }
          continue;
        }
        const U old = load_words(colour_row + x, reach);
        store_words(colour_row + x, reach, live ? pixel : old);
        if constexpr (with_z) {
          if (z_write) {
            const U stored = load_words(z_row + x, reach);
            store_words(z_row + x, reach, live ? z_value : stored);
          }
        }
      }
    }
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

template <class TW, class ZW, int TEXTURE, int STAGE>
ROWS_ROUTINE special_float_blend(int32_t blend) {
  return blend == BLEND_OFF ? routine<TW, ZW, TEXTURE, SHADE_GOURAUD_ONLY, STAGE, BLEND_OFF, false>()
                            : routine<TW, ZW, TEXTURE, SHADE_GOURAUD_ONLY, STAGE, BLEND_ALPHA, false>();
}

template <class TW, class ZW, int TEXTURE>
ROWS_ROUTINE special_float_stage(int32_t stage, int32_t blend) {
  return stage == STAGE_MODULATE_SELECT ? special_float_blend<TW, ZW, TEXTURE, STAGE_MODULATE_SELECT>(blend)
                                        : special_float_blend<TW, ZW, TEXTURE, STAGE_MODULATE_MODULATE>(blend);
}

template <class TW, class ZW>
ROWS_ROUTINE special_float(int32_t texture, int32_t stage, int32_t blend) {
  if (texture == TEXTURE_NONE) return special_float_stage<TW, ZW, TEXTURE_NONE>(stage, blend);
  return texture == TEXTURE_PERSPECTIVE_POINT ? special_float_stage<TW, ZW, TEXTURE_PERSPECTIVE_POINT>(stage, blend)
                                              : special_float_stage<TW, ZW, TEXTURE_PERSPECTIVE_BILINEAR>(stage, blend);
}

template <class TW, class ZW>
ROWS_ROUTINE special_bytes(int32_t texture, int32_t stage, int32_t blend) {
  if (blend == BLEND_ALPHA)
    return stage == STAGE_MODULATE_SELECT ? routine<TW, ZW, TEXTURE_NONE, SHADE_ANY, STAGE_MODULATE_SELECT, BLEND_ALPHA, true>()
                                          : routine<TW, ZW, TEXTURE_NONE, SHADE_ANY, STAGE_MODULATE_MODULATE, BLEND_ALPHA, true>();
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
    if (blend == BLEND_ALPHA) {
      // Only without a texture, and only here, do blends take bytes.
      if (!special_z || texture != TEXTURE_NONE || stage == STAGE_ANY) return nullptr;
      return z_bytes == 0 ? special_bytes<TW, void>(texture, stage, blend) : special_bytes<TW, uint16_t>(texture, stage, blend);
    }
    if (special_z && (texture == TEXTURE_NONE || texture == TEXTURE_PERSPECTIVE_POINT) && stage != STAGE_ANY)
      return z_bytes == 0 ? special_bytes<TW, void>(texture, stage, blend) : special_bytes<TW, uint16_t>(texture, stage, blend);
  } else {
    if (special_z && texture != TEXTURE_ANY && !s.flat && stage != STAGE_ANY && blend != BLEND_ANY)
      return z_bytes == 0 ? special_float<TW, void>(texture, stage, blend) : special_float<TW, uint16_t>(texture, stage, blend);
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

}  // namespace

// The span routines for the state's states: (float pipeline, byte pipeline or null).
void choose_rows(const RASTER_STATE& s, ROWS_ROUTINE* rows, ROWS_ROUTINE* rows_one_colour) {
  const int32_t z_bytes = s.z == nullptr ? 0 : s.z_bytes;
  const int32_t texture = s.texels == nullptr                                          ? TEXTURE_NONE
                          : !s.perspective                                              ? TEXTURE_ANY
                          : !s.bilinear                                                 ? TEXTURE_PERSPECTIVE_POINT
                          : s.texels_power_of_two && !s.key_on                          ? TEXTURE_PERSPECTIVE_BILINEAR
                                                                                        : TEXTURE_ANY;
  const int32_t stage = s.colour_source == SOURCE_TEXTURE_DIFFUSE && s.alpha_source == SOURCE_TEXTURE ? STAGE_MODULATE_SELECT
                        : s.colour_source == SOURCE_TEXTURE_DIFFUSE && s.alpha_source == SOURCE_TEXTURE_DIFFUSE
                            ? STAGE_MODULATE_MODULATE
                            : STAGE_ANY;
  const int32_t blend = !s.blend ? BLEND_OFF
                        : form_is(s.source_colour, 0.0f, 1.0f) && form_is(s.destination_colour, 1.0f, -1.0f) &&
                                  form_is(s.source_alpha, 0.0f, 1.0f) && form_is(s.destination_alpha, 1.0f, -1.0f)
                            ? BLEND_ALPHA
                            : BLEND_ANY;
  const bool word16 = s.layout.bytes == 2;
  *rows = word16 ? choose_for_target<uint16_t>(s, z_bytes, texture, stage, blend, false)
                 : choose_for_target<uint32_t>(s, z_bytes, texture, stage, blend, false);
  *rows_one_colour = nullptr;
  if ((blend == BLEND_OFF && !(s.texels != nullptr && s.bilinear)) || (blend == BLEND_ALPHA && s.texels == nullptr)) {
    *rows_one_colour = word16 ? choose_for_target<uint16_t>(s, z_bytes, texture, stage, blend, true)
                              : choose_for_target<uint32_t>(s, z_bytes, texture, stage, blend, true);
  }
}

}  // namespace RASTER_KERNELS
}  // namespace platform

#undef RASTER_JOIN
