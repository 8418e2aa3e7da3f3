// The animation layer's answers to the match model's animation seam: the clip table's queries, the
// gait rows and every person's skeleton pose.
#pragma once
#include <cstdint>

#include "animation/skeleton.h"
#include "match_model/animation_seam.h"

// Installs this layer's implementation in the match model's seam. The game calls it once the clip
// table is loaded (anim_table_load), before the first match.
void install_animation_services();
// The pose kept under a person's pose number; none outside 0 to PERSON_POSE_COUNT - 1.
SKELETON_POSE* person_pose(int32_t pose);
