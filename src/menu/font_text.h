// Text through the current font: the calls screens and controls measure and draw with. On the
// palettised path strings become glyph sprites of the software fonts, and a small table of text
// boxes is retired from both buffers.
#pragma once
#include <cstdint>

#include "menu/text_effects.h"

namespace platform {
struct SURFACE;
}

int32_t select_font(int32_t font);
int32_t current_font();
// The widest line in pixels: LF and CR (either followed by the other) end a line; code 2 sets the
// line's width to the screen-scaled x that follows it; codes 1 and 3 and their operands add nothing.
int32_t text_width(const char* text);
// One line height per LF (a CR right after it belongs to it), plus one.
int32_t text_height(const char* text);
// value: the clip rectangle.
void draw_text(const char* text, int32_t x, int32_t y, int32_t value);
// Palettised path: a character from 32 up to 127 (the byte taken as signed) queues its glyph as a
// text sprite, a space only moves the cursor.
void draw_char(char character, int32_t x, int32_t y, int32_t value);
// Palettised path: one text sprite per character through the callback, which may change each
// character's sprite, position and scale and clear the result byte. Returns the result byte (1
// unless cleared). Bytes 128 to 255 are ignored. The engine path returns 0 and draws nothing.
int32_t draw_string_8bit(const char* text, int32_t x, int32_t y, TEXT_CHARACTER_CALLBACK callback, int32_t value);
// Where the last draw_char or draw_string_8bit left the pen.
void text_cursor(int32_t* x, int32_t* y);

// The palettised path's text boxes (nothing of this system creates one); the engine path's calls
// do nothing.
constexpr int32_t TEXT_BOXES = 120;
struct TEXT_BOX {
  int32_t in_use = 0;
  int32_t x = 0, y = 0;
  int32_t spare = 0;
  uint8_t buffer_bits = 0;  // the back buffers that still show the box (bits 1 and 2)
  uint8_t restore_count = 0;
  uint8_t marked = 0;
  uint8_t refreshed = 0;
  platform::SURFACE* surface = nullptr;
  int32_t width = 0, height = 0;
  uint8_t clip = 0;
};
TEXT_BOX* text_boxes();
void mark_text_boxes();
// Each marked box: its picture (if any) is released and the backdrop under it copied into the
// background; the current back buffer's bit is taken off and a restore box queued for it.
void refresh_text_boxes();
void clear_text_boxes();
