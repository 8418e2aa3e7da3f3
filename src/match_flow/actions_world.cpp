#include "match_flow/actions_world.h"

#include "actions/actions_world_seam.h"
#include "match_flow/match.h"
#include "match_flow/scene_seam.h"

namespace {

ACTIONS_WORLD_SEAM match_world() {
  ACTIONS_WORLD_SEAM world{};
  world.is_first_half = [] { return match.is_first_half() ? int32_t{1} : int32_t{0}; };
  world.match_time = [] { return match.get_match_time(); };
  world.half_length = [] { return match.get_half_length(); };
  world.request_camera_mode = [](int32_t mode) { scene_seam().request_camera_mode(mode); };
  world.decision_awarded_team = [] { return match.decision.live.team; };
  world.grounding_flag = [] { return static_cast<int32_t>(match.laws.grounding_flag); };
  world.set_grounding = [](PLAYER* player) {
    match.laws.grounding_flag = 1;
    match.laws.grounding_player = player;
  };
  world.pending_decision_type = [] { return match.decision.is_pending() ? match.decision.live.type : int32_t{-1}; };
  return world;
}

const ACTIONS_WORLD_SEAM world_of_match = match_world();

}  // namespace

void install_actions_world() { install_actions_world_seam(&world_of_match); }
