/*
 * Keeps one replaceable function pointer that starts at, and falls back to, a reader reporting
 * every bone as not found, so it is never null.
 */
#include "animation/skeleton_model_seam.h"

namespace {

void read_no_bone_offsets(const char*, int bone_count, VECTOR_3D*, uint8_t* found) {
  for (int b = 0; b < bone_count; ++b) found[b] = 0;
}

BONE_OFFSET_READER installed_reader = read_no_bone_offsets;

}  // namespace

void install_bone_offset_reader(BONE_OFFSET_READER reader) {
  installed_reader = reader != nullptr ? reader : read_no_bone_offsets;
}

BONE_OFFSET_READER bone_offset_reader() { return installed_reader; }
