/*
 * Frames the two halves of a match. Match start places the ball, picks the kicker and holds both
 * teams still until it posts a kick-off decision; half time picks the second half's kicker, lines
 * everyone up and posts a decision leading to its idle rest. Both phases return themselves from
 * next(), so play moves on through the phase named in the posted decision. The shared kick_state
 * carries the kicking side from enter() to the later steps. From that rest, start_second_half()
 * changes ends and runs match start again.
 */
#include "match_flow/period_phases.h"

#include "match_flow/front_end_seam.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "match_model/team.h"

MATCH_START_PHASE match_start_phase(PHASE_MATCH_START);
HALF_TIME_PHASE half_time_phase(PHASE_HALF_TIME);
IDLE_PHASE half_time_idle_phase(PHASE_HALF_TIME_IDLE);
IDLE_PHASE full_time_idle_phase(PHASE_FULL_TIME_IDLE);

namespace {

constexpr int32_t HALF_TIME_TEAM_FORMATION = 1;
constexpr int32_t LAUNCH_TOUCHDOWN_RELEASE = 15;
constexpr int32_t INFO_KICK_OFF = 36;
constexpr int32_t INFO_HALF_TIME = 35;

// A slot outside the team falls back to player 0, so the kicker pointer is never null; a player
// with no squad record counts as footedness 1.
void choose_kicker(int32_t team_index) {
  kick_state.kicking_team = team_index;
  TEAM& team = team_at(team_index);
  int32_t slot = team.get_kicker_slot();
  PLAYER& kicker = team.players[slot >= 0 && slot < TEAM_SIZE ? slot : 0];
  kick_state.kicker = &kicker;
  kick_state.kicker_footedness = kicker.squad_player != nullptr ? kicker.squad_player->footedness : 1;
}

// The kick-off team of the match set-up kicks off the first half, the other team the second.
int32_t second_half_kicking_team(bool second_half) {
  // Any option value but 1 counts as team 0. With option 1, team 1 kicks off the first half and 1
  // - 1 = team 0 the second.
  int32_t first = match.options().kick_off_team == 1 ? 1 : 0;
  return second_half ? 1 - first : first;
}

void post_kick_off_decision(int32_t type, MATCH_PHASE* next_phase) {
  match.decision.post(type, nullptr, kick_state.kicker, next_phase, VECTOR_3D(), 0.0f, INFO_KICK_OFF, 0);
}

}  // namespace

void MATCH_START_PHASE::enter() {
  VECTOR_3D spot;
  ball.place_for_restart(spot);
  // The second half keeps half time's kicker: the side that received the first kick-off.
  choose_kicker(second_half_kicking_team(match.is_second_half()));
  kick_state.spot = VECTOR_3D();
  set_stopped_deadline(MATCH_START_WAIT);
}

void MATCH_START_PHASE::update() {
  team_at(kick_state.kicking_team).force_idle_all(0.0f);
  team_at(1 - kick_state.kicking_team).force_idle_all(0.0f);
  update_officials();
}

MATCH_PHASE* MATCH_START_PHASE::next() {
  if (is_past_stopped_deadline() || may_end(kick_state.kicking_team, false)) {
    post_kick_off_decision(DECISION_KICK_OFF, phase_by_id(PHASE_KICK_OFF_SETUP));
  }
  return this;
}

void HALF_TIME_PHASE::enter() {
  // The argument is a plain true because the second-half flag goes up later, in
  // start_second_half(). The choice must come before the formations, which place the teams by
  // kicking side.
  choose_kicker(second_half_kicking_team(true));
  const FORMATION* formation = get_formation_table(HALF_TIME_TEAM_FORMATION);
  team_at(kick_state.kicking_team).set_formation(formation, VECTOR_3D(-5.0f, 0.0f, 10.0f), 0);
  team_at(1 - kick_state.kicking_team).set_formation(formation, VECTOR_3D(5.0f, 0.0f, 0.0f), 0);
  match_officials.set_formation(point_triples[HALF_TIME_TRIPLE], VECTOR_3D(), 0);
  match.decision.show_caption(nullptr, INFO_HALF_TIME, 0);
  set_stopped_deadline(HALF_TIME_WAIT);
  scene_seam().request_camera_mode(16);
  scene_seam().set_scripted_camera_view(VECTOR_3D(0.0f, 12.0f, -24.5f), VECTOR_3D(), 0);
}

void HALF_TIME_PHASE::update() {
  team_at(kick_state.kicking_team).send_players_to_formation(0, 1);
  team_at(1 - kick_state.kicking_team).send_players_to_formation(0, 1);
  match_officials.run_to_formation();
}

MATCH_PHASE* HALF_TIME_PHASE::next() {
  // Taking the full wait off the deadline gives back the entry time. Entered at 100, the deadline
  // is 125: at 101.5 the wait is 1.5 and an early end is not yet considered, at 102.5 it is.
  float waited = match.get_stopped_time() - (deadline - HALF_TIME_WAIT);
  if (is_past_stopped_deadline() || (waited > HALF_TIME_EARLIEST_END && may_end(kick_state.kicking_team, false))) {
    // A ball still in a player's hands is released with zero velocity before the teams go to their
    // rest.
    if (ball.has_carrier()) ball.launch_with_velocity(VECTOR_3D(), 0.0f, LAUNCH_TOUCHDOWN_RELEASE, 100);
    post_kick_off_decision(DECISION_HALF_TIME, &half_time_idle_phase);
    if (team_at(0).controller_count != 0 || team_at(1).controller_count != 0) front_end_seam().menu_result_ok();
  }
  return this;
}

namespace {

// Resting after half time; or half time's own decision to the rest is still waiting, as when the
// match screen ends on the tick that posted it.
bool resting_at_half_time() {
  if (match.current_phase == &half_time_idle_phase) return true;
  const DECISION_RECORD& live = match.decision.live;
  // The pending test matters: a record that merely names the idle phase, but is no longer waiting,
  // does not count as rest.
  return match.current_phase == &half_time_phase && live.pending != 0 && live.next_phase == &half_time_idle_phase;
}

}  // namespace

bool start_second_half() {
  if (!match.is_half_time() || !resting_at_half_time()) return false;
  match.flags &= ~MATCH_FLAG_HALF_TIME;
  // Must be set before enter_match_start(), since the match start's enter() asks is_second_half()
  // which team kicks off.
  match.flags |= MATCH_FLAG_SECOND_HALF;
  teams[0].change_ends();
  teams[1].change_ends();
  match.reset_period(MATCH_FLAG_SECOND_HALF);
  match.previous_phase_id = match.current_phase_id();
  enter_match_start();
  return true;
}
