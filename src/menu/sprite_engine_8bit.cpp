/*
 * Draws, erases and rescales packed sprites, whose rows are runs of 8-pixel groups: a mask byte,
 * top bit leftmost, then one byte per set bit. A draw or erase reads the header, moves the
 * position by the origin, cuts the rows, turns each group's column into a clip value and leaves
 * the pixels to the span writers or the blend table. One shared engine holds the surface,
 * background, row tables and scratch buffer, so its size and surface must be set, and the bit
 * counts built, before a sprite is drawn. A rescaled sprite is packed again, so it takes the same
 * path.
 */
#include "menu/sprite_engine_8bit.h"

#include <algorithm>

#include "engine/window_shell.h"
#include "menu/span_writers.h"

namespace {

constexpr int32_t MAX_UNITS = PACKED_MAX_GROUPS;

// Bit b moves to bit 7 - b, so 0xC0, the two leftmost pixels of a group, becomes 0x03, the two
// rightmost.
uint8_t reversed_bits(uint8_t m) {
  uint8_t r = 0;
  for (int32_t b = 0; b < 8; ++b) r = static_cast<uint8_t>(r | (((m >> b) & 1) << (7 - b)));
  return r;
}

// The rows of a sprite at y that fall inside the clip state's rows: false when none do.
bool clip_rows(int32_t* y, int32_t rows, const SPRITE_CLIP_STATE& clip, int32_t* skip, int32_t* drawn) {
  *skip = 0;
  if (*y >= clip.bottom) return false;
  // With top 0, y = -3 and 10 rows, skip becomes 3, y becomes 0 and 7 rows remain; the caller must
  // step over the skipped rows' data itself.
  if (*y < clip.top) {
    *skip = clip.top - *y;
    *y = clip.top;
    rows -= *skip;
    if (rows <= 0) return false;
  }
  if (*y + rows > clip.bottom) rows = clip.bottom - *y;
  *drawn = rows;
  // The test is still needed after the cuts: an empty clip range, such as one held to a surface of
  // height 0, leaves a count of zero or less.
  return rows > 0;
}

// The rows of the clip state the surface really has.
SPRITE_CLIP_STATE held_rows(const SPRITE_ENGINE_8BIT& e, SPRITE_CLIP_STATE clip) {
  // Rows index the engine's offset tables, so they are held to 0..height; left and right pass
  // through, as columns are cut by the per-group clip values.
  clip.top = std::max(clip.top, 0);
  clip.bottom = std::min(clip.bottom, e.height);
  return clip;
}

// Each unit's writer table: the family's first table plus the group's clip value.
void unit_tables(int32_t base, const uint8_t* clips, int32_t groups, const SPAN_WRITER** out) {
  for (int32_t u = 0; u < groups; ++u) out[u] = span_writers(base + clips[u]);
}

// Rows left to right from column x through the given per-unit tables.
void write_rows(SPRITE_ENGINE_8BIT& e, const uint8_t* data, int32_t x, int32_t y, int32_t rows, int32_t groups,
                const SPAN_WRITER* const* tables) {
  for (int32_t r = 0; r < rows; ++r, ++y) {
    SPAN_POINTERS p{e.surface + e.surface_rows[y] + x, data};
    for (int32_t u = 0; u < groups; ++u) {
      const uint8_t m = *p.source++;
      // The writer moves both pointers on, so a group that is clipped away must still pass its
      // pixels in the data, or later groups would read the wrong bytes.
      p = tables[u][m](p, m);
    }
    data = p.source;
  }
}

// Rows placed right to left from the group starting at gx, each unit mirrored.
void write_rows_mirrored(SPRITE_ENGINE_8BIT& e, const uint8_t* data, int32_t gx, int32_t y, int32_t rows,
                         int32_t groups, const SPAN_WRITER* const* tables) {
  for (int32_t r = 0; r < rows; ++r, ++y) {
    uint8_t* d = e.surface + e.surface_rows[y] + gx;
    for (int32_t u = 0; u < groups; ++u, d -= 8) {
      const uint8_t m = *data++;
      // Only the source pointer is kept from the writer: the loop itself moves the destination 8
      // pixels left, while the data is read in its stored order.
      data = tables[u][m](SPAN_POINTERS{d, data}, m).source;
    }
  }
}

void draw_unclipped(SPRITE_ENGINE_8BIT& e, const PACKED_SPRITE_HEADER& h, const uint8_t* data, int32_t x, int32_t y,
                    int32_t mode, int32_t plain_table) {
  x -= h.x_origin;
  y -= h.y_origin;
  // This mode uses the low 8 bits of the row count, so a sprite of 300 rows draws its first 44.
  int32_t rows = h.rows & 0xFF;
  const int32_t groups = h.groups;
  uint8_t clips[MAX_UNITS] = {};
  // A sprite that does not fit the surface is cut at its edges rather than written past them.
  const bool inside = x >= 0 && x + 8 * groups <= e.width && y >= 0 && y + rows <= e.height;
  if (!inside) {
    int32_t skip = 0;
    if (!clip_rows(&y, rows, SPRITE_CLIP_STATE{0, e.width, 0, e.height}, &skip, &rows)) return;
    data = skip_sprite_rows(data, skip, groups);
    column_clip_values(x, groups, 8, clips);
  }
  // The blend path takes the clip values directly, so plain_table plays no part in it.
  if ((mode & SPRITE_TRANSLUCENT) != 0) {
    for (int32_t r = 0; r < rows; ++r, ++y) data = draw_translucent_row(data, e.surface + e.surface_rows[y] + x, groups, clips);
    return;
  }
  const SPAN_WRITER* tables[MAX_UNITS];
  unit_tables(plain_table, clips, groups, tables);
  write_rows(e, data, x, y, rows, groups, tables);
}

// Integer rescaling of a value by 256 / scale, truncated toward zero.
int32_t rescaled(int32_t value, int32_t scale) { return static_cast<int32_t>(static_cast<int64_t>(value) * 256 / scale); }

const uint8_t* rescale(const uint8_t* sprite, std::vector<uint8_t>& scratch, int32_t scale) {
  if (scale <= 0) return nullptr;
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  PACKED_SPRITE_HEADER out;
  // Groups round up to keep the right edge, while rows round down: at scale 512, 3 groups give
  // (768 + 511) / 512 = 2 and 5 rows give 2.
  out.groups = static_cast<int32_t>((static_cast<int64_t>(h.groups) * 256 + scale - 1) / scale);
  out.rows = rescaled(h.rows, scale);
  out.width = rescaled(h.width, scale);
  out.x_origin = rescaled(h.x_origin, scale);
  out.y_origin = rescaled(h.y_origin, scale);
  if (out.groups > PACKED_MAX_GROUPS || out.rows > RESCALED_MAX_ROWS) return nullptr;
  // The worst group is a mask and 8 pixels, hence 9 bytes. The buffer only grows, and growing may
  // move it, which ends pointers returned earlier.
  const size_t bound = PACKED_LONG_HEADER_BYTES + static_cast<size_t>(out.rows) * static_cast<size_t>(out.groups) * 9;
  if (scratch.size() < bound) scratch.resize(bound);
  uint8_t* w = scratch.data();
  w += write_packed_header(w, out, packed_needs_long_header(out));

  const int32_t source_pixels = 8 * h.groups;
  int16_t pixels[8 * MAX_UNITS];  // the source row unpacked; -1 is transparent
  const uint8_t* row = sprite + h.header_bytes;
  int32_t unpacked = -1;
  int64_t row_accumulator = 0;
  for (int32_t i = 0; i < out.rows; ++i) {
    // The accumulator counts source rows in 256ths: scale 128 reads rows 0, 0, 1, 1 and scale 512
    // reads 0, 2, 4. As out.rows was rounded down, the row read stays below h.rows.
    const int32_t source_row = static_cast<int32_t>(row_accumulator >> 8);
    row_accumulator += scale;
    if (source_row != unpacked) {
      // The row pointer already stands after the last unpacked row, so only the rows in between
      // are skipped; starting unpacked at -1 makes the first skip zero.
      row = skip_sprite_rows(row, source_row - unpacked - 1, h.groups);
      for (int32_t u = 0; u < h.groups; ++u) {
        const uint8_t m = *row++;
        for (int32_t b = 0; b < 8; ++b) pixels[8 * u + b] = (m & (0x80 >> b)) != 0 ? *row++ : -1;
      }
      unpacked = source_row;
    }
    int64_t accumulator = 0;
    for (int32_t u = 0; u < out.groups; ++u) {
      // The mask's byte is reserved ahead of its pixels, since its bits become known only while
      // they are written.
      uint8_t* mask = w++;
      *mask = 0;
      for (int32_t b = 0; b < 8; ++b) {
        const int64_t j = accumulator >> 8;
        accumulator += scale;
        // Rounded-up groups can reach past the source: one group at scale 300 asks for pixel 2100
        // >> 8 = 8 in its last column, which stays transparent.
        if (j < source_pixels && pixels[j] >= 0) {
          *mask = static_cast<uint8_t>(*mask | (0x80 >> b));
          *w++ = static_cast<uint8_t>(pixels[j]);
        }
      }
    }
  }
  return scratch.data();
}

}  // namespace

SPRITE_ENGINE_8BIT& sprite_engine_8bit() {
  static auto* engine = new SPRITE_ENGINE_8BIT();
  return *engine;
}

// Must run before drawing: height starts at 0, and the row clipping then rejects sprites. Height
// is held to ROW_OFFSET_ROWS because y indexes tables of that length.
void sprite_engine_set_size(int32_t width, int32_t height, int32_t surface_pitch, int32_t background_pitch) {
  SPRITE_ENGINE_8BIT& e = sprite_engine_8bit();
  e.width = std::max(width, 0);
  e.height = std::clamp(height, 0, ROW_OFFSET_ROWS);
  for (int32_t y = 0; y < ROW_OFFSET_ROWS; ++y) {
    e.surface_rows[y] = y * surface_pitch;
    e.background_rows[y] = y * background_pitch;
  }
  // Columns are clipped to this surface's edges.
  build_column_clip_tables(e.width);
}

void sprite_engine_set_surface(uint8_t* base) { sprite_engine_8bit().surface = base; }
void sprite_engine_set_background(const uint8_t* base) { sprite_engine_8bit().background = base; }

SPRITE_CLIP_STATE sprite_clip_state(int32_t clip) {
  // An index outside 0..7 falls back to rectangle 0. The values are stored as left, right, top,
  // bottom.
  const uint16_t* r = clip_rects[clip >= 0 && clip < 8 ? clip : 0];
  return held_rows(sprite_engine_8bit(), SPRITE_CLIP_STATE{r[0], r[1], r[2], r[3]});
}

// Groups take 1 to 9 bytes, so a row's offset cannot be computed and each mask is read in turn:
// 0xF0 steps 5 bytes. Zero rows return the pointer unchanged.
const uint8_t* skip_sprite_rows(const uint8_t* rows_data, int32_t rows, int32_t groups) {
  for (int64_t units = static_cast<int64_t>(rows) * groups; units > 0; --units) rows_data += 1 + bit_count[*rows_data];
  return rows_data;
}

const uint8_t* draw_translucent_row(const uint8_t* row, uint8_t* destination, int32_t groups, const uint8_t* clips) {
  const uint8_t* blend = sprite_engine_8bit().blend;
  for (int32_t u = 0; u < groups; ++u, destination += 8) {
    const uint8_t m = *row++;
    // The full mask m says which pixels have a byte in the data, shown which of them may be
    // written. Both are needed, because a hidden pixel's byte must still be passed over.
    const uint8_t shown = static_cast<uint8_t>(m & visible_pixels(clips[u]));
    for (int32_t o = 0; o < 8; ++o) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> o);
      if ((m & bit) == 0) continue;
      // Pixel values past the table's 16 rows read its last row.
      if ((shown & bit) != 0) destination[o] = blend[std::min<int32_t>(*row, BLEND_ROWS - 1) * 256 + destination[o]];
      ++row;
    }
  }
  return row;
}

void draw_sprite_8bit(const uint8_t* sprite, int32_t x, int32_t y, int32_t mode, const SPRITE_CLIP_STATE& given,
                      int32_t plain_table, int32_t mirrored_table) {
  SPRITE_ENGINE_8BIT& e = sprite_engine_8bit();
  if (sprite == nullptr || e.surface == nullptr) return;
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  const uint8_t* data = sprite + h.header_bytes;
  if (h.groups == 0 || h.rows == 0) return;
  // Unclipped mode is settled first, so it wins over the mirror bit, and the translucent bit has
  // an effect only within it.
  if ((mode & SPRITE_UNCLIPPED) != 0) {
    draw_unclipped(e, h, data, x, y, mode, plain_table);
    return;
  }
  const SPRITE_CLIP_STATE clip = held_rows(e, given);
  uint8_t clips[MAX_UNITS];
  const SPAN_WRITER* tables[MAX_UNITS];
  int32_t skip = 0, rows = 0;
  if ((mode & SPRITE_MIRRORED) != 0) {
    // With x = 100, x_origin = 10 and width = 20 the sprite covers columns 90 to 109; its first
    // stored group starts at 102 and the next at 94.
    const int32_t right = x + h.x_origin;
    if (right <= clip.left || right - h.width >= clip.right) return;
    y -= h.y_origin;
    if (!clip_rows(&y, h.rows, clip, &skip, &rows)) return;
    const int32_t first_group = right - 8;
    column_clip_values(first_group, h.groups, -8, clips);
    unit_tables(mirrored_table, clips, h.groups, tables);
    write_rows_mirrored(e, skip_sprite_rows(data, skip, h.groups), first_group, y, rows, h.groups, tables);
    return;
  }
  x -= h.x_origin;
  y -= h.y_origin;
  // The rectangle's left and right only decide whether the sprite is drawn at all;
  // column_clip_values is given positions, not the rectangle.
  if (x >= clip.right || x + h.width <= clip.left) return;
  if (!clip_rows(&y, h.rows, clip, &skip, &rows)) return;
  column_clip_values(x, h.groups, 8, clips);
  unit_tables(plain_table, clips, h.groups, tables);
  write_rows(e, skip_sprite_rows(data, skip, h.groups), x, y, rows, h.groups, tables);
}

// Repeats the placement of draw_sprite_8bit, and the two must stay in step, or drawn pixels would
// be left behind. Of the sprite's data just the masks matter, and the lengths they imply.
void erase_sprite_8bit(const uint8_t* sprite, int32_t x, int32_t y, bool mirrored, const SPRITE_CLIP_STATE& given) {
  SPRITE_ENGINE_8BIT& e = sprite_engine_8bit();
  if (sprite == nullptr || e.surface == nullptr || e.background == nullptr) return;
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  const uint8_t* data = sprite + h.header_bytes;
  if (h.groups == 0 || h.rows == 0) return;
  const SPRITE_CLIP_STATE clip = held_rows(e, given);
  int32_t skip = 0, rows = 0;
  int32_t first_group = 0, step = 8;
  if (mirrored) {
    const int32_t right = x + h.x_origin;
    if (right <= clip.left || right - h.width >= clip.right) return;
    first_group = right - 8;
    step = -8;
  } else {
    x -= h.x_origin;
    if (x >= clip.right || x + h.width <= clip.left) return;
    first_group = x;
  }
  y -= h.y_origin;
  if (!clip_rows(&y, h.rows, clip, &skip, &rows)) return;
  data = skip_sprite_rows(data, skip, h.groups);
  // The common case, a forward footprint wholly inside the screen's columns: one writer table.
  if (!mirrored && first_group >= 0 && first_group + 8 * h.groups <= e.width) {
    const SPAN_WRITER* whole = span_writers(MASK_WRITERS);
    const int32_t groups = h.groups;
    for (int32_t r = 0; r < rows; ++r, ++y) {
      SPAN_POINTERS p{e.surface + e.surface_rows[y] + first_group, e.background + e.background_rows[y] + first_group};
      for (int32_t u = 0; u < groups; ++u) {
        const uint8_t m = *data;
        // The sprite data is stepped by hand because the writer's source is the background here;
        // mask 0xF0 passes itself and 4 pixels.
        data += 1 + bit_count[m];
        p = whole[m](p, m);
      }
    }
    return;
  }
  uint8_t clips[MAX_UNITS];
  const SPAN_WRITER* tables[MAX_UNITS];
  column_clip_values(first_group, h.groups, step, clips);
  unit_tables(MASK_WRITERS, clips, h.groups, tables);
  for (int32_t r = 0; r < rows; ++r, ++y) {
    uint8_t* d = e.surface + e.surface_rows[y] + first_group;
    const uint8_t* b = e.background + e.background_rows[y] + first_group;
    for (int32_t u = 0; u < h.groups; ++u, d += step, b += step) {
      const uint8_t m = *data;
      data += 1 + bit_count[m];
      // Background pixels keep their order and only the shape is mirrored, so the mask is reversed
      // instead of using a mirrored writer table.
      const uint8_t footprint = mirrored ? reversed_bits(m) : m;
      tables[u][footprint](SPAN_POINTERS{d, b}, footprint);
    }
  }
}

const uint8_t* scale_sprite_up(const uint8_t* sprite, std::vector<uint8_t>& scratch, int32_t scale) {
  return rescale(sprite, scratch, scale);
}

const uint8_t* scale_sprite_down(const uint8_t* sprite, std::vector<uint8_t>& scratch, int32_t scale) {
  return rescale(sprite, scratch, scale);
}

const uint8_t* rescaled_sprite(const uint8_t* sprite, int32_t scale) {
  if (scale == 256) return sprite;
  // The copy lives in the engine's one scratch buffer and lasts until the next rescale, so it must
  // be used before another is asked for.
  std::vector<uint8_t>& scratch = sprite_engine_8bit().scratch;
  return scale < 256 ? scale_sprite_up(sprite, scratch, scale) : scale_sprite_down(sprite, scratch, scale);
}
