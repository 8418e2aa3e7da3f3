/*
 * Poses the skeleton from animation clips. A pose samples each bone's local rotation and offset at
 * a time, places the root, optionally blends from a captured pose, and walks the bone tree to give
 * each bone a frame; single-bone queries walk just the chain from the root to that bone. Lengths
 * are centimetres inside, while the person's position comes in, and single-bone frames go out, in
 * metres. Mirrored slots are computed with unmirrored rotations and reflected offsets, and the
 * rotations are reflected last. Bone offsets and chains come from the shared standard skeleton,
 * loaded on first use, and set_height must scale them before a pose is evaluated.
 */
#include "animation/skeleton.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "animation/anim_table.h"
#include "animation/skeleton_model_seam.h"

const char* const BONE_NAMES[SKELETON_BONE_COUNT] = {
    "VICON01", "LFEMUR", "LTIBIA",         "LFOOT",    "RFEMUR",   "RTIBIA", "RFOOT",
    "THORAX",  "LOWERNECK", "HEAD",        "LSHOULDERJOINT", "LHUMERUS", "LRADIUS", "LHAND",
    "RSHOULDERJOINT", "RHUMERUS", "RRADIUS", "RHAND", "WEAPON"};

// Indexed by bone; -1 marks the root. These parents must agree with the child tables below.
const int8_t BONE_PARENTS[SKELETON_BONE_COUNT] = {-1, 0, 1, 2, 0, 4, 5, 0, 7, 8, 7, 10, 11, 12, 7, 14, 15, 16, 0};

#define NO_CHILD -1, -1, -1, -1, -1, -1, -1
// Children are packed to the front of a row, because the tree walks stop at the first -1.
const int8_t BONE_CHILDREN_19[SKELETON_BONE_COUNT][BONE_MAX_CHILDREN] = {
    {1, 4, 7, 18, -1, -1, -1}, {2, -1, -1, -1, -1, -1, -1}, {3, -1, -1, -1, -1, -1, -1}, {NO_CHILD},
    {5, -1, -1, -1, -1, -1, -1}, {6, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {8, 10, 14, -1, -1, -1, -1},
    {9, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {11, -1, -1, -1, -1, -1, -1}, {12, -1, -1, -1, -1, -1, -1},
    {13, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {15, -1, -1, -1, -1, -1, -1}, {16, -1, -1, -1, -1, -1, -1},
    {17, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {NO_CHILD}};
// The same tree without bone 18 under the root, so forward kinematics does not visit a bone that
// an 18-bone clip leaves unsampled.
const int8_t BONE_CHILDREN_18[SKELETON_BONE_COUNT][BONE_MAX_CHILDREN] = {
    {1, 4, 7, -1, -1, -1, -1}, {2, -1, -1, -1, -1, -1, -1}, {3, -1, -1, -1, -1, -1, -1}, {NO_CHILD},
    {5, -1, -1, -1, -1, -1, -1}, {6, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {8, 10, 14, -1, -1, -1, -1},
    {9, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {11, -1, -1, -1, -1, -1, -1}, {12, -1, -1, -1, -1, -1, -1},
    {13, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {15, -1, -1, -1, -1, -1, -1}, {16, -1, -1, -1, -1, -1, -1},
    {17, -1, -1, -1, -1, -1, -1}, {NO_CHILD}, {NO_CHILD}};
#undef NO_CHILD

// Swaps bones 1-3 with 4-6 and 10-13 with 14-17; the rest map to themselves. Applying it twice
// gives the bone back.
const int8_t BONE_COUNTERPARTS[SKELETON_BONE_COUNT] = {0, 4, 5, 6, 1, 2, 3, 7, 8, 9, 14, 15, 16, 17, 10, 11, 12, 13, 18};

// Chains start out as -1, which reads as an empty chain until build_bone_chains fills them.
STANDARD_SKELETON standard_skeleton = [] {
  STANDARD_SKELETON s;
  for (auto& row : s.chains) std::fill(std::begin(row), std::end(row), int8_t{-1});
  return s;
}();

namespace {

using CHILD_TABLE = const int8_t (*)[BONE_MAX_CHILDREN];

CHILD_TABLE children_of(const PAF_ANIMATION* clip) {
  return clip->bone_set_flag != 0 ? BONE_CHILDREN_18 : BONE_CHILDREN_19;
}

// The smaller count wins, so a file with the flag set that still carries 19 bones is sampled for
// 18.
int bones_of(const PAF_ANIMATION* clip) {
  return std::min<int>(clip->bone_set_flag != 0 ? SKELETON_BONES_WITHOUT_BALL : SKELETON_BONE_COUNT, clip->bone_count);
}

// The key interval holding t: time code i <= t < time code i + 1, searched onward from a start key
// (from 0 again when t lies before it).
int32_t find_key(const PAF_ANIMATION* clip, float t, int32_t from) {
  const int32_t last_interval = clip->key_count - 2;
  // The start key may be stale, for instance from a longer clip, so it is forced into range first.
  // The clip needs at least two keys.
  int32_t i = std::clamp(from, 0, last_interval);
  if (t < clip->time_codes[i]) i = 0;
  while (i < last_interval && clip->time_codes[i + 1] <= t) ++i;
  // With codes 0, 0.1 and 0.2, t = 0.1 gives interval 1. Times before the first code give 0 and
  // times past the end give the last interval; sample_track handles both.
  return i;
}

// Interval i must come from find_key for the same t. Outside the clip's time range the first or
// last key is held. The scale applies to the position alone: codes 0.1 and 0.2 with x keys 4 and 8
// give u = 0.25 and x = 5 at t = 0.125, or 5.5 at scale 1.1.
void sample_track(const PAF_ANIMATION* clip, int bone, float t, int32_t i, float scale, QUATERNION& rotation,
                  VECTOR_3D& position) {
  const PAF_TRACK& track = clip->tracks[bone];
  const int32_t last = clip->key_count - 1;
  if (t >= clip->time_codes[last]) {
    rotation = track.rotation_keys[last];
    position = track.position_key_count > 0 ? track.position_keys[last] : VECTOR_3D();
  } else {
    const float u = std::clamp((t - clip->time_codes[i]) / (clip->time_codes[i + 1] - clip->time_codes[i]), 0.0f, 1.0f);
    rotation = quat_slerp(track.rotation_keys[i], track.rotation_keys[i + 1], u);
    if (track.position_key_count > 0) {
      const VECTOR_3D& a = track.position_keys[i];
      const VECTOR_3D& b = track.position_keys[i + 1];
      position = a + (b - a) * u;
    } else {
      position = VECTOR_3D();
    }
  }
  position *= scale;
}

// Turns about y in the same sense as heading_turn: (0, 0, 1) at a quarter turn becomes (1, 0, 0).
VECTOR_3D turned_by_heading(const VECTOR_3D& v, float h) {
  const float c = std::cos(h), s = std::sin(h);
  return VECTOR_3D(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

// The heading is negated for a mirrored slot because pose_mirror later reflects the rotation,
// which turns it back to the requested heading.
QUATERNION heading_turn(float heading, int mirrored) { return quat_from_euler(0.0f, mirrored ? -heading : heading, 0.0f); }

// The root as the pose draws it, relative to the person: a mirrored slot reflects it, an absolute
// clip turns it by the heading, a root-motion clip keeps only its height.
void place_root(const PAF_ANIMATION* clip, int mirrored, float heading, QUATERNION& rotation, VECTOR_3D& position) {
  // Reflected before the heading turn, so that the heading itself is not mirrored. pose_mirror
  // changes rotations only, so the position has to be reflected here.
  if (mirrored) position.x = -position.x;
  if (clip->kind == PAF_KIND_ABSOLUTE) position = turned_by_heading(position, heading);
  rotation = quat_compose(heading_turn(heading, mirrored), rotation);
  // Horizontal keys of such a clip are displacements per key, not places, so they cannot be drawn
  // as an offset.
  if (clip->kind == PAF_KIND_ROOT_MOTION) {
    position.x = 0.0f;
    position.z = 0.0f;
  }
}

// Walks from the root to one bone without heading or person position. The offsets must already be
// scaled by the same factor as scale, because only the sampled positions are scaled here.
void chain_frame(BONE_FRAME& out, int slot, int bone, float t, int no_root, float reference_time, const VECTOR_3D* offsets,
                 float scale) {
  // A null clip or a bone outside the clip leaves this default frame as the answer.
  out = BONE_FRAME();
  const ANIM_SLOT& s = anim_slot(slot);
  const PAF_ANIMATION* clip = s.clip;
  if (clip == nullptr || bone < 0 || bone >= bones_of(clip)) return;
  load_standard_skeleton();
  const int8_t* chain = standard_skeleton.chains[bone];
  const int32_t i = find_key(clip, t, 0);

  QUATERNION accumulated;
  VECTOR_3D root;
  sample_track(clip, BONE_ROOT, t, i, scale, accumulated, root);
  // Drops the horizontal root position but keeps the sampled height.
  if (no_root) {
    root.x = 0.0f;
    root.z = 0.0f;
  } else if (clip->kind == PAF_KIND_ROOT_MOTION) {
    // Root travel is measured from reference_time to t. Only the absolute clip's root is reflected
    // in this function; the displacement is used as the call returns it.
    VECTOR_3D moved;
    int32_t cache = 0;
    anim_root_displacement_between(slot, reference_time, t, moved, cache);
    root.x = moved.x * scale;
    root.z = moved.z * scale;
  } else if (s.mirrored) {
    root.x = -root.x;
  }
  BONE_FRAME frame{root, quat_to_matrix(accumulated)};
  for (int k = 1; k < BONE_CHAIN_LENGTH && chain[k] >= 0; ++k) {
    const int b = chain[k];
    QUATERNION rotation;
    VECTOR_3D position;
    sample_track(clip, b, t, i, scale, rotation, position);
    // frame.rotation is still the parent's here, so the offset is turned by the parent before the
    // bone's own rotation is added.
    VECTOR_3D r = matrix_times_vector(frame.rotation, offsets[b] + position);
    if (s.mirrored) r.x = -r.x;
    frame.position += r;
    accumulated = quat_compose(accumulated, rotation);
    frame.rotation = quat_to_matrix(accumulated);
  }
  // Reflected only after the loop, since the steps down the chain need the unmirrored rotation.
  if (s.mirrored) matrix_mirror_x(frame.rotation);
  frame.position /= 100.0f;
  out = frame;
}

// Depth-first walk in which path holds the bones from the root to the current one. Each bone
// stores its prefix, padded with -1: bone 3 gets 0, 1, 2, 3. Siblings overwrite the deeper
// entries, which is harmless because only depth + 1 entries are copied. The longest chains have
// six bones, such as 0, 7, 10, 11, 12, 13, and a row must hold them.
void walk_chains(int bone, int8_t* path, int depth) {
  path[depth] = static_cast<int8_t>(bone);
  int8_t* row = standard_skeleton.chains[bone];
  std::fill(row, row + BONE_CHAIN_LENGTH, int8_t{-1});
  std::copy(path, path + depth + 1, row);
  for (int k = 0; k < BONE_MAX_CHILDREN && BONE_CHILDREN_19[bone][k] >= 0; ++k) {
    walk_chains(BONE_CHILDREN_19[bone][k], path, depth + 1);
  }
}

}  // namespace

void build_bone_chains() {
  int8_t path[BONE_CHAIN_LENGTH];
  walk_chains(BONE_ROOT, path, 0);
}

// Does nothing once loaded, so callers may call it freely. The reader is asked for 18 bones, and
// the offset of bone 18 stays at zero.
void load_standard_skeleton() {
  if (standard_skeleton.loaded) return;
  for (VECTOR_3D& offset : standard_skeleton.base_offsets) offset = VECTOR_3D();
  std::fill(std::begin(standard_skeleton.found), std::end(standard_skeleton.found), uint8_t{0});
  bone_offset_reader()(STANDARD_SKELETON_MODEL, SKELETON_BONES_WITHOUT_BALL, standard_skeleton.base_offsets,
                       standard_skeleton.found);
  build_bone_chains();
  standard_skeleton.loaded = 1;
}

// Only clears the flag; the old offsets and chains stay in place until the next load overwrites
// them.
void unload_standard_skeleton() { standard_skeleton.loaded = 0; }

// Leaves body_scale and blend_source alone. The offsets stay zero until set_height fills them.
void SKELETON_POSE::reset() {
  for (VECTOR_3D& offset : base_offsets) offset = VECTOR_3D();
  for (BONE_FRAME& frame : bone_frames) frame = BONE_FRAME();
}

// A height 10 percent above STANDARD_HEIGHT gives a scale of 1.1, so a 40 cm offset becomes 44 cm.
void SKELETON_POSE::set_height(float height) {
  body_scale = height / STANDARD_HEIGHT;
  load_standard_skeleton();
  for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) base_offsets[b] = standard_skeleton.base_offsets[b] * body_scale;
}

// cached_key is read as the search start and written back, which keeps steady forward playback
// cheap. A blend_fraction of -1 means no blend; otherwise 0 gives the captured pose and 1 the
// clip, and capture_blend_source must have run before. Without a clip the previous frames remain.
void SKELETON_POSE::evaluate(int slot, float time, int32_t& cached_key, const VECTOR_3D& position, float heading,
                             float blend_fraction) {
  const ANIM_SLOT& s = anim_slot(slot);
  const PAF_ANIMATION* clip = s.clip;
  if (clip == nullptr) return;
  const VECTOR_3D origin = position * 100.0f;
  const int n = bones_of(clip);
  cached_key = find_key(clip, time, cached_key);
  QUATERNION rotations[SKELETON_BONE_COUNT];
  VECTOR_3D positions[SKELETON_BONE_COUNT];
  for (int j = 0; j < n; ++j) sample_track(clip, j, time, cached_key, body_scale, rotations[j], positions[j]);
  // Placed before blending, because the captured root is also stored as drawn.
  place_root(clip, s.mirrored, heading, rotations[0], positions[0]);
  if (blend_fraction != -1.0f) {
    for (int j = 0; j < n; ++j) {
      const BLEND_SOURCE_ENTRY& source = blend_source[j];
      rotations[j] = quat_slerp(source.rotation, rotations[j], blend_fraction);
      positions[j] = source.position + (positions[j] - source.position) * blend_fraction;
    }
  }
  bone_frames[0].rotation = quat_to_matrix(rotations[0]);
  // The origin is added after the blend, so the blend stays relative to the person.
  bone_frames[0].position = origin + positions[0];
  pose_forward_kinematics(bone_frames, rotations, positions, base_offsets, children_of(clip), BONE_ROOT, rotations[0],
                          s.mirrored);
  // Must come last: forward kinematics turns the child offsets by unmirrored parent rotations.
  if (s.mirrored) pose_mirror(bone_frames, n);
}

void SKELETON_POSE::bone_frame_at(BONE_FRAME& out, int slot, int bone, float time, int no_root,
                                  float reference_time) const {
  chain_frame(out, slot, bone, time, no_root, reference_time, base_offsets, body_scale);
}

// Stores the current pose in the form the next slot is evaluated in, before its final mirroring.
// next_mirrored is that slot's flag.
void SKELETON_POSE::capture_blend_source(int slot, float time, int next_mirrored, float heading) {
  const ANIM_SLOT& s = anim_slot(slot);
  const PAF_ANIMATION* clip = s.clip;
  if (clip == nullptr) return;
  const int n = bones_of(clip);
  // When the two slots differ in mirroring, bone j will stand on the other side of the body, so it
  // takes its counterpart's sample, reflected.
  const bool reflect = (s.mirrored != 0) != (next_mirrored != 0);
  const int32_t i = find_key(clip, time, 0);
  for (int j = 0; j < n; ++j) {
    BLEND_SOURCE_ENTRY& entry = blend_source[j];
    sample_track(clip, reflect ? BONE_COUNTERPARTS[j] : j, time, i, body_scale, entry.rotation, entry.position);
  }
  // The root is kept exactly where this pose draws it, so the next clip starts from the drawn pose
  // whichever way either slot is mirrored.
  VECTOR_3D root = blend_source[0].position;
  place_root(clip, s.mirrored, heading, blend_source[0].rotation, root);
  if (reflect) {
    for (int j = 0; j < n; ++j) {
      BLEND_SOURCE_ENTRY& entry = blend_source[j];
      // Negating y and z is the quaternion form of matrix_mirror_x.
      entry.rotation.y = -entry.rotation.y;
      entry.rotation.z = -entry.rotation.z;
      entry.position.x = -entry.position.x;
    }
  }
  // Undoes the reflection of the root's position: evaluate blends it as a drawn position, which no
  // later step mirrors.
  blend_source[0].position = root;
}

// The offsets may not be loaded yet when their address is passed; chain_frame loads them in place
// before it reads them. Root travel counts from time 0.
void anim_bone_frame_standard(BONE_FRAME& out, int slot, int bone, float time, int no_root) {
  chain_frame(out, slot, bone, time, no_root, 0.0f, standard_skeleton.base_offsets, 1.0f);
}

// Radians from +z towards +x; a mirrored slot gives the opposite sign. The result is 0 without a
// clip.
void anim_root_yaw(float& out, int slot, float time) {
  out = 0.0f;
  const ANIM_SLOT& s = anim_slot(slot);
  if (s.clip == nullptr) return;
  QUATERNION rotation;
  VECTOR_3D unused;
  sample_track(s.clip, BONE_ROOT, time, find_key(s.clip, time, 0), 1.0f, rotation, unused);
  MATRIX_3x3 m = quat_to_matrix(rotation);
  if (s.mirrored) matrix_mirror_x(m);
  const VECTOR_3D forward = matrix_times_vector(m, VECTOR_3D(0.0f, 0.0f, 1.0f));
  out = std::atan2(forward.x, forward.z);
}

// Positions are left alone because place_root and pose_forward_kinematics have already reflected
// them.
void pose_mirror(BONE_FRAME* frames, int n) {
  for (int b = 0; b < n; ++b) matrix_mirror_x(frames[b].rotation);
}

// The frame of p must be filled in before the call, and q_p must be its accumulated unmirrored
// rotation. Each child is finished before the recursion goes below it, so the root's frame is
// enough to start the whole tree.
void pose_forward_kinematics(BONE_FRAME* frames, const QUATERNION* rotations, const VECTOR_3D* positions,
                             const VECTOR_3D* base_offsets, const int8_t (*children)[BONE_MAX_CHILDREN], int p,
                             const QUATERNION& q_p, int mirrored) {
  for (int k = 0; k < BONE_MAX_CHILDREN && children[p][k] >= 0; ++k) {
    const int c = children[p][k];
    const QUATERNION q_c = quat_compose(q_p, rotations[c]);
    VECTOR_3D r = matrix_times_vector(frames[p].rotation, base_offsets[c] + positions[c]);
    if (mirrored) r.x = -r.x;
    frames[c].rotation = quat_to_matrix(q_c);
    frames[c].position = frames[p].position + r;
    pose_forward_kinematics(frames, rotations, positions, base_offsets, children, c, q_c, mirrored);
  }
}
