/*
 * Moves a contest as one rigid body with both packs placed round it. start_contest_push sets the
 * body up, CONTEST_PHASE::update binds players and runs the computer teams, and late_update reads
 * the human packs' controls and ends with step_contest_push. That step sets each pack's drive
 * against the other's resistance, applies the stops, moves the body and places the packs again.
 * Some arrays in contest_state go by team index, while push_bonus goes by side, so an index for
 * one does not fit the other.
 */
#include "match_flow/contest_state.h"

#include <cmath>

#include "actions/bind_actions.h"
#include "match_flow/contest_controls.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_flow/maul_phases.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"

CONTEST_STATE contest_state;
RUCK_STATE ruck_state;

namespace {

constexpr float PI = 3.1415927f;
constexpr float WITH_PUSH_FACTOR = 13.0f;
constexpr float AGAINST_PUSH_FACTOR = 8.0f;
constexpr float POST_LINE_X = 49.65f;
// Each post zone is 2.8 m from the middle of the pitch, give or take 0.35 m.
constexpr float POST_ZONE_NEAR = 2.45f;
constexpr float POST_ZONE_FAR = 3.15f;
constexpr float MOVING_SPEED = 0.1f;
constexpr float RUCK_BONUS_SCALE = 0.167f;
constexpr int32_t RUCK_BONUS_FREE_BINDERS = 3;
constexpr float CONTEST_TEAM_BONUS = 0.2f;
constexpr float JOIN_RENEWAL = 1.5f;

float now() { return match.get_match_time(); }

float side_sign(const TEAM& team) { return team.side == 1 ? -1.0f : 1.0f; }

bool scrum_engaged() { return match_seam().scrum_engaged() != 0; }

// The key player stands level with or beyond the ball and is more than 1 m from it along x.
float key_player_overshoot(const CONTEST_GROUP& group) {
  if (!group.is_key_player_ahead_of_ball()) return 0.0f;
  return std::fabs(group.get_key_player_position().x - ball.get_position()->x) - 1.0f;
}

void place_both_groups() {
  CONTEST_STATE& c = contest_state;
  if (c.forming_team == nullptr || c.other_team == nullptr) return;
  const float heading = c.push_body.heading;
  // The packs turn by what the body has turned since the start, not by its full heading. The other
  // team faces the opposite way, hence the half turn.
  const float angle = heading - c.start_heading;
  c.forming_team->contest_group.place_members_around(c.push_body.position, angle, heading);
  c.other_team->contest_group.place_members_around(c.push_body.position, angle, heading + PI);
}

}  // namespace

TEAM& side0_team() { return teams[0].side == 0 ? teams[0] : teams[1]; }
TEAM& side1_team() { return teams[0].side == 0 ? teams[1] : teams[0]; }

void set_contest_join_intervals() {
  for (int32_t i = 0; i < 2; ++i) {
    const float s = match.get_team_strength(i);
    // Strength 0 gives 1 / 10 = 0.1 s and strength 1 gives 1 / 3 = 0.33 s.
    contest_state.join_interval[i] = 1.0f / ((1.0f - s) * 7.0f + 3.0f);
  }
}

void start_contest_push(const VECTOR_3D& point, float heading) {
  CONTEST_STATE& c = contest_state;
  const VECTOR_3D ground(point.x, 0.0f, point.z);
  c.push_body.init_push_body(ground, heading);
  c.mark = ground;
  // Kept as the zero for the turn that place_both_groups measures.
  c.start_heading = heading;
  c.start_time = now();
  c.active = 1;
  c.push_sign = heading > 0.0f ? 1 : -1;
  c.ball_played[0] = c.ball_played[1] = 0;
}

void update_push_position(const PLAYER& player) {
  const int32_t n = teams[0].contest_group.weight_sum + teams[1].contest_group.weight_sum;
  if (n == 0 || player.squad_player == nullptr) return;
  // A 100 kg player with 800 kg bound has a share of 0.125. He adds 0.125 * 13 = 1.625 to the
  // speed along x if the body is at rest or already moving his way, and 0.125 * 8 = 1 if it moves
  // against him. Side 1 counts negative.
  float share = static_cast<float>(player.squad_player->weight_kg) / static_cast<float>(n);
  if (player.side == 1) share = -share;
  KINEMATIC_STATE& body = contest_state.push_body;
  VECTOR_3D v = body.velocity;
  v.x += share * (v.x * share >= 0.0f ? WITH_PUSH_FACTOR : AGAINST_PUSH_FACTOR);
  body.set_velocity(v);
}

CONTEST_BOX get_contest_pack_extents() {
  CONTEST_BOX box;
  float min_x = 0.0f;
  float max_x = 0.0f;
  float min_z = 0.0f;
  float max_z = 0.0f;
  teams[0].contest_group.get_extent(box.min_x, box.max_x, box.min_z, box.max_z);
  teams[1].contest_group.get_extent(min_x, max_x, min_z, max_z);
  box.min_x = std::fmin(box.min_x, min_x);
  box.max_x = std::fmax(box.max_x, max_x);
  box.min_z = std::fmin(box.min_z, min_z);
  box.max_z = std::fmax(box.max_z, max_z);
  return box;
}

bool is_blocked_by_post(const CONTEST_BOX& box) {
  const bool beyond_line = box.min_x < -POST_LINE_X || box.max_x > POST_LINE_X;
  // Two ranges overlap when each starts before the other ends: a box from z = 2.0 to 2.6 meets the
  // zone from 2.45 to 3.15. The second pair is the mirrored post.
  const bool meets_post = (box.min_z < POST_ZONE_FAR && box.max_z > POST_ZONE_NEAR) ||
                          (box.min_z < -POST_ZONE_NEAR && box.max_z > -POST_ZONE_FAR);
  return beyond_line && meets_post;
}

float ruck_drive_bonus(float bonus, int32_t bound) {
  // Zero and negative bonuses pass through unscaled. A bonus of 0.2 is worth nothing with three
  // binders and 0.2 * 5 * 0.167 = 0.167 with eight.
  if (!(bonus > 0.0f)) return bonus;
  if (bound <= RUCK_BONUS_FREE_BINDERS) return 0.0f;
  return bonus * static_cast<float>(bound - RUCK_BONUS_FREE_BINDERS) * RUCK_BONUS_SCALE;
}

void set_contest_timer(int32_t index, float seconds) {
  if (index < 0 || index >= CONTEST_TIMER_COUNT) return;
  contest_state.timers[index] = now() + seconds;
}

bool contest_timer_expired(int32_t index) {
  // An index outside the table never expires, just as setting it does nothing.
  if (index < 0 || index >= CONTEST_TIMER_COUNT) return false;
  return now() > contest_state.timers[index];
}

VECTOR_3D get_contest_mark() {
  if (match.current_phase_id() == PHASE_MAUL_FORMING) return *ball.get_position();
  return contest_state.push_body.position;
}

namespace {

float contest_speed_along_play() {
  const TEAM* team = contest_state.team;
  const float s = team != nullptr ? side_sign(*team) : 1.0f;
  // The sign is 1 or -1, so dividing only flips the direction. With no contest team, +x counts as
  // forward.
  return contest_state.push_body.velocity.x / s;
}

}  // namespace

bool is_contest_moving_forward() { return contest_speed_along_play() > MOVING_SPEED; }
// The comparisons are strict, so at exactly 0.1 either way none of the three tests is true.
bool is_contest_balanced() { return std::fabs(contest_speed_along_play()) < MOVING_SPEED; }
bool is_contest_moving_backward() { return contest_speed_along_play() < -MOVING_SPEED; }

VECTOR_3D contest_lead_offset(const PLAYER& player, int32_t row) {
  // Rows 0 to 9 map to clips 485 to 494, and row 10 onward continues from 567: row 12 is clip 569.
  const int32_t clip = row < 10 ? 485 + row : 567 + (row - 10);
  return get_bind_animation_offset(player, clip);
}

void step_contest_push() {
  CONTEST_STATE& c = contest_state;
  // From here a is the team of side 0 and b that of side 1, which matches the order of push_bonus.
  TEAM& a = side0_team();
  TEAM& b = side1_team();
  CONTEST_GROUP& ga = a.contest_group;
  CONTEST_GROUP& gb = b.contest_group;
  const bool ruck_contest = match.current_phase_id() == PHASE_RUCK_CONTEST;

  // 1. In a ruck a team's bonus grows with the binders past its first three.
  float bonus_a = c.push_bonus[0];
  float bonus_b = c.push_bonus[1];
  if (ruck_contest) {
    bonus_a = ruck_drive_bonus(bonus_a, ga.member_count);
    bonus_b = ruck_drive_bonus(bonus_b, gb.member_count);
  }

  // 2. Each pack's drive, resistance and sideways drive against the other's mass.
  float drive_a = 0.0f;
  float resist_a = 0.0f;
  float side_a = 0.0f;
  float drive_b = 0.0f;
  float resist_b = 0.0f;
  float side_b = 0.0f;
  // Both packs are worked out before either net, because each net needs the other pack's
  // resistance.
  const bool driving_a = ga.update_push(drive_a, resist_a, side_a, gb.weight_sum, bonus_a);
  const bool driving_b = gb.update_push(drive_b, resist_b, side_b, ga.weight_sum, bonus_b);

  // 3. Who drove the body sideways last, each way.
  if (side_a > 0.0f) {
    // When both drive the same way the contest team's opponent is named. When neither does, the
    // team recorded earlier stays.
    c.wheel_team_pos = side_b > 0.0f ? c.opponent : &a;
  } else if (side_b > 0.0f) {
    c.wheel_team_pos = &b;
  }
  if (side_a < 0.0f) {
    c.wheel_team_neg = side_b < 0.0f ? c.opponent : &a;
  } else if (side_b < 0.0f) {
    c.wheel_team_neg = &b;
  }

  // 4-6. The nets, the posts 0.35 m beyond the packs' box, the ball on the line in a scrum.
  const float net_a = drive_a - resist_b;
  const float net_b = drive_b - resist_a;
  const bool post_block = is_blocked_by_post(get_contest_pack_extents());
  const int32_t phase = match.current_phase_id();
  const bool ball_on_line = (phase == PHASE_SCRUM_HOOK || phase == PHASE_SCRUM_BACK_ROW) &&
                            std::fabs(std::fabs(ball.get_position()->x) - 50.0f) < 0.5f;

  // 7. The stops.
  const auto winning_stops = [ruck_contest](bool driving, const CONTEST_GROUP& group) {
    // Only the pack with the larger net can stop the body here: when it is not driving or, in a
    // ruck, when its key player is over 1 m past the ball.
    return !driving || (ruck_contest && key_player_overshoot(group) > 0.0f);
  };
  bool stop = false;
  if (net_a > net_b && winning_stops(driving_a, ga)) stop = true;
  if (net_b > net_a && winning_stops(driving_b, gb)) stop = true;
  if (maul_state.pass_back_running != 0 || c.ball_played[0] != 0 || c.ball_played[1] != 0) stop = true;
  if (post_block || ball_on_line) stop = true;

  // 8-9. The drive along the heading and, in an engaged scrum, the turn.
  float forward = 0.0f;
  float sideways = 0.0f;
  if (stop) {
    // The speed is cleared as well as the drive, or the body would carry on with what it had.
    c.push_body.set_velocity(ZERO_VECTOR);
  } else {
    // The push sign turns side 0's surplus into a drive along the heading: nets of 6 and 2 give 4,
    // or -4 when the body started on a heading of 0 or below.
    forward = (net_a - net_b) * static_cast<float>(c.push_sign);
    sideways = scrum_engaged() ? side_a + side_b : 0.0f;
  }
  c.push_body.step_push_body(forward, sideways, ga.member_count + gb.member_count, match.get_frame_time());

  // 10. Both packs round the body.
  place_both_groups();

  // 11. A ruck never drifts more than 1 m past the ball.
  if (ruck_contest) {
    const float over_a = key_player_overshoot(ga);
    const float over_b = key_player_overshoot(gb);
    if (over_a > 0.0f) {
      // Side 0 overshoots toward +x and is pulled back toward -x: 1.4 m past the ball moves the
      // body 0.4 m. The packs were placed round the old position, so they are placed again.
      c.push_body.position.x -= over_a;
      place_both_groups();
    } else if (over_b > 0.0f) {
      c.push_body.position.x += over_b;
      place_both_groups();
    }
  }

  // 12. The meters for a person's pack.
  if (a.get_controller_count() > 0 || b.get_controller_count() > 0) {
    ga.draw_push_meter();
    gb.draw_push_meter();
  }
}

void CONTEST_FORMING_PHASE::enter() {
  contest_state.lead_ready[0] = contest_state.lead_ready[1] = 0;
  ruck_state.one_bound = 0;
  ruck_state.formed = 0;
}

void CONTEST_FORMING_PHASE::update() {
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    PLAYER* lead = team.contest_group.lead_player;
    // Until a lead is chosen, the player in the scrum-half slot stands in for him.
    if (lead == nullptr) lead = &team.players[SCRUM_HALF_SLOT];
    // The bind clip's own travel is taken off the mark, so a lead who starts the clip at this
    // point ends it on the mark.
    lead_point[i] = mark - contest_lead_offset(*lead, 0);
    team.commit_players_to_contest(lead_point[i]);
    team.set_defensive_line(&team == contest_state.team ? 1 : 0);
    team.find_pass_receivers(lead, true);
    team.choose_best_receiver(lead);
  }
}

void CONTEST_PHASE::enter() {
  CONTEST_STATE& c = contest_state;
  c.push_bonus[0] = c.push_bonus[1] = 0.0f;
  // The side is checked because it is used as the index; the other team starts with no bonus.
  if (c.team != nullptr && (c.team->side == 0 || c.team->side == 1)) c.push_bonus[c.team->side] = CONTEST_TEAM_BONUS;
  c.lead_ready[0] = c.lead_ready[1] = 0;
  set_contest_timer(CONTEST_JOIN_TIMER, c.join_interval[0]);
  set_contest_timer(CONTEST_JOIN_TIMER + 1, c.join_interval[1]);
}

void CONTEST_PHASE::commit_and_send(TEAM& team) {
  CONTEST_GROUP& group = team.contest_group;
  // Players bound and on their way both count against the open places: four bound and one coming
  // with six open sends one more. At most one is sent per call.
  if (team.commit_players_to_contest(group.get_key_player_position()) &&
      group.member_count + group.binders_under_way < group.open_places) {
    team.send_next_binder();
  }
}

void CONTEST_PHASE::update() {
  CONTEST_STATE& c = contest_state;
  for (TEAM& team : teams) team.contest_group.bind_members();
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    CONTEST_GROUP& group = team.contest_group;
    // Once the ball has been played the receivers are no longer refreshed for that team.
    if (c.ball_played[i] == 0) {
      team.find_pass_receivers(group.lead_player, true);
      team.choose_best_receiver(group.lead_player);
    }
    if (team.get_controller_count() > 0) continue;
    team.update_contest_outcome();
    // The timer restarts only when a rank is opened. If may_join refuses, it stays expired and the
    // rank opens on the first tick that allows it. Later waits are 1.5 times the first.
    if (contest_timer_expired(CONTEST_JOIN_TIMER + i) && may_join(team)) {
      set_contest_timer(CONTEST_JOIN_TIMER + i, JOIN_RENEWAL * c.join_interval[i]);
      group.open_next_rank();
    }
    commit_and_send(team);
  }
}

void CONTEST_PHASE::late_update() {
  CONTEST_STATE& c = contest_state;
  draw_contest_control_markers();
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    if (team.get_controller_count() <= 0) continue;
    CONTEST_GROUP& group = team.contest_group;
    read_pack_controls(team);
    if (is_bind_pressed(team)) group.open_next_rank();
    commit_and_send(team);
    PLAYER* lead = group.lead_player;
    if (lead != nullptr) team.set_controlled_player(c.controller[i], lead, 0);
    // Presses are still read after the ball has been played, so a repeated pass request can reach
    // a receiver further out.
    if (&team == c.team && lead != nullptr && (is_decided() || c.ball_played[i] != 0)) {
      if (read_ball_play_control(team)) c.ball_played[i] = 1;
    }
  }
  // The push comes after both teams' controls, so a ball played this tick already stops the body.
  step_contest_push();
}
