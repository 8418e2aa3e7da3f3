// The ruck binders and the plays from the base: each scenario scripts the contest record the
// contest phases would keep (active, push body, ruck team) and prints it with what the actions do.
#include <cmath>
#include <cstdio>
#include <vector>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/action_phases.h"
#include "animation/anim_table.h"
#include "actions/base_pickup_pass_action.h"
#include "actions/bind_actions.h"
#include "actions/locomotion.h"
#include "actions/maul_actions.h"
#include "actions/pack_actions.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

// Clearing comes before the set-up, so each call starts from an empty lab. A failed load is
// recorded as a failed expectation and returns false, and the caller must then leave at once,
// because the scenarios go on to index teams and their players.
bool teams_ready() {
  lab.clear();
  if (lab.set_up_teams()) return true;
  lab.expect(false, "the tree's user team files load");
  return false;
}

// Height is left out, so a ball or a player is measured by place on the ground alone.
float flat_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void print_contest() {
  std::printf("contest: active %d body (%.2f, %.2f) ruck team %d one_bound %d formed %d phase %d\n", lab.contest_active,
              lab.push_body.x, lab.push_body.z, lab.ruck_team, lab.ruck_one_bound, lab.ruck_formed, lab.phase);
}

// The ruck's places in the first member's frame: two first binders side by side, then the rank
// behind them.
const VECTOR_3D RUCK_PLACES_AT[RUCK_PLACES] = {
    {-0.6f, 0.0f, 0.35f}, {-0.6f, 0.0f, -0.35f}, {-1.5f, 0.0f, 0.6f}, {-1.5f, 0.0f, -0.6f},
    {-1.5f, 0.0f, 0.0f},  {-2.3f, 0.0f, 0.4f},   {-2.3f, 0.0f, -0.4f},
};

// One binder whose arrival is measured. miss stays at -1 until the first tick on which the group
// counts him as a member, then holds his distance in metres from place and isn't written again.
struct JOIN_WATCH {
  PLAYER* who;
  VECTOR_3D place;
  float miss = -1.0f;
};

// Checks a ruck from its first bind to its end. Two binders form it, a third runs in once both are
// members, and a fourth is sent only to be caught on his way by the change to open play. Each send
// waits on member_count, so the order holds however long the clips take. The asked seconds are
// ignored in favour of a limit of 8 s.
void ruck_bind(float) {
  if (!teams_ready()) return;
  lab.phase = ACTION_PHASE_RUCK_CONTEST;
  lab.contest_active = 1;
  lab.push_body = VECTOR_3D(5.0f, 0.0f, 2.0f);
  lab.ruck_team = 0;
  TEAM& team = teams[0];
  team.set_ruck_group(RUCK_PLACES_AT);
  CONTEST_GROUP& group = team.contest_group;
  group.active = 1;
  print_contest();

  // The first two walk through their bind-in onto points beside the push body.
  const VECTOR_3D first_points[2] = {lab.push_body + VECTOR_3D(-0.6f, 0.0f, 0.35f),
                                     lab.push_body + VECTOR_3D(-0.6f, 0.0f, -0.35f)};
  JOIN_WATCH joins[3];
  for (int i = 0; i < 2; ++i) {
    PLAYER& b = lab.add_player(0, 1 + i, first_points[i], LOCO_HALF_PI);
    const int32_t bind_in = group.get_next_bind_params()->ids[0];
    // He starts short of his point by the travel of the bind-in clip, so that playing it brings
    // him onto the point. With the push body at (5, 2) the two points are (4.4, 2.35) and (4.4,
    // 1.65). The offset is worked out for this player, so he must already have been added with his
    // heading.
    b.kinematics.set_position(first_points[i] - get_bind_animation_offset(b, bind_in));
    b.push_action(BIND_ACTION_47(&b, 676, first_points[i]));
    joins[i] = JOIN_WATCH{&b, first_points[i]};
  }
  PLAYER& runner = lab.add_player(0, 5, lab.push_body + VECTOR_3D(-9.0f, 0.0f, 4.0f), LOCO_HALF_PI);
  // He starts 13 m from the push body (12 m back and 5 m across), too far to arrive in the 0.5 s
  // he is given before the phase changes.
  PLAYER& late = lab.add_player(0, 6, lab.push_body + VECTOR_3D(-12.0f, 0.0f, -5.0f), LOCO_HALF_PI);
  bool runner_sent = false;
  bool late_sent = false;
  int late_phase_tick = -1;
  for (int tick = 1; tick <= ticks_for(8.0f); ++tick) {
    // The runner-in is sent once both first binders are in, to the next place, as the team sends
    // its next binder.
    if (!runner_sent && group.member_count == 2) {
      VECTOR_3D offset;
      lab.expect(group.get_next_bind_offset(offset), "ruck_bind: a third place is open");
      runner.push_action(BIND_ACTION_48(&runner, 700, &group, offset));
      // The offset is in the group's frame, so the push body is added to get the pitch position
      // his arrival is measured against.
      joins[2] = JOIN_WATCH{&runner, lab.push_body + offset};
      runner_sent = true;
    }
    if (!late_sent && group.member_count == 3) {
      VECTOR_3D offset;
      group.get_next_bind_offset(offset);
      late.push_action(BIND_ACTION_48(&late, 700, &group, offset));
      late_sent = true;
      // Half a second after he is sent, while he is still running. Until then the value is -1,
      // which no tick equals since ticks count from 1.
      late_phase_tick = tick + ticks_for(0.5f);
    }
    if (tick == late_phase_tick) {
      // The phase changes before lab.tick(), so the actions already see open play on this same
      // tick.
      lab.phase = ACTION_PHASE_OPEN_PLAY;
      print_contest();
    }
    lab.tick();
    for (JOIN_WATCH& j : joins) {
      if (j.who != nullptr && j.miss < 0.0f && group.is_member(j.who)) {
        // Measured on the tick he becomes a member, so any later movement in the bind doesn't
        // count for or against him.
        j.miss = flat_distance(j.who->kinematics.position, j.place);
        std::printf("ruck_bind: team 0 slot %d joins on tick %d %.3f m from his place, %d bound\n", j.who->slot, tick,
                    j.miss, group.member_count);
      }
    }
    // Four ticks run in open play, the one that changed the phase and three more, which is the
    // time the late binder has to drop his action and stand idle.
    if (late_phase_tick > 0 && tick > late_phase_tick + 2) break;
  }
  print_contest();
  for (const JOIN_WATCH& j : joins) {
    // The lower bound matters: a binder who never joined still has -1, which would pass the 0.2 m
    // limit alone.
    lab.expect(j.who != nullptr && j.miss >= 0.0f && j.miss <= 0.2f, "ruck_bind: slot %d joins within 0.2 m (%.3f)",
               j.who != nullptr ? j.who->slot : -1, j.miss);
  }
  lab.expect(lab.ruck_formed == 1 && lab.ruck_one_bound == 0, "ruck_bind: the two first binds form the ruck");
  lab.expect(!group.is_member(&late), "ruck_bind: the late binder does not join");
  lab.expect(late.anim_state.get_anim() == late.choose_idle_animation() && late.kinematics.speed == 0.0f,
             "ruck_bind: the late binder idles once the phase moves on (clip %d, %.2f m/s)", late.anim_state.get_anim(),
             late.kinematics.speed);
  // Having no action at all also counts as done, and that test must come first because kind is
  // read through the pointer.
  lab.expect(late.current_action == nullptr || late.current_action->kind != BIND_ACTION_48_KIND,
             "ruck_bind: the late binder's action is done");
}

// Leaves the ball loose and still at the given point. It passes through a player of team 1, while
// the players under test are in team 0. Position and velocity are written last so that they stand
// whatever the give and the launch set. The teams must be set up first, since teams[1].players[0]
// is used.
void put_ball_at(const VECTOR_3D& at) {
  ball.give_to_player(teams[1].players[0], 0.0f);
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, 96, 100, nullptr);
  ball.body.position = at;
  ball.body.velocity = ZERO_VECTOR;
}

void pick_up_and_go(float) {
  if (!teams_ready()) return;
  lab.phase = ACTION_PHASE_RUCK_CONTEST;
  lab.contest_active = 1;
  print_contest();
  // A computer scrum-half 3.5 m from the touchline facing his attack, the ball at his feet: the
  // run-off's quarter turn takes him toward the touchline.
  PLAYER& half = lab.add_player(0, 8, VECTOR_3D(0.0f, 0.0f, 31.0f), LOCO_HALF_PI);
  put_ball_at(VECTOR_3D(0.6f, 0.11f, 31.0f));
  half.push_action(BIND_ACTION_52(&half, 1000));
  int run_off_tick = -1;
  float heading_at_run_off = 0.0f;
  float heading_at_turn_time = 0.0f;
  bool held = false;
  for (int tick = 1; tick <= ticks_for(4.0f); ++tick) {
    lab.tick();
    const int32_t clip = half.anim_state.get_anim();
    // Clip 467 is the run-off. Its first tick fixes the heading that the later turn is measured
    // from, and shows whether he already has the ball.
    if (run_off_tick < 0 && clip == 467) {
      run_off_tick = tick;
      heading_at_run_off = half.kinematics.heading;
      held = ball.carrier == &half;
    }
    // Overwritten on each tick up to 0.4 s into the clip, so it ends as the last heading taken
    // within that time. It must still equal the heading at the start of the run-off.
    if (run_off_tick > 0 && clip == 467 && half.anim_state.get_time() <= 0.4f) heading_at_turn_time = half.kinematics.heading;
    if (half.current_action == nullptr || half.current_action->kind != BIND_ACTION_52_KIND) break;
  }
  // Near the touchline he turns further toward his attack than the clip's own turn leaves him.
  const float clip_only = wrap_angle(heading_at_run_off + anim_slot(467).total_turn);
  // Both values are angles away from his attack, which lies at LOCO_HALF_PI. If the clip alone
  // turned him exactly a quarter, before would be about 1.571 and after would have to be below
  // 1.521 to pass.
  const float before = std::fabs(angle_difference(LOCO_HALF_PI, clip_only));
  const float after = std::fabs(angle_difference(LOCO_HALF_PI, half.kinematics.heading));
  std::printf("pick_up_and_go: run-off from tick %d heading %.3f, %.3f at 0.4 s, %.3f at the end (clip %d)\n", run_off_tick,
              heading_at_run_off, heading_at_turn_time, half.kinematics.heading, half.anim_state.get_anim());
  lab.expect(run_off_tick > 0 && held, "pick_up_and_go: he holds the ball as the run-off starts");
  lab.expect(std::fabs(heading_at_turn_time - heading_at_run_off) < 1e-6f, "pick_up_and_go: no turn before 0.4 s");
  lab.expect(after < before - 0.05f, "pick_up_and_go: near the touchline he turns toward his attack (%.3f -> %.3f)",
             before, after);
  lab.expect(half.anim_state.get_anim() == 7, "pick_up_and_go: he runs on in run cycle 7");
}

// Plays one pick-up and pass from the base, puts its first clip in first_clip and returns how many
// clips followed on by number. The receiver is offered in one of two ways: as pass option 3 with
// one controller on the team, or, with keep set, as the half's link partner with none.
int base_pass_once(uint8_t keep, int32_t& first_clip) {
  PLAYER& half = lab.add_player(0, 8, ZERO_VECTOR, LOCO_HALF_PI);
  PLAYER& receiver = lab.add_player(0, 9, VECTOR_3D(-3.0f, 0.0f, 10.0f), LOCO_HALF_PI);
  TEAM& team = teams[0];
  team.controller_count = keep != 0 ? 0 : 1;
  for (PLAYER*& o : team.pass_options) o = nullptr;
  team.pass_options[3] = &receiver;
  half.link.reset();
  if (keep != 0) half.link.partner = &receiver;
  put_ball_at(VECTOR_3D(0.6f, 0.11f, 0.0f));
  // The calls are counted from here, so the totals read below and by the caller after the return
  // belong to this pass alone.
  lab.calls.clear();
  half.push_action(BASE_PICKUP_PASS_ACTION(&half, 1000, BASE_PASS_SIDE_0, keep));
  first_clip = -1;
  int chain_ok = 0;
  int32_t last = -1;
  for (int tick = 1; tick <= ticks_for(4.0f); ++tick) {
    lab.tick();
    const int32_t clip = half.anim_state.get_anim();
    if (first_clip < 0) first_clip = clip;
    // Counts a clip only when it is the next number in the chain. With 479 first, 479 gives 1, 480
    // gives 2 and 481 gives 3; a clip out of turn adds nothing, and one held over several ticks
    // counts once.
    if (clip != last && clip == first_clip + chain_ok) ++chain_ok;
    last = clip;
    if (half.current_action == nullptr || half.current_action->kind != BASE_PICKUP_PASS_ACTION_KIND) break;
  }
  team.controller_count = 0;
  std::printf("base_pass: keep_receiver %d, chain from %d (%d parts), link counter %d, mud calls %d, passes %d\n", keep,
              first_clip, chain_ok, half.link.counter, lab.calls["set_kit_region_state"],
              lab.calls["pass_tracker_note_pass_flags"]);
  lab.expect(lab.calls["pass_tracker_note_pass_flags"] == 1, "base_pass: one pick-up pass is made");
  lab.expect(ball.carrier != &half, "base_pass: the ball has left his hands");
  return chain_ok;
}

void base_pass(float) {
  if (!teams_ready()) return;
  int32_t first = -1;
  const int parts = base_pass_once(0, first);
  lab.expect(first == 479 && parts == 3, "base_pass: a receiver 10 m across gets 479-481 (%d, %d parts)", first, parts);
  lab.expect(lab.calls["set_kit_region_state"] == 4, "base_pass: kit regions 2, 3, 4 and 7 become muddy");
  // The second pass adds players to the same slots 8 and 9, so the lab is set up afresh between
  // the two.
  if (!teams_ready()) return;
  const int kept_parts = base_pass_once(1, first);
  lab.expect(first == 470 && kept_parts == 3, "base_pass: with keep_receiver 470-472 (%d, %d parts)", first, kept_parts);
  lab.expect(lab.calls["set_kit_region_state"] == 0, "base_pass: no mud without the dive");
}

// The ball's road through a maul: the holder passes to the receiver inside it, who later passes
// back to the contest lead; the scenario plays the maul phase's part, offering each next action
// once the last has let the ball go or taken it.
void maul_pass_back(float) {
  if (!teams_ready()) return;
  lab.phase = ACTION_PHASE_MAUL_CONTEST;
  lab.contest_active = 1;
  lab.push_body = VECTOR_3D(10.0f, 0.0f, -3.0f);
  TEAM& team = teams[0];
  static const VECTOR_3D maul_places[MAUL_PLACES] = {{0.0f, 0.0f, 0.0f},   {-0.8f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.6f},
                                                     {-1.2f, 0.0f, -0.6f}, {-2.0f, 0.0f, 0.3f}, {-2.0f, 0.0f, -0.3f}};
  team.set_maul_group(maul_places);
  CONTEST_GROUP& group = team.contest_group;
  group.active = 1;
  PLAYER& holder = lab.add_player(0, 4, lab.push_body, LOCO_HALF_PI);
  PLAYER& receiver = lab.add_player(0, 5, lab.push_body + VECTOR_3D(-0.8f, 0.0f, 0.0f), LOCO_HALF_PI);
  PLAYER& lead = lab.add_player(0, 8, lab.push_body + VECTOR_3D(-4.0f, 0.0f, 0.0f), LOCO_HALF_PI);
  group.add_member(holder, maul_places[0], MAUL_SLOT_RECORDS[0]);
  group.add_member(receiver, maul_places[1], MAUL_SLOT_RECORDS[1]);
  group.ball_slot = 0;
  ball.give_to_player(holder, 0.0f);
  print_contest();
  // Who holds the ball, each change noted with the clip its last holder plays as it changes: a
  // release must be the end of 566 or 569, and the ball is loose only until the next gather.
  std::vector<const PLAYER*> holders = {ball.get_holder()};
  std::vector<int32_t> release_clips;
  int stage = 0;
  int loose_ticks = 0;
  int slot_rises = 0;
  int32_t last_slot = group.ball_slot;
  PLAYER* passer = &holder;
  holder.push_action(MAUL_ACTION_75(&holder, 750, &group));
  for (int tick = 1; tick <= ticks_for(8.0f) && lab.maul_over == 0; ++tick) {
    // The maul phase's part: the receiver once the holder has let the ball go, then the pass back
    // and the lead's gather together, as the maul contest starts them: the gather must end after
    // the pass back has let the ball go.
    if (stage == 0 && ball.get_holder() == nullptr) {
      receiver.push_action(MAUL_ACTION_76(&receiver, 750));
      stage = 1;
    } else if (stage == 1 && lab.maul_ball_passing == 0) {
      receiver.push_action(MAUL_ACTION_77(&receiver, 750));
      lead.push_action(MAUL_ACTION_78(&lead, 750, &receiver));
      passer = &receiver;
      stage = 2;
    }
    lab.tick();
    const PLAYER* now = ball.get_holder();
    if (now == nullptr) ++loose_ticks;
    if (now != holders.back()) {
      if (now == nullptr) release_clips.push_back(passer->anim_state.get_anim());
      holders.push_back(now);
    }
    if (group.ball_slot != last_slot) {
      ++slot_rises;
      last_slot = group.ball_slot;
    }
  }
  print_contest();
  std::printf("maul_pass_back: ball_passing %d pass_back_running %d maul_over %d, ball slot %d (%d rises), loose %d "
              "ticks, holders",
              lab.maul_ball_passing, lab.maul_pass_back_running, lab.maul_over, group.ball_slot, slot_rises, loose_ticks);
  for (const PLAYER* h : holders) std::printf(" %d", h != nullptr ? h->slot : -1);
  std::printf(", released in");
  for (const int32_t c : release_clips) std::printf(" %d", c);
  std::printf("\n");
  lab.expect(lab.calls["set_maul_ball_passing"] == 2 && lab.maul_ball_passing == 0, "maul_pass_back: ball_passing 1->0");
  lab.expect(lab.calls["set_maul_pass_back_running"] == 2 && lab.maul_pass_back_running == 0,
             "maul_pass_back: pass_back_running 1->0");
  lab.expect(lab.maul_over == 1, "maul_pass_back: maul_over 1");
  lab.expect(ball.get_holder() == &lead, "maul_pass_back: the lead holds the ball");
  const std::vector<const PLAYER*> road = {&holder, nullptr, &receiver, nullptr, &lead};
  lab.expect(holders == road && loose_ticks > 0, "maul_pass_back: the ball is loose only between release and gather");
  // The clip that follows each release: the holder's push or holding clip, the receiver's 571.
  const std::vector<int32_t> after_release = {MAUL_SLOT_RECORDS[0].ids[5], 571};
  lab.expect(release_clips == after_release, "maul_pass_back: the ball leaves as 566 and 569 end");
  lab.expect(slot_rises == 2, "maul_pass_back: the ball slot rises at each release (%d)", slot_rises);
  lab.expect(lead.current_action != nullptr && lead.current_action->kind == MAUL_ACTION_78_KIND,
             "maul_pass_back: the lead's action still runs its last clip as the maul ends");
}

}  // namespace

// The header declares this array without a size, so the null name is the only mark of its end and
// new scenarios go above it. That extern declaration also gives the const array external linkage,
// so scenarios.h must stay included here.
const SCENARIO set_piece_scenarios[] = {
    {"maul_pass_back", maul_pass_back},
    {"ruck_bind", ruck_bind},
    {"pick_up_and_go", pick_up_and_go},
    {"base_pass", base_pass},
    {nullptr, nullptr},
};
