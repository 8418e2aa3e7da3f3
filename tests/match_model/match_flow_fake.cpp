/*
 * Backs the match seam with one file-wide record: the clock, phase and contest getters answer from
 * whatever a test last wrote there, while the calls that act on the match change the record or
 * append to its lists. Fetching the fake resets the record and installs the table, so a test
 * writes its values after that call.
 */
#include "match_flow_fake.h"

#include "match_model/match_seam.h"

namespace {

MATCH_FLOW_FAKE flow;

const MATCH_SEAM fake_seam = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return flow.frame_time; };
  t.phase_id = [] { return flow.phase_id; };
  t.match_time = [] { return flow.match_time; };
  t.second_ball_place = [](VECTOR_3D& out) { out = flow.second_ball_place; };
  t.contest_push_running = [] { return flow.push_running; };
  t.scrum_engaged = [] { return flow.scrum_engaged; };
  t.push_body_heading = [] { return flow.push_body_heading; };
  t.clear_lead_ready = [](int32_t team_index) { flow.lead_ready_cleared.push_back(team_index); };
  t.update_push_position = [](PLAYER& p) { flow.push_position_moves.push_back(&p); };
  t.restart_kick_in_flight = [] { return flow.restart_kick_in_flight; };
  t.clear_restart_kick_in_flight = [] { flow.restart_kick_in_flight = 0; };
  t.pending_decision = [](PENDING_DECISION& out) { out = flow.decision; };
  t.post_mark = [](PLAYER& p, const VECTOR_3D& mark, float time) { flow.marks.push_back({&p, mark, time}); };
  t.is_referee_off = [] { return flow.referee_off; };
  t.elapsed_match_time = [] { return flow.elapsed_time; };
  t.add_added_time = [](float seconds) { flow.added_time += seconds; };
  t.player_statistics = [](int32_t team, int32_t slot) -> int32_t* {
    // Sides 0 and 1 and slots 0 to 21 match the array's bounds; slot 22, say, gets null instead of
    // a read past the end.
    if (team < 0 || team > 1 || slot < 0 || slot > 21) return nullptr;
    return flow.statistics[team][slot];
  };
  return t;
}();

}  // namespace

MATCH_FLOW_FAKE& fake_match_flow() {
  // Assigned in place, so a pointer kept from an earlier call still works but sees the defaults
  // again.
  flow = MATCH_FLOW_FAKE{};
  install_match_seam(&fake_seam);
  return flow;
}
