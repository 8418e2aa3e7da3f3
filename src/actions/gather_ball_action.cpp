/*
 * Brings a player to a loose ball so that a pickup clip ends with his hands at the point where he
 * gathers it. The first update plans: too far away he only runs at the ball, near a touchline he
 * may go round by a detour point, and otherwise an arrival time and a clip are chosen. The
 * approach then steers until the time left is shorter than the clip, starts it and fits its rate
 * to that time. The clip's end gives him the ball or, after a dive, knocks it on, and a follow-on
 * clip leads back to running or standing. A carrier or a new launch of the ball breaks off the
 * work before that.
 */
#include "actions/gather_ball_action.h"

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/ball_action_clips.h"
#include "actions/ball_action_steps.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

using namespace ball_action;

// Squared metres, like the other limits ending in SQ: he plans a gather only within 6 m of the
// ball.
constexpr float REACH_SQ = 36.0f;
constexpr float DEAD_BALL_X = 72.5f;
constexpr float TOUCHLINE_Z = 34.5f;
constexpr float DETOUR_BAND = 6.5f;
constexpr float DETOUR_BACK = 3.5f;
constexpr float DETOUR_IN = 1.5f;
constexpr float DETOUR_SPRINT_SQ = 16.0f;
constexpr float DETOUR_DONE_SQ = 4.0f;
constexpr float SHORTEST_ARRIVAL = 0.4f;
constexpr float LENGTHENING = 0.1f;
constexpr float CLIP_NEAR_END = 0.15f;
constexpr float FALLBACK_BLEND = 0.3f;
constexpr float DIVE_RANGE_SQ = 9.0f;
constexpr float DIVE_LIFT = 2.0f;
constexpr int32_t DIVE_KNOCK_QUALITY = 100;
constexpr int32_t MUDDY = 1;
constexpr int32_t DIVE_MUD_REGIONS[] = {0, 3, 5, 7};
constexpr int32_t WALK_START = 42;
constexpr int32_t WAIT_START = 32;
constexpr float FIRST_RATE = 1.8f;

bool inside_field(const VECTOR_3D& p) { return std::fabs(p.x) < DEAD_BALL_X && std::fabs(p.z) < TOUCHLINE_Z; }

}  // namespace

void GATHER_BALL_ACTION::plan_gather() {
  PLAYER& g = gatherer();
  if (horizontal_sq(ball_position() - g.kinematics.position) > REACH_SQ) {
    state = GATHER_OUT_OF_REACH;
    return;
  }
  // The flight query must come first, as it fills in the bounce_time and gather_point that the
  // field test and the later planning use.
  if (!ball.get_last_flight_event(bounce_time, gather_point) ||
      (!inside_field(gather_point) && (gather_flags & GATHER_ANYWHERE) == 0)) {
    stop_animated_move(g);
    state = GATHER_FINISHED;
    set_done();
    return;
  }
  VECTOR_3D d = gather_point - g.kinematics.position;
  d.y = 0.0f;
  // The detour is settled before any arrival estimate, because the estimate starts from where he
  // stands and is made anew when the detour is done.
  if (plan_touchline_detour(d)) {
    state = GATHER_DETOUR;
    return;
  }
  estimate_arrival(d);
  choose_pickup(d);
  state = GATHER_APPROACH;
}

// Looks for a run that would carry him over the touchline as he gathers, and sets a point from
// which he can come at the ball along the pitch. From (10, 0, 25) to a ball at (20, 0, 32), d is
// (10, 0, 7) and the detour point is (16.5, 0, 30.5).
bool GATHER_BALL_ACTION::plan_touchline_detour(const VECTOR_3D& d) {
  if ((gather_flags & GATHER_ANYWHERE) != 0) return false;
  const PLAYER& g = gatherer();
  const float z = gather_point.z;
  const bool positive = z > 0.0f;
  // The distance left to the touchline on the ball's side: z of 30 and z of -30 both give 4.5.
  const float t = positive ? TOUCHLINE_Z - z : z + TOUCHLINE_Z;
  if (!(t <= DETOUR_BAND)) return false;
  const float vz = g.kinematics.velocity.z;
  // Either the way to the ball or his present motion toward that line is enough.
  const bool toward = positive ? (d.z >= 0.0f || vz >= 0.0f) : (d.z <= 0.0f || vz <= 0.0f);
  if (!toward) return false;
  const float d2 = horizontal_sq(d);
  const float s = g.get_speed();
  if (!(d2 > 9.0f) || !(s * s + 0.5f * d2 > 4.0f)) return false;
  // A run mostly along the pitch needs no detour unless the ball lies within 3 m of the line.
  if (!(std::fabs(d.z) > 0.5f * std::fabs(d.x) || t < 3.0f)) return false;
  // Short of the ball along the pitch and infield of it.
  detour_point = gather_point + VECTOR_3D(d.x > 0.0f ? -DETOUR_BACK : DETOUR_BACK, 0.0f, d.z > 0.0f ? -DETOUR_IN : DETOUR_IN);
  return true;
}

// Estimates the run as a stretch of acceleration followed by a sprint. From a standstill with a
// sprint of 8 m/s, a limit of 4 m/s² and 20 m to go, he accelerates for 2 s over 8 m and sprints
// the other 12 m in 1.5 s, so he arrives after 3.5 s at 8 m/s.
void GATHER_BALL_ACTION::estimate_arrival(const VECTOR_3D& d) {
  PLAYER& g = gatherer();
  stop_animated_move(g);
  const float c = std::sqrt(horizontal_sq(d));
  // Within a centimetre of the point there is no direction to divide out.
  if (c <= 0.01f) {
    arrival_time = SHORTEST_ARRIVAL;
  } else {
    const VECTOR_3D u(d.x / c, 0.0f, d.z / c);
    const VECTOR_3D& v = g.kinematics.velocity;
    // His velocity is split along and across the line to the point. The sideways part has to be
    // cancelled with the same limited acceleration, so it lengthens the time and takes a share of
    // the effort.
    const float along = u.x * v.x + u.z * v.z;
    const float across = u.x * v.z - u.z * v.x;
    const float sprint = g.speed_class[3];
    const float gain = sprint - along;
    const float limit = g.acceleration_limit;
    float t = std::sqrt(across * across + gain * gain) / limit;
    // Already running flat out straight at the point there is nothing to gain: no acceleration,
    // where the share of it along the line would be 0 / 0.
    const float share = std::fabs(across) + std::fabs(gain);
    const float a = share > 0.0f ? limit * gain / share : 0.0f;
    const float r = 0.5f * a * t * t + along * t;
    if (r > c) t = t * c / r;
    arrival_speed = std::fabs(along + a * t);
    arrival_time = t + (c - r) / sprint;
    if (arrival_time < SHORTEST_ARRIVAL) arrival_time = SHORTEST_ARRIVAL;
  }
  // He cannot gather the ball before its bounce: an arrival after 1.2 s for a bounce at 1.8 s
  // becomes 1.8 s.
  if (arrival_time < bounce_time) arrival_time = bounce_time;
}

// Sets the clip, the hand offset and the clip's duration, and then the target. These have to
// agree, since steer works toward the target while update compares the time left with the
// duration.
void GATHER_BALL_ACTION::choose_pickup(const VECTOR_3D& d) {
  PLAYER& g = gatherer();
  const VECTOR_3D& at = g.kinematics.position;
  const VECTOR_3D b = ball_position();
  if (pitch_zone(gather_point) == ZONE_IN_GOAL && horizontal_sq(b - at) > DIVE_RANGE_SQ) {
    const bool attacking = g.side == 0 ? b.x > 0.0f : b.x < 0.0f;
    const PLAYER* nearest = g.get_opponents().by_ball_distance[0];
    // The distances are squared, so he counts as beaten unless he is nearer than about 0.71 of the
    // opponent's distance: with the opponent 7 m away, 5 m is beaten (50 against 49) and 4.9 m is
    // not.
    const bool beaten = nearest != nullptr && 2.0f * horizontal_sq(d) > horizontal_sq(gather_point - nearest->kinematics.position);
    if (attacking || beaten) {
      const ANIM_CHAIN_PREDICTOR& dive = anim_chain_predictor_at(6);
      catch_anim = GATHER_DIVE_CLIP;
      // A dive has no run to fall back to; abort_gather leaves a playing dive alone before it
      // would use this clip.
      fallback_anim = -1;
      gather_flags |= GATHER_DIVE;
      dive.get_scaled_end_offset(hand_offset, g.body_scale);
      catch_duration = clip_length(GATHER_DIVE_CLIP);
      set_target(gather_point, hand_offset, arrival_time);
      return;
    }
  }
  float rate = 1.0f;
  float phase = 0.0f;
  const int32_t cycle = gait_table.pick_run_cycle(arrival_speed, g.body_scale, 0, rate, phase);
  int32_t predictor = 1;
  if (cycle == 4) {
    predictor = 2;
    fallback_anim = 4;
  } else if (cycle == 6 || cycle == 8) {
    // Behind means against his side's direction of play and more along the pitch than across it,
    // as d of (-4, 0, 2) is for side 0.
    const bool behind = (g.side == 0 ? d.x < 0.0f : d.x > 0.0f) && std::fabs(d.z) < std::fabs(d.x);
    if (behind && (gather_flags & GATHER_ANYWHERE) == 0) {
      predictor = 5;
    } else {
      // Of the remainders 0 to 9, seven take predictor 3 and three take predictor 4.
      predictor = random_int() % 10 <= 6 ? 3 : 4;
    }
    fallback_anim = 6;
  } else {
    predictor = 1;
    fallback_anim = 2;
  }
  const ANIM_CHAIN_PREDICTOR& pickup = anim_chain_predictor_at(predictor);
  catch_anim = pickup.animation;
  // A faster cycle shortens the pickup and so delays its start: a clip of 1 s at rate 1.25 begins
  // when less than 0.8 s is left.
  catch_duration = clip_length(catch_anim) / rate;
  pickup.get_scaled_end_offset(hand_offset, g.body_scale);
  // A flag left from a dive would make abort_gather let this pickup play on.
  gather_flags &= ~GATHER_DIVE;
  set_target(gather_point, hand_offset, arrival_time);
  if (animation_seam().clip_has_root_motion(g.anim_state.anim) == 0) {
    g.set_animation(cycle == 2 || cycle == 4 ? WALK_START : WAIT_START, 0.0f, 0, 1);
  }
}

// Ends the gather in a way that depends on how far it has come. A pickup with more than 0.15 s
// left is blended into its run cycle, while one nearly over, or a dive, is not marked done here,
// so that anim_ended can still play its follow-on.
void GATHER_BALL_ACTION::abort_gather() {
  PLAYER& g = gatherer();
  if (state == GATHER_OUT_OF_REACH || state == GATHER_DETOUR) stop_animated_move(g);
  if (state == GATHER_PLAYING) {
    if (!(g.anim_state.get_time_left() > CLIP_NEAR_END) || (gather_flags & GATHER_DIVE) != 0) {
      // Left to finish through its clip end.
      state = GATHER_FINISHED;
      return;
    }
    g.set_animation(fallback_anim, 0.0f, 0, 1);
    request_blend(g, FALLBACK_BLEND);
  }
  // With no steering left to keep him in bounds, his speed is capped and the last request dropped
  // before the action lets go of him.
  clamp_to_sprint(g);
  g.clear_move_request();
  state = GATHER_FINISHED;
  set_done();
}

void GATHER_BALL_ACTION::update() {
  if (player->as_team_player() == nullptr) {
    set_done();
    return;
  }
  PLAYER& g = gatherer();
  if ((flags & ACTION_STARTED) == 0) {
    // Cleared before planning, so that finding it set on a later update means the ball was
    // launched after this gather began.
    g.link.set_ball_flag_a(0);
    plan_gather();
    // The test relies on the numeric order of the states. Holding lies outside the range, since by
    // then the carrier is the gatherer himself.
    flags |= ACTION_STARTED;
  } else if (state >= GATHER_DETOUR && state <= GATHER_PLAYING &&
             (ball.has_carrier() || g.link.get_ball_flag_a())) {
    // Taken, or launched again.
    abort_gather();
    return;
  }
  float t = 0.0f;
  switch (state) {
    case GATHER_OUT_OF_REACH: {
      const VECTOR_3D b = ball_position();
      if (inside_field(b) || (gather_flags & GATHER_ANYWHERE) != 0) run_to_point(g, b, g.speed_class[2], 1, b);
      // The run toward the ball is a single tick's request; the action does not stay to plan
      // again.
      set_done();
      return;
    }
    case GATHER_DETOUR: {
      // Beyond 4 m from the detour point he sprints, from 4 m to 2 m he slows to a jog, and within
      // 2 m he turns to the ball with a new estimate and clip.
      const float d2 = horizontal_sq(detour_point - g.kinematics.position);
      if (d2 > DETOUR_SPRINT_SQ) {
        run_to_point(g, detour_point, g.speed_class[3], 0, ball_position());
      } else if (d2 > DETOUR_DONE_SQ) {
        run_to_point(g, detour_point, g.speed_class[1], 0, ball_position());
      } else {
        VECTOR_3D d = gather_point - g.kinematics.position;
        d.y = 0.0f;
        estimate_arrival(d);
        choose_pickup(d);
        state = GATHER_APPROACH;
      }
      return;
    }
    case GATHER_APPROACH: {
      // Out of reach in the time planned: a little longer each time, within the tick.
      while (!steer(1, t, 0, 0)) {
        t += LENGTHENING;
        if (!(t <= GATHER_LONGEST_APPROACH)) {
          abort_gather();
          return;
        }
        set_target(gather_point, hand_offset, t);
      }
      g.arrival_time = t;
      if (t < catch_duration) {
        g.set_animation(catch_anim, 0.0f, 0, 1);
        // Ends as the hands reach the ball; a time left of nothing ends it this tick.
        const float dt = frame_time();
        // The rate stretches or squeezes the clip to the time left: 0.9 s of clip with 0.75 s to
        // go plays at 1.2.
        g.anim_state.set_rate(clip_length(catch_anim) / (t > dt ? t : dt));
        state = GATHER_PLAYING;
      }
      return;
    }
    case GATHER_PLAYING:
      // No later arrival is tried here, because the clip already runs at a rate set for this one.
      if (!steer(1, t, 2, 0)) {
        abort_gather();
        return;
      }
      g.arrival_time = t;
      return;
    case GATHER_HOLDING:
      // While the follow-on clip plays with the ball in hand, only a human player's steering is
      // acted on, and not while the animation drives him.
      if (!g.is_human_controlled() || g.is_animation_driven() || g.steering_requested == 0) return;
      {
        const float wanted = heading_between(g.kinematics.position, g.steering_point);
        const VECTOR_3D d = g.steering_point - g.kinematics.position;
        // When a turn-about starts it takes over the movement, so the gather must finish at once
        // and not steer against it.
        if (start_turn_about(g, wanted, horizontal_sq(d), g.get_speed(), 0, true)) {
          state = GATHER_FINISHED;
          set_done();
          return;
        }
        turn_toward(g, wanted);
        lay_velocity(g, g.get_speed());
      }
      return;
    default:
      return;
  }
}

// Runs at the end of a pickup clip. He gets the ball only if nobody has it and it was not launched
// again, but the follow-on clip plays in both cases; the action is not marked done until that clip
// ends.
void GATHER_BALL_ACTION::gather(float overshoot, int32_t follow_on) {
  PLAYER& g = gatherer();
  if (ball.has_carrier() || g.link.get_ball_flag_a()) {
    state = GATHER_FINISHED;
  } else {
    ball.give_to_player(g, overshoot);
    state = GATHER_HOLDING;
  }
  clamp_to_sprint(g);
  g.clear_move_request();
  g.set_animation(follow_on, 0.0f, 0, 1);
}

// Ends the action and carries his present speed into the run cycle, which begins at the given
// start so that his stride follows on from the clip before.
void GATHER_BALL_ACTION::run_on(int32_t cycle, float start) {
  PLAYER& g = gatherer();
  set_done();
  g.set_animation(cycle, start, 1, 1);
  lay_velocity(g, g.get_speed());
}

void GATHER_BALL_ACTION::anim_ended(float overshoot) {
  PLAYER& g = gatherer();
  if (state == GATHER_OUT_OF_REACH || state == GATHER_DETOUR) {
    continue_after_anim(g);
    return;
  }
  // The ended clip, not the state, picks the branch, so a pickup that abort_gather left to finish
  // still gets its proper follow-on.
  const int32_t ended = g.anim_state.get_anim();
  switch (ended) {
    case 268:
    case 270:
      gather(overshoot, ended + 1);
      // Applies to 269 or 271, which gather has just started.
      g.anim_state.set_rate(FIRST_RATE);
      return;
    case 272:
    case 274:
    case 276:
      gather(overshoot, ended + 1);
      return;
    case 278:
      // The heading is noted and the move flagged before the turning follow-on starts; the end of
      // 279 clears the flag and folds the turn into his heading.
      g.motion_flags |= MOTION_OTHER_MOVE;
      g.animated_heading = wrap_loop(g.kinematics.heading);
      gather(overshoot, 279);
      return;
    case 269:
    case 271:
    case 314:
      g.motion_flags &= ~MOTION_OTHER_MOVE;
      set_done();
      g.set_animation(g.choose_idle_animation(), 0.0f, 1, 1);
      lay_velocity(g, g.get_speed());
      return;
    case 273:
    case 275:
    case 277:
      for (const BALL_CLIP_FOLLOW_ON& on : PICKUP_RUN_ONS) {
        if (on.ended == ended) run_on(on.follow_on, on.start);
      }
      return;
    case 279:
      // Turned about with the ball: the turn is folded first and he runs on at run speed.
      g.motion_flags &= ~MOTION_OTHER_MOVE;
      g.fold_animation_turn();
      lay_velocity(g, g.speed_class[2]);
      set_done();
      // This clip takes its run-on by position, not by a search for the ended clip, so the fourth
      // entry of the table must stay the one for 279.
      g.set_animation(PICKUP_RUN_ONS[3].follow_on, PICKUP_RUN_ONS[3].start, 0, 1);
      return;
    // A dive never makes him the carrier. If the ball is still free it leaves with his own
    // horizontal velocity and 2 m/s upward, and the grounding is recorded; if not, he only slides
    // on into the next clip.
    case GATHER_DIVE_CLIP: {
      g.motion_flags |= MOTION_OTHER_MOVE;
      g.animated_heading = wrap_loop(g.kinematics.heading);
      g.clear_move_request();
      state = GATHER_FINISHED;
      for (int32_t region : DIVE_MUD_REGIONS) presentation_seam().set_kit_region_state(g.appearance, region, MUDDY);
      if (!ball.has_carrier() && !g.link.get_ball_flag_a()) {
        VECTOR_3D v;
        g.get_velocity(v);
        ball.launch_with_velocity_xyz(v.x, DIVE_LIFT, v.z, overshoot, SPIN_RECEIVE_PASS, DIVE_KNOCK_QUALITY, &g);
        // previous_holder is read after the launch, so the order of these two calls matters.
        actions_world_seam().set_grounding(ball.previous_holder);
      }
      g.set_animation(GATHER_DIVE_CLIP + 1, 0.0f, 0, 1);
      return;
    }
    default:
      // Below his slowest speed class he is blended into the waiting clip; at or above it he goes
      // on with the clip that suits his movement.
      if (g.get_speed() < g.speed_class[0]) {
        request_blend(g, FALLBACK_BLEND);
        g.set_animation(WAIT_START, 0.0f, 0, 1);
      } else {
        g.set_animation(g.choose_idle_animation(), 0.0f, 1, 1);
      }
      return;
  }
}
