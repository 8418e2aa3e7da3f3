// Text through the current font: the calls screens and controls measure and draw with.
#pragma once
#include <cstdint>

int32_t select_font(int32_t font);
int32_t current_font();
// The widest line in pixels: LF and CR (either followed by the other) end a line; code 2 sets the
// line's width to the screen-scaled x that follows it; codes 1 and 3 and their operands add nothing.
int32_t text_width(const char* text);
// One line height per LF (a CR right after it belongs to it), plus one.
int32_t text_height(const char* text);
// value: the clip rectangle.
void draw_text(const char* text, int32_t x, int32_t y, int32_t value);
void draw_char(char character, int32_t x, int32_t y, int32_t value);
// The palettised path's calls; on this path they do nothing.
int32_t draw_string_8bit(const char* text, int32_t x, int32_t y, void* callback, int32_t value);
void mark_text_boxes();
void refresh_text_boxes();
void clear_text_boxes();
