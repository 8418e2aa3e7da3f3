#include "actions/defensive_line_action.h"

#include "actions/stand_in_locomotion.h"

void DEFENSIVE_LINE_ACTION::update() {
  if (!stand_in_run_toward(*player, target, speed)) return;
  const float up_field = player->side == 1 ? -10.0f : 10.0f;
  stand_in_face_point(*player, player->kinematics.position + VECTOR_3D(up_field, 0.0f, 0.0f));
  set_done();
}

void DEFENSIVE_LINE_ACTION::anim_ended(float) { stand_in_loop_clip(*player); }
