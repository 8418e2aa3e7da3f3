// Painting the sample pictures on 32-bit pixels in the order blue, green, red, alpha with row 0 at
// the top (the TGA reader's picture): fills and gradients, shapes drawn as anti-aliased coverage
// masks, soft shadows and compositing. Every value that decides a pixel is an integer, so the
// pictures come out the same whatever the compiler does with floating point.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/tga_file.h"

struct PAINT_COLOUR {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
};

// 0xRRGGBB, opaque.
constexpr PAINT_COLOUR paint_rgb(uint32_t rgb) {
  return PAINT_COLOUR{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
}
// From a to b by amount 0 (a) to 255 (b), alpha included.
PAINT_COLOUR paint_mix(PAINT_COLOUR a, PAINT_COLOUR b, int32_t amount);
// Each channel moved by delta (negative darkens), kept in 0-255.
PAINT_COLOUR paint_shade(PAINT_COLOUR c, int32_t delta);
// The same colour with another alpha.
PAINT_COLOUR paint_with_alpha(PAINT_COLOUR c, uint8_t alpha);
// 0.299 R + 0.587 G + 0.114 B, in 0-255.
int32_t paint_luma(PAINT_COLOUR c);

// The pixel at (x, y) of a picture; the caller keeps inside it.
PAINT_COLOUR paint_get(const TGA_PICTURE& picture, int32_t x, int32_t y);
void paint_set(TGA_PICTURE& picture, int32_t x, int32_t y, PAINT_COLOUR colour);
// The colour laid over the pixel with its alpha times coverage (0-255); the pixel's alpha stays.
void paint_blend(TGA_PICTURE& picture, int32_t x, int32_t y, PAINT_COLOUR colour, int32_t coverage);

// A picture of the size filled with one colour.
TGA_PICTURE paint_new_picture(int32_t width, int32_t height, PAINT_COLOUR colour);
// Every row blends from the top colour to the bottom colour.
void paint_vertical_gradient(TGA_PICTURE& picture, PAINT_COLOUR top, PAINT_COLOUR bottom);
// A filled box, clipped to the picture.
void paint_box(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, PAINT_COLOUR colour);
// The outline of a box, `thickness` pixels wide inside its edge.
void paint_frame(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
                 PAINT_COLOUR colour);
// The text (Windows-1252 bytes) centred on the picture, broken after "_" and " " where one
// line would not fit, in the largest size up to `largest_size` pixels whose lines fit within the
// margin; drawn over a dark shadow so that it reads on any background. False when no size fits.
bool paint_label(TGA_PICTURE& picture, const std::string& text, PAINT_COLOUR colour, int32_t largest_size,
                 int32_t margin);
// The rectangle of another picture copied in at (x, y), clipped; alpha copied too.
void paint_copy(TGA_PICTURE& picture, const TGA_PICTURE& source, int32_t x, int32_t y);
// Every alpha below 128 becomes 0, the rest 255 (pictures loaded colour-keyed).
void paint_key_alpha(TGA_PICTURE& picture);

// Shape positions are in sixteenths of a pixel, so that shapes can sit between pixels; (0, 0) is
// the top left corner of the top left pixel.
constexpr int32_t PAINT_SUB = 16;
constexpr int32_t paint_px(int32_t pixels) { return pixels * PAINT_SUB; }

struct PAINT_POINT {
  int32_t x = 0;
  int32_t y = 0;
};

// Coverage of shapes over a grid of pixels, 0 (none) to 255 (whole pixel). The grid covers the
// picture's pixels from (left, top) on, so that a small shape of a large picture needs a small
// mask; shapes and painting use picture coordinates.
struct PAINT_MASK {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> cover;

  PAINT_MASK() = default;
  PAINT_MASK(int32_t w, int32_t h);
  PAINT_MASK(int32_t x, int32_t y, int32_t w, int32_t h);
  // The coverage at a picture pixel, 0 outside the grid.
  uint8_t at(int32_t x, int32_t y) const;
};
// A mask over the whole picture.
PAINT_MASK mask_for(const TGA_PICTURE& picture);

// Shapes are added to the mask (coverage summed, at most 255), sampled 4 by 4 in every pixel.
// A polygon of any winding fills where the non-zero rule says it is inside.
void mask_polygon(PAINT_MASK& mask, const std::vector<PAINT_POINT>& points);
void mask_ellipse(PAINT_MASK& mask, PAINT_POINT centre, int32_t radius_x, int32_t radius_y);
void mask_rounded_box(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius);
// A straight stroke of the width with square ends.
void mask_line(PAINT_MASK& mask, PAINT_POINT from, PAINT_POINT to, int32_t width);
// The outline of a rounded box, `thickness` sixteenths wide inside its edge.
void mask_rounded_frame(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius,
                        int32_t thickness);
// A rounded box whose edge fades out over `softness` (sixteenths) either side of it, as a blurred
// box would, for shadows and glows without the cost of a blur.
void mask_soft_rounded_box(PAINT_MASK& mask, PAINT_POINT top_left, int32_t width, int32_t height, int32_t radius,
                           int32_t softness);

// Whole-mask operations.
void mask_subtract(PAINT_MASK& mask, const PAINT_MASK& other);
void mask_intersect(PAINT_MASK& mask, const PAINT_MASK& other);
void mask_add(PAINT_MASK& mask, const PAINT_MASK& other);
// Three passes of a box blur of the radius: close to a Gaussian, for soft shadows and glows.
PAINT_MASK mask_blurred(const PAINT_MASK& mask, int32_t radius);
// Grown by whole pixels (the largest coverage within the radius across and down), for outlines.
PAINT_MASK mask_grown(const PAINT_MASK& mask, int32_t radius);
// Moved by whole pixels.
PAINT_MASK mask_moved(const PAINT_MASK& mask, int32_t dx, int32_t dy);

// Lays a colour over the picture through the mask (its alpha times the coverage).
void paint_mask(TGA_PICTURE& picture, const PAINT_MASK& mask, PAINT_COLOUR colour);
// The same with the colour of each pixel given by a function of its position.
using PAINT_SOURCE = std::function<PAINT_COLOUR(int32_t x, int32_t y)>;
void paint_mask_with(TGA_PICTURE& picture, const PAINT_MASK& mask, const PAINT_SOURCE& source);
// A soft shadow of the shape: the mask blurred, moved and laid over in the colour.
void paint_shadow(TGA_PICTURE& picture, const PAINT_MASK& mask, int32_t dx, int32_t dy, int32_t blur,
                  PAINT_COLOUR colour);
// Also into the alpha channel: alpha becomes the larger of its own and the coverage, and the
// colour is laid over; for icon frames drawn on a clear picture.
void paint_mask_opaque(TGA_PICTURE& picture, const PAINT_MASK& mask, PAINT_COLOUR colour);

// Colour stops of a gradient: positions 0 to 256 in rising order.
struct PAINT_STOP {
  int32_t at;
  PAINT_COLOUR colour;
};
PAINT_COLOUR paint_stops_at(const std::vector<PAINT_STOP>& stops, int32_t at);
// Through the mask, in the colours of the stops from the top row (stop 0) to the bottom row (stop
// 256) of the picture, a row at a time.
void paint_mask_vertical(TGA_PICTURE& picture, const PAINT_MASK& mask, int32_t top, int32_t bottom,
                         const std::vector<PAINT_STOP>& stops);
// From point a (stop 0) to point b (stop 256), in pixels.
PAINT_SOURCE paint_linear(PAINT_POINT a, PAINT_POINT b, std::vector<PAINT_STOP> stops);
// From the centre (stop 0) to the radius (stop 256), in pixels.
PAINT_SOURCE paint_radial(PAINT_POINT centre, int32_t radius, std::vector<PAINT_STOP> stops);

// Integer helpers: the square root rounded down, and a sine in 1/65536 for an angle in 1/4096 of
// a turn, both exact on every machine.
int64_t paint_isqrt(int64_t value);
int32_t paint_sin(int32_t angle);
int32_t paint_cos(int32_t angle);
constexpr int32_t PAINT_TURN = 4096;
// A point of a circle round the centre: radius in sixteenths, angle 0 to the right, a quarter
// turn down.
PAINT_POINT paint_on_circle(PAINT_POINT centre, int32_t radius_x, int32_t radius_y, int32_t angle);
