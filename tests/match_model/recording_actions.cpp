#include "recording_actions.h"

#include <new>

#include "match_model/actions_seam.h"

namespace {

// Constructs in place and allocates nothing, so the caller keeps ownership of the memory. The
// storage must be non-null, suitably aligned and large enough for a RECORDED_ACTION, which is
// bigger than its base because of the recorded fields.
RECORDED_ACTION* make(void* storage, PERSON* player, int32_t priority, int32_t kind) {
  return new (storage) RECORDED_ACTION(player, priority, kind);
}

PLAYER_ACTION* stand(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, STAND_ACTION_KIND);
}
// The wait is kept as given and nothing counts it down; the action is done the first time it is
// updated.
PLAYER_ACTION* idle(void* storage, PERSON* player, int32_t priority, float wait) {
  RECORDED_ACTION* a = make(storage, player, priority, IDLE_FIDGET_ACTION_KIND);
  a->wait = wait;
  return a;
}
// No other builder here sets facing, so it is worth reading only after a run-to.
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
// Builds the defensive line; the attacking one is a separate builder below and keeps no target or
// speed.
PLAYER_ACTION* line(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed) {
  RECORDED_ACTION* a = make(storage, player, priority, DEFENSIVE_LINE_ACTION_KIND);
  a->target = target;
  a->speed = speed;
  return a;
}

// The arrival argument goes into the shared flag field, so what flag means depends on the action's
// kind. Check the kind before reading it.
PLAYER_ACTION* intercept_run(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed,
                             uint8_t arrival) {
  RECORDED_ACTION* a = make(storage, player, priority, INTERCEPT_RUN_ACTION_KIND);
  a->target = target;
  a->speed = speed;
  a->flag = arrival;
  return a;
}
PLAYER_ACTION* attacking_line(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, LINE_ACTION_KIND);
}
PLAYER_ACTION* pass(void* storage, PERSON* player, int32_t priority, uint8_t marked) {
  RECORDED_ACTION* a = make(storage, player, priority, PASS_ACTION_KIND);
  a->flag = marked;
  return a;
}
PLAYER_ACTION* receive_pass(void* storage, PERSON* player, int32_t priority, uint8_t flag) {
  RECORDED_ACTION* a = make(storage, player, priority, RECEIVE_PASS_ACTION_KIND);
  a->flag = flag;
  return a;
}
PLAYER_ACTION* catch_ball(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, CATCH_ACTION_KIND);
}
PLAYER_ACTION* reach_catch(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, REACH_CATCH_ACTION_KIND);
}
PLAYER_ACTION* missed_tackle(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, MISSED_TACKLE_ACTION_KIND);
}

PLAYER_ACTION* approach_point(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target, float speed) {
  RECORDED_ACTION* a = make(storage, player, priority, APPROACH_POINT_ACTION_KIND);
  a->target = target;
  a->speed = speed;
  return a;
}
PLAYER_ACTION* touchdown(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, TOUCHDOWN_ACTION_KIND);
}
// The kind comes from the caller, so this one builder serves the different kicks, and a test tells
// them apart by the kind. The target is a displacement from the kicking spot, not a point on the
// field.
PLAYER_ACTION* kick(void* storage, PERSON* player, int32_t priority, int32_t kind, const VECTOR_3D& displacement) {
  RECORDED_ACTION* a = make(storage, player, priority, kind);
  a->target = displacement;
  return a;
}
// The carrier is kept as an untyped pointer, good for comparing identity. The action does not own
// him.
PLAYER_ACTION* tackle(void* storage, PERSON* player, int32_t priority, PLAYER* carrier, const VECTOR_3D& aim) {
  RECORDED_ACTION* a = make(storage, player, priority, TACKLE_ACTION_KIND);
  a->other = carrier;
  a->target = aim;
  return a;
}
// Uses the same untyped field as the tackle, here for the group, so the kind again says what it
// points to. The target is an offset, and the clips keep the order in which they were passed.
PLAYER_ACTION* bind(void* storage, PERSON* player, int32_t priority, int32_t kind, CONTEST_GROUP* group,
                    const VECTOR_3D& offset, int32_t first_clip, int32_t second_clip) {
  RECORDED_ACTION* a = make(storage, player, priority, kind);
  a->other = group;
  a->target = offset;
  a->clips[0] = first_clip;
  a->clips[1] = second_clip;
  return a;
}
PLAYER_ACTION* maul_ball(void* storage, PERSON* player, int32_t priority) {
  return make(storage, player, priority, MAUL_ACTION_73_KIND);
}

// Each builder must match the signature of its entry exactly, since these are plain function
// pointers. An entry not assigned here keeps its value-initialised state, so a test that reaches a
// new kind of action needs a builder and a line in this table.
const ACTIONS_SEAM recording_seam = [] {
  ACTIONS_SEAM t{};
  t.build_stand = stand;
  t.build_idle_fidget = idle;
  t.build_run_to = run_to;
  t.build_stop = stop;
  t.build_defensive_line = line;
  t.build_intercept_run = intercept_run;
  t.build_line = attacking_line;
  t.build_pass = pass;
  t.build_receive_pass = receive_pass;
  t.build_catch = catch_ball;
  t.build_reach_catch = reach_catch;
  t.build_approach_point = approach_point;
  t.build_touchdown = touchdown;
  t.build_kick = kick;
  t.build_tackle = tackle;
  t.build_bind = bind;
  t.build_maul_ball = maul_ball;
  t.build_missed_tackle = missed_tackle;
  return t;
}();

}  // namespace

// The table has static storage, so the pointer handed over stays valid for the whole run.
void install_recording_actions() { install_actions_seam(&recording_seam); }

// The cast is unchecked. The player must have a current action, and it must have been built
// through this seam; an action of another type would be read as if it had these fields. Checking
// the kind first gives a clearer failure when the expected order was not accepted.
const RECORDED_ACTION& recorded(const PERSON& p) { return *static_cast<const RECORDED_ACTION*>(p.current_action); }
