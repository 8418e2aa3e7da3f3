// The referee's eye: where the ball and its carrier are, what happened at the last change of
// possession, who is offside, and at the set pieces whether a restart, a kick or a scrum broke a
// law. A check that posts a decision answers false, so its phase waits for the switch; with the
// referee off nothing is recorded, so those checks let play go on instead.
#pragma once
#include <cstdint>

struct PLAYER;

// Rewrites every player's offside byte from the ball, the carrier and the last kick.
struct OFFSIDE_JUDGE {
  void update();
};

struct LAWS_MONITOR {
  // The dive or the touchdown lost the ball on landing; cleared by every decision switch.
  uint8_t grounding_flag = 0;
  // Scrum offences by team index since the last feed.
  int32_t scrum_faults[2] = {};
  // The ball's previous holder when the dive or touchdown lost it.
  PLAYER* grounding_player = nullptr;
  // A kick was caught on the full at the last change of possession.
  uint8_t mark_possible = 0;
  // A kick-off or restart is in the air and not yet received or judged.
  uint8_t restart_kick_in_flight = 0;
  // The current pass flight has been judged for a forward pass.
  uint8_t forward_pass_judged = 0;
  OFFSIDE_JUDGE offside_judge;

  // Once per tick, last in open play.
  void check_ball_in_play();
  // At every change of possession, with the ball already in the new holder's hands.
  void check_handling();
  void update_offside() { offside_judge.update(); }
  // In the ruck contest: the offside update, then a ruck the ruck record names a team for is
  // called unplayable against it, a scrum at the ball.
  void check_ruck_unplayable();

  // A set-piece kicker, thrower or scrum-half who keeps play waiting 30 s after the award concedes
  // a free kick, a scrum or the restart; the delaying team is the awarded one, or its opponents
  // when blame_opponents is set. True when the phase may go on.
  bool check_time_wasting(int32_t blame_opponents);
  // The kick-off or restart in phases 4 and 9: true once it is in play.
  bool check_restart_receipt();
  // The drop-out in phase 60: true once it is in play.
  bool check_drop_out_receipt();
  // Where a kick to touch from a penalty or a free kick went: true when play goes on.
  bool check_penalty_touch_result();
  bool check_free_kick_touch_result();
  // A penalty kick at goal and a conversion: scored, missed, or not yet decided.
  void check_goal_kick_result();
  void check_conversion_result();
  // Pushing early, wheeling and the ball into touch at a scrum before the feed.
  void check_scrum_faults();
};

// Set by the drop kick in open play; cleared when open play is entered and when the drop goal is
// judged.
extern uint8_t drop_goal_attempt;

// Action kinds the checks look at.
constexpr int32_t GATHER_DIVE_ACTION_KIND = 23;
constexpr int32_t PICK_UP_AND_PASS_ACTION_KIND = 24;

// The four points of a carrier checked against the touch line: right foot, left foot, root and
// ball bone, in pitch metres.
void carrier_touch_points(const PLAYER& carrier, struct VECTOR_3D (&out)[4]);
