/*
 * Keeps the single scrum record and the helpers that clear, report and end a scrum. The tallies in
 * scrum_state are indexed by team, while engaged gates both abandon_scrum and
 * get_scrum_feed_position, which do nothing useful without it. Ending a scrum works on both teams
 * through their contest groups and then their players' kinematics.
 */
#include "match_flow/set_piece_state.h"

#include <cmath>

#include "actions/scrum_actions.h"
#include "match_flow/contest_state.h"
#include "match_flow/lineout_side.h"
#include "match_model/team.h"

SCRUM_STATE scrum_state;

namespace {

constexpr int32_t BIND_PRIORITY = 100;
constexpr int32_t NUMBER_8_SLOT = 7;

// Four clip runs advance together with the slot: slot 2 gives 522, 534, 543 and 556. With eight
// slots the runs end at 527, 539, 548 and 561, so none overlaps the next.
constexpr CONTEST_SLOT_RECORD pack_record(int32_t i) { return {{-1, -1, -1, 520 + i, 532 + i, 541 + i, 554 + i}}; }

}  // namespace

const CONTEST_SLOT_RECORD SCRUM_PACK_SLOT_RECORDS[8] = {pack_record(0), pack_record(1), pack_record(2),
                                                        pack_record(3), pack_record(4), pack_record(5),
                                                        pack_record(6), pack_record(7)};

void reset_lineouts() {
  lineout_sides[0].init(0);
  lineout_sides[1].init(1);
}

// Fields such as feed_sign, struck and won are left as they were.
void reset_scrum_stats() {
  SCRUM_STATE& s = scrum_state;
  for (int32_t i = 0; i < 2; ++i) {
    s.scrums_awarded[i] = 0;
    s.scrums_won[i] = 0;
    s.metres_gained[i] = 0.0f;
  }
  s.engaged = 0;
}

void get_scrum_stats(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won) {
  push_gain = 0.0f;
  put_ins = 0;
  won = 0;
  // The outputs are zeroed first, so a bad index yields zeros, not stale values.
  if (team_index != 0 && team_index != 1) return;
  push_gain = scrum_state.metres_gained[team_index];
  put_ins = scrum_state.scrums_awarded[team_index];
  won = scrum_state.scrums_won[team_index];
}

void abandon_scrum() {
  if (scrum_state.engaged == 0) return;
  contest_state.active = 0;
  // Cleared before the packs are released, so anything reading engaged during release_members
  // already sees no scrum.
  scrum_state.engaged = 0;
  for (TEAM& team : teams) team.contest_group.release_members();
  for (TEAM& team : teams) reset_team_player_motion(team);
}

void reset_team_player_motion(TEAM& team) {
  for (PLAYER& p : team.players) {
    p.kinematics.set_velocity(ZERO_VECTOR);
    p.kinematics.acceleration = ZERO_VECTOR;
  }
}

void reset_scrum_binds(TEAM& team) {
  for (int32_t s = 0; s < 8; ++s) {
    PLAYER& p = team.players[s];
    p.push_action(SCRUM_ACTION_56(&p, BIND_PRIORITY));
  }
}

void get_scrum_feed_position(VECTOR_3D& out) {
  out = VECTOR_3D();
  const TEAM* put_in = contest_state.forming_team;
  if (scrum_state.engaged == 0 || put_in == nullptr || put_in->opponents == nullptr) return;
  const VECTOR_3D& body = contest_state.push_body.position;
  const VECTOR_3D& number_8 = put_in->players[NUMBER_8_SLOT].kinematics.position;
  VECTOR_3D point;
  point.x = number_8.x + (put_in->opponents->side == 0 ? -0.5f : 0.5f);
  // With the body at z 5, number 8 at z 4 and feed_sign 1, z is 5 + (1 + 2.5) = 8.5. The fabs
  // keeps the point at least 2.5 from the body on the feed_sign side, whichever side number 8
  // stands.
  point.z = body.z + (std::fabs(body.z - number_8.z) + 2.5f) * static_cast<float>(scrum_state.feed_sign);
  point.y = 0.0f;
  out = body - point;
}

bool drop_goal_in_flight() { return false; }

int32_t contest_strength_sum(int32_t) { return 0; }
