/*
 * Scripted movement checks for the lab: people are placed in a cleared world, given actions,
 * ticked forward, and their clips, flags and positions compared with fixed expectations through
 * lab.expect. find_scenario turns a name into a table entry holding the function to run; that
 * function takes a duration in seconds, and those that use it replace zero or less with a default
 * of their own. The scenarios share the global lab, ball and teams, so each setup starts with
 * lab.clear() and nothing may rely on what an earlier scenario left. Most movement orders are
 * pushed again before every lab.tick(), while one-off actions are forced once and left to run. The
 * helpers outside the anonymous namespace cover timing, running starts and team setup.
 */
#include "action_lab/scenarios.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "action_lab/lab_view.h"
#include "action_lab/lab_world.h"
#include "actions/defensive_line_action.h"
#include "actions/idle_fidget_action.h"
#include "actions/locomotion.h"
#include "actions/movement_actions.h"
#include "actions/reaction_actions.h"
#include "actions/run_to_action.h"
#include "actions/timed_approach_action.h"
#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/gait_table.h"
#include "animation/turn_table.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/player_placement.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"

// Rounds up, so a duration that is not a whole number of ticks is covered in full: 1 s at a dt of
// 0.3 s would give 4 ticks, not 3.
int ticks_for(float seconds) { return static_cast<int>(std::ceil(seconds / lab.dt)); }

// Puts a person straight into a steady run, with no start clip or acceleration. The cycle is
// picked by speed and by whether he carries the ball, so the carry flag and the heading must both
// be set before the call. The clip begins at time 0; the phase handed back by the pick is not
// used.
void start_running(PERSON& p, float speed) {
  float rate = 1.0f, phase = 0.0f;
  p.set_animation(gait_table.pick_run_cycle(speed, 1.0f, is_carrying(p) ? 1 : 0, rate, phase), 0.0f, 0, 1);
  // The cycle is played at the rate the pick returned for this speed, so the clip and the velocity
  // set below belong together.
  p.anim_state.set_rate(rate);
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * speed);
}

// Loads both teams and adds their players to the lab. If loading fails, a failed check is recorded
// and nobody is added.
void set_up_match_teams() {
  if (!lab.set_up_teams()) {
    lab.expect(false, "the tree's user team files load");
    return;
  }
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) lab.add_team_player(p);
  }
}

// Parks a player far from the action: x is -60 for team 0 and +60 for the other, and the slot
// spaces them 4 m apart in z, so slot 9 stands at z = -30 + 36 = 6. Scenarios park everyone first
// and then reset the few players they need.
void stand_aside(PLAYER& p) {
  p.reset_motion(VECTOR_3D(p.team_index == 0 ? -60.0f : 60.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(p.slot)),
                 0.0f);
  p.set_committed();
}

namespace {

// Radians per degree: multiply to get radians, divide to print degrees.
constexpr float DEG = 0.017453292f;

// Size of the turn, in radians, that would make the person face the point; the side is dropped, so
// left and right errors count alike.
float heading_error_to(const PERSON& p, const VECTOR_3D& point) {
  return std::fabs(angle_difference(heading_between(p.kinematics.position, point), p.kinematics.heading));
}

// Distance over the ground: y is ignored, so the height of a point makes no difference.
float distance_to(const PERSON& p, const VECTOR_3D& point) {
  const float dx = point.x - p.kinematics.position.x;
  const float dz = point.z - p.kinematics.position.z;
  return std::sqrt(dx * dx + dz * dz);
}


// The clip a standing start or a turn on the spot begins with for a target at bearing a and d m.
int32_t expected_first_clip(float distance, float bearing, bool ball) {
  // Under 0.5 m (0.25 squared) no run is expected, just a turn clip, or the plain stance (1 with
  // the ball, 0 without) when the bearing needs no turn.
  if (distance * distance < 0.25f) {
    int32_t turn = -1;
    return pick_turn_anim(bearing, turn, ball ? 1 : 0) ? turn : (ball ? 1 : 0);
  }
  // Turning over 30 degrees within 8 m he only jogs: a walk start, or with the ball no start clip
  // at all (the slowest carrying run cycle).
  if (distance * distance < 64.0f && std::fabs(bearing) > 0.5235988f) return ball ? 3 : 42;
  // Beyond the jog case the start clip goes by 45 and 135 degree limits: ahead, one side, the
  // other side, or behind with the sign choosing the way round. Each carrying version is the next
  // clip number, so 60 degrees at 9 m gives 34 empty-handed and 35 with the ball.
  int32_t a = 32;
  if (std::fabs(bearing) < 0.7853982f) {
    a = 32;
  } else if (bearing > 0.0f && bearing < 2.3561945f) {
    a = 34;
  } else if (bearing < 0.0f && bearing > -2.3561945f) {
    a = 36;
  } else {
    a = bearing > 0.0f ? 38 : 40;
  }
  return ball ? a + 1 : a;
}

// Runs 30 cases: five distances by three bearings, without and with the ball. Each starts from a
// standing person at the origin and must begin with the clip given by expected_first_clip, settle
// before the time limit, stop within 0.5 m and face the right way.
void run_grid(float seconds) {
  const float distances[] = {0.3f, 5.0f, 9.0f, 12.0f, 25.0f};
  const float facings[] = {0.0f, 60.0f, 170.0f};
  // The allowed heading error is half the yaw of the first turn table entry, so the tolerance
  // follows the table if its data changes.
  const float half_smallest_turn = 0.5f * turn_table.entries[0][0].yaw;
  const bool verbose = lab.verbose;
  // Verbose output is off for the whole grid and put back at the end, so the setting the caller
  // chose survives.
  lab.verbose = false;
  for (int ball_flag = 0; ball_flag < 2; ++ball_flag) {
    for (float d : distances) {
      for (float f : facings) {
        lab.clear();
        PERSON& p = lab.add_person(ZERO_VECTOR, 0.0f);
        // Set before the stance is chosen, since stance_for and the run order both look at a
        // person who should already be carrying.
        if (ball_flag) p.flags |= PERSON_CARRIES_BALL;
        p.set_animation(stance_for(p), 0.0f, 0, 1);
        const float bearing = f * DEG;
        const VECTOR_3D target = heading_direction(bearing) * d;
        // The point to face lies 10 m past the target on the same bearing, so the final heading
        // should equal the bearing he set off on.
        const VECTOR_3D facing = heading_direction(bearing) * (d + 10.0f);
        int32_t first = -1;
        const int limit = ticks_for(seconds > 0.0f ? seconds : 20.0f);
        int tick = 0;
        for (; tick < limit; ++tick) {
          const RUN_TO_ACTION order(&p, 100, target, p.speed_class[2], facing);
          p.push_action(order);
          lab.tick();
          // Remembers the first clip that is not the stance; later clips cannot overwrite it. If
          // he never leaves the stance, the stance itself is filled in after the loop.
          if (first < 0 && p.anim_state.anim != stance_for(p)) first = p.anim_state.anim;
          // Finished means arrived and facing done, with no animated motion still under way. Both
          // flags are compared as a pair because one alone could be set while he is still turning
          // or moving.
          if ((p.motion_flags & (MOTION_ARRIVED | MOTION_FACING_DONE)) == (MOTION_ARRIVED | MOTION_FACING_DONE) &&
              (p.motion_flags & MOTION_ANIMATED_MASK) == 0)
            break;
        }
        if (first < 0) first = stance_for(p);
        const int32_t want = expected_first_clip(d, bearing, ball_flag != 0);
        const float miss = distance_to(p, target);
        // Measured against a point about 110 m beyond the target, so that a small position miss
        // hardly affects the angle: 0.5 m to the side there is only about 0.26 degrees.
        const float err = heading_error_to(p, facing + heading_direction(bearing) * 100.0f);
        // tick < limit fails a case that ran out of time, even if he happens to be near the
        // target.
        lab.expect(first == want && tick < limit && miss < 0.5f && err < half_smallest_turn,
                   "run_grid %5.1f m %5.1f deg ball %d: first clip %d (wants %d), flags 0x%03x after %.2f s, %.3f m "
                   "off, heading %.1f deg off",
                   d, f, ball_flag, first, want, p.motion_flags, tick * lab.dt, miss, err / DEG);
      }
    }
  }
  lab.verbose = verbose;
}

// A runner at run speed along +z told to reach a point behind him.
bool turns_about(float behind) {
  // Each call builds its own world, so the two distances tried by turn_about do not affect one
  // another.
  lab.clear();
  PERSON& p = lab.add_person(ZERO_VECTOR, 0.0f);
  const float speed = p.speed_class[2];
  start_running(p, speed);
  const VECTOR_3D target(0.0f, 0.0f, -behind);
  bool turned = false;
  for (int i = 0; i < ticks_for(1.0f); ++i) {
    const RUN_TO_ACTION order(&p, 100, target + VECTOR_3D(0.0f, 0.0f, p.kinematics.position.z), speed, target);
    // The order is given once, on the first tick, while he is still at z 0; the target is
    // therefore exactly the requested distance behind him.
    if (i == 0) p.push_action(order);
    lab.tick();
    // Latched, because the flag may be set for only part of the second being watched.
    if ((p.motion_flags & MOTION_TURNING_ABOUT) != 0) turned = true;
  }
  return turned;
}

// Tries one distance on each side of the limit at which a runner turns about, so a shift of that
// limit below 9 m or above 12 m shows up as a failed check.
void turn_about(float) {
  lab.expect(turns_about(12.0f), "turn_about: a runner reversing to a point 12 m behind turns about");
  lab.expect(!turns_about(9.0f), "turn_about: at 9 m he does not");
}



// The home side's real back line: a carrier running on a diagonal toward the -z touchline with
// four free backs round him, the line rebuilt every tick as open play does.
void line(float seconds) {
  lab.clear();
  // The real teams are used because the line is built from team lists and player slots, which
  // people added singly to the lab do not have.
  set_up_match_teams();
  TEAM& team = teams[0];
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) stand_aside(p);
  }
  const VECTOR_3D goal(50.0f, 0.0f, -31.0f);
  PLAYER& carrier = team.players[9];
  const VECTOR_3D carrier_start(0.0f, 0.0f, -8.0f);
  const float heading = heading_between(carrier_start, goal);
  carrier.reset_motion(carrier_start, heading);
  start_running(carrier, carrier.speed_class[2]);
  // Each a metre or so off his place.
  const VECTOR_3D starts[4] = {{-2.0f, 0.0f, -13.0f}, {-4.0f, 0.0f, -17.0f}, {-3.0f, 0.0f, -3.5f}, {-5.0f, 0.0f, 0.5f}};
  for (int k = 0; k < 4; ++k) {
    PLAYER& back = team.players[10 + k];
    back.reset_motion(starts[k], heading);
    // The backs start at the carrier's speed and heading, not their own run speed, so they begin
    // in step with him.
    start_running(back, carrier.speed_class[2]);
    back.set_free();
  }
  team.resort_all_lists();
  // Teams outlive a scenario, so members and order left from an earlier line are dropped before
  // the first rebuild.
  team.back_line.clear();
  const int ticks = ticks_for(seconds > 0.0f ? seconds : 10.0f);
  const int check_tick = ticks_for(3.0f);
  // Indexed by player slot, not by place in the line, since a player's place can change with each
  // rebuild. 0 means not yet seen, -1 before the pivot and 1 after it.
  int32_t sides[TEAM_SIZE] = {};
  bool changed_side = false;
  float worst_target_z = 0.0f;
  for (int i = 0; i < ticks; ++i) {
    carrier.push_action(RUN_TO_ACTION(&carrier, 100, goal, carrier.speed_class[2], goal + VECTOR_3D(10.0f, 0.0f, 0.0f)));
    // The line is rebuilt after the carrier's order and before the tick, so the backs act on this
    // tick's layout. The members reference below looks into the team's own line and sees each
    // rebuild.
    team.back_line.rebuild_around(carrier);
    const PLAYER_LINE& members = team.back_line.line;
    VECTOR_3D ahead;
    // The widest target is judged from where the carrier will be in one second, plus each member's
    // summed offsets from him. The later 3 s check uses his current position instead.
    carrier.predict_position(1.0f, ahead);
    for (int32_t m = 0; m < members.count; ++m) {
      if (m == members.pivot) continue;
      int32_t between = 0;
      const float z = (ahead + members.sum_offsets_from(m, between)).z;
      // Compares magnitudes but keeps the sign, so the report shows which touchline was
      // approached.
      if (std::fabs(z) > std::fabs(worst_target_z)) worst_target_z = z;
      const int32_t slot = members.slots[m].player->slot;
      const int32_t side = m < members.pivot ? -1 : 1;
      if (sides[slot] != 0 && sides[slot] != side) {
        changed_side = true;
        lab.note("line: slot %d changes side of the pivot at z %.2f", slot, carrier.kinematics.position.z);
      }
      sides[slot] = side;
    }
    lab.tick();
    // The lists re-sorted late in the tick; the lab has already given finished actions way.
    team.resort_all_lists();
    // Runs on the one tick that completes 3 s, when the backs should have closed the metre or so
    // they started with. A shorter run never reaches it and skips these checks.
    if (i + 1 == check_tick) {
      for (int32_t m = 0; m < members.count; ++m) {
        if (m == members.pivot) continue;
        int32_t between = 0;
        const VECTOR_3D place = carrier.kinematics.position + members.sum_offsets_from(m, between);
        const float off = distance_to(*members.slots[m].player, place);
        lab.expect(off < 0.5f, "line: after 3 s slot %d is %.2f m from his place", members.slots[m].player->slot, off);
      }
    }
  }
  // Five is the carrier as pivot plus the four backs set free above; committed players parked
  // aside must not be drawn in.
  lab.expect(team.back_line.line.count == 5, "line: the carrier and the four free backs make the line (%d)",
             team.back_line.line.count);
  lab.expect(changed_side, "line: near the touchline a member changes side");
  lab.expect(std::fabs(worst_target_z) < 34.5f, "line: every target stays inside the touchlines (widest z %.2f)",
             worst_target_z);
}

// The pass release on the match model: a passer with the ball and one receiver per row, his
// motion and the link set as the pass decision would leave them; the pass is released at once and
// its flight compared with where the receiver's hands will be when it arrives.
struct PASS_ROW {
  const char* name;
  int32_t mode;
  float back, across;  // from the ball, toward the own line and toward -z
  VECTOR_3D velocity;
  float heading;
  // Without a partner the release is blind, and the sign of counter then picks the side; with a
  // partner, counter stays at 0.
  bool partner = true;
  int32_t counter = 0;
};

void pass_targeting(float) {
  lab.clear();
  set_up_match_teams();
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) stand_aside(p);
  }
  PLAYER& passer = teams[0].players[9];
  PLAYER& receiver = teams[0].players[12];
  // Also used to recognise the walking rows further down by exact comparison, which works because
  // the rows hold this very value.
  const float walk = 1.5f;
  const float sprint = receiver.speed_class[3];
  const float up = 1.5707964f;
  // The three walking rows keep one direction and double the distance: 4.8 and 3.6 make 6 m, 9.6
  // and 7.2 make 12 m, 19.2 and 14.4 make 24 m.
  const PASS_ROW rows[] = {
      {"marked walking at 6 m", 1, 4.8f, 3.6f, {walk, 0, 0}, up},
      {"marked walking at 12 m", 1, 9.6f, 7.2f, {walk, 0, 0}, up},
      {"marked walking at 24 m", 1, 19.2f, 14.4f, {walk, 0, 0}, up},
      {"marked sprinting across", 1, 4.0f, 10.0f, {0, 0, -sprint}, 3.1415927f},
      {"free standing", 2, 5.0f, 8.0f, {0, 0, 0}, up},
      {"free forward", 2, 5.0f, 8.0f, {4.0f, 0, 0}, up},
      {"free back", 2, 6.0f, 9.0f, {-2.0f, 0, 0}, up},
      {"no partner, counter -1", 1, 5.0f, 8.0f, {0, 0, 0}, up, false, -1},
      {"no partner, counter 0", 1, 5.0f, 8.0f, {0, 0, 0}, up, false, 0},
      {"no partner, counter +1", 1, 5.0f, 8.0f, {0, 0, 0}, up, false, 1},
  };
  float walking_times[3] = {};
  int walking = 0;
  for (const PASS_ROW& row : rows) {
    passer.reset_motion(ZERO_VECTOR, up);
    // The ball goes to the passer and then to his hand before its position is read, because the
    // receiver is placed relative to the ball and not to the passer's feet.
    ball.give_to_player(passer, 0.0f);
    ball.attach_to_carrier_hand();
    // A copy is taken, since the ball moves once it is released.
    const VECTOR_3D from = *ball.get_position();
    receiver.reset_motion(VECTOR_3D(from.x - row.back, 0.0f, from.z - row.across), row.heading);
    receiver.kinematics.set_velocity(row.velocity);
    // The receiver has just been moved by hand, so his stored distance to the ball is refreshed
    // before any pass code reads it.
    receiver.update_ball_distance(from);
    passer.link.partner = row.partner ? &receiver : nullptr;
    passer.link.counter = row.counter;
    const VECTOR_3D hand = receiver.catching_hand_offset(from);
    float t = 0.0f;
    VECTOR_3D aim;
    if (row.partner) {
      // What the release will aim at, asked beforehand; the release asks again itself.
      receiver.compute_pass_target(t, aim, row.mode);
      // Gives the ball to the passer afresh, so the release starts from a held ball after the
      // query.
      ball.give_to_player(passer, 0.0f);
    }
    passer.release_ball(0.0f, row.mode);
    const VECTOR_3D release = ball.release_point;
    if (!row.partner) {
      const VECTOR_3D& v = ball.body.velocity;
      std::printf("%s: velocity (%.3f, %.3f, %.3f)\n", row.name, v.x, v.y, v.z);
      // A positive counter sends the blind pass toward -z and zero or a negative one toward +z,
      // always with 2 m/s backward and 4.5 m/s upward.
      const float side_z = row.counter > 0 ? -6.0f : 6.0f;
      lab.expect(std::fabs(v.x + 2.0f) < 1e-4f && std::fabs(v.y - 4.5f) < 1e-4f && std::fabs(v.z - side_z) < 1e-4f,
                 "%s: blind, backward and to its side", row.name);
      continue;
    }
    // The receiver is carried forward at constant velocity for the flight time t, with the hand
    // offset measured at the start, and the ball is evaluated at that same t. A receiver at -8 m/s
    // in z with t = 0.5 would have his hands 4 m further along.
    const VECTOR_3D hands_then = receiver.kinematics.position + row.velocity * t + hand;
    const VECTOR_3D ball_then = ball.position_at(t);
    const VECTOR_3D miss = ball_then - hands_then;
    const float gap = std::sqrt(miss.x * miss.x + miss.y * miss.y + miss.z * miss.z);
    std::printf("%s: mode %d T %.3f aim (%.3f, %.3f, %.3f) release x %.3f gap %.3f\n", row.name, row.mode, t, aim.x,
                aim.y, aim.z, release.x, gap);
    // Matches exactly the first three rows, which is what the array holds; another mode 1 row at
    // walking speed needs a larger array.
    if (row.mode == 1 && row.velocity.x == walk) walking_times[walking++] = t;
    // A receiver moving up the field could draw the aim in front of the passer, so these rows
    // check that the aim stays level with the release point or behind it.
    if (row.velocity.x > 0.0f) {
      lab.expect(aim.x <= release.x, "%s: not aimed ahead of the release (%.3f, release %.3f)", row.name, aim.x,
                 release.x);
    }
    // Only the sprinting row moves in z, so it alone must meet the hands within 5 cm. The other
    // partnered rows just print their gap.
    if (row.velocity.z != 0.0f) lab.expect(gap < 0.05f, "%s: the ball %.3f m from his hands", row.name, gap);
  }
  // The expected flight time grows by 0.3 s for each doubling of the distance: 0.7 s at 6 m, 1.0 s
  // at 12 m and 1.3 s at 24 m.
  lab.expect(std::fabs(walking_times[0] - 0.7f) < 1e-4f && std::fabs(walking_times[1] - 1.0f) < 1e-4f &&
                 std::fabs(walking_times[2] - 1.3f) < 1e-4f,
             "pass_targeting: walking receivers get %.3f, %.3f and %.3f s", walking_times[0], walking_times[1],
             walking_times[2]);
}

// Five people start 8 to 12 m behind marks that lie on x = 0, 6 m apart from z = -12 to 12. Each
// gets his order again every tick and must end within 0.5 m of his own mark in clip 30 or 31.
void defensive_line(float seconds) {
  lab.clear();
  const int count = 5;
  for (int i = 0; i < count; ++i) lab.add_person(VECTOR_3D(-8.0f - i, 0.0f, -12.0f + 6.0f * i), 0.0f);
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 10.0f); ++i) {
    for (int k = 0; k < count; ++k) {
      PERSON& p = *lab.people[k];
      p.push_action(DEFENSIVE_LINE_ACTION(&p, 100, VECTOR_3D(0.0f, 0.0f, -12.0f + 6.0f * k), p.speed_class[1]));
    }
    lab.tick();
  }
  for (int k = 0; k < count; ++k) {
    const PERSON& p = *lab.people[k];
    const int32_t a = p.anim_state.anim;
    lab.expect((a == 30 || a == 31) && distance_to(p, VECTOR_3D(0.0f, 0.0f, -12.0f + 6.0f * k)) < 0.5f,
               "defensive_line: p%d ready in clip %d, %.2f m from the mark", k, a,
               distance_to(p, VECTOR_3D(0.0f, 0.0f, -12.0f + 6.0f * k)));
  }
}

// Three people come from different distances and headings to places close together, one of them
// from beyond his place. Each must end in the stance clip within 2 m of it, a loose limit beside
// the 0.5 m used for plain runs, and the lead must be reported ready.
void set_piece_stance(float seconds) {
  lab.clear();
  const VECTOR_3D points[3] = {{5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 1.5f}, {4.5f, 0.0f, -1.5f}};
  lab.add_person(VECTOR_3D(-6.0f, 0.0f, 3.0f), 0.0f);
  lab.add_person(VECTOR_3D(4.0f, 0.0f, 2.5f), 3.0f);
  lab.add_person(VECTOR_3D(12.0f, 0.0f, -8.0f), -1.0f);
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 10.0f); ++i) {
    for (int k = 0; k < 3; ++k) lab.people[k]->push_action(SET_PIECE_STANCE_ACTION(lab.people[k], 675, points[k]));
    lab.tick();
  }
  for (int k = 0; k < 3; ++k) {
    const PERSON& p = *lab.people[k];
    lab.expect(p.anim_state.anim == SET_PIECE_STANCE_CLIP && distance_to(p, points[k]) < 2.0f,
               "set_piece_stance: p%d in clip %d, %.2f m from his place, heading %.2f", k, p.anim_state.anim,
               distance_to(p, points[k]), p.kinematics.heading);
  }
  lab.expect(lab.lead_ready[0] == 1, "set_piece_stance: the team's lead is ready");
}

void intercept(float seconds) {
  lab.clear();
  PERSON& p = lab.add_person(VECTOR_3D(-10.0f, 0.0f, -10.0f), 0.0f);
  // Writes through the returned pointer, which places the ball directly without giving it to
  // anyone or launching it.
  ball.get_position()[0] = VECTOR_3D(20.0f, 1.0f, 0.0f);
  const VECTOR_3D point(6.0f, 0.0f, 4.0f);
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 10.0f); ++i) {
    p.push_action(INTERCEPT_RUN_ACTION(&p, 200, point, p.speed_class[3], 1));
    lab.tick();
  }
  lab.expect(distance_to(p, point) < 0.5f, "intercept: %.2f m from the point", distance_to(p, point));
}

void official_position(float seconds) {
  lab.clear();
  PERSON& ref = lab.add_person(ZERO_VECTOR, 0.0f, -1);
  // Forced once and not renewed, because the check is that the action gives way to standing by
  // itself. The loop stops as soon as that happens, and running out of time fails the check.
  ref.force_action(OFFICIAL_POSITION_ACTION(&ref, 666));
  bool done_at_end = false;
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 3.0f) && !done_at_end; ++i) {
    lab.tick();
    if (ref.current_action->kind == STAND_ACTION_KIND) done_at_end = true;
  }
  lab.expect(done_at_end, "official_position: the stance ends with its clip");
}

// A bare timed approach for testing the base class steering alone: it aims once at a contact point
// and steers until the base reports that it is over.
struct LAB_APPROACH final : TIMED_APPROACH_ACTION {
  VECTOR_3D contact;
  VECTOR_3D offset;
  float time = 0.0f;
  LAB_APPROACH(PERSON* p, const VECTOR_3D& c, const VECTOR_3D& o, float t)
      : TIMED_APPROACH_ACTION(p, 1000, 99), contact(c), offset(o), time(t) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {
    // The target is set on the first update only; setting it each tick would start the full time
    // again and he would never be due.
    if ((flags & ACTION_STARTED) == 0) {
      flags |= ACTION_STARTED;
      set_target(contact, offset, time);
    }
    float left = 0.0f;
    if (!steer(0, left, 2, 0)) set_done();
  }
  // The approach can outlast a clip, so the motion goes on into a following clip when one ends.
  void anim_ended(float) override { continue_after_anim(*player); }
};

void timed_approach(float) {
  lab.clear();
  PERSON& p = lab.add_person(ZERO_VECTOR, 0.0f);
  const VECTOR_3D contact(3.0f, 0.0f, 6.0f);
  const VECTOR_3D hands(0.0f, 0.0f, 0.6f);
  p.force_action(LAB_APPROACH(&p, contact, hands, 1.5f));
  for (int i = 0; i < ticks_for(1.5f); ++i) lab.tick();
  VECTOR_3D reach = hands;
  // The hand offset is given relative to his direction of travel, so it is turned to that
  // direction before being taken from the contact point. Running straight from the origin toward
  // (3, 6), 0.6 m of reach becomes about (0.27, 0.54), and his body should be near (2.73, 5.46).
  reach.rotate_y(std::atan2(p.kinematics.velocity.x, p.kinematics.velocity.z));
  const float miss = distance_to(p, contact - reach);
  lab.expect(miss < 0.3f, "timed_approach: hands %.2f m from the contact point", miss);
}

void idle(float seconds) {
  lab.clear();
  for (int k = 0; k < 4; ++k) {
    PERSON& p = lab.add_person(VECTOR_3D(3.0f * k, 0.0f, 0.0f), 0.0f);
    // Starts the timer at the value that calls for a fidget, so the run need not wait out a first
    // idle spell.
    p.idle_timer = FIDGET_NOW;
  }
  int fidgets[4] = {};
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 30.0f); ++i) {
    for (int k = 0; k < 4; ++k) {
      PERSON& p = *lab.people[k];
      p.push_action(IDLE_FIDGET_ACTION(&p, 1, 6.5f));
    }
    lab.tick();
    for (int k = 0; k < 4; ++k) {
      const int32_t a = lab.people[k]->anim_state.anim;
      // Counts a fidget once, near its start: for a clip advancing by dt each tick, a time of dt
      // passes the 1.5 dt limit and 2 dt does not.
      if (a >= FIRST_FIDGET_CLIP && a < FIRST_FIDGET_CLIP + FIDGET_CLIP_COUNT && lab.people[k]->anim_state.time < lab.dt * 1.5f)
        ++fidgets[k];
    }
  }
  for (int k = 0; k < 4; ++k) lab.expect(fidgets[k] >= 1, "idle: p%d fidgeted %d times", k, fidgets[k]);
  std::printf("fidget weights:");
  for (int32_t w : fidget_weights) std::printf(" %d", w);
  std::printf("\n");
}

// The idle action is pushed on someone already jogging and must leave him alone: he still has
// speed and is still in one of the run cycles, clips 2 to 9.
void idle_running(float seconds) {
  lab.clear();
  PERSON& p = lab.add_person(ZERO_VECTOR, 0.0f);
  start_running(p, p.speed_class[0]);
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 10.0f); ++i) {
    p.push_action(IDLE_FIDGET_ACTION(&p, 1, 6.5f));
    lab.tick();
  }
  lab.expect(p.get_speed() > 0.0f && p.anim_state.anim >= 2 && p.anim_state.anim <= 9,
             "idle_running: the jogger still runs (clip %d, %.2f m/s, %.1f m travelled)", p.anim_state.anim,
             p.get_speed(), p.kinematics.position.z);
}

void celebrate_near_touch(float seconds) {
  lab.clear();
  // A scorer jogging toward touch: his celebration would carry him over the line.
  PERSON& p = lab.add_person(VECTOR_3D(10.0f, 0.0f, 34.45f), 0.0f);
  start_running(p, p.speed_class[0]);
  p.force_action(CELEBRATION_ACTION(&p, 2, 3));
  bool sought = false;
  int32_t clip = -1;
  VECTOR_3D clip_end;
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 12.0f); ++i) {
    lab.tick();
    // The kind is tested before the cast, since once the celebration ends the current action is of
    // another type. The result is latched because the search for room is only a passing stage.
    if (p.current_action->kind == CELEBRATION_ACTION_KIND &&
        static_cast<const CELEBRATION_ACTION*>(p.current_action)->seeking_room)
      sought = true;
    if (clip < 0 && p.anim_state.anim >= 315 && p.anim_state.anim <= 324) {
      clip = p.anim_state.anim;
      // Taken on the first tick of the celebration clip, because the end point is worked out from
      // where he stands and would shift once the clip had moved him.
      clip_end = clip_end_point(p, clip);
    }
  }
  lab.expect(sought, "celebrate_near_touch: first jogs toward the centre spot for room");
  // clip >= 0 comes first so that the end point is examined only when a celebration clip was
  // really seen.
  lab.expect(clip >= 0 && point_inside_playing_area(clip_end),
             "celebrate_near_touch: celebrates with clip %d ending inside the playing area (%.1f, %.1f)", clip,
             clip_end.x, clip_end.z);
}

// A person held to his clip: no action moves him.
struct LAB_HOLD final : PLAYER_ACTION {
  explicit LAB_HOLD(PERSON* p) : PLAYER_ACTION(p, 100000, 98) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override {}
};

// A pair's anchor on his own motion: a kick strike carried on by its follow-through, a run cycle
// going round.
struct LAB_ANCHOR final : PLAYER_ACTION {
  // The strike clip, followed by its follow-through at the next clip number; -1 means there is
  // none, and no ended clip then matches it.
  int32_t strike;
  LAB_ANCHOR(PERSON* p, int32_t strike_clip) : PLAYER_ACTION(p, 100000, 98), strike(strike_clip) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override {
    const int32_t ended = player->anim_state.anim;
    if (ended == strike) player->set_animation(strike + 1, 0.0f, 1, 1);
    // Starts the same run cycle again, so the anchor keeps running for as long as the mover's clip
    // lasts.
    if (ended >= 2 && ended <= 9) player->set_animation(ended, 0.0f, 0, 0);
  }
};

// Each row's pair played from the track's first key, the anchor on his own motion: the kick and
// its follow-through for a charge-down, a straight run for a dynamic tackle (gait row 1 with the
// ball, row 2 from behind), standing for the static one, his partner clip otherwise.
void contact_pairs_scenario(float) {
  const bool verbose = lab.verbose;
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    lab.clear();
    VECTOR_3D start;
    float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
    int32_t primary = 0, partner = 0, kind = 0;
    // v comes back as the mover's heading relative to the anchor, and start as the mover's offset
    // from the anchor in the mover's own frame.
    CONTACT_PAIR::get(row, start, v, primary, partner, upper, lower, facing, kind, 1.0f);
    static constexpr int32_t kicks[4] = {355, 359, 364, 368};
    // Rows 0 to 3 take a kick strike. Of the others, kinds 0 and 1 have no partner clip here (-1,
    // standing or running), and the remaining kinds play the partner clip.
    const int32_t anchor_clip = row < 4 ? kicks[row] : (kind == 1 || kind == 0) ? -1 : partner;
    const float anchor_heading = 0.4f;
    const float mover_heading = anchor_heading + v;
    PERSON& anchor = lab.add_person(VECTOR_3D(2.0f, 0.0f, -3.0f), anchor_heading);
    VECTOR_3D placed = start;
    // Turns the offset from the mover's frame into world directions. The comparison in the loop
    // undoes this with the opposite angle, so both must use mover_heading.
    placed.rotate_y(mover_heading);
    PERSON& mover = lab.add_person(anchor.kinematics.position + placed, mover_heading, 1);
    anchor.force_action(LAB_ANCHOR(&anchor, row < 4 ? anchor_clip : -1));
    mover.force_action(LAB_HOLD(&mover));
    if (verbose) lab.note("contact_pairs row %d starts at frame %d", row, lab_view.frames_drawn + 1);
    lab.verbose = false;
    mover.set_animation(primary, 0.0f, 0, 1);
    if (kind == 1) {
      // The carry flag comes before start_running, which picks its cycle by whether he has the
      // ball.
      anchor.flags |= PERSON_CARRIES_BALL;
      start_running(anchor, gait_table.rows[1][row == 8 ? 2 : 1].run_speed);
    } else {
      anchor.set_animation(anchor_clip >= 0 ? anchor_clip : STANCE_EMPTY_HANDED, 0.0f, 0, 1);
    }
    const float run = kind == 1 ? gait_table.rows[1][row == 8 ? 2 : 1].run_speed : 0.0f;
    const float length = anim_get_end_time(primary);
    float worst = 0.0f;
    // Kept from tick to tick while the track is read in time order, and started again at 0 for
    // each row.
    int32_t cursor = 0;
    // Stops before the mover's clip reaches its end, so he is never compared with the track after
    // another clip could have begun.
    for (int i = 0; (i + 1) * lab.dt < length; ++i) {
      lab.tick();
      if (anchor_clip < 0) {
        // Sets the anchor on an exact straight line at the run speed, or on his starting spot for
        // a standing pair, so the error measured belongs to the mover. For example, 5 m/s after
        // 0.4 s puts him 2 m along his heading.
        anchor.kinematics.position = VECTOR_3D(2.0f, 0.0f, -3.0f) + heading_direction(anchor_heading) * (run * lab.time);
      }
      VECTOR_3D seen = mover.kinematics.position - anchor.kinematics.position;
      seen.rotate_y(-mover_heading);
      VECTOR_3D want;
      CONTACT_PAIR::partner_offset_at(row, mover.anim_state.time, cursor, want, 1.0f);
      // Keeps the largest ground error over the whole clip, so one bad tick fails the row even if
      // the pair ends in place.
      worst = std::fmax(worst, std::hypot(seen.x - want.x, seen.z - want.z));
    }
    lab.verbose = verbose;
    lab.expect(worst < 0.02f, "contact_pairs row %2d (%d with %d): mover within %.4f m of the track", row, primary,
               anchor_clip, worst);
  }
}

// Six people side by side facing the camera, each held in a clip that shows something of the skinned
// body: a stance, mid-stride, a kick strike and its mirrored clip, a 2.00 m person, a ball carrier.
struct POSE_PLACE {
  const char* what;
  int32_t clip;
  float at;      // where in the clip the person is after half a second (a fraction of its length)
  float height;  // metres
  bool carrier;
};

void pose_line(float seconds) {
  lab.clear();
  // Asked of the gait table through the seam, so the pose follows the table's run cycle and not a
  // fixed clip number.
  const int32_t stride = animation_seam().gait_row(0, 2).run_cycle;
  const POSE_PLACE places[] = {
      {"stance", STANCE_EMPTY_HANDED, 0.5f, STANDARD_BODY_HEIGHT, false},
      {"mid-stride", stride, 0.5f, STANDARD_BODY_HEIGHT, false},
      {"kick strike", 355, 0.8f, STANDARD_BODY_HEIGHT, false},
      {"mirrored kick strike", 357, 0.8f, STANDARD_BODY_HEIGHT, false},
      {"2.00 m person", STANCE_EMPTY_HANDED, 0.25f, 2.0f, false},
      {"ball carrier", STANCE_WITH_BALL, 0.5f, STANDARD_BODY_HEIGHT, true},
  };
  const int32_t count = static_cast<int32_t>(sizeof places / sizeof places[0]);
  const float facing_camera = 3.1415927f;
  const int held_ticks = ticks_for(0.5f);
  for (int32_t k = 0; k < count; ++k) {
    const POSE_PLACE& place = places[k];
    PERSON& p = lab.add_person(VECTOR_3D(-4.5f + 1.8f * static_cast<float>(k), 0.0f, 0.0f), facing_camera);
    // Height is set both on the pose and as a scale of the person; the two must agree, and a
    // standard height gives a scale of 1.
    animation_seam().pose_set_height(p.pose, place.height);
    p.body_scale = place.height / STANDARD_BODY_HEIGHT;
    if (place.carrier) p.flags |= PERSON_CARRIES_BALL;
    p.force_action(LAB_HOLD(&p));
    // Starts the clip early enough to reach the chosen fraction after the half second. A 2 s clip
    // at 0.5 is wanted at 1.0 s and so starts at 0.5 s; where that would be negative, it starts at
    // 0 and is past the chosen point by then.
    const float start = std::fmax(place.at * anim_get_end_time(place.clip) - static_cast<float>(held_ticks) * lab.dt, 0.0f);
    p.set_animation(place.clip, start, 0, 1);
  }
  // Held where they stand: the clips move the bodies, not the people.
  for (int i = 0; i < ticks_for(seconds > 0.0f ? seconds : 1.0f); ++i) {
    lab.tick();
    for (int32_t k = 0; k < count; ++k) {
      PERSON& p = *lab.people[k];
      // Undoes whatever movement the clip caused in the tick, using the same spacing as the setup:
      // 1.8 m apart from x = -4.5 to 4.5.
      p.kinematics.position = VECTOR_3D(-4.5f + 1.8f * static_cast<float>(k), 0.0f, 0.0f);
      p.kinematics.heading = facing_camera;
    }
  }
  for (int32_t k = 0; k < count; ++k) {
    const PERSON& p = *lab.people[k];
    lab.expect(p.anim_state.anim == places[k].clip, "pose_line: p%d (%s) in clip %d", k, places[k].what, p.anim_state.anim);
  }
  lab.expect(animation_seam().clip_is_mirrored(357) == 1 && animation_seam().clip_is_mirrored(355) == 0,
             "pose_line: clip 357 plays clip 355 mirrored");
  lab.expect(animation_seam().clip_has_no_ball_bone(STANCE_WITH_BALL) == 0, "pose_line: the carrier's stance has a ball bone");
}

// The names here are what find_scenario matches and list_scenarios prints; a new scenario needs an
// entry to be reachable.
const SCENARIO scenarios[] = {
    {"run_grid", run_grid},
    {"turn_about", turn_about},
    {"line", line},
    {"pass_targeting", pass_targeting},
    {"defensive_line", defensive_line},
    {"set_piece_stance", set_piece_stance},
    {"intercept", intercept},
    {"official_position", official_position},
    {"timed_approach", timed_approach},
    {"idle", idle},
    {"idle_running", idle_running},
    {"celebrate_near_touch", celebrate_near_touch},
    {"contact_pairs", contact_pairs_scenario},
    {"pose_line", pose_line},
};

}  // namespace

// Searches the tables in turn and returns the first exact match, so a name used twice resolves to
// the earlier table, this file's own first. The result points into a table and must not be freed;
// null means that no table has the name.
const SCENARIO* find_scenario(const std::string& name) {
  for (const SCENARIO& s : scenarios) {
    if (name == s.name) return &s;
  }
  size_t count = 0;
  const SCENARIO* more = ball_scenarios(count);
  for (size_t i = 0; i < count; ++i) {
    if (name == more[i].name) return &more[i];
  }
  for (const SCENARIO& s : KICK_SCENARIOS) {
    if (name == s.name) return &s;
  }
  // These tables carry no count and end at an entry with a null name. The loop tests for it before
  // comparing, so each such table must keep that last entry.
  for (const SCENARIO* s = contact_scenarios; s->name != nullptr; ++s) {
    if (name == s->name) return s;
  }
  for (const SCENARIO* s = set_piece_scenarios; s->name != nullptr; ++s) {
    if (name == s->name) return s;
  }
  for (const SCENARIO* s = scrum_scenarios; s->name != nullptr; ++s) {
    if (name == s->name) return s;
  }
  for (const SCENARIO* s = lineout_scenarios; s->name != nullptr; ++s) {
    if (name == s->name) return s;
  }
  return nullptr;
}

// Prints the names on one line, each with a space before it. It walks the same tables as
// find_scenario, so a table added to one must be added to the other.
void list_scenarios() {
  for (const SCENARIO& s : scenarios) std::printf(" %s", s.name);
  size_t count = 0;
  const SCENARIO* more = ball_scenarios(count);
  for (size_t i = 0; i < count; ++i) std::printf(" %s", more[i].name);

  for (const SCENARIO* s = contact_scenarios; s->name != nullptr; ++s) std::printf(" %s", s->name);
  for (const SCENARIO& s : KICK_SCENARIOS) std::printf(" %s", s.name);
  for (const SCENARIO* s = set_piece_scenarios; s->name != nullptr; ++s) std::printf(" %s", s->name);
  for (const SCENARIO* s = scrum_scenarios; s->name != nullptr; ++s) std::printf(" %s", s->name);
  for (const SCENARIO* s = lineout_scenarios; s->name != nullptr; ++s) std::printf(" %s", s->name);
  std::printf("\n");
}
