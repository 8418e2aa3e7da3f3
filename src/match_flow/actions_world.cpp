/*
 * Connects the player actions to the running match by filling one table of functions and
 * installing it. The entries read or change the match's globals, such as the laws, the phase
 * states and the pending decision, or forward to the scene, audio and commentary seams. They look
 * these up when called, so the table is built once and still gives current values.
 * install_actions_world hands over the table's address.
 */
#include "match_flow/actions_world.h"

#include "actions/actions_world_seam.h"
#include "match_flow/audio_seam.h"
#include "match_flow/contest_state.h"
#include "match_flow/lineout_phases.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/maul_phases.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_flow/scene_seam.h"
#include "match_flow/set_piece_state.h"
#include "match_model/commentary_seam.h"
#include "match_model/team.h"

namespace {

// Turns the phase id into its phase object and stamps the decision with the match time at the
// moment of posting.
void post_decision(int32_t type, PLAYER* offender, PLAYER* other, int32_t next_phase_id, const VECTOR_3D& mark,
                   int32_t info_text, int32_t decision_text) {
  match.decision.post(type, offender, other, phase_by_id(next_phase_id), mark, match.get_match_time(), info_text,
                      decision_text);
}

// The record holds a block per team index, whichever side the team plays on.
void add_statistic(int32_t team_index, int32_t word) {
  // Without a match record, or with a team or word out of range, the count is dropped silently.
  if (match.match_record == nullptr || team_index < 0 || team_index > 1 || word < 0 || word >= TEAM_STATISTICS_WORDS) {
    return;
  }
  ++record_word(match.match_record, team_index, word);
}

// The touch judges' state bits; nobody else has any.
OFFICIAL* touch_judge(const PERSON& person) {
  // Compares addresses, not contents: a copy of a touch judge would not be recognised and would
  // give null.
  for (int32_t i = TOUCH_JUDGE_1; i <= TOUCH_JUDGE_2; ++i) {
    if (&person == &match_officials.officials[i]) return &match_officials.officials[i];
  }
  return nullptr;
}
int32_t judge_state_of(const PERSON& person) {
  const OFFICIAL* judge = touch_judge(person);
  // 0 stands both for a person who is no touch judge and for a judge with no bits set.
  return judge != nullptr ? judge->judge_state : 0;
}
void set_judge_state_of(PERSON& person, int32_t bits) {
  // Replaces all the bits rather than adding to them; for anyone else the call does nothing.
  if (OFFICIAL* judge = touch_judge(person)) judge->judge_state = bits;
}

ACTIONS_WORLD_SEAM match_world() {
  ACTIONS_WORLD_SEAM world{};
  world.is_first_half = [] { return match.is_first_half() ? int32_t{1} : int32_t{0}; };
  world.match_time = [] { return match.get_match_time(); };
  world.half_length = [] { return match.get_half_length(); };
  world.request_camera_mode = [](int32_t mode) { scene_seam().request_camera_mode(mode); };
  world.decision_awarded_team = [] { return match.decision.live.team; };
  world.judge_state = judge_state_of;
  world.set_judge_state = set_judge_state_of;
  world.grounding_flag = [] { return static_cast<int32_t>(match.laws.grounding_flag); };
  // Flag and player are set together, so that the player named belongs to the grounding flagged.
  world.set_grounding = [](PLAYER* player) {
    match.laws.grounding_flag = 1;
    match.laws.grounding_player = player;
  };
  // The live type counts while a decision is pending; otherwise the answer is -1, whatever the
  // record still holds.
  world.pending_decision_type = [] { return match.decision.is_pending() ? match.decision.live.type : int32_t{-1}; };
  world.post_decision = post_decision;
  world.previous_phase_id = [] { return match.previous_phase_id; };
  world.add_statistic = add_statistic;
  world.return_to_user_camera = [] { scene_seam().return_to_user_camera(); };
  world.crowd_play_boo = [] { audio_seam().crowd_play_boo(); };
  world.crowd_play_big_cheer = [] { audio_seam().crowd_play_big_cheer(); };
  // Commentary: through the match model's commentary seam (the kick tracker keeps no catcher).
  world.kick_tracker_note_kick = [](uint32_t bits) { commentary_seam().kick_note_kick(bits); };
  world.kick_tracker_add_flags = [](uint32_t bits) { commentary_seam().kick_add_flags(bits); };
  world.kick_tracker_set_player = [](PLAYER& kicker) { commentary_seam().kick_set_player(&kicker); };
  world.kick_tracker_set_catcher = [](PLAYER&) {};
  world.pass_tracker_set_catcher = [](PLAYER& p) { commentary_seam().pass_set_catcher(&p); };
  world.pass_tracker_note_pass = [](PLAYER&) { commentary_seam().pass_note_pass(); };
  world.pass_tracker_note_pass_flags = [](PLAYER&, uint32_t bits) { commentary_seam().pass_note_pass_flags(bits); };
  world.pass_tracker_set_player = [](PLAYER& p) { commentary_seam().pass_set_player(&p); };
  // Events with players go to the commentary seam, while the entry that takes a code alone goes to
  // the audio seam.
  world.commentary_raise_event_with_players = [](int32_t code, PLAYER* p, PLAYER* o) {
    commentary_seam().raise_event_with_players(code, p, o);
  };
  world.commentary_raise_event = [](int32_t code) { audio_seam().commentary_raise_event(code); };
  world.commentary_set_player = [](PLAYER* p) { commentary_seam().spell_set_key_player(p); };
  world.possession_spell_note_position = [](float x, float z) { commentary_seam().spell_note_position(x, z); };
  world.tackle_tracker_set_players = [](PLAYER* tackler, PLAYER* carrier) {
    commentary_seam().tackle_set_player(tackler);
    commentary_seam().tackle_set_other_player(carrier);
  };
  world.tackle_tracker_note_tackle = [](int32_t bits) { commentary_seam().tackle_note_tackle(static_cast<uint32_t>(bits)); };
  // Uses the same setter as pass_tracker_set_player, so the two entries are not independent.
  world.play_tracker_set_player = [](PLAYER* p) { commentary_seam().pass_set_player(p); };
  world.raise_realignment = [] { open_play_phase.realign_flag = 1; };
  world.set_maul_pass_back_running = [](uint8_t value) { maul_state.pass_back_running = value; };
  world.set_maul_ball_passing = [](uint8_t value) { maul_state.ball_passing = value; };
  world.set_maul_over = [](uint8_t value) { maul_state.maul_over = value; };
  world.tackle_maul_place = [](VECTOR_3D& out) { out = MAUL_SHAPE[0]; };
  world.lineout_touchline = [] { return static_cast<int32_t>(lineout_state.touch_side); };
  world.lineout_maul_shape = [] { return MAUL_START_SHAPE; };
  world.lineout_tracker_set_other_player = [](PLAYER* target) { commentary_seam().lineout_set_other_player(target); };
  world.maul_forming_set_pair = [](PLAYER* carrier, PLAYER* tackler) { maul_forming_phase.set_pair(carrier, tackler); };
  world.maul_forming_request_end = [] { return maul_forming_phase.request_end(); };
  world.set_lead_ready = [](int32_t team_index, uint8_t value) {
    // Two teams have a slot; any other index, such as the -1 that ruck_team can give, is ignored
    // rather than written outside the array.
    if (team_index == 0 || team_index == 1) contest_state.lead_ready[team_index] = value;
  };
  world.contest_active = [] { return static_cast<int32_t>(contest_state.active); };
  world.push_body_position = [](VECTOR_3D& out) { out = contest_state.push_body.position; };
  world.ruck_note_binder = note_ruck_binder;
  // -1 tells the caller that there is no ruck team, and must not be used as an index.
  world.ruck_team = [] {
    const TEAM* team = get_ruck_team();
    return team != nullptr ? team->team_index : int32_t{-1};
  };
  world.scrum_against_head = [] { return static_cast<int32_t>(scrum_state.against_head); };
  world.scrum_feed_position = get_scrum_feed_position;
  // Sets the team's mark and never clears it; the three done flags below work the same way.
  world.set_scrum_struck = [](int32_t team_index) {
    if (team_index == 0 || team_index == 1) scrum_state.struck[team_index] = 1;
  };
  world.set_scrum_half_done = [] { scrum_state.half_done = 1; };
  world.set_scrum_no8_done = [] { scrum_state.no8_done = 1; };
  world.set_scrum_other_half_done = [] { scrum_state.other_half_done = 1; };
  return world;
}

// Built during static initialisation. match_world stores functions and calls none of them, so it
// does not matter whether the globals they use have been built yet.
const ACTIONS_WORLD_SEAM world_of_match = match_world();

}  // namespace

// The seam is given an address, so the table has to have static lifetime.
void install_actions_world() { install_actions_world_seam(&world_of_match); }
