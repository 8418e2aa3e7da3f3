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

// The team play of open play (back lines, chasers, support, loose-ball contests, open-play
// control) joins these calls as the match model builds it; the officials and the laws run now.
void OPEN_PLAY_PHASE::enter() {
  for (TEAM& team : teams) {
    team.chaser_selection.reset();
    team.contest_group.reset_and_detach();
  }
  scene_seam().return_to_user_camera();
  drop_goal_attempt = 0;
}

namespace {

constexpr int32_t CARRIER_MARKER = 42;
constexpr int32_t CHASE_PRIORITY = 125;
constexpr int32_t SPRINT_SPEED_CLASS = 3;

}  // namespace

void OPEN_PLAY_PHASE::update() {
  if (PLAYER* holder = ball.get_holder()) {
    presentation_seam().place_marker(CARRIER_MARKER, holder->kinematics.position, holder->get_heading(), 0.0f, 0.0f,
                                     nullptr);
  } else {
    realign_flag = 0;
    PLAYER* chaser = choose_chaser();
    if (chaser != nullptr && !chaser->is_human_controlled()) {
      const VECTOR_3D& at = *ball.get_position();
      ACTION_STORAGE storage;
      chaser->push_action(*actions_seam().build_run_to(&storage, chaser, CHASE_PRIORITY, at,
                                                       chaser->speed_class[SPRINT_SPEED_CLASS], at));
    }
  }
  update_officials();
  match.laws.check_ball_in_play();
}

void OPEN_PLAY_PHASE::late_update() {}

MATCH_PHASE* OPEN_PLAY_PHASE::next() { return this; }

PLAYER* OPEN_PLAY_PHASE::choose_chaser() const {
  // Without loose-ball contesters both arrival times are 1000 and the nearest players decide.
  PLAYER* nearest_0 = teams[0].by_ball_distance[0];
  PLAYER* nearest_1 = teams[1].by_ball_distance[0];
  if (nearest_0 == nullptr) return nearest_1;
  if (nearest_1 == nullptr) return nearest_0;
  return nearest_0->ball_distance_sq < nearest_1->ball_distance_sq ? nearest_0 : nearest_1;
}
