/*
 * Brings a moving player to a halt through the stop clip of his gait, then puts him in his stance
 * once his speed is zero.
 */
#include "actions/stand_action.h"

#include "actions/locomotion.h"
#include "animation/gait_table.h"

void start_straight_stop(PERSON& p) {
  float travel = 0.0f;
  const int32_t stop = gait_table.pick_stop(p.kinematics.speed, p.body_scale, is_carrying(p) ? 1 : 0, 0.0f, travel);
  p.motion_flags |= MOTION_STOP_PLAYING | MOTION_STOP_IN_PROGRESS;
  p.motion_flags &= ~MOTION_STOP_STEERED;
  // pick_stop() must run first, as it fills in travel, the distance the clip needs.
  set_motion_target(p, p.kinematics.position + heading_direction(p.kinematics.heading) * travel);
  p.set_animation(stop, 0.0f, 0, 0);
}

void STAND_ACTION::update() {
  set_done();
  PERSON& p = *player;
  if ((p.motion_flags & MOTION_STOP_PLAYING) != 0) return;
  end_start_or_turn_about(p);
  if (p.kinematics.speed != 0.0f) {
    start_straight_stop(p);
    return;
  }
  if ((p.motion_flags & MOTION_TURN_ON_SPOT) != 0) return;
  const int32_t stance = stance_for(p);
  // Setting the stance only when it differs keeps the loop from restarting every tick.
  if (p.anim_state.get_anim() != stance) p.set_animation(stance, 0.0f, 1, 1);
}

void STAND_ACTION::anim_ended(float) { continue_after_anim(*player); }
