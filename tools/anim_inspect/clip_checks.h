// The rules every clip of a loaded animation table keeps (file layout, kinds, lengths, locomotion
// speeds and turns, the ball bone, continuity between the parts of a capture, sidesteps that fit
// inside the kicks' reach). Run after anim_table_load; each violation is one line naming the slot.
#pragma once
#include <string>
#include <vector>

#include "match_model/vector_maths.h"

std::vector<std::string> check_clips();
// A bone (metres) relative to the point below the root, turned so that the root faces +z; the
// largest distance between the body bones (the ball's left out) of two clips' poses.
VECTOR_3D clip_bone_at(int slot, int bone, float t);
float clip_pose_gap(int slot_a, float t_a, int slot_b, float t_b);
