#include "actions/stop_action.h"

#include "actions/stand_in_locomotion.h"

void STOP_ACTION::update() {
  set_done();
  stand_in_stop(*player);
}

void STOP_ACTION::anim_ended(float) { stand_in_loop_clip(*player); }
