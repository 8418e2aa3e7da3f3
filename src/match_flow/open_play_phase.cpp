/*
 * Plays the ball in hand or loose, and leaves when a ruck or a maul is asked for. Each update()
 * moves both teams round the holder or, without one, round the chosen chaser, and judges the ball
 * last. next() acts on requests left elsewhere: a back line's rest point, or the pair set on
 * maul_forming_phase.
 */
#include "match_flow/open_play_phase.h"

#include "match_flow/laws_monitor.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/maul_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/open_play_control.h"
#include "match_model/open_play_teams.h"
#include "match_model/team.h"

OPEN_PLAY_PHASE open_play_phase(PHASE_OPEN_PLAY);

void OPEN_PLAY_PHASE::enter() {
  start_open_play_teams();
  // A carrier left from an earlier tackle would send the first next() straight back to the forming
  // maul.
  maul_forming_phase.set_pair(nullptr, nullptr);
  scene_seam().return_to_user_camera();
  drop_goal_attempt = 0;
}

namespace {

constexpr float NO_CONTESTER = 1000.0f;

}  // namespace

void OPEN_PLAY_PHASE::update() {
  teams[0].contest_loose_ball();
  teams[1].contest_loose_ball();
  if (PLAYER* holder = ball.get_holder()) {
    play_round_holder(*holder, realign_flag);
  } else {
    for (TEAM& team : teams) team.chaser_selection.clear_candidates();
    realign_flag = 0;
    play_round_loose_ball(choose_chaser());
  }
  for (TEAM& team : teams) team.mark_offscreen_controlled_players();
  for (TEAM& team : teams) team.set_play_control.update();
  update_officials();
  match.laws.check_ball_in_play();
}

void OPEN_PLAY_PHASE::late_update() { run_open_play_control(&realign_flag); }

MATCH_PHASE* OPEN_PLAY_PHASE::next() {
  // A ruck goes first when both a rest point and a held carrier are present.
  if (teams[0].back_line.has_rest_point() || teams[1].back_line.has_rest_point()) {
    return phase_by_id(PHASE_RUCK_FORMING);
  }
  if (maul_forming_phase.carrier != nullptr) return &maul_forming_phase;
  return this;
}

PLAYER* OPEN_PLAY_PHASE::choose_chaser() const {
  PLAYER* contester_0 = teams[0].catcher;
  PLAYER* contester_1 = teams[1].catcher;
  // A team without a contester counts as arriving at 1000, so it loses to any earlier time: 2.1
  // against none picks the first team's man.
  const float a0 = contester_0 != nullptr ? contester_0->arrival_time : NO_CONTESTER;
  const float a1 = contester_1 != nullptr ? contester_1->arrival_time : NO_CONTESTER;
  if (a0 < a1 && contester_0 != nullptr) return contester_0;
  if (a1 < a0 && contester_1 != nullptr) return contester_1;
  // Equal times (both without a contester among them): the nearer of both teams' nearest players.
  PLAYER* nearest_0 = teams[0].by_ball_distance[0];
  PLAYER* nearest_1 = teams[1].by_ball_distance[0];
  if (nearest_0 == nullptr) return nearest_1;
  if (nearest_1 == nullptr) return nearest_0;
  return nearest_0->ball_distance_sq < nearest_1->ball_distance_sq ? nearest_0 : nearest_1;
}
