// Text on the sample pictures, in DejaVu Sans through the glyph renderer: measured, fitted into
// boxes (shrunk, then wrapped at spaces), with shadows, outlines and gradient fills. Every text
// painted is noted in the painted-text log under the picture it was painted for, so that a test
// can read back what the pictures say.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sample_data/picture_painter.h"

struct PAINT_FONT {
  int32_t size = 16;   // the em size in pixels
  int32_t weight = 0;  // extra stroke in 64ths of a pixel: 0 regular, about size x 2 for bold
};

enum class PAINT_ALIGN { left, centre, right };

// The width of one line of text in pixels.
int32_t paint_text_width(const std::string& text, PAINT_FONT font);
// Pixels above and below the baseline for the font's tallest and deepest glyphs.
int32_t paint_text_ascent(PAINT_FONT font);
int32_t paint_text_descent(PAINT_FONT font);
// The text broken at spaces into lines of at most the width; empty when one word is wider.
std::vector<std::string> paint_wrap_text(const std::string& text, PAINT_FONT font, int32_t width);

// The coverage of one line laid into the mask; x is the left edge, the centre or the right edge
// of the line by the alignment. Returns the line's width.
int32_t mask_text(PAINT_MASK& mask, const std::string& text, PAINT_FONT font, int32_t x, int32_t baseline,
                  PAINT_ALIGN align);

struct TEXT_STYLE {
  PAINT_COLOUR colour{255, 255, 255, 255};
  int32_t largest = 24;   // sizes tried from largest down to smallest
  int32_t smallest = 8;
  int32_t weight = 0;     // per pixel of size, in 64ths: 0 regular
  bool wrap = false;      // when one line does not fit even at the smallest size
  PAINT_ALIGN align = PAINT_ALIGN::centre;
  PAINT_COLOUR shadow{0, 0, 0, 0};  // alpha 0: none
  int32_t shadow_dx = 1, shadow_dy = 1, shadow_blur = 1;
  PAINT_COLOUR outline{0, 0, 0, 0};  // alpha 0: none
  int32_t outline_width = 1;
  std::vector<PAINT_STOP> fill;  // top to bottom of the text's lines; empty: the colour
};

// Where a fitted text went; empty lines when it could not fit.
struct TEXT_PLACEMENT {
  int32_t size = 0;
  std::vector<std::string> lines;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the ink's box
};

// The size and lines a text takes in a box of the style, without painting it.
TEXT_PLACEMENT paint_fit_text(const std::string& text, int32_t width, int32_t height, const TEXT_STYLE& style);
// Paints the text in the box (x, y, width, height), its lines centred vertically and aligned by
// the style. Returns the placement; its lines are empty (and nothing is painted) when the text
// does not fit at the smallest size, and the text is noted among the texts that did not fit.
TEXT_PLACEMENT paint_text_in_box(TGA_PICTURE& picture, const std::string& text, int32_t x, int32_t y, int32_t width,
                                 int32_t height, const TEXT_STYLE& style);

// The painted-text log.
struct PAINTED_TEXT {
  std::string picture;  // as the family named it
  std::string text;
};
// Texts painted from now on belong to this picture.
void paint_log_picture(const std::string& picture);
void paint_log_text(const std::string& text);
const std::vector<PAINTED_TEXT>& painted_texts();
// The texts that did not fit their boxes; the generator refuses to finish a tree with any.
const std::vector<PAINTED_TEXT>& unfitted_texts();
// Whether painting adds to the log (off while pictures are only made to be listed).
void paint_log_enable(bool on);
