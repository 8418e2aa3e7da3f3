/*
 * Measures on the standard skeleton where a hand, foot, root or ball ends up when a clip finishes,
 * and keeps the results for lookup during play. The build functions fill derived_anim_tables
 * through the predict methods, and find_predictor_extremes then ranks the finished sets. Clip ends
 * and root displacements are read at build time, so clips must be loaded and trimmed beforehand; a
 * later trim would not reach these tables. The accessors at the end index without a range check.
 */
#include "animation/end_predictors.h"

#include <cmath>

#include "animation/anim_table.h"
#include "animation/skeleton.h"
#include "match_model/kick_state.h"

DERIVED_ANIM_TABLES derived_anim_tables;

namespace {

int bone_of_hand(int32_t hand) { return hand == PREDICT_BALL ? BONE_WEAPON : hand == PREDICT_LHAND ? BONE_LHAND : BONE_RHAND; }

float clip_length(int32_t slot) {
  const PAF_ANIMATION* clip = anim_slot(slot).clip;
  return clip != nullptr ? anim_get_end_time(clip) : 0.0f;
}

// With no_root set, the root's movement is left out and the caller adds the displacement itself;
// with 0 it is already in the result, and adding it again would count it twice.
VECTOR_3D bone_at(int32_t slot, int bone, float t, int no_root) {
  BONE_FRAME f;
  anim_bone_frame_standard(f, slot, bone, t, no_root);
  return f.position;
}

VECTOR_3D bone_at_end(int32_t slot, int bone, int no_root) { return bone_at(slot, bone, clip_length(slot), no_root); }

// The hands' midpoint at 1.4 s plus the lifter's root movement up to 1.33 s, made relative to
// where clip 416's root ends and put on the ground.
VECTOR_3D lifter_point(int32_t lifter) {
  const VECTOR_3D hands = (bone_at(lifter, BONE_LHAND, 1.4f, 1) + bone_at(lifter, BONE_RHAND, 1.4f, 1)) * 0.5f;
  VECTOR_3D p = hands + anim_root_displacement_to(lifter, 1.33f);
  // Pushes the point further out along z before the subtraction, so the sign tested is the
  // lifter's own. A z of 0.6 becomes 0.9 and -0.6 becomes -0.85; exactly zero takes the negative
  // branch.
  p.z += p.z > 0.0f ? 0.3f : -0.25f;
  p -= anim_root_displacement(416);
  p.y = 0.0f;
  return p;
}

}  // namespace

void ANIM_END_PREDICTOR::predict_single(int32_t a, int32_t with_root, int32_t hand) {
  VECTOR_3D f = bone_at(a + 1, bone_of_hand(hand), 0.0f, 1);
  // The continuation is read without root movement, so the distance covered by a has to be added
  // here when it is wanted.
  if (with_root) f += anim_root_displacement(a);
  animation = a;
  end_offset = f;
  duration = clip_length(a);
}

void ANIM_END_PREDICTOR::predict_chain(int32_t a, int32_t b, int32_t hand) {
  // The ball is read from the start of the clip after b, a hand from the end of b itself. A ball
  // chain of 396 and 397 therefore also needs slot 398 filled.
  const VECTOR_3D bone = hand == PREDICT_BALL ? bone_at(b + 1, BONE_WEAPON, 0.0f, 1) : bone_at_end(b, bone_of_hand(hand), 1);
  animation = a;
  end_offset = anim_root_displacement(a) + anim_root_displacement(b) + bone;
  duration = clip_length(a) + clip_length(b);
}

void ANIM_CHAIN_PREDICTOR::predict_ball(int32_t a) {
  const PAF_ANIMATION* clip = anim_slot(a).clip;
  const bool root_motion = clip != nullptr && clip->kind == PAF_KIND_ROOT_MOTION;
  const VECTOR_3D f = bone_at(a + 1, BONE_WEAPON, 0.0f, root_motion ? 1 : 0);
  animation = a;
  // A clip without root motion was sampled with its root included, so nothing is added and
  // end_offset equals ball_point.
  end_offset = root_motion ? f + anim_root_displacement(a) : f;
  ball_point = f;
  duration = clip_length(a);
}

void ANIM_CHAIN_PREDICTOR::predict_root_point(int32_t a, const VECTOR_3D& p) {
  const VECTOR_3D f = bone_at(a + 1, BONE_ROOT, 0.0f, 1);
  animation = a;
  // p goes into both points unrotated, so they still differ only by the clip's root displacement.
  ball_point = f + p;
  end_offset = anim_root_displacement(a) + f + p;
  duration = clip_length(a);
}

void find_predictor_extremes(const ANIM_END_PREDICTOR* predictors, int n, int32_t& highest, int32_t& lowest,
                             int32_t& longest) {
  // If nothing beats the starting values the index stays 0, and ties keep the earlier entry:
  // heights 1.2, 2.0, 2.0 give highest 1 and lowest 0.
  highest = lowest = longest = 0;
  float top = 0.0f;
  float bottom = 100.0f;
  float most = 0.0f;
  for (int i = 0; i < n; ++i) {
    const ANIM_END_PREDICTOR& p = predictors[i];
    if (p.end_offset.y > top) {
      top = p.end_offset.y;
      highest = i;
    }
    if (p.end_offset.y < bottom) {
      bottom = p.end_offset.y;
      lowest = i;
    }
    if (p.duration > most) {
      most = p.duration;
      longest = i;
    }
  }
}

void build_lineout_predictors() {
  struct CHAIN {
    int32_t a, b, hand;
  };
  // Clips 416 and 426 each appear twice, once following the ball and once the right hand, so an
  // index selects a bone as well as a chain.
  static constexpr CHAIN chains[LINEOUT_PREDICTOR_COUNT] = {
      {396, 397, PREDICT_BALL},  {402, 403, PREDICT_BALL},  {412, 413, PREDICT_RHAND}, {408, 409, PREDICT_RHAND},
      {416, 417, PREDICT_BALL},  {426, 427, PREDICT_BALL},  {416, 417, PREDICT_RHAND}, {426, 427, PREDICT_RHAND}};
  LINEOUT_PREDICTOR_SET& set = derived_anim_tables.lineout;
  for (int i = 0; i < LINEOUT_PREDICTOR_COUNT; ++i) set.predictors[i].predict_chain(chains[i].a, chains[i].b, chains[i].hand);
  find_predictor_extremes(set.predictors, LINEOUT_PREDICTOR_COUNT, set.highest, set.lowest, set.longest);
  set.lifter_points[0] = lifter_point(441);
  set.lifter_points[1] = lifter_point(436);
}

void build_catch_predictors() {
  DERIVED_ANIM_TABLES& t = derived_anim_tables;
  static constexpr int32_t first_clips[6] = {217, 220, 223, 226, 228, 230};
  for (int i = 0; i < 6; ++i) t.catches.predictors[i].predict_single(first_clips[i], 1, PREDICT_BALL);
  // Runs over even slots 232 to 266, because each clip's continuation sits in the odd slot after
  // it.
  for (int i = 6; i < 24; ++i) t.catches.predictors[i].predict_single(232 + 2 * (i - 6), 0, PREDICT_BALL);
  t.catches.predictors[24].predict_single(280, 1, PREDICT_RHAND);
  t.catches.predictors[25].predict_single(284, 0, PREDICT_BALL);
  find_predictor_extremes(t.catches.predictors, CATCH_PREDICTOR_COUNT, t.catches.highest, t.catches.lowest,
                          t.catches.longest);
  t.catch_pass[0].predict_single(209, 0, PREDICT_BALL);
  t.catch_pass[1].predict_single(212, 0, PREDICT_BALL);
  // Positions matter to other code: index 6 is the dive's entry, and pickup_predictor_at counts
  // from index 10, which is clip 470.
  static constexpr int32_t chain_clips[CHAIN_PREDICTOR_COUNT] = {268, 270, 272, 274, 276, 278, 313, 466,
                                                                 468, 464, 470, 473, 476, 479, 482};
  for (int i = 0; i < CHAIN_PREDICTOR_COUNT; ++i) {
    if (i == 6) {
      t.chains[i].predict_root_point(chain_clips[i], VECTOR_3D(0.5f, 0.0f, 0.0f));
    } else {
      t.chains[i].predict_ball(chain_clips[i]);
    }
  }
}

void build_pack_tables() {
  DERIVED_ANIM_TABLES& t = derived_anim_tables;
  for (int i = 0; i < PACK_MOVEMENT_COUNT; ++i) {
    const VECTOR_3D d = anim_root_displacement(457 + i);
    t.pack_movement_lengths[i] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  for (int i = 0; i < BIND_OFFSET_COUNT; ++i) {
    // The slots come in two runs: i = 9 reads 494, i = 10 reads 567 and i = 13 reads 570.
    const VECTOR_3D d = anim_root_displacement(i < 10 ? 485 + i : 567 + (i - 10));
    t.bind_offsets[i] = VECTOR_3D(d.x, 0.0f, d.z);
  }
  static constexpr int32_t touchdowns[TOUCHDOWN_END_COUNT] = {303, 305, 307, 311};
  for (int i = 0; i < TOUCHDOWN_END_COUNT; ++i) t.touchdown_ball_ends[i] = bone_at_end(touchdowns[i], BONE_WEAPON, 0);
}

void set_piece_anim_ends_init() {
  DERIVED_ANIM_TABLES& t = derived_anim_tables;
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    kick_state.contact_points[i].point = bone_at_end(KICK_CONTACT_CLIPS[i], BONE_RFOOT, 0);
    kick_state.contact_points[i].length = clip_length(KICK_CONTACT_CLIPS[i]);
  }
  for (int i = 0; i < OFFICIAL_END_COUNT; ++i) t.official_ends[i] = bone_at_end(OFFICIAL_END_CLIPS[i], BONE_ROOT, 0);
  // With x first, the bearing is 0 straight ahead along z and positive towards positive x; x = 1,
  // z = 1 gives about 0.785. Entries 4 and 5 are clips 597 and 598, as the clip list is not in
  // slot order.
  t.official_bearings[0] = std::atan2(t.official_ends[4].x, t.official_ends[4].z);
  t.official_bearings[1] = std::atan2(t.official_ends[5].x, t.official_ends[5].z);
}

const ANIM_END_PREDICTOR& anim_end_predictor_at(const ANIM_END_PREDICTOR* array, int i) { return array[i]; }
const ANIM_END_PREDICTOR& catch_pass_predictor_at(int i) { return derived_anim_tables.catch_pass[i]; }
const ANIM_CHAIN_PREDICTOR& anim_chain_predictor_at(int i) { return derived_anim_tables.chains[i]; }
// Valid for i from 0 to 4, the last five of the 15 chains.
const ANIM_CHAIN_PREDICTOR& pickup_predictor_at(int i) { return derived_anim_tables.chains[10 + i]; }
VECTOR_3D lineout_lift_point(int i, float scale) { return derived_anim_tables.lineout.lifter_points[i] * scale; }
