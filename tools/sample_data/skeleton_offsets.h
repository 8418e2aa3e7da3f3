// The standard skeleton of the sample data: a 1.755 m adult, pelvis 95 cm above the ground, in
// centimetres in the clip frame (y up, z forward, left bones at +x). The standard body model
// carries these offsets as its bone objects' pivots, and the clips are made on the same skeleton.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

constexpr int32_t STANDARD_BONE_COUNT = 19;
constexpr float STANDARD_PELVIS_HEIGHT = 95.0f;
constexpr float STANDARD_BODY_HEIGHT = 175.5f;
// Parent of each bone (-1 for the root); the ball bone hangs from the root.
inline constexpr int32_t STANDARD_BONE_PARENTS[STANDARD_BONE_COUNT] = {-1, 0, 1, 2, 0, 4, 5, 0, 7, 8,
                                                                       7,  10, 11, 12, 7, 14, 15, 16, 0};

// Each bone's offset from its parent; the root's and the ball bone's are zero.
const VECTOR_3D* standard_base_offsets();
// Where a bone sits in the standing pose, relative to the ground below the pelvis.
VECTOR_3D standard_bone_position(int32_t bone);
