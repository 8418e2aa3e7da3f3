// The span writers of the 8-bit sprite engine: 81 tables of 256 writers, one per mask byte, so that
// a sprite row costs one table lookup and one short call per eight pixels, with clipping, mirroring
// and the colour offset decided by which table the call goes through. Also the bit-count table and
// the column clip tables that pick a writer table for each 8-pixel group of a screen row.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// What a writer is handed and hands back: the destination and the source of the next group.
struct SPAN_POINTERS {
  uint8_t* destination = nullptr;
  const uint8_t* source = nullptr;
};
// Called with the group's pointers and its mask byte (bit 7 the leftmost of the eight pixels).
using SPAN_WRITER = SPAN_POINTERS (*)(SPAN_POINTERS, uint8_t mask);

constexpr int32_t SPAN_WRITER_TABLES = 81;
// First table of each family; the table number within a family is the group's clip value.
//  plain: each set bit takes the next source byte and writes it where visible; destination + 8,
//         source + set bits.
//  through the mask: each visible set bit copies the byte at the same place of the source (the
//         background copy); both + 8. Table 32 repeats table 16.
//  mirrored: the pixel of bit b goes to offset b (bit 7 to the rightmost pixel); the destination
//         stays, the source + set bits.
//  plus 33: as plain or mirrored, 0x21 added to every value written (modulo 256).
constexpr int32_t PLAIN_WRITERS = 0;
constexpr int32_t MASK_WRITERS = 16;
constexpr int32_t MIRRORED_WRITERS = 33;
constexpr int32_t PLAIN_PLUS_33_WRITERS = 49;
constexpr int32_t MIRRORED_PLUS_33_WRITERS = 65;
constexpr uint8_t PLUS_33 = 0x21;

// Clip values of an 8-pixel group: 0 all visible, 1-7 the rightmost v hidden, 8 all hidden,
// 9-15 the leftmost 16 - v hidden.
constexpr int32_t CLIP_ALL_HIDDEN = 8;
// The visible pixels of a clip value as mask bits (bit 7 the leftmost pixel).
constexpr uint8_t visible_pixels(int32_t clip) {
  if (clip == 0) return 0xFF;
  if (clip == CLIP_ALL_HIDDEN) return 0x00;
  if (clip < CLIP_ALL_HIDDEN) return static_cast<uint8_t>(0xFF << clip);
  return static_cast<uint8_t>((1 << (clip - CLIP_ALL_HIDDEN)) - 1);
}

// The 256 writers of table `table` (0 to 80), indexed by mask byte.
extern const std::array<const SPAN_WRITER*, SPAN_WRITER_TABLES> span_writer_tables;
inline const SPAN_WRITER* span_writers(int32_t table) { return span_writer_tables[static_cast<size_t>(table)]; }

// Set bits of each byte value.
extern uint8_t bit_count[256];
void build_bit_count_table();

// One table per alignment k = x & 7, one clip value per 8-pixel group: the group starting at x is
// entry x >> 3 (arithmetic) of table x & 7. Columns are always clipped to the screen's edges.
void build_column_clip_tables(int32_t screen_width);
// The clip values of `groups` consecutive groups, the first starting at x and each next one 8 to the
// right (step 8) or to the left (step -8); groups past either end of the tables read 8.
void column_clip_values(int32_t x, int32_t groups, int32_t step, uint8_t* out);
int32_t column_clip_width();
