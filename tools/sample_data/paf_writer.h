// ".paf" clip files in the reader's record layout: a clip is described by the reader's own
// PAF_ANIMATION record and written field by field, little-endian.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "animation/paf_clip.h"

// A clip's keys held in vectors, with a PAF_ANIMATION view onto them for the writer.
struct PAF_CLIP_DATA {
  uint8_t kind = PAF_KIND_ROOT_MOTION;
  uint8_t bone_set_flag = 0;
  std::vector<float> time_codes;
  std::vector<std::vector<QUATERNION>> rotations;  // one row per bone
  std::vector<std::vector<VECTOR_3D>> positions;   // one row per bone, empty for none

  // The record the reader would build (pointers into this object, valid while it lives unchanged).
  PAF_ANIMATION view();
};

// The whole file. The key count written is the record's key count; each bone writes the number of
// keys its track holds.
std::vector<uint8_t> paf_file_bytes(const PAF_ANIMATION& clip);
