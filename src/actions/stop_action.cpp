/*
 * Marks itself done, then starts a straight stop unless he is still or a stop is already playing.
 */
#include "actions/stop_action.h"

#include "actions/locomotion.h"
#include "actions/stand_action.h"

void STOP_ACTION::update() {
  set_done();
  PERSON& p = *player;
  if (p.kinematics.speed == 0.0f || (p.motion_flags & MOTION_STOP_PLAYING) != 0) return;
  end_start_or_turn_about(p);
  start_straight_stop(p);
}

void STOP_ACTION::anim_ended(float) { continue_after_anim(*player); }
