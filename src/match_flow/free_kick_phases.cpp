/*
 * Decides the computer's free-kick option and turns an option code into its caption and the phase
 * that follows. The functions keep no state, and the scrum mark and captions build on the
 * penalty's versions.
 */
#include "match_flow/free_kick_phases.h"

#include <algorithm>

#include "match_flow/penalty_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/restart_phases.h"

namespace {

constexpr uint32_t MOOD_0 = 1u << 0;
constexpr uint32_t MOOD_1 = 1u << 1;
constexpr uint32_t MOOD_2 = 1u << 2;
constexpr uint32_t MOOD_3 = 1u << 3;
constexpr uint32_t MOOD_5 = 1u << 5;
constexpr uint32_t MOOD_6 = 1u << 6;


}  // namespace

int32_t computer_free_kick_option(uint32_t mood, float line_distance, bool prefers_scrum, bool in_goal) {
  if ((mood & MOOD_3) != 0) return OPTION_KICK_TO_TOUCH;
  if ((mood & (MOOD_0 | MOOD_1)) != 0) {
    if ((mood & (MOOD_5 | MOOD_2)) == 0) return OPTION_KICK_TO_TOUCH;
    if ((mood & MOOD_6) == 0) return OPTION_SCRUM;
    // Only a team in its second mood weighs its liking for scrums here.
    if ((mood & MOOD_0) == 0 && prefers_scrum) return OPTION_SCRUM;
    return in_goal ? OPTION_SCRUM : OPTION_TAP;
  }
  // At 30 m a team that likes scrums takes one, at 45 m the same team kicks to touch, and under 10
  // m every team that gets this far scrums.
  if (line_distance < 40.0f && prefers_scrum) return OPTION_SCRUM;
  return line_distance >= 10.0f ? OPTION_KICK_TO_TOUCH : OPTION_SCRUM;
}

VECTOR_3D free_kick_scrum_mark(const VECTOR_3D& mark) {
  // The height is dropped before the penalty's rule runs, and the clamp afterwards keeps x within
  // 45 m of halfway whatever that rule returns.
  VECTOR_3D out = penalty_scrum_mark(VECTOR_3D(mark.x, 0.0f, mark.z));
  out.x = std::clamp(out.x, -45.0f, 45.0f);
  return out;
}

int32_t free_kick_option_caption(int32_t code) {
  return code == OPTION_KICK_TO_TOUCH || code == OPTION_TAP || code == OPTION_SCRUM ? penalty_option_caption(code) : 0;
}

int32_t free_kick_option_road(int32_t code) {
  switch (code) {
    case OPTION_KICK_TO_TOUCH:
      return PHASE_FREE_KICK_TOUCH_SETUP;
    case OPTION_TAP:
      return PHASE_FREE_KICK_TAP_SETUP;
    case OPTION_SCRUM:
      return PHASE_SCRUM_SETUP;
    default:
      return 0;
  }
}
