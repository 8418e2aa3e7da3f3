#include "actions/stand_action.h"

#include "actions/stand_in_locomotion.h"

void STAND_ACTION::update() {
  set_done();
  stand_in_stop(*player);
}

void STAND_ACTION::anim_ended(float) { stand_in_loop_clip(*player); }
