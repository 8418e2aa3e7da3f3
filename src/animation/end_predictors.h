// Where a body part will be when a clip (or a chain of two) ends, and how long that takes,
// measured once on the standard skeleton; and the other small tables taken from clip ends: pack
// movement lengths, bind offsets, touchdown ball ends and the officials' ends; the kick contact
// points go to the kick state.
// Offsets are metres in the clip's own frame (z forward) for the standard body: users scale them
// by the person's body scale.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// Which bone a prediction follows: 0 the ball bone, 1 the left hand, anything else the right.
constexpr int32_t PREDICT_BALL = 0;
constexpr int32_t PREDICT_LHAND = 1;
constexpr int32_t PREDICT_RHAND = 2;

struct ANIM_END_PREDICTOR {
  int32_t animation = -1;
  VECTOR_3D end_offset;
  float duration = 0.0f;

  virtual ~ANIM_END_PREDICTOR() = default;
  // The bone at the end of a then b (a chain), both clips' root movement included.
  virtual void predict_chain(int32_t a, int32_t b, int32_t hand);
  // The bone at a's end, read from its continuation a + 1 at time 0.
  virtual void predict_single(int32_t a, int32_t with_root, int32_t hand);
  float get_duration() const { return duration; }
  void get_scaled_end_offset(VECTOR_3D& out, float scale) const { out = end_offset * scale; }
};

struct ANIM_CHAIN_PREDICTOR : ANIM_END_PREDICTOR {
  VECTOR_3D ball_point;  // the predicted point without the clip's root movement

  virtual void predict_ball(int32_t a);
  void predict_root_point(int32_t a, const VECTOR_3D& p);
  void get_scaled_ball_point(VECTOR_3D& out, float scale) const { out = ball_point * scale; }
};

// A set of end predictors with the indices of the highest end, the lowest end and the longest.
template <int N>
struct ANIM_END_PREDICTOR_SET {
  ANIM_END_PREDICTOR predictors[N];
  int32_t highest = 0;
  int32_t lowest = 0;
  int32_t longest = 0;
};

constexpr int LINEOUT_PREDICTOR_COUNT = 8;
constexpr int CATCH_PREDICTOR_COUNT = 26;
constexpr int CATCH_PASS_PREDICTOR_COUNT = 2;
constexpr int CHAIN_PREDICTOR_COUNT = 15;
constexpr int PACK_MOVEMENT_COUNT = 7;
constexpr int BIND_OFFSET_COUNT = 14;
constexpr int TOUCHDOWN_END_COUNT = 4;
constexpr int OFFICIAL_END_COUNT = 6;

struct LINEOUT_PREDICTOR_SET : ANIM_END_PREDICTOR_SET<LINEOUT_PREDICTOR_COUNT> {
  VECTOR_3D lifter_points[2];
};

// The officials' clips whose root end is kept, in table order.
inline constexpr int32_t OFFICIAL_END_CLIPS[OFFICIAL_END_COUNT] = {595, 596, 599, 600, 597, 598};

struct DERIVED_ANIM_TABLES {
  LINEOUT_PREDICTOR_SET lineout;
  ANIM_END_PREDICTOR_SET<CATCH_PREDICTOR_COUNT> catches;
  ANIM_END_PREDICTOR catch_pass[CATCH_PASS_PREDICTOR_COUNT];
  ANIM_CHAIN_PREDICTOR chains[CHAIN_PREDICTOR_COUNT];
  float pack_movement_lengths[PACK_MOVEMENT_COUNT] = {};
  VECTOR_3D bind_offsets[BIND_OFFSET_COUNT];
  VECTOR_3D touchdown_ball_ends[TOUCHDOWN_END_COUNT];
  VECTOR_3D official_ends[OFFICIAL_END_COUNT];
  float official_bearings[2] = {};
};

extern DERIVED_ANIM_TABLES derived_anim_tables;

// Index of the highest, lowest (from 100.0) and longest of n predictors, strictly beating the
// running value.
void find_predictor_extremes(const ANIM_END_PREDICTOR* predictors, int n, int32_t& highest, int32_t& lowest,
                             int32_t& longest);

void build_lineout_predictors();
void build_catch_predictors();
void build_pack_tables();
// The kick state's contact points (right foot at each kick clip's end, root movement included,
// and the clip's length) and the officials' ends.
void set_piece_anim_ends_init();

const ANIM_END_PREDICTOR& anim_end_predictor_at(const ANIM_END_PREDICTOR* array, int i);
const ANIM_END_PREDICTOR& catch_pass_predictor_at(int i);
const ANIM_CHAIN_PREDICTOR& anim_chain_predictor_at(int i);
const ANIM_CHAIN_PREDICTOR& pickup_predictor_at(int i);
VECTOR_3D lineout_lift_point(int i, float scale);
