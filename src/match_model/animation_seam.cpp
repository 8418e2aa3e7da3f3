/*
 * Holds the one table of animation functions the match model calls through, and the null set it
 * starts with. The null functions fill their out parameters with zeros, identity rotations or
 * empty frames, so a caller can read the results before any animation layer is installed.
 */
#include "match_model/animation_seam.h"

#include "core/seam_table.h"

namespace {

float no_time(int32_t) { return 0.0f; }
float no_time_code(int32_t, int32_t) { return 0.0f; }
int32_t no_flag(int32_t) { return 0; }
void no_yaw(float& out, int32_t, float) { out = 0.0f; }
void no_displacement(int32_t, float, float, VECTOR_3D& out, int32_t&) { out = ZERO_VECTOR; }
GAIT_ROW no_row(int32_t, int32_t) { return GAIT_ROW{}; }
int32_t no_run_cycle(float, float, int32_t, float& rate) {
  // Rate 1 rather than 0, since ANIM_STATE::set_rate refuses a rate that is not positive.
  rate = 1.0f;
  return 0;
}
void no_pose(int32_t) {}
void no_height(int32_t, float) {}
void no_bone(int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t, int32_t, float, int32_t, float) {
  position = ZERO_VECTOR;
  rotation.set_identity();
}
void no_capture(int32_t, int32_t, float, int32_t, float) {}
void no_catch(int32_t, VECTOR_3D& out) { out = ZERO_VECTOR; }
void no_evaluate(int32_t, int32_t, float, int32_t&, const VECTOR_3D&, float, float, POSE_FRAME* frames) {
  for (int32_t b = 0; b < POSE_FRAME_COUNT; ++b) frames[b] = POSE_FRAME{};
}
void no_touchdown(VECTOR_3D& out) { out = ZERO_VECTOR; }

// The entries are matched by position, so their order must follow the members of ANIMATION_SEAM.
// Neighbours of the same signature could be swapped without a compile error.
const ANIMATION_SEAM null_seam = {no_time,         no_time_code, no_flag,      no_flag,   no_flag,
                                  no_flag,         no_yaw,       no_displacement, no_row, no_run_cycle,
                                  no_pose,         no_height,    no_bone,      no_capture, no_catch,
                                  no_evaluate, no_touchdown, no_touchdown, no_flag};
ANIMATION_SEAM filled = null_seam;
const ANIMATION_SEAM* installed = &null_seam;

}  // namespace

void install_animation_seam(const ANIMATION_SEAM* seam) { installed = seam_table_to_install(seam, null_seam, filled); }

const ANIMATION_SEAM& animation_seam() { return *installed; }
