// Packed 8-bit sprites, the record of the software sprite layout and of the software fonts' glyphs:
// a 5-byte header (groups, rows, x origin, y origin as signed bytes, width) or, when bit 7 of the
// first byte is set, a 9-byte one (0x80 + groups, then 16-bit rows, x origin, y origin and width);
// then the rows, top first, each `groups` units of a mask byte (bit 7 the leftmost of eight pixels,
// a clear bit transparent) followed by one palette index per set bit. The drawers, the bank and
// font loaders and the writers of the sample data share these definitions.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr uint8_t PACKED_LONG_HEADER = 0x80;
constexpr int32_t PACKED_SHORT_HEADER_BYTES = 5;
constexpr int32_t PACKED_LONG_HEADER_BYTES = 9;
constexpr int32_t PACKED_MAX_GROUPS = 0x7F;

struct PACKED_SPRITE_HEADER {
  int32_t groups = 0;
  int32_t rows = 0;
  int32_t x_origin = 0;
  int32_t y_origin = 0;
  int32_t width = 0;
  int32_t header_bytes = PACKED_SHORT_HEADER_BYTES;
};

inline int32_t packed_header_bytes(const uint8_t* sprite) {
  return (sprite[0] & PACKED_LONG_HEADER) != 0 ? PACKED_LONG_HEADER_BYTES : PACKED_SHORT_HEADER_BYTES;
}

inline int32_t packed_u16(const uint8_t* p) { return p[0] | p[1] << 8; }
inline int32_t packed_i16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

// The origins are read as stored, in both header forms.
inline PACKED_SPRITE_HEADER read_packed_header(const uint8_t* sprite) {
  PACKED_SPRITE_HEADER h;
  if ((sprite[0] & PACKED_LONG_HEADER) != 0) {
    h.groups = sprite[0] & PACKED_MAX_GROUPS;
    h.rows = packed_u16(sprite + 1);
    h.x_origin = packed_i16(sprite + 3);
    h.y_origin = packed_i16(sprite + 5);
    h.width = packed_u16(sprite + 7);
    h.header_bytes = PACKED_LONG_HEADER_BYTES;
  } else {
    h.groups = sprite[0];
    h.rows = sprite[1];
    h.x_origin = static_cast<int8_t>(sprite[2]);
    h.y_origin = static_cast<int8_t>(sprite[3]);
    h.width = sprite[4];
    h.header_bytes = PACKED_SHORT_HEADER_BYTES;
  }
  return h;
}

// A header needs the long form when a size passes 255 or an origin reaches 128 either way.
inline bool packed_needs_long_header(const PACKED_SPRITE_HEADER& h) {
  return h.rows > 255 || h.width > 255 || h.x_origin >= 128 || h.x_origin <= -128 || h.y_origin >= 128 ||
         h.y_origin <= -128;
}

// Writes the header in the form asked for and returns its size.
inline int32_t write_packed_header(uint8_t* out, const PACKED_SPRITE_HEADER& h, bool long_form) {
  if (long_form) {
    out[0] = static_cast<uint8_t>(PACKED_LONG_HEADER | (h.groups & PACKED_MAX_GROUPS));
    const int32_t fields[4] = {h.rows, h.x_origin, h.y_origin, h.width};
    for (int32_t i = 0; i < 4; ++i) {
      out[1 + 2 * i] = static_cast<uint8_t>(fields[i]);
      out[2 + 2 * i] = static_cast<uint8_t>(fields[i] >> 8);
    }
    return PACKED_LONG_HEADER_BYTES;
  }
  out[0] = static_cast<uint8_t>(h.groups & PACKED_MAX_GROUPS);
  out[1] = static_cast<uint8_t>(h.rows);
  out[2] = static_cast<uint8_t>(h.x_origin);
  out[3] = static_cast<uint8_t>(h.y_origin);
  out[4] = static_cast<uint8_t>(h.width);
  return PACKED_SHORT_HEADER_BYTES;
}

// Bytes of `rows` rows of `groups` units from `data`; 0 when they do not all lie in `available`
// (callers test for an empty body first).
inline size_t packed_rows_size(const uint8_t* data, size_t available, int32_t rows, int32_t groups) {
  size_t at = 0;
  for (int64_t units = static_cast<int64_t>(rows) * groups; units > 0; --units) {
    if (at >= available) return 0;
    at += 1 + static_cast<size_t>(std::popcount(data[at]));
  }
  return at <= available ? at : 0;
}

// The size of the sprite at `sprite`, header included; 0 when it runs past `available` bytes.
inline size_t packed_sprite_size(const uint8_t* sprite, size_t available) {
  if (available < static_cast<size_t>(PACKED_SHORT_HEADER_BYTES)) return 0;
  const int32_t header = packed_header_bytes(sprite);
  if (available < static_cast<size_t>(header)) return 0;
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  if (h.rows == 0 || h.groups == 0) return static_cast<size_t>(header);
  const size_t body = packed_rows_size(sprite + header, available - static_cast<size_t>(header), h.rows, h.groups);
  return body == 0 ? 0 : static_cast<size_t>(header) + body;
}
