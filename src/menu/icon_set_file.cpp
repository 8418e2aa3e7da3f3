/*
 * Decodes the little-endian bytes of icon-set files into frames and offsets, and derives the names
 * of their companion files. The two parsers check the buffer's size before a BYTE_SOURCE walks it.
 * An offset from parse_sprite_offsets becomes an index into the parsed frames through
 * sprite_offset_frame.
 */
#include "menu/icon_set_file.h"

#include <cstdio>
#include <cstring>

namespace {

// A cursor without an end: callers must prove the length first. Bytes are joined one by one, so
// neither alignment nor the host's byte order matters.
struct BYTE_SOURCE {
  const uint8_t* p;
  uint32_t u32() {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    return v;
  }
  uint16_t u16() {
    const uint16_t v = static_cast<uint16_t>(p[0] | p[1] << 8);
    p += 2;
    return v;
  }
  float f32() {
    const uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
};

}  // namespace

std::string icon_set_offset_table_name(const std::string& sph_name) {
  if (sph_name.size() < 3) return sph_name + "DWH";
  return sph_name.substr(0, sph_name.size() - 3) + "DWH";
}

std::string icon_set_page_name(const std::string& sph_name, int32_t page) {
  const size_t dot = sph_name.find_last_of('.');
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_%03d.tga", page);
  return (dot == std::string::npos ? sph_name : sph_name.substr(0, dot)) + suffix;
}

bool parse_sprite_frames(const uint8_t* bytes, size_t size, std::vector<SPRITE_FRAME>& frames, std::string& problem) {
  frames.clear();
  if (size < SPRITE_COUNT_BYTES) {
    problem = "no frame count";
    return false;
  }
  BYTE_SOURCE in{bytes};
  // Held in 64 bits so that the product with the 25-byte record size cannot wrap and slip past the
  // check.
  const uint64_t count = in.u32();
  if (count * SPRITE_FRAME_FILE_BYTES > size - SPRITE_COUNT_BYTES) {
    problem = "frame count " + std::to_string(count) + " beyond the file's " + std::to_string(size) + " bytes";
    return false;
  }
  frames.resize(static_cast<size_t>(count));
  // The reads follow the file's field order; records are packed, so the padded struct cannot be
  // copied whole.
  for (SPRITE_FRAME& f : frames) {
    f.u_left = in.f32();
    f.u_right = in.f32();
    f.v_top = in.f32();
    f.v_bottom = in.f32();
    f.page = *in.p++;
    f.width = in.u16();
    f.height = in.u16();
    f.x_origin = static_cast<int16_t>(in.u16());
    f.y_origin = static_cast<int16_t>(in.u16());
  }
  return true;
}

bool parse_sprite_offsets(const uint8_t* bytes, size_t size, std::vector<uint32_t>& offsets, std::string& problem) {
  offsets.clear();
  if (size % SPRITE_OFFSET_BYTES != 0) {
    problem = "offset table of " + std::to_string(size) + " bytes is not whole 32-bit offsets";
    return false;
  }
  BYTE_SOURCE in{bytes};
  offsets.resize(size / SPRITE_OFFSET_BYTES);
  for (uint32_t& o : offsets) o = in.u32();
  return true;
}

bool sprite_offset_frame(uint32_t offset, size_t frame_count, size_t* frame) {
  // With 25-byte records, offset 50 is frame 2, while 60 falls inside a record and is refused.
  if (offset % SPRITE_FRAME_FILE_BYTES != 0) return false;
  const size_t index = offset / SPRITE_FRAME_FILE_BYTES;
  if (index >= frame_count) return false;
  *frame = index;
  return true;
}

int32_t sprite_page_count(const std::vector<SPRITE_FRAME>& frames) {
  int32_t highest = 0;
  for (const SPRITE_FRAME& f : frames) highest = f.page > highest ? f.page : highest;
  return highest + 1;
}
