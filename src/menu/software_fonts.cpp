/*
 * Keeps a fixed table of fonts and turns text into queued glyph sprites. Loading reads a font's
 * three files, checks them together and hands the blocks to a free row, whose index becomes the
 * handle for later calls. A row counts as free while its sprite pointer is null, and adding,
 * looking up and freeing all rely on that. Glyph and width lookups check the character against
 * both tables, so drawing passes over characters the font lacks.
 */
#include "menu/software_fonts.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "menu/packed_sprite.h"
#include "menu/sprite_lists.h"

namespace {

// A filled row owns its three blocks, and software_free_font releases them with mem_free.
struct SOFTWARE_FONT {
  uint8_t* sprites = nullptr;
  int32_t sprites_size = 0;
  uint8_t* offsets = nullptr;  // the .DWD file, little-endian words
  int32_t glyph_count = 0;
  int8_t* widths = nullptr;
  int32_t widths_size = 0;
};
SOFTWARE_FONT fonts[SOFTWARE_FONT_ROWS];
// Kept equal to the number of rows in use: raised by software_add_font, lowered by
// software_free_font.
int32_t loaded = 0;

[[noreturn]] void font_fatal(const char* what, const std::string& file) {
  char text[600];
  std::snprintf(text, sizeof text, "%s: %s", what, file.c_str());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// The offsets file holds little-endian words whatever the host.
uint32_t offset_at(const uint8_t* offsets, size_t glyph) {
  const uint8_t* p = offsets + 4 * glyph;
  // Each byte is widened before its shift, so a high top byte cannot run into a sign bit. Bytes
  // 16, 1, 0, 0 give 16 + 256 = 272.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint32_t offset_of(const SOFTWARE_FONT& f, int32_t glyph) { return offset_at(f.offsets, static_cast<size_t>(glyph)); }

const SOFTWARE_FONT* font_of(int32_t handle) {
  return handle >= 0 && handle < SOFTWARE_FONT_ROWS && fonts[handle].sprites != nullptr ? &fonts[handle] : nullptr;
}

bool in_font(const SOFTWARE_FONT& f, uint8_t c) {
  // The character must lie inside both tables: "A" is 65, so it needs glyph 32 and width byte 36.
  return c >= FIRST_GLYPH && c - FIRST_GLYPH < f.glyph_count && c + WIDTH_OF_CHARACTER_0 < f.widths_size;
}

constexpr int32_t SPACE_BYTE = ' ' + WIDTH_OF_CHARACTER_0;

// Control codes carry their operand bytes, which may be zero, as the text calls read them.
uint16_t operand(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A CR or LF, with the other one right after it taken along; the pointer is left on the last.
bool line_break(const uint8_t*& p) {
  if (*p != '\r' && *p != '\n') return false;
  // CR LF is one break, but CR CR is two. Looking one byte ahead stays inside the text, since the
  // current byte is not the terminator.
  if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) ++p;
  return true;
}

}  // namespace

const char* software_font_problem(const SOFTWARE_FONT_BYTES& font, int32_t* file) {
  *file = SOFTWARE_FONT_OFFSETS;
  if (font.offsets_size % 4 != 0) return "Glyph offset table is not whole 32-bit offsets";
  for (size_t g = 0; g < font.offsets_size / 4; ++g) {
    const uint32_t at = offset_at(font.offsets, g);
    // The start is tested first so that the subtraction cannot wrap below zero; a packed size of 0
    // counts as a sprite that does not fit.
    if (at >= font.sprites_size || packed_sprite_size(font.sprites + at, font.sprites_size - at) == 0) {
      return "Glyph offset outside the glyph sprites";
    }
  }
  *file = SOFTWARE_FONT_WIDTHS;
  // Line height and drawing read this byte without a check of their own, so a table of 1 byte is
  // refused and one of 2 passes.
  if (font.widths_size <= static_cast<size_t>(LINE_HEIGHT_BYTE)) return "Width table without a line height";
  return nullptr;
}

int32_t software_add_font(uint8_t* sprites, int32_t sprites_size, uint8_t* offsets, int32_t offsets_size,
                          int8_t* widths, int32_t widths_size) {
  int32_t row = 0;
  while (row < SOFTWARE_FONT_ROWS && fonts[row].sprites != nullptr) ++row;
  // With no free row the blocks are not taken over and stay with the caller.
  if (row == SOFTWARE_FONT_ROWS) return -1;
  fonts[row] = SOFTWARE_FONT{sprites, sprites_size, offsets, offsets_size / 4, widths, widths_size};
  ++loaded;
  return row;
}

int32_t software_load_font(const char* name) {
  // Checked before any file is read, so the add at the end finds a row and no loaded block is left
  // without an owner.
  if (loaded == SOFTWARE_FONT_ROWS) return -1;
  // In the order of SOFTWARE_FONT_FILE, so that the index set by the check picks the right name
  // for the message.
  const std::string files[3] = {software_font_file(name, "SPR"), software_font_file(name, "DWD"),
                                software_font_file(name, "WTH")};
  int32_t sizes[3] = {};
  uint8_t* bytes[3] = {};
  for (int32_t i = 0; i < 3; ++i) bytes[i] = static_cast<uint8_t*>(file_load_sized(files[i].c_str(), &sizes[i]));
  const SOFTWARE_FONT_BYTES font{bytes[0], static_cast<size_t>(sizes[0]), bytes[1], static_cast<size_t>(sizes[1]),
                                 static_cast<size_t>(sizes[2])};
  int32_t file = 0;
  if (const char* problem = software_font_problem(font, &file)) font_fatal(problem, files[file]);
  return software_add_font(bytes[0], sizes[0], bytes[1], sizes[1], reinterpret_cast<int8_t*>(bytes[2]), sizes[2]);
}

void software_free_font(int32_t handle) {
  // An empty row or a handle out of range is ignored, which lets the reset run over the whole
  // table.
  if (font_of(handle) == nullptr) return;
  SOFTWARE_FONT& f = fonts[handle];
  mem_free(f.sprites);
  mem_free(f.offsets);
  mem_free(f.widths);
  // Clears the sprite pointer, which marks the row free for the next font.
  f = SOFTWARE_FONT{};
  --loaded;
}

int32_t software_font_count() { return loaded; }
bool software_font_loaded(int32_t handle) { return font_of(handle) != nullptr; }

const uint8_t* software_font_glyph(int32_t handle, uint8_t c) {
  const SOFTWARE_FONT* f = font_of(handle);
  if (f == nullptr || !in_font(*f, c)) return nullptr;
  return f->sprites + offset_of(*f, c - FIRST_GLYPH);
}

int32_t software_font_char_width(uint8_t c, int32_t handle) {
  const SOFTWARE_FONT* f = font_of(handle);
  if (f == nullptr) return 0;
  // The space lies below the first glyph, so in_font would reject it although it has a width.
  if (c == ' ') return SPACE_BYTE < f->widths_size ? f->widths[SPACE_BYTE] : 0;
  return in_font(*f, c) ? f->widths[c + WIDTH_OF_CHARACTER_0] : 0;
}

int32_t software_font_line_height(int32_t handle) {
  const SOFTWARE_FONT* f = font_of(handle);
  return f != nullptr ? f->widths[LINE_HEIGHT_BYTE] : 0;
}

void draw_software_text(const char* text, int32_t x, int32_t y, int32_t clip, int32_t handle) {
  const SOFTWARE_FONT* f = font_of(handle);
  if (f == nullptr || text == nullptr) return;
  const int32_t line = f->widths[LINE_HEIGHT_BYTE];
  const uint8_t* start = reinterpret_cast<const uint8_t*>(text);
  // Line breaks ahead of the first visible character count once more here.
  for (const uint8_t* p = start; *p != 0 && *p <= ' '; ++p) {
    // Operand bytes of codes 1 to 3 are stepped over so that they are not taken for breaks or the
    // end. With a line height of 10 and y at 50, two leading LFs give 70 here and 90 after the
    // main loop, where the first glyph is drawn.
    if (line_break(p)) y += line;
    else if (*p == 1) p += 1;
    else if (*p == 2 || *p == 3) p += 2;
  }
  // A line break returns to the x passed in, even after code 2 has moved the pen.
  const int32_t start_x = x;
  for (const uint8_t* p = start; *p != 0; ++p) {
    const uint8_t c = *p;
    if (c > ' ') {
      const uint8_t* glyph = software_font_glyph(handle, c);
      // A character without a glyph leaves the pen where it is.
      if (glyph == nullptr) continue;
      queue_sprite(glyph, x, y, SOFTWARE_FONT_MODE, SOFTWARE_FONT_DEPTH, 256, clip);
      x += f->widths[c + WIDTH_OF_CHARACTER_0];
    } else if (c == ' ') {
      x += software_font_char_width(' ', handle);
    } else if (line_break(p)) {
      x = start_x;
      y += line;
    } else if (c == 1) {
      ++p;
    } else if (c == 2 || c == 3) {
      (c == 2 ? x : y) = operand(p + 1);
      // Passes the two operand bytes; the loop's own step then moves on. Bytes 2, 64, 1 set x to
      // 64 + 256 = 320.
      p += 2;
    }
  }
}

void software_fonts_reset() {
  for (int32_t row = 0; row < SOFTWARE_FONT_ROWS; ++row) software_free_font(row);
}
