// The 19-bone skeleton: bone table and hierarchies, the standard base offsets read once from the
// standard body model, per-person poses, single bone frames and the root's yaw.
#pragma once
#include <cstdint>

#include "animation/rotation_maths.h"
#include "match_model/vector_maths.h"

constexpr int SKELETON_BONE_COUNT = 19;
constexpr int SKELETON_BONES_WITHOUT_BALL = 18;
constexpr int BONE_MAX_CHILDREN = 7;
constexpr int BONE_CHAIN_LENGTH = 10;
constexpr float STANDARD_HEIGHT = 1.755f;
constexpr const char* STANDARD_SKELETON_MODEL = "game/data/pgfs/standard/player_med.PGF";

enum BONE_INDEX : int {
  BONE_ROOT = 0,
  BONE_LFEMUR = 1,
  BONE_LTIBIA = 2,
  BONE_LFOOT = 3,
  BONE_RFEMUR = 4,
  BONE_RTIBIA = 5,
  BONE_RFOOT = 6,
  BONE_THORAX = 7,
  BONE_LOWERNECK = 8,
  BONE_HEAD = 9,
  BONE_LSHOULDERJOINT = 10,
  BONE_LHUMERUS = 11,
  BONE_LRADIUS = 12,
  BONE_LHAND = 13,
  BONE_RSHOULDERJOINT = 14,
  BONE_RHUMERUS = 15,
  BONE_RRADIUS = 16,
  BONE_RHAND = 17,
  BONE_WEAPON = 18,  // the ball bone
};

extern const char* const BONE_NAMES[SKELETON_BONE_COUNT];
extern const int8_t BONE_PARENTS[SKELETON_BONE_COUNT];
// Children of each bone, -1 ending a row: with the ball bone under the root, and without it.
extern const int8_t BONE_CHILDREN_19[SKELETON_BONE_COUNT][BONE_MAX_CHILDREN];
extern const int8_t BONE_CHILDREN_18[SKELETON_BONE_COUNT][BONE_MAX_CHILDREN];
// Left-right counterparts; the middle bones are their own.
extern const int8_t BONE_COUNTERPARTS[SKELETON_BONE_COUNT];

struct BONE_FRAME {
  VECTOR_3D position;
  MATRIX_3x3 rotation;
};

struct BLEND_SOURCE_ENTRY {
  VECTOR_3D position;
  QUATERNION rotation;
};

// The standard skeleton, built once.
struct STANDARD_SKELETON {
  VECTOR_3D base_offsets[SKELETON_BONE_COUNT];  // centimetres; bone 18 stays zero
  uint8_t found[SKELETON_BONE_COUNT] = {};      // 1 for the bones the body model carries
  int8_t chains[SKELETON_BONE_COUNT][BONE_CHAIN_LENGTH];  // root down to the bone, -1 padded
  uint8_t loaded = 0;
};
extern STANDARD_SKELETON standard_skeleton;

// Reads the standard base offsets through the model seam and builds the chains, once.
void load_standard_skeleton();
// Forgets the standard skeleton so that the next use reads it again.
void unload_standard_skeleton();
void build_bone_chains();

// A person's pose: scaled base offsets, the bone frames last drawn (centimetres) and the captured
// blend source.
struct SKELETON_POSE {
  VECTOR_3D base_offsets[SKELETON_BONE_COUNT];
  BONE_FRAME bone_frames[SKELETON_BONE_COUNT];
  float body_scale = 1.0f;
  BLEND_SOURCE_ENTRY blend_source[SKELETON_BONE_COUNT];

  // Zero offsets, every frame at the origin with no rotation.
  void reset();
  // Body scale = height (metres) / 1.755; offsets of bones 0 to 17 scaled from the standard ones.
  void set_height(float height);
  // The drawing pose of a slot at a time, for a person at position (metres) and heading, blended
  // from the captured source by blend_fraction (-1: no blend). cached_key is the caller's key.
  void evaluate(int slot, float time, int32_t& cached_key, const VECTOR_3D& position, float heading,
                float blend_fraction);
  // One bone's frame (metres) in the clip's own frame on this person's skeleton. no_root puts the
  // root on its vertical line; otherwise a root-motion clip's root moves from reference_time to time.
  void bone_frame_at(BONE_FRAME& out, int slot, int bone, float time, int no_root, float reference_time) const;
  // Keeps the pose of a slot at a time as the source of the next clip's blend; next_mirrored is the
  // mirrored flag of the slot that will play next.
  void capture_blend_source(int slot, float time, int next_mirrored, float heading);
};

// bone_frame_at on the standard skeleton (no body scale), the root moving from time 0.
void anim_bone_frame_standard(BONE_FRAME& out, int slot, int bone, float time, int no_root);
// The root's yaw in the slot's clip at a time (reflected for a mirrored slot).
void anim_root_yaw(float& out, int slot, float time);

// Negates entries (0,1), (0,2), (1,0), (2,0) of the first n frames.
void pose_mirror(BONE_FRAME* frames, int n);
// Walks the hierarchy below bone p: frames of its descendants from their local rotations and
// positions, the parent's accumulated rotation q_p, and the base offsets; mirrored negates each
// offset's x after rotation.
void pose_forward_kinematics(BONE_FRAME* frames, const QUATERNION* rotations, const VECTOR_3D* positions,
                             const VECTOR_3D* base_offsets, const int8_t (*children)[BONE_MAX_CHILDREN], int p,
                             const QUATERNION& q_p, int mirrored);
