/*
 * Lets the match model create and use actions without naming their classes. The build functions
 * place an action in storage passed by the caller and return it as a PLAYER_ACTION. They are
 * collected in one constant table, along with a few movement and hand-off functions that build
 * nothing, and install_player_actions hands the table's address to the seam. That has to happen
 * before the model asks for an action through it.
 */
#include "actions/player_actions.h"

#include <new>

#include "actions/bind_actions.h"
#include "actions/catch_actions.h"
#include "actions/defensive_line_action.h"
#include "actions/gather_ball_action.h"
#include "actions/hand_off_actions.h"
#include "actions/idle_fidget_action.h"
#include "actions/kick_actions.h"
#include "actions/locomotion.h"
#include "actions/maul_actions.h"
#include "actions/movement_actions.h"
#include "actions/pass_action.h"
#include "actions/reaction_actions.h"
#include "actions/run_to_action.h"
#include "actions/stand_action.h"
#include "actions/tackle_action.h"
#include "actions/stop_action.h"
#include "actions/touchdown_action.h"
#include "match_model/actions_seam.h"

namespace {

// Placement new allocates nothing: the storage stays the caller's, must be large and aligned
// enough for the class built, and must not be freed by deleting the returned pointer. The same
// holds for the other builders that use it.
PLAYER_ACTION* build_stand(void* storage, PERSON* player, int32_t priority) {
  return new (storage) STAND_ACTION(player, priority);
}
PLAYER_ACTION* build_idle_fidget(void* storage, PERSON* player, int32_t priority, float wait) {
  return new (storage) IDLE_FIDGET_ACTION(player, priority, wait);
}
// Builds the variant with ARRIVAL fixed at 1 in its type, so a caller cannot turn the arrival stop
// off here.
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
// Unlike the plain run, the arrival setting is an argument, chosen by the caller for each order.
PLAYER_ACTION* build_intercept_run(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                   float speed, uint8_t arrival) {
  return new (storage) INTERCEPT_RUN_ACTION(player, priority, target, speed, arrival);
}
PLAYER_ACTION* build_line(void* storage, PERSON* player, int32_t priority) {
  return new (storage) LINE_ACTION(player, priority);
}
PLAYER_ACTION* build_approach_point(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                    float speed) {
  return new (storage) APPROACH_POINT_ACTION(player, priority, target, speed);
}

// The byte widens into pass_value, which PASS_ACTION hands unchanged to release_ball when the
// wind-up ends; it plays no part in choosing the clip.
PLAYER_ACTION* build_pass(void* storage, PERSON* player, int32_t priority, uint8_t receiver_marked) {
  return new (storage) PASS_ACTION(player, priority, receiver_marked);
}
PLAYER_ACTION* build_receive_pass(void* storage, PERSON* player, int32_t priority, uint8_t flag) {
  return new (storage) GATHER_BALL_ACTION(player, priority, flag);
}
PLAYER_ACTION* build_catch(void* storage, PERSON* player, int32_t priority) {
  return new (storage) CATCH_ACTION(player, priority);
}
PLAYER_ACTION* build_reach_catch(void* storage, PERSON* player, int32_t priority) {
  return new (storage) REACH_CATCH_ACTION(player, priority);
}

PLAYER_ACTION* build_touchdown(void* storage, PERSON* player, int32_t priority) {
  return new (storage) TOUCHDOWN_ACTION(player, priority);
}
PLAYER_ACTION* build_kick(void* storage, PERSON* player, int32_t priority, int32_t kind,
                          const VECTOR_3D& displacement) {
  PLAYER_ACTION* kick = build_kick_from_hand(storage, player, priority, kind, displacement);
  // Null means no kick was built for this kind, so build_null_action gets the same storage and
  // kind and its result goes back instead.
  return kick != nullptr ? kick : build_null_action(storage, player, priority, kind);
}
PLAYER_ACTION* build_tackle(void* storage, PERSON* player, int32_t priority, PLAYER* carrier, const VECTOR_3D& aim) {
  // The cast is unchecked, so the person passed in must really be a PLAYER.
  return new (storage) TACKLE_ACTION(static_cast<PLAYER*>(player), priority, carrier, aim);
}
// The kind decides which arguments count: 48 uses the group and offset, 49 both clips, and any
// other value builds a 67 from first_clip alone. A new bind kind therefore needs its own test
// before the last line, or it silently becomes a 67.
PLAYER_ACTION* build_bind(void* storage, PERSON* player, int32_t priority, int32_t kind, CONTEST_GROUP* group,
                          const VECTOR_3D& offset, int32_t first_clip, int32_t second_clip) {
  if (kind == BIND_ACTION_48_KIND) return new (storage) BIND_ACTION_48(player, priority, group, offset);
  if (kind == BIND_ACTION_49_KIND) return new (storage) BIND_ACTION_49(player, priority, first_clip, second_clip);
  return new (storage) BIND_ACTION_67(player, priority, first_clip);
}
PLAYER_ACTION* build_maul_ball(void* storage, PERSON* player, int32_t priority) {
  return new (storage) MAUL_ACTION_73(player, priority);
}

PLAYER_ACTION* build_missed_tackle(void* storage, PERSON* player, int32_t priority) {
  return new (storage) MISSED_TACKLE_ACTION(player, priority);
}

// The entries are matched to the seam's members by position. Several builders share a signature,
// such as build_stand, build_stop, build_line and build_catch, so swapping two of them still
// compiles and makes the wrong action.
const ACTIONS_SEAM player_actions_seam = {
    build_stand,          build_idle_fidget, build_run_to,  build_stop,   build_defensive_line,
    build_intercept_run,  build_line,        build_pass,    build_receive_pass, build_catch,
    build_reach_catch,    build_approach_point, build_touchdown, build_kick, build_tackle,
    build_bind,           build_maul_ball,   stop_animated_move, can_stop_at, build_missed_tackle, plan_hand_off, start_hand_off};

}  // namespace

// The seam is given a pointer, which stays valid because the table has static storage.
void install_player_actions() { install_actions_seam(&player_actions_seam); }
