/*
 * Supplies the table of functions through which player actions are built, starting with defaults
 * that do nothing. Each default builder ignores the details of its request and passes storage,
 * player, priority and a kind to build_null_action, which constructs a NULL_ACTION there.
 * install_actions_seam changes which table is current, and actions_seam hands out that table. The
 * current table is shared by all callers, so an install affects every later lookup.
 */
#include "match_model/actions_seam.h"

#include <new>

#include "core/seam_table.h"
#include "match_model/player.h"

namespace {

// Carries the requested priority and kind but performs nothing, so code that inspects the kind
// still sees the action it asked for.
struct NULL_ACTION final : PLAYER_ACTION {
  NULL_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value)
      : PLAYER_ACTION(acting, priority_value, kind_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  // Finishes on the first update, whatever the kind, so it never waits for a clip to end or a
  // target to be reached.
  void update() override { set_done(); }
  void anim_ended(float) override {}
};

PLAYER_ACTION* null_stand(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, STAND_ACTION_KIND);
}
PLAYER_ACTION* null_idle(void* storage, PERSON* player, int32_t priority, float) {
  return build_null_action(storage, player, priority, IDLE_FIDGET_ACTION_KIND);
}
PLAYER_ACTION* null_run_to(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float, const VECTOR_3D&) {
  return build_null_action(storage, player, priority, RUN_TO_ACTION_KIND);
}
PLAYER_ACTION* null_stop(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, STOP_ACTION_KIND);
}
PLAYER_ACTION* null_defensive_line(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float) {
  return build_null_action(storage, player, priority, DEFENSIVE_LINE_ACTION_KIND);
}
PLAYER_ACTION* null_intercept_run(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float, uint8_t) {
  return build_null_action(storage, player, priority, INTERCEPT_RUN_ACTION_KIND);
}
PLAYER_ACTION* null_line(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, LINE_ACTION_KIND);
}
PLAYER_ACTION* null_pass(void* storage, PERSON* player, int32_t priority, uint8_t) {
  return build_null_action(storage, player, priority, PASS_ACTION_KIND);
}
PLAYER_ACTION* null_receive_pass(void* storage, PERSON* player, int32_t priority, uint8_t) {
  return build_null_action(storage, player, priority, RECEIVE_PASS_ACTION_KIND);
}
PLAYER_ACTION* null_catch(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, CATCH_ACTION_KIND);
}
PLAYER_ACTION* null_reach_catch(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, REACH_CATCH_ACTION_KIND);
}

// Refuses every hand-off and leaves the CONTACT_PLAN unwritten, so a caller must not read a plan
// from it after false.
bool no_hand_off(PLAYER&, PLAYER&, CONTACT_PLAN&) { return false; }
void start_no_hand_off(const CONTACT_PLAN&, PLAYER&, PLAYER&) {}
PLAYER_ACTION* null_approach_point(void* storage, PERSON* player, int32_t priority, const VECTOR_3D&, float) {
  return build_null_action(storage, player, priority, APPROACH_POINT_ACTION_KIND);
}
PLAYER_ACTION* null_touchdown(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, TOUCHDOWN_ACTION_KIND);
}
// The kind comes from the caller here, as in null_bind, because one table entry serves several
// kinds; the other builders fix their own.
PLAYER_ACTION* null_kick(void* storage, PERSON* player, int32_t priority, int32_t kind, const VECTOR_3D&) {
  return build_null_action(storage, player, priority, kind);
}
PLAYER_ACTION* null_tackle(void* storage, PERSON* player, int32_t priority, PLAYER*, const VECTOR_3D&) {
  return build_null_action(storage, player, priority, TACKLE_ACTION_KIND);
}
PLAYER_ACTION* null_bind(void* storage, PERSON* player, int32_t priority, int32_t kind, CONTEST_GROUP*,
                         const VECTOR_3D&, int32_t, int32_t) {
  return build_null_action(storage, player, priority, kind);
}
PLAYER_ACTION* null_maul_ball(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, MAUL_ACTION_73_KIND);
}
void null_stop_animated_move(PERSON&) {}
// Answers false for any person and points, matching null_stop_animated_move, which stops nothing.
bool null_can_stop_at(const PERSON&, const VECTOR_3D&, const VECTOR_3D&) { return false; }
PLAYER_ACTION* null_missed_tackle(void* storage, PERSON* player, int32_t priority) {
  return build_null_action(storage, player, priority, MISSED_TACKLE_ACTION_KIND);
}

// The entries are matched to the fields of ACTIONS_SEAM by position alone. Several builders share
// a signature, such as null_stand, null_stop, null_line and null_catch, so swapping two of them
// would still compile and give players the wrong kind of action. A new field needs its default at
// the same position here.
const ACTIONS_SEAM null_seam = {null_stand,          null_idle,           null_run_to,       null_stop,
                                null_defensive_line, null_intercept_run,  null_line,         null_pass,
                                null_receive_pass,   null_catch,          null_reach_catch,  null_approach_point,
                                null_touchdown,      null_kick,           null_tackle,       null_bind,
                                null_maul_ball,      null_stop_animated_move, null_can_stop_at, null_missed_tackle, no_hand_off, start_no_hand_off};
// Has static lifetime and is writable, so a table put together here stays valid after
// install_actions_seam returns.
ACTIONS_SEAM filled = null_seam;
// Starts at the defaults, so actions_seam has a table to return before any install.
const ACTIONS_SEAM* installed = &null_seam;

}  // namespace

// Constructs in the caller's storage and allocates nothing itself. The storage must be large
// enough and suitably aligned for a NULL_ACTION and must outlive it; the returned pointer refers
// into that storage, so it must not be passed to plain delete.
PLAYER_ACTION* build_null_action(void* storage, PERSON* player, int32_t priority, int32_t kind) {
  return new (storage) NULL_ACTION(player, priority, kind);
}

// Only a pointer is kept, so the table chosen by seam_table_to_install must live as long as it is
// installed.
void install_actions_seam(const ACTIONS_SEAM* seam) { installed = seam_table_to_install(seam, null_seam, filled); }

// The reference names the table current at this call; one held across a later install may still
// refer to the earlier table.
const ACTIONS_SEAM& actions_seam() { return *installed; }
