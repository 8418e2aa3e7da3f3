/*
 * Turns an IFF ILBM picture in memory into one palette index per pixel. find_iff_chunks locates
 * the header, colour map and body, then iff_load checks the header and unpacks the body one plane
 * row at a time, merging each plane as one bit of the pixels. Problems come back as text with a
 * null result, which iff_load_file turns into a fatal error.
 */
#include "menu/iff_picture.h"

#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"

namespace {

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
int32_t be16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// Points into the caller's file bytes and owns nothing, so it is valid only while they are.
struct CHUNK {
  const uint8_t* data = nullptr;
  size_t size = 0;  // as much of the chunk as the file holds
  bool whole = false;
};

// The chunks are walked by their lengths (padded to even) inside the file.
bool find_iff_chunks(const uint8_t* bytes, size_t size, CHUNK* bmhd, CHUNK* cmap, CHUNK* body, std::string* problem) {
  if (bytes == nullptr || size < 12 || be32(bytes) != IFF_FORM || be32(bytes + 8) != IFF_ILBM) {
    *problem = "not an IFF ILBM picture";
    return false;
  }
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t id = be32(bytes + at);
    const uint32_t length = be32(bytes + at + 4);
    const size_t available = size - at - 8;
    CHUNK c{bytes + at + 8, length < available ? length : available, length <= available};
    // The first chunk of each kind wins; later duplicates are ignored.
    if (id == IFF_BMHD && bmhd->data == nullptr) *bmhd = c;
    if (id == IFF_CMAP && cmap->data == nullptr) *cmap = c;
    if (id == IFF_BODY && body->data == nullptr) *body = c;
    if (length > available) break;
    // Eight bytes of id and length, the data, and a pad byte after an odd length: a length of 5
    // moves on by 14.
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  if (bmhd->data == nullptr) *problem = "no BMHD chunk";
  else if (!bmhd->whole || bmhd->size < IFF_BMHD_BYTES) *problem = "BMHD chunk cut short";
  else if (cmap->data == nullptr) *problem = "no CMAP chunk";
  else if (!cmap->whole) *problem = "CMAP chunk cut short";
  else if (body->data == nullptr) *problem = "no BODY chunk";
  else return true;
  return false;
}

// ByteRun1: 0..127 copies n + 1 bytes, -127..-1 repeats the next byte 1 - n times, -128 does
// nothing. A run is cut at the end of its plane row. False when the body ends first.
bool unpack_row(const uint8_t*& in, const uint8_t* end, uint8_t* row, int32_t bytes) {
  int32_t filled = 0;
  while (filled < bytes) {
    if (in >= end) return false;
    const int8_t n = static_cast<int8_t>(*in++);
    if (n == -128) continue;
    if (n >= 0) {
      const int32_t count = n + 1;
      if (end - in < count) return false;
      // Only what fits the row is kept, but the input still moves past the whole run, so the next
      // control byte is found correctly.
      const int32_t kept = count < bytes - filled ? count : bytes - filled;
      std::memcpy(row + filled, in, static_cast<size_t>(kept));
      in += count;
      filled += kept;
    } else {
      if (in >= end) return false;
      const uint8_t value = *in++;
      // A control byte of -3 repeats the value 4 times.
      const int32_t count = 1 - n;
      const int32_t kept = count < bytes - filled ? count : bytes - filled;
      std::memset(row + filled, value, static_cast<size_t>(kept));
      filled += kept;
    }
  }
  return true;
}

}  // namespace

uint8_t* iff_load(const uint8_t* bytes, size_t size, uint8_t* palette, IFF_PICTURE* picture, std::string* problem) {
  CHUNK bmhd, cmap, body;
  if (!find_iff_chunks(bytes, size, &bmhd, &cmap, &body, problem)) return nullptr;
  IFF_PICTURE p;
  p.width = be16(bmhd.data);
  p.height = be16(bmhd.data + 2);
  p.planes = bmhd.data[8];
  if (p.width < 1 || p.width > IFF_MAX_SIDE || p.height < 1 || p.height > IFF_MAX_SIDE) {
    *problem = "picture size " + std::to_string(p.width) + " x " + std::to_string(p.height) + " outside 1 to 4096";
    return nullptr;
  }
  if (p.planes < 1 || p.planes > IFF_MAX_PLANES) {
    *problem = std::to_string(p.planes) + " bit planes, not 1 to 8";
    return nullptr;
  }
  p.row_width = iff_row_width(p.width);
  const int32_t plane_bytes = p.row_width / 8;
  const size_t pixels_size = static_cast<size_t>(p.row_width) * static_cast<size_t>(p.height);
  // The side limits cap the block at 4096 x 4096 = 16,777,216 bytes, which fits the int32_t size.
  auto* pixels = static_cast<uint8_t*>(mem_alloc(static_cast<int32_t>(pixels_size), "iff_buffer"));
  // The planes are OR-ed in below, so each pixel must start at 0.
  std::memset(pixels, 0, pixels_size);
  uint8_t plane_row[IFF_MAX_SIDE / 8];
  const uint8_t* in = body.data;
  const uint8_t* end = body.data + body.size;
  for (int32_t y = 0; y < p.height; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(p.row_width);
    for (int32_t plane = 0; plane < p.planes; ++plane) {
      if (!unpack_row(in, end, plane_row, plane_bytes)) {
        mem_free(pixels);
        *problem = "BODY ends at row " + std::to_string(y) + " of " + std::to_string(p.height);
        return nullptr;
      }
      const uint8_t bit = static_cast<uint8_t>(1 << plane);
      for (int32_t i = 0; i < plane_bytes; ++i) {
        const uint8_t b = plane_row[i];
        if (b == 0) continue;
        uint8_t* eight = row + 8 * i;
        // The top bit is the leftmost pixel: byte 0xA0 in plane 1 adds 2 to pixels 0 and 2 of the
        // eight.
        for (int32_t k = 0; k < 8; ++k) eight[k] = static_cast<uint8_t>(eight[k] | (((b >> (7 - k)) & 1) * bit));
      }
    }
  }
  if (palette != nullptr) {
    // A shorter map leaves the rest of the palette as it was. Palette and picture are written only
    // after the body has unpacked, so a failed load changes neither.
    const size_t copied = cmap.size < static_cast<size_t>(IFF_PALETTE_BYTES) ? cmap.size : IFF_PALETTE_BYTES;
    for (size_t i = 0; i < copied; ++i) palette[i] = static_cast<uint8_t>(cmap.data[i] >> 2);
  }
  if (picture != nullptr) *picture = p;
  return pixels;
}

uint8_t* iff_load_file(const char* name, uint8_t* palette, IFF_PICTURE* picture) {
  int32_t size = 0;
  void* bytes = file_load_sized(name, &size);
  std::string problem;
  uint8_t* pixels = iff_load(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), palette, picture, &problem);
  // The pixels are a separate block, so the file's bytes can go before the result is checked.
  mem_free(bytes);
  if (pixels == nullptr) {
    char text[600];
    std::snprintf(text, sizeof text, "IFF picture not readable (%s): %s", problem.c_str(), name);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  return pixels;
}
