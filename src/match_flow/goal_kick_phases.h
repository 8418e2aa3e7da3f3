// Place kicks at the posts: the penalty kick at goal and the conversion after a try. A set-up
// moves the mark back from the goal line and counts the attempt; the kick phase lines the kicker
// up while a person aims and the computer's kick is rolled in advance; the result phase plays it
// and waits for the laws' verdict.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// The mark moved back along its line across the pitch when it is within 15 m of a goal line (or
// always, for a conversion): at least 12 m out, farther the wider it lies. The end is the mark's
// own; a ball that has rolled into the other half after advantage does not change it.
VECTOR_3D moved_back_goal_mark(const VECTOR_3D& mark, bool always);

// The computer's kick: the roll's start for a kicking skill from the distance to the posts, and
// whether the walked roll succeeds.
int32_t goal_kick_roll_start(float skill, float posts_distance);
bool goal_kick_roll_succeeds(int32_t roll);
// The roll walked ten random steps and judged.
bool roll_computer_goal_kick(float skill, float posts_distance);

// A person's launch vector: a 46-degree climb, straight at the posts from near the middle and
// angled in from wide; the curl by footedness, wider for a person than for the computer.
VECTOR_3D human_goal_kick_launch(float spot_z, int32_t kicker_side);
float goal_kick_curl(bool human, uint8_t footedness);

// Seconds a conversion adds to the half once it has taken longer than 20 s.
float conversion_overtime(float match_time, float decision_time);

#include "match_flow/match_phase.h"

// Set-up: the mark moved back, the teams sent to their places, the attempt counted. The
// conversion's set-up also chooses the kicker and hands over at once after the score replay.
struct GOAL_KICK_SETUP_PHASE : MATCH_PHASE {
  bool conversion;
  GOAL_KICK_SETUP_PHASE(int32_t phase_id, bool is_conversion) : MATCH_PHASE(phase_id), conversion(is_conversion) {}
  void enter() override;
  void update() override;
  void late_update() override {}
  MATCH_PHASE* next() override;
};

// The kicker lines up beside the ball while the wind may shift; a person aims, the computer's kick
// is rolled as the phase begins.
struct GOAL_KICK_PHASE : MATCH_PHASE {
  bool conversion;
  GOAL_KICK_PHASE(int32_t phase_id, bool is_conversion) : MATCH_PHASE(phase_id), conversion(is_conversion) {}
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

// The kick is played and the laws judge it; the defenders may charge a conversion.
struct GOAL_KICK_RESULT_PHASE : MATCH_PHASE {
  bool conversion;
  uint8_t kick_started = 0;
  GOAL_KICK_RESULT_PHASE(int32_t phase_id, bool is_conversion) : MATCH_PHASE(phase_id), conversion(is_conversion) {}
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};

extern GOAL_KICK_SETUP_PHASE goal_kick_setup_phase;
extern GOAL_KICK_PHASE goal_kick_phase;
extern GOAL_KICK_RESULT_PHASE goal_kick_result_phase;
extern GOAL_KICK_SETUP_PHASE conversion_setup_phase;
extern GOAL_KICK_PHASE conversion_kick_phase;
extern GOAL_KICK_RESULT_PHASE conversion_result_phase;
