// The 2D command lists: every sprite, glyph and callback of a frame is queued here and drawn once
// per frame by draw_sprite_lists, in rising depth order, under the 2D overlay camera. The lists
// keep the two previous frames' commands as well, for the palettised path's erasing.
#pragma once
#include <cstdint>

constexpr int32_t MAIN_LIST_RECORDS = 800;
constexpr int32_t OVERLAY_LIST_RECORDS = 50;
constexpr int32_t TEXT_SPRITE_LIST_RECORDS = 1000;
constexpr int32_t TEXT_BLOCK_LIST_RECORDS = 120;

// Mode bits.
constexpr int32_t SPRITE_FLIP = 0x01;
constexpr int32_t SPRITE_MIRROR = 0x04;
constexpr int32_t SPRITE_CALLBACK_MODE = 0x69;
constexpr int32_t SPRITE_OVERLAY_LIST = 0x100;  // chooses the list; not stored
constexpr uint16_t SPRITE_DRAWN_DEPTH = 0x7FFF;

// Called with (value, x, y, data) when a callback command's turn comes.
using SPRITE_CALLBACK = void (*)(uint32_t value, uint16_t x, uint16_t y, uintptr_t data);

struct SPRITE_COMMAND {
  const void* sprite = nullptr;
  SPRITE_CALLBACK callback = nullptr;
  int16_t x = 0, y = 0;
  uint16_t depth = 0;
  uint8_t mode = 0;
  uint16_t scale = 256;  // 8.8 divisor: 128 doubles, 512 halves
  uint8_t clip = 0;
  uint8_t alpha = 0;     // 0 is opaque
  float angle = 0.0f;    // degrees
  uint32_t value = 0;    // callback commands
  uintptr_t data = 0;
};

struct TEXT_SPRITE_COMMAND {
  const void* sprite = nullptr;  // null ends a list
  int16_t x = 0, y = 0;
  uint16_t scale = 256;
  uint8_t clip = 0;
};

struct TEXT_BLOCK_COMMAND {
  void* surface = nullptr;
  int16_t x = 0, y = 0;
  uint16_t width = 0, height = 0;
  uint8_t count = 0;
  uint8_t clip = 0;
};

void queue_sprite(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale, int32_t clip);
void queue_sprite_rotated(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                          int32_t clip, float angle);
void queue_callback(SPRITE_CALLBACK function, uint32_t value, int32_t x, int32_t y, int32_t mode, int32_t depth,
                    uintptr_t data);
void queue_text_sprite(const void* sprite, int32_t x, int32_t y, int32_t scale, int32_t clip);
void queue_text_block(void* surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, int32_t clip);
void queue_restore_box(void* surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, int32_t clip);

// Draws the lists of this frame (overlay list, then the queued text, then the main list) and moves
// them on.
void draw_sprite_lists();
// Draws the records of [first, end) whose depth is below 0x7FFF, lowest first, equal depths in
// queue order; each drawn record is marked with depth 0x7FFF.
void draw_sorted_commands(SPRITE_COMMAND* first, SPRITE_COMMAND* end);
void rotate_command_lists();
void init_sprite_engine();
void null_callback();

// The menu library's 640 by 480 coordinates to screen pixels.
int32_t scale_x(int32_t x);
int32_t scale_y(int32_t y);

// The current buffers, for inspection.
struct COMMAND_LIST_VIEW {
  SPRITE_COMMAND* start = nullptr;
  int32_t count = 0;
};
COMMAND_LIST_VIEW current_main_list();
COMMAND_LIST_VIEW current_overlay_list();
int32_t current_text_sprite_count();
const TEXT_SPRITE_COMMAND* current_text_sprites();
int32_t text_block_count();
int32_t restore_box_count();
// Empties every list (tests).
void sprite_lists_reset();
