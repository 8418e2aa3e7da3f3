/*
 * Answers the match model's animation questions by turning slot, row and pose numbers into calls
 * on the clip table, the gait table and the skeleton poses. Clip queries pass through clip_of, so
 * a slot outside the table or without a clip gets a neutral answer instead of a null read. Poses
 * live in one static array reached through person_pose. Installing hands over only the address of
 * the function table, so clips and derived tables must be built before the first question, not
 * before the install itself.
 */
#include "animation/animation_services.h"

#include "animation/anim_table.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"

namespace {

// Pose state lasts between calls: whatever is set or captured under a number is still there when
// that number is next evaluated.
SKELETON_POSE poses[PERSON_POSE_COUNT];

const PAF_ANIMATION* clip_of(int32_t slot) {
  if (slot < 0 || slot >= ANIM_SLOT_COUNT) return nullptr;
  return anim_slot(slot).clip;
}

float end_time(int32_t slot) {
  const PAF_ANIMATION* clip = clip_of(slot);
  return clip != nullptr ? anim_get_end_time(clip) : 0.0f;
}

// The index is clamped to the clip's keys: with 10 keys, i = 12 reads key 9 and i = -3 reads key
// 0.
float time_code(int32_t slot, int32_t i) {
  const PAF_ANIMATION* clip = clip_of(slot);
  if (clip == nullptr || clip->key_count < 1) return 0.0f;
  if (i < 0) i = 0;
  if (i >= clip->key_count) i = clip->key_count - 1;
  return clip->time_codes[i];
}

int32_t key_count(int32_t slot) {
  const PAF_ANIMATION* clip = clip_of(slot);
  return clip != nullptr ? clip->key_count : 0;
}

int32_t has_root_motion(int32_t slot) {
  const PAF_ANIMATION* clip = clip_of(slot);
  return clip != nullptr && clip->kind == PAF_KIND_ROOT_MOTION ? 1 : 0;
}

int32_t is_mirrored(int32_t slot) { return clip_of(slot) != nullptr && anim_slot(slot).mirrored ? 1 : 0; }

int32_t has_no_ball_bone(int32_t slot) {
  const PAF_ANIMATION* clip = clip_of(slot);
  return clip != nullptr && clip->bone_set_flag != 0 ? 1 : 0;
}

int32_t has_big_turn(int32_t slot) { return clip_of(slot) != nullptr && anim_slot(slot).big_turn != 0 ? 1 : 0; }

void root_yaw(float& out, int32_t slot, float time) {
  out = 0.0f;
  if (clip_of(slot) != nullptr) anim_root_yaw(out, slot, time);
}

// For an empty slot the movement is zero and the caller's cache is left as it was.
void root_between(int32_t slot, float t0, float t1, VECTOR_3D& out, int32_t& cache) {
  out = ZERO_VECTOR;
  if (clip_of(slot) != nullptr) anim_root_displacement_between(slot, t0, t1, out, cache);
}

GAIT_ROW gait_row(int32_t set, int32_t row) {
  if (set < 0 || set >= GAIT_TABLE_SETS || row < 0 || row >= GAIT_TABLE_ROWS) return GAIT_ROW{};
  const GAIT_TABLE_ROW& r = gait_table.rows[set][row];
  return GAIT_ROW{r.run_cycle, r.run_speed, r.upper_bound};
}

// Any nonzero set becomes 1, which keeps the row lookup on the two sets that build fills. The
// stride phase is dropped because this signature has no place for it.
int32_t pick_run_cycle(float speed, float body_scale, int32_t set, float& rate) {
  float phase = 0.0f;
  return gait_table.pick_run_cycle(speed, body_scale, set != 0 ? 1 : 0, rate, phase);
}

void pose_reset(int32_t pose) {
  if (SKELETON_POSE* p = person_pose(pose)) p->reset();
}

void pose_set_height(int32_t pose, float height) {
  if (SKELETON_POSE* p = person_pose(pose)) p->set_height(height);
}

void pose_bone_frame_at(int32_t pose, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip, int32_t bone,
                        float time, int32_t root_flag, float start_time) {
  position = ZERO_VECTOR;
  rotation.set_identity();
  const SKELETON_POSE* p = person_pose(pose);
  if (p == nullptr || clip_of(clip) == nullptr) return;
  BONE_FRAME frame;
  // The flag is 1 only when root_flag is 0 and start_time is exactly 0; a start time of 0.5 passes
  // 0 whatever root_flag says.
  p->bone_frame_at(frame, clip, bone, time, root_flag == 0 && start_time == 0.0f ? 1 : 0, start_time);
  position = frame.position;
  rotation = frame.rotation;
}

void pose_capture(int32_t pose, int32_t clip, float time, int32_t mirrored, float heading) {
  SKELETON_POSE* p = person_pose(pose);
  if (p != nullptr && clip_of(clip) != nullptr) p->capture_blend_source(clip, time, mirrored, heading);
}

// The caller's array must hold POSE_FRAME_COUNT frames. All are written on both paths, with
// default frames when the pose or clip is missing, and then cached_key is not touched.
void pose_evaluate(int32_t pose, int32_t clip, float time, int32_t& cached_key, const VECTOR_3D& position, float heading,
                   float blend_fraction, POSE_FRAME* frames) {
  static_assert(POSE_FRAME_COUNT == SKELETON_BONE_COUNT, "a drawn pose has a frame per bone");
  SKELETON_POSE* p = person_pose(pose);
  if (p == nullptr || clip_of(clip) == nullptr) {
    for (int32_t b = 0; b < POSE_FRAME_COUNT; ++b) frames[b] = POSE_FRAME{};
    return;
  }
  p->evaluate(clip, time, cached_key, position, heading, blend_fraction);
  for (int32_t b = 0; b < POSE_FRAME_COUNT; ++b) frames[b] = {p->bone_frames[b].position, p->bone_frames[b].rotation};
}

static_assert(CATCH_PREDICTOR_COUNT == CATCH_SET_COUNT, "the catch set the match model asks about");

void catch_end_offset(int32_t i, VECTOR_3D& out) {
  if (i < 0 || i >= CATCH_PREDICTOR_COUNT) {
    out = ZERO_VECTOR;
    return;
  }
  derived_anim_tables.catches.predictors[i].get_scaled_end_offset(out, 1.0f);
}

void touchdown_ball_end(VECTOR_3D& out) { out = derived_anim_tables.touchdown_ball_ends[0]; }

// The chain predictor of the dive, built with its extra half metre.
constexpr int32_t DIVE_CHAIN_PREDICTOR = 6;
// Index 6 is the entry build_catch_predictors makes with predict_root_point, so reordering its
// clip list means changing this constant too.
void dive_end_offset(VECTOR_3D& out) { anim_chain_predictor_at(DIVE_CHAIN_PREDICTOR).get_scaled_end_offset(out, 1.0f); }

// The entries are matched to the seam's members by position. Several share a signature, such as
// has_root_motion and is_mirrored, so swapping two of them would still compile.
const ANIMATION_SEAM services = {end_time,      time_code,        key_count,     has_root_motion,
                                 is_mirrored,   has_no_ball_bone, root_yaw,      root_between,
                                 gait_row,      pick_run_cycle,   pose_reset,    pose_set_height,
                                 pose_bone_frame_at, pose_capture, catch_end_offset, pose_evaluate,
                                 touchdown_ball_end, dive_end_offset, has_big_turn};

}  // namespace

SKELETON_POSE* person_pose(int32_t pose) {
  if (pose < 0 || pose >= PERSON_POSE_COUNT) return nullptr;
  return &poses[pose];
}

void install_animation_services() { install_animation_seam(&services); }
