// Draws a checked packed sprite the ways the 8-bit engine draws one (clipped, mirrored, unclipped,
// translucent, erased, rescaled) on a small surface, and stops the fuzzer if any write lands
// outside the surface's columns.
#pragma once
#include <cstdint>

void draw_packed_sprite_every_way(const uint8_t* sprite);
