#include "menu/font_text.h"

#include <algorithm>
#include <cstdint>

#include "menu/hardware_fonts.h"
#include "menu/sprite_lists.h"

namespace {

int32_t current = 0;

uint16_t operand_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Sums run in 64 bits and stop at the largest int, so no text and no font the reader takes can wrap them.
int32_t saturated(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)); }

}  // namespace

int32_t select_font(int32_t font) {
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
  return saturated(height + font_line_height(current));
}

void draw_text(const char* text, int32_t x, int32_t y, int32_t value) {
  FK_FONT_HW* font = font_at(current);
  if (font == nullptr) return;
  TEXT_POSITION position{static_cast<float>(x), static_cast<float>(y), 0.0f};
  font->draw(text, position, value, current);
}

void draw_char(char character, int32_t x, int32_t y, int32_t value) {
  const char text[2] = {character, 0};
  draw_text(text, x, y, value);
}

int32_t draw_string_8bit(const char*, int32_t, int32_t, void*, int32_t) { return 0; }
void mark_text_boxes() {}
void refresh_text_boxes() {}
void clear_text_boxes() {}
