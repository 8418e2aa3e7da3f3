// Glyphs of DejaVu Sans (built into the generator) for the sample pictures and fonts. Texts are
// Windows-1252 bytes: 0x80-0x9F map through that code page (0x80 is the euro sign) and its five
// undefined codes have no glyph.
#pragma once
#include <cstdint>
#include <vector>

struct GLYPH {
  int32_t width = 0;   // coverage columns
  int32_t height = 0;  // coverage rows, the top one first
  int32_t left = 0;    // from the pen position to the first column
  int32_t top = 0;     // from the baseline up to the first row
  int32_t advance = 0; // pen movement in pixels
  std::vector<uint8_t> coverage;  // width x height, 0 (none) to 255 (full)
};

// The Unicode character of a Windows-1252 byte; 0 for the undefined codes and the control codes.
uint32_t windows_1252_character(uint8_t code);

// From here on every renderer draws the fixture glyphs of the tests' fonts instead of the font's
// outlines: a framed 7 by 8 shape per character, scaled by whole pixels to the size, so a tree
// written so depends on no font library.
void use_fixture_glyphs(bool on);
bool fixture_glyphs_in_use();

class GLYPH_RENDERER {
 public:
  // Glyphs for lines of the given height in pixels (the font's em size); a weight above 0
  // thickens every stroke by that many 64ths of a pixel, for headings.
  explicit GLYPH_RENDERER(int32_t pixel_size, int32_t weight = 0);
  ~GLYPH_RENDERER();
  GLYPH_RENDERER(const GLYPH_RENDERER&) = delete;
  GLYPH_RENDERER& operator=(const GLYPH_RENDERER&) = delete;

  // False when the font cannot be opened.
  bool ready() const { return face != nullptr || fixture_scale > 0; }
  // False, with an empty glyph, for a byte without a glyph.
  bool render(uint8_t code, GLYPH& glyph);
  // Pixels above and below the baseline for the font's tallest and deepest glyphs.
  int32_t ascender() const { return ascent; }
  int32_t descender() const { return descent; }
  // The width of a text in pixels (bytes without a glyph take none).
  int32_t text_width(const char* text);

 private:
  void* library = nullptr;
  void* face = nullptr;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t weight = 0;
  int32_t fixture_scale = 0;  // above 0: the fixture glyphs at that many pixels a glyph pixel
};
