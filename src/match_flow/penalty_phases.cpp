#include "match_flow/penalty_phases.h"

#include <algorithm>
#include <cmath>

#include "match_flow/phase_table.h"

namespace {

constexpr uint32_t MOOD_0 = 1u << 0;
constexpr uint32_t MOOD_1 = 1u << 1;
constexpr uint32_t MOOD_3 = 1u << 3;
constexpr uint32_t MOOD_6 = 1u << 6;

// A kicker rated 80 goes for goal from 44 m.
constexpr float GOAL_RATIO = 1.818f;
constexpr float SCRUM_REACH_Z = 29.5f;

constexpr int32_t OPTION_SCRUM = 4;
constexpr int32_t OPTION_KICK_AT_GOAL = 5;
constexpr int32_t OPTION_KICK_TO_TOUCH = 6;
constexpr int32_t OPTION_TAP = 7;

// Far out, to touch; nearer, a scrum unless the team hurries, when it taps unless in-goal.
int32_t touch_or_close_play(uint32_t mood, float line_distance, bool in_goal) {
  if (line_distance >= 30.0f) return OPTION_KICK_TO_TOUCH;
  if ((mood & MOOD_6) == 0) return OPTION_SCRUM;
  return in_goal ? OPTION_SCRUM : OPTION_TAP;
}

}  // namespace

float distance_to_posts(const VECTOR_3D& mark, int32_t side) {
  float dx = side == 1 ? std::fabs(-50.0f - mark.x) : std::fabs(50.0f - mark.x);
  return std::sqrt(dx * dx + mark.z * mark.z);
}

PENALTY_READING read_penalty_mark(const VECTOR_3D& mark, int32_t side, float line_distance, int32_t kicking_rating) {
  PENALTY_READING reading;
  reading.posts_distance = distance_to_posts(mark, side);
  reading.line_distance = line_distance;
  // A mark on the posts themselves is as close as a kick can be.
  reading.rating_ratio = static_cast<float>(kicking_rating) / std::max(reading.posts_distance, 0.001f);
  return reading;
}

int32_t computer_penalty_option(uint32_t mood, const PENALTY_READING& reading, bool prefers_scrum, bool in_goal) {
  bool in_range = reading.rating_ratio > GOAL_RATIO;
  float line = reading.line_distance;
  if ((mood & MOOD_3) != 0) return OPTION_KICK_TO_TOUCH;
  bool bit_0 = (mood & MOOD_0) != 0;
  bool bit_1 = (mood & MOOD_1) != 0;
  if (bit_0 && bit_1) return in_range && line > 20.0f ? OPTION_KICK_AT_GOAL : touch_or_close_play(mood, line, in_goal);
  if (bit_0) return touch_or_close_play(mood, line, in_goal);
  if (bit_1) {
    if (in_range) return OPTION_KICK_AT_GOAL;
    if (line >= 30.0f) return OPTION_KICK_TO_TOUCH;
    if ((mood & MOOD_6) == 0 || prefers_scrum || in_goal) return OPTION_SCRUM;
    return OPTION_TAP;
  }
  if (in_range && line > 20.0f) return OPTION_KICK_AT_GOAL;
  if (line < 40.0f && prefers_scrum) return OPTION_SCRUM;
  return line >= 10.0f ? OPTION_KICK_TO_TOUCH : OPTION_SCRUM;
}

VECTOR_3D penalty_scrum_mark(const VECTOR_3D& mark) {
  VECTOR_3D out = mark;
  out.z = std::clamp(out.z, -SCRUM_REACH_Z, SCRUM_REACH_Z);
  return out;
}

int32_t penalty_option_caption(int32_t code) {
  switch (code) {
    case OPTION_KICK_AT_GOAL:
      return 46;
    case OPTION_KICK_TO_TOUCH:
      return 47;
    case OPTION_TAP:
      return 48;
    case OPTION_SCRUM:
      return 49;
    default:
      return 0;
  }
}

int32_t penalty_option_phase(int32_t code) {
  switch (code) {
    case OPTION_KICK_AT_GOAL:
      return PHASE_GOAL_KICK_SETUP;
    case OPTION_KICK_TO_TOUCH:
      return PHASE_PENALTY_TOUCH_SETUP;
    case OPTION_TAP:
      return PHASE_PENALTY_TAP_SETUP;
    case OPTION_SCRUM:
      return PHASE_SCRUM_SETUP;
    default:
      return 0;
  }
}
