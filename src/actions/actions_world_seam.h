// What the actions read of the match flow above them, and what they tell it: the match clock, the
// contest's lead-ready byte, the camera, the live decision's awarded team, the touch judges' state,
// the laws' note of a lost grounding, the pending referee decision and the commentary's trackers
// of kicks and passes. The match flow installs its implementation; the null one has no clock
// running (first half, time 0, no half length), keeps no lead-ready byte, judge state or
// grounding, asks no camera, awards nobody, has no decision pending and tracks nothing.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;
struct PLAYER;

struct ACTIONS_WORLD_SEAM {
  int32_t (*is_first_half)();
  // Seconds played in the current half, and a half's length.
  float (*match_time)();
  float (*half_length)();
  void (*set_lead_ready)(int32_t team_index, uint8_t value);
  // The camera director switches to the mode (13 follows a kick's flight).
  void (*request_camera_mode)(int32_t mode);
  // The team index the live referee decision awards, -1 when none.
  int32_t (*decision_awarded_team)();
  // A touch judge's state bits: 0 stepping off, 1 running along his touchline, 2 pulling up (bit 3
  // is the officials' own); 0 for anybody else, and setting them for anybody else does nothing.
  int32_t (*judge_state)(const PERSON& official);
  void (*set_judge_state)(PERSON& official, int32_t bits);
  // Commentary's kick tracker: a new kick with its flag bits, bits added to the kick tracked, and
  // its kicker.
  void (*kick_tracker_note_kick)(uint32_t bits);
  void (*kick_tracker_add_flags)(uint32_t bits);
  void (*kick_tracker_set_player)(PLAYER& kicker);
  // The laws' grounding note: a dive or a touchdown lost the ball on landing, the player named
  // being the ball's previous holder. Cleared by the match flow at every decision switch.
  int32_t (*grounding_flag)();
  void (*set_grounding)(PLAYER* player);
  // The type of the referee's decision waiting to be switched to, -1 when none waits.
  int32_t (*pending_decision_type)();
  // Commentary: a catcher took a kicked or a passed ball (each tracker is told).
  void (*kick_tracker_set_catcher)(PLAYER& player);
  void (*pass_tracker_set_catcher)(PLAYER& player);
  // Commentary: a pass left the hand, plain or with the flags of its kind (8 out of a catch, 0x10
  // the reverse pass), and the player the pass tracker follows.
  void (*pass_tracker_note_pass)(PLAYER& passer);
  void (*pass_tracker_note_pass_flags)(PLAYER& passer, uint32_t flags);
  void (*pass_tracker_set_player)(PLAYER& player);
};

// Null entries are filled from the null seam; null installs the null seam. The game's table is
// installed by install_actions_world (match flow).
void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam);
const ACTIONS_WORLD_SEAM& actions_world_seam();
