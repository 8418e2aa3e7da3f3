/*
 * Moves the scrum's players through their clips and reports progress to the actions' world, which
 * the scrum phases can read. Held stances are done at once, while the put-in, the pick-up and the
 * runs round the scrum last until a clip ends or the phase or engagement changes. Places are
 * worked out from the push body again on each tick, so they follow the pack if it moves. The
 * stepping actions set place and place_heading first and then let PACK_BASE_ACTION do the moving.
 */
#include "actions/scrum_actions.h"

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/ball_seam.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

constexpr float ROUND_THE_BACK_RATE = 1.5f;
constexpr float EIGHTH_TURN = 0.3926991f;
constexpr float QUARTER_OF_TURN_HALF = 0.7853982f;
constexpr int32_t NUMBER_8_SLOT = 7;

VECTOR_3D push_body() {
  VECTOR_3D o;
  actions_world_seam().push_body_position(o);
  return o;
}

// Steering, velocity and the move request all cleared.
void bring_to_rest(PERSON& p) {
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.clear_move_request();
}

// The offset turned a quarter off the push body's heading: toward the put-in team's back of the
// scrum, or the other way when the ball was won against the head.
VECTOR_3D behind_the_pack(const VECTOR_3D& offset) {
  const float h = match_seam().push_body_heading();
  VECTOR_3D turned = offset;
  // The two cases lie half a turn apart, so winning against the head puts the place on the
  // opposite side of the push body.
  turned.rotate_y(actions_world_seam().scrum_against_head() != 0 ? h - LOCO_HALF_PI : h + LOCO_HALF_PI);
  return turned;
}

}  // namespace

// With the push body at x = 10 and the ball at x = 13, the result is x = 11.
VECTOR_3D scrum_put_in_point(const VECTOR_3D& o, const VECTOR_3D& ball_at) { return o + (ball_at - o) / 3.0f; }

void SCRUM_HOLD_ACTION::update() {
  PERSON& p = *player;
  if (stops_first != 0) stop_animated_move(p);
  if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
  flags |= ACTION_STARTED | ACTION_DONE;
}

void SCRUM_HOLD_ACTION::anim_ended(float) { player->set_animation(clip, 0.0f, 0, 1); }

void SCRUM_ACTION_59::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  PERSON& p = *player;
  stop_animated_move(p);
  p.clear_move_request();
  p.set_animation(SCRUM_PUT_IN, 0.0f, 0, 1);
}

void SCRUM_ACTION_59::anim_ended(float) {
  PERSON& p = *player;
  // The ball is launched only if the feeding clip itself ended. After any other clip he watches,
  // and the action is not marked done.
  if (p.anim_state.get_anim() != SCRUM_PUT_IN) {
    p.set_animation(SCRUM_HALF_WATCHING, 0.0f, 0, 1);
    return;
  }
  ball.launch_to_point(scrum_put_in_point(push_body(), ball_seam().position()), flight_time, 0.0f, SPIN_SCRUM_FEED, 100,
                       nullptr);
  p.set_animation(SCRUM_PUT_IN_FOLLOW_THROUGH, 0.0f, 0, 1);
  set_done();
}

void SCRUM_ACTION_60::update() {
  // Raised before the base update and outside any started test, so it is repeated on each tick.
  actions_world_seam().set_scrum_struck(player->team_index);
  BIND_BASE_ACTION::update();
}

void SCRUM_ACTION_61::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  PERSON& p = *player;
  // The ball becomes his as the pick-up starts, not when the clip ends.
  if (PLAYER* number_8 = p.as_team_player()) ball.give_to_player(*number_8, 0.0f);
  if (p.anim_state.get_anim() != SCRUM_NO8_PICK_UP) p.set_animation(SCRUM_NO8_PICK_UP, 0.0f, 0, 1);
}

void SCRUM_ACTION_61::anim_ended(float) {
  PERSON& p = *player;
  set_done();
  // A person who is not a team player skips the group's record, but the pick-up is still reported
  // and the loop still plays.
  if (PLAYER* number_8 = p.as_team_player()) number_8->get_team().contest_group.load_default_slot_record();
  actions_world_seam().set_scrum_no8_done();
  loop_clip = SCRUM_NO8_LOOP;
  second_clip = SCRUM_NO8_HOLD;
  p.set_animation(loop_clip, 0.0f, 0, 1);
}

void SCRUM_ACTION_63::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    p.set_animation(actions_world_seam().scrum_against_head() != 0 ? SCRUM_HALF_ROUND_AGAINST_HEAD : SCRUM_HALF_ROUND,
                    0.0f, 0, 1);
    p.anim_state.set_rate(ROUND_THE_BACK_RATE);
    return;
  }
  // Steering begins on the tick after the clip starts. The target is the push body less the turned
  // offset, so an offset of length 2 puts him 2 from the body.
  target = push_body() - behind_the_pack(offset);
  p.flags |= PERSON_STEERED_TURNING;
  p.steer_to(target, anim_get_end_time(p.anim_state.get_anim()));
}

void SCRUM_ACTION_63::anim_ended(float) {
  PERSON& p = *player;
  // Steering leaves him with speed and a move request, which would carry him on past his place in
  // the crouch.
  bring_to_rest(p);
  p.set_animation(PACK_CROUCH_STANCE, 0.0f, 1, 1);
  actions_world_seam().set_scrum_half_done();
  set_done();
}

// The target is fixed from the heading he has when the action is built, not when it first updates.
// EIGHTH_TURN here is 22.5 degrees.
SCRUM_ACTION_64::SCRUM_ACTION_64(PERSON* acting, int32_t priority_value, uint8_t winner_put_in)
    : PLAYER_ACTION(acting, priority_value, SCRUM_ACTION_64_KIND),
      winner_is_put_in(winner_put_in),
      target_heading(acting->kinematics.heading + EIGHTH_TURN) {}

void SCRUM_ACTION_64::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    if (winner_is_put_in == 0) {
      p.set_animation(461, 0.0f, 0, 1);
      // Taking 45 degrees off the +22.5 set at construction leaves -22.5, the mirror turn. It sits
      // inside the started test because repeating it each tick would keep moving the target.
      target_heading -= QUARTER_OF_TURN_HALF;
    } else {
      p.set_animation(460, 0.0f, 0, 1);
    }
  }
  turn_over_clip(p, target_heading, match_seam().frame_time());
}

void SCRUM_ACTION_64::anim_ended(float) {
  PERSON& p = *player;
  // Restarts the clip that just ended, so he goes on stepping if the action is not marked done
  // below.
  p.set_animation(p.anim_state.get_anim(), 0.0f, 0, 1);
  bool still_behind = false;
  if (PLAYER* half = p.as_team_player()) {
    still_behind = half->is_behind_point(half->get_opponents().players[NUMBER_8_SLOT].kinematics.position) != 0;
  }
  // Both conditions must hold for him to go on. Someone who is not a team player counts as not
  // behind, so he finishes after one clip; the report below is made either way.
  if (!(still_behind && match_seam().scrum_engaged() != 0)) set_done();
  actions_world_seam().set_scrum_other_half_done();
}

void SCRUM_ACTION_65::update() {
  if (match_seam().phase_id() != ACTION_PHASE_SCRUM_BACK_ROW) {
    bring_to_rest(*player);
    set_done();
    return;
  }
  const VECTOR_3D turned = behind_the_pack(offset);
  place = push_body() - turned;
  place.y = 0.0f;
  // Since place is the push body less turned, the direction of turned points from his place back
  // to the body, and he faces the pack.
  place_heading = heading_between(ZERO_VECTOR, turned);
  PACK_BASE_ACTION::update();
}

void SCRUM_ACTION_66::update() {
  if (match_seam().scrum_engaged() == 0) {
    bring_to_rest(*player);
    set_done();
    return;
  }
  VECTOR_3D feed;
  actions_world_seam().scrum_feed_position(feed);
  // The feed position is used as an offset from the push body, not as a point on the pitch.
  place = push_body() - feed;
  place.y = 0.0f;
  // Measured from the place he is going to, not from where he is now, so he faces the ball once he
  // arrives.
  place_heading = heading_between(place, ball_seam().position());
  PACK_BASE_ACTION::update();
}
