#include "match_flow/open_play_phase.h"

#include "match_flow/laws_monitor.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

OPEN_PLAY_PHASE open_play_phase(PHASE_OPEN_PLAY);

// The rest of open play's team work (the carrier's decisions, the chasers) joins these calls as the
// match model builds it.
void OPEN_PLAY_PHASE::enter() {
  for (TEAM& team : teams) team.back_line.clear();
  for (TEAM& team : teams) team.chaser_selection.reset();
  for (TEAM& team : teams) team.pick_support_shape();
  for (TEAM& team : teams) team.bind_pending_controllers();
  for (TEAM& team : teams) team.contest_group.reset_and_detach();
  scene_seam().return_to_user_camera();
  drop_goal_attempt = 0;
}

namespace {

constexpr int32_t CARRIER_MARKER = 42;
constexpr int32_t CHASE_PRIORITY = 125;
constexpr int32_t SPRINT_SPEED_CLASS = 3;
constexpr int32_t RUN_SPEED_CLASS = 2;
constexpr int32_t STRIDE_SPEED_CLASS = 1;
constexpr float REALIGN_DISTANCE = 20.0f;
constexpr int32_t PICK_UP_AND_PASS_KIND = 24;
constexpr float NO_CONTESTER = 1000.0f;

}  // namespace

void OPEN_PLAY_PHASE::update() {
  teams[0].contest_loose_ball();
  teams[1].contest_loose_ball();
  if (PLAYER* holder = ball.get_holder()) {
    TEAM& team = holder->get_team();
    team.back_line.set_pitch_zone(holder->kinematics.position);
    presentation_seam().place_marker(CARRIER_MARKER, holder->kinematics.position, holder->get_heading(), 0.0f, 0.0f,
                                     nullptr);
    if (realign_flag != 0) {
      team.shift_players_along(RUN_SPEED_CLASS, REALIGN_DISTANCE);
    } else {
      team.back_line.rebuild_around(*holder);
    }
    team.commit_players_to_contest(holder->kinematics.position);
    const bool from_base =
        holder->current_action != nullptr && holder->current_action->kind == PICK_UP_AND_PASS_KIND;
    team.find_pass_receivers(holder, from_base);
    team.mark_human_players(true, false);
    if (realign_flag != 0) team.opponents->shift_players_along(STRIDE_SPEED_CLASS, REALIGN_DISTANCE);
    team.opponents->commit_players_to_contest(holder->kinematics.position);
  } else {
    realign_flag = 0;
    PLAYER* chaser = choose_chaser();
    if (chaser != nullptr) {
      if (!chaser->is_human_controlled()) {
        const VECTOR_3D& at = *ball.get_position();
        ACTION_STORAGE storage;
        chaser->push_action(*actions_seam().build_run_to(&storage, chaser, CHASE_PRIORITY, at,
                                                         chaser->speed_class[SPRINT_SPEED_CLASS], at));
      }
      chaser->get_team().back_line.rebuild_around(*chaser);
    }
    const VECTOR_3D landing = ball.landing_point();
    if (pitch_zone(landing) == ZONE_FIELD_OF_PLAY) {
      for (TEAM& team : teams) team.commit_players_to_contest(landing);
    }
  }
  for (TEAM& team : teams) team.mark_offscreen_controlled_players();
  // A computer side's catcher calls his mark himself while the kick is still in the air.
  for (TEAM& team : teams) {
    if (team.get_controller_count() == 0 && team.catcher != nullptr) team.catcher->check_mark_call();
  }
  update_officials();
  match.laws.check_ball_in_play();
}

void OPEN_PLAY_PHASE::late_update() {}

MATCH_PHASE* OPEN_PLAY_PHASE::next() {
  if (teams[0].back_line.has_rest_point() || teams[1].back_line.has_rest_point()) {
    return phase_by_id(PHASE_RUCK_FORMING);
  }
  return this;
}

PLAYER* OPEN_PLAY_PHASE::choose_chaser() const {
  PLAYER* contester_0 = teams[0].catcher;
  PLAYER* contester_1 = teams[1].catcher;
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
