// Software fonts of the 8-bit path: glyph sprites in the packed sprite format (".SPR"), the offset of
// each glyph from "!" upward (".DWD", 32-bit) and signed widths (".WTH": byte 1 the line height,
// byte c - 29 the advance of character c, so byte 3 is the space). The three files are named after
// the font file with its last three characters replaced. Up to 16 fonts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t SOFTWARE_FONT_ROWS = 16;
constexpr int32_t SOFTWARE_FONT_DEPTH = 250;
constexpr int32_t SOFTWARE_FONT_MODE = 0x20;  // glyphs of drawn text are never erased
constexpr int32_t FIRST_GLYPH = 33;            // "!"
constexpr int32_t WIDTH_OF_CHARACTER_0 = -29;  // the width of c is WTH byte c - 29
constexpr int32_t LINE_HEIGHT_BYTE = 1;

// The font's name with its last three characters replaced (font.FKF -> font.SPR).
inline std::string software_font_file(const std::string& font_name, const char* extension) {
  return font_name.size() < 3 ? font_name + extension : font_name.substr(0, font_name.size() - 3) + extension;
}

// The row taken, or -1 with 16 fonts loaded. A missing file is fatal; so are an offset table not of
// whole 32-bit offsets, a glyph offset whose sprite runs past the glyph data, and a width table
// without its line height, each naming the file.
int32_t software_load_font(const char* name);
// The three files' bytes as the loader checks them.
enum SOFTWARE_FONT_FILE : int32_t { SOFTWARE_FONT_SPRITES, SOFTWARE_FONT_OFFSETS, SOFTWARE_FONT_WIDTHS };
struct SOFTWARE_FONT_BYTES {
  const uint8_t* sprites = nullptr;
  size_t sprites_size = 0;
  const uint8_t* offsets = nullptr;
  size_t offsets_size = 0;
  size_t widths_size = 0;
};
// Null when the files make a font; else what is wrong with the file `*file` names.
const char* software_font_problem(const SOFTWARE_FONT_BYTES& font, int32_t* file);
// Takes a checked font's three blocks from the labelled allocator; the row, or -1 with 16 fonts.
int32_t software_add_font(uint8_t* sprites, int32_t sprites_size, uint8_t* offsets, int32_t offsets_size,
                          int8_t* widths, int32_t widths_size);
void software_free_font(int32_t handle);
int32_t software_font_count();
bool software_font_loaded(int32_t handle);

// A character beyond either table of the font has no glyph and no width.
const uint8_t* software_font_glyph(int32_t handle, uint8_t character);
int32_t software_font_char_width(uint8_t character, int32_t handle);
int32_t software_font_line_height(int32_t handle);

// Queues one glyph sprite per character at the pen (mode 0x20, depth 250, scale 256, the clip
// rectangle). Line breaks before the first visible character also move the pen down once each.
// CR and LF (either followed by the other) start a line; code 1 skips a byte; codes 2 and 3 set the
// pen's x and y to the 16-bit value that follows.
void draw_software_text(const char* text, int32_t x, int32_t y, int32_t clip, int32_t handle);

// Frees every font (tests).
void software_fonts_reset();
