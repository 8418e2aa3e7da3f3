/*
 * Paints grass, crowds, concrete and sky from integer noise. Everything random comes from a hash
 * of seed and position with no stored state, so the same arguments repeat the same picture and
 * pixels can be worked out in any order. Noise blends hashed lattice corners, the fractal sums
 * noise at shrinking scales, and the painters turn those values into shades. Adding different
 * constants to the seed keeps the patterns within one picture from following each other.
 */
#include "sample_data/paint_textures.h"

#include <algorithm>

namespace {

int32_t floor_div(int32_t a, int32_t b) {
  // C++ division rounds towards zero, which would make the cells on both sides of 0 share an
  // index: -1 / 32 is 0 there, but -1 here.
  const int32_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int32_t wrapped(int32_t v, int32_t period) {
  // A period of 0 or less means no repeat. Otherwise the result lies in 0 to period - 1, so -1
  // with period 4 becomes 3.
  if (period <= 0) return v;
  const int32_t r = v % period;
  return r < 0 ? r + period : r;
}

uint32_t mix_bits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// 0 to 256 for a fraction 0 to 256, with a flat start and end (3t^2 - 2t^3).
int32_t smooth(int32_t t) { return t * t * (3 * 256 - 2 * t) / (256 * 256); }

PAINT_COLOUR lit(PAINT_COLOUR c, int32_t light) { return paint_shade(c, light); }

// Skin and hair for the faces of a crowd.
constexpr PAINT_COLOUR CROWD_SKIN[] = {paint_rgb(0xe8c4a4), paint_rgb(0xd7a77f), paint_rgb(0xb98358),
                                       paint_rgb(0x8a5a3a), paint_rgb(0x5e3c28), paint_rgb(0xf0d2b8)};
constexpr PAINT_COLOUR CROWD_HAIR[] = {paint_rgb(0x2a2320), paint_rgb(0x5a3a22), paint_rgb(0x9c7a48),
                                       paint_rgb(0x1a1a1a), paint_rgb(0x7d7468)};
constexpr PAINT_COLOUR CROWD_CLOTHES[] = {paint_rgb(0xc8322c), paint_rgb(0x1f3f8f), paint_rgb(0xf2f2f2),
                                          paint_rgb(0x2c7a3c), paint_rgb(0xe8c23a), paint_rgb(0x202226),
                                          paint_rgb(0x6b7c8c), paint_rgb(0x8c3c6c), paint_rgb(0x3aa0c8),
                                          paint_rgb(0xd86a2a), paint_rgb(0x4a4f5a), paint_rgb(0xb0a48c)};

}  // namespace

int32_t paint_hash(uint32_t seed, int32_t x, int32_t y) {
  // The coordinates go in at different depths, so swapping x and y gives another value. The last
  // mask keeps the result within 0 to 255.
  return static_cast<int32_t>(mix_bits(seed * 0x9e3779b9U ^ mix_bits(static_cast<uint32_t>(x) * 0x85ebca6bU ^
                                                                     mix_bits(static_cast<uint32_t>(y) + 0x632be5abU))) &
                              255U);
}

// Blends the four hashed corners of the cell around the point. With cell 32, x = 40 lies in cell 1
// at fraction 64, eased to 40; corners of 100 on the left and 200 on the right then give 115.
int32_t paint_noise(uint32_t seed, int32_t x, int32_t y, int32_t cell, int32_t period_x, int32_t period_y) {
  cell = std::max(cell, 1);
  const int32_t cx = floor_div(x, cell), cy = floor_div(y, cell);
  const int32_t fx = smooth((x - cx * cell) * 256 / cell), fy = smooth((y - cy * cell) * 256 / cell);
  // Periods count cells, not pixels. With period 4 the right corner of cell 3 is corner 0 again,
  // which lets the pattern join its own start.
  const auto corner = [&](int32_t i, int32_t j) { return paint_hash(seed, wrapped(cx + i, period_x), wrapped(cy + j, period_y)); };
  const int32_t top = corner(0, 0) * (256 - fx) + corner(1, 0) * fx;
  const int32_t bottom = corner(0, 1) * (256 - fx) + corner(1, 1) * fx;
  return (top * (256 - fy) + bottom * fy) / (256 * 256);
}

// A weighted mean of octaves, each at half the weight of the last, so the result stays within 0 to
// 255.
int32_t paint_fractal(uint32_t seed, int32_t x, int32_t y, int32_t cell, int32_t octaves, int32_t period_x,
                      int32_t period_y) {
  int32_t sum = 0, weight = 0, w = 256;
  for (int32_t o = 0; o < octaves && cell >= 1; ++o) {
    sum += paint_noise(seed + static_cast<uint32_t>(o) * 1013U, x, y, cell, period_x, period_y) * w;
    weight += w;
    w /= 2;
    cell /= 2;
    // Periods double as cells halve, so the repeat keeps its length: 32 x 4, 16 x 8 and 8 x 16 are
    // all 128 pixels.
    period_x *= 2;
    period_y *= 2;
  }
  // With no octave summed this gives the middle value, which callers that subtract 128 see as no
  // change.
  return weight == 0 ? 128 : sum / weight;
}

TGA_PICTURE paint_grass(int32_t width, int32_t height, uint32_t seed, const GRASS_STYLE& style) {
  TGA_PICTURE picture = paint_new_picture(width, height, style.light);
  const int32_t stripes = std::max(style.stripes, 1);
  const PAINT_COLOUR mud = paint_rgb(0x6b5232);
  const PAINT_COLOUR dry = paint_rgb(0x8a8a4a);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // The mown bands, their edges softened over a couple of pixels.
      const int32_t band_width = std::max(width / stripes, 1);
      // A remainder of the division forms a narrow extra band: width 130 in 4 stripes has bands of
      // 32 and a fifth of 2 pixels.
      const int32_t inside = x % band_width;
      const int32_t band = x / band_width;
      PAINT_COLOUR base = band % 2 == 0 ? style.light : style.dark;
      const int32_t edge = std::min(inside, band_width - 1 - inside);
      if (edge < 2) {
        const PAINT_COLOUR other = band % 2 == 0 ? style.dark : style.light;
        // The outermost pixel of a band takes 96 of the other colour, the next one 56.
        base = paint_mix(base, other, 96 - edge * 40);
      }
      // Patchy turf, streaks along the mowing, and single blades.
      const int32_t patch = paint_fractal(seed, x, y, 32, 3, std::max(width / 32, 1), std::max(height / 32, 1)) - 128;
      // Scaling x by 8 makes the noise cells 4 pixels wide and 32 tall, which draws the streaks
      // down the bands.
      const int32_t streak = paint_noise(seed + 7U, x * 8, y, 32, std::max(width * 8 / 32, 1), std::max(height / 32, 1)) - 128;
      const int32_t blade = paint_hash(seed + 11U, x, y) - 128;
      PAINT_COLOUR c = paint_shade(base, patch / 10 + streak / 16 + blade / 14);
      // Hash values 251 to 255 pass, about 2 pixels in 100.
      if (paint_hash(seed + 13U, x, y) > 250) c = paint_mix(c, dry, 90);
      if (style.wear > 0) {
        const int32_t churn = paint_fractal(seed + 17U, x, y, 16, 3, std::max(width / 16, 1), std::max(height / 16, 1));
        // More wear lowers the churn needed for mud. At wear 100 mud begins above 155, and churn
        // 185 gives 30 * 3 = 90. The cap of 230 lets some turf show through.
        const int32_t amount = std::clamp((churn - 255 + style.wear) * 3, 0, 230);
        c = paint_mix(c, paint_shade(mud, blade / 10), amount);
      }
      paint_set(picture, x, y, c);
    }
  }
  return picture;
}

TGA_PICTURE paint_crowd(int32_t width, int32_t height, uint32_t seed, const CROWD_STYLE& style) {
  const int32_t rows = std::max(style.rows, 1);
  // Rows left over by the division keep the background colour: height 100 in 7 rows uses 98.
  const int32_t row_height = std::max(height / rows, 1);
  TGA_PICTURE picture = paint_new_picture(width, height, lit(style.step, style.light));
  const std::vector<PAINT_COLOUR> clothes =
      style.colours.empty() ? std::vector<PAINT_COLOUR>(std::begin(CROWD_CLOTHES), std::end(CROWD_CLOTHES)) : style.colours;
  // A person takes about two thirds of a row's height in width; seats tile across.
  const int32_t seat_width = std::max(row_height * 2 / 3, 2);
  const int32_t seats = std::max(width / seat_width, 1);
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t top = r * row_height;
    // The step's riser at the bottom of the row, the seats above it.
    const int32_t riser = std::max(row_height / 5, 1);
    paint_box(picture, 0, top + row_height - riser, width, riser, lit(paint_shade(style.step, -30), style.light));
    for (int32_t s = 0; s < seats; ++s) {
      // Edges are computed from the full width, so rounding does not add up and the last seat ends
      // at the picture's edge. Width 100 with 6 seats gives edges 0, 16, 33, 50, 66, 83, 100.
      const int32_t left = s * width / seats;
      const int32_t right = (s + 1) * width / seats;
      const int32_t w = right - left;
      // Fullness is compared with a hash of 0 to 255: 0 leaves every seat empty, 128 fills about
      // half and 256 all.
      const bool taken = paint_hash(seed, s, r) < style.fullness;
      const PAINT_COLOUR seat = lit(paint_shade(style.seat, (paint_hash(seed + 3U, s, r) - 128) / 16), style.light);
      if (!taken) {
        // Seats wider than 2 pixels give up one column, so that the step shows between neighbours.
        paint_box(picture, left, top + row_height / 3, w - (w > 2 ? 1 : 0), row_height - riser - row_height / 3, seat);
        continue;
      }
      const PAINT_COLOUR shirt =
          lit(paint_shade(clothes[static_cast<size_t>(paint_hash(seed + 5U, s, r)) % clothes.size()],
                          (paint_hash(seed + 9U, s, r) - 128) / 10),
              style.light);
      const PAINT_COLOUR skin = lit(CROWD_SKIN[static_cast<size_t>(paint_hash(seed + 7U, s, r)) % std::size(CROWD_SKIN)], style.light);
      const PAINT_COLOUR hair = lit(CROWD_HAIR[static_cast<size_t>(paint_hash(seed + 8U, s, r)) % std::size(CROWD_HAIR)], style.light);
      // A few stand with their arms up.
      const bool standing = paint_hash(seed + 21U, s, r) > 235;
      const int32_t lift = standing ? std::max(row_height / 6, 1) : 0;
      if (row_height <= 5) {
        // Too small for shapes: a head pixel over a shirt.
        const int32_t head_y = top + std::max(row_height - riser - 3, 0) - lift;
        // The shirt's height is counted from the head, so it still meets the riser when the figure
        // is lifted. A row of 5 has the head at 1, the shirt at 2 and 3, and the riser at 4.
        paint_box(picture, left, head_y + 1, w, row_height - riser - (head_y + 1 - top), shirt);
        paint_set(picture, left + w / 2, head_y, skin);
        if (w > 2) paint_set(picture, left + w / 2 - 1, head_y, paint_mix(skin, hair, 128));
        continue;
      }
      const int32_t body_top = top + row_height * 11 / 24 - lift;
      // The masks reach past the seat on all sides, leaving room for raised heads and arms. Rows
      // are painted downwards, so such a head covers the row above.
      PAINT_MASK body(left - 2, top - 2, w + 4, row_height + 4);
      mask_rounded_box(body, {paint_px(left) + 2, paint_px(body_top)}, paint_px(w) - 4, paint_px(top + row_height - riser - body_top),
                       paint_px(w) / 3);
      paint_mask(picture, body, shirt);
      // The minimum keeps a face visible on narrow seats; a seat 16 wide gives 80.
      const int32_t head_r = std::max(w * 16 * 5 / 16, 12);
      const PAINT_POINT head{paint_px(left) + paint_px(w) / 2, paint_px(body_top) - head_r + 4};
      PAINT_MASK face(left - 2, top - 4, w + 4, row_height + 6);
      mask_ellipse(face, head, head_r, head_r + head_r / 8);
      paint_mask(picture, face, skin);
      // Hair is an ellipse set higher than the face, with everything below a line just above the
      // head's centre cut away. What remains is a cap, painted after the skin so that it lies on
      // top.
      PAINT_MASK hair_mask(left - 2, top - 4, w + 4, row_height + 6);
      mask_ellipse(hair_mask, {head.x, head.y - head_r / 3}, head_r, head_r * 3 / 4);
      PAINT_MASK below(left - 2, top - 4, w + 4, row_height + 6);
      mask_rounded_box(below, {paint_px(left - 2), head.y - head_r / 4}, paint_px(w + 4), paint_px(row_height + 6), 0);
      mask_subtract(hair_mask, below);
      paint_mask(picture, hair_mask, hair);
      if (standing) {
        PAINT_MASK arms(left - 2, top - 4, w + 4, row_height + 6);
        mask_line(arms, {paint_px(left) + 4, paint_px(body_top) + 8}, {paint_px(left) + 2, paint_px(top) + 4}, 20);
        mask_line(arms, {paint_px(right) - 4, paint_px(body_top) + 8}, {paint_px(right) - 2, paint_px(top) + 4}, 20);
        paint_mask(picture, arms, shirt);
      }
    }
  }
  return picture;
}

TGA_PICTURE paint_concrete(int32_t width, int32_t height, uint32_t seed, PAINT_COLOUR colour) {
  TGA_PICTURE picture = paint_new_picture(width, height, colour);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t stain = paint_fractal(seed, x, y, 32, 4, std::max(width / 32, 1), std::max(height / 32, 1)) - 128;
      const int32_t grit = paint_hash(seed + 1U, x, y) - 128;
      // Broad stains shift the shade by up to 21 either way, single-pixel grit by up to 6.
      paint_set(picture, x, y, paint_shade(colour, stain / 6 + grit / 20));
    }
  }
  return picture;
}

void paint_sky_into(TGA_PICTURE& picture, int32_t x0, int32_t y0, int32_t width, int32_t height, uint32_t seed,
                    const SKY_STYLE& style) {
  const int32_t cell = std::max(width / 4, 8);
  // Chosen so that the clouds meet at the left and right edges: width 256 gives 4 cells of 64. The
  // vertical period passed below is 0, as the sky need not repeat downwards.
  const int32_t period = std::max(width / cell, 1);
  for (int32_t y = 0; y < height; ++y) {
    // Deep at the top, pale at the horizon, the change gathered near the horizon.
    const int32_t t = y * 256 / std::max(height - 1, 1);
    // Squaring holds the top colour longer: halfway down, t = 128 gives only 64 of the horizon
    // colour.
    const PAINT_COLOUR air = paint_mix(style.top, style.horizon, t * t / 256);
    for (int32_t x = 0; x < width; ++x) {
      PAINT_COLOUR c = air;
      if (style.cloudiness > 0) {
        // Clouds flatten towards the horizon: the lattice is squeezed vertically there.
        const int32_t squash = 1 + t / 64;
        const int32_t n = paint_fractal(seed, x, y * squash, cell, 5, period, 0);
        const int32_t threshold = 255 - style.cloudiness;
        // More cloudiness lowers the level at which cloud begins. At 155 the threshold is 100, so
        // noise above 50 + 64 = 114 counts, and 130 gives 16 * 4 = 64.
        const int32_t density = std::clamp((n - threshold / 2 - 64) * 4, 0, 255);
        if (density > 0) {
          const int32_t shade = paint_noise(seed + 5U, x, y, cell / 2, period * 2, 0) - 128;
          // Denser cloud is shaded darker, and the three-quarter weight lets some air through even
          // at full density.
          c = paint_mix(c, paint_shade(style.cloud, shade / 5 - density / 12), density * 3 / 4);
        }
      }
      // Two hashes make a number from 0 to 65535, since one byte is too coarse for rare stars. The
      // setting counts stars per 10000 pixels: 10 lets 65 of the 65536 values pass.
      const int32_t chance = paint_hash(seed + 9U, x, y) * 256 + paint_hash(seed + 10U, x, y);
      if (style.stars > 0 && chance < style.stars * 65536 / 10000) {
        c = paint_mix(c, paint_rgb(0xe8ecff), 60 + paint_hash(seed + 11U, x, y) / 2);
      }
      // Only the write is offset by the corner; the noise uses positions within the area, so the
      // same sky appears wherever it is placed.
      paint_set(picture, x0 + x, y0 + y, c);
    }
  }
}

TGA_PICTURE paint_sky(int32_t width, int32_t height, uint32_t seed, const SKY_STYLE& style) {
  TGA_PICTURE picture = paint_new_picture(width, height, style.top);
  paint_sky_into(picture, 0, 0, width, height, seed, style);
  return picture;
}
