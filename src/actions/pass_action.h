// The carrier's hand pass: a two-part pass clip chosen by where the receiver is and whether the
// passer is running, a turn toward the pass during the wind-up, the release at its end and the
// follow-through into a stance or a run. A pass can be called off while the wind-up plays.
#pragma once
#include <cstdint>

#include "match_model/player.h"

// The passer's link counter and partner are set by whoever asks for the pass; pass_value goes to
// the release unchanged (0 for a person's pass).
struct PASS_ACTION final : PLAYER_ACTION {
  int32_t pass_value = 0;
  // Radians a second added to the heading while the wind-up plays.
  float turn_rate = 0.0f;

  PASS_ACTION(PERSON* acting, int32_t priority_value, int32_t value)
      : PLAYER_ACTION(acting, priority_value, PASS_ACTION_KIND), pass_value(value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;

  // Chooses and starts the wind-up.
  void start_pass();

 private:
  PLAYER& passer() const { return *static_cast<PLAYER*>(player); }
  void release(float overshoot, int32_t ended);
};

// The wind-up for a pass at angle d (radians, from the passer's heading), running or standing,
// with the receiver within 8 m or not; residual gets the turn left for the passer to make.
int32_t choose_pass_wind_up(float d, bool moving, bool near, float& residual);
// The turn built into a wind-up clip, radians.
float pass_clip_turn(int32_t wind_up);
