#include "recording_actions.h"

#include <new>

#include "match_model/actions_seam.h"

namespace {

RECORDED_ACTION* make(void* storage, PERSON* player, int32_t priority, int32_t kind) {
  return new (storage) RECORDED_ACTION(player, priority, kind);
}

PLAYER_ACTION* stand(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, STAND_ACTION_KIND);
}
PLAYER_ACTION* idle(void* storage, PERSON* player, int32_t priority, float wait) {
  RECORDED_ACTION* a = make(storage, player, priority, IDLE_FIDGET_ACTION_KIND);
  a->wait = wait;
  return a;
}
PLAYER_ACTION* run_to(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed,
                      const VECTOR_3D& facing) {
  RECORDED_ACTION* a = make(storage, player, priority, RUN_TO_ACTION_KIND);
  a->target = target;
  a->speed = speed;
  a->facing = facing;
  return a;
}
PLAYER_ACTION* stop(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, STOP_ACTION_KIND);
}
PLAYER_ACTION* line(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed) {
  RECORDED_ACTION* a = make(storage, player, priority, DEFENSIVE_LINE_ACTION_KIND);
  a->target = target;
  a->speed = speed;
  return a;
}

const ACTIONS_SEAM recording_seam = {stand, idle, run_to, stop, line};

}  // namespace

void install_recording_actions() { install_actions_seam(&recording_seam); }

const RECORDED_ACTION& recorded(const PERSON& p) { return *static_cast<const RECORDED_ACTION*>(p.current_action); }
