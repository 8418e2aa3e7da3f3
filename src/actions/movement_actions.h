// The movement and stance actions beyond the stand, stop, run-to, ruck approach and defensive line:
// approaching a point, the attacking line, the intercept run, the set-piece stance and the referee's
// positioning stance. All steer through the locomotion core; all but the positioning stance and
// an intercept run whose stop plays are done after one update.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "actions/run_to_action.h"
#include "match_model/player.h"

// The referee takes his ready stance; done when its clip ends.
struct OFFICIAL_POSITION_ACTION final : PLAYER_ACTION {
  OFFICIAL_POSITION_ACTION(PERSON* acting, int32_t priority_value)
      : PLAYER_ACTION(acting, priority_value, OFFICIAL_POSITION_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// Keeps the person's place in his team's attacking line.
struct LINE_ACTION final : PLAYER_ACTION {
  LINE_ACTION(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, LINE_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

struct INTERCEPT_RUN_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  float speed = 0.0f;
  uint8_t arrival = 0;

  INTERCEPT_RUN_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& target_point, float speed_value,
                       uint8_t arrival_flag)
      : PLAYER_ACTION(acting, priority_value, INTERCEPT_RUN_ACTION_KIND),
        target(target_point),
        speed(speed_value),
        arrival(arrival_flag) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// Walks into the set-piece place and takes stance 456 facing the attacking direction.
struct SET_PIECE_STANCE_ACTION final : PLAYER_ACTION {
  VECTOR_3D stance_point;

  SET_PIECE_STANCE_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& point)
      : PLAYER_ACTION(acting, priority_value, SET_PIECE_STANCE_ACTION_KIND), stance_point(point) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

struct APPROACH_POINT_ACTION final : PLAYER_ACTION {
  VECTOR_3D target;
  float speed = 0.0f;

  APPROACH_POINT_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& point, float speed_value)
      : PLAYER_ACTION(acting, priority_value, APPROACH_POINT_ACTION_KIND), target(point), speed(speed_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

constexpr int32_t SET_PIECE_STANCE_CLIP = 456;
