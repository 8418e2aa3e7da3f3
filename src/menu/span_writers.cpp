/*
 * Moves sprite rows eight pixels at a time through tables of small routines, picked by clip value
 * and mask byte. A routine takes the current destination and source and returns them adjusted for
 * the next group, so a caller can chain the calls along a row. The writer tables are fixed at
 * compile time. The clip tables and their width are shared state that build_column_clip_tables
 * must fill before column_clip_values can report a visible group, and bit_count stays zero until
 * build_bit_count_table has run.
 */
#include "menu/span_writers.h"

#include <array>
#include <bit>
#include <cstring>
#include <cstddef>
#include <utility>
#include <vector>

uint8_t bit_count[256] = {};

namespace {

constexpr int32_t CLIPS = 16;
constexpr int32_t MASKS = 256;

// Whole groups (clip value 0) are the common case: one routine per mask with the pixel moves laid
// out at compile time. Groups at the screen's edges (clip values 1 to 15) take one routine per clip
// value that reads the mask it is given.
template <unsigned M, unsigned ADD>
SPAN_POINTERS plain_whole(SPAN_POINTERS p, uint8_t) {
  // The source is packed, with bytes for set bits alone, so a pixel's source index is the number
  // of set bits above its own. With M = 0xA0, d[0] takes s[0], d[2] takes s[popcount(0xA0 >> 6)],
  // which is s[1], and the source moves by 2.
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  if constexpr ((M & 0x80) != 0) d[0] = static_cast<uint8_t>(s[0] + ADD);
  if constexpr ((M & 0x40) != 0) d[1] = static_cast<uint8_t>(s[std::popcount(M >> 7)] + ADD);
  if constexpr ((M & 0x20) != 0) d[2] = static_cast<uint8_t>(s[std::popcount(M >> 6)] + ADD);
  if constexpr ((M & 0x10) != 0) d[3] = static_cast<uint8_t>(s[std::popcount(M >> 5)] + ADD);
  if constexpr ((M & 0x08) != 0) d[4] = static_cast<uint8_t>(s[std::popcount(M >> 4)] + ADD);
  if constexpr ((M & 0x04) != 0) d[5] = static_cast<uint8_t>(s[std::popcount(M >> 3)] + ADD);
  if constexpr ((M & 0x02) != 0) d[6] = static_cast<uint8_t>(s[std::popcount(M >> 2)] + ADD);
  if constexpr ((M & 0x01) != 0) d[7] = static_cast<uint8_t>(s[std::popcount(M >> 1)] + ADD);
  return {d + 8, s + std::popcount(M)};
}

// Bit b lands at offset b.
template <unsigned M, unsigned ADD>
SPAN_POINTERS mirrored_whole(SPAN_POINTERS p, uint8_t) {
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  // The source is read in the same order as in plain_whole and the offsets are reversed: M = 0xC0
  // puts s[0] in d[7] and s[1] in d[6].
  if constexpr ((M & 0x80) != 0) d[7] = static_cast<uint8_t>(s[0] + ADD);
  if constexpr ((M & 0x40) != 0) d[6] = static_cast<uint8_t>(s[std::popcount(M >> 7)] + ADD);
  if constexpr ((M & 0x20) != 0) d[5] = static_cast<uint8_t>(s[std::popcount(M >> 6)] + ADD);
  if constexpr ((M & 0x10) != 0) d[4] = static_cast<uint8_t>(s[std::popcount(M >> 5)] + ADD);
  if constexpr ((M & 0x08) != 0) d[3] = static_cast<uint8_t>(s[std::popcount(M >> 4)] + ADD);
  if constexpr ((M & 0x04) != 0) d[2] = static_cast<uint8_t>(s[std::popcount(M >> 3)] + ADD);
  if constexpr ((M & 0x02) != 0) d[1] = static_cast<uint8_t>(s[std::popcount(M >> 2)] + ADD);
  if constexpr ((M & 0x01) != 0) d[0] = static_cast<uint8_t>(s[std::popcount(M >> 1)] + ADD);
  // The destination comes back unchanged, so the caller has to step it between mirrored groups.
  return {d, s + std::popcount(M)};
}

// A mask byte spread over eight bytes, 0xFF under each set bit (bit 7 the first byte in memory).
constexpr std::array<uint64_t, MASKS> spread_masks() {
  // For m = 0x81, offset 0 sets the low byte and offset 7 the high byte, giving
  // 0xFF000000000000FF.
  std::array<uint64_t, MASKS> t{};
  for (int32_t m = 0; m < MASKS; ++m)
    for (int32_t o = 0; o < 8; ++o)
      if ((m & (0x80 >> o)) != 0) t[static_cast<size_t>(m)] |= uint64_t{0xFF} << (8 * o);
  return t;
}
constexpr std::array<uint64_t, MASKS> SPREAD = spread_masks();

// A whole group copied under its mask in one word: the same routine serves every mask, so erasing
// a row costs no branch on the mask.
SPAN_POINTERS mask_whole(SPAN_POINTERS p, uint8_t m) {
  static_assert(std::endian::native == std::endian::little, "the spread masks are laid out little-endian");
  uint64_t d = 0, b = 0;
  // memcpy allows any alignment. Eight bytes are read from both buffers and eight written back,
  // clear bits with their old value, so both pointers need eight accessible bytes even for a
  // sparse mask.
  std::memcpy(&d, p.destination, 8);
  std::memcpy(&b, p.source, 8);
  const uint64_t keep = SPREAD[m];
  d = (d & ~keep) | (b & keep);
  std::memcpy(p.destination, &d, 8);
  return {p.destination + 8, p.source + 8};
}

// A hidden pixel still uses up its source byte, or the pixels after it would take the wrong
// colours. Clip 3 gives VISIBLE = 0xF8: with mask 0xFF, offsets 0 to 4 are written and the source
// moves by 8.
template <int CLIP, unsigned ADD>
SPAN_POINTERS plain_edge(SPAN_POINTERS p, uint8_t m) {
  constexpr uint8_t VISIBLE = visible_pixels(CLIP);
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  if constexpr (VISIBLE != 0) {
    for (int32_t offset = 0; offset < 8; ++offset) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> offset);
      if ((m & bit) == 0) continue;
      if ((VISIBLE & bit) != 0) d[offset] = static_cast<uint8_t>(*s + ADD);
      ++s;
    }
    return {d + 8, s};
  }
  // Clip value 8 writes nothing but must still step over the group's packed bytes.
  return {d + 8, s + std::popcount(static_cast<unsigned>(m))};
}

template <int CLIP, unsigned ADD>
SPAN_POINTERS mirrored_edge(SPAN_POINTERS p, uint8_t m) {
  constexpr uint8_t VISIBLE = visible_pixels(CLIP);
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  if constexpr (VISIBLE != 0) {
    // Runs from bit 7 down because the packed bytes come in that order. Under clip 3, bits 7, 6
    // and 5 land on offsets whose VISIBLE bits are clear, so the three rightmost pixels stay
    // untouched.
    for (int32_t bit = 7; bit >= 0; --bit) {
      if (((m >> bit) & 1) == 0) continue;
      // The pixel lands at offset `bit`, visible when the forward pixel there is.
      if (((VISIBLE >> (7 - bit)) & 1) != 0) d[bit] = static_cast<uint8_t>(*s + ADD);
      ++s;
    }
    return {d, s};
  }
  return {d, s + std::popcount(static_cast<unsigned>(m))};
}

template <int CLIP>
SPAN_POINTERS mask_edge(SPAN_POINTERS p, uint8_t m) {
  // Source bytes sit at their pixel's own offset, so no counting is needed. Unlike in mask_whole,
  // hidden bytes are neither read nor written.
  const uint8_t shown = static_cast<uint8_t>(m & visible_pixels(CLIP));
  for (int32_t offset = 0; offset < 8; ++offset) {
    if ((shown & (0x80 >> offset)) != 0) p.destination[offset] = p.source[offset];
  }
  return {p.destination + 8, p.source + 8};
}

using TABLE = std::array<SPAN_WRITER, MASKS>;

template <unsigned ADD, std::size_t... M>
constexpr TABLE plain_whole_table(std::index_sequence<M...>) {
  return {&plain_whole<M, ADD>...};
}
template <unsigned ADD, std::size_t... M>
constexpr TABLE mirrored_whole_table(std::index_sequence<M...>) {
  return {&mirrored_whole<M, ADD>...};
}
// The routines passed here read the mask at run time, so one pointer can serve all 256 entries.
constexpr TABLE filled(SPAN_WRITER w) {
  TABLE t{};
  for (SPAN_WRITER& e : t) e = w;
  return t;
}

// C runs from 0 to 14, so C + 1 gives clip values 1 to 15 behind the whole-group table at 0.
template <unsigned ADD, std::size_t... C>
constexpr std::array<TABLE, CLIPS> plain_family(std::index_sequence<C...>) {
  return {plain_whole_table<ADD>(std::make_index_sequence<MASKS>()), filled(&plain_edge<C + 1, ADD>)...};
}
template <unsigned ADD, std::size_t... C>
constexpr std::array<TABLE, CLIPS> mirrored_family(std::index_sequence<C...>) {
  return {mirrored_whole_table<ADD>(std::make_index_sequence<MASKS>()), filled(&mirrored_edge<C + 1, ADD>)...};
}
template <std::size_t... C>
constexpr std::array<TABLE, CLIPS> mask_family(std::index_sequence<C...>) {
  return {filled(&mask_whole), filled(&mask_edge<C + 1>)...};
}

constexpr auto EDGE_CLIPS = std::make_index_sequence<CLIPS - 1>();
constexpr std::array<TABLE, CLIPS> PLAIN = plain_family<0>(EDGE_CLIPS);
constexpr std::array<TABLE, CLIPS> PLAIN_33 = plain_family<PLUS_33>(EDGE_CLIPS);
constexpr std::array<TABLE, CLIPS> MIRRORED = mirrored_family<0>(EDGE_CLIPS);
constexpr std::array<TABLE, CLIPS> MIRRORED_33 = mirrored_family<PLUS_33>(EDGE_CLIPS);
constexpr std::array<TABLE, CLIPS> THROUGH_MASK = mask_family(EDGE_CLIPS);

// Column clip tables: entry index x >> 3 lies at slot (x >> 3) + 1, the group [k - 8, k) first.
std::vector<uint8_t> column_tables[8];
int32_t tables_width = 0;

}  // namespace

namespace {

constexpr std::array<const SPAN_WRITER*, SPAN_WRITER_TABLES> table_bases() {
  std::array<const SPAN_WRITER*, SPAN_WRITER_TABLES> t{};
  for (int32_t c = 0; c < CLIPS; ++c) {
    t[static_cast<size_t>(PLAIN_WRITERS + c)] = PLAIN[static_cast<size_t>(c)].data();
    t[static_cast<size_t>(MASK_WRITERS + c)] = THROUGH_MASK[static_cast<size_t>(c)].data();
    t[static_cast<size_t>(MIRRORED_WRITERS + c)] = MIRRORED[static_cast<size_t>(c)].data();
    t[static_cast<size_t>(PLAIN_PLUS_33_WRITERS + c)] = PLAIN_33[static_cast<size_t>(c)].data();
    t[static_cast<size_t>(MIRRORED_PLUS_33_WRITERS + c)] = MIRRORED_33[static_cast<size_t>(c)].data();
  }
  // The loop fills 0 to 31 and 33 to 80; without this line table 32 would be a null pointer.
  t[MIRRORED_WRITERS - 1] = THROUGH_MASK[0].data();  // table 32 repeats table 16
  return t;
}

}  // namespace

constexpr std::array<const SPAN_WRITER*, SPAN_WRITER_TABLES> span_writer_tables = table_bases();

void build_bit_count_table() {
  for (int32_t i = 0; i < 256; ++i) bit_count[i] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(i)));
}

void build_column_clip_tables(int32_t width) {
  tables_width = width > 0 ? width : 0;
  const int32_t groups = tables_width / 8 + 1;
  for (int32_t k = 0; k < 8; ++k) {
    std::vector<uint8_t>& table = column_tables[k];
    table.assign(static_cast<size_t>(groups), CLIP_ALL_HIDDEN);
    for (int32_t g = 0; g < groups; ++g) {
      // With width 640 and k = 5, entry 0 covers -3 to 5 and gets 8 + 5 = 13 (leftmost 3 hidden),
      // while entry 80 covers 637 to 645 and gets 645 - 640 = 5 (rightmost 5 hidden).
      const int32_t start = k - 8 + 8 * g, end = start + 8;
      uint8_t value = CLIP_ALL_HIDDEN;
      if (end <= 0 || start >= tables_width) {
        value = CLIP_ALL_HIDDEN;
      } else if (start < 0) {
        value = static_cast<uint8_t>(CLIP_ALL_HIDDEN + end);
      } else if (end <= tables_width) {
        value = 0;
      } else {
        value = static_cast<uint8_t>(end - tables_width);
      }
      table[static_cast<size_t>(g)] = value;
    }
  }
}

void column_clip_values(int32_t x, int32_t groups, int32_t step, uint8_t* out) {
  // Wholly on the screen: every group whole.
  const int32_t left = step > 0 ? x : x + step * (groups - 1);
  // The leftmost group is used for either direction, so one test covers both; the sum is 64-bit so
  // that adding the run's width cannot overflow.
  if (left >= 0 && static_cast<int64_t>(left) + 8 * static_cast<int64_t>(groups) <= tables_width) {
    std::memset(out, 0, static_cast<size_t>(groups));
    return;
  }
  // Negative x works too: x = -3 gives table 5 and slot 0, the entry that covers -3 to 5.
  const std::vector<uint8_t>& table = column_tables[x & 7];
  // Groups lie in whole multiples of 8 from x, so one alignment serves the run.
  int64_t slot = static_cast<int64_t>(x >> 3) + 1;
  const int64_t slot_step = step / 8;
  for (int32_t u = 0; u < groups; ++u, slot += slot_step) {
    out[u] = slot >= 0 && slot < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(slot)] : CLIP_ALL_HIDDEN;
  }
}

int32_t column_clip_width() { return tables_width; }
