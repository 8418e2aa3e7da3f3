// What the ball, the proximity grid and the collision pass need from outside themselves: the laws
// and the officials of the match flow, the replay recorder, the effect bank and the commentary,
// and the parts of the match model that are built on top of the ball (its arrival table, set-play
// control, the carrier's decisions and the controller bindings). Each owner installs its part at
// start-up; until then the null services do nothing and answer nothing: no officials, the
// venue's farthest point at the origin, no commentary notes.
#pragma once
#include <cstdint>

#include "match_model/motion_records.h"
#include "match_model/vector_maths.h"

struct PERSON;
struct PLAYER;
struct TEAM;

struct BALL_SERVICES_SEAM {
  // Match flow and laws.
  // Judges knock-on, forward pass, mark and handling at a change of possession; the ball is
  // already in the new holder's hands.
  void (*check_handling)();
  // The vertex of largest length among the venue's static geometry.
  void (*find_farthest_world_point)(VECTOR_3D& out);
  // Official 0 (referee), 1 or 2 (touch judges); none when the match has no officials.
  PERSON* (*official)(int32_t index);

  // Replay recorder: a copy of the ball's body, or a change of carrier, at match time + offset.
  void (*record_ball_event)(float time_offset, const BALL_BODY& body);
  void (*record_carrier_event)(float time_offset, int32_t team_index, int32_t slot);

  // Effect bank and commentary.
  void (*play_effect)(int32_t slot);
  // The percentage is taken as a byte by the bank.
  void (*play_effect_scaled)(int32_t slot, int32_t percentage);
  void (*commentary_raise_event)(int32_t code);

  // Match-model parts above the ball.
  // The charge-down arrival table ages by the tick's frame time.
  void (*age_arrival_table)();
  // The ball's flight changed: the arrival table rebuilds before its next answer.
  void (*mark_arrival_table_stale)();
  // The team's set-play control ends its running play, recording the outcome when asked.
  void (*finish_play)(int32_t team_index, int32_t record_outcome);
  // A new carrier starts his ball-carrier decisions afresh.
  void (*reset_decision_counters)(PLAYER& player);
  // Binds the team's controller slot to the player and starts his control marker.
  void (*bind_controller)(TEAM& team, int32_t controller_slot, PLAYER& player);

  // Commentary: the pass tracker learns the receiver a pass is aimed at (possibly none).
  void (*pass_tracker_set_other_player)(PLAYER* receiver);
  // Commentary: while the lineout tracker runs, the caught lineout ball's link partner (possibly
  // none).
  void (*lineout_tracker_set_partner)(PLAYER* partner);
  // Commentary: a substitution noted (team index, field slot, bench slot), the player who came
  // on, and the note done.
  void (*substitution_note_set)(int32_t team_index, int32_t field_slot, int32_t bench_slot);
  void (*substitution_note_set_player)(PLAYER* player);
  void (*substitution_note_done)();
};

// The services stay installed until replaced; null puts the null services back.
void install_ball_services_seam(const BALL_SERVICES_SEAM* seam);
const BALL_SERVICES_SEAM& ball_services();
