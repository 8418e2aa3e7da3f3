/*
 * Brings a player to a loose ball and gives it to him, either on the run or waiting on a spot
 * beneath its fall. The running catch tests clips until one puts the hands on the ball's predicted
 * path within his speed and acceleration limits, then steers him there state by state. The waiting
 * catch works backwards from the falling ball to a spot and facing, moves him there and holds
 * until the clip must start. In both, update leads up to the catch clip, whose rate is set to end
 * it as the ball arrives, and anim_ended settles the catch and starts the follow-on. Both rely on
 * the shared ball's predicted flight, so a carrier appearing on the way makes them give up.
 */
#include "actions/catch_actions.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "actions/actions_world_seam.h"
#include "actions/ball_action_clips.h"
#include "actions/ball_action_steps.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

using namespace ball_action;

constexpr float PI = 3.1415927f;
constexpr float DEGREES_45 = 0.7853982f;
constexpr float DEGREES_135 = 2.3561945f;
// A component at or beyond this cannot be squared into a finite size.
const float UNREACHABLE = std::sqrt(FLT_MAX);
constexpr float OWN_LIMITS_FROM = 1.8f;
constexpr float TOUCHLINE_Z = 34.5f;
constexpr float FAR_APPROACH_SQ = 225.0f;
constexpr float APPROACH_TIME = 1.5f;
constexpr float NO_ARRIVAL = 100.0f;
constexpr float CLIP_NEAR_END = 0.15f;
constexpr float FALLBACK_BLEND = 0.3f;
constexpr float BOUNCED_LOW_APEX = 5.0f;
constexpr float HIGH_APEX = 6.0f;
constexpr int32_t CATCH_EFFECT = 4;
constexpr int32_t HIGH_CATCH_EFFECT = 5;
constexpr int32_t PASS_OUT_OF_CATCH = 8;
constexpr int32_t CATCH_PREDICTOR_FIRST = 9;
constexpr int32_t CATCH_PREDICTOR_SECOND = 8;
constexpr int32_t CONTESTED_CANDIDATE = 20;
constexpr int32_t STANCE_IDLE_WITH_BALL = 1;
constexpr float REACH_STEP = 0.2f;
constexpr float REACH_READY_WITHIN = 0.01f;
constexpr float SPOT_STOP = 0.05f;
constexpr float SPOT_TURN_STEP = 0.15f;
constexpr float SPOT_SHIFT = 0.5f;
constexpr float SPOT_CONTEST_SQ = 9.0f;
constexpr float OPPONENT_SPEED = 8.0f;
constexpr float IDLE_BLEND = 0.2f;
// The referee's decision type of a mark: the catcher stays to take it.
constexpr int32_t MARK_DECISION = 11;

bool has_root_motion(int32_t clip) { return animation_seam().clip_has_root_motion(clip) != 0; }

// 0 to 100, in whole numbers.
int32_t percent_roll() { return random_int() * 100 / RANDOM_MAX; }

int32_t catch_rating(const PLAYER& p) { return static_cast<int32_t>(p.attributes.awareness_rating); }

// Heading strictly between 0 and pi.
bool heading_in_upper_half(float h) { return h > 0.0f && h < PI; }

// From 232 to 266 the even clips are catches and the odd one after each is its follow-on, which
// catch_moment starts as ended + 1. So 240 is a catch and 241 is not.
bool is_catch_clip(int32_t clip) {
  return clip == CATCH_AND_PASS_CLIP || clip == CATCH_AND_PASS_MIRRORED_CLIP ||
         (clip >= 232 && clip <= 266 && clip % 2 == 0);
}

}  // namespace

// The index is not checked, so a caller must rule out the -1 of catch_index_of first.
CATCH_CANDIDATE catch_candidate(int32_t i, float body_scale) {
  const ANIM_END_PREDICTOR& p = derived_anim_tables.catches.predictors[i];
  CATCH_CANDIDATE c;
  c.clip = p.animation;
  p.get_scaled_end_offset(c.offset, body_scale);
  c.length = clip_length(p.animation);
  return c;
}

CATCH_CANDIDATE catch_pass_candidate(int32_t i, float body_scale) {
  const ANIM_END_PREDICTOR& p = catch_pass_predictor_at(i);
  CATCH_CANDIDATE c;
  c.clip = p.animation;
  p.get_scaled_end_offset(c.offset, body_scale);
  c.length = clip_length(p.animation);
  return c;
}

// Indices 0 to 5 are the waiting catches, 6 to 23 the even clips from 232 to 266, and 24 and 25
// the last two. Clip 240 gives 6 + 8 / 2 = 10, and 260 gives 20, the index used for a contested
// catch. The order must match the predictor table.
int32_t catch_index_of(int32_t clip) {
  switch (clip) {
    case 217: return 0;
    case 220: return 1;
    case 223: return 2;
    case 226: return 3;
    case 228: return 4;
    case 230: return 5;
    case 280: return 24;
    case 284: return 25;
    default: break;
  }
  if (clip >= 232 && clip <= 266 && clip % 2 == 0) return 6 + (clip - 232) / 2;
  return -1;
}

// ---- CATCH_ACTION -------------------------------------------------------------------------------

VECTOR_3D CATCH_ACTION::hand_offset() const {
  const float scale = player->body_scale;
  // The two catch-and-pass clips are tested first because their offsets come from a separate
  // predictor table. A clip found in neither place gives a default vector.
  if (catch_anim == CATCH_AND_PASS_CLIP) return catch_pass_candidate(0, scale).offset;
  if (catch_anim == CATCH_AND_PASS_MIRRORED_CLIP) return catch_pass_candidate(1, scale).offset;
  const int32_t i = catch_index_of(catch_anim);
  return i >= 0 ? catch_candidate(i, scale).offset : VECTOR_3D();
}

VECTOR_3D CATCH_ACTION::contact_point() const { return target_point + approach_vector; }

// Only a ball last held by the other team can be awkward. With a rating of 70, rolls of 71 and up
// are. Each call rolls again, so choose_catch asks once and uses that answer for the whole list.
bool CATCH_ACTION::roll_awkward() const {
  const PLAYER& c = catcher();
  const PLAYER* last = ball.previous_holder;
  return last != nullptr && last->team_index != c.team_index && percent_roll() > catch_rating(c);
}

// With 1.8 s or more to go his own limits hold; nearer than that they are loosened. With a cap of
// 8 and 1 s to go, a team-mate's ball allows 14 and another one 10. A ball with no previous holder
// counts as another's.
void CATCH_ACTION::catch_limits(float t, float& speed_limit, float& acceleration_limit) const {
  const PLAYER& c = catcher();
  speed_limit = c.speed_cap;
  acceleration_limit = c.acceleration_limit;
  if (t >= OWN_LIMITS_FROM) return;
  const PLAYER* last = ball.previous_holder;
  // A team-mate's ball comes where it was meant to; anyone else's has to be chased.
  if (last != nullptr && last->team_index == c.team_index) {
    speed_limit += 6.0f;
    acceleration_limit += 10.0f;
  } else {
    speed_limit += 2.0f;
    acceleration_limit += 3.0f;
  }
}

// Lists clips in order of preference, as the caller takes the first that can be reached. The tests
// go from special to general: a slow arrival hides the bounce, a low bounce hides the height, and
// only then does the bearing b count. A bearing of 2.5 radians under a normal flight tries 238,
// 256, 250, 234 and 236, and -2.5 uses the opposite set.
CATCH_CANDIDATE_LIST CATCH_ACTION::list_catch_candidates(int32_t gait_class, float b, bool awkward) {
  const auto list = [](std::initializer_list<int32_t> clips, int32_t fallback) {
    CATCH_CANDIDATE_LIST l;
    for (int32_t clip : clips) l.clips[l.count++] = clip;
    l.fallback = fallback;
    return l;
  };
  const float apex = ball.get_apex_height();
  if (gait_class == 1) return list({260, 232}, 4);
  if (ball.has_state(BALL_BOUNCED) && apex < BOUNCED_LOW_APEX) return list({266, 264, 262}, 4);
  if (apex > HIGH_APEX) return list({254, 234, 236}, 6);
  if (b < -DEGREES_135) return awkward ? list({258, 240, 252}, 6) : list({240, 258, 252, 234, 236}, 6);
  if (b > DEGREES_135) return awkward ? list({256, 238, 250}, 6) : list({238, 256, 250, 234, 236}, 6);
  if (b > DEGREES_45) return awkward ? list({246, 242, 238, 250}, 6) : list({238, 242, 250, 234, 236}, 6);
  if (b < -DEGREES_45) return awkward ? list({248, 244, 240, 252}, 6) : list({240, 244, 252, 234, 236}, 6);
  return awkward ? list({260, 234, 236}, 6) : list({234, 236}, 6);
}

// Finds when the ball is at this clip's hand height, then checks whether a constant acceleration
// could bring the player to that point in that time. The outputs are written only on success, so a
// failed candidate leaves the caller's values alone.
bool CATCH_ACTION::try_catch_candidate(int32_t index, VECTOR_3D& point, float& time) const {
  const PLAYER& c = catcher();
  const CATCH_CANDIDATE candidate = catch_candidate(index, c.body_scale);
  const float t = ball.time_to_height(candidate.offset.y);
  // The tests are written as negated comparisons so that a NaN from the flight or the division by
  // time is refused as well.
  if (!(t > 0.0f)) return false;
  const VECTOR_3D p = ball.position_at(t);
  VECTOR_3D v;
  c.get_velocity(v);
  const VECTOR_3D a = required_acceleration(p, c.kinematics.position, v, t);
  float speed_limit = 0.0f;
  float acceleration_limit = 0.0f;
  catch_limits(t, speed_limit, acceleration_limit);
  if (!(std::fabs(a.x) < UNREACHABLE) || !(std::fabs(a.z) < UNREACHABLE)) return false;
  if (!(acceleration_limit * acceleration_limit > horizontal_sq(a))) return false;
  // The velocity he would arrive with: 4 m/s with 2 m/s² over 1.5 s gives 7 m/s. It must be below
  // the speed limit even when the acceleration is within bounds.
  const VECTOR_3D w(v.x + a.x * t, 0.0f, v.z + a.z * t);
  if (!(speed_limit * speed_limit > horizontal_sq(w))) return false;
  // A second on along the arrival velocity must still be between the touchlines.
  if (!(std::fabs(p.z + w.z) < TOUCHLINE_Z)) return false;
  point = p;
  time = t;
  return true;
}

// Works in two passes. A rough meeting from the intercept table gives the arrival speed and
// bearing, which select the clip list; each clip is then tested at its own hand height, and that
// result sets the real target. False leaves the state and clip unchosen.
bool CATCH_ACTION::choose_catch() {
  PLAYER& c = catcher();
  BALL_INTERCEPT_TABLE& arrivals = ball_intercept_table;
  // The table has to be refreshed before its arrivals are read, or they would belong to an earlier
  // flight.
  arrivals.refresh();
  float t = 0.0f;
  if (arrivals.is_reachable(CATCH_PREDICTOR_FIRST)) {
    t = arrivals.time_to(CATCH_PREDICTOR_FIRST);
  } else if (arrivals.is_reachable(CATCH_PREDICTOR_SECOND)) {
    t = arrivals.time_to(CATCH_PREDICTOR_SECOND);
  } else {
    return false;
  }
  const VECTOR_3D p = ball.position_at(t);
  VECTOR_3D v;
  c.get_velocity(v);
  const VECTOR_3D d(p.x - c.kinematics.position.x, 0.0f, p.z - c.kinematics.position.z);
  const VECTOR_3D a = required_acceleration(p, c.kinematics.position, v, t);
  const VECTOR_3D vf(v.x + a.x * t, 0.0f, v.z + a.z * t);
  const float arrival_speed = std::sqrt(horizontal_sq(vf));
  const float run = c.speed_class[2];

  int32_t gait_class = 1;
  float rate = 1.0f;
  if (arrival_speed > c.speed_cap) {
    if (d.x < 1.0f && d.z < 1.0f && c.get_speed() < 1.0f) {
      gait_class = 1;
      rate = 1.0f;
    } else {
      gait_class = 3;
      rate = c.speed_cap / run;
    }
  } else {
    float phase = 0.0f;
    // The call also writes rate. Cycle 4 becomes class 2, cycles 6 and 8 become class 3, and the
    // rest keep class 1. For cycle 8 the rate is scaled again by his speed cap over his run speed.
    const int32_t cycle = gait_table.pick_run_cycle(arrival_speed, c.body_scale, 0, rate, phase);
    if (cycle == 4) {
      gait_class = 2;
    } else if (cycle == 6) {
      gait_class = 3;
    } else if (cycle == 8) {
      gait_class = 3;
      rate *= c.speed_cap / run;
    }
  }
  // Angle between his arrival direction and the line from the meeting point back to the ball. Near
  // 0 he runs at the ball; beyond 135 degrees either way it comes from behind him.
  const float b = angle_difference(heading_between(p, ball_position()), std::atan2(vf.x, vf.z));

  const CATCH_CANDIDATE_LIST candidates = list_catch_candidates(gait_class, b, roll_awkward());
  fallback_anim = candidates.fallback;
  int32_t winner = -1;
  VECTOR_3D point;
  float time = 0.0f;
  for (int32_t k = 0; k < candidates.count && winner < 0; ++k) {
    const int32_t index = catch_index_of(candidates.clips[k]);
    if (try_catch_candidate(index, point, time)) winner = index;
  }
  if (winner < 0) return false;

  stop_animated_move(c);
  if (time >= APPROACH_TIME) {
    state = CATCH_APPROACH;
  } else {
    state = CATCH_FINAL_APPROACH;
    if (c.get_speed() < c.speed_class[0] && !has_root_motion(c.anim_state.anim)) {
      c.set_animation(CATCH_WAIT_CLIP, 0.0f, 0, 1);
    }
  }
  const CATCH_CANDIDATE chosen = catch_candidate(winner, c.body_scale);
  catch_anim = chosen.clip;
  // In class 2 the rate is relative to speed_class[1], so it is converted to the run speed. A rate
  // of 1.1 with speeds 4 and 6 gives 0.73, and a 1.1 s clip then counts as 1.5 s. This length
  // decides when the clip starts; its playing rate is set at that moment.
  const float played_at = gait_class == 2 ? rate * (c.speed_class[1] / run) : rate;
  catch_duration = chosen.length / played_at;
  set_target(point, chosen.offset, time);
  return true;
}

// Swaps the chosen catch for one that leads into a pass, but only if the required acceleration is
// within his own limit. Otherwise it returns with the earlier clip and target untouched.
void CATCH_ACTION::try_catch_and_pass() {
  PLAYER& c = catcher();
  const bool upper = heading_in_upper_half(c.get_heading());
  // Index 1 is the mirrored clip. It is taken when group membership and an upper-half heading are
  // both true or both false; update uses the same test to choose between 213 and 210.
  const int32_t i = (in_group_a(c) && upper) || (!in_group_a(c) && !upper) ? 1 : 0;
  const CATCH_CANDIDATE candidate = catch_pass_candidate(i, c.body_scale);
  const float t = ball.time_to_height(candidate.offset.y);
  const VECTOR_3D p = ball.position_at(t);
  const VECTOR_3D v = c.kinematics.velocity;
  const VECTOR_3D a = required_acceleration(p, c.kinematics.position, v, t);
  const float limit = c.acceleration_limit;
  if (!(limit * limit > horizontal_sq(a))) return;
  catch_anim = candidate.clip;
  // One tick is taken off the time because this runs after the tick's steer call.
  set_target(p, candidate.offset, t - frame_time());
  const float speed = std::sqrt(horizontal_sq(VECTOR_3D(v.x + a.x * t, 0.0f, v.z + a.z * t)));
  float w = 1.0f;
  float phase = 0.0f;
  const int32_t cycle = gait_table.pick_run_cycle(speed, c.body_scale, 0, w, phase);
  // Cycles 2 and 4 slow the clip, so the catch starts earlier. A 1.4 s clip at w = 1 in cycle 4
  // counts as 2 s.
  const float r = cycle == 2 ? w * 0.45f : cycle == 4 ? w * 0.7f : w;
  catch_duration = candidate.length / r;
}

bool CATCH_ACTION::try_contest_catch() {
  PLAYER& c = catcher();
  const PLAYER* rival = c.get_opponents().catcher;
  if (rival == nullptr || rival->current_action == nullptr || rival->current_action->kind != REACH_CATCH_ACTION_KIND)
    return false;
  // Set only once a rival is seen in his waiting catch, so the roll is made a single time. Until
  // then the question is asked again each tick.
  catch_flags |= CATCH_CONTEST_CONSIDERED;
  // A rating of 80 needs a roll above 40, so better catchers contest more often. A
  // human-controlled player always does.
  const bool bold = percent_roll() > catch_rating(c) / 2 || c.is_human_controlled();
  if (!bold) return false;
  // Contesting makes sense only if the rival is nearer the target; a catcher who is already closer
  // keeps his normal catch.
  if (!(distance_sq_to_target(rival->kinematics.position) < distance_sq_to_target(c.kinematics.position))) return false;
  VECTOR_3D point;
  float time = 0.0f;
  if (!try_catch_candidate(CONTESTED_CANDIDATE, point, time)) return false;
  const CATCH_CANDIDATE contested = catch_candidate(CONTESTED_CANDIDATE, c.body_scale);
  catch_anim = CONTESTED_CATCH_CLIP;
  catch_duration = contested.length;
  set_target(point, contested.offset, time - frame_time());
  return true;
}

// Allows at most one change of catch. A pass request on an unbounced pass comes first and is
// marked as considered even if the swap fails. A contest needs more than one and a half clip
// lengths left: over 1.2 s for a clip of 0.8 s.
void CATCH_ACTION::run_switches(float left) {
  if ((catch_flags & (CATCH_PASS_CONSIDERED | CATCH_CONTESTED)) != 0) return;
  PLAYER& c = catcher();
  if (c.link.counter != 0 && !ball.has_state(BALL_BOUNCED) && ball.has_state(BALL_PASSED)) {
    try_catch_and_pass();
    catch_flags |= CATCH_PASS_CONSIDERED;
    return;
  }
  if (1.5f * catch_duration < left && (catch_flags & CATCH_CONTEST_CONSIDERED) == 0 && try_contest_catch()) {
    catch_flags |= CATCH_CONTESTED;
  }
}

// Called with force when the ball has been taken, and without it when steering fails. Only an
// unforced call during the last 0.15 s lets the catch clip play out; otherwise a playing clip is
// replaced by the fallback and the action ends.
void CATCH_ACTION::abort_catch(bool force) {
  PLAYER& c = catcher();
  if (state == CATCH_PLAYING) {
    if (!(c.anim_state.get_time_left() > CLIP_NEAR_END) && !force) {
      // Nearly over: the clip ends by itself and the catch is still tried.
      state = CATCH_FINISHED;
      return;
    }
    c.set_animation(fallback_anim, 0.0f, 0, 1);
    request_blend(c, FALLBACK_BLEND);
  }
  clamp_to_sprint(c);
  c.clear_move_request();
  c.arrival_time = NO_ARRIVAL;
  state = CATCH_FINISHED;
  set_done();
}

void CATCH_ACTION::update() {
  if (player->as_team_player() == nullptr) {
    set_done();
    return;
  }
  PLAYER& c = catcher();
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    if (!choose_catch()) {
      const VECTOR_3D at = ball_position();
      // With no reachable catch he runs at the ball's present place and the action ends at once.
      // CATCH_FAR is still set because anim_ended then keeps his run clip going.
      run_to_point(c, at, c.speed_class[2], 0, at);
      c.arrival_time = NO_ARRIVAL;
      state = CATCH_FAR;
      set_done();
      return;
    }
    catch_flags = 0;
    // Cleared once at the start, so a counter found later was raised during this catch.
    c.link.counter = 0;
    c.link.partner = nullptr;
    c.link.set_ball_flag_b(0);
  }
  // The states are ordered: all those up to CATCH_PLAYING still chase a free ball, while holding
  // and finished lie beyond. A new state must be placed with that in mind.
  if (state <= CATCH_PLAYING) {
    if (ball.has_carrier() || c.link.get_ball_flag_b()) {
      abort_catch(true);
      return;
    }
    float left = 0.0f;
    switch (state) {
      case CATCH_FAR:
        c.arrival_time = time_left;
        // He keeps running while 15 m or more away with enough time for the clip. After that the
        // target is set again and steering takes over.
        if (distance_sq_to_target(c.kinematics.position) >= FAR_APPROACH_SQ && time_left >= catch_duration) {
          run_to_point(c, target_point, c.speed_class[3], 0, ball_position());
          time_left -= frame_time();
        } else {
          stop_animated_move(c);
          set_target(contact_point(), hand_offset(), time_left);
          if (!steer(0, left, 0, 1)) {
            abort_catch(false);
            return;
          }
          state = CATCH_APPROACH;
        }
        return;
      case CATCH_APPROACH:
        if (!steer(0, left, 0, 0)) {
          abort_catch(false);
          return;
        }
        c.arrival_time = left;
        run_switches(left);
        // The final approach opens one second before the clip is due. A 0.8 s catch enters it with
        // less than 1.8 s left.
        if (left < catch_duration + 1.0f) {
          if (c.get_speed() < c.speed_class[0] && !has_root_motion(c.anim_state.anim)) {
            c.set_animation(CATCH_WAIT_CLIP, 0.0f, 0, 1);
          }
          state = CATCH_FINAL_APPROACH;
        }
        return;
      case CATCH_FINAL_APPROACH:
        if (!steer(1, left, 1, 0)) {
          abort_catch(false);
          return;
        }
        update_run_cycle(c, false);
        c.arrival_time = left;
        run_switches(left);
        // The clip starts on the first tick with less time left than it needs, so it is quickened
        // slightly rather than ending late.
        if (left < catch_duration) {
          c.set_animation(catch_anim, 0.0f, 0, 1);
          // Ends as the ball arrives; a time left of nothing ends it this tick.
          const float dt = frame_time();
          c.anim_state.set_rate(clip_length(catch_anim) / (left > dt ? left : dt));
          state = CATCH_PLAYING;
        }
        return;
      default:
        // He is still steered during the clip, so the hands stay on course for the meeting point
        // until anim_ended settles the catch.
        if (!steer(1, left, 2, 0)) {
          abort_catch(false);
          return;
        }
        c.arrival_time = left;
        return;
    }
  }
  // Only a human-controlled player may break out of the follow-on after a catch. Others stay in it
  // until anim_ended.
  if (state != CATCH_HOLDING || !c.is_human_controlled()) return;
  if (c.steering_requested != 0) {
    const float wanted = heading_between(c.kinematics.position, c.steering_point);
    const VECTOR_3D d = c.steering_point - c.kinematics.position;
    if (start_turn_about(c, wanted, horizontal_sq(d), c.get_speed(), 0, false)) {
      state = CATCH_FINISHED;
      set_done();
      return;
    }
    turn_toward(c, wanted);
  }
  if (c.link.counter != 0) {
    const bool upper = heading_in_upper_half(c.get_heading());
    // The pass clip replaces the follow-on; the ball leaves his hands only when 210 or 213 ends,
    // in pass_moment. Marking the state finished keeps the clip from being restarted each tick.
    const int32_t pass = (in_group_a(c) && upper) || (!in_group_a(c) && !upper) ? 213 : 210;
    request_blend(c, FALLBACK_BLEND);
    c.set_animation(pass, 0.0f, 0, 1);
    state = CATCH_FINISHED;
  }
}

void CATCH_ACTION::catch_moment(float overshoot, int32_t ended) {
  PLAYER& c = catcher();
  // The follow-on plays whether or not the catch holds; resolve_catch decides only if he gets the
  // ball. The trackers are told of the catcher before the ball is handed over.
  const int32_t next = ended + 1;
  if (c.resolve_catch(overshoot, next)) {
    const ACTIONS_WORLD_SEAM& world = actions_world_seam();
    world.kick_tracker_set_catcher(c);
    world.pass_tracker_set_catcher(c);
    ball_services().play_effect(CATCH_EFFECT);
    ball.give_to_player(c, overshoot);
    state = CATCH_HOLDING;
  } else {
    state = CATCH_FINISHED;
  }
  c.clear_move_request();
  clamp_to_sprint(c);
  c.set_animation(next, 0.0f, 0, 1);
}

void CATCH_ACTION::pass_moment(float overshoot, int32_t ended) {
  PLAYER& c = catcher();
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.pass_tracker_note_pass_flags(c, PASS_OUT_OF_CATCH);
  world.pass_tracker_set_player(c);
  // He may have lost the ball during the clip, so it is released only if he still carries it. The
  // follow-through plays either way.
  if (ball.carrier == &c) c.release_ball(overshoot, 0);
  c.set_animation(ended + 1, 0.0f, 0, 1);
}

void CATCH_ACTION::run_out(int32_t cycle, float start, bool fold, float speed) {
  PLAYER& c = catcher();
  set_done();
  lay_velocity(c, speed);
  c.set_animation(cycle, start, fold ? 1 : 0, 1);
}

void CATCH_ACTION::anim_ended(float overshoot) {
  PLAYER& c = catcher();
  if (state == CATCH_FAR) {
    continue_after_anim(c);
    return;
  }
  // The clip that ended decides the next step: a catch is settled, 210 or 213 passes, and a clip
  // in the run-out table leads into a run. These tests come after CATCH_FAR, where a run clip
  // simply carries on.
  const int32_t ended = c.anim_state.get_anim();
  if (is_catch_clip(ended)) {
    catch_moment(overshoot, ended);
    return;
  }
  if (ended == 210 || ended == 213) {
    pass_moment(overshoot, ended);
    return;
  }
  for (const BALL_CLIP_FOLLOW_ON& on : CATCH_RUN_OUTS) {
    if (on.ended == ended) {
      // Clip 233 follows the slow catch 232, so he leaves it at speed_class[0]; the others leave
      // at speed_class[2].
      run_out(on.follow_on, on.start, on.fold != 0, ended == 233 ? c.speed_class[0] : c.speed_class[2]);
      return;
    }
  }
  if (c.get_speed() < c.speed_class[0]) {
    request_blend(c, FALLBACK_BLEND);
    c.set_animation(CATCH_WAIT_CLIP, 0.0f, 0, 1);
  } else {
    c.set_animation(c.choose_idle_animation(), 0.0f, 1, 1);
  }
}

// ---- REACH_CATCH_ACTION -------------------------------------------------------------------------

bool REACH_CATCH_ACTION::choose_spot() {
  // Chooses the clip first, then places the player so that its hands meet the ball. A landing
  // point outside the field and in-goal returns false, and update drops the action.
  PLAYER& c = catcher();
  int32_t candidate = (reach_flags & REACH_VARIANT) != 0 ? 1 : 0;
  const auto fall_to = [&c](int32_t i, float& t, VECTOR_3D& at) {
    const CATCH_CANDIDATE k = catch_candidate(i, c.body_scale);
    t = ball.time_to_height(k.offset.y);
    at = ball.position_at(t);
  };
  float t = 0.0f;
  VECTOR_3D p;
  fall_to(candidate, t, p);
  const int32_t zone = pitch_zone(p);
  if (zone != ZONE_FIELD_OF_PLAY && zone != ZONE_IN_GOAL) return false;
  int32_t rivals = 0;
  // Counts opponents who could cover the distance at 8 m/s before the ball is down: with 2 s to
  // go, those within 16 m.
  const float reach_sq = (OPPONENT_SPEED * t) * (OPPONENT_SPEED * t);
  for (const PLAYER& o : c.get_opponents().players) {
    if (horizontal_sq(o.kinematics.position - p) < reach_sq) ++rivals;
  }
  // Two or more rivals lead to clip index 3 or 4, about evenly. Otherwise index 2 is tried about
  // half the time, and kept only if he stands further toward his attacking end than where that
  // catch would be made.
  if (rivals > 1) {
    candidate = random_int() % 10 > 4 ? 4 : 3;
    fall_to(candidate, t, p);
  } else if (random_int() % 10 > 4) {
    float t2 = 0.0f;
    VECTOR_3D p2;
    fall_to(2, t2, p2);
    const float x = c.kinematics.position.x;
    if (c.side == 0 ? x > p2.x : x < p2.x) {
      candidate = 2;
      t = t2;
      p = p2;
    }
  }
  const VECTOR_3D& v = ball.body.velocity;
  // He faces against the ball's flight: a ball travelling along +x has him looking along -x. The
  // reach is turned to that facing and taken off the meeting point, which gives where his feet
  // belong.
  facing = wrap_heading(std::atan2(v.x, v.z) + PI);
  VECTOR_3D reach = catch_candidate(candidate, c.body_scale).offset;
  reach.rotate_y(facing);
  spot = p - reach;
  spot.y = 0.0f;
  catch_anim = catch_candidate(candidate, c.body_scale).clip;
  time_left = t;
  return true;
}

// Runs while far off, then stops the run, turns to the spot, brakes onto it and last turns to the
// catch facing. It returns false only when he can no longer stop in time, and update then gives
// up.
bool REACH_CATCH_ACTION::move_to_spot() {
  PLAYER& c = catcher();
  KINEMATIC_STATE& k = c.kinematics;
  float s = c.get_speed();
  const VECTOR_3D d(spot.x - k.position.x, 0.0f, spot.z - k.position.z);
  const float d2 = horizontal_sq(d);
  if (std::fabs(d.x) <= SPOT_STOP && std::fabs(d.z) <= SPOT_STOP) {
    if ((reach_flags & REACH_STANDING) == 0) {
      c.set_animation(0, 0.0f, 1, 1);
      k.set_velocity(ZERO_VECTOR);
      reach_flags |= REACH_STANDING;
    }
    // Turns by at most 0.2 radians a tick and snaps when within that. REACH_READY is set on the
    // tick after the snap, once the heading is found in place.
    const float turn = angle_difference(facing, k.heading);
    if (std::fabs(turn) <= REACH_READY_WITHIN) {
      reach_flags |= REACH_READY;
    } else if (std::fabs(turn) <= REACH_STEP) {
      k.heading = facing;
    } else {
      k.heading = wrap_heading(k.heading + (turn > 0.0f ? REACH_STEP : -REACH_STEP));
    }
    return true;
  }
  const float a = c.acceleration_limit;
  const float tt = a > 0.0f ? s / a : 0.0f;
  // Stopping distance at full braking plus 0.2 s of travel. At 6 m/s with a limit of 6 that is 6 -
  // 3 + 1.2 = 4.2 m, so he runs until about 4.6 m away. Tiny thresholds become 1, so a standing
  // player runs only if more than 1 m off.
  const float braking = s * tt - 0.5f * a * tt * tt + 0.2f * s;
  float threshold = 1.2f * braking * braking;
  if (threshold < 0.1f) threshold = 1.0f;
  if (d2 > threshold) {
    run_to_point(c, spot, c.speed_class[3], 0, ball_position());
    reach_flags |= REACH_RUNNING;
    return true;
  }
  if ((reach_flags & REACH_RUNNING) != 0) {
    stop_animated_move(c);
    // Read again because stop_animated_move can change his speed, and the braking below depends on
    // it.
    s = c.get_speed();
    reach_flags &= ~REACH_RUNNING;
  }
  if ((reach_flags & REACH_FACING_SPOT) == 0) {
    const float wanted = std::atan2(d.x, d.z);
    const float turn = angle_difference(wanted, k.heading);
    if (std::fabs(turn) < SPOT_TURN_STEP) {
      k.heading = wrap_heading(wanted);
      reach_flags |= REACH_FACING_SPOT;
    } else {
      k.heading = wrap_heading(k.heading + (turn > 0.0f ? SPOT_TURN_STEP : -SPOT_TURN_STEP));
    }
    change_speed(c, 0.0f);
    return true;
  }
  const PLAYER* rival = c.get_opponents().catcher;
  if (d2 < SPOT_CONTEST_SQ && (reach_flags & REACH_SPOT_MOVED) == 0 && rival != nullptr &&
      horizontal_sq(rival->kinematics.position - spot) < d2) {
    // A rival nearer the spot makes him shift it half a metre along his facing, once. He must then
    // turn to it again, and catch_moment gives no ball to a player whose spot was moved.
    spot += heading_direction(facing) * SPOT_SHIFT;
    reach_flags &= ~REACH_FACING_SPOT;
    reach_flags |= REACH_SPOT_MOVED;
    return true;
  }
  // The even braking that stops him on the spot: 4 m/s with 2 m to go needs 4 m/s². If one tick of
  // it would take more than his whole speed, the stop is impossible.
  const float deceleration = -(s * s) / (2.0f * std::sqrt(d2));
  if (frame_time() * std::fabs(deceleration) > s) return false;
  change_speed(c, deceleration);
  return true;
}

void REACH_CATCH_ACTION::update() {
  if (player->as_team_player() == nullptr) {
    set_done();
    return;
  }
  PLAYER& c = catcher();
  const float dt = frame_time();
  if ((flags & ACTION_STARTED) == 0) {
    flags |= ACTION_STARTED;
    if (!choose_spot()) {
      set_done();
      return;
    }
    c.link.reset();
    // Set at the start so that anim_ended continues his run clips and the first tick near the spot
    // stops the run properly.
    reach_flags |= REACH_RUNNING;
  }
  if ((reach_flags & REACH_CATCH_STARTED) != 0) {
    time_left -= dt;
    return;
  }
  if (!ball.has_carrier() && !c.link.get_ball_flag_b()) {
    const float length = clip_length(catch_anim);
    if ((reach_flags & REACH_READY) != 0) {
      // Once ready he stands still until the time left is shorter than the clip, then starts it.
      if (length > time_left) {
        c.set_animation(catch_anim, 0.0f, 0, 1);
        // Ends as the ball arrives; a time left of nothing ends it this tick.
        c.anim_state.set_rate(length / (time_left > dt ? time_left : dt));
        reach_flags |= REACH_CATCH_STARTED;
      }
      time_left -= dt;
      return;
    }
    // He gives up when less than two thirds of the clip's length remains before he is ready: under
    // 0.8 s for a 1.2 s clip.
    if (move_to_spot() && time_left >= length * (2.0f / 3.0f) && !ball.has_state(BALL_BOUNCED) &&
        !ball.has_carrier()) {
      time_left -= dt;
      return;
    }
  }
  // Too late, bounced, taken, or the spot cannot be reached.
  c.clear_move_request();
  lay_velocity(c, c.get_speed());
  reach_flags |= REACH_CATCH_STARTED;
  set_done();
}

void REACH_CATCH_ACTION::catch_moment(float overshoot, int32_t mark_follow_on, int32_t run_on_follow_on) {
  PLAYER& c = catcher();
  int32_t follow_on = mark_follow_on;
  if (!ball.has_carrier() && (reach_flags & REACH_SPOT_MOVED) == 0) {
    const ACTIONS_WORLD_SEAM& world = actions_world_seam();
    world.kick_tracker_set_catcher(c);
    world.pass_tracker_set_catcher(c);
    ball.give_to_player(c, overshoot);
    ball_services().play_effect(HIGH_CATCH_EFFECT);
    // He runs on only when he has the ball and no mark is pending. Without the ball he keeps the
    // first follow-on, the same as for a mark.
    if (world.pending_decision_type() != MARK_DECISION) follow_on = run_on_follow_on;
  }
  c.clear_move_request();
  lay_velocity(c, c.get_speed());
  reach_flags |= REACH_CATCH_STARTED;
  c.set_animation(follow_on, 0.0f, 0, 1);
}

void REACH_CATCH_ACTION::anim_ended(float overshoot) {
  PLAYER& c = catcher();
  // While he runs to the spot the ended clip is a run clip, so it is continued before any catch
  // clip is looked for.
  if ((reach_flags & REACH_RUNNING) != 0) {
    continue_after_anim(c);
    return;
  }
  const int32_t ended = c.anim_state.get_anim();
  if (ended < 217 || ended > 231) {
    c.set_animation(c.choose_idle_animation(), 0.0f, 0, 1);
    return;
  }
  switch (ended) {
    case 217:
    case 220:
    case 223:
      // These catches have two follow-ons: 217 leads to 218 if he stays or 219 if he runs on. The
      // next three have one, so both arguments are the same.
      catch_moment(overshoot, ended + 1, ended + 2);
      return;
    case 226:
    case 228:
    case 230:
      catch_moment(overshoot, ended + 1, ended + 1);
      return;
    case 218:
    case 221:
    case 224:
      set_done();
      c.set_animation(c.choose_idle_animation(), 0.0f, 1, 1);
      return;
    case 227:
    case 229:
    case 231:
      set_done();
      request_blend(c, IDLE_BLEND);
      c.set_animation(STANCE_IDLE_WITH_BALL, 0.0f, 0, 1);
      return;
    default:
      break;
  }
  // Only 219, 222 and 225 get this far, the running follow-ons of the first three catches.
  for (const BALL_CLIP_FOLLOW_ON& on : REACH_RUN_ONS) {
    if (on.ended != ended) continue;
    // He sets off with the ball as from a standing start, into the run.
    set_done();
    c.set_animation(on.follow_on, on.start, on.fold, 1);
    c.motion_flags |= MOTION_STARTING;
    c.animated_heading = wrap_loop(c.kinematics.heading);
    c.kept_speed = c.speed_class[2];
    return;
  }
  c.set_animation(c.choose_idle_animation(), 0.0f, 0, 1);
}
