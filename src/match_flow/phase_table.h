// The 66 global match phases by id, with their names. The phases whose play is built are declared
// with their own classes (open_play_phase.h, period_phases.h, restart_phases.h, ruck_phases.h,
// maul_phases.h, contest_controls.h, scoring_phases.h, scrum_phases.h, lineout_phases.h); every
// other one is an UNBUILT_PHASE whose enter hands over to the installed handler: the game stops
// with a fatal error naming it.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

constexpr int32_t PHASE_COUNT = 66;

enum PHASE_ID : int32_t {
  PHASE_KICK_OFF_SETUP = 1,
  PHASE_KICK_OFF_KICK = 2,
  PHASE_KICK_OFF_FLIGHT = 3,
  PHASE_KICK_OFF_RECEIPT = 4,
  PHASE_KICK_OFF_OPTION = 5,
  PHASE_RESTART_SETUP = 6,
  PHASE_RESTART_KICK = 7,
  PHASE_RESTART_FLIGHT = 8,
  PHASE_RESTART_RECEIPT = 9,
  PHASE_RESTART_OPTION = 10,
  PHASE_OPEN_PLAY = 11,
  PHASE_FREE_KICK_AWARD = 12,
  PHASE_FREE_KICK_OPTION = 13,
  PHASE_FREE_KICK_TAP_SETUP = 14,
  PHASE_FREE_KICK_TAP = 15,
  PHASE_FREE_KICK_TOUCH_SETUP = 16,
  PHASE_FREE_KICK_TOUCH_KICK = 17,
  PHASE_FREE_KICK_TOUCH_FLIGHT = 18,
  PHASE_FREE_KICK_TOUCH_RESULT = 19,
  PHASE_PENALTY_AWARD = 20,
  PHASE_PENALTY_OPTION = 21,
  PHASE_PENALTY_TAP_SETUP = 22,
  PHASE_PENALTY_TAP = 23,
  PHASE_PENALTY_TOUCH_SETUP = 24,
  PHASE_PENALTY_TOUCH_KICK = 25,
  PHASE_PENALTY_TOUCH_FLIGHT = 26,
  PHASE_PENALTY_TOUCH_RESULT = 27,
  PHASE_GOAL_KICK_SETUP = 28,
  PHASE_GOAL_KICK = 29,
  PHASE_GOAL_KICK_RESULT = 30,
  PHASE_PENALTY_GOAL = 31,
  PHASE_PENALTY_GOAL_MISSED = 32,
  PHASE_LINEOUT_SETUP = 33,
  PHASE_LINEOUT_THROW = 34,
  PHASE_LINEOUT_CONTEST = 35,
  PHASE_LINEOUT_END = 36,
  PHASE_SCRUM_SETUP = 37,
  PHASE_SCRUM_BIND = 38,
  PHASE_SCRUM_ENGAGE = 39,
  PHASE_SCRUM_FEED = 40,
  PHASE_SCRUM_HOOK = 41,
  PHASE_SCRUM_BACK_ROW = 42,
  PHASE_SCRUM_RELEASE = 43,
  PHASE_RUCK_FORMING = 44,
  PHASE_RUCK_CONTEST = 45,
  PHASE_MAUL_FORMING = 46,
  PHASE_MAUL_CONTEST = 47,
  PHASE_CONTEST_EXIT = 48,
  PHASE_TRY = 49,
  PHASE_CONVERSION_SETUP = 50,
  PHASE_CONVERSION_KICK = 51,
  PHASE_CONVERSION_RESULT = 52,
  PHASE_CONVERSION_GOOD = 53,
  PHASE_CONVERSION_MISSED = 54,
  PHASE_DROP_GOAL = 55,
  PHASE_DROP_GOAL_MISSED = 56,
  PHASE_DROP_OUT_SETUP = 57,
  PHASE_DROP_OUT_KICK = 58,
  PHASE_DROP_OUT_FLIGHT = 59,
  PHASE_DROP_OUT_RECEIPT = 60,
  PHASE_DROP_OUT_OPTION = 61,
  PHASE_MATCH_START = 62,
  PHASE_HALF_TIME = 63,
  PHASE_HALF_TIME_IDLE = 64,
  PHASE_FULL_TIME_IDLE = 65,
  PHASE_SCORE_REPLAY = 66,
};

// A phase whose play is not in the game yet: entering it calls the handler; it moves nothing.
struct UNBUILT_PHASE : MATCH_PHASE {
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override {}
  void late_update() override {}
  MATCH_PHASE* next() override { return this; }
};

// Called on entering an unbuilt phase. The default is a fatal error naming the phase.
using UNBUILT_PHASE_HANDLER = void (*)(const MATCH_PHASE& phase);
void install_unbuilt_phase_handler(UNBUILT_PHASE_HANDLER handler);

// Ids 1-66; none outside.
MATCH_PHASE* phase_by_id(int32_t id);
// The phase object's name; "unknown_phase" outside 1-66.
const char* phase_name(int32_t id);
// The id of a phase, 0 for none.
inline int32_t phase_id_of(const MATCH_PHASE* phase) { return phase != nullptr ? phase->id : 0; }
