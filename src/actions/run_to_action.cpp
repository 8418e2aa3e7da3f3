#include "actions/run_to_action.h"

#include "actions/stand_in_locomotion.h"

void RUN_TO_ACTION::update() {
  set_done();
  if (stand_in_run_toward(*player, target, speed)) stand_in_face_point(*player, facing);
}

void RUN_TO_ACTION::anim_ended(float) { stand_in_loop_clip(*player); }
