/*
 * Plays the three parts of a lineout: the thrower, the jumper and the lifters. The thrower
 * releases the ball at the end of his throwing clip, aimed at where the jumper's clip will bring
 * his hands. The jumper turns to the line, waits until the ball has left the thrower, and then
 * picks a clip rate and a small drift that bring him to the ball. A lifter watches the jumper's
 * clip, locks under him as a lifted jump starts, and later reads the outcome from the lift flags
 * on the jumper's link. A catch for a maul ends with jumper and lifters bound into the team's
 * contest group.
 */
#include "actions/lineout_actions.h"

#include <cmath>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t THROW_CLIP = 394;
constexpr int32_t THROW_FOLLOW_THROUGH = 395;
constexpr float THROW_FLIGHT = 1.5f;
constexpr int32_t THROW_QUALITY = 100;
constexpr float THROW_ABOVE_REACH = 0.75f;
constexpr int32_t THROWER_SLOT = 1;

constexpr float TURN_RATE = 2.0f;
constexpr float TURN_WAIT = 0.5f;
constexpr float THREE_EIGHTHS_TURN = 2.3561945f;
constexpr float EIGHTH_TURN = 0.7853982f;

constexpr float AT_ONCE = 0.3f;
constexpr float LOWEST_CATCH = 1.6f;
constexpr float ALONG_LINE_MOST = 1.0f;
constexpr float SEARCH_STEP = 0.01f;
// The search walks T a step at a time: it gives up after this many steps, or once T leaves
// (0, LONGEST_SEARCH], and the jump is then timed on the first T.
constexpr int SEARCH_STEPS_MOST = 300;
// With 300 steps of 0.01 the search moves T by at most 3, so this upper limit can only stop a
// search that began above 7.
constexpr float LONGEST_SEARCH = 10.0f;

constexpr float LAND_BLEND = 0.2f;
constexpr int32_t LIFTED_JUMP = 416;
constexpr int32_t LIFTED_JUMP_FAR = 426;
constexpr int32_t JUMPER_MAUL_HOLD = 564;
constexpr int32_t SLOT1_BIND = 574;
constexpr int32_t SLOT2_BIND = 573;

bool is_turn_clip(int32_t clip) { return clip == 60 || clip == 61 || clip == 63 || clip == 64; }

// Brought to a standstill where he stands: no steering, no velocity, no move request.
void halt(PERSON& p) {
  p.kinematics.acceleration = ZERO_VECTOR;
  p.kinematics.set_velocity(ZERO_VECTOR);
  p.clear_move_request();
}

void start_turn(PERSON& p, int32_t clip) {
  p.set_animation(clip, 0.0f, 1, 1);
  p.anim_state.set_rate(TURN_RATE);
  p.motion_flags |= MOTION_OTHER_MOVE;
  p.animated_heading = wrap_loop(p.kinematics.heading);
}

// The end of a turn to the line: an idle with the turn folded in.
void end_turn(PERSON& p) {
  p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
  p.motion_flags &= ~MOTION_OTHER_MOVE;
}

// He plays on in the clip as one of the maul's forming binders.
void join_lineout_maul(PLAYER& p) {
  p.motion_flags |= MOTION_OTHER_MOVE;
  p.animated_heading = wrap_loop(p.kinematics.heading);
  // He is counted as soon as his clip towards the maul starts; bind_into_maul does the binding
  // later, when the clips leading to it have ended.
  ++p.get_team().contest_group.binders_under_way;
}

// Bound into his team's lineout maul by the binder given, in the clip with the turn folded in.
void bind_into_maul(PLAYER& p, int32_t clip, void (CONTEST_GROUP::*bind)(PLAYER&)) {
  p.motion_flags &= ~MOTION_OTHER_MOVE;
  p.set_animation(clip, 0.0f, 1, 1);
  (p.get_team().contest_group.*bind)(p);
}

const ANIM_END_PREDICTOR& jump_predictor(int32_t index) {
  return anim_end_predictor_at(derived_anim_tables.lineout.predictors, index);
}

}  // namespace

// A player exactly on z = 0 is on the near side for neither team.
bool lineout_near_side(const PERSON& p) {
  const float z = p.kinematics.position.z;
  return (p.side == 0 && z > 0.0f) || (p.side == 1 && z < 0.0f);
}

// Works out the signed turn still needed, to heading 0 for touchline byte 1 and to half a turn
// otherwise, and picks a clip by its size. With another byte, heading 1.0 needs 2.14 and gives 60,
// heading 0.5 needs 2.64 and gives 61, and heading 2.8 needs only 0.34 and gives -1, no turn. The
// heading must lie within half a turn either way of 0.
int32_t lineout_turn_clip(float heading, int32_t touchline_byte) {
  float a;
  if (touchline_byte == 1) {
    a = -heading;
  } else {
    a = heading > 0.0f ? LOCO_PI - heading : -LOCO_PI - heading;
  }
  // The wide turns are tested before the narrow ones on each side, since a wide turn passes the
  // narrow test too.
  if (a < -THREE_EIGHTHS_TURN) return 64;
  if (a < -EIGHTH_TURN) return 63;
  if (a > THREE_EIGHTHS_TURN) return 61;
  if (a > EIGHTH_TURN) return 60;
  return -1;
}

// The index is built from three choices: 4 for a lifted jump, 2 for a tap down and 1 for the near
// side. A lifted tap on the near side is 4 + 2 + 1 = 7. Every other mode, the decoy included,
// shares the catch entries.
int32_t lineout_jump_predictor(bool lifted, int32_t mode, bool near_side) {
  if (!lifted) {
    if (mode == JUMP_TAP_DOWN) return near_side ? 3 : 2;
    return near_side ? 1 : 0;
  }
  if (mode == JUMP_TAP_DOWN) return near_side ? 7 : 6;
  return near_side ? 5 : 4;
}

// ---- The thrower ---------------------------------------------------------------------------------

void LINEOUT_THROW_ACTION::update() {
  if ((flags & ACTION_STARTED) != 0) return;
  flags |= ACTION_STARTED;
  thrower->set_animation(THROW_CLIP, 0.0f, 1, 1);
}

VECTOR_3D LINEOUT_THROW_ACTION::throw_target() {
  PLAYER& j = *target;
  const bool near = lineout_near_side(j);
  // These are the entries lineout_jump_predictor gives for a catch, 0 and 1 unlifted, 4 and 5
  // lifted. The throw is therefore aimed by the catching jump even when the jumper means to tap.
  const int32_t index = thrower->link.get_jump_flag() ? (near ? 1 : 0) : (near ? 5 : 4);
  VECTOR_3D e;
  jump_predictor(index).get_scaled_end_offset(e, j.body_scale);
  actions_world_seam().lineout_tracker_set_other_player(&j);
  const VECTOR_3D& at = j.kinematics.position;
  // The clip's reach along z is added or subtracted by touchline, matching the heading, 0 or half
  // a turn, that lineout_turn_clip turns the players to.
  const float z = actions_world_seam().lineout_touchline() == 1 ? at.z + e.z : at.z - e.z;
  // The thrower's own x keeps the throw straight down the line. The height lies above the hands by
  // 0.75 of jump_factor_a, the margin plan_jump allows vertically, so a ball arriving there is
  // still within reach.
  return VECTOR_3D(thrower->kinematics.position.x, at.y + e.y + THROW_ABOVE_REACH * j.attributes.jump_factor_a, z);
}

void LINEOUT_THROW_ACTION::anim_ended(float overshoot) {
  PLAYER& p = *thrower;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == THROW_CLIP) {
    // A link without a partner keeps the jumper he was given.
    if (p.link.partner != nullptr) target = p.link.partner;
    // With no jumper at all nothing is launched, but the follow-through still plays and the action
    // still finishes.
    if (target != nullptr) ball.launch_to_point(throw_target(), THROW_FLIGHT, overshoot, SPIN_LINEOUT_THROW, THROW_QUALITY, nullptr);
    p.set_animation(THROW_FOLLOW_THROUGH, 0.0f, 1, 1);
    return;
  }
  if (ended == THROW_FOLLOW_THROUGH) set_done();
  p.set_animation(p.choose_idle_animation(), 0.0f, 1, 1);
}

// ---- The jumper ----------------------------------------------------------------------------------

void LINEOUT_JUMP_ACTION::turn_to_line() {
  PLAYER& p = *jumper;
  const int32_t clip = lineout_turn_clip(p.kinematics.heading, actions_world_seam().lineout_touchline());
  if (clip < 0) {
    jump_flags &= ~JUMP_TURNING;
    return;
  }
  start_turn(p, clip);
  jump_flags |= JUMP_TURNING;
}

int32_t LINEOUT_JUMP_ACTION::plan_jump(int32_t& out_clip) {
  // While anybody holds the ball there is no flight to time, so he waits; out_clip is not written
  // in this case.
  if (ball.has_carrier()) return JUMP_WAIT;
  PLAYER& p = *jumper;
  const int32_t index = lineout_jump_predictor((jump_flags & JUMP_LIFTED) != 0, mode, lineout_near_side(p));
  const ANIM_END_PREDICTOR& predictor = jump_predictor(index);
  out_clip = predictor.animation;
  VECTOR_3D h;
  predictor.get_scaled_end_offset(h, p.body_scale);
  // Turns the clip's end offset to his heading and adds his position, which makes h the point his
  // hands reach in the world if he does not drift.
  h.rotate_y(p.kinematics.heading);
  h += p.kinematics.position;
  const float duration = predictor.get_duration();

  const float first = ball.time_to_reach_z(h.z);
  displacement = ZERO_VECTOR;
  // A ball that reaches his line at once, or never does, is jumped for at once.
  if (first <= AT_ONCE || !std::isfinite(first) || first > LONGEST_SEARCH) {
    jump_rate = 1.0f;
    return JUMP_NOW;
  }
  const float vertical = p.attributes.jump_factor_a;
  const float lateral = p.attributes.jump_factor_b;
  float t = first;
  VECTOR_3D d = ball.position_at(t) - h;
  // The search is worth starting only if the ball crosses his line higher than 1.6, less than 1 to
  // either side in x and within his lateral margin in z. Otherwise the jump is timed on the
  // crossing alone, without drift.
  if (d.y + h.y > LOWEST_CATCH && std::fabs(d.x) < ALONG_LINE_MOST && std::fabs(d.z) < lateral) {
    for (int step = 0; step < SEARCH_STEPS_MOST && std::fabs(d.z) < lateral; ++step) {
      if (std::fabs(d.y) < vertical) {
        // The rate makes the jump last exactly until the ball is there: a duration of 0.9 for a
        // ball 0.6 away gives 1.5. A rate that is not below the limit ends the search.
        const float rate = duration / t;
        if (!(rate < FASTEST_JUMP_RATE)) break;
        jump_rate = rate;
        displacement = d;
        return JUMP_NOW;
      }
      const bool falling = ball.vertical_speed_at(t) < 0.0f;
      // A ball too high is waited for if it is falling, and one too low if it is rising; in the
      // other two cases the better moment lies earlier, so T steps back.
      const bool later = (d.y > 0.0f && falling) || (d.y < 0.0f && !falling);
      t += later ? SEARCH_STEP : -SEARCH_STEP;
      if (!(t > 0.0f && t <= LONGEST_SEARCH)) break;
      d = ball.position_at(t) - h;
    }
  }
  // Reached when the search found no catch; displacement is still zero here, so he goes straight
  // through his clip.
  jump_rate = duration / first;
  return JUMP_NOW;
}

void LINEOUT_JUMP_ACTION::update() {
  PLAYER& p = *jumper;
  if ((flags & ACTION_STARTED) == 0) {
    p.link.set_lift_flag_b(0);
    p.link.set_lift_flag_c(0);
    // A decoy carries flag a from the start, the flag a missed catch sets, so his lifters take the
    // same outcome as for a miss.
    p.link.set_lift_flag_a(mode == JUMP_DECOY ? 1 : 0);
    jump_flags &= ~JUMP_STARTED;
    turn_clock = 0.0f;
    flags |= ACTION_STARTED;
    halt(p);
    turn_to_line();
  }
  if ((jump_flags & JUMP_TURNING) != 0) {
    turn_clock += match_seam().frame_time();
    // The pause ends by the clock, not by the turn clip, and planning begins on the update after
    // that. A jumper who needed no turn plans in his first update.
    if (turn_clock >= TURN_WAIT) jump_flags &= ~JUMP_TURNING;
    return;
  }
  if ((jump_flags & JUMP_STARTED) != 0) return;
  // A carrier in the thrower's slot means the ball is still to be thrown, and plan_jump waits. Any
  // other carrier means it is taken, so there is nothing to jump for.
  if (ball.has_carrier() && ball.carrier->slot != THROWER_SLOT) {
    set_done();
    return;
  }
  int32_t clip = -1;
  if (plan_jump(clip) != JUMP_NOW) return;
  halt(p);
  p.set_animation(clip, 0.0f, 0, 1);
  p.anim_state.set_rate(jump_rate);
  jump_flags |= JUMP_STARTED;
}

void LINEOUT_JUMP_ACTION::rise(int32_t next) {
  PLAYER& p = *jumper;
  p.set_animation(next, 0.0f, 0, 1);
  p.anim_state.set_rate(jump_rate);
  const float rising = anim_get_end_time(next) / jump_rate;
  // Spreads the planned drift over the time the clip really takes at this rate: 0.3 upwards in a
  // clip of 0.6 at rate 1.5 lasts 0.4, a speed of 0.75. A clip without length gives no drift.
  p.kinematics.set_velocity(rising > 0.0f ? displacement / rising : ZERO_VECTOR);
  p.flags |= PERSON_STEERED_TURNING;
}

// Settles the catch at the top of the jump and leaves its result in the link flags for the
// lifters: a for a miss or a decoy, b for a tap, c for a catch going into a maul, none for a plain
// catch. For the unlifted taps both outcomes use the same clip, so only the flags differ.
void LINEOUT_JUMP_ACTION::catch_test(float overshoot, int32_t success, int32_t miss, bool tap) {
  PLAYER& p = *jumper;
  bool caught = false;
  if (mode != JUMP_DECOY) caught = tap ? p.resolve_lineout_catch(overshoot, success, true) : p.resolve_catch(overshoot, success);
  const int32_t next = caught ? success : miss;
  if (!caught) p.link.set_lift_flag_a(1);
  if (caught && tap) p.link.set_lift_flag_b(1);
  p.set_animation(next, 0.0f, 0, 1);
  // The fall back to the ground over the clip after the top.
  const float falling = anim_get_end_time(next);
  // Only the height gained is given back; the sideways part of the drift stays in his position.
  p.kinematics.set_velocity(VECTOR_3D(0.0f, falling > 0.0f ? -displacement.y / falling : 0.0f, 0.0f));
  // From here on there is only a clean catch: a tapped ball is never given to the jumper.
  if (!caught || tap) return;
  ball.give_to_player(p, overshoot);
  if (mode == JUMP_CATCH_FOR_MAUL) {
    p.link.set_lift_flag_c(1);
    p.get_team().set_lineout_maul_group(actions_world_seam().lineout_maul_shape());
    join_lineout_maul(p);
  }
}

void LINEOUT_JUMP_ACTION::anim_ended(float overshoot) {
  PLAYER& p = *jumper;
  const int32_t ended = p.anim_state.get_anim();
  switch (ended) {
    case 396:
    case 402:
    case 408:
    case 412:
    case 416:
    case 426:
      rise(ended + 1);
      return;
    case 397:
      catch_test(overshoot, 398, 400, false);
      return;
    case 403:
      catch_test(overshoot, 404, 406, false);
      return;
    case 409:
      catch_test(overshoot, 410, 410, true);
      return;
    case 413:
      catch_test(overshoot, 414, 414, true);
      return;
    case 417:
    case 427: {
      // The clips of the second lifted jump lie 10 above those of the first, so a catch for the
      // maul plays 420 after 417 and 430 after 427.
      const int32_t base = ended == 417 ? 0 : 10;
      if (mode == JUMP_TAP_DOWN) {
        catch_test(overshoot, 424 + base, 422 + base, true);
      } else if (mode == JUMP_CATCH_FOR_MAUL) {
        catch_test(overshoot, 420 + base, 422 + base, false);
      } else {
        catch_test(overshoot, 418 + base, 422 + base, false);
      }
      return;
    }
    case 398:
    case 400:
    case 404:
    case 406:
    case 410:
    case 414:
    case 418:
    case 420:
    case 422:
    case 424:
    case 428:
    case 430:
    case 432:
    case 434:
      // Each fall is followed by its landing clip, numbered one higher. He is on the ground by
      // then, so the falling speed must be stopped or he would sink further.
      p.set_animation(ended + 1, 0.0f, 0, 1);
      p.kinematics.set_velocity(ZERO_VECTOR);
      p.clear_move_request();
      return;
    case 399:
    case 405:
    case 419:
    case 429:
      // These four landings follow a catch he keeps, and they alone are blended into the idle;
      // misses and taps switch to it directly.
      request_blend(p, LAND_BLEND);
      p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
      set_done();
      return;
    case 401:
    case 407:
    case 411:
    case 415:
    case 423:
    case 425:
    case 433:
    case 435:
      p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
      set_done();
      return;
    case 421:
    case 431:
      set_done();
      bind_into_maul(p, JUMPER_MAUL_HOLD, &CONTEST_GROUP::bind_player_front);
      return;
    default:
      if (is_turn_clip(ended)) {
        end_turn(p);
      } else {
        p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
      }
      return;
  }
}

// ---- The lifter ----------------------------------------------------------------------------------

void LINEOUT_LIFT_ACTION::turn_to_line() {
  PLAYER& p = *lifter;
  const int32_t clip = lineout_turn_clip(p.kinematics.heading, actions_world_seam().lineout_touchline());
  turning = clip >= 0 ? 1 : 0;
  if (clip >= 0) start_turn(p, clip);
}

// Puts the lifter under the jumper and ties him to the jump: he takes the jumper's level velocity
// and a fixed share of his clip rate, so the two stay together. It must run after the jumper has
// set his rate, which he does in the same update as his clip.
void LINEOUT_LIFT_ACTION::lock_on() {
  PLAYER& p = *lifter;
  const PLAYER& j = *jumper;
  halt(p);
  VECTOR_3D v;
  j.get_velocity(v);
  v.y = 0.0f;
  VECTOR_3D o = lineout_lift_point(front != 0 ? 1 : 0, p.body_scale);
  const bool near = lineout_near_side(j);
  // The base clip is 436 in front and 441 behind, and 10 more when the jumper is not on the near
  // side, so a lifter behind him there plays 451. The sideways offset is mirrored along with it.
  int32_t clip = front != 0 ? 436 : 441;
  if (!near) {
    clip += 10;
    o.x = -o.x;
  }
  const VECTOR_3D& at = j.kinematics.position;
  // Under the jumper, facing the touchline he faces.
  if (at.z <= 0.0f) {
    p.kinematics.set_position(VECTOR_3D(at.x + o.x, 0.0f, at.z + o.z));
    p.kinematics.heading = LOCO_PI;
  } else {
    // The opposite signs turn the offset by half a turn, to go with heading 0 instead of half a
    // turn above.
    p.kinematics.set_position(VECTOR_3D(at.x - o.x, 0.0f, at.z - o.z));
    p.kinematics.heading = 0.0f;
  }
  p.kinematics.set_velocity(v);
  p.flags |= PERSON_STEERED_TURNING;
  p.set_animation(clip, 0.0f, 0, 1);
  p.anim_state.set_rate(LIFTER_RATE_SHARE * j.anim_state.rate);
  locked = 1;
}

void LINEOUT_LIFT_ACTION::update() {
  PLAYER& p = *lifter;
  if ((flags & ACTION_STARTED) == 0) {
    halt(p);
    locked = 0;
    turn_to_line();
    flags |= ACTION_STARTED;
  }
  // Once locked on, he finishes through anim_ended alone; the phase test below only releases a
  // lifter whose jumper never went up.
  if (locked != 0) return;
  const int32_t jumping = jumper->anim_state.get_anim();
  if (jumping == LIFTED_JUMP || jumping == LIFTED_JUMP_FAR) {
    lock_on();
    return;
  }
  const int32_t phase = match_seam().phase_id();
  if (phase == ACTION_PHASE_OPEN_PLAY || phase == ACTION_PHASE_MAUL_FORMING) set_done();
}

void LINEOUT_LIFT_ACTION::anim_ended(float) {
  PLAYER& p = *lifter;
  const int32_t ended = p.anim_state.get_anim();
  switch (ended) {
    case 436:
    case 441:
    case 446:
    case 451: {
      // The jumper's outcome, tested in the order a, b, c.
      const PLAYER_LINK& link = jumper->link;
      // The outcome clips follow the lift clip in a fixed order: plain catch, maul, miss, tap.
      // After 441 they are 442, 443, 444 and 445. The flags are read only as the lift ends, so the
      // jumper's catch has to be settled by then.
      const int32_t base = ended + 1;
      int32_t next = base;
      if (link.get_lift_flag_a()) {
        next = base + 2;
      } else if (link.get_lift_flag_b()) {
        next = base + 3;
      } else if (link.get_lift_flag_c()) {
        next = base + 1;
      }
      p.set_animation(next, 0.0f, 0, 1);
      p.kinematics.set_velocity(ZERO_VECTOR);
      p.clear_move_request();
      // Only the maul clip counts him as a binder; it ends in the bind cases below, slot 1 for the
      // lifter in front and slot 2 for the one behind.
      if (next == base + 1) join_lineout_maul(p);
      return;
    }
    case 438:
    case 448:
      set_done();
      bind_into_maul(p, SLOT1_BIND, &CONTEST_GROUP::bind_player_slot1);
      return;
    case 443:
    case 453:
      set_done();
      bind_into_maul(p, SLOT2_BIND, &CONTEST_GROUP::bind_player_slot2);
      return;
    case 437:
    case 439:
    case 440:
    case 442:
    case 444:
    case 445:
    case 447:
    case 449:
    case 450:
    case 452:
    case 454:
    case 455:
      p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
      set_done();
      return;
    default:
      if (is_turn_clip(ended)) {
        end_turn(p);
      } else {
        p.set_animation(p.choose_idle_animation(), 0.0f, 0, 1);
      }
      return;
  }
}
