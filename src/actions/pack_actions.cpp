/*
 * Moves a person to a place by whole step clips, and lets a player take the ball and run off with
 * it. PACK_BASE_ACTION picks a clip only when no step is under way; its anim_ended returns to the
 * crouch and frees the next update to measure again from the new position. BIND_ACTION_50 derives
 * the place from the ball before running that same update. PICK_UP_AND_GO_ACTION spans two clips,
 * and its anim_ended hands over the ball between them and starts the run cycle after the second.
 */
#include "actions/pack_actions.h"

#include <cmath>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/bind_actions.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_seam.h"
#include "match_model/match_seam.h"

namespace {

constexpr float STEP_RATE = 2.0f;
constexpr float CLOSE_DISTANCE = 3.0f;
constexpr float BACK_STEP = -0.1f;
constexpr int32_t BALL_PUT_DOWN = 96;
constexpr float TURN_AFTER = 0.4f;
constexpr float TOUCH_NEAR = 29.5f;
constexpr float TRY_LINE_NEAR = 40.0f;
constexpr float RUN_OFF_BLEND = 0.3f;
constexpr int32_t RUN_CYCLE = 7;

// The table starts at clip 457, so lower clips must not be passed; lengths grow with the body
// scale.
float pack_length(int32_t clip, float s) { return derived_anim_tables.pack_movement_lengths[clip - 457] * s; }

}  // namespace

// The order of tests decides: f of -0.5 gives 459 whatever a is, and f of 3 with a of -1.5 gives
// 462 before the single steps 460 and 461 are considered.
int32_t choose_pack_step(float f, float a, float distance, float s, bool ruck_team_in_ruck) {
  if (f < pack_length(457, s)) {
    if (f < BACK_STEP) return 459;
    if (!(std::fabs(a) >= pack_length(460, s))) return PACK_CROUCH_STANCE;
  }
  if (f < BACK_STEP) return 459;
  if (std::fabs(a) > 1.0f && std::fabs(f) > 2.0f) return a >= 0.0f ? 463 : 462;
  if (a > pack_length(461, s)) return 461;
  if (a < -pack_length(460, s)) return 460;
  // 458 is used only when at least its own length remains, and not by the ruck team in a ruck.
  if (distance < pack_length(458, s)) return 457;
  return ruck_team_in_ruck ? 457 : 458;
}

void PACK_BASE_ACTION::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    stop_animated_move(p);
  }
  // The choice holds until the clip ends, so a step is not swapped halfway.
  if (stepping == 0) {
    const VECTOR_3D d(place.x - p.kinematics.position.x, 0.0f, place.z - p.kinematics.position.z);
    const float h = p.kinematics.heading;
    const float f = std::sin(h) * d.x;
    const float a = std::cos(h) * d.z;
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    const bool ruck_team_in_ruck =
        actions_world_seam().ruck_team() == p.team_index && match_seam().phase_id() == ACTION_PHASE_RUCK_CONTEST;
    const int32_t clip = choose_pack_step(f, a, distance, p.body_scale, ruck_team_in_ruck);
    if (clip == PACK_CROUCH_STANCE) {
      if (p.anim_state.get_anim() != PACK_CROUCH_STANCE) p.set_animation(PACK_CROUCH_STANCE, 0.0f, 0, 1);
      // stepping stays 0, so a later update measures again and follows a place that has moved.
      set_done();
      return;
    }
    if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
    p.anim_state.set_rate(STEP_RATE);
    close = distance < CLOSE_DISTANCE ? 1 : 0;
    stepping = 1;
  }
  const int32_t clip = p.anim_state.get_anim();
  // Closeness was fixed when the step began, but the contest is checked every tick, so steering
  // can set in mid-step.
  if (close != 0 && actions_world_seam().contest_active() != 0) {
    p.flags |= PERSON_STEERED_TURNING;
    p.steer_to(place, anim_get_end_time(clip));
  }
  if (clip != 552 && clip != 553) turn_over_clip(p, place_heading, match_seam().frame_time());
}

void PACK_BASE_ACTION::anim_ended(float) {
  PERSON& p = *player;
  stepping = 0;
  // Drops what is left of the steering, so that he does not slide while crouching.
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.clear_move_request();
  set_done();
  p.set_animation(PACK_CROUCH_STANCE, 0.0f, 0, 1);
}

void BIND_ACTION_50::update() {
  // Recomputed each tick before the base update uses it, so the place follows the ball: ball x 20
  // with offset 1.5 gives 18.5.
  const VECTOR_3D at = ball_seam().position();
  place = VECTOR_3D(at.x - ball_offset.x, 0.0f, at.z - ball_offset.z);
  // Side 0 gives pi/2 and side 1 gives -pi/2.
  place_heading = LOCO_HALF_PI - static_cast<float>(player->side) * LOCO_PI;
  PACK_BASE_ACTION::update();
}

PICK_UP_AND_GO_ACTION::PICK_UP_AND_GO_ACTION(PLAYER* acting, int32_t priority_value, int32_t kind_value)
    : PLAYER_ACTION(acting, priority_value, kind_value),
      pick_up_clip(kind_value == BIND_ACTION_53_KIND ? 468 : 466),
      run_off_clip(kind_value == BIND_ACTION_53_KIND ? 469 : 467) {}

void PICK_UP_AND_GO_ACTION::update() {
  PERSON& p = *player;
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    if (ball.get_holder() != nullptr) ball.launch_with_velocity(ZERO_VECTOR, 0.0f, BALL_PUT_DOWN, 100, nullptr);
    stop_animated_move(p);
    const VECTOR_3D to_ball = ball_seam().position() - p.kinematics.position;
    VECTOR_3D offset;
    // The predictor index must match the clip: 8 for 468, 7 for 466.
    anim_chain_predictor_at(pick_up_clip == 468 ? 8 : 7).get_scaled_ball_point(offset, p.body_scale);
    offset.rotate_y(p.kinematics.heading);
    const float length = anim_get_end_time(pick_up_clip);
    // Speed that brings the clip's ball point onto the ball as the clip ends: 1.2 to the ball,
    // less 0.6 of reach, over 0.5 gives 1.2. A clip of no length gives no movement.
    VECTOR_3D v = length > 0.0f ? (to_ball - offset) / length : ZERO_VECTOR;
    v.y = 0.0f;
    p.kinematics.set_velocity(v);
    p.flags |= PERSON_STEERED_TURNING;
    p.set_animation(pick_up_clip, 0.0f, 0, 1);
    return;
  }
  // anim_ended sets MOTION_STARTING with the run-off clip, so no turning happens during the
  // pick-up.
  if ((p.motion_flags & MOTION_STARTING) == 0 || !(p.anim_state.get_time() > TURN_AFTER)) return;
  PLAYER& q = *p.as_team_player();
  if (!q.is_human_controlled()) {
    const VECTOR_3D& at = p.kinematics.position;
    const bool near_touch = std::fabs(at.z) > TOUCH_NEAR;
    // Without a human in control he straightens up the field near either touchline or once past x
    // 40; side 1 mirrors this at -40.
    if (p.side == 0 && (at.x > TRY_LINE_NEAR || near_touch)) turn_toward(p, LOCO_HALF_PI);
    if (p.side == 1 && (at.x < -TRY_LINE_NEAR || near_touch)) turn_toward(p, -LOCO_HALF_PI);
  } else if (q.steering_requested != 0) {
    turn_toward(p, heading_between(p.kinematics.position, q.steering_point));
  }
}

void PICK_UP_AND_GO_ACTION::anim_ended(float fraction) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == pick_up_clip) {
    p.set_animation(run_off_clip, 0.0f, 0, 1);
    // The action stays open here; only the end of the run-off finishes it.
    p.motion_flags |= MOTION_STARTING;
    p.animated_heading = wrap_loop(p.kinematics.heading);
    ball.give_to_player(*p.as_team_player(), fraction);
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.clear_move_request();
    return;
  }
  p.motion_flags &= ~MOTION_STARTING;
  request_blend(p, RUN_OFF_BLEND);
  // Folded in first, because the velocity below is taken from the heading.
  p.fold_animation_turn();
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.get_run_speed());
  // After a mirrored clip the cycle starts on its other half: 0.4 into a cycle of 0.8.
  const float start = animation_seam().clip_is_mirrored(ended) != 0 ? 0.5f * anim_get_end_time(RUN_CYCLE) : 0.0f;
  p.set_animation(RUN_CYCLE, start, 0, 1);
  set_done();
}
