// What the match model reads of the animation system, which lives in a higher layer: the clip
// table's queries, the gait rows and each person's skeleton pose. The animation layer installs its
// implementation at start-up; until then the null one knows no clips (every clip ends at 0 and has
// no root motion), has zero gait rows and keeps no poses.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// One run gait: its run-cycle clip, the clip's running speed and the speed where the next gait
// takes over (m/s, for a body of the standard height).
struct GAIT_ROW {
  int32_t run_cycle = 0;
  float base_speed = 0.0f;
  float upper_speed = 0.0f;
};
constexpr int GAIT_ROW_COUNT = 4;
// Set 0 empty-handed, set 1 carrying the ball.
constexpr int GAIT_SET_COUNT = 2;

// Every person's skeleton pose is kept by the animation layer under a number: team players
// 15 x team index + slot, the officials from 30.
constexpr int32_t TEAM_POSE_COUNT = 30;
constexpr int32_t PERSON_POSE_COUNT = 33;
constexpr int32_t NO_POSE = -1;

// One bone's frame of a drawn pose: position in centimetres (pitch axes, y up) and rotation, rows
// first; a pose has one per bone, bone 18 the ball hand.
struct POSE_FRAME {
  VECTOR_3D position;
  MATRIX_3x3 rotation;
};
constexpr int32_t POSE_FRAME_COUNT = 19;
constexpr int32_t POSE_BONE_BODY = 9;
constexpr int32_t POSE_BONE_BALL_HAND = 18;

struct ANIMATION_SEAM {
  // The clip's last time code (its length in seconds); 0 for an unknown clip.
  float (*clip_end_time)(int32_t clip);
  // Time code i of the clip's key list; i outside the list gives the nearest end.
  float (*clip_time_code)(int32_t clip, int32_t i);
  int32_t (*clip_key_count)(int32_t clip);
  // 1 when the clip carries its root across the ground.
  int32_t (*clip_has_root_motion)(int32_t clip);
  // 1 when the slot plays another clip reflected left to right.
  int32_t (*clip_is_mirrored)(int32_t clip);
  // 1 when the clip has no ball bone, so the ball is not held in the hand.
  int32_t (*clip_has_no_ball_bone)(int32_t clip);
  // The root bone's yaw at the time (reflected for a mirrored slot).
  void (*root_yaw)(float& out, int32_t clip, float time);
  // Root movement in centimetres (x and z) from t0 to t1, x negated for a mirrored slot; cache is
  // the caller's key index, kept between calls.
  void (*root_displacement_between)(int32_t clip, float t0, float t1, VECTOR_3D& out, int32_t& cache);
  // Row 0-3 of a gait set.
  GAIT_ROW (*gait_row)(int32_t set, int32_t row);
  // The run-cycle clip for a speed and body scale in a gait set, with the rate it plays at.
  int32_t (*pick_run_cycle)(float speed, float body_scale, int32_t set, float& rate);
  // Pose operations on a person's pose number.
  void (*pose_reset)(int32_t pose);
  // Height in metres: the body scale becomes height / 1.755 and the bone offsets follow it.
  void (*pose_set_height)(int32_t pose, float height);
  // One bone of a clip at a time on this person's skeleton, in his own frame, scaled by his body,
  // reflected for a mirrored slot as the slot plays; the root starts at the origin when root_flag
  // and start_time are both 0.
  void (*pose_bone_frame_at)(int32_t pose, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t clip,
                             int32_t bone, float time, int32_t root_flag, float start_time);
  // Keeps the current pose as the source of the coming blend into a clip of that mirroring.
  void (*pose_capture_blend_source)(int32_t pose, int32_t clip, float time, int32_t mirrored, float heading);
  // Where the ball meets catch i (0-25) of the catch set, on the standard body, in the catcher's
  // own frame; its height is where the ball must come down for that catch.
  void (*catch_end_offset)(int32_t i, VECTOR_3D& out);
  // The drawing pose of a clip at a time for a person at his position (metres) and heading, blended
  // from his captured source by blend_fraction (-1: no blend), written into the 19 frames; cached_key
  // is the caller's key index, kept between frames. The frames stay at the origin for no pose.
  void (*pose_evaluate)(int32_t pose, int32_t clip, float time, int32_t& cached_key, const VECTOR_3D& position,
                        float heading, float blend_fraction, POSE_FRAME* frames);
  // Where the ball is grounded at the end of the first touchdown (the upright one), on the
  // standard body, in the scorer's own frame with his root movement.
  void (*touchdown_ball_end)(VECTOR_3D& out);
  // Where the diving touchdown carries the scorer, on the standard body in his own frame: the
  // dive's root movement and a half metre beyond.
  void (*dive_end_offset)(VECTOR_3D& out);
  // 1 when the slot's clip turns its root by more than 30 degrees from start to end.
  int32_t (*clip_big_turn)(int32_t clip);
};

constexpr int32_t CATCH_SET_COUNT = 26;

// The seam stays installed until replaced; null puts the null implementation back.
void install_animation_seam(const ANIMATION_SEAM* seam);
const ANIMATION_SEAM& animation_seam();

constexpr float STANDARD_BODY_HEIGHT = 1.755f;

// The clip's last time code, and time code i of its key list.
inline float anim_get_end_time(int32_t clip) { return animation_seam().clip_end_time(clip); }
inline float anim_get_time_code(int32_t clip, int32_t i) { return animation_seam().clip_time_code(clip, i); }
