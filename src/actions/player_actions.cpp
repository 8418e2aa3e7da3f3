#include "actions/player_actions.h"

#include <new>

#include "actions/defensive_line_action.h"
#include "actions/idle_fidget_action.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "actions/stop_action.h"
#include "match_model/actions_seam.h"

namespace {

PLAYER_ACTION* build_stand(void* storage, PERSON* player, int32_t priority) {
  return new (storage) STAND_ACTION(player, priority);
}
PLAYER_ACTION* build_idle_fidget(void* storage, PERSON* player, int32_t priority, float wait) {
  return new (storage) IDLE_FIDGET_ACTION(player, priority, wait);
}
PLAYER_ACTION* build_run_to(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed,
                            const VECTOR_3D& facing) {
  return new (storage) RUN_TO_ACTION(player, priority, target, speed, facing);
}
PLAYER_ACTION* build_stop(void* storage, PERSON* player, int32_t priority) {
  return new (storage) STOP_ACTION(player, priority);
}
PLAYER_ACTION* build_defensive_line(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                    float speed) {
  return new (storage) DEFENSIVE_LINE_ACTION(player, priority, target, speed);
}

const ACTIONS_SEAM player_actions_seam = {build_stand, build_idle_fidget, build_run_to, build_stop,
                                          build_defensive_line};

}  // namespace

void install_player_actions() { install_actions_seam(&player_actions_seam); }
