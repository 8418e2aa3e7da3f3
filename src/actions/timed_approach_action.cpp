/*
 * Steers a person so that a body part, held off from his root by an offset, meets a contact point
 * at a set time. set_target stores the time and solves for the point the root must reach; each
 * call of steer then works out the acceleration afresh from the present position and velocity, and
 * counts time_left down. set_target has to come before steer, which relies on both results.
 */
#include "actions/timed_approach_action.h"

#include <cmath>

#include "actions/locomotion.h"
#include "match_model/match_seam.h"

namespace {

constexpr float CONVERGED = 0.0005f;
constexpr int RESET_PASS = 10;

// Heading 0 faces +z and a quarter turn faces +x: (0, 0, 1) turned by pi/2 becomes (1, 0, 0). This
// matches the atan2(x, z) order used for the arrival heading.
VECTOR_3D turned(const VECTOR_3D& v, float h) {
  return VECTOR_3D(v.x * std::cos(h) + v.z * std::sin(h), v.y, v.z * std::cos(h) - v.x * std::sin(h));
}

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.z); }

}  // namespace

// Solves g = p + v*t + a*t*t/2 for a. From rest at x = 0 to x = 8 in t = 2, k is 0.5 and the
// result is 4. t must not be zero.
VECTOR_3D TIMED_APPROACH_ACTION::required_acceleration(const VECTOR_3D& g, const VECTOR_3D& p, const VECTOR_3D& v,
                                                       float t) {
  const float k = 2.0f / (t * t);
  return VECTOR_3D(k * (g.x - p.x - v.x * t), 0.0f, k * (g.z - p.z - v.z * t));
}

void TIMED_APPROACH_ACTION::set_target(const VECTOR_3D& contact, const VECTOR_3D& offset, float time) {
  time_left = time;
  compute_acceleration(contact, offset);
}

// The turned offset depends on the arrival heading, which depends on the root target, which
// depends on the turned offset. The loop repeats the two steps until x and z each settle within
// CONVERGED.
void TIMED_APPROACH_ACTION::compute_acceleration(const VECTOR_3D& contact, const VECTOR_3D& offset) {
  const VECTOR_3D p = player->kinematics.position;
  const VECTOR_3D v = player->kinematics.velocity;
  const float t = time_left;
  // With no time left there is no arrival velocity to solve for: the offset turns by the present one.
  auto offset_for = [&](const VECTOR_3D& g) {
    VECTOR_3D w = v;
    if (t > 0.0f) {
      const VECTOR_3D a = required_acceleration(g, p, v, t);
      w = VECTOR_3D(v.x + a.x * t, 0.0f, v.z + a.z * t);
    }
    return turned(offset, std::atan2(w.x, w.z));
  };
  VECTOR_3D g = contact;
  VECTOR_3D r = offset_for(g);
  for (int pass = 1;; ++pass) {
    // After nine passes without settling, one plain step from the contact point is taken instead,
    // so the loop is bounded.
    if (pass >= RESET_PASS) {
      g = contact;
      r = offset_for(g);
      g = contact - r;
      break;
    }
    g = contact - r;
    const VECTOR_3D next = offset_for(g);
    const VECTOR_3D gap = contact - g;
    if (std::fabs(gap.x - next.x) < CONVERGED && std::fabs(gap.z - next.z) < CONVERGED) {
      r = next;
      break;
    }
    r = next;
  }
  target_point = g;
  approach_vector = r;
}

bool TIMED_APPROACH_ACTION::steer(int32_t request_only, float& out_time_left, int32_t speed_mode, int32_t own_limit) {
  PERSON& person = *player;
  out_time_left = time_left;
  if (time_left < 0.0f) {
    person.clear_move_request();
    return false;
  }
  // No finite acceleration arrives in no time (0 x infinity would pass every limit as NaN).
  if (!(time_left > 0.0f)) return false;
  const VECTOR_3D a =
      required_acceleration(target_point, person.kinematics.position, person.kinematics.velocity, time_left);
  if (!finite(a)) return false;
  const float limit = own_limit ? person.acceleration_limit : TIMED_APPROACH_ACCELERATION_LIMIT;
  if (a.x * a.x + a.z * a.z > limit * limit) return false;
  const float dt = match_seam().frame_time();
  const float vx = person.kinematics.velocity.x + a.x * dt;
  const float vz = person.kinematics.velocity.z + a.z * dt;
  const float top = speed_mode == 0   ? person.speed_class[3]
                    : speed_mode == 1 ? person.speed_class[3] + 2.0f
                                      : TIMED_APPROACH_TOP_SPEED;
  if (vx * vx + vz * vz > top * top) return false;
  if (request_only) {
    person.flags |= PERSON_STEERED;
    person.kinematics.acceleration = VECTOR_3D(a.x, 0.0f, a.z);
  } else {
    person.clear_move_request();
    accelerate(person, VECTOR_3D(a.x, 0.0f, a.z));
  }
  // The last step can take this below zero, say from 0.01 to -0.01; the next call then clears the
  // move request and returns false.
  time_left -= dt;
  return true;
}

float TIMED_APPROACH_ACTION::distance_sq_to_target(const VECTOR_3D& point) const {
  const float dx = target_point.x - point.x;
  const float dz = target_point.z - point.z;
  return dx * dx + dz * dz;
}
