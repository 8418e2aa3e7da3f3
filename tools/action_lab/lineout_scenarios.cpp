// The lineout: each scenario scripts the lineout record the lineout phases would keep (the
// touchline, the phase, the maul's places), gives the thrower, jumpers and lifters the actions those
// phases would give, and prints the jumpers' flags and the ball's road with what the actions do.
#include <cmath>
#include <cstdio>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/lineout_actions.h"
#include "actions/locomotion.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/team.h"

namespace {

constexpr int32_t PHASE_LINEOUT_CONTEST = 35;
constexpr float LINE_X = 10.0f;
// The lineout on the negative-z touchline: its thrower on the line, its jumpers 5 to 10 m in.
constexpr float TOUCHLINE_Z = -35.0f;
// These are indexes into team 0's players. The two lifters stand 1 m either side of the jumper,
// slot 3 nearer the touchline and slot 5 further in.
constexpr int32_t THROWER = 1;
constexpr int32_t JUMPER = 4;
constexpr int32_t FRONT_LIFTER = 3;
constexpr int32_t BACK_LIFTER = 5;
constexpr int32_t RECEIVER = 8;
// The lineout maul's places from its push body (x along the play, z across).
const VECTOR_3D MAUL_PLACES_AT[MAUL_PLACES] = {
    {0.0f, 0.0f, 0.0f}, {-0.6f, 0.0f, 0.45f}, {-0.6f, 0.0f, -0.45f}, {-1.3f, 0.0f, 0.0f}, {-1.7f, 0.0f, 0.6f}, {-1.7f, 0.0f, -0.6f}};

// Height is left out on purpose for the lifters' distance, as the jumper may be off the ground
// when it is measured.
float flat_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// -1 stands for nobody's action kind here, so a player without an action compares unequal to the
// lineout kinds.
int32_t kind_of(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }

void print_flags(const char* scenario, const PLAYER& j) {
  std::printf("%s: phase %d touchline %d jumper team %d slot %d flags a %d b %d c %d\n", scenario, lab.phase,
              lab.lineout_touchline, j.team_index, j.slot, j.link.get_lift_flag_a() ? 1 : 0,
              j.link.get_lift_flag_b() ? 1 : 0, j.link.get_lift_flag_c() ? 1 : 0);
}

// A null jumper means the set-up failed, and scenarios return on it. Null lifters mean an unlifted
// jump, which give_lineout_actions and run_lineout both read from here.
struct LINEOUT_SET_UP {
  PLAYER* thrower = nullptr;
  PLAYER* jumper = nullptr;
  PLAYER* lifters[2] = {};
};

// The thrower with the ball on the touchline facing in, linked to the jumper at the distance in
// (side 0 faces along +x until he turns to the line), lifted ones with a lifter either side.
LINEOUT_SET_UP set_up_lineout(float in_from_touch, bool lifted) {
  LINEOUT_SET_UP s;
  // Has to come first: clear empties the lists of people and zeroes the phase, the touchline and
  // the maul places that are scripted below. Anything a scenario scripts itself, such as
  // contest_active, must likewise be set after this function.
  lab.clear();
  if (!lab.set_up_teams()) {
    // The failed check is already recorded here, so the scenario only has to leave when it sees
    // the null jumper.
    lab.expect(false, "the tree's user team files load");
    return s;
  }
  lab.phase = PHASE_LINEOUT_CONTEST;
  lab.lineout_touchline = 0;
  // The lab's array has six entries, so MAUL_PLACES may not grow past that without it.
  for (int i = 0; i < MAUL_PLACES; ++i) lab.lineout_maul_shape[i] = MAUL_PLACES_AT[i];
  s.thrower = &lab.add_player(0, THROWER, VECTOR_3D(LINE_X, 0.0f, TOUCHLINE_Z - 0.3f), 0.0f);
  // For 7 m in from touch this gives z = -35 + 7 = -28, with the front lifter at -29 and the back
  // one at -27.
  const float z = TOUCHLINE_Z + in_from_touch;
  s.jumper = &lab.add_player(0, JUMPER, VECTOR_3D(LINE_X, 0.0f, z), LOCO_HALF_PI);
  if (lifted) {
    s.lifters[0] = &lab.add_player(0, FRONT_LIFTER, VECTOR_3D(LINE_X, 0.0f, z - 1.0f), LOCO_HALF_PI);
    s.lifters[1] = &lab.add_player(0, BACK_LIFTER, VECTOR_3D(LINE_X, 0.0f, z + 1.0f), LOCO_HALF_PI);
  }
  s.thrower->link.partner = s.jumper;
  // The flag is the opposite of lifted: 1 for a jumper who goes up alone, 0 for one with lifters.
  // lineout_decoy has to set it again when it changes the thrower's target.
  s.thrower->link.set_jump_flag(lifted ? 0 : 1);
  ball.give_to_player(*s.thrower, 0.0f);
  return s;
}

// Offers the actions ahead of the first tick. The mode goes to the jumper alone; the lifters' last
// argument tells front (1) from back (0).
void give_lineout_actions(const LINEOUT_SET_UP& s, int32_t mode) {
  const bool lifted = s.lifters[0] != nullptr;
  s.thrower->push_action(LINEOUT_THROW_ACTION(s.thrower, 1000, s.jumper));
  s.jumper->push_action(LINEOUT_JUMP_ACTION(s.jumper, 1000, 0, lifted ? 1 : 0, mode));
  if (lifted) {
    s.lifters[0]->push_action(LINEOUT_LIFT_ACTION(s.lifters[0], 1000, s.jumper, 1));
    s.lifters[1]->push_action(LINEOUT_LIFT_ACTION(s.lifters[1], 1000, s.jumper, 0));
  }
}

// The clips whose end counts as the top of a jump. run_lineout takes the next number as the catch
// clip, so 397 is measured against the first frame of 398; a clip added here must have its catch
// directly after it.
bool is_rise(int32_t clip) { return clip == 397 || clip == 403 || clip == 409 || clip == 413 || clip == 417 || clip == 427; }

// What the lineout watch saw: the gap between the ball and the hands as the rise ends, the
// lifters' clips and rates on locking, and the ball's holder at the end.
struct LINEOUT_WATCH {
  // The -1 values mean not seen yet. The loop tests them to record just the first event of a kind,
  // and expect_met fails on a gap that was never measured.
  float hands_gap = -1.0f;
  float ball_gap = -1.0f;
  int32_t top_clip = -1;
  int32_t after_top = -1;
  int32_t lock_clips[2] = {-1, -1};
  float lock_rates[2] = {};
  float jumper_rate_at_lock = 0.0f;
  int32_t lifter_outcomes[2] = {-1, -1};
  int ticks = 0;
};

// Runs the lineout for up to the seconds, or until the jumper and lifters are done with their
// actions.
LINEOUT_WATCH run_lineout(const char* scenario, const LINEOUT_SET_UP& s, float seconds) {
  LINEOUT_WATCH w;
  PLAYER& j = *s.jumper;
  int32_t last_clip = -1;
  int32_t lifter_last[2] = {-1, -1};
  for (int tick = 1; tick <= ticks_for(seconds); ++tick) {
    // Where his hands and the ball will be when this tick ends the rise: the catch clip's first
    // frame where he will stand, and the ball along its flight.
    const int32_t before = j.anim_state.get_anim();
    // Clip time left divided by the rate gives seconds. With 0.02 left at rate 2 the rise has 0.01
    // s to go and ends within a 1/60 s tick; at rate 1 it has 0.02 s and does not.
    const float left = (anim_get_end_time(before) - j.anim_state.get_time()) / j.anim_state.rate;
    VECTOR_3D hands[3];
    VECTOR_3D ball_then;
    // Worked out before the tick because afterwards it is too late: the jumper is in his next clip
    // and the ball may already be in his hands.
    if (is_rise(before) && left <= lab.dt) {
      // The last of the three is the bone the ball and both hands are measured against.
      const int32_t bones[3] = {13, 17, 18};
      VECTOR_3D v;
      j.get_velocity(v);
      for (int b = 0; b < 3; ++b) {
        // The offset comes in the body's own frame, so it is turned by his heading before being
        // added to the place his velocity will have carried him to.
        VECTOR_3D o = j.clip_bone_offset(before + 1, bones[b], 0.0f);
        o.rotate_y(j.get_heading());
        hands[b] = j.kinematics.position + v * left + o;
      }
      // A carried ball is taken where it is now; a loose one is followed along its flight to the
      // moment the rise ends.
      ball_then = ball.has_carrier() ? *ball.get_position() : ball.position_at(left);
    }
    lab.tick();
    w.ticks = tick;
    const int32_t now = j.anim_state.get_anim();
    // The test on top_clip limits this to the first rise, so a later jump cannot overwrite the
    // measurement.
    if (is_rise(before) && now != before && w.top_clip < 0) {
      w.top_clip = before;
      w.after_top = now;
      // The worse hand counts: distances of 0.10 and 0.25 give a gap of 0.25.
      w.hands_gap = std::fmax(distance(hands[0], hands[2]), distance(hands[1], hands[2]));
      w.ball_gap = distance(ball_then, hands[2]);
      std::printf("%s: the rise %d ends on tick %d into %d; hands %.3f m from the ball bone, the ball %.3f m from it\n",
                  scenario, before, tick, now, w.hands_gap, w.ball_gap);
      print_flags(scenario, j);
    }
    last_clip = now;
    for (int k = 0; k < 2; ++k) {
      PLAYER* l = s.lifters[k];
      if (l == nullptr) continue;
      const int32_t clip = l->anim_state.get_anim();
      // The first clip in this range is taken as the lock and the next different one as the
      // outcome, so a front lifter going from 446 to 448 has lock 446 and outcome 448. Clips after
      // that are not recorded.
      if (clip >= 436 && clip <= 455 && lifter_last[k] != clip) {
        if (w.lock_clips[k] < 0) {
          w.lock_clips[k] = clip;
          w.lock_rates[k] = l->anim_state.rate;
          // One field serves both lifters and is written at each lock. If they lock on different
          // ticks, it holds the jumper's rate at the later one.
          w.jumper_rate_at_lock = j.anim_state.rate;
          std::printf("%s: lifter slot %d locks in clip %d at rate %.3f (jumper %.3f), %.2f m from the jumper\n", scenario,
                      l->slot, clip, l->anim_state.rate, j.anim_state.rate,
                      flat_distance(l->kinematics.position, j.kinematics.position));
        } else if (w.lifter_outcomes[k] < 0) {
          w.lifter_outcomes[k] = clip;
          std::printf("%s: lifter slot %d plays %d\n", scenario, l->slot, clip);
        }
      }
      lifter_last[k] = clip;
    }
    bool busy = kind_of(j) == LINEOUT_JUMP_ACTION_KIND;
    for (PLAYER* l : s.lifters) busy = busy || (l != nullptr && kind_of(*l) == LINEOUT_LIFT_ACTION_KIND);
    // Having no actions left is not enough: the top must have been seen too. A jumper who never
    // rises therefore runs on to the time limit.
    if (!busy && w.top_clip >= 0) break;
  }
  (void)last_clip;
  print_flags(scenario, j);
  std::printf("%s: the ball is %s; the jumper in clip %d at (%.2f, %.2f, %.2f)\n", scenario,
              ball.holder == &j ? "the jumper's" : (ball.holder != nullptr ? "held by another" : "loose"),
              j.anim_state.get_anim(), j.kinematics.position.x, j.kinematics.position.y, j.kinematics.position.z);
  return w;
}

void expect_met(const char* scenario, const LINEOUT_WATCH& w) {
  lab.expect(w.top_clip >= 0, "%s: the jumper reaches the top of his jump", scenario);
  // Both gaps need the lower bound as well, since the unmeasured -1 would otherwise pass as less
  // than 0.3.
  lab.expect(w.hands_gap >= 0.0f && w.hands_gap < 0.3f && w.ball_gap >= 0.0f && w.ball_gap < 0.3f,
             "%s: hands and ball within 0.3 m at the catch test (hands %.3f, ball %.3f)", scenario, w.hands_gap, w.ball_gap);
}

// The unused float is there because the functions share one signature in the table at the end.
void lineout_unlifted(float) {
  const LINEOUT_SET_UP s = set_up_lineout(6.0f, false);
  if (s.jumper == nullptr) return;
  give_lineout_actions(s, JUMP_CATCH);
  const LINEOUT_WATCH w = run_lineout("lineout_unlifted", s, 6.0f);
  expect_met("lineout_unlifted", w);
  lab.expect(w.top_clip == 397 && (w.after_top == 398 || w.after_top == 400), "lineout_unlifted: the far side's jump 396-397 (%d)",
             w.top_clip);
  lab.expect(kind_of(*s.jumper) != LINEOUT_JUMP_ACTION_KIND, "lineout_unlifted: the jump ends");
  // The jump action being over does not show that he is down, so his height is checked separately,
  // to within 1 cm.
  lab.expect(std::fabs(s.jumper->kinematics.position.y) < 0.01f, "lineout_unlifted: he lands (%.3f m up)",
             s.jumper->kinematics.position.y);
}

void lineout_lifted(float) {
  const LINEOUT_SET_UP s = set_up_lineout(7.0f, true);
  if (s.jumper == nullptr) return;
  give_lineout_actions(s, JUMP_CATCH);
  const LINEOUT_WATCH w = run_lineout("lineout_lifted", s, 6.0f);
  expect_met("lineout_lifted", w);
  lab.expect(w.top_clip == 417, "lineout_lifted: the lifted jump 416-417 (%d)", w.top_clip);
  lab.expect(w.lock_clips[0] == 446 && w.lock_clips[1] == 451, "lineout_lifted: the lifters lock in 446 and 451 (%d, %d)",
             w.lock_clips[0], w.lock_clips[1]);
  for (int k = 0; k < 2; ++k) {
    // The rate is compared with a small tolerance because it is a product of floats. At a jumper's
    // rate of 1.2 the lifters should run at 0.97 x 1.2 = 1.164.
    lab.expect(std::fabs(w.lock_rates[k] - LIFTER_RATE_SHARE * w.jumper_rate_at_lock) < 1e-4f,
               "lineout_lifted: lifter %d locked at 0.97 x the jumper's rate (%.3f, %.3f)", k, w.lock_rates[k],
               w.jumper_rate_at_lock);
  }
}

void lineout_decoy(float) {
  const LINEOUT_SET_UP s = set_up_lineout(7.0f, true);
  if (s.jumper == nullptr) return;
  // The throw goes to a jumper further in; the lifted one is the decoy.
  PLAYER& real = lab.add_player(0, 6, VECTOR_3D(LINE_X, 0.0f, TOUCHLINE_Z + 11.0f), LOCO_HALF_PI);
  // The set-up linked the thrower to the lifted jumper, so the link and the jump flag are both
  // redirected here. The actions are pushed by hand because give_lineout_actions would throw to
  // the decoy.
  s.thrower->link.partner = &real;
  s.thrower->link.set_jump_flag(1);
  s.thrower->push_action(LINEOUT_THROW_ACTION(s.thrower, 1000, &real));
  real.push_action(LINEOUT_JUMP_ACTION(&real, 1000, 0, 0, JUMP_CATCH));
  s.jumper->push_action(LINEOUT_JUMP_ACTION(s.jumper, 1000, 0, 1, JUMP_DECOY));
  s.lifters[0]->push_action(LINEOUT_LIFT_ACTION(s.lifters[0], 1000, s.jumper, 1));
  s.lifters[1]->push_action(LINEOUT_LIFT_ACTION(s.lifters[1], 1000, s.jumper, 0));
  // One tick is run alone so that the flag can be checked straight after the actions first run;
  // run_lineout then carries on from the second tick and counts it as its first.
  lab.tick();
  print_flags("lineout_decoy", *s.jumper);
  lab.expect(s.jumper->link.get_lift_flag_a(), "lineout_decoy: flag a at once");
  const LINEOUT_WATCH w = run_lineout("lineout_decoy", s, 6.0f);
  lab.expect(w.lifter_outcomes[0] == 449 && w.lifter_outcomes[1] == 454,
             "lineout_decoy: the lifters' miss clips 449 and 454 (%d, %d)", w.lifter_outcomes[0], w.lifter_outcomes[1]);
  lab.expect(ball.holder != s.jumper, "lineout_decoy: the decoy never has the ball");
}

void lineout_maul(float) {
  const LINEOUT_SET_UP s = set_up_lineout(7.0f, true);
  if (s.jumper == nullptr) return;
  // Set after set_up_lineout, whose clear puts it back to 0.
  lab.contest_active = 1;
  give_lineout_actions(s, JUMP_CATCH_FOR_MAUL);
  const LINEOUT_WATCH w = run_lineout("lineout_maul", s, 6.0f);
  const CONTEST_GROUP& group = teams[0].contest_group;
  std::printf("lineout_maul: the group has %d bound, %d binders under way; places 0-2: %d %d %d\n", group.member_count,
              group.binders_under_way, group.members[0] != nullptr ? group.members[0]->slot : -1,
              group.members[1] != nullptr ? group.members[1]->slot : -1, group.members[2] != nullptr ? group.members[2]->slot : -1);
  // The checks below all follow from a catch, so without one the scenario fails once and stops
  // instead of adding failures with the same cause.
  if (ball.holder != s.jumper) {
    lab.expect(false, "lineout_maul: the jumper catches the ball");
    return;
  }
  lab.expect(s.jumper->link.get_lift_flag_c(), "lineout_maul: flag c");
  // Bound by the place each one's clip ends on: the front for the jumper, slots 1 and 2 for the
  // front and the back lifter, in their maul clips.
  lab.expect(group.member_count == 3 && group.is_member(s.jumper) && group.is_member(s.lifters[0]) &&
                 group.is_member(s.lifters[1]),
             "lineout_maul: the jumper and both lifters bound (%d)", group.member_count);
  lab.expect(w.lifter_outcomes[0] == 448 && w.lifter_outcomes[1] == 453,
             "lineout_maul: the lifters' maul clips 448 and 453, binding at slots 1 and 2 (%d, %d)", w.lifter_outcomes[0],
             w.lifter_outcomes[1]);
  lab.expect(s.jumper->anim_state.get_anim() == 564, "lineout_maul: the jumper holds the ball in 564 (%d)",
             s.jumper->anim_state.get_anim());
}

void lineout_tap(float) {
  const LINEOUT_SET_UP s = set_up_lineout(6.0f, false);
  if (s.jumper == nullptr) return;
  // The receiver stands at x = 7, level with the jumper's z of -29, and becomes the jumper's
  // partner, as the thrower's partner is the jumper.
  PLAYER& half = lab.add_player(0, RECEIVER, VECTOR_3D(LINE_X - 3.0f, 0.0f, TOUCHLINE_Z + 6.0f), LOCO_HALF_PI);
  s.jumper->link.partner = &half;
  s.jumper->link.counter = 0;
  give_lineout_actions(s, JUMP_TAP_DOWN);
  const LINEOUT_WATCH w = run_lineout("lineout_tap", s, 6.0f);
  lab.expect(w.top_clip == 413 && w.after_top == 414, "lineout_tap: the far side's tap 412-413 lands in 414 (%d, %d)",
             w.top_clip, w.after_top);
  // Either result is accepted; the ball's road is checked only when flag b shows that he reached
  // it.
  lab.expect(s.jumper->link.get_lift_flag_b() || s.jumper->link.get_lift_flag_a(), "lineout_tap: flag b on a tap, a on a miss");
  if (s.jumper->link.get_lift_flag_b()) {
    // Both halves are needed: the holder alone would also pass if he had never touched the ball.
    lab.expect(ball.holder != s.jumper && ball.previous_holder == s.jumper, "lineout_tap: the tap sends the ball on");
  }
}

void lineout_never(float) {
  const LINEOUT_SET_UP s = set_up_lineout(6.0f, false);
  if (s.jumper == nullptr) return;
  // No thrower: a ball sent straight up from the touchline never comes across to his line.
  ball.launch_with_velocity(VECTOR_3D(0.0f, 5.0f, 0.0f), 0.0f, SPIN_LINEOUT_THROW, 100, nullptr);
  s.jumper->kinematics.heading = LOCO_PI;
  s.jumper->push_action(LINEOUT_JUMP_ACTION(s.jumper, 1000, 0, 0, JUMP_CATCH));
  lab.tick();
  // The rate is compared exactly, so a rate only slightly adjusted towards the ball would fail.
  lab.expect(s.jumper->anim_state.get_anim() == 396 && s.jumper->anim_state.rate == 1.0f,
             "lineout_never: he jumps at once at rate 1 (clip %d, rate %.3f)", s.jumper->anim_state.get_anim(),
             s.jumper->anim_state.rate);
  // expect_met is not called on the result, because hands and ball are not meant to meet here. The
  // limit is 4 s, and the next check shows that the action ended by itself within it.
  const LINEOUT_WATCH w = run_lineout("lineout_never", s, 4.0f);
  lab.expect(kind_of(*s.jumper) != LINEOUT_JUMP_ACTION_KIND, "lineout_never: the action ends (%d ticks)", w.ticks);
  lab.expect(s.jumper->link.get_lift_flag_a(), "lineout_never: he misses");
}

}  // namespace

// The table carries no count; the null pair marks its end, so new scenarios go before it.
const SCENARIO lineout_scenarios[] = {
    {"lineout_unlifted", lineout_unlifted}, {"lineout_lifted", lineout_lifted}, {"lineout_decoy", lineout_decoy},
    {"lineout_maul", lineout_maul},         {"lineout_tap", lineout_tap},       {"lineout_never", lineout_never},
    {nullptr, nullptr},
};
