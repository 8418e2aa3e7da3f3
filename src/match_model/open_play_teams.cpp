/*
 * Runs the team side of open play, giving both teams their shape and work around whoever has the
 * ball or chases it. With a holder, his team rebuilds or shifts its line, commits to the contest
 * and finds receivers before the defence picks its chasers. With a loose ball the chaser, if there
 * is one, stands in for the holder.
 */
#include "match_model/open_play_teams.h"

#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t CARRIER_MARKER = 42;
constexpr int32_t CHASE_PRIORITY = 125;
constexpr int32_t SPRINT_SPEED_CLASS = 3;
constexpr int32_t RUN_SPEED_CLASS = 2;
constexpr int32_t STRIDE_SPEED_CLASS = 1;
constexpr float REALIGN_DISTANCE = 20.0f;
constexpr int32_t PICK_UP_AND_PASS_KIND = 24;

}  // namespace

// Each stage is finished for both teams before the next one begins.
void start_open_play_teams() {
  for (TEAM& team : teams) team.back_line.clear();
  for (TEAM& team : teams) team.chaser_selection.reset();
  for (TEAM& team : teams) team.pick_support_shape();
  for (TEAM& team : teams) team.bind_pending_controllers();
  for (TEAM& team : teams) team.contest_group.reset_and_detach();
}

void play_round_holder(PLAYER& holder, uint8_t realign, bool with_defence) {
  TEAM& team = holder.get_team();
  TEAM& opponents = *team.opponents;
  // A copy, so both teams commit to the same point even if his position changes during the round.
  const VECTOR_3D at = holder.kinematics.position;
  team.back_line.set_pitch_zone(at);
  presentation_seam().place_marker(CARRIER_MARKER, at, holder.get_heading(), 0.0f, 0.0f, nullptr);
  // A person's player is left to his controls.
  if (!holder.is_human_controlled()) holder.run_free_decisions();
  if (realign != 0) {
    team.shift_players_along(RUN_SPEED_CLASS, REALIGN_DISTANCE);
  } else {
    team.back_line.rebuild_around(holder);
  }
  team.commit_players_to_contest(at);
  const bool from_base = holder.current_action != nullptr && holder.current_action->kind == PICK_UP_AND_PASS_KIND;
  team.find_pass_receivers(&holder, from_base);
  team.mark_human_players(true, false);
  if (!with_defence) return;
  // Chasers are selected even on a realign, which replaces only their update with a shift of the
  // line.
  opponents.chaser_selection.select(holder);
  if (realign != 0) {
    opponents.shift_players_along(STRIDE_SPEED_CLASS, REALIGN_DISTANCE);
  } else {
    opponents.chaser_selection.update(&holder);
  }
  opponents.commit_players_to_contest(at);
}

void play_round_loose_ball(PLAYER* chaser) {
  if (chaser != nullptr) {
    // Only a computer's chaser is sent to the ball, but the lines of both teams form on either
    // kind.
    if (!chaser->is_human_controlled()) {
      const VECTOR_3D at = *ball.get_position();
      ACTION_STORAGE storage;
      const PLAYER_ACTION* run =
          actions_seam().build_run_to(&storage, chaser, CHASE_PRIORITY, at, chaser->speed_class[SPRINT_SPEED_CLASS], at);
      if (run != nullptr) chaser->push_action(*run);
    }
    chaser->get_team().back_line.rebuild_around(*chaser);
    chaser->get_opponents().chaser_selection.update(chaser);
  }
  const VECTOR_3D landing = ball.landing_point();
  // A ball due to land outside the field of play draws nobody to a contest.
  if (pitch_zone(landing) == ZONE_FIELD_OF_PLAY) {
    for (TEAM& team : teams) team.commit_players_to_contest(landing);
  }
  // The soccer-kick chances of a loose ball: the chaser's nearest opponent in the wide window of
  // headings, else the chaser himself in the narrow one.
  if (chaser != nullptr) {
    PLAYER* nearest = chaser->get_opponents().by_ball_distance[0];
    // The chaser gets his chance only if the opponent is absent or turns his down.
    if (nearest == nullptr || !nearest->try_kick_in_angle_window(true)) chaser->try_kick_in_angle_window(false);
  }
  // A computer side's contester calls his mark himself while the kick is still in the air.
  if (ball.has_state(BALL_KICKED)) {
    for (TEAM& team : teams) {
      if (team.get_controller_count() == 0 && team.catcher != nullptr) team.catcher->check_mark_call();
    }
  }
}
