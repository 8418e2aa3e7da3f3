/*
 * Steers persons with run_to_point one tick at a time and puts them into two fixed stances. Most
 * updates mark the action done before steering, so an early return also leaves it finished, and
 * the anim_ended handlers choose the clip that follows. What must last between ticks is kept
 * outside the action: the attacking line's speeds in the team's PLAYER_LINE, arrival in the
 * person's motion flags and set-piece readiness in the world seam.
 */
#include "actions/movement_actions.h"

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "match_model/ball_seam.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t REFEREE_READY = 31;
constexpr float STANCE_BLEND = 0.1f;
constexpr float LINE_STEP_RATE = 6.25f;

// Side 0 looks along +x and any other side along -x: x 20 becomes 30 or 10, with the height
// dropped to 0.
VECTOR_3D up_field_of(const PERSON& p, const VECTOR_3D& point) {
  return VECTOR_3D(point.x + (p.side == 0 ? 10.0f : -10.0f), 0.0f, point.z);
}

// Clears stop flags, velocity and move request together, so that nothing left of the run moves him
// in the stance. MOTION_ARRIVED is left to the caller.
void take_set_piece_stance(PERSON& p) {
  request_blend(p, STANCE_BLEND);
  p.kinematics.heading = wrap_angle(p.side == 0 ? LOCO_HALF_PI : -LOCO_HALF_PI);
  p.motion_flags &= ~(MOTION_STOP_PLAYING | MOTION_SPEED_LIMITED | MOTION_STOP_STEERED);
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.anim_state.set_rate(1.0f);
  p.clear_move_request();
  p.set_animation(SET_PIECE_STANCE_CLIP, 0.0f, 0, 1);
}

bool is_stop_clip(int32_t a) { return a == 10 || a == 12 || a == 14 || a == 16 || (a >= 18 && a <= 29); }

}  // namespace

void APPROACH_POINT_ACTION::update() {
  set_done();
  run_to_point(*player, target, speed, 0, ball_seam().position());
}

void APPROACH_POINT_ACTION::anim_ended(float) { continue_after_anim(*player); }

void INTERCEPT_RUN_ACTION::update() {
  run_to_point(*player, target, speed, arrival, ball_seam().position());
  // Tested after steering, so that a stop begun by that call keeps the action alive.
  if ((player->motion_flags & MOTION_STOP_PLAYING) == 0) set_done();
}

void INTERCEPT_RUN_ACTION::anim_ended(float) { continue_after_anim(*player); }

void OFFICIAL_POSITION_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  stop_animated_move(*player);
  if (player->anim_state.get_anim() != REFEREE_READY) player->set_animation(REFEREE_READY, 0.0f, 0, 1);
}

void OFFICIAL_POSITION_ACTION::anim_ended(float) {
  set_done();
  player->set_animation(player->choose_idle_animation(), 0.0f, 0, 1);
}

void LINE_ACTION::update() {
  set_done();
  PERSON& p = *player;
  PLAYER* member = p.as_team_player();
  if (member == nullptr) return;
  PLAYER_LINE& line = member->get_team().back_line.line;
  const int32_t slot = line.find_player(&p);
  PERSON* pivot = line.get_pivot_player();
  if (slot < 0 || pivot == nullptr) return;
  // Speed change for this tick, scaled by frame time: 0.02 gives 0.125.
  float step = match_seam().frame_time() * LINE_STEP_RATE;
  int32_t places_between = 0;
  const VECTOR_3D off = line.sum_offsets_from(slot, places_between);
  VECTOR_3D run_point;
  VECTOR_3D facing = ZERO_VECTOR;
  int32_t arrival = 0;
  float speed = line.get_run_speed(slot);
  if (line.has_target()) {
    run_point = line.get_target() + off;
    speed = p.speed_class[2];
    arrival = 1;
    facing = up_field_of(p, run_point);
  } else if ((pivot->motion_flags & MOTION_STOP_PLAYING) != 0 || pivot->kinematics.speed == 0.0f) {
    // A stopping pivot is still moving, so the line forms on the point he will stop at.
    const VECTOR_3D base =
        (pivot->motion_flags & MOTION_STOP_PLAYING) != 0 ? pivot->get_move_target() : pivot->kinematics.position;
    run_point = base + off;
    run_point.x = std::nearbyint(run_point.x);
    run_point.z = std::nearbyint(run_point.z);
    speed = p.speed_class[2];
    arrival = 1;
    facing = up_field_of(p, run_point);
  } else {
    VECTOR_3D ahead;
    pivot->predict_position(1.0f, ahead);
    run_point = ahead + off;
    const float dx = run_point.x - p.kinematics.position.x;
    const float dz = run_point.z - p.kinematics.position.z;
    // Distance he covers in one time unit less the distance to his place then: speed 6 with 8 to
    // go gives -2, so he is late and speeds up.
    const float e = p.get_speed() * 1.0f - std::sqrt(dx * dx + dz * dz);
    if (std::fabs(e) > 4.0f) step *= 2.0f;
    if (e < 0.0f) {
      if (p.kinematics.speed == 0.0f) {
        speed = p.speed_class[2];
      } else if (speed + step < p.speed_cap) {
        speed += step;
      }
    } else {
      if (places_between == 1 && (p.motion_flags & MOTION_STARTING) != 0) end_start_or_turn_about(p);
      // Lower counts brake harder: 1 doubles the step, 4 makes it 1.25 times. Zero is kept out of
      // the division.
      if (places_between > 0) step += step / static_cast<float>(places_between);
      if (speed - step > p.speed_class[0]) speed -= step;
    }
    if (speed < p.speed_class[0]) speed = p.speed_class[0];
  }
  // Stored in every branch, since the next tick's get_run_speed starts from it.
  line.set_run_speed(slot, speed);
  run_to_point(p, run_point, speed, arrival, facing);
}

void LINE_ACTION::anim_ended(float) { continue_after_anim(*player); }

void SET_PIECE_STANCE_ACTION::update() {
  set_done();
  PERSON& p = *player;
  if (PLAYER* team_player = p.as_team_player()) team_player->leave_proximity_grid();
  const VECTOR_3D facing = up_field_of(p, stance_point);
  bool in_stance = p.anim_state.get_anim() == SET_PIECE_STANCE_CLIP;
  if (!in_stance) {
    run_to_point(p, stance_point, p.speed_class[2], 1, facing);
    const uint32_t steered = MOTION_STOP_PLAYING | MOTION_STOP_IN_PROGRESS | MOTION_STOP_STEERED;
    // Within 2 units, slow enough and with no stop that fits, he takes the stance straight from
    // the run.
    if ((p.motion_flags & steered) != steered && !can_stop_at(p, stance_point, facing) &&
        p.run_target_distance_sq < 4.0f && p.get_speed() <= p.speed_class[1]) {
      stop_animated_move(p);
      take_set_piece_stance(p);
      p.motion_flags |= MOTION_ARRIVED | MOTION_FACING_DONE;
      // Keeps the arrival test below, whose flag was just set, from taking the stance twice.
      in_stance = true;
    }
  }
  if ((p.motion_flags & MOTION_ARRIVED) != 0 && !in_stance) {
    stop_animated_move(p);
    take_set_piece_stance(p);
    p.motion_flags |= MOTION_ARRIVED | MOTION_FACING_DONE;
  }
  // Ready only once the blend has finished; rewritten each tick, so it drops again if he leaves
  // the stance.
  const bool ready = p.anim_state.get_anim() == SET_PIECE_STANCE_CLIP && p.anim_state.blending == 0;
  if (p.team_index >= 0) actions_world_seam().set_lead_ready(p.team_index, ready ? 1 : 0);
}

void SET_PIECE_STANCE_ACTION::anim_ended(float) {
  PERSON& p = *player;
  // A steered stop leads straight into the stance; other clips continue normally.
  if (is_stop_clip(p.anim_state.get_anim()) && (p.motion_flags & MOTION_STOP_STEERED) != 0) {
    take_set_piece_stance(p);
    return;
  }
  continue_after_anim(p);
}
