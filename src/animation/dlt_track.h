// ".dlt" contact tracks: where the mover of a contact pair stands relative to the anchor over the
// primary clip's time. The file, little-endian: int32 key count N, float heading offset (the
// mover's heading minus the anchor's, radians), then N keys of float time (s), x, y, z (cm, in the
// frame of the mover's heading).
#pragma once
#include <cstdint>

constexpr int32_t DLT_HEADER_BYTES = 8;
constexpr int32_t DLT_KEY_BYTES = 16;

struct DLT_KEY {
  float time = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct DLT_TRACK {
  int32_t key_count = 0;
  float heading_offset = 0.0f;
  DLT_KEY* keys = nullptr;  // metres, y = 0
};

// A track from a whole file image, or null with a short reason: at least two keys, exactly
// 8 + 16 N bytes, finite values and rising times. mirrored reflects it for a mirrored primary.
DLT_TRACK* dlt_parse(const uint8_t* bytes, int32_t size, int mirrored, const char** reason);
// A missing file is fatal "File not found: %s", a malformed one "Couldn't load file: %s".
DLT_TRACK* dlt_load(const char* path, int mirrored);
void dlt_free(DLT_TRACK* track);
