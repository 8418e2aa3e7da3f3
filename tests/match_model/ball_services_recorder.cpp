/*
 * Answers the ball's services and the match's questions for a test, noting calls in one shared
 * record and reading its answers from the same place. The installed functions take no context
 * argument, so that record has to be a single global. A test calls record_ball_services, sets its
 * answers through the returned reference, runs the ball code, reads the calls from that reference
 * and then stops the recording.
 */
#include "ball_services_recorder.h"

#include <new>

#include "match_model/match_seam.h"

namespace {

BALL_SERVICE_CALLS calls;

void check_handling() { ++calls.handling_checks; }
void farthest(VECTOR_3D& out) { out = calls.farthest_point; }
PERSON* official(int32_t i) { return i >= 0 && i < 3 ? calls.officials[i] : nullptr; }
// Both vectors grow together, so index k in each describes the same event; the body is stored as a
// copy.
void ball_event(float offset, const BALL_BODY& body) {
  calls.ball_event_offsets.push_back(offset);
  calls.ball_event_bodies.push_back(body);
}
void carrier_event(float offset, int32_t team_index, int32_t slot) {
  calls.carrier_events.push_back({offset, team_index, slot});
}
void effect(int32_t slot) { calls.effects.push_back(slot); }
void scaled_effect(int32_t slot, int32_t percentage) { calls.scaled_effects.push_back({slot, percentage}); }
void commentary(int32_t code) { calls.commentary_events.push_back(code); }
void age_table() { ++calls.table_ageings; }
void stale_table() { ++calls.table_stale_marks; }
void finish_play(int32_t team_index, int32_t record) { calls.finished_plays.push_back({team_index, record}); }
void reset_counters(PLAYER& player) { calls.counter_resets.push_back(&player); }
void bind(TEAM& team, int32_t slot, PLAYER& player) { calls.bindings.push_back({&team, slot, &player}); }
void pass_receiver(PLAYER* receiver) { calls.pass_receivers.push_back(receiver); }
void lineout_partner(PLAYER* partner) { calls.lineout_partners.push_back(partner); }

// The entries are positional and must keep the member order of BALL_SERVICES_SEAM.
const BALL_SERVICES_SEAM recorder = {check_handling, farthest,      official,    ball_event,     carrier_event,
                                     effect,         scaled_effect, commentary,  age_table,      stale_table,
                                     finish_play,    reset_counters, bind,        pass_receiver,  lineout_partner,
                                     nullptr,        nullptr,        nullptr};

float strength(int32_t team_index) { return calls.team_strength[team_index == 1 ? 1 : 0]; }
float frame_time() { return calls.frame_time; }
int32_t fine_weather() { return 0; }
int32_t phase() { return calls.phase_id; }
void no_scrums(int32_t, float& gain, int32_t& put_ins, int32_t& won) {
  gain = 0.0f;
  put_ins = 0;
  won = 0;
}

int32_t restart_kick() { return calls.restart_kick_in_flight; }
void clear_restart_kick() {
  calls.restart_kick_in_flight = 0;
  ++calls.restart_kick_clears;
}
int32_t officials() {
  ++calls.officials_updates;
  return calls.officials_answer;
}
void wind(VECTOR_3D& out) { out = calls.wind; }

const MATCH_SEAM recording_match = [] {
  MATCH_SEAM t{};
  t.team_strength = strength;
  t.frame_time = frame_time;
  t.weather_kind = fine_weather;
  t.phase_id = phase;
  t.scrum_record = no_scrums;
  t.restart_kick_in_flight = restart_kick;
  t.clear_restart_kick_in_flight = clear_restart_kick;
  t.update_officials = officials;
  t.wind_vector = wind;
  return t;
}();

}  // namespace

BALL_SERVICE_CALLS& record_ball_services() {
  // Assigning a fresh record also restores the default answers, such as the 0.02 frame time, so a
  // test must set its own after this call.
  calls = BALL_SERVICE_CALLS{};
  install_ball_services_seam(&recorder);
  install_match_seam(&recording_match);
  return calls;
}

void stop_recording_ball_services() {
  install_ball_services_seam(nullptr);
  install_match_seam(nullptr);
}

void renew_ball() {
  // The new ball is built at the old one's address, so the name stays usable while all former
  // state goes.
  ball.~BALL();
  new (&ball) BALL();
}
