/*
 * Turns a contact track file into a heap-allocated track. dlt_parse checks the whole image before
 * it allocates, so a rejected file leaves nothing to release, then converts the keys. dlt_load
 * wraps it with the file read and the fatal error, and the caller owns the result until dlt_free.
 */
#include "animation/dlt_track.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"

namespace {

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters; the
// unsigned casts keep the top byte's shift out of the sign bit.
int32_t read_i32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

float read_f32(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(read_i32(p));
  float f;
  static_assert(sizeof f == sizeof bits);
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

DLT_TRACK* dlt_parse(const uint8_t* bytes, int32_t size, int mirrored, const char** reason) {
  // Without a caller's reason pointer, the messages go to this local.
  const char* unused = nullptr;
  const char*& why = reason != nullptr ? *reason : unused;
  if (bytes == nullptr || size < DLT_HEADER_BYTES) {
    why = "shorter than its header";
    return nullptr;
  }
  const int32_t n = read_i32(bytes);
  if (n < 2) {
    why = "fewer than two keys";
    return nullptr;
  }
  // The sum is 64-bit because a corrupt count could overflow 32 bits. Three keys need 8 + 48 = 56
  // bytes, and an exact match also bounds the reads below.
  if (static_cast<int64_t>(size) != DLT_HEADER_BYTES + static_cast<int64_t>(DLT_KEY_BYTES) * n) {
    why = "size does not match its key count";
    return nullptr;
  }
  const float offset = read_f32(bytes + 4);
  if (!std::isfinite(offset)) {
    why = "heading offset not a number";
    return nullptr;
  }
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* k = bytes + DLT_HEADER_BYTES + DLT_KEY_BYTES * i;
    for (int f = 0; f < 4; ++f) {
      if (!std::isfinite(read_f32(k + 4 * f))) {
        why = "key not a number";
        return nullptr;
      }
    }
    // Equal times are refused too, since interpolation divides by the gap between keys.
    if (i > 0 && !(read_f32(k) > read_f32(k - DLT_KEY_BYTES))) {
      why = "key times not rising";
      return nullptr;
    }
  }
  auto* track = static_cast<DLT_TRACK*>(mem_alloc(static_cast<int32_t>(sizeof(DLT_TRACK)), "dlt_data"));
  *track = DLT_TRACK();
  track->key_count = n;
  // Reflection negates the heading here and x in each key; doing only one would break the pair's
  // geometry.
  track->heading_offset = mirrored ? -offset : offset;
  track->keys = static_cast<DLT_KEY*>(mem_alloc(static_cast<int32_t>(sizeof(DLT_KEY)) * n, "dlt_keys"));
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* k = bytes + DLT_HEADER_BYTES + DLT_KEY_BYTES * i;
    DLT_KEY& key = track->keys[i];
    key.time = read_f32(k);
    key.x = read_f32(k + 4) * 0.01f;
    key.y = 0.0f;
    key.z = read_f32(k + 12) * 0.01f;
    if (mirrored) key.x = -key.x;
  }
  return track;
}

DLT_TRACK* dlt_load(const char* path, int mirrored) {
  int32_t size = 0;
  // file_load_sized is fatal "File not found: %s" itself.
  void* block = file_load_sized(path, &size);
  const char* reason = nullptr;
  DLT_TRACK* track = dlt_parse(static_cast<const uint8_t*>(block), size, mirrored, &reason);
  // The keys are already copied, and reason points to a string literal, so both outlive the block.
  mem_free(block);
  if (track == nullptr) {
    char text[512];
    std::snprintf(text, sizeof text, "Couldn't load file: %s (%s)", path, reason);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  return track;
}

void dlt_free(DLT_TRACK* track) {
  if (track == nullptr) return;
  mem_free(track->keys);
  mem_free(track);
}
