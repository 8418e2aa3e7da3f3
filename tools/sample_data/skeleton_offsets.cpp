/*
 * Stores the standing skeleton as parent-relative offsets and sums them up the parent chain to
 * place a bone.
 */
#include "sample_data/skeleton_offsets.h"

const VECTOR_3D* standard_base_offsets() {
  static const VECTOR_3D offsets[STANDARD_BONE_COUNT] = {
      {0.0f, 0.0f, 0.0f},   {9.0f, -5.0f, 0.0f},   {0.0f, -44.0f, 0.0f}, {0.0f, -42.0f, 0.0f},
      {-9.0f, -5.0f, 0.0f}, {0.0f, -44.0f, 0.0f},  {0.0f, -42.0f, 0.0f}, {0.0f, 25.0f, 0.0f},
      {0.0f, 27.0f, 0.0f},  {0.0f, 12.0f, 0.0f},   {4.0f, 22.0f, 0.0f},  {14.0f, 0.0f, 0.0f},
      {0.0f, -29.0f, 0.0f}, {0.0f, -26.0f, 0.0f},  {-4.0f, 22.0f, 0.0f}, {-14.0f, 0.0f, 0.0f},
      {0.0f, -29.0f, 0.0f}, {0.0f, -26.0f, 0.0f},  {0.0f, 0.0f, 0.0f}};
  return offsets;
}

VECTOR_3D standard_bone_position(int32_t bone) {
  VECTOR_3D position(0.0f, STANDARD_PELVIS_HEIGHT, 0.0f);
  // The walk stops at the root, whose place is the starting pelvis height: bone 2 gives (9, 95 -
  // 44 - 5, 0) = (9, 46, 0).
  for (int32_t b = bone; b > 0; b = STANDARD_BONE_PARENTS[b]) position += standard_base_offsets()[b];
  return position;
}
