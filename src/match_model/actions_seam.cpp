#include "match_model/actions_seam.h"

#include <new>

#include "match_model/player.h"

namespace {

// What the null builders make: an action of the asked kind that does nothing and is finished as
// soon as it runs.
struct NULL_ACTION final : PLAYER_ACTION {
  NULL_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value)
      : PLAYER_ACTION(acting, priority_value, kind_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override { set_done(); }
  void anim_ended(float) override {}
};

PLAYER_ACTION* null_stand(void* storage, PERSON* player, int32_t priority) {
  return new (storage) NULL_ACTION(player, priority, STAND_ACTION_KIND);
}
PLAYER_ACTION* null_idle(void* storage, PERSON* player, int32_t priority, float) {
  return new (storage) NULL_ACTION(player, priority, IDLE_FIDGET_ACTION_KIND);
}
PLAYER_ACTION* null_run_to(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float, const VECTOR_3D&) {
  return new (storage) NULL_ACTION(player, priority, RUN_TO_ACTION_KIND);
}
PLAYER_ACTION* null_stop(void* storage, PERSON* player, int32_t priority) {
  return new (storage) NULL_ACTION(player, priority, STOP_ACTION_KIND);
}
PLAYER_ACTION* null_line(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float) {
  return new (storage) NULL_ACTION(player, priority, DEFENSIVE_LINE_ACTION_KIND);
}

const ACTIONS_SEAM null_seam = {null_stand, null_idle, null_run_to, null_stop, null_line};
const ACTIONS_SEAM* installed = &null_seam;

}  // namespace

void install_actions_seam(const ACTIONS_SEAM* seam) { installed = seam != nullptr ? seam : &null_seam; }

const ACTIONS_SEAM& actions_seam() { return *installed; }
