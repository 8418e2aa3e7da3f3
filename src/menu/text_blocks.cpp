/*
 * Breaks a text into separately allocated lines and places text icons by their measured width. The
 * formatter derives a target width, then feeds words through BLOCK_BUILDER, which opens a new line
 * once the current one is wide enough or the next word would not fit. The caller's array and the
 * line count stay in two file-level variables, and free_text_lines works from those, so it reaches
 * only the block formatted last and needs that array to be still alive. The icon functions
 * measure, set x and then recompute the box.
 */
#include "menu/text_blocks.h"

#include <cstring>

#include "core/labelled_allocator.h"
#include "engine/engine_start.h"
#include "menu/font_text.h"
#include "menu/hardware_fonts.h"

namespace {

char** last_lines = nullptr;
int32_t last_count = 0;

struct LINE {
  char* text = nullptr;
  int32_t capacity = 0;  // bytes, the terminator included
};

// Appends as much of [piece, piece + n) as the line can hold.
void append_bounded(LINE& line, const char* piece, size_t n) {
  const size_t used = std::strlen(line.text);
  // One byte is held back for the terminator: with capacity 1280 and 1270 bytes used, 9 more fit
  // and the rest of the piece is cut off.
  const size_t room = static_cast<size_t>(line.capacity) - 1 - used;
  if (n > room) n = room;
  std::memcpy(line.text + used, piece, n);
  line.text[used + n] = '\0';
}

class BLOCK_BUILDER {
 public:
  BLOCK_BUILDER(char** lines, size_t text_bytes) : lines_(lines) {
    current_.capacity = static_cast<int32_t>(text_bytes + 256);
    current_.text = static_cast<char*>(mem_alloc(current_.capacity, "format_array[0]"));
    current_.text[0] = '\0';
    lines_[0] = current_.text;
  }
  const char* line() const { return current_.text; }
  int32_t count() const { return count_; }
  // False when the block already holds every line it may.
  bool new_line() {
    // count_ is the index of the current line, not a total, so index 999 is the last one allowed.
    if (count_ + 1 >= TEXT_BLOCK_LINES) return false;
    ++count_;
    current_.capacity = TEXT_LINE_BYTES;
    current_.text = static_cast<char*>(mem_alloc(TEXT_LINE_BYTES, "format_array[*lines_formatted]"));
    current_.text[0] = '\0';
    // The array owns the line from here on; the builder frees nothing, and replacing current_
    // loses no pointer.
    lines_[count_] = current_.text;
    return true;
  }
  void append(const char* piece, size_t n) { append_bounded(current_, piece, n); }

 private:
  char** lines_;
  LINE current_;
  int32_t count_ = 0;
};

int32_t target_width(int32_t total, int32_t max_width) {
  int32_t target = total;
  // For total 1000 and max_width 300 this tries 500, 333 and 250 and stops at 250, four parts.
  // With max_width 0 it ends when the division reaches 0.
  for (int32_t parts = 2; target > max_width; ++parts) target = total / parts;
  return target;
}

// Appends a word that is not the last: each newline in it starts a new line.
void append_split_at_newlines(BLOCK_BUILDER& block, const char* word) {
  const char* piece = word;
  for (;;) {
    const char* newline = std::strchr(piece, '\n');
    if (newline == nullptr) {
      block.append(piece, std::strlen(piece));
      return;
    }
    block.append(piece, static_cast<size_t>(newline - piece));
    if (!block.new_line()) return;
    piece = newline + 1;
  }
}

int32_t slot_zero_width(const MENU_ICON* icon) {
  select_font(icon->slots[0].font);
  return text_width(icon->text_ptr);
}

}  // namespace

int32_t format_text_block(char** lines, int32_t* line_count, const char* text, int32_t max_width, int32_t font) {
  if (max_width < 0) max_width = 0;  // a negative width would never end the target search
  select_font(font);
  const int32_t total = text != nullptr ? text_width(text) : 0;
  const int32_t target = target_width(total, max_width);
  last_lines = lines;
  if (text == nullptr || text[0] == '\0') return 0;
  for (int32_t i = 0; i < TEXT_BLOCK_LINES; ++i) lines[i] = nullptr;
  const size_t length = std::strlen(text);
  BLOCK_BUILDER block(lines, length);
  char* working = static_cast<char*>(mem_alloc(static_cast<int32_t>(length + 256), "working_text_block"));
  std::memcpy(working, text, length + 1);

  char word[TEXT_WORD_BYTES];
  size_t at = 0;
  while (at < length) {
    // A word runs to its space (kept with it) and never beyond 255 characters.
    size_t end = at;
    while (end < length && working[end] != ' ' && end - at < TEXT_WORD_BYTES - 2) ++end;
    // The scan stops at 254 characters, which leaves room in word for the kept space and the
    // terminator. A longer run goes on as the next word.
    size_t n = end - at;
    const bool spaced = end < length && working[end] == ' ';
    // A single space at the very end does not make another word: in "one two " the word "two" is
    // already the last and its space is dropped.
    const bool last = !spaced ? end >= length : end + 1 >= length;
    std::memcpy(word, working + at, n);
    if (spaced && !last) word[n++] = ' ';
    word[n] = '\0';
    at = end + (spaced ? 1 : 0);

    select_font(font);
    const int32_t w_line = text_width(block.line());
    const int32_t w_word = text_width(word);
    bool room = true;
    // With target 250 and max_width 300, a line of 240 still takes a word of 50. At 290 it is past
    // the target, so the next word starts a new line.
    if (w_line + w_word > max_width || w_line > target) room = block.new_line();
    if (!room) continue;  // the block is full: the word is dropped
    if (last) {
      block.append(word, n);
    } else {
      append_split_at_newlines(block, word);
    }
  }

  *line_count = block.count() + 1;
  last_count = block.count() + 1;
  mem_free(working);
  return text_height(lines[0]) * last_count;
}

int32_t free_text_lines() {
  const int32_t freed = last_count;
  if (last_lines != nullptr) {
    for (int32_t i = 0; i < last_count; ++i) {
      if (last_lines[i] != nullptr) mem_free(last_lines[i]);
      last_lines[i] = nullptr;
    }
  }
  // With the count at zero a second call frees nothing and returns 0.
  last_count = 0;
  return freed;
}

int32_t center_text_icon(MENU_ICON* icon) {
  if (icon->text_ptr == nullptr) return 0;
  // A 200 pixel text on a 640 pixel screen gets x 220.
  icon->x = static_cast<int16_t>((screen_width() - slot_zero_width(icon)) >> 1);
  compute_icon_box(icon);
  return 1;
}

void right_align_text_icon(MENU_ICON* icon, int32_t right) {
  if (icon->text_ptr == nullptr) return;
  icon->x = static_cast<int16_t>(right - slot_zero_width(icon));
  compute_icon_box(icon);
}

void center_text_icon_at(MENU_ICON* icon, int32_t centre_x) {
  if (icon->text_ptr == nullptr) return;
  icon->x = static_cast<int16_t>(centre_x - slot_zero_width(icon) / 2);
  compute_icon_box(icon);
}

size_t text_length(const char* text) { return text != nullptr ? text_length_with_operands(text) : 0; }

int32_t string_length(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

char* append_string(char* text, const char* more) {
  if (text == nullptr || more == nullptr) return text;
  return std::strcat(text, more);
}
