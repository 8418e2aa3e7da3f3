/*
 * Hands each run order to run_to_point, marking the action done first so that the next order can
 * replace it.
 */
#include "actions/run_to_action.h"

#include "actions/locomotion.h"

template <int32_t KIND, int32_t ARRIVAL>
void POINT_RUN_ACTION<KIND, ARRIVAL>::update() {
  set_done();
  run_to_point(*player, target, speed, ARRIVAL, facing);
}

template <int32_t KIND, int32_t ARRIVAL>
void POINT_RUN_ACTION<KIND, ARRIVAL>::anim_ended(float) {
  continue_after_anim(*player);
}

// The member bodies live in this source file, so a new kind needs its own instantiation here to
// link.
template struct POINT_RUN_ACTION<RUN_TO_ACTION_KIND, 1>;
template struct POINT_RUN_ACTION<RUCK_APPROACH_ACTION_KIND, 0>;
