/*
 * Measures and draws strings in one selected font, and keeps a fixed table of screen rectangles to
 * be put back from the backdrop. select_font sets a file-wide handle that the measuring and
 * drawing calls read, so it has to come first. MENU_ENGINE_BACKEND decides at compile time whether
 * a string goes whole to the hardware font or becomes one sprite per character. On the sprite path
 * draw_char and draw_string_8bit leave the pen in cursor_x and cursor_y, which text_cursor
 * reports. Boxes flagged by mark_text_boxes lose one back buffer's bit per refresh_text_boxes
 * call, and a slot is free once no bit is left.
 */
#include "menu/font_text.h"

#include <algorithm>
#include <cstdint>

#include "menu/draw_path.h"
#include "menu/hardware_fonts.h"
#include "menu/palettised_display.h"
#include "menu/software_fonts.h"
#include "menu/sprite_lists.h"
#include "engine/window_shell.h"
#include "platform/surface.h"

namespace {

int32_t current = 0;
int32_t cursor_x = 0, cursor_y = 0;
TEXT_BOX boxes[TEXT_BOXES];

// Low byte first: the bytes 0x2C 0x01 give 300. Either byte may be zero, so the loops below must
// step over operands and not test them for the end of the text.
uint16_t operand_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Sums run in 64 bits and stop at the largest int, so no text and no font the reader takes can wrap them.
int32_t saturated(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)); }

// The glyph of a character as a handle of the current font; null for one the font lacks.
const void* glyph_of(uint8_t c) { return software_font_glyph(current, c); }

// The box's rectangle of the backdrop copied into the background, cut to its clip rectangle.
void restore_backdrop_under(const TEXT_BOX& box) {
  platform::SURFACE* from = palettised_backdrop();
  platform::SURFACE* to = palettised_background();
  if (from == nullptr || to == nullptr) return;
  // Stored as left, right, top, bottom, with right and bottom exclusive. A clip number of 8 or
  // more falls back to rectangle 0.
  const uint16_t* r = clip_rects[box.clip < 8 ? box.clip : 0];
  const int32_t left = std::max({box.x, static_cast<int32_t>(r[0]), 0});
  const int32_t right = std::min({box.x + box.width, static_cast<int32_t>(r[1]), from->desc.width});
  const int32_t top = std::max({box.y, static_cast<int32_t>(r[2]), 0});
  const int32_t bottom = std::min({box.y + box.height, static_cast<int32_t>(r[3]), from->desc.height});
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) platform::surface_write_pixel(to, x, y, platform::surface_read_pixel(from, x, y));
}

}  // namespace

int32_t select_font(int32_t font) {
  // Stored unchecked. On the engine path a handle without a font makes the measures give 0 and
  // draw_text draw nothing.
  current = font;
  return current;
}

int32_t current_font() { return current; }

int32_t text_width(const char* text) {
  int64_t widest = 0, line = 0;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    const uint8_t c = *p;
    if (c == 1) {
      ++p;
    } else if (c == 2) {
      // The jump may go left, so the width reached so far is kept before the line's width is
      // replaced.
      widest = std::max(widest, line);
      line = scale_x(operand_u16(p + 1));
      p += 2;
    } else if (c == 3) {
      p += 2;
    } else if (c == '\n' || c == '\r') {
      widest = std::max(widest, line);
      line = 0;
      if ((c == '\n' && p[1] == '\r') || (c == '\r' && p[1] == '\n')) ++p;
    } else if (c >= 32) {
      line += font_char_width(c, current);
    }
  }
  return saturated(std::max(widest, line));
}

int32_t text_height(const char* text) {
  int64_t height = 0;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    const uint8_t c = *p;
    if (c == 1) {
      ++p;
    } else if (c == 2 || c == 3) {
      p += 2;
    } else if (c == '\n') {
      height += font_line_height(current);
      if (p[1] == '\r') ++p;
    }
  }
  // The last line has no LF of its own: two LFs at a line height of 12 give 24 in the loop and 36
  // here.
  return saturated(height + font_line_height(current));
}

void draw_text(const char* text, int32_t x, int32_t y, int32_t value) {
  if constexpr (!MENU_ENGINE_BACKEND) {
    draw_software_text(text, x, y, value, current);
    return;
  }
  FK_FONT_HW* font = font_at(current);
  if (font == nullptr) return;
  TEXT_POSITION position{static_cast<float>(x), static_cast<float>(y), 0.0f};
  font->draw(text, position, value, current);
}

void draw_char(char character, int32_t x, int32_t y, int32_t value) {
  if constexpr (MENU_ENGINE_BACKEND) {
    const char text[2] = {character, 0};
    draw_text(text, x, y, value);
    return;
  }
  if (static_cast<signed char>(character) < 32) return;
  const uint8_t c = static_cast<uint8_t>(character);
  const void* glyph = c != ' ' ? glyph_of(c) : nullptr;
  if (c != ' ' && glyph == nullptr) return;  // a character the font lacks has no advance either
  if (glyph != nullptr) queue_text_sprite(glyph, x, y, 256, value);
  cursor_x = x + font_char_width(c, current);
  cursor_y = y;
}

int32_t draw_string_8bit(const char* text, int32_t x, int32_t y, TEXT_CHARACTER_CALLBACK callback, int32_t value) {
  if constexpr (MENU_ENGINE_BACKEND) return 0;
  // Line breaks return here, even after code 2 has moved x.
  const int32_t x0 = x;
  int32_t index = 0;
  uint8_t result = 1;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    const uint8_t c = *p;
    if (c == '\r' || c == '\n') {
      // A pair in either order is one break; without the skip y would go down twice.
      if ((c == '\r' && p[1] == '\n') || (c == '\n' && p[1] == '\r')) ++p;
      x = x0;
      y += font_line_height(current);
    } else if (c == 1) {
      // The switch outlives the call: later measuring and drawing use this font too. A number with
      // no loaded font keeps the old one.
      if (software_font_loaded(p[1])) current = p[1];
      ++p;
    } else if (c == 2 || c == 3) {
      (c == 2 ? x : y) = operand_u16(p + 1);
      p += 2;
    } else if (c < 32 || c >= 128) {
      // Other codes, and the bytes that read as negative, are not drawn.
    } else if (c == ' ') {
      x += font_char_width(c, current);
      ++index;
    } else {
      const void* handle = glyph_of(c);
      if (handle != nullptr) {
        // The callback gets copies, so moving a sprite does not move the pen. The advance comes
        // from the character itself, even if the callback swapped the handle.
        int32_t sx = x, sy = y, scale = 256;
        if (callback != nullptr) callback(&handle, &sx, &sy, &scale, index, &result);
        queue_text_sprite(handle, sx, sy, scale, value);
        x += font_char_width(c, current);
      }
      // Spaces and characters the font lacks are counted too, so in "A B" the callback sees 0 and
      // 2.
      ++index;
    }
  }
  cursor_x = x;
  cursor_y = y;
  return result;
}

void text_cursor(int32_t* x, int32_t* y) {
  *x = cursor_x;
  *y = cursor_y;
}

TEXT_BOX* text_boxes() { return boxes; }

void mark_text_boxes() {
  if constexpr (MENU_ENGINE_BACKEND) return;
  for (TEXT_BOX& box : boxes) box.marked = 1;
}

void refresh_text_boxes() {
  if constexpr (MENU_ENGINE_BACKEND) return;
  const uint8_t back_bit = static_cast<uint8_t>(current_back_buffer_bit());
  for (TEXT_BOX& box : boxes) {
    if (box.in_use == 0 || box.marked == 0) continue;
    box.refreshed = 1;
    if (box.surface != nullptr) {
      release_surface(box.surface);
      box.surface = nullptr;
      restore_backdrop_under(box);
    }
    if ((box.buffer_bits & back_bit) == 0) continue;
    box.buffer_bits = static_cast<uint8_t>(box.buffer_bits & ~back_bit);
    // With bits 3, a refresh on buffer 1 leaves 2 and the box stays in use; the next one on buffer
    // 2 leaves 0 and frees the slot.
    if (box.buffer_bits == 0) box.in_use = 0;
    queue_restore_box(box.surface, box.x, box.y, box.width, box.height, box.restore_count, box.clip);
    ++box.restore_count;
  }
}

void clear_text_boxes() {
  if constexpr (MENU_ENGINE_BACKEND) return;
  for (TEXT_BOX& box : boxes) {
    if (box.surface != nullptr) release_surface(box.surface);
    box = TEXT_BOX{};
  }
}
