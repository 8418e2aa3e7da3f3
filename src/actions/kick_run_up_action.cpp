/*
 * Lines a kicker up with his kick and then strikes the place kick at goal. The match phase picks
 * the kind of run-up; for the stepping kinds the kick placement returns a code, the code picks a
 * sidestep clip, and update turns the kicker by the share of that clip played. When a step clip
 * ends, anim_ended counts it and marks the turn finished after the last one; a finished code from
 * the placement then settles the run-up. Progress is kept in the shared run_up_ variables, because
 * the run-up action is done after every update. The goal kick launches the ball only when its
 * strike clip ends.
 */
#include "actions/kick_run_up_action.h"

#include <cmath>

#include "actions/action_phases.h"
#include "actions/kick_actions.h"
#include "actions/locomotion.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/player_placement.h"

namespace {

constexpr float SIXTY_DEGREES = 1.0471976f;
constexpr float QUICK_BLEND = 0.01f;
constexpr float SETTLE_BLEND = 0.1f;
constexpr float STEP_RATE = 1.5f;
constexpr float GOAL_STEP_RATE = 2.0f;
constexpr int32_t WAIT_LOOP = 341;
constexpr int32_t DROP_OUT_LOOP = 354;
constexpr int32_t TOUCH_KICK_LOOP = 363;
constexpr int32_t WALK_CYCLE = 2;
constexpr int32_t PLACE_KICK = 342;
constexpr int32_t PLACE_KICK_MIRRORED = 346;
constexpr int32_t PLACE_KICK_EFFECT = 6;

enum RUN_UP_KIND { RUN_UP_NONE, RUN_UP_KICK_OFF, RUN_UP_AT_GOAL, RUN_UP_DROP_OUT, RUN_UP_DROP_OUT_SET_UP, RUN_UP_TOUCH };

RUN_UP_KIND run_up_kind(int32_t phase) {
  switch (phase) {
    case ACTION_PHASE_KICK_OFF: return RUN_UP_KICK_OFF;
    case ACTION_PHASE_GOAL_KICK:
    case ACTION_PHASE_CONVERSION_KICK: return RUN_UP_AT_GOAL;
    case ACTION_PHASE_RESTART_KICK: return RUN_UP_DROP_OUT;
    // No stepping in this phase: the kicker holds a loop and faces the aim. The drop-out that
    // sidesteps belongs to the restart phase above.
    case ACTION_PHASE_DROP_OUT_KICK: return RUN_UP_DROP_OUT_SET_UP;
    case ACTION_PHASE_FREE_KICK_TOUCH_KICK:
    case ACTION_PHASE_PENALTY_TOUCH_KICK: return RUN_UP_TOUCH;
    default: return RUN_UP_NONE;
  }
}

bool is_full_step(int32_t code) { return code == RUN_UP_FULL_TO_LARGER || code == RUN_UP_FULL_TO_SMALLER; }
bool is_small_step(int32_t code) { return code == RUN_UP_SMALL_TO_LARGER || code == RUN_UP_SMALL_TO_SMALLER; }

// The share of the step clip played, 0 before it starts.
float step_fraction(const PERSON& p, int32_t clip) {
  if (p.anim_state.get_anim() != clip) return 0.0f;
  // A clip without length counts as fully played, which avoids the division by zero and gives the
  // whole step's turn.
  const float length = anim_get_end_time(clip);
  return length > 0.0f ? p.anim_state.get_time() / length : 1.0f;
}

void keep_playing(PERSON& p, int32_t clip) {
  // Called on every update, so the clip is set only when another one is playing; setting it each
  // time would hold the loop at its first frame.
  if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
}

void finish_run_up(PERSON& p, float blend) {
  // The turn's target becomes the new run_up_aim, so headings worked out from it afterwards start
  // where this turn ended. Count and index go back to 0 together, because update multiplies the
  // step turn by the index.
  run_up_state = RUN_UP_TURN_FINISHED;
  run_up_aim = run_up_turn_target;
  run_up_step_count = 0;
  run_up_step_index = 0;
  p.clear_move_request();
  if (blend > 0.0f) request_blend(p, blend);
}

void face_kick(PLAYER& p) { p.face_direction(kick_state.aim); }

}  // namespace

// Codes count from 1 and the tables from 0, so code 2 reads entry 1: at goal that is clip 331 for
// a footed kicker and 329 for the other, while a kick-off gives 329 for both. The range check
// keeps a waiting or finished code from indexing outside the tables.
int32_t run_up_step_clip(int32_t phase_id, int32_t code, bool footed) {
  if (code < RUN_UP_FULL_TO_LARGER || code > RUN_UP_SMALL_TO_SMALLER) return 0;
  const int32_t i = code - 1;
  static constexpr int32_t kick_off[4] = {330, 329, 336, 335};
  static constexpr int32_t at_goal_footed[4] = {330, 331, 336, 337};
  static constexpr int32_t at_goal_other[4] = {332, 329, 338, 335};
  static constexpr int32_t drop_out[4] = {334, 333, 340, 339};
  switch (run_up_kind(phase_id)) {
    case RUN_UP_KICK_OFF: return kick_off[i];
    case RUN_UP_AT_GOAL: return footed ? at_goal_footed[i] : at_goal_other[i];
    case RUN_UP_DROP_OUT: return drop_out[i];
    default: return 0;
  }
}

// The three follow-throughs sit directly behind their strike clip. From 342 a forecast success
// gives 343, a forecast miss 344 and a human 345; from 346 they are 347, 348 and 349. The forecast
// is ignored for a human.
int32_t goal_kick_follow_through(bool footed, bool human, bool predicted_success) {
  const int32_t base = footed ? PLACE_KICK : PLACE_KICK_MIRRORED;
  if (human) return base + 3;
  return predicted_success ? base + 1 : base + 2;
}

void KICK_RUN_UP_ACTION::update() {
  set_done();
  PLAYER* kicker = player->as_team_player();
  if (kicker == nullptr) return;
  PLAYER& p = *kicker;
  KICK_STATE& k = kick_state;
  const int32_t phase = match_seam().phase_id();
  const bool footed = kicks_with_loaded_clips(p);
  // Stays -1 for the kinds that never ask the placement, so the settling test at the end cannot
  // fire for them.
  int32_t code = -1;
  switch (run_up_kind(phase)) {
    case RUN_UP_KICK_OFF:
    case RUN_UP_DROP_OUT: {
      const bool kick_off = run_up_kind(phase) == RUN_UP_KICK_OFF;
      code = p.move_to_kick_spot(k.spot_offset, k.spot, k.aim, 0.0f);
      const int32_t clip = run_up_step_clip(phase, code, footed);
      if (is_full_step(code)) {
        // Whole steps done plus the share of the running one: index 1 with the clip half played
        // turns him 1.5 step turns from run_up_aim. The heading does not jump between steps, since
        // index 0 fully played and index 1 just started both give 1.
        const float steps = static_cast<float>(run_up_step_index) + step_fraction(p, clip);
        p.kinematics.heading = wrap_angle(run_up_aim + run_up_step_turn * steps);
        if (p.anim_state.get_anim() != clip) {
          if (kick_off && code == RUN_UP_FULL_TO_SMALLER) request_blend(p, QUICK_BLEND);
          p.set_animation(clip, 0.0f, 0, 1);
          p.anim_state.set_rate(STEP_RATE);
          flags |= ACTION_STARTED;
          run_up_state = code;
        }
      } else if (is_small_step(code)) {
        if (kick_off) {
          // A small step at kick-off spreads the turn left between run_up_aim and the kick's aim
          // over the clip, so he faces the aim when it ends. The drop-out's small step leaves the
          // heading alone.
          const float toward = angle_difference(std::atan2(k.aim.x, k.aim.z), run_up_aim);
          p.kinematics.heading = wrap_angle(run_up_aim + toward * step_fraction(p, clip));
        }
        if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
        run_up_state = code;
      } else if (run_up_state == RUN_UP_AIMING) {
        keep_playing(p, kick_off ? WAIT_LOOP : DROP_OUT_LOOP);
      }
      break;
    }
    case RUN_UP_AT_GOAL: {
      // A kicker at goal stands 60 degrees off the line of his steps, to one side or the other by
      // foot. The same offset goes to the placement and into the heading below, and the two must
      // agree.
      const float offset = footed ? SIXTY_DEGREES : -SIXTY_DEGREES;
      code = p.move_to_kick_spot(k.spot_offset, k.spot, k.aim, offset);
      const int32_t clip = run_up_step_clip(phase, code, footed);
      if (is_full_step(code)) {
        const float steps = static_cast<float>(run_up_step_index) + step_fraction(p, clip);
        p.kinematics.heading = wrap_angle(run_up_aim + run_up_step_turn * steps + offset);
        if (p.anim_state.get_anim() != clip) {
          request_blend(p, QUICK_BLEND);
          p.set_animation(clip, 0.0f, 0, 1);
          p.anim_state.set_rate(STEP_RATE);
          run_up_state = code;
        }
      } else if (is_small_step(code)) {
        if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
        run_up_state = code;
      } else if (run_up_state == RUN_UP_AIMING && p.anim_state.get_anim() != WAIT_LOOP) {
        // The clip is tested in the condition above, so the blend is requested once, as the
        // waiting loop starts, and not on every update.
        request_blend(p, SETTLE_BLEND);
        p.set_animation(WAIT_LOOP, 0.0f, 0, 1);
      }
      break;
    }
    case RUN_UP_DROP_OUT_SET_UP:
      keep_playing(p, DROP_OUT_LOOP);
      face_kick(p);
      break;
    case RUN_UP_TOUCH:
      keep_playing(p, TOUCH_KICK_LOOP);
      face_kick(p);
      break;
    case RUN_UP_NONE: break;
  }
  if (code == RUN_UP_TURN_FINISHED) {
    run_up_state = RUN_UP_SETTLE;
    request_blend(p, SETTLE_BLEND);
  }
}

void KICK_RUN_UP_ACTION::anim_ended(float) {
  PERSON& p = *player;
  const int32_t phase = match_seam().phase_id();
  // Copied before the switch because finish_run_up overwrites run_up_state, while the rate must
  // still follow the step that has just ended.
  const int32_t c = run_up_state;
  float rate = 1.0f;
  const auto count_step = [&p] {
    ++run_up_step_index;
    p.kinematics.set_velocity(ZERO_VECTOR);
    return run_up_step_index >= run_up_step_count;
  };
  switch (run_up_kind(phase)) {
    case RUN_UP_KICK_OFF:
      if (is_full_step(c) || is_small_step(c)) {
        if (count_step()) finish_run_up(p, QUICK_BLEND);
        if (is_full_step(c)) rate = STEP_RATE;
      }
      break;
    case RUN_UP_AT_GOAL:
      if (is_full_step(c)) {
        if (count_step()) finish_run_up(p, SETTLE_BLEND);
        // Repeated full steps at goal run at 2; only the first, started from update, runs at 1.5.
        rate = GOAL_STEP_RATE;
      } else if (is_small_step(c)) {
        p.kinematics.set_velocity(ZERO_VECTOR);
        finish_run_up(p, SETTLE_BLEND);
        rate = STEP_RATE;
      }
      break;
    case RUN_UP_DROP_OUT:
      if (is_full_step(c)) {
        if (count_step()) finish_run_up(p, 0.0f);
        rate = STEP_RATE;
      } else if (is_small_step(c)) {
        p.kinematics.set_velocity(ZERO_VECTOR);
        finish_run_up(p, 0.0f);
      }
      break;
    default: break;
  }
  // By default the clip that ended plays again, which is how a turn of several steps repeats its
  // sidestep. The touch kick and the drop-out set-up go back to their own loops whatever was
  // playing.
  int32_t next = p.anim_state.get_anim();
  if (run_up_kind(phase) == RUN_UP_TOUCH) next = TOUCH_KICK_LOOP;
  if (run_up_kind(phase) == RUN_UP_DROP_OUT_SET_UP) next = DROP_OUT_LOOP;
  p.set_animation(next, 0.0f, 0, 1);
  p.anim_state.set_rate(rate);
}

void GOAL_KICK_ACTION::update() {
  // Without this guard the next update would find the follow-through playing instead of the strike
  // clip and start the kick again.
  if ((flags & ACTION_STARTED) != 0) return;
  PERSON& p = *player;
  const int32_t clip = kicks_with_loaded_clips(p) ? PLACE_KICK : PLACE_KICK_MIRRORED;
  if (p.anim_state.get_anim() != clip) p.set_animation(clip, 0.0f, 0, 1);
  flags |= ACTION_STARTED;
}

void GOAL_KICK_ACTION::anim_ended(float overshoot) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == PLACE_KICK || ended == PLACE_KICK_MIRRORED) {
    KICK_STATE& k = kick_state;
    PLAYER* kicker = p.as_team_player();
    const bool human = kicker != nullptr && kicker->is_human_controlled();
    // The foot is read from the clip that was played, so the follow-through matches the strike.
    // Only a human's launch goes through kick_launch_with_error.
    const int32_t follow = goal_kick_follow_through(ended == PLACE_KICK, human, k.predicted_success != 0);
    if (human) kick_launch_with_error(k.launch_velocity);
    VECTOR_3D wind;
    match_seam().wind_vector(wind);
    ball.launch_with_curve(k.curve, wind.x, wind.y, wind.z, k.launch_velocity, overshoot, GOAL_KICK_ACTION_KIND,
                           kicking_rating(p), kicker);
    ball_services().play_effect(PLACE_KICK_EFFECT);
    p.set_animation(follow, 0.0f, 0, 1);
    return;
  }
  if ((ended >= PLACE_KICK + 1 && ended <= PLACE_KICK + 3) ||
      (ended >= PLACE_KICK_MIRRORED + 1 && ended <= PLACE_KICK_MIRRORED + 3)) {
    set_done();
    // The clip's turn is folded in before the heading is read, so that he jogs off along the
    // heading left after the fold.
    p.fold_animation_turn();
    p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * p.get_jog_speed());
    p.set_animation(WALK_CYCLE, 0.0f, 0, 1);
    return;
  }
  p.set_animation(ended, 0.0f, 0, 1);
}
