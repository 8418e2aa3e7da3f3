// The lineout's movements: the thrower's throw to the jumper his link names, each jumper turning
// to the line and timing his jump so that his hands meet the ball, then catching, tapping down or
// missing (and perhaps starting a maul), and each lifter locking under a lifted jumper and
// following his outcome. The three talk through the jumper's link flags: a missed, b tapped down,
// c caught for a maul.
#pragma once
#include <cstdint>

#include "match_model/player.h"

constexpr int32_t LINEOUT_THROW_ACTION_KIND = 44;
constexpr int32_t LINEOUT_JUMP_ACTION_KIND = 45;
constexpr int32_t LINEOUT_LIFT_ACTION_KIND = 46;

// The jump flags word.
constexpr uint32_t JUMP_FROM_CREATOR = 0x1;
constexpr uint32_t JUMP_LIFTED = 0x2;
constexpr uint32_t JUMP_STARTED = 0x4;
constexpr uint32_t JUMP_TURNING = 0x8;

// Jump modes.
constexpr int32_t JUMP_DECOY = 0;
constexpr int32_t JUMP_CATCH = 1;
constexpr int32_t JUMP_TAP_DOWN = 2;
constexpr int32_t JUMP_CATCH_FOR_MAUL = 3;

// plan_jump's answers.
constexpr int32_t JUMP_WAIT = 1;
constexpr int32_t JUMP_NOW = 2;

// The jump search gives up beyond this rate: the jump is then made from where he stands.
constexpr float FASTEST_JUMP_RATE = 2.5f;
// Lifters play their clips a little slower than the jumper's, so that they stay under him.
constexpr float LIFTER_RATE_SHARE = 0.97f;

// On the near side: side 0 on the positive-z half of the pitch, side 1 on the negative.
bool lineout_near_side(const PERSON& p);
// The turn clip that faces him to the line (60, 61, 63 or 64), or -1 when he already does.
int32_t lineout_turn_clip(float heading, int32_t touchline_byte);
// The jump predictor for a jumper: lifted or not, tapping down or not, near side or not.
int32_t lineout_jump_predictor(bool lifted, int32_t mode, bool near_side);

struct LINEOUT_THROW_ACTION final : PLAYER_ACTION {
  PLAYER* thrower;
  PLAYER* target;
  LINEOUT_THROW_ACTION(PLAYER* acting, int32_t priority_value, PLAYER* jumper)
      : PLAYER_ACTION(acting, priority_value, LINEOUT_THROW_ACTION_KIND), thrower(acting), target(jumper) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
  // Above where the target's hands will be at the top of his jump, across from the thrower.
  VECTOR_3D throw_target();
};

struct LINEOUT_JUMP_ACTION final : PLAYER_ACTION {
  uint32_t jump_flags;
  PLAYER* jumper;
  int32_t mode;
  float turn_clock = 0.0f;
  VECTOR_3D displacement;
  float jump_rate = 1.0f;
  LINEOUT_JUMP_ACTION(PLAYER* acting, int32_t priority_value, uint32_t from_creator, uint32_t lifted, int32_t mode_value)
      : PLAYER_ACTION(acting, priority_value, LINEOUT_JUMP_ACTION_KIND),
        jump_flags((from_creator != 0 ? JUMP_FROM_CREATOR : 0u) | (lifted != 0 ? JUMP_LIFTED : 0u)),
        jumper(acting),
        mode(mode_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
  // JUMP_WAIT while someone holds the ball; else JUMP_NOW with the first clip, the rate and the
  // displacement that bring his hands to the ball as the rise ends.
  int32_t plan_jump(int32_t& out_clip);
  void turn_to_line();

 private:
  void rise(int32_t next);
  void catch_test(float overshoot, int32_t success, int32_t miss, bool tap);
};

struct LINEOUT_LIFT_ACTION final : PLAYER_ACTION {
  PLAYER* lifter;
  PLAYER* jumper;
  uint8_t front;
  uint8_t locked = 0;
  uint8_t turning = 0;
  LINEOUT_LIFT_ACTION(PLAYER* acting, int32_t priority_value, PLAYER* lifted, uint8_t front_flag)
      : PLAYER_ACTION(acting, priority_value, LINEOUT_LIFT_ACTION_KIND), lifter(acting), jumper(lifted), front(front_flag) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
  void turn_to_line();

 private:
  void lock_on();
};
