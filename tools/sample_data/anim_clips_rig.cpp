/*
 * Turns a handful of joint angles into a solved clip key by forward kinematics, and blends or
 * reflects such angle sets beforehand. rig_solve fills the local rotations first, then walk places
 * the bones around a pelvis at the origin, and only then is the whole figure raised to stand on
 * its lower foot. rig_ball_target reads those finished positions, so it needs a solved key and the
 * yaw it was solved with. Nothing is kept between calls.
 */
#include "sample_data/anim_clips_rig.h"

#include <algorithm>
#include <cmath>

#include "sample_data/skeleton_offsets.h"

namespace {

constexpr float ANKLE_HEIGHT = 4.0f;     // ankle joint above the ground when the foot is flat
constexpr float LOWEST_PELVIS = 16.0f;   // lying down

QUATERNION rot_x(float a) { return quat_from_euler(a, 0.0f, 0.0f); }
QUATERNION rot_y(float a) { return quat_from_euler(0.0f, a, 0.0f); }
QUATERNION rot_z(float a) { return quat_from_euler(0.0f, 0.0f, a); }
QUATERNION compose(const QUATERNION& a, const QUATERNION& b) { return quat_compose(a, b); }

float mix(float a, float b, float u) { return a + (b - a) * u; }

// The caller must have set every local rotation and this bone's position. A child's offset is
// turned by its parent's matrix, not its own, so a joint's rotation moves only the bones below it.
// The child list ends at the first negative entry.
void walk(RIG_KEY& key, int bone, const QUATERNION& accumulated, const VECTOR_3D* offsets, MATRIX_3x3* out_matrices) {
  out_matrices[bone] = quat_to_matrix(accumulated);
  for (int k = 0; k < BONE_MAX_CHILDREN && BONE_CHILDREN_18[bone][k] >= 0; ++k) {
    const int c = BONE_CHILDREN_18[bone][k];
    key.bone_positions[c] = key.bone_positions[bone] + matrix_times_vector(out_matrices[bone], offsets[c]);
    walk(key, c, compose(accumulated, key.local[c]), offsets, out_matrices);
  }
}

}  // namespace

// Starting from a copy of a keeps a's ball placement at every u, since that choice cannot be
// blended. u is not clamped, so values outside 0 to 1 extrapolate.
RIG_POSE rig_lerp(const RIG_POSE& a, const RIG_POSE& b, float u) {
  RIG_POSE r = a;
  r.lift = mix(a.lift, b.lift, u);
  r.pelvis_pitch = mix(a.pelvis_pitch, b.pelvis_pitch, u);
  r.pelvis_roll = mix(a.pelvis_roll, b.pelvis_roll, u);
  r.spine_pitch = mix(a.spine_pitch, b.spine_pitch, u);
  r.spine_twist = mix(a.spine_twist, b.spine_twist, u);
  r.neck_pitch = mix(a.neck_pitch, b.neck_pitch, u);
  r.head_pitch = mix(a.head_pitch, b.head_pitch, u);
  for (int s = 0; s < 2; ++s) {
    r.hip_flex[s] = mix(a.hip_flex[s], b.hip_flex[s], u);
    r.hip_abd[s] = mix(a.hip_abd[s], b.hip_abd[s], u);
    r.knee[s] = mix(a.knee[s], b.knee[s], u);
    r.ankle[s] = mix(a.ankle[s], b.ankle[s], u);
    r.arm_flex[s] = mix(a.arm_flex[s], b.arm_flex[s], u);
    r.arm_abd[s] = mix(a.arm_abd[s], b.arm_abd[s], u);
    r.arm_twist[s] = mix(a.arm_twist[s], b.arm_twist[s], u);
    r.elbow[s] = mix(a.elbow[s], b.elbow[s], u);
  }
  return r;
}

void rig_set_legs(RIG_POSE& p, float hip_flex, float knee, float ankle, float hip_abd) {
  for (int s = 0; s < 2; ++s) {
    p.hip_flex[s] = hip_flex;
    p.knee[s] = knee;
    p.ankle[s] = ankle;
    p.hip_abd[s] = hip_abd;
  }
}

void rig_set_arm(RIG_POSE& p, int side, float flex, float abd, float twist, float elbow) {
  p.arm_flex[side] = flex;
  p.arm_abd[side] = abd;
  p.arm_twist[side] = twist;
  p.elbow[side] = elbow;
}

void rig_set_arms(RIG_POSE& p, float flex, float abd, float twist, float elbow) {
  for (int s = 0; s < 2; ++s) rig_set_arm(p, s, flex, abd, twist, elbow);
}

RIG_POSE rig_mirror(const RIG_POSE& p) {
  RIG_POSE r = p;
  // Roll and twist are signed toward the left, so they flip; limb angles are measured alike on
  // both sides and only swap.
  r.pelvis_roll = -p.pelvis_roll;
  r.spine_twist = -p.spine_twist;
  // Reads p rather than r, whose left values are already overwritten when the right side is
  // filled.
  for (int s = 0; s < 2; ++s) {
    r.hip_flex[s] = p.hip_flex[1 - s];
    r.hip_abd[s] = p.hip_abd[1 - s];
    r.knee[s] = p.knee[1 - s];
    r.ankle[s] = p.ankle[1 - s];
    r.arm_flex[s] = p.arm_flex[1 - s];
    r.arm_abd[s] = p.arm_abd[1 - s];
    r.arm_twist[s] = p.arm_twist[1 - s];
    r.elbow[s] = p.elbow[1 - s];
  }
  return r;
}

RIG_KEY rig_solve(const RIG_POSE& pose, float yaw) {
  RIG_KEY key;
  // Left limbs sit at +x: abduction turns them toward +x (about +z), the right ones the other way.
  key.local[BONE_ROOT] = compose(rot_y(yaw), compose(rot_x(pose.pelvis_pitch), rot_z(-pose.pelvis_roll)));
  key.local[BONE_THORAX] = compose(rot_y(pose.spine_twist), rot_x(pose.spine_pitch));
  key.local[BONE_LOWERNECK] = rot_x(pose.neck_pitch);
  key.local[BONE_HEAD] = rot_x(pose.head_pitch);
  const int hips[2] = {BONE_LFEMUR, BONE_RFEMUR};
  const int shoulders[2] = {BONE_LSHOULDERJOINT, BONE_RSHOULDERJOINT};
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? 1.0f : -1.0f;
    const int hip = hips[s];
    // A positive x turn leans an upright bone forward but swings a hanging one back, hence the
    // minus on flexes and elbows and none on knees. The +1 to +3 steps rely on each limb's bones
    // being numbered in a row.
    key.local[hip] = compose(rot_z(side * pose.hip_abd[s]), rot_x(-pose.hip_flex[s]));
    key.local[hip + 1] = rot_x(pose.knee[s]);
    key.local[hip + 2] = rot_x(-pose.ankle[s]);
    const int shoulder = shoulders[s];
    key.local[shoulder] = QUATERNION();
    key.local[shoulder + 1] =
        compose(rot_z(side * pose.arm_abd[s]), compose(rot_x(-pose.arm_flex[s]), rot_y(-side * pose.arm_twist[s])));
    key.local[shoulder + 2] = rot_x(-pose.elbow[s]);
    key.local[shoulder + 3] = QUATERNION();
  }
  key.local[BONE_WEAPON] = QUATERNION();

  const VECTOR_3D* offsets = rig_standard_offsets();
  MATRIX_3x3 matrices[SKELETON_BONE_COUNT];
  key.bone_positions[BONE_ROOT] = VECTOR_3D();
  walk(key, BONE_ROOT, key.local[BONE_ROOT], offsets, matrices);
  const float lowest = std::min(key.bone_positions[BONE_LFOOT].y, key.bone_positions[BONE_RFOOT].y);
  // An ankle 86 cm below the pelvis gives 4 + 86 = 90 cm; one only 5 cm below gives 9, raised to
  // 16. Lift is added last, so it also raises a lying pose.
  key.pelvis_height = std::max(ANKLE_HEIGHT - lowest, LOWEST_PELVIS) + pose.lift;
  for (VECTOR_3D& p : key.bone_positions) p.y += key.pelvis_height;
  key.root_matrix = matrices[BONE_ROOT];
  return key;
}

VECTOR_3D rig_ball_target(const RIG_KEY& key, int ball, float yaw) {
  const VECTOR_3D ahead(std::sin(yaw), 0.0f, std::cos(yaw));
  switch (ball) {
    case RIG_BALL_AT_RIGHT_FOOT:
      return key.bone_positions[BONE_RFOOT] + ahead * 10.0f;
    case RIG_BALL_ON_GROUND: {
      VECTOR_3D p = ahead * 60.0f;
      // Replaces the height outright, so the ball stays at 12 cm whatever the pose.
      p.y = 12.0f;
      return p;
    }
    default:
      return (key.bone_positions[BONE_LHAND] + key.bone_positions[BONE_RHAND]) * 0.5f;
  }
}

const VECTOR_3D* rig_standard_offsets() { return standard_base_offsets(); }
