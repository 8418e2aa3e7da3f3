#include "actions/run_to_action.h"

#include "actions/locomotion.h"

void RUN_TO_ACTION::update() {
  set_done();
  run_to_point(*player, target, speed, 1, facing);
}

void RUN_TO_ACTION::anim_ended(float) { continue_after_anim(*player); }
