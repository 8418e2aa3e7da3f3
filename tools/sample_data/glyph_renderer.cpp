/*
 * Turns Windows-1252 bytes into coverage bitmaps with pen metrics, either through FreeType from a
 * font held in the program's own data or from small framed shapes scaled by whole pixels. The
 * constructor chooses between the two by a file-wide switch, so use_fixture_glyphs must be called
 * before a renderer is made. A failed set-up leaves the renderer without a face, which ready()
 * reports, and render then gives false for each byte. Measuring a text goes through render too, so
 * widths agree with what is drawn.
 */
#include "sample_data/glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "sample_data/fixture_glyphs.h"

// The font is taken into the program when it is built, so the tree depends on nothing outside the
// generator, and a changed font file rebuilds the generator and so the tree.
asm(".pushsection .rodata\n"
    ".global tz_sample_font\n.hidden tz_sample_font\n"
    ".global tz_sample_font_end\n.hidden tz_sample_font_end\n"
    ".balign 16\n"
    "tz_sample_font:\n.incbin \"" TRYZONE_SAMPLE_FONT "\"\n"
    "tz_sample_font_end:\n"
    ".popsection\n");
// Declared as arrays, so that the names themselves are the addresses of the labels above. Declared
// as pointers, they would read the font's first bytes as an address.
extern "C" const unsigned char tz_sample_font[], tz_sample_font_end[];

namespace {

// 0x80 to 0x9F; 0 marks the codes the code page leaves undefined.
constexpr uint16_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The header keeps the FreeType handles as void pointers so that its users need no FreeType
// headers; this is the way back.
FT_Face as_face(void* face) { return static_cast<FT_Face>(face); }

// FreeType measures in 64ths of a pixel. Adding 32 before the shift rounds to the nearest pixel:
// 100 (1.56 pixels) gives 132 >> 6 = 2, and 80 (1.25) gives 1.
int32_t pixels_from_26_6(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

// Read by the constructor only, so a change does not reach renderers that already exist.
bool fixture_glyphs = false;

// Every character but the space is its framed shape; the space only moves the pen.
void render_fixture_glyph(uint8_t code, int32_t scale, GLYPH& glyph) {
  // The extra column is the gap between characters. At scale 2 a 7 by 8 shape covers 14 by 16
  // pixels and moves the pen by 16.
  glyph.advance = (FRAMED_GLYPH_WIDTH + 1) * scale;
  // The top equals the height, so the shape stands on the baseline and nothing hangs below it.
  glyph.top = FRAMED_GLYPH_HEIGHT * scale;
  if (code == ' ') return;
  const std::vector<uint8_t> shape = framed_glyph(code);
  glyph.width = FRAMED_GLYPH_WIDTH * scale;
  glyph.height = FRAMED_GLYPH_HEIGHT * scale;
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
  for (int32_t y = 0; y < glyph.height; ++y) {
    for (int32_t x = 0; x < glyph.width; ++x) {
      // Whole-number division repeats each shape pixel scale times both ways: at scale 2, columns
      // 4 and 5 both read shape column 2.
      glyph.coverage[static_cast<size_t>(y * glyph.width + x)] =
          shape[static_cast<size_t>((y / scale) * FRAMED_GLYPH_WIDTH + x / scale)];
    }
  }
}

}  // namespace

void use_fixture_glyphs(bool on) { fixture_glyphs = on; }
bool fixture_glyphs_in_use() { return fixture_glyphs; }

uint32_t windows_1252_character(uint8_t code) {
  if (code < 0x20 || code == 0x7F) return 0;
  if (code >= 0x80 && code <= 0x9F) return WINDOWS_1252_HIGH[code - 0x80];
  return code;  // the rest is Latin-1
}

GLYPH_RENDERER::GLYPH_RENDERER(int32_t pixel_size, int32_t stroke_weight) : weight(stroke_weight < 0 ? 0 : stroke_weight) {
  if (fixture_glyphs) {
    if (pixel_size <= 0) return;
    // Rounds the size to the nearest multiple of 12, and to 1 at the least: 17 gives 23 / 12 = 1,
    // 18 gives 2 and 30 gives 3.
    fixture_scale = std::max(1, (pixel_size + 6) / 12);
    ascent = FRAMED_GLYPH_HEIGHT * fixture_scale;
    descent = 2 * fixture_scale;
    return;
  }
  FT_Library ft = nullptr;
  if (pixel_size <= 0 || FT_Init_FreeType(&ft) != 0) return;
  // Stored before the steps that can fail, so that the destructor releases the library after an
  // early return.
  library = ft;
  FT_Face opened = nullptr;
  const FT_Long font_bytes = static_cast<FT_Long>(tz_sample_font_end - tz_sample_font);
  // FreeType reads the font from this memory as long as the face is open and does not copy it; the
  // bytes are part of the program, so they outlast it.
  if (FT_New_Memory_Face(ft, tz_sample_font, font_bytes, 0, &opened) != 0) return;
  if (FT_Set_Pixel_Sizes(opened, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    FT_Done_Face(opened);
    return;
  }
  face = opened;
  ascent = pixels_from_26_6(opened->size->metrics.ascender);
  // FreeType gives the descender as a negative number below the baseline; the class keeps it as a
  // positive depth.
  descent = -pixels_from_26_6(opened->size->metrics.descender);
}

GLYPH_RENDERER::~GLYPH_RENDERER() {
  // The face goes first, because closing the library destroys the faces that belong to it.
  if (face != nullptr) FT_Done_Face(as_face(face));
  if (library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool GLYPH_RENDERER::render(uint8_t code, GLYPH& glyph) {
  // Cleared before any test, so a false return never leaves an earlier character's shape in a
  // glyph that the caller uses again.
  glyph = GLYPH{};
  const uint32_t character = windows_1252_character(code);
  if (character == 0) return false;
  if (fixture_scale > 0) {
    render_fixture_glyph(code, fixture_scale, glyph);
    return true;
  }
  if (face == nullptr) return false;
  FT_Face f = as_face(face);
  const FT_UInt index = FT_Get_Char_Index(f, character);
  if (index == 0) return false;
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) != 0) return false;
  // Emboldening grows the outline by the weight on each side, and the advance with it.
  if (weight > 0 && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Must come before FT_Render_Glyph, which turns the outline into pixels. A weight of 20 adds
    // 40 64ths, or 0.625 of a pixel, to the width and to the advance.
    FT_Outline_Embolden(&f->glyph->outline, 2 * weight);
    f->glyph->advance.x += 2 * weight;
  }
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A glyph without rows, such as the space, is let through whatever its mode, because it still
  // has an advance.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) return false;
  glyph.width = static_cast<int32_t>(bitmap.width);
  glyph.height = static_cast<int32_t>(bitmap.rows);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.advance = pixels_from_26_6(slot->advance.x);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
  for (int32_t row = 0; row < glyph.height; ++row) {
    // The pitch is negative for bitmaps stored bottom row first.
    const unsigned char* source = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                    : bitmap.buffer + (glyph.height - 1 - row) * -bitmap.pitch;
    // Copied row by row, since the pitch may be larger than the width and the coverage has no
    // padding.
    std::memcpy(&glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width)], source,
                static_cast<size_t>(glyph.width));
  }
  return true;
}

// Adds up the rounded advances, without kerning, so it is the pen's movement and not the exact
// extent of the ink. The cast keeps bytes from 0x80 up positive where char is signed.
int32_t GLYPH_RENDERER::text_width(const char* text) {
  int32_t width = 0;
  GLYPH glyph;
  for (const char* c = text; *c != '\0'; ++c) {
    if (render(static_cast<uint8_t>(*c), glyph)) width += glyph.advance;
  }
  return width;
}
