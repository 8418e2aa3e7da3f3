// Painting the sample pictures: fills, gradients, boxes and large text labels, on 32-bit pixels in
// the order blue, green, red, alpha with row 0 at the top (the TGA reader's picture).
#pragma once
#include <cstdint>
#include <string>

#include "engine/tga_file.h"

struct PAINT_COLOUR {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
};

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
