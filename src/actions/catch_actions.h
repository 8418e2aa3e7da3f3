// Taking a ball that is in the air and nobody carries. The catch brings the catcher under the ball
// so that the hands of a catch clip meet it as it arrives, and at the clip's end the match model
// decides whether it is held; on the way it may become a catch-and-pass or a contested catch. The
// reaching catch under a high kick stands on a spot under the falling ball, faces its flight and
// plays a two-part catch timed to end as the ball arrives.
#pragma once
#include <cstdint>

#include "actions/timed_approach_action.h"
#include "match_model/player.h"

// CATCH_ACTION states.
constexpr int32_t CATCH_FAR = 0;
constexpr int32_t CATCH_APPROACH = 1;
constexpr int32_t CATCH_FINAL_APPROACH = 2;
constexpr int32_t CATCH_PLAYING = 3;
constexpr int32_t CATCH_HOLDING = 4;
constexpr int32_t CATCH_FINISHED = 6;

// catch_flags bits.
constexpr uint32_t CATCH_PASS_CONSIDERED = 0x1;
constexpr uint32_t CATCH_CONTESTED = 0x2;
constexpr uint32_t CATCH_CONTEST_CONSIDERED = 0x4;

// The catch-and-pass catches, their passes and run-outs (the second of each pair mirrored).
constexpr int32_t CATCH_AND_PASS_CLIP = 209;
constexpr int32_t CATCH_AND_PASS_MIRRORED_CLIP = 212;
constexpr int32_t CONTESTED_CATCH_CLIP = 260;
constexpr int32_t CATCH_WAIT_CLIP = 32;

// Where a catch ends: its clip, the ball bone at the end scaled to the catcher (in his own frame),
// and the clip's length.
struct CATCH_CANDIDATE {
  int32_t clip = -1;
  VECTOR_3D offset;
  float length = 0.0f;
};
// Entry i (0-25) of the catch set, and entry i (0, 1) of the catch-and-pass pair.
CATCH_CANDIDATE catch_candidate(int32_t i, float body_scale);
CATCH_CANDIDATE catch_pass_candidate(int32_t i, float body_scale);
// The catch set's entry for a catch clip (217-266, 280, 284), or -1.
int32_t catch_index_of(int32_t clip);

// The candidate lists of list_catch_candidates by its rows; the fallback run cycle of each row.
struct CATCH_CANDIDATE_LIST {
  int32_t count = 0;
  int32_t clips[5] = {};
  int32_t fallback = 6;
};

struct CATCH_ACTION final : TIMED_APPROACH_ACTION {
  int32_t state = CATCH_FAR;
  uint32_t catch_flags = 0;
  int32_t catch_anim = -1;
  int32_t fallback_anim = 6;
  float catch_duration = 0.0f;

  CATCH_ACTION(PERSON* acting, int32_t priority_value)
      : TIMED_APPROACH_ACTION(acting, priority_value, CATCH_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;

  // The steps, open for the tests that drive them one at a time.
  bool choose_catch();
  // For the gait class (1-3), the incoming angle b and whether the catch is awkward.
  static CATCH_CANDIDATE_LIST list_catch_candidates(int32_t gait_class, float incoming, bool awkward);
  // True with the catch point and its time when the candidate (catch set index) can be reached.
  bool try_catch_candidate(int32_t index, VECTOR_3D& point, float& time) const;
  void try_catch_and_pass();
  bool try_contest_catch();
  void abort_catch(bool force);
  // The speed and acceleration the candidate may ask for at t seconds out.
  void catch_limits(float t, float& speed_limit, float& acceleration_limit) const;
  // Awkward: a ball from the other side and a roll over the catcher's rating.
  bool roll_awkward() const;

 private:
  PLAYER& catcher() const { return *static_cast<PLAYER*>(player); }
  // The catch point the target was set for, and the unturned hand offset of the catch clip.
  VECTOR_3D contact_point() const;
  VECTOR_3D hand_offset() const;
  void run_switches(float left);
  void catch_moment(float overshoot, int32_t ended);
  void pass_moment(float overshoot, int32_t ended);
  void run_out(int32_t cycle, float start, bool fold, float speed);
};

// reach_flags bits.
constexpr uint32_t REACH_VARIANT = 0x01;
constexpr uint32_t REACH_READY = 0x02;
constexpr uint32_t REACH_RUNNING = 0x04;
constexpr uint32_t REACH_FACING_SPOT = 0x08;
constexpr uint32_t REACH_STANDING = 0x10;
constexpr uint32_t REACH_SPOT_MOVED = 0x20;
constexpr uint32_t REACH_CATCH_STARTED = 0x40;

struct REACH_CATCH_ACTION final : PLAYER_ACTION {
  uint32_t reach_flags = 0;
  int32_t catch_anim = -1;
  int32_t spare = 0;
  VECTOR_3D spot;
  float facing = 0.0f;
  float time_left = 0.0f;

  REACH_CATCH_ACTION(PERSON* acting, int32_t priority_value)
      : PLAYER_ACTION(acting, priority_value, REACH_CATCH_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;

  bool choose_spot();
  // False when he cannot stop on the spot.
  bool move_to_spot();

 private:
  PLAYER& catcher() const { return *static_cast<PLAYER*>(player); }
  void catch_moment(float overshoot, int32_t mark_follow_on, int32_t run_on_follow_on);
};
