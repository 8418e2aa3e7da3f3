// What each sample clip shows: its kind, length, poses over time, root path, turn and where the
// ball bone goes. Plans are made per loading slot (a repeated load gets the plan of the first slot
// that reads its file), and built into clip keys at 30 keys a second.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "sample_data/anim_clips_rules.h"
#include "sample_data/anim_clips_rig.h"
#include "sample_data/paf_writer.h"

constexpr float CLIP_KEY_RATE = 30.0f;

struct CLIP_PLAN {
  uint8_t kind = PAF_KIND_ROOT_MOTION;
  int played_keys = 31;  // keys the game plays (after its trims)
  int tail_keys = 0;     // keys its trims cut off; they hold the end
  std::function<RIG_POSE(float s)> pose;  // s from 0 (first key) to 1 (last played key)
  std::function<float(float s)> yaw;      // root yaw, 0 at s = 0
  // Root path: a speed along the yaw (m/s), or a fixed travel in the start frame (cm), eased.
  bool speed_driven = false;
  std::function<float(float s)> speed;
  VECTOR_3D travel;
  // A root path of its own (cm, start frame), in place of the speed or the travel, when set.
  std::function<VECTOR_3D(float s)> path;
  // Where the ball bone sits (as rig_ball_target gives it), in place of ball_from and ball_to, when set.
  std::function<VECTOR_3D(const RIG_KEY& key, float s, float yaw)> ball_at;
  int ball_from = RIG_BALL_IN_HANDS;
  int ball_to = RIG_BALL_IN_HANDS;
  float ball_switch = 0.5f;  // the ball leaves ball_from from this s on
};

// The plan of the clip the loading slot reads.
CLIP_PLAN plan_clip(int slot);
// Poses the clips share with the contact clips: the stance, and the run cycle's pose at a phase.
RIG_POSE clip_stance_pose(int with_ball);
RIG_POSE clip_run_pose(int row, int set, float phase);
// And with the passing and catching clips: the crouch, the arms up (lifted off the ground by
// lift cm), the pass's release to a side (-1, 0 or 1), and the end pose the first part of a
// passing capture has always had, which the catches whose hands others rely on keep.
RIG_POSE clip_crouch_pose(int with_ball);
RIG_POSE clip_arms_up_pose(float lift, int with_ball);
RIG_POSE clip_pass_release_pose(float side);
// Lying on the ground, face down or on the back.
RIG_POSE clip_on_ground_pose(bool face_down, int with_ball);
RIG_POSE clip_pass_capture_end(const std::string& base);
// From a to b with the legs stepping strides times on the way (not at either end).
std::function<RIG_POSE(float)> clip_stepping_between(RIG_POSE a, RIG_POSE b, float strides, float swing);
// A stable 0..1 for a text and a salt; the keys of a clip of that many seconds.
float clip_variation(const std::string& text, int salt);
int clip_keys_for(float seconds);
PAF_CLIP_DATA build_clip(const CLIP_PLAN& plan);

// Writes every clip file of the animation table below root ("game/data/pafs/..."), each file once
// from the plan of the first slot that reads it; false when a file cannot be written.
bool write_clip_files(const std::filesystem::path& root);
