// Procedural surfaces for the sample pictures and textures: value noise on an integer lattice,
// grass with mowing stripes, crowds in their seats, concrete and skies with clouds. Everything is
// seeded by the caller (from its family's own generator) and made in integer maths, so the same
// seed gives the same bytes everywhere. Textures that repeat over a model tile without seams.
#pragma once
#include <cstdint>
#include <vector>

#include "sample_data/picture_painter.h"

// Smooth noise 0-255 on a lattice of cells `cell` pixels wide; with a period (in cells, 0 none)
// the noise repeats, so a picture of period x cell pixels tiles.
int32_t paint_noise(uint32_t seed, int32_t x, int32_t y, int32_t cell, int32_t period_x = 0, int32_t period_y = 0);
// Octaves of noise, each half the cell and half the weight of the last; 0-255.
int32_t paint_fractal(uint32_t seed, int32_t x, int32_t y, int32_t cell, int32_t octaves, int32_t period_x = 0,
                      int32_t period_y = 0);
// A hash of the position, 0-255, for speckles.
int32_t paint_hash(uint32_t seed, int32_t x, int32_t y);

struct GRASS_STYLE {
  PAINT_COLOUR light = paint_rgb(0x4f9a36);
  PAINT_COLOUR dark = paint_rgb(0x3f8430);
  int32_t stripes = 2;   // mown bands across the width, alternately light and dark
  int32_t wear = 0;      // 0 fresh to 255 churned into mud
};
// A tiling patch of turf, stripes running down the picture.
TGA_PICTURE paint_grass(int32_t width, int32_t height, uint32_t seed, const GRASS_STYLE& style);

struct CROWD_STYLE {
  int32_t rows = 8;          // rows of seats down the picture
  int32_t fullness = 230;    // 0 empty seats to 255 every seat taken
  PAINT_COLOUR seat = paint_rgb(0x3b4a5e);
  PAINT_COLOUR step = paint_rgb(0x6d6f73);
  std::vector<PAINT_COLOUR> colours;  // shirts and scarves; empty: a mixed crowd
  int32_t light = 0;         // added to every colour (negative at night)
};
// People in rows of seats, tiling across; their heads at the top of each row.
TGA_PICTURE paint_crowd(int32_t width, int32_t height, uint32_t seed, const CROWD_STYLE& style);

// Weathered concrete or render in the colour, tiling.
TGA_PICTURE paint_concrete(int32_t width, int32_t height, uint32_t seed, PAINT_COLOUR colour);

struct SKY_STYLE {
  PAINT_COLOUR top = paint_rgb(0x3a74c4);
  PAINT_COLOUR horizon = paint_rgb(0xa9cbea);
  PAINT_COLOUR cloud = paint_rgb(0xf4f6f8);
  int32_t cloudiness = 110;  // 0 clear to 255 overcast
  int32_t stars = 0;         // stars per 10,000 pixels, for night
};
// A sky from its top row to its horizon row, clouds repeating across.
TGA_PICTURE paint_sky(int32_t width, int32_t height, uint32_t seed, const SKY_STYLE& style);
// The same sky laid over a rectangle of a picture.
void paint_sky_into(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t seed,
                    const SKY_STYLE& style);
