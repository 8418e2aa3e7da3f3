/*
 * Runs a hand pass as a pair of clips, an odd-numbered wind-up and the even-numbered
 * follow-through right after it. The first update picks the wind-up from the angle to the
 * receiver, and later updates turn the passer by turn_rate while he carries the ball. When the
 * wind-up ends, anim_ended tells the pass tracker, lets the ball go and starts the follow-through,
 * whose own end marks the action done. The link's pass flag, polled on the later updates, calls
 * the pass off.
 */
#include "actions/pass_action.h"

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/ball_action_clips.h"
#include "actions/ball_action_steps.h"
#include "actions/locomotion.h"
#include "animation/gait_table.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"

namespace {

using namespace ball_action;

constexpr float QUARTER_TURN = 1.5707964f;
constexpr float EIGHTH_TURN = 0.7853982f;
constexpr float WIDE = 2.5132742f;     // 144 degrees
constexpr float SLIGHT = 0.62831855f;  // 36 degrees
constexpr float NEAR_SQ = 64.0f;
constexpr float LOOK_AHEAD = 0.5f;
constexpr float WIND_UP_RATE = 1.5f;
constexpr float CANCEL_BLEND = 0.3f;
constexpr uint32_t REVERSE_PASS_FLAGS = 0x10;
constexpr int32_t CARRYING_STANCE = 1;
constexpr int CARRYING_SET = 1;
// Faster than the second carrying gait's lower bound counts as running.
constexpr int MOVING_ROW = 1;

}  // namespace

// The wider bands are tested first, so the order of the ifs matters. Running with d = 2.8, a near
// receiver gives clip 207 and f = 2.8 - 2.513 = 0.287, while a far one falls through to 203 with f
// = 1.229. At exactly an eighth turn the strict comparisons fail and the narrower band is taken.
int32_t choose_pass_wind_up(float d, bool moving, bool near, float& f) {
  if (moving) {
    if (d < -WIDE && near) {
      f = d + WIDE;
      return 205;
    }
    if (d < -EIGHTH_TURN) {
      f = d + QUARTER_TURN;
      return 201;
    }
    if (d < 0.0f) {
      // f can have the opposite sign to d: at d = -0.2 it is 0.428, so he turns back by what the
      // clip overdoes.
      f = d + SLIGHT;
      return 199;
    }
    if (d > WIDE && near) {
      f = d - WIDE;
      return 207;
    }
    if (d > EIGHTH_TURN) {
      f = d - QUARTER_TURN;
      return 203;
    }
    f = d - SLIGHT;
    return 197;
  }
  if (d < -EIGHTH_TURN) {
    f = d + QUARTER_TURN;
    return 193;
  }
  if (d > EIGHTH_TURN) {
    f = d - QUARTER_TURN;
    return 195;
  }
  f = d;
  return 191;
}

float pass_clip_turn(int32_t w) {
  for (const PASS_WIND_UP& wind_up : PASS_WIND_UPS) {
    if (wind_up.clip == w) return wind_up.turn;
  }
  return 0.0f;
}

void PASS_ACTION::start_pass() {
  PLAYER& p = passer();
  stop_animated_move(p);
  const float heading = p.get_heading();
  float d = 0.0f;
  bool near = false;
  if (const PLAYER* receiver = p.link.partner) {
    VECTOR_3D mine;
    VECTOR_3D theirs;
    p.get_velocity(mine);
    receiver->get_velocity(theirs);
    // Both men are projected half a second ahead at their present velocities, so the angle and the
    // distance allow for their running.
    const VECTOR_3D from = p.kinematics.position + mine * LOOK_AHEAD;
    const VECTOR_3D to = receiver->kinematics.position + theirs * LOOK_AHEAD;
    d = angle_difference(heading_between(from, to), heading);
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    near = dx * dx + dz * dz <= NEAR_SQ;
  } else {
    // With no receiver he passes square to the side set by his group; f then comes out as zero,
    // standing or running.
    d = in_group_a(p) ? QUARTER_TURN : -QUARTER_TURN;
  }
  const bool moving = gait_table.is_faster_than_row(MOVING_ROW, p.get_speed(), p.body_scale, CARRYING_SET);
  float f = 0.0f;
  const int32_t wind_up = choose_pass_wind_up(d, moving, near, f);
  const float length = anim_get_end_time(wind_up);
  turn_rate = length > 0.0f ? f / length : 0.0f;
  p.set_animation(wind_up, 0.0f, 0, 1);
  // Played faster than the turn was worked out for: he turns through two thirds of it.
  p.anim_state.set_rate(WIND_UP_RATE);
}

void PASS_ACTION::update() {
  // This test has to come before passer(), which casts without checking.
  if (player->as_team_player() == nullptr) {
    set_done();
    return;
  }
  PLAYER& p = passer();
  if ((flags & ACTION_STARTED) == 0) {
    start_pass();
    // Cleared as the wind-up starts, so a flag left from before cannot call this pass off on the
    // next tick.
    p.link.set_pass_flag(0);
    flags |= ACTION_STARTED;
    return;
  }
  if (p.link.get_pass_flag()) {
    // Called off: the ball stays in his hands.
    request_blend(p, CANCEL_BLEND);
    const float speed = p.get_speed();
    if (speed > 0.0f) {
      float rate = 1.0f;
      float phase = 0.0f;
      const int32_t cycle = gait_table.pick_run_cycle(speed, p.body_scale, CARRYING_SET, rate, phase);
      p.set_animation(cycle, 0.0f, 0, 1);
      p.anim_state.set_rate(rate);
    } else {
      p.set_animation(CARRYING_STANCE, 0.0f, 0, 1);
    }
    set_done();
    return;
  }
  if (is_carrying(p)) p.kinematics.heading = wrap_loop(p.kinematics.heading + frame_time() * turn_rate);
}

void PASS_ACTION::release(float overshoot, int32_t ended) {
  PLAYER& p = passer();
  p.release_ball(overshoot, pass_value);
  // He keeps running along his heading.
  p.kinematics.set_velocity(heading_direction(p.get_heading()) * p.get_speed());
  p.set_animation(ended + 1, 0.0f, 1, 1);
}

void PASS_ACTION::anim_ended(float overshoot) {
  PLAYER& p = passer();
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  const int32_t ended = p.anim_state.get_anim();
  if (ended >= 191 && ended <= 203 && ended % 2 == 1) {
    world.pass_tracker_note_pass(p);
    release(overshoot, ended);
  } else if (ended == 205 || ended == 207) {
    world.pass_tracker_note_pass_flags(p, REVERSE_PASS_FLAGS);
    release(overshoot, ended);
  } else if (ended == 192 || ended == 194 || ended == 196) {
    // A standing pass ends at rest; the running follow-throughs in the next branch leave his
    // velocity alone.
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
    set_done();
  } else if (ended >= 198 && ended <= 208 && ended % 2 == 0) {
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
    set_done();
  } else {
    p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  }
  world.pass_tracker_set_player(p);
}
