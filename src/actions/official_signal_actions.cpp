/*
 * Plays the officials' clips and moves a touch judge along his line by chaining them. For signals
 * and flags, update starts a clip once and anim_ended recognises it, marks the action done and
 * picks what follows. The touchline run is a state machine split in two: step_along_touchline
 * starts step-offs and pull-ups and sets their bits, and OFFICIAL_SIGNAL_595::anim_ended swaps
 * stepping off for running or clears pulling up. The bits live in the world seam and so outlast
 * any one action, which is why the rest pose and the flags clear them when they break in.
 */
#include "actions/official_signal_actions.h"

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "animation/end_predictors.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr float SIGNAL_BLEND = 0.15f;
constexpr int32_t REST = 594;
constexpr int32_t STEP_OFF_TO_PLUS = 595;  // toward the clip's +x
constexpr int32_t STEP_OFF_TO_MINUS = 596;
// The numbers cross: 595 leads to loop 598 and pull-up 599, while 596 leads to loop 597 and
// pull-up 600.
constexpr int32_t LOOP_AFTER_596 = 597;
constexpr int32_t LOOP_AFTER_595 = 598;
constexpr int32_t PULL_UP_AFTER_598 = 599;
constexpr int32_t PULL_UP_AFTER_597 = 600;
constexpr int32_t FLAG_RAISE = 602;
constexpr int32_t FLAG_HOLD = 603;
constexpr int32_t FLAG_LOWER = 604;

// The officials' ends are kept in the order 595, 596, 599, 600, 597, 598.
const VECTOR_3D& official_end(int32_t clip) {
  static constexpr int32_t order[6] = {595, 596, 599, 600, 597, 598};
  for (int32_t i = 0; i < 6; ++i) {
    if (order[i] == clip) return derived_anim_tables.official_ends[i];
  }
  // A clip outside the list counts as not moving, so its predicted end is the current x.
  return ZERO_VECTOR;
}
float bearing_597() { return derived_anim_tables.official_bearings[0]; }
float bearing_598() { return derived_anim_tables.official_bearings[1]; }

// The pitch x that a clip's displacement gives to a person with the heading.
float x_turned(const VECTOR_3D& e, float a) { return e.x * std::cos(a) + e.z * std::sin(a); }

// A z of exactly 0 counts as the negative touchline.
bool on_positive_touchline(const PERSON& p) { return p.kinematics.position.z > 0.0f; }

int32_t judge_bits(const PERSON& p) { return actions_world_seam().judge_state(p); }
void set_judge_bits(PERSON& p, int32_t bits) { actions_world_seam().set_judge_state(p, bits); }
// Only the three moving bits go; other judge bits are kept.
void clear_moving_bits(PERSON& p) { set_judge_bits(p, judge_bits(p) & ~JUDGE_MOVING_BITS); }

void start_clip(PERSON& p, int32_t clip) { p.set_animation(clip, 0.0f, 0, 1); }

// Subtracts the loop clip's own bearing, so that its travel lies along the touchline: a bearing of
// 0.2 on the positive side gives 1.571 - 0.2 = 1.371.
float run_heading_after_596(bool positive) {
  return wrap_angle(positive ? -bearing_597() + LOCO_HALF_PI : -bearing_597() - LOCO_HALF_PI);
}
float run_heading_after_595(bool positive) {
  return wrap_angle(positive ? -bearing_598() - LOCO_HALF_PI : -bearing_598() + LOCO_HALF_PI);
}

}  // namespace

// Expects a wrapped heading, since a full turn of 6.28 would count as facing -z. With side 1
// awarded, heading 0 plays 575 and heading 3.14 plays 576; side -1, for no awarded team, is
// treated like side 0.
int32_t referee_pair_clip(int32_t first_clip, int32_t awarded_side, float heading) {
  const bool faces_minus_z = std::fabs(heading) > LOCO_HALF_PI;
  return (awarded_side == 1) != faces_minus_z ? first_clip : first_clip + 1;
}

template <int32_t CLIP, int32_t KIND, bool PAIR>
void REFEREE_SIGNAL_ACTION<CLIP, KIND, PAIR>::update() {
  // The clip is chosen from the heading when the signal starts, so turning later does not switch
  // it to the mirror.
  if ((flags & ACTION_STARTED) != 0) return;
  PERSON& p = *player;
  int32_t clip = CLIP;
  if (PAIR) {
    const int32_t team = actions_world_seam().decision_awarded_team();
    // Only 0 and 1 may reach team_at; any other value means no side.
    const int32_t side = team == 0 || team == 1 ? team_at(team).side : -1;
    clip = referee_pair_clip(CLIP, side, p.kinematics.heading);
  }
  if (p.anim_state.get_anim() == clip) return;
  stop_animated_move(p);
  request_blend(p, SIGNAL_BLEND);
  start_clip(p, clip);
  flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
}

template <int32_t CLIP, int32_t KIND, bool PAIR>
void REFEREE_SIGNAL_ACTION<CLIP, KIND, PAIR>::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  // If some other clip ends, it is replayed and the action stays open.
  int32_t next = ended;
  if (ended == CLIP || (PAIR && ended == CLIP + 1)) {
    set_done();
    next = STANCE_EMPTY_HANDED;
  }
  request_blend(p, SIGNAL_BLEND);
  start_clip(p, next);
}

// The member bodies are in this source file, so each alias in the header needs an instantiation
// here with the same arguments, or its users fail to link.
template struct REFEREE_SIGNAL_ACTION<575, OFFICIAL_SIGNAL_575_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<577, OFFICIAL_SIGNAL_577_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<579, OFFICIAL_SIGNAL_579_KIND, false>;
template struct REFEREE_SIGNAL_ACTION<582, OFFICIAL_SIGNAL_582_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<584, OFFICIAL_SIGNAL_584_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<586, OFFICIAL_SIGNAL_586_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<588, OFFICIAL_SIGNAL_588_KIND, false>;
template struct REFEREE_SIGNAL_ACTION<589, OFFICIAL_SIGNAL_589_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<591, OFFICIAL_SIGNAL_591_KIND, true>;
template struct REFEREE_SIGNAL_ACTION<593, OFFICIAL_SIGNAL_593_KIND, false>;

void OFFICIAL_SIGNAL_594::update() {
  set_done();
  PERSON& p = *player;
  if (p.anim_state.get_anim() == REST) return;
  stop_animated_move(p);
  start_clip(p, REST);
  // A stepping or pulling-up bit left set would make step_along_touchline return early and wait
  // for a clip that no longer plays.
  clear_moving_bits(p);
}

void OFFICIAL_SIGNAL_594::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == REST) set_done();
  // Restarting the ended clip makes the rest pose loop.
  start_clip(p, ended);
}

template <int32_t KIND>
int32_t JUDGE_FLAG_ACTION<KIND>::clip() const {
  // KIND is fixed per instantiation, so arm matters only for the 605 kind.
  if (KIND == OFFICIAL_SIGNAL_601_KIND) return 601;
  if (KIND == OFFICIAL_SIGNAL_607_KIND) return 607;
  return arm == 0 ? 606 : 605;
}

template <int32_t KIND>
void JUDGE_FLAG_ACTION<KIND>::update() {
  PERSON& p = *player;
  // Leaves a flag clip that is already playing to run on instead of restarting it.
  if ((flags & ACTION_STARTED) != 0 || p.anim_state.get_anim() == clip()) return;
  stop_animated_move(p);
  start_clip(p, clip());
  flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
  clear_moving_bits(p);
}

template <int32_t KIND>
void JUDGE_FLAG_ACTION<KIND>::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == clip()) {
    set_done();
    start_clip(p, REST);
    return;
  }
  start_clip(p, ended);
}

template struct JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_601_KIND>;
template struct JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_607_KIND>;
template struct JUDGE_FLAG_ACTION<OFFICIAL_SIGNAL_605_KIND>;

// Moves flag_step from 0 to 1 and from 2 to 3; anim_ended makes it 2 when the raise ends. A pass
// during the raise therefore lowers the flag only afterwards, if the ball still has that state.
void OFFICIAL_SIGNAL_602::update() {
  PERSON& p = *player;
  if (flag_step == 0 && p.anim_state.get_anim() != FLAG_RAISE) {
    stop_animated_move(p);
    start_clip(p, FLAG_RAISE);
    flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
    clear_moving_bits(p);
    flag_step = 1;
  }
  if (flag_step == 2 && ball.has_state(BALL_PASSED)) {
    start_clip(p, FLAG_LOWER);
    flag_step = 3;
    flags = (flags | ACTION_STARTED) & ~ACTION_DONE;
  }
}

void OFFICIAL_SIGNAL_602::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  if (ended == FLAG_RAISE) {
    flag_step = 2;
    start_clip(p, FLAG_HOLD);
  } else if (ended == FLAG_LOWER) {
    // flag_step stays 3, so a further update of this action starts nothing.
    flags = (flags | ACTION_DONE) & ~ACTION_STARTED;
    start_clip(p, REST);
  } else {
    // The hold clip loops here until update sees the pass.
    start_clip(p, ended);
  }
}

// Takes a step-off only if it ends short of the target or, at most, level with it. If both clips
// moved 1 unit, a judge at x 10 with positive z would take 596 for target 12 (11 <= 12), 595 for
// target 8 (9 > 8) and neither for 10.5. On the other touchline he faces the opposite way, so the
// comparisons swap.
int32_t judge_step_off(float x, float z, float body_scale, float target_x) {
  const bool positive = z > 0.0f;
  // A judge facing the pitch, whatever his actual heading.
  const float facing = positive ? LOCO_PI : 0.0f;
  const float p595 = x + body_scale * x_turned(official_end(STEP_OFF_TO_PLUS), facing);
  const float p596 = x + body_scale * x_turned(official_end(STEP_OFF_TO_MINUS), facing);
  if (positive) {
    if (p596 <= target_x) return STEP_OFF_TO_MINUS;
    if (p595 > target_x) return STEP_OFF_TO_PLUS;
  } else {
    if (p596 > target_x) return STEP_OFF_TO_MINUS;
    if (p595 <= target_x) return STEP_OFF_TO_PLUS;
  }
  return 0;
}

bool step_along_touchline(PERSON& judge, const VECTOR_3D& target) {
  const int32_t bits = judge_bits(judge);
  // A step-off or pull-up must play out; returning true keeps the caller from marking the action
  // done.
  if ((bits & (JUDGE_STEPPING_OFF | JUDGE_PULLING_UP)) != 0) return true;
  const float x = judge.kinematics.position.x;
  const float t = target.x;
  const bool positive = on_positive_touchline(judge);
  if ((bits & JUDGE_RUNNING) == 0) {
    const int32_t step = judge_step_off(x, judge.kinematics.position.z, judge.body_scale, t);
    if (step == 0) return false;
    if (judge.anim_state.get_anim() != step) {
      stop_animated_move(judge);
      start_clip(judge, step);
      set_judge_bits(judge, bits | JUDGE_STEPPING_OFF);
    }
    return true;
  }
  // The loop being played tells which way he runs and so which pull-up fits.
  const int32_t playing = judge.anim_state.get_anim();
  int32_t pull_up = 0;
  float turn = 0.0f;
  if (playing == LOOP_AFTER_596) {
    pull_up = PULL_UP_AFTER_597;
    // The run's plain direction along x, without the loop's bearing that his heading contains.
    turn = positive ? LOCO_HALF_PI : -LOCO_HALF_PI;
  } else if (playing == LOOP_AFTER_595) {
    pull_up = PULL_UP_AFTER_598;
    turn = positive ? -LOCO_HALF_PI : LOCO_HALF_PI;
  } else {
    return true;
  }
  const float pu = x + judge.body_scale * x_turned(official_end(pull_up), turn);
  const float h = judge.kinematics.heading;
  // A positive heading means running toward +x. He pulls up on the first tick when the clip would
  // carry him past the target: at x 20 with a pull-up of 3 and target 22.5, 23 > 22.5 starts it.
  if ((h > 0.0f && pu > t) || (h <= 0.0f && pu < t)) {
    stop_animated_move(judge);
    set_judge_bits(judge, (bits & ~JUDGE_RUNNING) | JUDGE_PULLING_UP);
    start_clip(judge, pull_up);
  }
  return true;
}

void OFFICIAL_SIGNAL_595::update() {
  // A target within one step-off both ways leaves nothing to do: done, so that later orders win.
  if (!step_along_touchline(*player, target)) set_done();
}

void OFFICIAL_SIGNAL_595::anim_ended(float) {
  PERSON& p = *player;
  const int32_t ended = p.anim_state.get_anim();
  const bool positive = on_positive_touchline(p);
  const int32_t bits = judge_bits(p);
  int32_t next = ended;
  switch (ended) {
    case STEP_OFF_TO_PLUS:
      set_done();
      p.kinematics.heading = run_heading_after_595(positive);
      // Swapping the bits lets the next update test for a pull-up, which it skips while stepping
      // off is set.
      set_judge_bits(p, (bits & ~JUDGE_STEPPING_OFF) | JUDGE_RUNNING);
      next = LOOP_AFTER_595;
      break;
    case STEP_OFF_TO_MINUS:
      set_done();
      p.kinematics.heading = run_heading_after_596(positive);
      set_judge_bits(p, (bits & ~JUDGE_STEPPING_OFF) | JUDGE_RUNNING);
      next = LOOP_AFTER_596;
      break;
    case LOOP_AFTER_596:
      set_done();
      // Set again on every pass, so a changed heading cannot carry him off the line for longer
      // than one loop.
      p.kinematics.heading = run_heading_after_596(positive);
      break;
    case LOOP_AFTER_595:
      set_done();
      p.kinematics.heading = run_heading_after_595(positive);
      break;
    case PULL_UP_AFTER_598:
    case PULL_UP_AFTER_597:
      set_done();
      // Turns him back to the pitch: pi on the positive touchline, 0 on the other.
      p.kinematics.heading = positive ? LOCO_PI : 0.0f;
      set_judge_bits(p, bits & ~JUDGE_PULLING_UP);
      next = REST;
      break;
    default: break;
  }
  stop_animated_move(p);
  start_clip(p, next);
}
