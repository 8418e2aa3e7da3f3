// What only the three match officials do: the referee's signals after a decision or as a restart
// begins, the touch judges' rest pose and flags, and their run along the touchline to stay level
// with play. Each plays clips of the officials' group; a signal of a pair plays its first clip or
// the mirrored second one so that it points the same way on the pitch whichever way he faces.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "match_model/player.h"

// A touch judge's state bits, kept by the match flow: stepping off, running along his touchline,
// pulling up.
constexpr int32_t JUDGE_STEPPING_OFF = 0x1;
constexpr int32_t JUDGE_RUNNING = 0x2;
constexpr int32_t JUDGE_PULLING_UP = 0x4;
constexpr int32_t JUDGE_MOVING_BITS = JUDGE_STEPPING_OFF | JUDGE_RUNNING | JUDGE_PULLING_UP;

// The referee's signals: CLIP alone, or CLIP and its mirror CLIP + 1.
template <int32_t CLIP, int32_t KIND, bool PAIR>
struct REFEREE_SIGNAL_ACTION final : PLAYER_ACTION {
  explicit REFEREE_SIGNAL_ACTION(PERSON* acting, int32_t priority_value = 666) : PLAYER_ACTION(acting, priority_value, KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};
using OFFICIAL_SIGNAL_575 = REFEREE_SIGNAL_ACTION<575, OFFICIAL_SIGNAL_575_KIND, true>;
using OFFICIAL_SIGNAL_577 = REFEREE_SIGNAL_ACTION<577, OFFICIAL_SIGNAL_577_KIND, true>;
using OFFICIAL_SIGNAL_579 = REFEREE_SIGNAL_ACTION<579, OFFICIAL_SIGNAL_579_KIND, false>;
using OFFICIAL_SIGNAL_582 = REFEREE_SIGNAL_ACTION<582, OFFICIAL_SIGNAL_582_KIND, true>;
using OFFICIAL_SIGNAL_584 = REFEREE_SIGNAL_ACTION<584, OFFICIAL_SIGNAL_584_KIND, true>;
using OFFICIAL_SIGNAL_586 = REFEREE_SIGNAL_ACTION<586, OFFICIAL_SIGNAL_586_KIND, true>;
using OFFICIAL_SIGNAL_588 = REFEREE_SIGNAL_ACTION<588, OFFICIAL_SIGNAL_588_KIND, false>;
using OFFICIAL_SIGNAL_589 = REFEREE_SIGNAL_ACTION<589, OFFICIAL_SIGNAL_589_KIND, true>;
using OFFICIAL_SIGNAL_591 = REFEREE_SIGNAL_ACTION<591, OFFICIAL_SIGNAL_591_KIND, true>;
using OFFICIAL_SIGNAL_593 = REFEREE_SIGNAL_ACTION<593, OFFICIAL_SIGNAL_593_KIND, false>;

// The clip of a pair signal the referee plays: the first when (the awarded team's side is 1)
// differs from (|heading| > pi/2); a heading of exactly pi/2 counts as facing +z.
int32_t referee_pair_clip(int32_t first_clip, int32_t awarded_side, float heading);

// A touch judge's rest pose: done every tick, so that it lasts while it is offered.
struct OFFICIAL_SIGNAL_594 final : PLAYER_ACTION {
  explicit OFFICIAL_SIGNAL_594(PERSON* acting, int32_t priority_value = 666)
      : PLAYER_ACTION(acting, priority_value, OFFICIAL_SIGNAL_594_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// A touch judge's flag played once, then back to rest: the kick good (601), the try (607) and the
// ball in touch (605 with the arm raised, 606 otherwise).
template <int32_t KIND>
struct JUDGE_FLAG_ACTION final : PLAYER_ACTION {
  int32_t arm = 0;
  JUDGE_FLAG_ACTION(PERSON* acting, int32_t priority_value, int32_t arm_value = 0)
      : PLAYER_ACTION(acting, priority_value, KIND), arm(arm_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
  int32_t clip() const;
};
using OFFICIAL_SIGNAL_601 = JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_601_KIND>;
using OFFICIAL_SIGNAL_607 = JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_607_KIND>;
using OFFICIAL_SIGNAL_605 = JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_605_KIND>;

// The lineout flag: raised, held until the throw passes the ball, lowered.
struct OFFICIAL_SIGNAL_602 final : PLAYER_ACTION {
  // 0 not begun, 1 raising, 2 holding, 3 lowering.
  int32_t flag_step = 0;
  explicit OFFICIAL_SIGNAL_602(PERSON* acting, int32_t priority_value = 666)
      : PLAYER_ACTION(acting, priority_value, OFFICIAL_SIGNAL_602_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// A touch judge drawing level with the play's x along his touchline: a step-off, the run loop
// and a pull-up, each clip ending the action so that a fresh target follows.
struct OFFICIAL_SIGNAL_595 final : PLAYER_ACTION {
  VECTOR_3D target;
  OFFICIAL_SIGNAL_595(PERSON* acting, int32_t priority_value, const VECTOR_3D& target_point)
      : PLAYER_ACTION(acting, priority_value, OFFICIAL_SIGNAL_595_KIND), target(target_point) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// The stepping decision of a follow: starts a step-off or a pull-up when one is due. False when a
// standing judge's target lies within one step-off both ways, so that nothing is due.
bool step_along_touchline(PERSON& judge, const VECTOR_3D& target);
// The step-off a standing judge at x on his touchline takes toward the target x: 595, 596, or 0
// for none.
int32_t judge_step_off(float x, float z, float body_scale, float target_x);
