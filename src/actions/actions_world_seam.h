// What the actions read of the match flow above them, and what they tell it: the match clock, the
// contest's lead-ready byte, the camera, the live decision's awarded team, the touch judges' state,
// the laws' note of a lost grounding, the pending referee decision and the commentary's trackers
// of kicks, passes and tackles, the referee's decisions, the phase left last, the statistics, the
// maul forming out of a held tackle and the crowd. The match flow installs its implementation; the
// null one has no clock running (first half, time 0, no half length), keeps no lead-ready byte,
// judge state or grounding, asks no camera, awards nobody, has no decision pending, posts and
// tracks nothing, and answers phase 0, a maul forming that has not decided and no contest (its push
// body at the origin).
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

  // A stoppage for the referee at the match's time: the type, the offender and the other player
  // (either may be none), the phase it leads to by id, its mark and its texts. Refused ones are
  // dropped by the referee.
  void (*post_decision)(int32_t type, PLAYER* offender, PLAYER* other, int32_t next_phase_id, const VECTOR_3D& mark,
                        int32_t info_text, int32_t decision_text);
  // The id of the phase the match was in before the current one.
  int32_t (*previous_phase_id)();
  // One more on word k of the team's statistics block (the team by index, not by side).
  void (*add_statistic)(int32_t team_index, int32_t word);
  // The maul forming takes a held tackle's pair; asked at the end of each hold whether a maul
  // formed: 0 not decided (the hold goes on), 1 a maul, anything else the tackle goes to ground.
  void (*maul_forming_set_pair)(PLAYER* carrier, PLAYER* tackler);
  int32_t (*maul_forming_request_end)();
  // The camera goes back to the user's chosen mode.
  void (*return_to_user_camera)();
  void (*crowd_play_boo)();
  void (*crowd_play_big_cheer)();
  // Commentary: an event with its player and the other player (either may be none), an event of
  // the current request, the request's player, the possession spell's note of where the ball is,
  // and the tackle and play trackers.
  void (*commentary_raise_event_with_players)(int32_t code, PLAYER* player, PLAYER* other);
  void (*commentary_raise_event)(int32_t code);
  void (*commentary_set_player)(PLAYER* player);
  void (*possession_spell_note_position)(float x, float z);
  void (*tackle_tracker_set_players)(PLAYER* tackler, PLAYER* carrier);
  void (*tackle_tracker_note_tackle)(int32_t bits);
  void (*play_tracker_set_player)(PLAYER* player);
  // The ruck, maul or scrum under way: 1 while a contest is active (none: 0), and the position of
  // its push body, which every binding place moves with.
  int32_t (*contest_active)();
  void (*push_body_position)(VECTOR_3D& out);
  // The scrum under way (its engaged byte and the push body's heading are the match seam's): the
  // ball won against the head (none: 0), the point the put-in team's scrum-half takes the ball at
  // relative to the push body (none: the origin), and the progress the scrum's actions report: a
  // team's hooker has struck, the winner's scrum-half is behind the scrum, the winner's number 8
  // holds the ball, the other scrum-half has stepped round. Each report sets its flag to 1; the
  // scrum phases clear them.
  int32_t (*scrum_against_head)();
  void (*scrum_feed_position)(VECTOR_3D& out);
  void (*set_scrum_struck)(int32_t team_index);
  void (*set_scrum_half_done)();
  void (*set_scrum_no8_done)();
  void (*set_scrum_other_half_done)();
  // The forming ruck counts a first binder bound (the second forms it), and the team index the
  // ruck belongs to (none: -1).
  void (*ruck_note_binder)();
  int32_t (*ruck_team)();
  // The open-play phase shifts both teams' free players along the play instead of placing them.
  void (*raise_realignment)();
  // The maul's shared flags: the ball passing inside it, the pass back to the lead running, the
  // maul over; and the first place of a maul formed from a tackle (side 0's, origin when none).
  void (*set_maul_ball_passing)(uint8_t value);
  void (*set_maul_pass_back_running)(uint8_t value);
  void (*set_maul_over)(uint8_t value);
  void (*tackle_maul_place)(VECTOR_3D& out);
  // The lineout under way: 1 when it stands on the touchline at positive z (none: 0); the binding
  // offsets a lineout maul is configured with (none: every place at the push body); commentary's
  // lineout tracker told the throw's target.
  int32_t (*lineout_touchline)();
  const VECTOR_3D* (*lineout_maul_shape)();
  void (*lineout_tracker_set_other_player)(PLAYER* target);
};

// Null entries are filled from the null seam; null installs the null seam. The game's table is
// installed by install_actions_world (match flow).
void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam);
const ACTIONS_WORLD_SEAM& actions_world_seam();
