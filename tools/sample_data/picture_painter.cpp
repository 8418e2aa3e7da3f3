#include "sample_data/picture_painter.h"

#include <algorithm>
#include <vector>

#include "sample_data/glyph_renderer.h"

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

uint8_t mix(int from, int to, int amount, int whole) {
  return static_cast<uint8_t>(from + (to - from) * amount / whole);
}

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
    if (!line.empty() && glyphs.text_width((line + next).c_str()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += next;
    if (glyphs.text_width(line.c_str()) > width) return {};
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void draw_line(TGA_PICTURE& picture, GLYPH_RENDERER& glyphs, const std::string& line, int32_t pen_x, int32_t baseline,
               PAINT_COLOUR colour) {
  GLYPH glyph;
  for (char c : line) {
    if (!glyphs.render(static_cast<uint8_t>(c), glyph)) continue;
    for (int32_t row = 0; row < glyph.height; ++row) {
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

}  // namespace

TGA_PICTURE paint_new_picture(int32_t width, int32_t height, PAINT_COLOUR colour) {
  TGA_PICTURE picture;
  picture.width = std::max(width, 0);
  picture.height = std::max(height, 0);
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  paint_box(picture, 0, 0, picture.width, picture.height, colour);
  return picture;
}

void paint_vertical_gradient(TGA_PICTURE& picture, PAINT_COLOUR top, PAINT_COLOUR bottom) {
  const int whole = std::max(picture.height - 1, 1);
  for (int32_t y = 0; y < picture.height; ++y) {
    const PAINT_COLOUR row{mix(top.red, bottom.red, y, whole), mix(top.green, bottom.green, y, whole),
                           mix(top.blue, bottom.blue, y, whole), mix(top.alpha, bottom.alpha, y, whole)};
    for (int32_t x = 0; x < picture.width; ++x) put_pixel(pixel_at(picture, x, y), row);
  }
}

void paint_box(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height, PAINT_COLOUR colour) {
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
  paint_box(picture, x, y, width, thickness, colour);
  paint_box(picture, x, y + height - thickness, width, thickness, colour);
  paint_box(picture, x, y, thickness, height, colour);
  paint_box(picture, x + width - thickness, y, thickness, height, colour);
}

bool paint_label(TGA_PICTURE& picture, const std::string& text, PAINT_COLOUR colour, int32_t largest_size,
                 int32_t margin) {
  const int32_t room_width = picture.width - 2 * margin;
  const int32_t room_height = picture.height - 2 * margin;
  for (int32_t size = largest_size; size >= 6; size -= 2) {
    GLYPH_RENDERER glyphs(size);
    if (!glyphs.ready()) return false;
    const std::vector<std::string> lines = break_lines(glyphs, text, room_width);
    const int32_t line_height = glyphs.ascender() + glyphs.descender();
    const int32_t total = line_height * static_cast<int32_t>(lines.size());
    if (lines.empty() || total > room_height) continue;
    const int32_t shadow = std::max(size / 16, 1);
    int32_t baseline = (picture.height - total) / 2 + glyphs.ascender();
    for (const std::string& line : lines) {
      const int32_t pen_x = (picture.width - glyphs.text_width(line.c_str())) / 2;
      draw_line(picture, glyphs, line, pen_x + shadow, baseline + shadow, PAINT_COLOUR{0, 0, 0, 255});
      draw_line(picture, glyphs, line, pen_x, baseline, colour);
      baseline += line_height;
    }
    return true;
  }
  return false;
}
