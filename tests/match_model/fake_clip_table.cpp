/*
 * Stands in for animation data with clips computed from small formulas. clip_of turns an id into a
 * length, a root speed and a key spacing, and the other clip functions derive their answers from
 * it. Installing fake_seam routes the match model's animation calls here. The one piece of
 * changing state is the pose heights, which scale the root motion in bone_frame_at.
 */
#include "fake_clip_table.h"

#include <algorithm>

#include "match_model/animation_seam.h"

namespace {

struct FAKE_CLIP {
  float length;
  float root_speed;  // m/s forward; 0 for a clip without root motion
  float key_step;
};

constexpr int CLIP_COUNT = 14;

FAKE_CLIP clip_of(int32_t id) {
  if (id == FAKE_STANCE_EMPTY || id == FAKE_STANCE_BALL) return {2.0f, 0.0f, 0.5f};
  if (id >= 2 && id <= 9) return {FAKE_RUN_CYCLE_LENGTH, FAKE_RUN_SPEEDS[(id - 2) / 2], 0.1f};
  if (id == FAKE_ROOT_CLIP) return {1.0f, 1.0f, 0.25f};
  if (id == FAKE_SHORT_CLIP) return {0.02f, 0.0f, 0.02f};
  return {0.0f, 0.0f, 0.0f};
}

// Survives installing and removing the table, so a height set in one test is still there in the
// next unless it is reset.
float pose_heights[PERSON_POSE_COUNT] = {};

bool known(int32_t id) { return id >= 0 && id < CLIP_COUNT && id != 10; }

float end_time(int32_t id) { return known(id) ? clip_of(id).length : 0.0f; }

int32_t key_count(int32_t id) {
  const FAKE_CLIP c = clip_of(id);
  if (!known(id) || c.key_step <= 0.0f) return 1;
  // Adding 0.5 rounds the quotient, which float division may leave just under a whole number: 0.8
  // / 0.1 gives 8 steps and so 9 keys, the one at time 0 included.
  return static_cast<int32_t>(c.length / c.key_step + 0.5f) + 1;
}

float time_code(int32_t id, int32_t i) {
  const FAKE_CLIP c = clip_of(id);
  const int32_t last = key_count(id) - 1;
  return c.key_step * static_cast<float>(std::clamp(i, 0, last));
}

int32_t root_motion(int32_t id) { return known(id) && clip_of(id).root_speed > 0.0f ? 1 : 0; }
int32_t not_mirrored(int32_t) { return 0; }
int32_t has_ball_bone(int32_t) { return 0; }
void no_yaw(float& out, int32_t, float) { out = 0.0f; }

void displacement(int32_t id, float t0, float t1, VECTOR_3D& out, int32_t&) {
  const FAKE_CLIP c = clip_of(id);
  const float a = std::clamp(t0, 0.0f, c.length);
  const float b = std::clamp(t1, 0.0f, c.length);
  // In centimetres, hence the 100: clip 11 from 0.25 to 0.75 s gives 50.
  out = VECTOR_3D(0.0f, 0.0f, c.root_speed * 100.0f * (b - a));
}

GAIT_ROW gait_row(int32_t set, int32_t row) {
  row = std::clamp(row, 0, 3);
  GAIT_ROW r;
  r.run_cycle = FAKE_FIRST_RUN_CYCLE + 2 * row + (set == 1 ? 1 : 0);
  r.base_speed = FAKE_RUN_SPEEDS[row];
  r.upper_speed = row == 3 ? 12.0f : (FAKE_RUN_SPEEDS[row] + FAKE_RUN_SPEEDS[row + 1]) * 0.5f;
  return r;
}

// A speed equal to a row's upper limit goes on to the next row: 5 m/s at scale 1 passes 3.25 and
// 5, stops at row 2 and plays at 5 / 6 of the normal rate. A scale of 0 or less can't be divided
// by, so the rate is then 1.
int32_t pick_run_cycle(float speed, float body_scale, int32_t set, float& rate) {
  int32_t row = 0;
  while (row < 3 && speed >= gait_row(set, row).upper_speed * body_scale) ++row;
  const GAIT_ROW r = gait_row(set, row);
  rate = body_scale > 0.0f ? speed / (body_scale * r.base_speed) : 1.0f;
  return r.run_cycle;
}

bool pose_known(int32_t pose) { return pose >= 0 && pose < PERSON_POSE_COUNT; }

void pose_reset(int32_t pose) {
  if (pose_known(pose)) pose_heights[pose] = 0.0f;
}

void pose_set_height(int32_t pose, float height) {
  if (pose_known(pose)) pose_heights[pose] = height;
}

void bone_frame_at(int32_t pose, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip, int32_t, float time,
                   int32_t root_flag, float start_time) {
  rotation.set_identity();
  position = ZERO_VECTOR;
  if (root_flag == 0 && start_time == 0.0f) return;
  int32_t cache = 0;
  displacement(clip, start_time, time, position, cache);
  // A known pose whose height hasn't been set has scale 0 and so doesn't move; an unknown pose
  // counts as standard height. The 0.01 below turns centimetres back into metres.
  const float scale = pose_known(pose) ? pose_heights[pose] / STANDARD_BODY_HEIGHT : 1.0f;
  position = position * (0.01f * scale);
}

void no_capture(int32_t, int32_t, float, int32_t, float) {}

void catch_end(int32_t i, VECTOR_3D& out) { out = VECTOR_3D(0.0f, fake_catch_height(i), 0.45f); }
void touchdown_end(VECTOR_3D& out) { out = FAKE_TOUCHDOWN_BALL_END; }

// Filled by position, so the entries must keep the order of the seam's members.
const ANIMATION_SEAM fake_seam = {end_time,     time_code,    key_count, root_motion,   not_mirrored,
                                  has_ball_bone, no_yaw,      displacement, gait_row,    pick_run_cycle,
                                  pose_reset,   pose_set_height, bone_frame_at, no_capture, catch_end,
                                  nullptr, touchdown_end, nullptr, nullptr};

}  // namespace

void install_fake_clip_table() { install_animation_seam(&fake_seam); }

void remove_fake_clip_table() { install_animation_seam(nullptr); }

float fake_pose_height(int32_t pose) { return pose_known(pose) ? pose_heights[pose] : 0.0f; }

float fake_catch_height(int32_t i) { return i == 0 ? 1.2f : 0.3f + 0.085f * static_cast<float>(i); }
