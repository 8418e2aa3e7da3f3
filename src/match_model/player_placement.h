// The kicker's run-up round the ball: module-wide values shared between the placement of the
// kicker (PLAYER::place_for_restart_kick, PLAYER::move_to_kick_spot) and the kick run-up action.
// Only one kicker runs up at a time.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

enum RUN_UP_STATE : int32_t {
  RUN_UP_AIMING = 0,
  RUN_UP_FULL_TO_LARGER = 1,  // a turn in full sidesteps toward a larger direction value
  RUN_UP_FULL_TO_SMALLER = 2,
  RUN_UP_SMALL_TO_LARGER = 3,  // a turn in one small sidestep
  RUN_UP_SMALL_TO_SMALLER = 4,
  RUN_UP_TURN_FINISHED = 5,
  RUN_UP_SETTLE = 6,
};

// The sidestep clips: full and small, for kicks from the hand, at goal and the rest.
constexpr int32_t SIDESTEP_FROM_HAND = 334;
constexpr int32_t SMALL_SIDESTEP_FROM_HAND = 340;
constexpr int32_t SIDESTEP_AT_GOAL = 332;
constexpr int32_t SMALL_SIDESTEP_AT_GOAL = 338;
constexpr int32_t SIDESTEP = 330;
constexpr int32_t SMALL_SIDESTEP = 336;

extern int32_t run_up_state;
// Radians: the direction he is set up for, the last aim seen while aiming, and the aim recorded
// at the first step of a turn.
extern float run_up_aim;
extern float run_up_seen_direction;
extern float run_up_turn_target;
// Steps planned for the turn (0 not yet planned), steps done (the run-up action counts them) and
// the turn about the spot per step.
extern int32_t run_up_step_count;
extern int32_t run_up_step_index;
extern float run_up_step_turn;
// The root's travel over a whole full and small sidestep, and the turn each makes about the spot.
extern VECTOR_3D sidestep_offset;
extern VECTOR_3D small_sidestep_offset;
extern float sidestep_turn;
extern float small_sidestep_turn;

// The turn about a circle of radius r that a chord of that length makes; a chord longer than the
// circle's diameter (and any chord about a circle of no size) turns half way round.
float sidestep_turn_for(float chord, float radius);

// Whether p + o lies on the field or its in-goals, lines included (x and z only).
bool point_inside_playing_area(VECTOR_3D p, VECTOR_3D o);
bool point_inside_playing_area(const VECTOR_3D& p);
