// The procedural rig of the sample clips: a handful of joint angles per pose, turned into the
// 19 local bone rotations of a clip key by forward kinematics on the standard skeleton.
#pragma once
#include "animation/rotation_maths.h"
#include "animation/skeleton.h"
#include "match_model/vector_maths.h"

// Where the ball bone sits.
enum RIG_BALL : int { RIG_BALL_IN_HANDS = 0, RIG_BALL_AT_RIGHT_FOOT = 1, RIG_BALL_ON_GROUND = 2 };

// Angles in radians, [0] the left side and [1] the right. Flexes are positive forward (legs and
// arms swing toward +z), knees and elbows positive when bent, abductions positive away from the body.
struct RIG_POSE {
  float lift = 0.0f;  // centimetres above the height the legs give
  float pelvis_pitch = 0.0f;  // forward lean
  float pelvis_roll = 0.0f;   // toward the left side
  float spine_pitch = 0.0f;
  float spine_twist = 0.0f;  // turning the chest to the left
  float neck_pitch = 0.0f;
  float head_pitch = 0.0f;
  float hip_flex[2] = {};
  float hip_abd[2] = {};
  float knee[2] = {};
  float ankle[2] = {};
  float arm_flex[2] = {};
  float arm_abd[2] = {};
  float arm_twist[2] = {};  // forearms turned in toward the middle
  float elbow[2] = {};
  int ball = RIG_BALL_IN_HANDS;
};

RIG_POSE rig_lerp(const RIG_POSE& a, const RIG_POSE& b, float u);
// The same pose reflected left to right.
RIG_POSE rig_mirror(const RIG_POSE& p);
// Both legs, or both arms, set alike.
void rig_set_legs(RIG_POSE& p, float hip_flex, float knee, float ankle, float hip_abd);
void rig_set_arms(RIG_POSE& p, float flex, float abd, float twist, float elbow);
// One arm.
void rig_set_arm(RIG_POSE& p, int side, float flex, float abd, float twist, float elbow);

// One key: local rotations of every bone, the pelvis height (cm), and bone origins relative to the
// point on the ground below the pelvis, in the clip frame turned by the yaw.
struct RIG_KEY {
  QUATERNION local[SKELETON_BONE_COUNT];
  float pelvis_height = 0.0f;
  VECTOR_3D bone_positions[SKELETON_BONE_COUNT];  // bone 18 not placed
  MATRIX_3x3 root_matrix;
};

RIG_KEY rig_solve(const RIG_POSE& pose, float yaw);
// Where a ball held as said sits for a solved key (relative like bone_positions).
VECTOR_3D rig_ball_target(const RIG_KEY& key, int ball, float yaw);

// The standard base offsets (cm) the rig and the standard body model share.
const VECTOR_3D* rig_standard_offsets();
