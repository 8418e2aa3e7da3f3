// The lab's scenarios of the ball's actions on match team players: passes released by the real
// pass and caught by the real catches, a high kick taken under its fall, balls gathered loose,
// by the touchline, in the in-goal and round a team-mate. Each offers the actions the team code
// or a person's control would, with the values they would use, and checks what it expects.
#include <cmath>
#include <cstdio>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/ball_action_clips.h"
#include "actions/catch_actions.h"
#include "actions/gather_ball_action.h"
#include "actions/locomotion.h"
#include "actions/pass_action.h"
#include "animation/gait_table.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/team.h"

namespace {

// Radians in a degree: 30.0f * DEG is about 0.5236.
constexpr float DEG = 0.017453292f;
constexpr float UP_PITCH = 1.5707964f;  // facing +x, side 0's attack
constexpr int32_t BALL_BONE = 18;

// Rounds up so that the whole span is covered: 1.1 s at a step of 0.25 s is 4.4 ticks, so 5.
int ticks_for(float seconds) { return static_cast<int>(std::ceil(seconds / lab.dt)); }

// Distance over the ground; the height y is left out, unlike in gap().
float horizontal(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float gap(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Where his clip holds the ball bone now.
VECTOR_3D hands_of(const PLAYER& p) {
  // The offset comes in his own frame, so it is turned by his heading before his position is
  // added. The other order would swing his position about the origin as well.
  VECTOR_3D at = p.clip_bone_offset(p.anim_state.anim, BALL_BONE, p.anim_state.time);
  at.rotate_y(p.get_heading());
  return p.kinematics.position + at;
}

// Every scenario calls this before adding players. When the teams do not load, the failed
// expectation is already on record here, so the caller can simply return.
bool teams_ready() {
  lab.clear();
  if (lab.set_up_teams()) return true;
  lab.expect(false, "the tree's user team files load");
  return false;
}

// Running along his heading at the speed on the run cycle for it.
void start_running(PLAYER& p, float speed) {
  float rate = 1.0f, phase = 0.0f;
  // Whether he carries the ball goes into the choice of cycle, so carry() must come before this
  // for a man who starts with it. The pick fills in the rate, which is then set on the clip; the
  // phase it also gives is not used.
  p.set_animation(gait_table.pick_run_cycle(speed, p.body_scale, is_carrying(p) ? 1 : 0, rate, phase), 0.0f, 0, 1);
  p.anim_state.set_rate(rate);
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * speed);
}

void carry(PLAYER& p) {
  ball.give_to_player(p, 0.0f);
  ball.attach_to_carrier_hand();
}

// Only the even numbers from 232 to 266 count: 240 is a catch clip, 241 and 268 are not.
bool is_catch_clip(int32_t clip) { return clip >= 232 && clip <= 266 && clip % 2 == 0; }

// Finds the table row that says which clip follows the given one and at what time it starts. Null
// when the clip is not a run-out, which watch_catch uses as its test.
const BALL_CLIP_FOLLOW_ON* run_out_of(int32_t clip) {
  for (const BALL_CLIP_FOLLOW_ON& on : CATCH_RUN_OUTS) {
    if (on.ended == clip) return &on;
  }
  return nullptr;
}

// What one catch did, watched tick by tick.
struct CATCH_WATCH {
  // In the clip and tick fields -1 means not seen yet, and the loops and checks test for that
  // sign.
  int32_t catch_clip = -1;
  int start_tick = -1;
  float planned = 0.0f;  // seconds from the clip's start to the ball's arrival, as the catch planned it
  int caught_tick = -1;
  // Counts changes of holder to him, not ticks of holding, so 2 means he lost the ball and took it
  // again.
  int gives = 0;
  // Starts huge so that a catch that never happens fails the check for less than 0.5 m.
  float hands_gap = 1e9f;
  int32_t run_out = -1;
  int32_t follow_on = -1;
  float follow_on_time = -1.0f;
  bool follow_on_on_time = false;
};

// One tick of the catcher's catch, watched.
void watch_catch(PLAYER& c, int tick, CATCH_WATCH& w) {
  // The clip and the holder are noted before the tick, because a change can only be seen by
  // comparing them with their values after it.
  const int32_t before = c.anim_state.anim;
  const PLAYER* holder = ball.carrier;
  // Where the ball will be at the end of this tick if nobody takes it.
  const VECTOR_3D ball_next = ball.position_at(lab.dt);
  lab.tick();
  const int32_t now = c.anim_state.anim;
  // 209 and 212 lie outside the range of is_catch_clip but also start a catch, the kind
  // catch_and_pass expects. Only the first start is kept.
  if (now != before && (is_catch_clip(now) || now == 209 || now == 212) && w.start_tick < 0) {
    w.catch_clip = now;
    w.start_tick = tick;
    if (c.current_action != nullptr && c.current_action->kind == CATCH_ACTION_KIND) {
      const auto& a = *static_cast<const CATCH_ACTION*>(c.current_action);
      // time_left is read after the tick, so one step is added to count from the beginning of the
      // tick in which the clip started.
      w.planned = a.time_left + lab.dt;
    }
  }
  if (holder != &c && ball.carrier == &c) {
    ++w.gives;
    w.caught_tick = tick;
    // Measured against the place the free ball would have reached, not against the ball as he now
    // holds it.
    w.hands_gap = gap(hands_of(c), ball_next);
  }
  if (now != before && run_out_of(before) != nullptr) {
    const BALL_CLIP_FOLLOW_ON& on = *run_out_of(before);
    w.run_out = before;
    w.follow_on = now;
    // The window is one and a half steps of play, with a rate below 1 counted as 1. At a step of
    // 1/60 s and rate 1 the time may be up to 0.025 s past the start, plus 0.0001 s for rounding.
    w.follow_on_time = c.anim_state.time;
    // Started at its start time, with at most this tick's play on top.
    w.follow_on_on_time =
        now == on.follow_on && c.anim_state.time >= on.start - 1e-4f &&
        c.anim_state.time <= on.start + lab.dt * std::fmax(c.anim_state.rate, 1.0f) * 1.5f + 1e-4f;
  }
}

// The home fly-half at the origin running up the pitch with the ball, a receiver behind him to
// his left; the pass goes to him and, once it is in the air, he is sent to catch it.
struct PASS_AND_CATCH {
  PLAYER* passer = nullptr;
  PLAYER* receiver = nullptr;
  int release_tick = -1;
};

// Ticks until the ball has no carrier, for at most 2 s. On failure release_tick stays -1 and the
// expectation here has recorded it, so callers must test it before they use the receiver for a
// catch.
PASS_AND_CATCH pass_to_catcher(float speed, const VECTOR_3D& receiver_at) {
  PASS_AND_CATCH s;
  s.passer = &lab.add_player(0, 9, ZERO_VECTOR, UP_PITCH);
  s.receiver = &lab.add_player(0, 12, receiver_at, UP_PITCH);
  carry(*s.passer);
  start_running(*s.passer, speed);
  start_running(*s.receiver, speed);
  s.passer->link.partner = s.receiver;
  // The side of the pass goes in as a sign: a receiver at z -8 gives -1.
  s.passer->link.counter = receiver_at.z < 0.0f ? -1 : 1;
  s.passer->force_action(PASS_ACTION(s.passer, 1000, 0));
  for (int tick = 1; tick <= ticks_for(2.0f) && s.release_tick < 0; ++tick) {
    lab.tick();
    if (ball.carrier == nullptr) s.release_tick = tick;
  }
  lab.expect(s.release_tick > 0, "the pass is released (tick %d)", s.release_tick);
  return s;
}

// Follows one pass from release to the run after the catch. The unnamed parameter is the run time
// asked for on the command line; the scenarios here ignore it and set their own limits.
void catch_pass(float) {
  if (!teams_ready()) return;
  const PASS_AND_CATCH s = pass_to_catcher(5.0f, VECTOR_3D(-4.0f, 0.0f, -8.0f));
  if (s.release_tick < 0) return;
  PLAYER& c = *s.receiver;
  c.push_action(CATCH_ACTION(&c, 375));
  CATCH_WATCH w;
  // Goes on past the catch itself until the run-out has given way to the next clip, because the
  // last expectation needs that clip and its time. The 4 s limit ends a catch that never gets
  // there.
  for (int tick = 1; tick <= ticks_for(4.0f) && w.follow_on < 0; ++tick) watch_catch(c, tick, w);
  // The start tick is itself the first of the planned ticks, hence the 1 taken off. A clip started
  // on tick 40 with 0.5 s planned at 1/60 s a step is 30 ticks long, so the ball is due on tick
  // 69.
  const int planned_tick = w.start_tick + static_cast<int>(std::lround(w.planned / lab.dt)) - 1;
  std::printf("catch_pass: clip %d from tick %d planned %.3f s, caught on tick %d (planned %d), hands %.3f m, "
              "run-out %d into %d at %.3f\n",
              w.catch_clip, w.start_tick, w.planned, w.caught_tick, planned_tick, w.hands_gap, w.run_out, w.follow_on,
              w.follow_on_time);
  lab.expect(is_catch_clip(w.catch_clip), "catch_pass: a catch of the catch set plays (%d)", w.catch_clip);
  lab.expect(w.caught_tick > 0 && std::abs(w.caught_tick - planned_tick) <= 1,
             "catch_pass: the catch clip ends within a tick of the ball's arrival (%d, %d)", w.caught_tick,
             planned_tick);
  lab.expect(w.hands_gap < 0.5f, "catch_pass: the hands %.3f m from the ball", w.hands_gap);
  lab.expect(w.gives == 1, "catch_pass: the ball is given to him once (%d)", w.gives);
  lab.expect(w.follow_on == 7 && w.follow_on_on_time, "catch_pass: run cycle 7 at its start time (%d at %.3f)",
             w.follow_on, w.follow_on_time);
}

// Begins like catch_pass, but the catcher is given a partner of his own while he is still going
// for the ball. He should then take it with 209 or 212, release it as 210 or 213 ends, and run out
// with 211 or 214.
void catch_and_pass(float) {
  if (!teams_ready()) return;
  const PASS_AND_CATCH s = pass_to_catcher(5.0f, VECTOR_3D(-4.0f, 0.0f, -8.0f));
  if (s.release_tick < 0) return;
  PLAYER& c = *s.receiver;
  // Further out on the same side as the first receiver, z -15 against -8, so the second pass goes
  // on in the same direction and its counter is -1 too.
  PLAYER& partner = lab.add_player(0, 13, VECTOR_3D(-9.0f, 0.0f, -15.0f), UP_PITCH);
  start_running(partner, 5.0f);
  c.push_action(CATCH_ACTION(&c, 375));
  CATCH_WATCH w;
  bool asked = false;
  int32_t released_after = -1;
  const PLAYER* released_to = nullptr;
  for (int tick = 1; tick <= ticks_for(4.0f) && w.follow_on < 0; ++tick) {
    // By the time the release is seen the next clip may be playing, so the clip that released the
    // ball is the one noted before the tick.
    const int32_t before = c.anim_state.anim;
    const bool carried = ball.carrier == &c;
    watch_catch(c, tick, w);
    // A pass asked for once he is on his way to the ball, to the next man out.
    if (!asked && c.current_action != nullptr && c.current_action->kind == CATCH_ACTION_KIND) {
      c.link.partner = &partner;
      c.link.counter = -1;
      asked = true;
    }
    // Needs him to have been the carrier before the tick; the ball is also without a carrier while
    // the first pass is in the air, and that must not count as his release.
    if (carried && ball.carrier == nullptr) {
      released_after = before;
      released_to = c.link.partner;
    }
  }
  std::printf("catch_and_pass: catch %d, released after %d to slot %d, run-out %d\n", w.catch_clip, released_after,
              released_to != nullptr ? released_to->slot : -1, w.run_out);
  lab.expect(w.catch_clip == 209 || w.catch_clip == 212, "catch_and_pass: the catch-and-pass catch (%d)", w.catch_clip);
  lab.expect((released_after == 210 || released_after == 213) && released_to == &partner,
             "catch_and_pass: released at the end of the pass clip to the partner (%d)", released_after);
  lab.expect(w.run_out == 211 || w.run_out == 214, "catch_and_pass: the run-out %d", w.run_out);
}

// The catcher has to reach his spot under the falling ball, turn to face its flight and start the
// reach clip so that it ends as the ball arrives. Place, facing and timing are each measured at
// the moment that matters and checked at the end.
void catch_high_kick(float) {
  if (!teams_ready()) return;
  PLAYER& kicker = lab.add_player(1, 9, VECTOR_3D(12.0f, 0.0f, 0.0f), -UP_PITCH);
  PLAYER& c = lab.add_player(0, 14, VECTOR_3D(-28.0f, 0.0f, 3.0f), UP_PITCH);
  // The away fly-half's up-and-under, his boot's flight.
  ball.body.position = VECTOR_3D(10.0f, 0.8f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(-11.0f, 17.0f, 0.5f), 0.0f, SPIN_KICK_31, 80, &kicker);
  c.push_action(REACH_CATCH_ACTION(&c, 375));
  float spot_miss = -1.0f, facing_miss = -1.0f;
  int start_tick = -1, caught_tick = -1, planned_tick = -1;
  int32_t reach_clip = -1;
  for (int tick = 1; tick <= ticks_for(6.0f) && caught_tick < 0; ++tick) {
    const int32_t before = c.anim_state.anim;
    lab.tick();
    if (c.current_action == nullptr || c.current_action->kind != REACH_CATCH_ACTION_KIND) {
      // The action may finish in the very tick that gives him the ball, so the carrier is looked
      // at before the loop is left.
      if (ball.carrier == &c) caught_tick = tick;
      break;
    }
    const auto& r = *static_cast<const REACH_CATCH_ACTION*>(c.current_action);
    // Measured once, on the first tick he is ready. Both misses stay at -1 if he never is, which
    // is why the expectations also ask for at least 0.
    if ((r.reach_flags & REACH_READY) != 0 && spot_miss < 0.0f) {
      spot_miss = horizontal(c.kinematics.position, r.spot);
      facing_miss = std::fabs(angle_difference(r.facing, c.kinematics.heading));
    }
    if (before != c.anim_state.anim && c.anim_state.anim == r.catch_anim && start_tick < 0) {
      start_tick = tick;
      reach_clip = r.catch_anim;
      // time_left is what remains after this tick, so it is counted on from here without the step
      // and the 1 that catch_pass adds and takes off. With 0.25 s left at 1/60 s a step the ball
      // is due 15 ticks later.
      planned_tick = tick + static_cast<int>(std::lround(r.time_left / lab.dt));
    }
    if (ball.carrier == &c) caught_tick = tick;
  }
  std::printf("catch_high_kick: ready %.4f m from the spot facing %.4f rad off; clip %d from tick %d, caught on tick %d "
              "(ball due %d)\n",
              spot_miss, facing_miss, reach_clip, start_tick, caught_tick, planned_tick);
  lab.expect(spot_miss >= 0.0f && spot_miss <= 0.05f, "catch_high_kick: within 0.05 m of his spot (%.4f)", spot_miss);
  lab.expect(facing_miss >= 0.0f && facing_miss <= 0.01f, "catch_high_kick: facing the flight within 0.01 rad (%.4f)",
             facing_miss);
  lab.expect(caught_tick > 0 && std::abs(caught_tick - planned_tick) <= 1,
             "catch_high_kick: the reach clip ends on the ball's tick (%d, %d)", caught_tick, planned_tick);
  lab.expect(lab.calls["play_effect"] == 1, "catch_high_kick: play_effect 5 once (%d)", lab.calls["play_effect"]);
}

// Puts a chaser and a waiting defender under the same ball. The check is only that the chaser's
// catch becomes a contested one and plays its clip; who ends up with the ball is printed but not
// judged.
void catch_contested(float) {
  if (!teams_ready()) return;
  PLAYER& kicker = lab.add_player(0, 9, VECTOR_3D(-10.0f, 0.0f, 0.0f), UP_PITCH);
  PLAYER& rival = lab.add_player(1, 14, VECTOR_3D(20.0f, 0.0f, 1.0f), -UP_PITCH);
  PLAYER& c = lab.add_player(0, 11, VECTOR_3D(8.0f, 0.0f, 6.0f), UP_PITCH);
  // A bold chaser: any roll beats half a rating of nothing.
  c.attributes.awareness_rating = 0.0f;
  start_running(c, 6.0f);
  // His own side's chip over the top, the defender under it.
  ball.body.position = VECTOR_3D(-9.5f, 0.8f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(9.5f, 13.0f, 0.3f), 0.0f, SPIN_KICK_31, 80, &kicker);
  rival.push_action(REACH_CATCH_ACTION(&rival, 375));
  // The rival is named as his team's catcher and given one tick with his reach before the chaser's
  // catch is offered, so there is already an opponent under the ball to contest.
  teams[1].catcher = &rival;
  lab.tick();
  c.push_action(CATCH_ACTION(&c, 375));
  bool contested = false;
  int32_t played = -1;
  for (int tick = 1; tick <= ticks_for(4.0f); ++tick) {
    lab.tick();
    // The clip and the flag are both remembered once seen, since either may be gone again by the
    // time somebody holds the ball.
    if (c.anim_state.anim == CONTESTED_CATCH_CLIP) played = CONTESTED_CATCH_CLIP;
    if (c.current_action != nullptr && c.current_action->kind == CATCH_ACTION_KIND) {
      const auto& a = *static_cast<const CATCH_ACTION*>(c.current_action);
      if ((a.catch_flags & CATCH_CONTESTED) != 0) contested = true;
    }
    if (ball.carrier != nullptr) break;
  }
  std::printf("catch_contested: contested %d, clip %d, ball with team %d\n", contested ? 1 : 0, played,
              ball.carrier != nullptr ? ball.carrier->team_index : -1);
  lab.expect(contested && played == CONTESTED_CATCH_CLIP, "catch_contested: he goes up for it with 260 (%d)", played);
}

// The ball comes down near x 40 while the man stands at x -30, so no catch can be planned. After a
// single tick he must have some speed from running at it, and another action must already have
// taken the place of the catch.
void catch_unreachable(float) {
  if (!teams_ready()) return;
  PLAYER& kicker = lab.add_player(1, 9, VECTOR_3D(40.0f, 0.0f, 0.0f), -UP_PITCH);
  PLAYER& c = lab.add_player(0, 11, VECTOR_3D(-30.0f, 0.0f, 0.0f), UP_PITCH);
  // A kick falling 60 m away in a second and a half.
  ball.body.position = VECTOR_3D(38.0f, 0.8f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(2.0f, 7.0f, 0.0f), 0.0f, SPIN_KICK_31, 80, &kicker);
  c.push_action(CATCH_ACTION(&c, 375));
  lab.tick();
  const bool ran = c.get_speed() > 0.0f;
  const bool ended = c.current_action != nullptr && c.current_action->kind != CATCH_ACTION_KIND;
  // Compared exactly because 100 is expected as a set value for no arrival, not as a computed
  // time.
  lab.expect(ran && ended && c.arrival_time == 100.0f,
             "catch_unreachable: one tick of running at the ball (%.2f m/s), then done (kind %d), arrival %.0f s",
             c.get_speed(), c.current_action != nullptr ? c.current_action->kind : -1, c.arrival_time);
}

// ---- Passing ------------------------------------------------------------------------------------

void pass_grid(float) {
  const float bearings[] = {30.0f, -30.0f, 60.0f, -60.0f, 150.0f, -150.0f};
  const bool verbose = lab.verbose;
  lab.verbose = false;
  for (const float speed : {0.0f, 5.0f}) {
    for (const float bearing : bearings) {
      for (const float distance : {6.0f, 12.0f}) {
        if (!teams_ready()) return;
        PLAYER& p = lab.add_player(0, 9, ZERO_VECTOR, UP_PITCH);
        PLAYER& r = lab.add_player(0, 12, heading_direction(UP_PITCH + bearing * DEG) * distance, UP_PITCH);
        carry(p);
        if (speed > 0.0f) {
          start_running(p, speed);
          // Gives the receiver the passer's own velocity, so that the bearing and distance the
          // case is named for hold while both move.
          r.kinematics.set_velocity(VECTOR_3D(speed, 0.0f, 0.0f));
        }
        p.link.partner = &r;
        p.link.counter = bearing > 0.0f ? 1 : -1;
        const bool moving = speed > 0.0f;
        float f = 0.0f;
        // Asks the chooser directly for the wind-up this case should get, and f receives the extra
        // turn to go with it. With the limit at 8 m, the 6 m passes count as short and the 12 m
        // ones do not.
        const int32_t want = choose_pass_wind_up(bearing * DEG, moving, distance <= 8.0f, f);
        p.force_action(PASS_ACTION(&p, 1000, 0));
        lab.tick();
        // Read after one tick, while the wind-up is playing; the later clips of the pass would
        // replace it.
        const int32_t wind_up = p.anim_state.anim;
        for (int i = 0; i < ticks_for(3.0f) && p.current_action->kind == PASS_ACTION_KIND; ++i) lab.tick();
        const float turned = angle_difference(p.get_heading(), UP_PITCH);
        // The whole turn is the clip's own plus two thirds of f, so an f of 0.3 rad adds 0.2 rad.
        // The result may be off by less than one degree.
        const float expected = pass_clip_turn(want) + f * (2.0f / 3.0f);
        lab.expect(wind_up == want && ball.carrier != &p && std::fabs(angle_difference(turned, expected)) < DEG,
                   "pass_grid %s %6.1f deg %4.1f m: wind-up %d (wants %d), turned %.2f deg (wants %.2f)",
                   moving ? "moving  " : "standing", bearing, distance, wind_up, want, turned / DEG, expected / DEG);
      }
    }
  }
  lab.verbose = verbose;
}

// Starts a pass to one side, then asks for the other side before the ball has gone. Run once
// standing and once moving, because the clip he should fall back to differs.
void pass_cancel(float) {
  for (const float speed : {0.0f, 5.0f}) {
    if (!teams_ready()) return;
    PLAYER& p = lab.add_player(0, 9, ZERO_VECTOR, UP_PITCH);
    PLAYER& r = lab.add_player(0, 12, VECTOR_3D(-4.0f, 0.0f, -7.0f), UP_PITCH);
    carry(p);
    if (speed > 0.0f) start_running(p, speed);
    p.link.partner = &r;
    p.link.counter = -1;
    p.force_action(PASS_ACTION(&p, 1000, 0));
    // Five ticks put him inside the wind-up with the ball still in hand.
    for (int i = 0; i < 5; ++i) lab.tick();
    // A person's request the other way calls the pass off.
    p.link.set_pass_flag(1);
    lab.tick();
    // Taken on the tick right after the request, so the clip must change at once. The further
    // second that follows shows that the ball is not released late.
    const int32_t clip = p.anim_state.anim;
    for (int i = 0; i < ticks_for(1.0f); ++i) lab.tick();
    lab.expect(ball.carrier == &p && p.current_action->kind != PASS_ACTION_KIND &&
                   (speed > 0.0f ? clip >= 3 && clip <= 9 : clip == STANCE_WITH_BALL),
               "pass_cancel %s: the ball kept, the pass over, clip %d", speed > 0.0f ? "moving" : "standing", clip);
  }
}

// ---- Gathering ----------------------------------------------------------------------------------

void ball_at_rest(const VECTOR_3D& at, PLAYER* last) {
  ball.body.position = VECTOR_3D(at.x, 0.15f, at.z);
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_RECEIVE_PASS, 100, last);
  for (int i = 0; i < 30; ++i) ball.update(lab.dt);
}

struct GATHER_WATCH {
  // The first pick-up clip played, or -1 when none was.
  int32_t pick_up = -1;
  bool gathered = false;
  // Stays -1 without a gather, so a check on it needs a lower bound of 0 as well.
  float hands_gap = -1.0f;
  bool detour_first = false;
  // Stays at 1e9 when there was no detour, which fails an upper limit by itself.
  float closest_detour = 1e9f;
};

// Ticks while he gathers, offering the gather again while it runs at a ball out of reach as the
// team code does each tick.
GATHER_WATCH run_gather(PLAYER& g, int32_t priority, uint8_t flag, float seconds) {
  GATHER_WATCH w;
  bool detour_seen = false;
  VECTOR_3D detour;
  for (int tick = 1; tick <= ticks_for(seconds) && !w.gathered; ++tick) {
    if (g.current_action == nullptr || g.current_action->kind != GATHER_BALL_ACTION_KIND) {
      g.push_action(GATHER_BALL_ACTION(&g, priority, flag));
    }
    // A copy, because get_position gives a pointer and the tick moves the ball. The hands are then
    // compared with where the ball lay before he took it.
    const VECTOR_3D ball_was = *ball.get_position();
    lab.tick();
    if (g.current_action != nullptr && g.current_action->kind == GATHER_BALL_ACTION_KIND) {
      const auto& a = *static_cast<const GATHER_BALL_ACTION*>(g.current_action);
      if (a.state == GATHER_DETOUR) {
        detour_seen = true;
        detour = a.detour_point;
      }
      if (a.state == GATHER_PLAYING && w.pick_up < 0) w.pick_up = a.catch_anim;
    }
    // Goes on measuring after the detour state has ended, against the last point it had, so the
    // closest approach counts even if it comes a little later.
    if (detour_seen) w.closest_detour = std::fmin(w.closest_detour, horizontal(g.kinematics.position, detour));
    if (ball.carrier == &g) {
      w.gathered = true;
      w.hands_gap = gap(hands_of(g), ball_was);
    }
  }
  // The loop ends with the gather, so a detour that was seen at all was not after it.
  w.detour_first = detour_seen;
  return w;
}

// The ball bounces towards the runner instead of lying still, so the pick-up has to be timed on a
// moving target. A clip from 268 to 278 and hands within 0.5 m of the ball are accepted.
void gather_loose(float) {
  if (!teams_ready()) return;
  PLAYER& knocked = lab.add_player(1, 4, VECTOR_3D(6.0f, 0.0f, 2.0f), -UP_PITCH);
  PLAYER& g = lab.add_player(0, 7, VECTOR_3D(-6.0f, 0.0f, -3.0f), UP_PITCH);
  start_running(g, 5.0f);
  // Knocked on: bouncing loose ahead of him.
  ball.body.position = VECTOR_3D(5.0f, 1.0f, 2.0f);
  ball.launch_with_velocity(VECTOR_3D(-4.0f, 1.5f, -1.0f), 0.0f, SPIN_CATCH, 40, &knocked);
  const GATHER_WATCH w = run_gather(g, 375, 0, 5.0f);
  std::printf("gather_loose: pick-up %d, gathered %d, hands %.3f m from the ball\n", w.pick_up, w.gathered ? 1 : 0,
              w.hands_gap);
  lab.expect(w.gathered && w.pick_up >= 268 && w.pick_up <= 278, "gather_loose: gathered with pick-up %d", w.pick_up);
  lab.expect(w.hands_gap >= 0.0f && w.hands_gap < 0.5f, "gather_loose: the hands %.3f m from the ball", w.hands_gap);
}

// The ball lies at z 32.5 and he comes from z 26, running at an angle towards the line. Going
// straight at it would carry him on outwards, so he is expected to pass within 2 m of a detour
// point first and to be inside z 34.5 when he has the ball.
void gather_touchline(float) {
  if (!teams_ready()) return;
  PLAYER& g = lab.add_player(0, 11, VECTOR_3D(-4.0f, 0.0f, 26.0f), 0.4f);
  start_running(g, 6.0f);
  ball_at_rest(VECTOR_3D(0.0f, 0.0f, 32.5f), &teams[1].players[4]);
  // A person's gather: the gather point must stay in play.
  const GATHER_WATCH w = run_gather(g, 1000, 1, 6.0f);
  std::printf("gather_touchline: detour %d (closest %.2f m), pick-up %d, gathered %d, at z %.2f\n",
              w.detour_first ? 1 : 0, w.closest_detour, w.pick_up, w.gathered ? 1 : 0, g.kinematics.position.z);
  lab.expect(w.detour_first && w.closest_detour <= 2.0f, "gather_touchline: the detour point first (%.2f m)",
             w.closest_detour);
  lab.expect(w.gathered && std::fabs(g.kinematics.position.z) < 34.5f, "gather_touchline: gathered in play");
}

// A loose ball in the in-goal should be dived on rather than picked up. The dive, the ball coming
// free from under him and the laws' note of the grounding are checked separately.
void gather_in_goal_dive(float) {
  if (!teams_ready()) return;
  PLAYER& g = lab.add_player(0, 14, VECTOR_3D(52.0f, 0.0f, 4.0f), UP_PITCH);
  start_running(g, 6.0f);
  ball_at_rest(VECTOR_3D(60.0f, 0.0f, 5.0f), &teams[1].players[14]);
  int32_t dive = -1;
  bool launched = false;
  for (int tick = 1; tick <= ticks_for(4.0f); ++tick) {
    if (g.current_action == nullptr || g.current_action->kind != GATHER_BALL_ACTION_KIND) {
      // Until the dive the gather is offered again whenever it lapses; after it the end of the
      // action ends the watch, so he does not start a second gather.
      if (dive >= 0) break;
      g.push_action(GATHER_BALL_ACTION(&g, 375, 0));
    }
    lab.tick();
    if (g.anim_state.anim == GATHER_DIVE_CLIP) dive = GATHER_DIVE_CLIP;
    // Having had him as its previous holder while nobody carries it tells that the ball was his
    // and has been let go. Only the first such tick is printed.
    if (!launched && ball.previous_holder == &g && ball.carrier == nullptr) {
      launched = true;
      std::printf("gather_in_goal_dive: the ball launched by the diver, kind %d, velocity (%.2f, %.2f, %.2f)\n",
                  SPIN_RECEIVE_PASS, ball.body.velocity.x, ball.body.velocity.y, ball.body.velocity.z);
    }
  }
  lab.expect(dive == GATHER_DIVE_CLIP, "gather_in_goal_dive: he dives on it (%d)", dive);
  lab.expect(launched, "gather_in_goal_dive: the grounded ball is launched from under him");
  lab.expect(lab.calls["set_grounding"] == 1 && lab.grounding_player == &g,
             "gather_in_goal_dive: the laws note the grounding (%d)", lab.calls["set_grounding"]);
  lab.expect(lab.calls["set_kit_region_state"] == 4, "gather_in_goal_dive: four kit regions muddied (%d)",
             lab.calls["set_kit_region_state"]);
}

// The closest the gatherer comes to a team-mate standing 0.4 m off his run, and whether he gathers.
float round_teammate(bool collisions, bool& gathered) {
  if (!teams_ready()) return 0.0f;
  lab.collisions = collisions;
  PLAYER& g = lab.add_player(0, 7, VECTOR_3D(-20.0f, 0.0f, 0.0f), UP_PITCH);
  PLAYER& mate = lab.add_player(0, 4, VECTOR_3D(-11.0f, 0.0f, 0.4f), -UP_PITCH);
  start_running(g, 6.0f);
  ball_at_rest(VECTOR_3D(0.0f, 0.0f, 0.0f), &teams[1].players[4]);
  float closest = 1e9f;
  gathered = false;
  for (int tick = 1; tick <= ticks_for(6.0f) && !gathered; ++tick) {
    if (g.current_action == nullptr || g.current_action->kind != GATHER_BALL_ACTION_KIND) {
      g.push_action(GATHER_BALL_ACTION(&g, 375, 0));
    }
    lab.tick();
    // Measured over the ground between the two men's positions, on every tick up to and including
    // the gather.
    closest = std::fmin(closest, horizontal(g.kinematics.position, mate.kinematics.position));
    gathered = ball.carrier == &g;
  }
  return closest;
}

void gather_round_teammate(float) {
  const bool verbose = lab.verbose;
  lab.verbose = false;
  bool without_gathered = false, with_gathered = false;
  const float without = round_teammate(false, without_gathered);
  const float with = round_teammate(true, with_gathered);
  lab.collisions = true;
  lab.verbose = verbose;
  std::printf("gather_round_teammate: closest %.3f m without the collision pass, %.3f m with it\n", without, with);
  lab.expect(with >= without + 0.25f, "gather_round_teammate: the push takes him 0.25 m wider (%.3f)", with - without);
  lab.expect(with_gathered && without_gathered, "gather_round_teammate: he gathers either way");
}

// Pairs each name with its function. A new scenario needs a row here to be handed out, and the
// count follows from the size of the table.
const SCENARIO ball_scenario_table[] = {
    {"catch_pass", catch_pass},
    {"catch_high_kick", catch_high_kick},
    {"catch_and_pass", catch_and_pass},
    {"catch_contested", catch_contested},
    {"catch_unreachable", catch_unreachable},
    {"pass_grid", pass_grid},
    {"pass_cancel", pass_cancel},
    {"gather_loose", gather_loose},
    {"gather_touchline", gather_touchline},
    {"gather_in_goal_dive", gather_in_goal_dive},
    {"gather_round_teammate", gather_round_teammate},
};

}  // namespace

// The table has static storage, so the returned pointer stays valid for the whole run and the
// caller has nothing to free.
const SCENARIO* ball_scenarios(size_t& count) {
  count = sizeof ball_scenario_table / sizeof ball_scenario_table[0];
  return ball_scenario_table;
}
