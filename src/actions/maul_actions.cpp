/*
 * Plays the clips of a maul, with the ball and the maul's shared flags changing hands at fixed
 * points in them. An action sets itself up on its first update, guarded by ACTION_STARTED, and
 * anim_ended moves it on or finishes it. MAUL_ACTION_75 raises the passing flag and releases the
 * ball, and MAUL_ACTION_76 takes the ball and lowers the flag. MAUL_ACTION_77 and MAUL_ACTION_78
 * pair up likewise for the pass back, after which the maul is marked over.
 */
#include "actions/maul_actions.h"

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr float MAUL_RATE = 2.5f;
constexpr int32_t BALL_PUT_DOWN = 96;
constexpr float PUSH_BLEND = 0.5f;
constexpr float GATHER_BLEND = 1.0f;
// Where the lead gathers the pass back, from the passer, for side 0.
constexpr VECTOR_3D PASS_BACK_GATHER{-1.0842f, 0.0f, -0.15307f};

// Offsets are written for side 0. Multiplying by -1 turns them half a turn about the origin, so
// (-1.08, -0.15) in x and z becomes (1.08, 0.15) for side 1.
float side_sign(const PERSON& p) { return p.side == 1 ? -1.0f : 1.0f; }
float side_heading(const PERSON& p) { return p.side == 1 ? -LOCO_HALF_PI : LOCO_HALF_PI; }

// A blend over the duration toward the heading: the pose being left is turned to it.
void blend_toward(PERSON& p, float duration, float heading) { p.anim_state.request_blend(duration, heading); }

// The launch velocity is zero: the ball is released, not thrown, and reaches the receiver when his
// own action calls give_to_player.
void let_ball_go(float overshoot) { ball.launch_with_velocity(ZERO_VECTOR, overshoot, BALL_PUT_DOWN, 100, nullptr); }

void come_to_rest(PERSON& p) {
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(ZERO_VECTOR);
}

VECTOR_3D push_body() {
  VECTOR_3D o;
  actions_world_seam().push_body_position(o);
  return o;
}

}  // namespace

void MAUL_ACTION_72::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  PERSON& p = *player;
  // The blend lasts as long as clip 563, so his turn to his side's heading is spread over the
  // whole clip.
  blend_toward(p, anim_get_end_time(563), side_heading(p));
  p.set_animation(563, 0.0f, 0, 1);
  come_to_rest(p);
}

void MAUL_ACTION_72::anim_ended(float) {
  player->set_animation(564, 0.0f, 0, 1);
  set_done();
}

void MAUL_ACTION_73::update() {
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    // A fresh copy of this action arrives every tick; setting 564 unconditionally would hold the
    // loop at its first frame.
    if (player->anim_state.get_anim() != 564) player->set_animation(564, 0.0f, 0, 1);
  }
  set_done();
}

void MAUL_ACTION_73::anim_ended(float) { player->set_animation(564, 0.0f, 0, 1); }

void MAUL_ACTION_74::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    blend_toward(p, anim_get_end_time(574), side_heading(p));
    p.set_animation(574, 0.0f, 0, 1);
    p.flags |= PERSON_STEERED_TURNING;
  }
  VECTOR_3D place;
  actions_world_seam().tackle_maul_place(place);
  // Worked out again on every update, so he follows the push body if it moves while he joins.
  p.steer_to(push_body() + place * side_sign(p), anim_get_end_time(574));
}

void MAUL_ACTION_74::anim_ended(float) {
  PERSON& p = *player;
  come_to_rest(p);
  // The steering request is dropped along with the velocity, so that he stays at his place when
  // 574 starts again.
  p.clear_move_request();
  p.set_animation(574, 0.0f, 0, 1);
  set_done();
}

void MAUL_ACTION_75::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  player->set_animation(566, 0.0f, 0, 1);
  player->anim_state.set_rate(MAUL_RATE);
  actions_world_seam().set_maul_ball_passing(1);
}

void MAUL_ACTION_75::anim_ended(float overshoot) {
  PERSON& p = *player;
  // Further clip ends can reach this action, and the flag keeps the ball from being launched a
  // second time.
  if (launched == 0) {
    launched = 1;
    let_ball_go(overshoot);
    set_done();
  }
  // The ball slot moves on at each end, though the ball left only once.
  CONTEST_GROUP& g = group != nullptr ? *group : p.as_team_player()->get_team().contest_group;
  ++g.ball_slot;
  blend_toward(p, PUSH_BLEND, p.kinematics.heading);
  // A holder outside the group has no push clip: he keeps the holder's loop.
  const PLAYER* q = p.as_team_player();
  p.set_animation(g.is_member(q) ? g.get_member_push_anim(q) : 564, 0.0f, 0, 1);
}

void MAUL_ACTION_76::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  PERSON& p = *player;
  // The ball is his from the first update, before the gather clip has played; MAUL_ACTION_78 takes
  // it only when clip 570 ends.
  ball.give_to_player(*p.as_team_player(), 0.0f);
  blend_toward(p, GATHER_BLEND, p.kinematics.heading);
  p.set_animation(563, 0.0f, 0, 1);
  p.anim_state.set_rate(MAUL_RATE);
}

void MAUL_ACTION_76::anim_ended(float) {
  set_done();
  actions_world_seam().set_maul_ball_passing(0);
  player->set_animation(564, 0.0f, 0, 1);
}

void MAUL_ACTION_77::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  player->set_animation(569, 0.0f, 0, 1);
  player->anim_state.set_rate(MAUL_RATE);
  actions_world_seam().set_maul_pass_back_running(1);
}

void MAUL_ACTION_77::anim_ended(float overshoot) {
  PERSON& p = *player;
  // Two clip ends are expected: 569 releases the ball and leads into 571, and the end of 571
  // returns him to idle and finishes the action.
  if (p.anim_state.get_anim() == 569) {
    let_ball_go(overshoot);
    p.set_animation(571, 0.0f, 0, 1);
    ++p.as_team_player()->get_team().contest_group.ball_slot;
    return;
  }
  p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  set_done();
}

void MAUL_ACTION_78::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    // He may arrive running, so any start, stop or turn is closed first; otherwise its motion bit
    // would stay set under clip 570.
    stop_animated_move(p);
    p.set_animation(570, 0.0f, 0, 1);
    p.anim_state.set_rate(MAUL_RATE);
  }
  // Steering belongs to the step in alone. Once 572 plays he stays where he gathered, and without
  // a passer he plays 570 unsteered.
  if (p.anim_state.get_anim() != 570 || passer == nullptr) return;
  p.flags |= PERSON_STEERED_TURNING;
  p.steer_to(passer->kinematics.position + PASS_BACK_GATHER * side_sign(p), anim_get_end_time(570));
}

void MAUL_ACTION_78::anim_ended(float) {
  PERSON& p = *player;
  // The end of 570 is the moment of the gather: he halts, takes the ball and updates the shared
  // flags. The action itself stays alive until 572 has ended.
  if (p.anim_state.get_anim() == 570) {
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.clear_move_request();
    p.set_animation(572, 0.0f, 0, 1);
    p.anim_state.set_rate(MAUL_RATE);
    ball.give_to_player(*p.as_team_player(), 0.0f);
    const ACTIONS_WORLD_SEAM& world = actions_world_seam();
    world.set_maul_pass_back_running(0);
    world.set_maul_over(1);
    return;
  }
  p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  set_done();
}
