// Whether a carrier kicks in open play, and which kick: each routine has its own gates (the team's
// mood, his kick decision rating against the team's average, position, facing, the opponents
// round him), asks the kick planning for a kick of its plan kind and issues the kick action. A
// person's kick goes in at once when he takes orders; the computer's are offered.
#include <cmath>

#include "match_model/actions_seam.h"
#include "match_model/kick_state.h"
#include "match_model/team.h"

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float THIRTY_DEGREES = 0.5235988f;
constexpr float FORTY_FIVE_DEGREES = 0.785398f;
constexpr float TOUCH_LINE = 34.5f;
constexpr float OWN_22 = 28.0f;
constexpr uint32_t MOOD_NO_DROP_GOAL = 1u << 0;
constexpr uint32_t MOOD_DROP_GOAL_ANYWHERE = 1u << 1;
constexpr uint32_t MOOD_DIRECT_TOUCH = 1u << 3;
constexpr uint32_t MOOD_NO_COMPUTER_KICKS = 1u << 5;
constexpr int32_t COMPUTER_PRIORITY = 500;
constexpr int32_t FIRM_PRIORITY = 510;
constexpr int32_t PERSON_PRIORITY = 1000;
constexpr VECTOR_3D DEFAULT_LONG_KICK{0.0f, 0.0f, 30.0f};
constexpr VECTOR_3D DEFAULT_SHORT_KICK{0.0f, 0.0f, 9.0f};

// The plan kinds: to the positive-z touch line beyond it (0) or inside it (1), the same to the
// negative-z one (2, 3), long downfield (4), over or through the defence (5), at goal (6) and
// straight on (7).
constexpr int32_t PLAN_LONG = 4;
constexpr int32_t PLAN_OVER = 5;
constexpr int32_t PLAN_DROP_GOAL = 6;
constexpr int32_t PLAN_STRAIGHT_ON = 7;

bool is_human(const PLAYER& p) { return p.get_team().is_slot_human(p.slot); }

bool mood(const PLAYER& p, uint32_t bit) { return (p.get_team().mood_flags & bit) != 0; }

// R >= trunc(A + A (f - 1)), worked in floats as the team's average is one.
bool rating_gate(const PLAYER& p, float f) {
  const float a = p.get_team().average_rating;
  return p.kick_decision_rating >= static_cast<int32_t>(a + a * (f - 1.0f));
}

// His heading within the angle of the pitch's long axis, either way.
bool near_pitch_axis(const PLAYER& p, float angle) {
  return std::fabs(angle_difference(std::fabs(p.get_heading()), HALF_PI)) <= angle;
}

VECTOR_3D ahead(const PLAYER& p, float k) {
  const float h = p.get_heading();
  return VECTOR_3D(k * std::sin(h), 0.0f, k * std::cos(h));
}

int32_t box(const PLAYER& p, const VECTOR_3D& centre, float half_x, float half_z) {
  return p.get_team().count_opponents_in_box(centre, half_x, half_z);
}

// A person's kick goes in at once when he takes orders; the computer's is offered. True when it
// went in.
bool install_kick(PLAYER& p, int32_t kind, int32_t priority, const VECTOR_3D& displacement) {
  ACTION_STORAGE storage;
  const PLAYER_ACTION* kick = actions_seam().build_kick(storage.bytes, &p, priority, kind, displacement);
  if (kick == nullptr) return false;
  const uint32_t before = p.action_generation;
  if (is_human(p)) {
    if (p.accepts_actions != 0) p.force_action(*kick);
  } else {
    p.push_action(*kick);
  }
  return p.action_generation != before;
}

// The preset kick straight along his heading, at the full reach of the kick's profile.
bool install_default_kick(PLAYER& p, int32_t kind, const VECTOR_3D& preset) {
  const float h = p.get_heading();
  VECTOR_3D turned = preset;
  turned.rotate_y(h);
  kick_state.aim = turned;
  kick_state.reference_heading = h;
  float distance = 0.0f;
  p.get_kick_profile(kind, distance, kick_state.spot_offset, kick_state.contact_time, kick_state.strength);
  kick_state.max_distance = distance;
  ACTION_STORAGE storage;
  const PLAYER_ACTION* kick = actions_seam().build_kick(storage.bytes, &p, PERSON_PRIORITY, kind, turned);
  if (kick == nullptr || p.accepts_actions == 0) return false;
  p.force_action(*kick);
  return true;
}

}  // namespace

bool PLAYER::try_clearance_kick() {
  const bool human = is_human(*this);
  if (mood(*this, MOOD_NO_COMPUTER_KICKS) && !human) return false;
  if (!human && !rating_gate(*this, 0.85f)) return false;
  if (try_touch_kick(FIRM_PRIORITY)) return true;
  VECTOR_3D out;
  if (!plan_kick(PLAN_LONG, out, false, PUNT_ACTION_KIND)) return false;
  install_kick(*this, PUNT_ACTION_KIND, FIRM_PRIORITY, out);
  return true;
}

bool PLAYER::try_touch_kick(int32_t priority) {
  const bool direct = mood(*this, MOOD_DIRECT_TOUCH);
  if (!direct && !is_human(*this) && !rating_gate(*this, 0.92f)) return false;
  const float x = kinematics.position.x;
  const bool in_own_22 = side == 1 ? x > OWN_22 : x < -OWN_22;
  // Beyond touch from the own 22 (or when the mood allows it), else inside it.
  const int32_t a = in_own_22 || direct ? 0 : 1;
  const int32_t b = in_own_22 || direct ? 2 : 3;
  const int32_t zone = get_team().back_line.get_tactic_zone();
  int32_t first = -1;
  int32_t second = -1;
  if (zone == 0 || zone == 3) {
    first = side == 1 ? b : a;
  } else if (zone == 2 || zone == 5) {
    first = side == 1 ? a : b;
  } else if (zone == 1 || zone == 4 || zone == 7) {
    first = side == 1 ? b : a;
    second = side == 1 ? a : b;
  } else {
    return false;
  }
  VECTOR_3D out;
  int32_t planned = first;
  if (!plan_kick(first, out, false, PUNT_ACTION_KIND)) {
    if (second < 0 || !plan_kick(second, out, false, PUNT_ACTION_KIND)) return false;
    planned = second;
  }
  if (zone != 7) {
    const float gain = planned == 1 || planned == 3 ? 22.0f : 12.0f;
    if (!(std::fabs(out.x) > gain) && !direct) return false;
  }
  install_kick(*this, PUNT_ACTION_KIND, priority, out);
  return true;
}

bool PLAYER::try_short_kick_through() {
  const bool human = is_human(*this);
  if (!rating_gate(*this, 1.02f)) return false;
  if (!near_pitch_axis(*this, THIRTY_DEGREES)) return false;
  if (mood(*this, MOOD_NO_COMPUTER_KICKS) && !human) return false;
  const VECTOR_3D& p = kinematics.position;
  const VECTOR_3D a = ahead(*this, 11.0f);
  if (std::fabs(p.z + a.z) > TOUCH_LINE - 5.0f) return false;
  // The landing must be free, an opponent right in front, and nobody on the way.
  if (box(*this, p + a, 3.0f, 3.0f) != 0) return false;
  if (box(*this, p, 3.0f, 1.5f) == 0) return false;
  if (box(*this, p + a * 0.5f, 4.5f, 2.5f) > 2) return false;
  const int32_t zone = get_team().back_line.get_tactic_zone();
  const int32_t plan = zone >= 9 && zone <= 11 ? PLAN_STRAIGHT_ON : PLAN_OVER;
  VECTOR_3D out;
  if (!plan_kick(plan, out, false, GRUBBER_KICK_ACTION_KIND)) return false;
  install_kick(*this, GRUBBER_KICK_ACTION_KIND, human ? PERSON_PRIORITY : COMPUTER_PRIORITY, out);
  return true;
}

bool PLAYER::try_chip_kick() {
  if (!rating_gate(*this, 1.0f)) return false;
  if (mood(*this, MOOD_NO_COMPUTER_KICKS) && !is_human(*this)) return false;
  if (get_speed() < speed_class[1]) return false;
  if (std::fabs(kinematics.position.x) > OWN_22) return false;
  if (!near_pitch_axis(*this, FORTY_FIVE_DEGREES)) return false;
  // The chip goes over opponents in front of him.
  if (box(*this, kinematics.position + ahead(*this, 6.0f), 5.0f, 5.0f) == 0) return false;
  VECTOR_3D out;
  if (!plan_kick(PLAN_OVER, out, false, UP_AND_UNDER_ACTION_KIND)) return false;
  install_kick(*this, UP_AND_UNDER_ACTION_KIND, COMPUTER_PRIORITY, out);
  return true;
}

bool PLAYER::try_kick_over_defence() {
  if (!rating_gate(*this, 1.05f)) return false;
  if (mood(*this, MOOD_NO_COMPUTER_KICKS) && !is_human(*this)) return false;
  if (!near_pitch_axis(*this, FORTY_FIVE_DEGREES)) return false;
  if (box(*this, kinematics.position + ahead(*this, 5.0f), 2.0f, 2.0f) == 0) return false;
  VECTOR_3D out;
  if (!plan_kick(PLAN_OVER, out, false, PUNT_ACTION_KIND)) return false;
  install_kick(*this, PUNT_ACTION_KIND, COMPUTER_PRIORITY, out);
  return true;
}

bool PLAYER::try_drop_goal() {
  if (mood(*this, MOOD_NO_DROP_GOAL)) return false;
  if (!mood(*this, MOOD_DROP_GOAL_ANYWHERE)) {
    if (std::fabs(kinematics.position.x) > 42.0f) return false;
    if (!is_human(*this) && !rating_gate(*this, 1.1f)) return false;
  }
  if (box(*this, kinematics.position, 3.0f, 3.0f) != 0) return false;
  VECTOR_3D out;
  if (!plan_kick(PLAN_DROP_GOAL, out, false, DROP_KICK_ACTION_KIND)) return false;
  install_kick(*this, DROP_KICK_ACTION_KIND, FIRM_PRIORITY, out);
  return true;
}

bool PLAYER::request_kick() {
  const uint32_t before = action_generation;
  const float h = get_heading();
  const bool facing_back = side == 1 ? h > 0.0f : h < 0.0f;
  if (facing_back) return install_default_kick(*this, PUNT_ACTION_KIND, DEFAULT_LONG_KICK);
  const int32_t zone = get_team().back_line.get_tactic_zone();
  bool kicked = false;
  switch (zone) {
    case 0:
    case 1:
    case 2:
      kicked = try_clearance_kick();
      break;
    case 3:
    case 4:
    case 5:
      kicked = try_touch_kick(COMPUTER_PRIORITY) || try_kick_over_defence() || try_chip_kick();
      break;
    case 7:
      kicked = try_drop_goal() || try_short_kick_through() || try_chip_kick() || try_touch_kick(COMPUTER_PRIORITY);
      if (!kicked) return install_default_kick(*this, GRUBBER_KICK_ACTION_KIND, DEFAULT_SHORT_KICK);
      break;
    case 10:
      kicked = try_drop_goal() || try_short_kick_through();
      break;
    case 6:
    case 8:
    case 9:
    case 11:
      kicked = try_short_kick_through();
      break;
    default:
      break;
  }
  if (!kicked) return install_default_kick(*this, PUNT_ACTION_KIND, DEFAULT_LONG_KICK);
  return action_generation != before;
}
