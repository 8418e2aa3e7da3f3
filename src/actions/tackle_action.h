// The tackle: a chaser sent at the ball carrier plans a contact move from the contact table on his
// first update (a static, dynamic or low-impact tackle, or a dive that misses) and otherwise runs
// one tick at the chase point and ends, to be planned afresh next tick. A tackle under way steers
// him so that the pair of clips lines up, gives the carrier his half at the moment of contact,
// decides whether the ball is spilled, passed away or put down and where, judges offside and late
// tackles, hands a held low-impact tackle to the maul forming, and counts the tackle once he is up.
#pragma once
#include <cstdint>

#include "match_model/player.h"

constexpr int32_t TACKLE_PRIORITY = 400;

enum TACKLE_STATE : int32_t {
  TACKLE_CHASING = 0,
  TACKLE_CONTACT = 1,
  TACKLE_LOW_IMPACT_CONTACT = 2,
  TACKLE_HOLDING = 3,
  TACKLE_BREAKING_AWAY = 4,
  TACKLE_FIRST_GROUND_CLIP = 5,
  TACKLE_LYING_BY_RUCK = 6,
  TACKLE_GETTING_UP = 7,
  TACKLE_DIVING_131 = 8,
  TACKLE_FINISHED = 9,
};

// What the plan found: nothing, a tackle, a dive that misses.
enum TACKLE_PLAN : int32_t { TACKLE_PLAN_NONE = 0, TACKLE_PLAN_TACKLE = 1, TACKLE_PLAN_DIVE = 2 };

struct TACKLE_ACTION final : PLAYER_ACTION {
  uint8_t static_tackle = 0;
  // Faster than his speed class 2 when the plan ran: the ball may come loose at contact.
  uint8_t fast_tackler = 0;
  PLAYER* tackler = nullptr;
  PLAYER* carrier = nullptr;
  int32_t track_cursor = 0;
  VECTOR_3D start_offset;
  // The row's heading offset; for a static tackle the heading the tackler must have.
  float heading_offset = 0.0f;
  int32_t tackler_clip = -1;
  int32_t carrier_clip = -1;
  float target_heading = 0.0f;
  VECTOR_3D contact_point;
  int32_t row = 0;
  int32_t row_kind = 0;
  int32_t state = TACKLE_CHASING;
  VECTOR_3D chase_point;

  TACKLE_ACTION(PLAYER* tackler_player, int32_t priority_value, PLAYER* carrier_player, const VECTOR_3D& chase);
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;

  // The plan fields from the contact table; run once, on the first update.
  int32_t plan();
  // One tick of running at the chase point.
  void chase();
  // Whether the ball comes loose at contact, and the velocity it leaves with.
  bool test_ball_spill(VECTOR_3D& velocity) const;
  // A late-tackle penalty when the carrier is well into the follow-through of a kick.
  void check_late_tackle() const;
  // Whether the carrier's alternative clip, started at the time, would ground the ball beyond a
  // try line inside the touchlines.
  bool reaches_over_line(int32_t clip, float start_time) const;
  // The carrier's ball spot from his clip played from the time: inside the field of play it is his
  // back line's rest point, outside the tackler's side holds its chasers.
  void place_ball_from(int32_t clip, float start_time);

 private:
  void start(int32_t planned);
  void check_hand_off();
  void align_static();
  void turn_dive();
  void make_contact(float fraction);
  void end_low_impact_contact();
  void end_hold();
  void count_tackle() const;
};

// A static tackle's outcome by the carrier's heading less the tackler's: both clips, the mud each
// gets, the tackle tracker's bits and the spilled ball's velocity in the tackler's frame.
struct STATIC_TACKLE_OUTCOME {
  int32_t tackler_clip;
  int32_t carrier_clip;
  int32_t carrier_mud;
  int32_t tackler_mud;
  int32_t bits;
  VECTOR_3D spill;
};
STATIC_TACKLE_OUTCOME static_tackle_outcome(float rel);

// Where the carrier playing the clip from the time will put the ball down: its ball bone at the
// clip's last time code, root travel included, turned by his heading, on the ground.
VECTOR_3D predict_ball_placement(const PERSON& carrier, int32_t clip, float start_time);
// A player's tackle strength: rating 1 (strength) and twice his weight.
int32_t tackle_strength(const PLAYER& player);
