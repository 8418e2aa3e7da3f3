#include "actions/idle_fidget_action.h"

#include "actions/stand_in_locomotion.h"
#include "match_model/match_seam.h"

void IDLE_FIDGET_ACTION::update() {
  set_done();
  stand_in_stop(*player);
  if (player->idle_timer > 0.0f) player->idle_timer -= match_seam().frame_time();
}

void IDLE_FIDGET_ACTION::anim_ended(float) { stand_in_loop_clip(*player); }
