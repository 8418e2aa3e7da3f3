// The engine's sprite calls for the menu library and the front end: the size and hot spot of a
// hardware sprite frame, and the queue calls forwarded unchanged to the sprite command lists.
#pragma once
#include <cstdint>

// A frame is the 25-byte packed frame record of a hardware sprite bank; its address is the handle.
int32_t sprite_width(const void* frame);
int32_t sprite_height(const void* frame);
int32_t sprite_x_offset(const void* frame);
int32_t sprite_y_offset(const void* frame);

void sprite_queue(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale, int32_t clip);
void sprite_queue_rotated(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                          int32_t clip, float angle);
void text_sprite_queue(const void* sprite, int32_t x, int32_t y, int32_t scale, int32_t clip);
