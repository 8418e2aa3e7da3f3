// The match phases whose ids the actions compare with the match seam's phase id. The phase table
// lives in the match flow above; a match flow test holds these to its ids.
#pragma once
#include <cstdint>

constexpr int32_t ACTION_PHASE_KICK_OFF = 2;
constexpr int32_t ACTION_PHASE_RESTART_KICK = 7;
constexpr int32_t ACTION_PHASE_OPEN_PLAY = 11;
constexpr int32_t ACTION_PHASE_SCRUM_BACK_ROW = 42;
constexpr int32_t ACTION_PHASE_FREE_KICK_TOUCH_KICK = 17;
constexpr int32_t ACTION_PHASE_PENALTY_TOUCH_KICK = 25;
constexpr int32_t ACTION_PHASE_GOAL_KICK = 29;
constexpr int32_t ACTION_PHASE_CONVERSION_KICK = 51;
constexpr int32_t ACTION_PHASE_DROP_OUT_KICK = 58;
constexpr int32_t ACTION_PHASE_RUCK_CONTEST = 45;
constexpr int32_t ACTION_PHASE_MAUL_FORMING = 46;
constexpr int32_t ACTION_PHASE_MAUL_CONTEST = 47;
