/*
 * Paints into a byte buffer of blue, green, red and alpha using integer arithmetic. Solid fills
 * write pixels directly, while shapes take two steps: a mask_ function adds the shape's coverage
 * to a PAINT_MASK, then a paint_ function lays a colour or gradient through that mask. Scanned
 * shapes share one path, in which scan_shape asks the shape for its spans on four sample rows per
 * pixel row, ROW_COUNTS tallies the samples hit, and the tallies become coverage. Masks carry
 * their own origin, so they can be combined, moved or blurred before painting, and clipping to the
 * picture happens when they are painted.
 */
#include "sample_data/picture_painter.h"

#include <algorithm>
#include <cstdlib>

#include "sample_data/glyph_renderer.h"
#include "sample_data/paint_text.h"

namespace {

uint8_t* pixel_at(TGA_PICTURE& picture, int32_t x, int32_t y) {
  return &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
}

void put_pixel(uint8_t* pixel, PAINT_COLOUR colour) {
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
  pixel[3] = colour.alpha;
}

// Integer division drops the fraction, so the result leans towards `from`: mix(10, 0, 1, 255)
// stays 10. The caller keeps `whole` above zero and `amount` within 0 to `whole`, or the result
// could leave the byte range.
uint8_t mix(int from, int to, int amount, int whole) {
  return static_cast<uint8_t>(from + (to - from) * amount / whole);
}

uint8_t clamp_byte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Coverage 0-255 of the colour over the pixel; the pixel's alpha stays.
void blend_pixel(uint8_t* pixel, PAINT_COLOUR colour, int coverage) {
  pixel[0] = mix(pixel[0], colour.blue, coverage, 255);
  pixel[1] = mix(pixel[1], colour.green, coverage, 255);
  pixel[2] = mix(pixel[2], colour.red, coverage, 255);
}

// The text cut into lines that fit the width, breaking after "_" or " "; empty when a piece
// between two breaks is wider than the width by itself.
std::vector<std::string> break_lines(GLYPH_RENDERER& glyphs, const std::string& text, int32_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    // The break character stays at the end of its piece, so it is drawn and counts towards the
    // width of its line.
    piece += c;
    if (c == '_' || c == ' ') {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& next : pieces) {
    // The line is closed before the piece that would overflow it, and that piece starts the next
    // one.
    if (!line.empty() && glyphs.text_width((line + next).c_str()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += next;
    // Only a piece standing alone can fail here, since a joined line was measured just above. The
    // empty result tells paint_label to try a smaller size.
    if (glyphs.text_width(line.c_str()) > width) return {};
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void draw_line(TGA_PICTURE& picture, GLYPH_RENDERER& glyphs, const std::string& line, int32_t pen_x, int32_t baseline,
               PAINT_COLOUR colour) {
  GLYPH glyph;
  for (char c : line) {
    // The cast keeps bytes above 127 from becoming negative character codes. A character that does
    // not render is skipped without moving the pen.
    if (!glyphs.render(static_cast<uint8_t>(c), glyph)) continue;
    for (int32_t row = 0; row < glyph.height; ++row) {
      // glyph.top counts rows up from the baseline to the glyph's first row, so a top of 12 on
      // baseline 40 starts drawing at row 28.
      const int32_t y = baseline - glyph.top + row;
      if (y < 0 || y >= picture.height) continue;
      for (int32_t column = 0; column < glyph.width; ++column) {
        const int32_t x = pen_x + glyph.left + column;
        if (x < 0 || x >= picture.width) continue;
        const int coverage = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + static_cast<size_t>(column)];
        if (coverage != 0) blend_pixel(pixel_at(picture, x, y), colour, coverage);
      }
    }
    pen_x += glyph.advance;
  }
}

// Sample rows and columns of a pixel sit at 2, 6, 10 and 14 sixteenths.
constexpr int32_t SAMPLES = 4;
constexpr int32_t SAMPLE_STEP = PAINT_SUB / SAMPLES;
constexpr int32_t SAMPLE_OFFSET = SAMPLE_STEP / 2;

// Division rounded down, where C++ rounds towards zero. Positions left of or above the origin are
// negative, and -1 / 16 must land in pixel -1, not in pixel 0.
int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Coverage counts of one pixel row, 0 to 16 samples, turned into the mask at the end.
struct ROW_COUNTS {
  std::vector<uint8_t> counts;
  int64_t left;  // the picture sixteenth of the row's first pixel
  // The constructor sets from = width and to = 0, an empty range that the first span narrows down
  // to the pixels it reaches.
  int32_t touched_from, touched_to;  // the pixels this row's spans reached
  ROW_COUNTS(int32_t width, int32_t left_pixel)
      : counts(static_cast<size_t>(width), 0), left(int64_t{left_pixel} * PAINT_SUB), touched_from(width), touched_to(0) {}
  // Samples x with from <= x < to (picture sixteenths) on one sample row.
  void add_span(int64_t from, int64_t to) {
    // Spans arrive in picture positions; from here on they are relative to the mask's first
    // column.
    from -= left;
    to -= left;
    const int32_t width = static_cast<int32_t>(counts.size());
    // Sample column c sits at c * 4 + 2.
    int64_t first = floor_div(from - SAMPLE_OFFSET + SAMPLE_STEP - 1, SAMPLE_STEP);
    // Both ends round up to the next sample, and the one at `to` is then left out. For from = 2
    // and to = 10 this gives first = 0 and last = 1, the samples at 2 and 6. Two spans that meet
    // at 10 therefore never count the sample there twice.
    int64_t last = floor_div(to - SAMPLE_OFFSET + SAMPLE_STEP - 1, SAMPLE_STEP) - 1;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, static_cast<int64_t>(width) * SAMPLES - 1);
    // Nothing is left when the span falls between two samples, lies outside the grid or the grid
    // has no width.
    if (first > last) return;
    touched_from = std::min(touched_from, static_cast<int32_t>(first / SAMPLES));
    touched_to = std::max(touched_to, static_cast<int32_t>(last / SAMPLES) + 1);
    for (int64_t c = first; c <= last;) {
      const int64_t pixel = c / SAMPLES;
      // A pixel covered from its first sample to its last is counted in one step. Samples 3 to 9
      // give pixel 0 one sample, pixel 1 four at once and pixel 2 two.
      if (c % SAMPLES == 0 && c + SAMPLES - 1 <= last) {
        counts[static_cast<size_t>(pixel)] = static_cast<uint8_t>(counts[static_cast<size_t>(pixel)] + SAMPLES);
        c += SAMPLES;
      } else {
        ++counts[static_cast<size_t>(pixel)];
        ++c;
      }
    }
  }
  // Adds the finished pixel row to mask row y (counted from the mask's top) and clears the counts
  // and the touched range, so that the same object serves the next row.
  void into(PAINT_MASK& mask, int32_t y) {
    const int32_t from = touched_from, to = touched_to;
    touched_from = static_cast<int32_t>(counts.size());
    touched_to = 0;
    for (int32_t x = from; x < to; ++x) {
      const int32_t count = counts[static_cast<size_t>(x)];
      if (count == 0) continue;
      uint8_t& cell = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      // Adding 8 rounds to the nearest: 16 samples give 255, 8 give 128 and 1 gives 16. Coverage
      // adds to what the mask holds, so two shapes that each fill half a pixel reach 128 + 128,
      // clamped to 255.
      cell = clamp_byte(cell + (count * 255 + 8) / (SAMPLES * SAMPLES));
      counts[static_cast<size_t>(x)] = 0;
    }
  }
};

// Runs the spans of a shape through every sample row between top and bottom (picture
// sixteenths); spans are in picture sixteenths too.
template <typename SPANS>
void scan_shape(PAINT_MASK& mask, int64_t top, int64_t bottom, SPANS spans) {
  const int64_t first_row = std::max<int64_t>(floor_div(top, PAINT_SUB), mask.top);
  // The row holding `bottom` is visited whole, even when the shape ends at its upper edge: bottom
  // = 32 still visits row 2, with samples from 34 on. The spans callback must therefore add
  // nothing for sample rows outside its shape.
  const int64_t last_row = std::min<int64_t>(floor_div(bottom, PAINT_SUB), mask.top + mask.height - 1);
  ROW_COUNTS row(mask.width, mask.left);
  for (int64_t y = first_row; y <= last_row; ++y) {
    // Pixel row 1 is sampled at 18, 22, 26 and 30; all four must be tallied before the row goes
    // into the mask.
    for (int32_t s = 0; s < SAMPLES; ++s) spans(y * PAINT_SUB + SAMPLE_OFFSET + s * SAMPLE_STEP, row);
    row.into(mask, static_cast<int32_t>(y - mask.top));
  }
}

// sin(x) for |x| <= pi/2, x and the result in 2^-30.
int64_t sine_series(int64_t x) {
  // The product has 60 fraction bits, and the shift brings it back to 30. With |x| at most pi/2
  // the products here and in the loop fit in 64 bits; a larger x could overflow.
  const int64_t x2 = (x * x) >> 30;
  int64_t term = x;
  int64_t sum = x;
  for (int64_t n = 2; n <= 12; n += 2) {
    // Each term comes from the one before, multiplied by -x^2 / (n(n + 1)): first -x^3/3!, then
    // x^5/5!, up to x^13/13!.
    term = -((term * x2) >> 30) / (n * (n + 1));
    sum += term;
  }
  return sum;
}

}  // namespace

PAINT_COLOUR paint_mix(PAINT_COLOUR a, PAINT_COLOUR b, int32_t amount) {
  // Without the clamp an amount outside 0-255 would carry the channels past the two colours and
  // wrap in the byte.
  const int32_t t = std::clamp(amount, 0, 255);
  return PAINT_COLOUR{mix(a.red, b.red, t, 255), mix(a.green, b.green, t, 255), mix(a.blue, b.blue, t, 255),
                      mix(a.alpha, b.alpha, t, 255)};
}

PAINT_COLOUR paint_shade(PAINT_COLOUR c, int32_t delta) {
  return PAINT_COLOUR{clamp_byte(c.red + delta), clamp_byte(c.green + delta), clamp_byte(c.blue + delta), c.alpha};
}

PAINT_COLOUR paint_with_alpha(PAINT_COLOUR c, uint8_t alpha) {
  c.alpha = alpha;
  return c;
}

// The weights add up to 1000, so white gives exactly 255.
int32_t paint_luma(PAINT_COLOUR c) { return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000; }

PAINT_COLOUR paint_get(const TGA_PICTURE& picture, int32_t x, int32_t y) {
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
  return PAINT_COLOUR{p[2], p[1], p[0], p[3]};
}

// Overwrites the pixel, alpha included. Positions off the picture are ignored, which is what clips
// paint_copy.
void paint_set(TGA_PICTURE& picture, int32_t x, int32_t y, PAINT_COLOUR colour) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  put_pixel(pixel_at(picture, x, y), colour);
}

void paint_blend(TGA_PICTURE& picture, int32_t x, int32_t y, PAINT_COLOUR colour, int32_t coverage) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  // Coverage and the colour's own alpha multiply: 128 of 255 with alpha 128 gives an amount of 64.
  const int32_t amount = coverage * colour.alpha / 255;
  if (amount > 0) blend_pixel(pixel_at(picture, x, y), colour, amount);
}

TGA_PICTURE paint_new_picture(int32_t width, int32_t height, PAINT_COLOUR colour) {
  TGA_PICTURE picture;
  // Negative sizes become 0, which leaves an empty picture that the fill below passes over.
  picture.width = std::max(width, 0);
  picture.height = std::max(height, 0);
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  paint_box(picture, 0, 0, picture.width, picture.height, colour);
  return picture;
}

void paint_vertical_gradient(TGA_PICTURE& picture, PAINT_COLOUR top, PAINT_COLOUR bottom) {
  // Dividing by height - 1 makes the last row exactly the bottom colour. The minimum of 1 avoids a
  // division by zero for a picture of one row, which takes the top colour.
  const int whole = std::max(picture.height - 1, 1);
  for (int32_t y = 0; y < picture.height; ++y) {
    const PAINT_COLOUR row{mix(top.red, bottom.red, y, whole), mix(top.green, bottom.green, y, whole),
                           mix(top.blue, bottom.blue, y, whole), mix(top.alpha, bottom.alpha, y, whole)};
    for (int32_t x = 0; x < picture.width; ++x) put_pixel(pixel_at(picture, x, y), row);
  }
}

void paint_box(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, PAINT_COLOUR colour) {
  // The box is cut to the picture first, so the loops need no check per pixel; a box that is empty
  // or wholly outside leaves them nothing to do.
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  const int32_t right = std::min(x + width, picture.width);
  const int32_t bottom = std::min(y + height, picture.height);
  for (int32_t row = top; row < bottom; ++row) {
    for (int32_t column = left; column < right; ++column) put_pixel(pixel_at(picture, column, row), colour);
  }
}

void paint_frame(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
                 PAINT_COLOUR colour) {
  // The four sides overlap at the corners. That leaves no trace because paint_box overwrites
  // pixels rather than blending, so a translucent colour is not laid twice.
  paint_box(picture, x, y, width, thickness, colour);
  paint_box(picture, x, y + height - thickness, width, thickness, colour);
  paint_box(picture, x, y, thickness, height, colour);
  paint_box(picture, x + width - thickness, y, thickness, height, colour);
}

bool paint_label(TGA_PICTURE& picture, const std::string& text, PAINT_COLOUR colour, int32_t largest_size,
                 int32_t margin) {
  const int32_t room_width = picture.width - 2 * margin;
  const int32_t room_height = picture.height - 2 * margin;
  // Sizes go down in steps of 2 and stop at 6, so a largest size of 15 tries 15, 13, 11, 9 and 7.
  // The first one that fits is drawn.
  for (int32_t size = largest_size; size >= 6; size -= 2) {
    GLYPH_RENDERER glyphs(size);
    if (!glyphs.ready()) return false;
    const std::vector<std::string> lines = break_lines(glyphs, text, room_width);
    const int32_t line_height = glyphs.ascender() + glyphs.descender();
    const int32_t total = line_height * static_cast<int32_t>(lines.size());
    // No lines means that one piece is too wide at this size. Empty text also yields no lines, so
    // it ends in false.
    if (lines.empty() || total > room_height) continue;
    paint_log_text(text);
    const int32_t shadow = std::max(size / 16, 1);
    // The block of lines is centred, and the first baseline lies one ascender below its top:
    // height 100 with a total of 40 puts the block's top at row 30.
    int32_t baseline = (picture.height - total) / 2 + glyphs.ascender();
    for (const std::string& line : lines) {
      const int32_t pen_x = (picture.width - glyphs.text_width(line.c_str())) / 2;
      // The shadow goes first so that the text covers it where the two overlap.
      draw_line(picture, glyphs, line, pen_x + shadow, baseline + shadow, PAINT_COLOUR{0, 0, 0, 255});
      draw_line(picture, glyphs, line, pen_x, baseline, colour);
      baseline += line_height;
    }
    return true;
  }
  return false;
}

void paint_copy(TGA_PICTURE& picture, const TGA_PICTURE& source, int32_t x, int32_t y) {
  for (int32_t row = 0; row < source.height; ++row) {
    for (int32_t column = 0; column < source.width; ++column) paint_set(picture, x + column, y + row, paint_get(source, column, row));
  }
}

void paint_key_alpha(TGA_PICTURE& picture) {
  // Index 3 is the alpha byte of the first pixel, and steps of 4 visit only alpha bytes.
  for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = picture.pixels[i] < 128 ? 0 : 255;
}

PAINT_MASK::PAINT_MASK(int32_t w, int32_t h) : PAINT_MASK(0, 0, w, h) {}

// Members are initialised in the order they are declared, so `cover` is sized from the already
// clamped width and height. Moving `cover` ahead of them in the struct would break this.
PAINT_MASK::PAINT_MASK(int32_t x, int32_t y, int32_t w, int32_t h)
    : left(x), top(y), width(std::max(w, 0)), height(std::max(h, 0)),
      cover(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

// Takes picture coordinates. Answering 0 outside the grid lets the whole-mask operations combine
// masks whose grids differ in place and size.
uint8_t PAINT_MASK::at(int32_t x, int32_t y) const {
  x -= left;
  y -= top;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return cover[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

PAINT_MASK mask_for(const TGA_PICTURE& picture) { return PAINT_MASK(picture.width, picture.height); }

// On each sample row the edges crossed are collected, sorted from left to right and swept with a
// running winding number; spans where it is not zero are inside.
void mask_polygon(PAINT_MASK& mask, const std::vector<PAINT_POINT>& points) {
  if (points.size() < 3) return;
  int64_t top = points[0].y, bottom = points[0].y;
  for (const PAINT_POINT& p : points) {
    top = std::min<int64_t>(top, p.y);
    bottom = std::max<int64_t>(bottom, p.y);
  }
  struct CROSSING {
    int64_t x;
    int32_t winding;
  };
  // Kept outside the callback so that its storage is reused from one sample row to the next.
  std::vector<CROSSING> crossings;
  scan_shape(mask, top, bottom, [&](int64_t y, ROW_COUNTS& row) {
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const PAINT_POINT& a = points[i];
      const PAINT_POINT& b = points[(i + 1) % points.size()];
      // A level edge bounds no span, and it would make the division below divide by zero.
      if (a.y == b.y) continue;
      const bool down = a.y < b.y;
      const PAINT_POINT& low = down ? a : b;
      const PAINT_POINT& high = down ? b : a;
      // The upper end belongs to an edge and the lower end does not, so a row passing through the
      // joint of two edges counts one crossing, not two.
      if (y < low.y || y >= high.y) continue;
      // Working from the upper end makes the divisor positive and gives the same x whichever way
      // the edge runs, so polygons sharing an edge meet without a gap. From (0, 0) to (32, 64),
      // row 18 crosses at 18 * 32 / 64 = 9.
      const int64_t x = low.x + floor_div((y - low.y) * (high.x - low.x), high.y - low.y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const CROSSING& l, const CROSSING& r) { return l.x < r.x; });
    int32_t winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].winding;
      // With crossings at 0, 16, 48 and 64 and windings +1, -1, +1, -1, the spans 0-16 and 48-64
      // are filled and the middle stays a hole. An inner outline running the same way as the outer
      // one would be filled instead.
      if (winding != 0) row.add_span(crossings[i].x, crossings[i + 1].x);
    }
  });
}

void mask_ellipse(PAINT_MASK& mask, PAINT_POINT centre, int32_t radius_x, int32_t radius_y) {
  if (radius_x <= 0 || radius_y <= 0) return;
  const int64_t rx = radius_x, ry = radius_y;
  scan_shape(mask, centre.y - ry, centre.y + ry, [&](int64_t y, ROW_COUNTS& row) {
    const int64_t dy = y - centre.y;
    if (dy * dy >= ry * ry) return;
    // Half the width of the ellipse on this row. With both radii 160 and dy = 98 it is the root of
    // 15996, so 126. The product is taken before the division to keep precision, so radius_x *
    // radius_y must stay below about 3.0e9 to fit in 64 bits.
    const int64_t half = paint_isqrt((ry * ry - dy * dy) * rx * rx / (ry * ry));
    row.add_span(centre.x - half, centre.x + half);
  });
}

void mask_rounded_box(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius) {
  if (width <= 0 || height <= 0) return;
  // At most half the shorter side, so that opposite corners meet but never cross; a negative
  // radius means square corners.
  const int64_t r = std::clamp(radius, 0, std::min(width, height) / 2);
  const int64_t left = top_left.x, right = top_left.x + width, top = top_left.y, bottom = top_left.y + height;
  scan_shape(mask, top, bottom, [&](int64_t y, ROW_COUNTS& row) {
    if (y < top || y >= bottom) return;
    int64_t inset = 0;
    // How far the row lies from the level of the corner circles' centres, or -1 on the straight
    // part of the sides.
    const int64_t dy = y < top + r ? top + r - y : (y >= bottom - r ? y - (bottom - r) : -1);
    // With r = 32, the row 2 below the top has dy = 30, and the root of 1024 - 900 is 11, so the
    // span starts 21 in from the side.
    if (dy >= 0 && r > 0) inset = r - paint_isqrt(std::max<int64_t>(r * r - dy * dy, 0));
    row.add_span(left + inset, right - inset);
  });
}

void mask_line(PAINT_MASK& mask, PAINT_POINT from, PAINT_POINT to, int32_t width) {
  const int64_t dx = to.x - from.x, dy = to.y - from.y;
  const int64_t length = paint_isqrt(dx * dx + dy * dy);
  // A line without length has no direction to widen across, and the divisions below need a length
  // above zero.
  if (length == 0 || width <= 0) return;
  // Half the width across the line, and half of it along for the square ends.
  const int32_t nx = static_cast<int32_t>(-dy * width / (2 * length));
  const int32_t ny = static_cast<int32_t>(dx * width / (2 * length));
  const int32_t ex = static_cast<int32_t>(dx * width / (2 * length));
  const int32_t ey = static_cast<int32_t>(dy * width / (2 * length));
  // From (0, 0) to (160, 0) with width 32, n is (0, 16) and e is (16, 0), so the corners are (-16,
  // 16), (176, 16), (176, -16) and (-16, -16). Each end therefore reaches half the width past its
  // point.
  mask_polygon(mask, {{from.x + nx - ex, from.y + ny - ey},
                      {to.x + nx + ex, to.y + ny + ey},
                      {to.x - nx + ex, to.y - ny + ey},
                      {from.x - nx - ex, from.y - ny - ey}});
}

void mask_rounded_frame(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius,
                        int32_t thickness) {
  if (width <= 0 || height <= 0 || thickness <= 0) return;
  const int64_t r = std::clamp(radius, 0, std::min(width, height) / 2);
  const int64_t left = top_left.x, right = top_left.x + width, top = top_left.y, bottom = top_left.y + height;
  const int64_t t = thickness;
  // Taking the thickness off the radius gives the inner and outer curves the same centre, so the
  // band keeps its width round the corner. A band at least as thick as the radius gets square
  // inner corners.
  const int64_t ri = std::max<int64_t>(r - t, 0);
  // How far a rounded edge steps in from the side at row y, used for both the outer and the inner
  // outline.
  const auto inset = [](int64_t y, int64_t from, int64_t to, int64_t radius) -> int64_t {
    const int64_t dy = y < from + radius ? from + radius - y : (y >= to - radius ? y - (to - radius) : -1);
    if (dy < 0 || radius <= 0) return 0;
    return radius - paint_isqrt(std::max<int64_t>(radius * radius - dy * dy, 0));
  };
  scan_shape(mask, top, bottom, [&](int64_t y, ROW_COUNTS& row) {
    if (y < top || y >= bottom) return;
    const int64_t outer = inset(y, top, bottom, r);
    // Rows within the top or bottom band lie wholly in the frame and take one span; the rows
    // between take one for each side.
    if (y < top + t || y >= bottom - t) {
      row.add_span(left + outer, right - outer);
      return;
    }
    const int64_t inner = inset(y, top + t, bottom - t, ri);
    row.add_span(left + outer, left + t + inner);
    row.add_span(right - t - inner, right - outer);
  });
}

// Works from a distance per pixel instead of sample rows and visits the whole mask, so the cost
// follows the size of the mask, not of the box.
void mask_soft_rounded_box(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius,
                           int32_t softness) {
  if (width <= 0 || height <= 0) return;
  const int64_t soft = std::max(softness, 1);
  const int64_t r = std::clamp(radius, 0, std::min(width, height) / 2);
  const int64_t cx2 = 2 * int64_t{top_left.x} + width, cy2 = 2 * int64_t{top_left.y} + height;  // twice the centre
  // Half the size of the box with the corner radius taken off; the rounded edge lies r away from
  // this inner box.
  const int64_t hx = width / 2 - r, hy = height / 2 - r;
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      // The pixel's centre against the box: the signed distance to its edge, in sixteenths.
      const int64_t px = (int64_t{mask.left + x} * PAINT_SUB + PAINT_SUB / 2) * 2, py = (int64_t{mask.top + y} * PAINT_SUB + PAINT_SUB / 2) * 2;
      const int64_t qx = std::abs(px - cx2) / 2 - hx, qy = std::abs(py - cy2) / 2 - hy;
      const int64_t ox = std::max<int64_t>(qx, 0), oy = std::max<int64_t>(qy, 0);
      // Outside the inner box this is the straight distance to it, inside it is the negative
      // distance to its nearest side. Taking off r puts zero on the rounded edge, with negative
      // values within.
      const int64_t distance = paint_isqrt(ox * ox + oy * oy) + std::min<int64_t>(std::max(qx, qy), 0) - r;
      if (distance >= soft) continue;
      const int64_t t = std::clamp<int64_t>((soft - distance) * 256 / (2 * soft), 0, 256);  // 0 outside to 256 inside
      // A smooth step, 3t^2 - 2t^3 in 256ths, so the fade starts and ends gently. With soft = 32
      // and distance = 16, t is 64 and eases to 40, which adds a coverage of 39; on the edge
      // itself t and the result are both 128.
      const int64_t eased = t * t * (3 * 256 - 2 * t) / (256 * 256);
      uint8_t& cell = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      cell = clamp_byte(cell + static_cast<int32_t>(eased * 255 / 256));
    }
  }
}

void mask_subtract(PAINT_MASK& mask, const PAINT_MASK& other) {
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t& c = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      // Scales by what the other mask leaves free: 128 under 128 becomes 63. Pixels beyond the
      // other grid keep their coverage.
      c = static_cast<uint8_t>(c * (255 - other.at(x + mask.left, y + mask.top)) / 255);
    }
  }
}

void mask_intersect(PAINT_MASK& mask, const PAINT_MASK& other) {
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t& c = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      // Pixels beyond the other grid read as 0 there, so they are cleared.
      c = static_cast<uint8_t>(c * other.at(x + mask.left, y + mask.top) / 255);
    }
  }
}

void mask_add(PAINT_MASK& mask, const PAINT_MASK& other) {
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t& c = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      // Only this mask's grid is walked and it does not grow, so whatever the other mask covers
      // beyond it is dropped.
      c = clamp_byte(c + other.at(x + mask.left, y + mask.top));
    }
  }
}

PAINT_MASK mask_blurred(const PAINT_MASK& mask, int32_t radius) {
  if (radius <= 0) return mask;
  // Three passes spread the shape by three radii: the grid grows so nothing is cut off.
  const int32_t margin = 3 * radius;
  // The result has a larger grid and an earlier origin than the input: radius 4 turns a 20 by 20
  // mask into 44 by 44, moved 12 up and left. Position it by its own left and top.
  PAINT_MASK out(mask.left - margin, mask.top - margin, mask.width + 2 * margin, mask.height + 2 * margin);
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      out.cover[static_cast<size_t>(y + margin) * static_cast<size_t>(out.width) + static_cast<size_t>(x + margin)] =
          mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
    }
  }
  const int32_t span = 2 * radius + 1;
  std::vector<int32_t> line;
  for (int32_t pass = 0; pass < 3; ++pass) {
    // Each pass blurs the rows first and then the columns, which together make a square box blur.
    for (int32_t horizontal = 1; horizontal >= 0; --horizontal) {
      const int32_t count = horizontal ? out.width : out.height;
      const int32_t lines = horizontal ? out.height : out.width;
      line.assign(static_cast<size_t>(count), 0);
      for (int32_t l = 0; l < lines; ++l) {
        const auto cell = [&](int32_t i) -> uint8_t& {
          const int32_t x = horizontal ? i : l, y = horizontal ? l : i;
          return out.cover[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)];
        };
        // The line is copied because cells are overwritten while the window still needs their old
        // values.
        for (int32_t i = 0; i < count; ++i) line[static_cast<size_t>(i)] = cell(i);
        int32_t sum = 0;
        // The window starts centred on cell 0; cells beyond the ends count as empty.
        for (int32_t i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? line[static_cast<size_t>(i)] : 0;
        for (int32_t i = 0; i < count; ++i) {
          cell(i) = static_cast<uint8_t>((sum + span / 2) / span);
          // The sum slides by one cell instead of being added up anew, so the cost does not grow
          // with the radius. With radius 2, moving on from cell 5 drops cell 3 and takes in cell
          // 8.
          const int32_t leaving = i - radius, entering = i + radius + 1;
          if (leaving >= 0) sum -= line[static_cast<size_t>(leaving)];
          if (entering < count) sum += line[static_cast<size_t>(entering)];
        }
      }
    }
  }
  return out;
}

PAINT_MASK mask_grown(const PAINT_MASK& mask, int32_t radius) {
  // The largest coverage within the radius across, then down: a square reach, in two passes.
  PAINT_MASK across(mask.left, mask.top, mask.width, mask.height);
  for (int32_t y = 0; y < mask.height; ++y) {
    const uint8_t* row = &mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width)];
    uint8_t* out = &across.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width)];
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t best = 0;
      for (int32_t i = std::max(x - radius, 0); i <= std::min(x + radius, mask.width - 1); ++i) best = std::max(best, row[i]);
      out[x] = best;
    }
  }
  // The grid keeps its size, unlike in mask_blurred, so growth past its border is cut off. A shape
  // to be outlined needs at least `radius` free pixels round it in its mask.
  PAINT_MASK out(mask.left, mask.top, mask.width, mask.height);
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t best = 0;
      for (int32_t j = std::max(y - radius, 0); j <= std::min(y + radius, mask.height - 1); ++j) {
        best = std::max(best, across.cover[static_cast<size_t>(j) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)]);
      }
      out.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)] = best;
    }
  }
  return out;
}

PAINT_MASK mask_moved(const PAINT_MASK& mask, int32_t dx, int32_t dy) {
  // Only the origin changes; the coverage is copied as it is and may then lie partly off the
  // picture.
  PAINT_MASK out = mask;
  out.left += dx;
  out.top += dy;
  return out;
}

namespace {

// Calls visit(x, y, coverage) for every covered mask pixel that lies on the picture.
template <typename VISIT>
void each_covered(const TGA_PICTURE& picture, const PAINT_MASK& mask, VISIT visit) {
  // The loop limits are in mask columns and rows. A mask of width 20 at left = -5 on a picture 10
  // wide runs from 5 to 14, which are picture columns 0 to 9. Visitors can therefore index the
  // picture without a check, as paint_mask_opaque does.
  const int32_t x0 = std::max(0, -mask.left), y0 = std::max(0, -mask.top);
  const int32_t x1 = std::min(mask.width, picture.width - mask.left), y1 = std::min(mask.height, picture.height - mask.top);
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t c = mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
      if (c != 0) visit(x + mask.left, y + mask.top, c);
    }
  }
}

}  // namespace

void paint_mask(TGA_PICTURE& picture, const PAINT_MASK& mask, PAINT_COLOUR colour) {
  each_covered(picture, mask, [&](int32_t x, int32_t y, int32_t c) { paint_blend(picture, x, y, colour, c); });
}

void paint_mask_with(TGA_PICTURE& picture, const PAINT_MASK& mask, const PAINT_SOURCE& source) {
  // The source is asked only for covered pixels on the picture, in picture coordinates.
  each_covered(picture, mask, [&](int32_t x, int32_t y, int32_t c) { paint_blend(picture, x, y, source(x, y), c); });
}

void paint_shadow(TGA_PICTURE& picture, const PAINT_MASK& mask, int32_t dx, int32_t dy, int32_t blur,
                  PAINT_COLOUR colour) {
  // The shape itself is not drawn, so paint the shadow before it. Moving only shifts the origin,
  // and doing it before the blur copies the smaller grid.
  paint_mask(picture, mask_blurred(mask_moved(mask, dx, dy), blur), colour);
}

void paint_mask_opaque(TGA_PICTURE& picture, const PAINT_MASK& mask, PAINT_COLOUR colour) {
  each_covered(picture, mask, [&](int32_t x, int32_t y, int32_t c) {
      uint8_t* p = pixel_at(picture, x, y);
      const int32_t amount = c * colour.alpha / 255;
      // A clear pixel takes the colour outright. Blending would mix in the hidden colour beneath
      // and leave a fringe of it along soft edges.
      if (p[3] == 0) {
        put_pixel(p, paint_with_alpha(colour, static_cast<uint8_t>(amount)));
      } else {
        blend_pixel(p, colour, amount);
        // Alpha never falls: a pixel at 200 crossed by an amount of 64 stays at 200.
        p[3] = static_cast<uint8_t>(std::max<int32_t>(p[3], amount));
      }
  });
}

PAINT_COLOUR paint_stops_at(const std::vector<PAINT_STOP>& stops, int32_t at) {
  // Without stops the colour is opaque black, the default of PAINT_COLOUR.
  if (stops.empty()) return PAINT_COLOUR{};
  if (at <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (at <= stops[i].at) {
      const int32_t span = std::max(stops[i].at - stops[i - 1].at, 1);
      // Here `at` lies above the previous stop and not above this one. Between stops 0 and 256,
      // position 64 mixes with 64 * 255 / 256 = 63. Two stops at the same position make a hard
      // edge, the earlier colour holding at the position itself.
      return paint_mix(stops[i - 1].colour, stops[i].colour, (at - stops[i - 1].at) * 255 / span);
    }
  }
  return stops.back().colour;
}

void paint_mask_vertical(TGA_PICTURE& picture, const PAINT_MASK& mask, int32_t top, int32_t bottom,
                         const std::vector<PAINT_STOP>& stops) {
  const int32_t span = std::max(bottom - top, 1);
  const int32_t x0 = std::max(0, -mask.left), x1 = std::min(mask.width, picture.width - mask.left);
  for (int32_t y = std::max(0, -mask.top); y < std::min(mask.height, picture.height - mask.top); ++y) {
    const int32_t py = y + mask.top;
    // `top` and `bottom` are picture rows and need not match the mask: from 10 to 30, row 20 is at
    // 128. Rows outside that range take the first or last stop.
    const PAINT_COLOUR colour = paint_stops_at(stops, std::clamp((py - top) * 256 / span, 0, 256));
    const uint8_t* row = &mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width)];
    for (int32_t x = x0; x < x1; ++x) {
      if (row[x] != 0) paint_blend(picture, x + mask.left, py, colour, row[x]);
    }
  }
}

PAINT_SOURCE paint_linear(PAINT_POINT a, PAINT_POINT b, std::vector<PAINT_STOP> stops) {
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  // The minimum of 1 covers two equal points, where the whole area then takes the colour of stop
  // 0.
  const int64_t length2 = std::max<int64_t>(dx * dx + dy * dy, 1);
  // Captures by value, so the returned function stays valid after the arguments are gone.
  return [=](int32_t x, int32_t y) {
    // The pixel is projected onto the line from a to b, so colours run in bands across it. From
    // (0, 0) to (100, 0), the pixel (50, 20) gives 5000 * 256 / 10000 = 128.
    const int64_t t = ((x - a.x) * dx + (y - a.y) * dy) * 256 / length2;
    return paint_stops_at(stops, static_cast<int32_t>(std::clamp<int64_t>(t, 0, 256)));
  };
}

PAINT_SOURCE paint_radial(PAINT_POINT centre, int32_t radius, std::vector<PAINT_STOP> stops) {
  const int64_t r = std::max(radius, 1);
  return [=](int32_t x, int32_t y) {
    const int64_t dx = x - centre.x, dy = y - centre.y;
    // The factor 65536 under the root is 256 outside it, which keeps the fraction of the distance.
    // An offset of (3, 4) with radius 10 gives 1280 / 10 = 128.
    const int64_t t = paint_isqrt(dx * dx * 65536 + dy * dy * 65536) / r;
    return paint_stops_at(stops, static_cast<int32_t>(std::min<int64_t>(t, 256)));
  };
}

int64_t paint_isqrt(int64_t value) {
  if (value <= 0) return 0;
  int64_t root = 0;
  // Powers of four, starting with the largest that is not above the value; each settles one binary
  // digit of the root.
  int64_t bit = int64_t{1} << 62;
  while (bit > value) bit >>= 2;
  while (bit != 0) {
    // For 10, bit 4 fits and leaves 6 with root 4; then bit 1 fits, since 6 >= 5, and the root
    // becomes 2 + 1 = 3.
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

int32_t paint_sin(int32_t angle) {
  int32_t a = angle % PAINT_TURN;
  // The remainder of a negative angle is negative in C++, so one turn is added: -1096 becomes
  // 3000.
  if (a < 0) a += PAINT_TURN;
  // Folded into -a quarter turn .. a quarter turn, where the series is accurate.
  int32_t sign = 1;
  // The second half turn mirrors the first with the opposite sign: 3000 becomes 952 with sign -1.
  if (a >= PAINT_TURN / 2) {
    a -= PAINT_TURN / 2;
    sign = -1;
  }
  // The second quarter runs back down through the values of the first: 1500 becomes 548.
  if (a > PAINT_TURN / 4) a = PAINT_TURN / 2 - a;
  // 2 pi in 2^-30 is 6746518852.
  const int64_t x = static_cast<int64_t>(a) * 6746518852LL / PAINT_TURN;
  const int64_t s = sine_series(x);
  // Rounds from 2^-30 to 2^-16 by adding half a unit before the shift. The sign comes last, so
  // opposite angles give exactly opposite results.
  return sign * static_cast<int32_t>((s + (int64_t{1} << 13)) >> 14);
}

int32_t paint_cos(int32_t angle) { return paint_sin(angle + PAINT_TURN / 4); }

PAINT_POINT paint_on_circle(PAINT_POINT centre, int32_t radius_x, int32_t radius_y, int32_t angle) {
  // Rows grow downwards, so a quarter turn (1024) with radii of 160 lands 160 sixteenths below the
  // centre. The products are 64-bit because a radius times 65536 soon passes 32 bits.
  return {centre.x + static_cast<int32_t>((static_cast<int64_t>(radius_x) * paint_cos(angle)) / 65536),
          centre.y + static_cast<int32_t>((static_cast<int64_t>(radius_y) * paint_sin(angle)) / 65536)};
}
