// ".paf" clips: the file layout and the in-memory clip. A file holds, little-endian and unaligned:
// bone count B (byte), key count K (int32 at offset 1), kind (byte), bone-set flag (byte), K float
// time codes, B track records of 16 bytes (rotation key count, position key count, 8 unused bytes),
// then every rotation key (w, x, y, z) of bone 0, bone 1, ..., then every position key (x, y, z,
// centimetres) in the same bone order.
#pragma once
#include <cstdint>

#include "animation/rotation_maths.h"
#include "match_model/vector_maths.h"

constexpr int PAF_MAX_BONES = 19;
constexpr int PAF_BONES_WITHOUT_BALL = 18;
constexpr int32_t PAF_HEADER_BYTES = 7;
constexpr int32_t PAF_TIME_CODE_BYTES = 4;
constexpr int32_t PAF_TRACK_RECORD_BYTES = 16;
constexpr int32_t PAF_ROTATION_KEY_BYTES = 16;
constexpr int32_t PAF_POSITION_KEY_BYTES = 12;

// Kind byte: 1 when the root's position keys are per-key displacements (root motion).
constexpr uint8_t PAF_KIND_ABSOLUTE = 0;
constexpr uint8_t PAF_KIND_ROOT_MOTION = 1;

struct PAF_TRACK {
  int32_t rotation_key_count = 0;
  int32_t position_key_count = 0;
  QUATERNION* rotation_keys = nullptr;  // first rotation key of this bone
  VECTOR_3D* position_keys = nullptr;   // first position key of this bone (none when the count is 0)
};

// One loaded file. The record, its time codes and its keys are three blocks of the labelled heap.
struct PAF_ANIMATION {
  uint8_t kind = 0;
  uint8_t bone_set_flag = 0;  // 0: 19 bones; set: 18 (no ball bone)
  uint8_t bone_count = 0;
  int32_t key_count = 0;  // reduced by trimming; the key blocks keep their size
  float* time_codes = nullptr;
  void* keys = nullptr;
  PAF_TRACK tracks[PAF_MAX_BONES];
};

// The exact file size of a clip with these counts (64-bit so that huge counts cannot wrap).
int64_t paf_file_size(int bone_count, int64_t key_count, int64_t rotation_keys, int64_t position_keys);

// Builds a clip from a whole file image. A malformed image gives null and a short reason (the
// image is never read past its size).
PAF_ANIMATION* paf_parse(const uint8_t* bytes, int32_t size, const char** reason);
// Reads the file into a new clip. A missing file is fatal "File not found: %s", a malformed one
// "Couldn't load file: %s" with the reason.
PAF_ANIMATION* paf_read(const char* path);
// Returns the clip's three blocks to the heap.
void paf_free(PAF_ANIMATION* clip);

// Last time code (the clip's length in seconds when it starts at 0).
float anim_get_end_time(const PAF_ANIMATION* clip);
float anim_get_time_code(const PAF_ANIMATION* clip, int32_t i);
