#include "match_flow/goal_kick_phases.h"

#include <algorithm>
#include <cmath>

#include "match_model/vector_maths.h"

namespace {

constexpr float MOVE_BACK_FROM_X = 35.0f;
constexpr float MOVE_BACK_ANGLE = 0.69813174f;  // 40 degrees
constexpr float SHORTEST_KICK = 12.0f;
constexpr float HUMAN_CLIMB = 0.8028515f;  // 46 degrees
constexpr float CONVERSION_ALLOWANCE = 20.0f;

}  // namespace

VECTOR_3D moved_back_goal_mark(const VECTOR_3D& mark, bool always) {
  if (!always && std::fabs(mark.x) <= MOVE_BACK_FROM_X) return mark;
  float back = std::max(std::fabs(mark.z) * std::tan(MOVE_BACK_ANGLE), SHORTEST_KICK);
  float x = mark.x > 0.0f ? 50.0f - back : back - 50.0f;
  return VECTOR_3D(x, 0.0f, mark.z);
}

int32_t goal_kick_roll_start(float skill, float posts_distance) {
  float d = std::max(posts_distance, 1.0f);
  return static_cast<int32_t>(std::lround(skill * 160000.0f / (d * d)));
}

bool goal_kick_roll_succeeds(int32_t roll) { return roll >= 50; }

bool roll_computer_goal_kick(float skill, float posts_distance) {
  int32_t roll = goal_kick_roll_start(skill, posts_distance);
  random_walk(roll, 10, 0, 400);
  return goal_kick_roll_succeeds(roll);
}

VECTOR_3D human_goal_kick_launch(float spot_z, int32_t kicker_side) {
  bool wide = std::fabs(spot_z) >= 15.0f;
  float along = wide ? 8.0f : 10.0f;
  float across = wide ? 8.0f : 0.0f;
  VECTOR_3D launch(along, std::tan(HUMAN_CLIMB) * std::sqrt(along * along + across * across), across);
  if (spot_z > 0.0f) launch.z = -launch.z;
  if (kicker_side == 1) launch.x = -launch.x;
  return launch;
}

float goal_kick_curl(bool human, uint8_t footedness) {
  float curl = human ? 3.0f : 2.0f;
  return footedness != 0 ? curl : -curl;
}

float conversion_overtime(float match_time, float decision_time) {
  float taken = match_time - decision_time;
  return taken >= CONVERSION_ALLOWANCE ? taken - CONVERSION_ALLOWANCE : 0.0f;
}
