// Picking up a ball that lies close by or is about to bounce close by: an approach that brings
// the hands of a pick-up clip to the ball as the clip ends, possibly by a detour that keeps the
// player out of touch, the ball taken at the clip's end and a run on; in the attacking in-goal, or
// against a nearer opponent there, a dive on the ball to ground it instead.
#pragma once
#include <cstdint>

#include "actions/timed_approach_action.h"
#include "match_model/player.h"

constexpr int32_t GATHER_OUT_OF_REACH = 0;
constexpr int32_t GATHER_DETOUR = 1;
constexpr int32_t GATHER_APPROACH = 2;
constexpr int32_t GATHER_PLAYING = 3;
constexpr int32_t GATHER_HOLDING = 4;
constexpr int32_t GATHER_FINISHED = 5;

// gather_flags bits.
constexpr uint32_t GATHER_ANYWHERE = 0x1;  // the gather point may lie outside the field of play
constexpr uint32_t GATHER_DIVE = 0x2;

constexpr int32_t GATHER_DIVE_CLIP = 313;
// The approach gives up once its time has been lengthened past this.
constexpr float GATHER_LONGEST_APPROACH = 25.0f;

struct GATHER_BALL_ACTION final : TIMED_APPROACH_ACTION {
  int32_t state = GATHER_OUT_OF_REACH;
  uint32_t gather_flags = 0;
  float bounce_time = 0.0f;
  VECTOR_3D gather_point;
  VECTOR_3D detour_point;
  float catch_duration = 0.0f;
  int32_t catch_anim = -1;
  int32_t fallback_anim = -1;
  VECTOR_3D hand_offset;
  float arrival_time = 0.0f;
  float arrival_speed = 0.0f;

  // With flag 0 the ball may be gathered outside the field of play.
  GATHER_BALL_ACTION(PERSON* acting, int32_t priority_value, uint8_t flag)
      : TIMED_APPROACH_ACTION(acting, priority_value, GATHER_BALL_ACTION_KIND),
        gather_flags(flag == 0 ? GATHER_ANYWHERE : 0u) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;

  // The steps, open for the tests that drive them one at a time; d runs from the player to the
  // gather point.
  void plan_gather();
  bool plan_touchline_detour(const VECTOR_3D& d);
  void estimate_arrival(const VECTOR_3D& d);
  void choose_pickup(const VECTOR_3D& d);
  void abort_gather();

 private:
  PLAYER& gatherer() const { return *static_cast<PLAYER*>(player); }
  void gather(float overshoot, int32_t follow_on);
  void run_on(int32_t cycle, float start);
};
