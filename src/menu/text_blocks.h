// Text blocks: a long text broken into lines of about equal width that fit a pixel width in a font,
// for screens that show it as one text icon per line; and the placing of a text icon by its width.
#pragma once
#include <cstddef>
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t TEXT_BLOCK_LINES = 1000;
constexpr int32_t TEXT_LINE_BYTES = 1280;
constexpr int32_t TEXT_WORD_BYTES = 256;

// lines: the caller's 1000 entries; entries past the count are set to null. Returns the block
// height (line 0's height times the line count); 0 for an empty text, with *line_count untouched.
// A negative width counts as 0.
int32_t format_text_block(char** lines, int32_t* line_count, const char* text, int32_t max_width, int32_t font);
// Frees the lines of the last formatted block; the count freed.
int32_t free_text_lines();
// These measure in the font of the icon's slot 0, whatever its state.
int32_t center_text_icon(MENU_ICON* icon);
void right_align_text_icon(MENU_ICON* icon, int32_t right);
void center_text_icon_at(MENU_ICON* icon, int32_t centre_x);
// Bytes of a text whose control-code operands may hold zero bytes.
size_t text_length(const char* text);
int32_t string_length(const char* text);
char* append_string(char* text, const char* more);
