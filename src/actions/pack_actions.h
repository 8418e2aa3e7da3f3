// Stepping into a place at a contest with the set-piece step clips (the contest lead behind the
// ball; the scrum's forwards derive from the same base), and the pick-up-and-go from the base of
// a ruck or maul.
#pragma once
#include "match_model/player.h"

constexpr int32_t BIND_ACTION_52_KIND = 52;
constexpr int32_t BIND_ACTION_53_KIND = 53;
constexpr int32_t PACK_CROUCH_STANCE = 456;

// The step clip for a move of d to a place: f is the part of d along the player's heading across
// the pitch's length, a along its width (both as the step base measures them). 456 is the crouch
// where no step is needed.
int32_t choose_pack_step(float f, float a, float distance, float body_scale, bool ruck_team_in_ruck);

struct PACK_BASE_ACTION : PLAYER_ACTION {
  uint8_t stepping = 0;
  uint8_t close = 0;
  VECTOR_3D place;
  float place_heading = 0.0f;
  PACK_BASE_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value)
      : PLAYER_ACTION(acting, priority_value, kind_value) {}
  void update() override;
  void anim_ended(float fraction) override;
};

// The contest lead: steps to his place at the offset behind the ball, facing his attacking
// direction.
struct BIND_ACTION_50 final : PACK_BASE_ACTION {
  VECTOR_3D ball_offset;
  BIND_ACTION_50(PERSON* acting, int32_t priority_value, const VECTOR_3D& offset)
      : PACK_BASE_ACTION(acting, priority_value, BIND_ACTION_50_KIND), ball_offset(offset) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
};

// Picks the ball up from the base gliding onto it, then runs off turning a quarter (52 one way
// with clips 466 and 467, 53 the other with 468 and 469) into the run.
struct PICK_UP_AND_GO_ACTION : PLAYER_ACTION {
  int32_t pick_up_clip;
  int32_t run_off_clip;
  PICK_UP_AND_GO_ACTION(PLAYER* acting, int32_t priority_value, int32_t kind_value);
  void update() override;
  void anim_ended(float fraction) override;
};
struct BIND_ACTION_52 final : PICK_UP_AND_GO_ACTION {
  BIND_ACTION_52(PLAYER* acting, int32_t priority_value) : PICK_UP_AND_GO_ACTION(acting, priority_value, BIND_ACTION_52_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};
struct BIND_ACTION_53 final : PICK_UP_AND_GO_ACTION {
  BIND_ACTION_53(PLAYER* acting, int32_t priority_value) : PICK_UP_AND_GO_ACTION(acting, priority_value, BIND_ACTION_53_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};
