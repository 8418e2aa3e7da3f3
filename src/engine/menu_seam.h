// What the engine needs of the menu library, which sits above it: the last-pixel and pixel-offset
// switches of hardware text and sprites, and the sprite command lists. The menu library installs
// its routines at start-up; until it does, each call does nothing.
#pragma once
#include <cstdint>

struct MENU_SEAM {
  // Last-pixel state for hardware text and sprite quads.
  void (*set_font_last_pixel)(int32_t on) = nullptr;
  void (*set_sprite_last_pixel)(int32_t on) = nullptr;
  // Pixel offset of hardware text and sprite quads (0 on the software renderer).
  void (*set_font_pixel_offset)(float offset) = nullptr;
  void (*set_sprite_pixel_offset)(float offset) = nullptr;
  // Queue a sprite, a rotated sprite or a text sprite for this frame's sprite lists.
  void (*queue_sprite)(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                       int32_t clip) = nullptr;
  void (*queue_sprite_rotated)(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                               int32_t clip, float angle) = nullptr;
  void (*queue_text_sprite)(const void* sprite, int32_t x, int32_t y, int32_t scale, int32_t clip) = nullptr;
  // Size and hot spot of a sprite handle, read from the sprite bank's own frame records.
  int32_t (*sprite_width)(const void* frame) = nullptr;
  int32_t (*sprite_height)(const void* frame) = nullptr;
  int32_t (*sprite_x_offset)(const void* frame) = nullptr;
  int32_t (*sprite_y_offset)(const void* frame) = nullptr;
};

MENU_SEAM& menu_seam();

void set_font_last_pixel(int32_t on);
void set_sprite_last_pixel(int32_t on);
void set_font_pixel_offset(float offset);
void set_sprite_pixel_offset(float offset);
