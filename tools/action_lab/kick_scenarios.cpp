// The lab's scenarios of the kicks, run-ups, taps, groundings and the officials' signals, on the
// tree's clips and squads: each makes its own offers as a phase or a team's decision would, and
// checks what the actions do with them.
#include <cmath>
#include <vector>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/kick_actions.h"
#include "actions/kick_run_up_action.h"
#include "actions/locomotion.h"
#include "actions/official_signal_actions.h"
#include "actions/tap_kick_action.h"
#include "actions/touchdown_action.h"
#include "animation/end_predictors.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/player_placement.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float PI = 3.1415927f;
// Headings follow std::atan2(x, z), as the conversion scenario computes them: 0 faces +z, HALF_PI
// faces +x and PI faces -z.
constexpr float HALF_PI = 1.5707964f;

// The clips a person plays while the action of the kind is his, and the tick the ball left him.
struct WATCHED {
  // Repeats in a row are folded together: a clip held for fifty ticks is one entry, while a return
  // to an earlier clip adds a new one.
  std::vector<int32_t> clips;
  // Counted from 0 at the start of the watch. It stays -1 when he never holds the ball, as in a
  // kick from the ground, and the landing, aim and spread then keep their defaults.
  int32_t launch_tick = -1;
  // At the launch: where the flight comes down first, the point aimed at and the aim's spread.
  VECTOR_3D landing;
  VECTOR_3D aimed;
  float spread = 0.0f;
  int32_t ticks = 0;
  bool ended = false;
};

// Ticks the lab until the person's current action is gone or of another kind, or until the time is
// up, which leaves ended false. The clip is noted before that test, so after a normal end the last
// entry is the clip that followed the action, such as the run 6.
WATCHED watch_action(PERSON& p, int32_t kind, float seconds) {
  WATCHED w;
  for (int i = 0; i < ticks_for(seconds); ++i) {
    // The holder is read on both sides of the tick, so the launch is the first tick in which the
    // ball passes from him to someone else or to nobody.
    const bool held = static_cast<PERSON*>(ball.get_holder()) == &p;
    lab.tick();
    ++w.ticks;
    if (held && static_cast<PERSON*>(ball.get_holder()) != &p && w.launch_tick < 0) {
      w.launch_tick = i;
      w.landing = ball.landing_point();
      w.aimed = kick_state.spot + kick_state.saved_aim;
      w.spread = kick_state.error_radius;
    }
    const int32_t clip = p.anim_state.get_anim();
    if (w.clips.empty() || w.clips.back() != clip) w.clips.push_back(clip);
    if (p.current_action == nullptr || p.current_action->kind != kind) {
      w.ended = true;
      break;
    }
  }
  return w;
}

// Tests a prefix: further clips after the wanted ones still pass, while a list that is too short
// fails.
bool starts_with(const std::vector<int32_t>& clips, std::initializer_list<int32_t> wanted) {
  size_t i = 0;
  for (int32_t c : wanted) {
    if (i >= clips.size() || clips[i] != c) return false;
    ++i;
  }
  return true;
}

// Sets up a fresh match around one player, slot 9 of team 0. The order matters: the loop moves him
// aside with the others, so he is placed after it, and the clear comes before the teams are set
// up.
PLAYER& kicker(int32_t phase, uint8_t footedness, const VECTOR_3D& at, float heading) {
  lab.clear();
  lab.phase = phase;
  set_up_match_teams();
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) stand_aside(p);
  }
  PLAYER& k = teams[0].players[9];
  // The scenarios pass 0 for a left-footed kicker and 1 otherwise. The value is written through a
  // pointer to his squad record, not into the PLAYER itself.
  k.squad_player->footedness = footedness;
  k.reset_motion(at, heading);
  kick_state.kicker = &k;
  return k;
}

// Fills the kick state from the player's own profile for this kind of kick. The aim is a vector
// from the spot, not a point on the pitch: a ball at x 10 with an aim of x 30 is meant for x 40.
void prepare(PLAYER& k, int32_t kind, const VECTOR_3D& v) {
  float distance = 0.0f;
  k.get_kick_profile(kind, distance, kick_state.spot_offset, kick_state.contact_time, kick_state.strength);
  kick_state.max_distance = distance;
  kick_state.aim = v;
}

void punt_left_footed(float) {
  struct PACE {
    const char* what;
    bool running;
    int32_t strike;
  };
  // The pace decides which strike is expected, and the clip after it is the next number: 366 then
  // 367 at a jog, 370 then 371 at a run.
  for (const PACE& pace : {PACE{"at jog speed", false, 366}, PACE{"at run speed", true, 370}}) {
    PLAYER& k = kicker(11, 0, VECTOR_3D(-20.0f, 0.0f, 4.0f), HALF_PI);
    ball.give_to_player(k, 0.0f);
    start_running(k, pace.running ? k.get_run_speed() : k.get_jog_speed());
    const VECTOR_3D v(30.0f, 0.0f, -4.0f);
    prepare(k, PUNT_ACTION_KIND, v);
    // Emptied so that the count of two notes below covers this punt alone.
    lab.kick_bits.clear();
    k.replace_action(PUNT_ACTION(&k, 1000, v));
    const WATCHED w = watch_action(k, PUNT_ACTION_KIND, 6.0f);
    lab.expect(starts_with(w.clips, {pace.strike, pace.strike + 1}), "punt_left_footed %s: strike %d then %d (%d)",
               pace.what, pace.strike, pace.strike + 1, w.clips.empty() ? -1 : w.clips[0]);
    const float strike_end = anim_get_end_time(pace.strike);
    // Ticks count from 0, hence the minus one: a strike of 0.51 s at a dt of 0.02 s gives 25.5,
    // rounded up to 26 ticks, the last of which is tick 25. The check allows one tick either way.
    const int32_t end_tick = static_cast<int32_t>(std::ceil(strike_end / lab.dt)) - 1;
    lab.expect(std::abs(w.launch_tick - end_tick) <= 1, "punt_left_footed %s: the ball leaves at the strike's end (tick %d, %d)",
               pace.what, w.launch_tick, end_tick);
    lab.expect(lab.kick_bits.size() == 2 && lab.kick_bits[0] == 0x20000 && lab.kick_bits[1] == KICK_FOOT_MIRRORED,
               "punt_left_footed %s: the tracker notes 0x20000 then the foot bit 0x2000", pace.what);
    // Height is left out: the miss is measured along the ground, and half a metre is allowed on
    // top of the spread.
    const float off = std::hypot(w.landing.x - w.aimed.x, w.landing.z - w.aimed.z);
    lab.expect(off <= w.spread + 0.5f, "punt_left_footed %s: lands %.2f m from the aim (spread %.2f)", pace.what, off,
               w.spread);
    // The last clip was noted in the tick that ended the action, so it shows how he carries on:
    // the run 6 or, at jog speed, 2.
    lab.expect(w.ended && w.clips.back() == (pace.running ? 6 : 2), "punt_left_footed %s: runs out into clip %d",
               pace.what, w.clips.back());
  }
}

void kick_off(float) {
  PLAYER& k = kicker(2, 1, VECTOR_3D(-1.2f, 0.0f, 0.0f), HALF_PI);
  ball.place_for_restart(VECTOR_3D(0.0f, 0.15f, 0.0f));
  // This scenario fills the kick state by hand instead of calling prepare(). The spot has to
  // repeat the place where the ball was just put.
  kick_state.spot = VECTOR_3D(0.0f, 0.15f, 0.0f);
  kick_state.aim = VECTOR_3D(15.0f, 0.0f, 8.0f);
  kick_state.launch_angle = 0.8f;
  k.force_action(KICK_OFF_ACTION(&k, 1000));
  const WATCHED w = watch_action(k, KICK_OFF_ACTION_KIND, 6.0f);
  lab.expect(starts_with(w.clips, {350, 351, 6}), "kick_off: 350, 351, then the run");
  // He never holds the ball, so launch_tick says nothing here; the previous holder and the missing
  // carrier prove the kick instead.
  lab.expect(ball.previous_holder == &k && !ball.has_carrier(), "kick_off: the ball is in flight, kicked by him");
}

void grubber_computer(float) {
  PLAYER& k = kicker(11, 1, VECTOR_3D(0.0f, 0.0f, 0.0f), HALF_PI);
  ball.give_to_player(k, 0.0f);
  const VECTOR_3D v(9.0f, 0.0f, -3.0f);
  prepare(k, GRUBBER_KICK_ACTION_KIND, v);
  k.replace_action(GRUBBER_KICK_ACTION(&k, 1000, v));
  // One tick is run by hand before the watch, because the clip's rate has to be read while 376
  // plays and WATCHED keeps no rates.
  lab.tick();
  lab.expect(k.anim_state.get_anim() == 376 && std::fabs(k.anim_state.rate - 1.8f) < 1e-5f,
             "grubber_computer: 376 at rate %.2f", k.anim_state.rate);
  const WATCHED w = watch_action(k, GRUBBER_KICK_ACTION_KIND, 6.0f);
  lab.expect(w.launch_tick >= 0 && w.ended, "grubber_computer: launched and run out");
}

void soccer_kick_taken(float) {
  PLAYER& k = kicker(11, 1, VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f);
  // Loose on the ground 1.2 m ahead of him, since heading 0 faces +z. Nobody is given the ball in
  // this scenario.
  ball.place_for_restart(VECTOR_3D(0.2f, 0.15f, 1.2f));
  const VECTOR_3D v(2.0f, 0.0f, 10.0f);
  prepare(k, SOCCER_KICK_ACTION_KIND, v);
  lab.kick_bits.clear();
  k.replace_action(SOCCER_KICK_ACTION(&k, 375, v));
  const WATCHED w = watch_action(k, SOCCER_KICK_ACTION_KIND, 6.0f);
  lab.expect(starts_with(w.clips, {390, 391, 6}), "soccer_kick_taken: 390, 391, then the run");
  lab.expect(ball.previous_holder == &k && !ball.has_carrier(), "soccer_kick_taken: the loose ball is kicked");
  // One note carries both bits, unlike the punt's two separate notes: 0x400 with KICK_FOOT_LOADED
  // makes 0x4400.
  lab.expect(lab.kick_bits.size() == 1 && lab.kick_bits[0] == (0x400u | KICK_FOOT_LOADED), "soccer_kick_taken: noted 0x4400");
  lab.expect(kick_state.soccer_kick == 0, "soccer_kick_taken: the soccer kick is over");
}

// Plays a place kick in two parts: the run-up is offered until he has stepped round to a changed
// aim and come back to aiming, then the goal kick is forced with its outcome already written into
// the kick state.
void run_up_conversion_left_footed(float) {
  PLAYER& k = kicker(51, 0, VECTOR_3D(20.0f, 0.0f, 10.0f), HALF_PI);
  // The run-up keeps its progress in globals, so all three are set here; otherwise a run-up left
  // over from before could carry on.
  run_up_state = RUN_UP_AIMING;
  run_up_step_count = 0;
  run_up_step_index = 0;
  KICK_STATE& ks = kick_state;
  ks.spot = VECTOR_3D(22.0f, 0.0f, 10.0f);
  float distance = 0.0f;
  k.get_kick_profile(GOAL_KICK_ACTION_KIND, distance, ks.spot_offset, ks.contact_time, ks.strength);
  ks.aim = VECTOR_3D(28.0f, 0.0f, -10.0f);
  // Minus 60 degrees, in radians.
  const float offset = -1.0471976f;
  k.place_for_restart_kick(ks.spot_offset, ks.spot, ks.aim, offset);
  // Both run-up directions start from the first aim, about 1.91 rad. The aim changed below lies at
  // about 1.50 rad, and that difference of roughly 24 degrees is what he has to sidestep.
  run_up_aim = std::atan2(ks.aim.x, ks.aim.z);
  run_up_seen_direction = run_up_aim;
  // The person turns his aim toward the posts.
  ks.aim = VECTOR_3D(28.0f, 0.0f, 2.0f);
  std::vector<int32_t> clips;
  bool ready = false;
  // Aiming is both the first state and the one that ends the loop, so the loop stops on it only
  // after the settle state has been seen. The action is offered anew each tick, as a phase would
  // do it.
  for (int i = 0; i < ticks_for(12.0f) && !(ready && run_up_state == RUN_UP_AIMING); ++i) {
    k.push_action(KICK_RUN_UP_ACTION(&k));
    lab.tick();
    if (run_up_state == RUN_UP_SETTLE) ready = true;
    if (clips.empty() || clips.back() != k.anim_state.get_anim()) clips.push_back(k.anim_state.get_anim());
  }
  bool stepped = false;
  for (int32_t c : clips) stepped = stepped || (c >= 329 && c <= 340);
  lab.expect(stepped, "run_up_conversion_left_footed: he sidesteps (first clip %d)", clips.empty() ? -1 : clips[0]);
  lab.expect(ready, "run_up_conversion_left_footed: the run-up reaches code 6");
  // Zero is the forecast miss that the last check relies on: it selects 348 after 346. The launch
  // velocity is also given directly.
  ks.predicted_success = 0;
  ks.launch_velocity = VECTOR_3D(20.0f, 12.0f, 0.5f);
  ball.place_for_restart(ks.spot + VECTOR_3D(0.0f, 0.15f, 0.0f));
  k.force_action(GOAL_KICK_ACTION(&k));
  const WATCHED w = watch_action(k, GOAL_KICK_ACTION_KIND, 8.0f);
  lab.expect(starts_with(w.clips, {346, 348, 2}), "run_up_conversion_left_footed: 346, then 348 for a forecast miss");
}

void tap_pass_side1(float) {
  PLAYER& k = kicker(11, 1, VECTOR_3D(10.0f, 0.0f, 0.0f), HALF_PI);
  PLAYER& mate = teams[0].players[10];
  // The mate stands 3 m behind the kicker and 5 m to the side, ready for the pass.
  mate.reset_motion(VECTOR_3D(7.0f, 0.0f, -5.0f), HALF_PI);
  ball.place_for_restart(VECTOR_3D(10.4f, 0.15f, 0.0f));
  k.force_action(TAP_KICK_ACTION(&k, 1000, TAP_AND_PASS_SIDE_1));
  std::vector<int32_t> clips;
  int32_t released_in = -1;
  bool gathered = false;
  for (int i = 0; i < ticks_for(6.0f); ++i) {
    lab.tick();
    const int32_t clip = k.anim_state.get_anim();
    if (clips.empty() || clips.back() != clip) clips.push_back(clip);
    // The ball starts loose, so "not held by him" is true from the outset. A release counts only
    // once he has gathered it.
    if (ball.get_holder() == &k) gathered = true;
    if (gathered && released_in < 0 && ball.get_holder() != &k) released_in = clip;
    if (k.current_action->kind != TAP_KICK_ACTION_KIND) break;
  }
  lab.expect(starts_with(clips, {384, 385, 386}), "tap_pass_side1: 384, 385, 386");
  lab.expect(k.link.counter == 1, "tap_pass_side1: the link counter is +1");
  lab.expect(released_in == 386, "tap_pass_side1: the pass leaves at 385's end");
}

PLAYER& try_scorer(float x, float heading, bool human) {
  PLAYER& s = kicker(11, 1, VECTOR_3D(x, 0.0f, 3.0f), heading);
  // Slot 9 is the player kicker() returns; this flag decides whether he is handled as a person's
  // or as the computer's player.
  teams[0].slot_human[9] = human ? 1 : 0;
  ball.give_to_player(s, 0.0f);
  return s;
}

void try_dive(float) {
  PLAYER& s = try_scorer(51.0f, HALF_PI, true);
  start_running(s, s.get_run_speed());
  ball.body.position = VECTOR_3D(51.5f, 1.0f, 3.0f);
  // Zeroed so that the final check counts the mud of this dive alone.
  lab.mud_all = 0;
  s.force_action(TOUCHDOWN_ACTION(&s));
  std::vector<int32_t> clips;
  int32_t released_in = -1;
  for (int i = 0; i < ticks_for(6.0f); ++i) {
    lab.tick();
    const int32_t clip = s.anim_state.get_anim();
    if (clips.empty() || clips.back() != clip) clips.push_back(clip);
    // No gathering test is needed here, because he carries the ball from the start.
    if (released_in < 0 && ball.get_holder() != &s) released_in = clip;
    if (s.current_action->kind != TOUCHDOWN_ACTION_KIND) break;
  }
  lab.expect(starts_with(clips, {311, 312}), "try_dive: 311 then 312");
  lab.expect(released_in == 312, "try_dive: the ball is grounded at 311's end");
  lab.expect(lab.mud_all == 1, "try_dive: all his kit is muddy");
}

// Moves a computer player back from x 50.7 in steps of 5 cm, offering the touchdown at each, and
// finds where he first dives. The dive must not come while the ball would still end short of the
// line at x 50.
void try_computer_waits(float) {
  PLAYER& s = try_scorer(50.7f, -HALF_PI, false);
  // The table's end of the ball is scaled to his body and turned to his heading. If end.x came to
  // -1.5, a dive at x 50.7 would end at 49.2, too early, and one at 51.6 would end at 50.1.
  VECTOR_3D end = derived_anim_tables.touchdown_ball_ends[3] * s.body_scale;
  end.rotate_y(-HALF_PI);
  bool early = false;
  float grounded_at = -1.0f;
  for (float x = 50.7f; x < 60.0f && grounded_at < 0.0f; x += 0.05f) {
    s.kinematics.set_position(VECTOR_3D(x, 0.0f, 3.0f));
    s.kinematics.set_velocity(VECTOR_3D(-s.get_run_speed(), 0.0f, 0.0f));
    ball.body.position = VECTOR_3D(x - 0.6f, 1.0f, 3.0f);
    s.push_action(TOUCHDOWN_ACTION(&s));
    // The action's steps are called directly in place of lab.tick(), so his place and speed at
    // each try are the ones set above.
    s.close_action_window();
    s.run_current_action();
    if (s.anim_state.get_anim() == 311) {
      grounded_at = x;
      early = x + end.x < 50.0f;
    }
    // Clears a finished try away before the next position makes its own offer.
    s.drop_finished_action();
  }
  lab.expect(grounded_at > 0.0f && !early, "try_computer_waits: he dives at x %.2f, the ball's end at %.2f", grounded_at,
             grounded_at + end.x);
}

void referee_signals(float) {
  struct SIGNAL {
    int32_t awarded_team;
    float heading;
    int32_t clip;
  };
  // The clip depends on the team and on the way he faces: for team 0 it is 590 at heading 0, but
  // 589 once he is turned by PI.
  const SIGNAL rows[] = {{0, 0.0f, 590}, {1, 0.0f, 589}, {0, PI, 589}, {1, HALF_PI, 589}};
  for (const SIGNAL& r : rows) {
    lab.clear();
    set_up_match_teams();
    lab.awarded_team = r.awarded_team;
    PERSON& ref = lab.add_person(ZERO_VECTOR, r.heading, -1);
    ref.force_action(OFFICIAL_SIGNAL_589(&ref));
    const WATCHED w = watch_action(ref, OFFICIAL_SIGNAL_589_KIND, 6.0f);
    lab.expect(starts_with(w.clips, {r.clip, 0}) && w.ended,
               "referee_signals: awarded team %d, heading %.2f: clip %d, then the stance", r.awarded_team, r.heading,
               r.clip);
  }
  // Put back to -1 so that the award does not carry over into a later scenario.
  lab.awarded_team = -1;
}

void lineout_flag(float) {
  lab.clear();
  PERSON& judge = lab.add_person(VECTOR_3D(5.0f, 0.0f, 35.0f), PI, -1);
  ball.state_flags &= ~BALL_PASSED;
  judge.force_action(OFFICIAL_SIGNAL_602(&judge));
  std::vector<int32_t> clips;
  // The throw comes 1.5 s after 602 has ended, which leaves time for 603 to show that it waits.
  const int throw_tick = ticks_for(anim_get_end_time(602) + 1.5f);
  for (int i = 0; i < ticks_for(10.0f); ++i) {
    // Set before the tick, so that the action can see the throw in that same tick.
    if (i == throw_tick) ball.state_flags |= BALL_PASSED;
    lab.tick();
    const int32_t clip = judge.anim_state.get_anim();
    if (clips.empty() || clips.back() != clip) clips.push_back(clip);
    if (judge.current_action->kind != OFFICIAL_SIGNAL_602_KIND) break;
  }
  ball.state_flags &= ~BALL_PASSED;
  // The whole list is compared, not just its start, so an extra clip fails too.
  lab.expect(clips == std::vector<int32_t>{602, 603, 604, 594}, "lineout_flag: 602, 603 until the throw, 604, 594");
}

void touch_judge_follow(float) {
  struct RUN {
    float z;
    float dx;
    std::vector<int32_t> clips;
  };
  // The side he turns to depends on both signs: z and dx of the same sign give the 596 row,
  // opposite signs the 595 row.
  const RUN runs[] = {{35.0f, 15.0f, {596, 597, 600, 594}},
                      {35.0f, -15.0f, {595, 598, 599, 594}},
                      {-35.0f, 15.0f, {595, 598, 599, 594}},
                      {-35.0f, -15.0f, {596, 597, 600, 594}}};
  // He may stop up to one step-off short of the target or past it, so this length is the tolerance
  // on his final place.
  const float step_off = std::hypot(derived_anim_tables.official_ends[0].x, derived_anim_tables.official_ends[0].z);
  for (const RUN& r : runs) {
    lab.clear();
    const float facing = r.z > 0.0f ? PI : 0.0f;
    PERSON& judge = lab.add_person(VECTOR_3D(0.0f, 0.0f, r.z), facing, -1);
    judge.set_animation(594, 0.0f, 0, 1);
    const VECTOR_3D target(r.dx, 0.0f, 0.0f);
    std::vector<int32_t> clips;
    bool moved = false;
    for (int i = 0; i < ticks_for(20.0f); ++i) {
      judge.push_action(OFFICIAL_SIGNAL_595(&judge, 666, target));
      lab.tick();
      const int32_t clip = judge.anim_state.get_anim();
      if (clips.empty() || clips.back() != clip) clips.push_back(clip);
      const int32_t bits = lab.judge_state_of(judge);
      // His state bits are zero before he sets off as well as after he arrives. Without this flag
      // the loop could end while he still stands in 594 at the start.
      if (bits != 0) moved = true;
      if (moved && bits == 0 && clip == 594) break;
    }
    const float off = std::fabs(judge.kinematics.position.x - target.x);
    lab.expect(clips == r.clips, "touch_judge_follow z %.0f, target %+.0f m: %d clips from %d", r.z, r.dx,
               static_cast<int>(clips.size()), clips.empty() ? -1 : clips[0]);
    lab.expect(std::fabs(angle_difference(judge.kinematics.heading, facing)) < 1e-3f,
               "touch_judge_follow z %.0f, target %+.0f m: he faces the pitch", r.z, r.dx);
    lab.expect(off <= step_off + 0.05f, "touch_judge_follow z %.0f, target %+.0f m: %.2f m from the target (step-off %.2f)",
               r.z, r.dx, off, step_off);
    // A nearer target, within a step-off both ways: nothing to do, and the follow ends at once.
    judge.push_action(OFFICIAL_SIGNAL_595(&judge, 666, judge.kinematics.position));
    lab.tick();
    lab.expect(judge.current_action->kind != OFFICIAL_SIGNAL_595_KIND,
               "touch_judge_follow z %.0f, target %+.0f m: a nearer target ends the action", r.z, r.dx);
  }
}

}  // namespace

// The array's size is fixed by KICK_SCENARIO_COUNT: a row too many does not compile, and a row too
// few leaves an empty entry at the end. Change the count together with the rows.
const SCENARIO KICK_SCENARIOS[KICK_SCENARIO_COUNT] = {
    {"punt_left_footed", punt_left_footed},
    {"kick_off", kick_off},
    {"grubber_computer", grubber_computer},
    {"soccer_kick_taken", soccer_kick_taken},
    {"run_up_conversion_left_footed", run_up_conversion_left_footed},
    {"tap_pass_side1", tap_pass_side1},
    {"try_dive", try_dive},
    {"try_computer_waits", try_computer_waits},
    {"referee_signals", referee_signals},
    {"lineout_flag", lineout_flag},
    {"touch_judge_follow", touch_judge_follow},
};
