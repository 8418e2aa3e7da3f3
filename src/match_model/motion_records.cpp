/*
 * Moves bodies forward one time step under constant acceleration and turns the ball's spin into a
 * rotation. Players' records and the ball share one integrator, with turning, damping and limits
 * added around it. Acceleration must be set beforehand, except for the push step, which works out
 * its own. A plain integrate leaves the stored speed and heading as they were.
 */
#include "match_model/motion_records.h"

#include <cmath>
#include <cstring>

namespace {

// Position goes first because it needs the velocity from the start of the step. With velocity 2,
// acceleration 4 and dt 0.5, it moves 1.5 and the velocity becomes 4.
void integrate_motion(VECTOR_3D& position, VECTOR_3D& velocity, const VECTOR_3D& acceleration,
                      float dt) {
  const float half_dt_squared = dt * dt * 0.5f;
  position.x += velocity.x * dt + acceleration.x * half_dt_squared;
  position.y += velocity.y * dt + acceleration.y * half_dt_squared;
  position.z += velocity.z * dt + acceleration.z * half_dt_squared;
  velocity.x += acceleration.x * dt;
  velocity.y += acceleration.y * dt;
  velocity.z += acceleration.z * dt;
}

float planar_speed(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

void KINEMATIC_STATE::clear_motion() {
  position = ZERO_VECTOR;
  velocity = ZERO_VECTOR;
  acceleration = ZERO_VECTOR;
}

void KINEMATIC_STATE::set_position(const VECTOR_3D& p) { position = p; }

const VECTOR_3D& KINEMATIC_STATE::set_velocity(const VECTOR_3D& v) {
  velocity = v;
  speed = planar_speed(velocity);
  return v;
}

void KINEMATIC_STATE::integrate(float dt) { integrate_motion(position, velocity, acceleration, dt); }

void KINEMATIC_STATE::step_planar(float dt) {
  const float half_dt_squared = dt * dt * 0.5f;
  position.x += velocity.x * dt + acceleration.x * half_dt_squared;
  position.z += velocity.z * dt + acceleration.z * half_dt_squared;
  velocity.x += acceleration.x * dt;
  velocity.z += acceleration.z * dt;
  speed = planar_speed(velocity);
  // With x as the first argument, heading 0 points along +z and a quarter turn along +x.
  heading = angle_difference(std::atan2(velocity.x, velocity.z), 0.0f);
}

void KINEMATIC_STATE::step_turning(float dt) {
  if (turn_rate != 0.0f) {
    const float a = turn_rate * dt;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Both results are worked out before storing, since each needs the old x and z. A positive
    // angle turns +z toward +x.
    const float vx = velocity.x * c + velocity.z * s;
    const float vz = velocity.z * c - velocity.x * s;
    velocity.x = vx;
    velocity.z = vz;
    speed = planar_speed(velocity);
  }
  integrate(dt);
}

void KINEMATIC_STATE::init_push_body(const VECTOR_3D& point, const float& heading_value) {
  position = point;
  velocity = ZERO_VECTOR;
  acceleration = ZERO_VECTOR;
  turn_rate = 0.0f;
  heading = heading_value;
}

void KINEMATIC_STATE::step_push_body(float push, float torque, int32_t count, float dt) {
  // More than sixteen members would wrap the cap's unsigned count to a huge speed.
  if (count < 0) count = 0;
  if (count > 16) count = 16;
  // The turn rate gained this step; half of it counts toward the heading. Torque 1 and dt 0.1 give
  // 0.35, adding 0.0175 to the heading.
  const float g = dt * torque * 3.5f;
  heading += g * dt / 2.0f + dt * turn_rate;
  turn_rate += g;
  acceleration = VECTOR_3D(10.5f * push * std::sin(heading), 0.0f, 10.5f * push * std::cos(heading));
  velocity.scale_in_place(1.0f - 0.8f * dt);
  turn_rate *= 1.0f - 3.0f * dt;
  integrate(dt);
  // More members mean a lower limit: 16 give 0.5, 11 give 1.5. It is applied after the move, so it
  // bounds the next step's starting speed.
  const float cap = std::sqrt(static_cast<float>(16 - count) / 5.0f) + 0.5f;
  const float length =
      std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  if (length > cap) velocity.scale_in_place(cap / length);
  if (turn_rate > 0.3f) turn_rate = 0.3f;
  if (turn_rate < -0.3f) turn_rate = -0.3f;
}

void clear_second_word(void* record) {
  const uint32_t zero = 0;
  // Clears bytes 4 to 7, so the record must hold at least eight; memcpy needs no alignment.
  std::memcpy(static_cast<unsigned char*>(record) + 4, &zero, sizeof zero);
}

BALL_BODY BALL_BODY::copy_spin_only(const BALL_BODY& other) {
  BALL_BODY body;
  body.orientation = other.orientation;
  body.spin_axis = other.spin_axis;
  body.spin_angle = other.spin_angle;
  body.spin_rate = other.spin_rate;
  return body;
}

void BALL_BODY::get_spin(VECTOR_3D& axis, float& angle) const {
  axis = spin_axis;
  angle = spin_angle;
}

void BALL_BODY::set_spin(const VECTOR_3D& axis, float angle) {
  spin_axis = axis;
  spin_angle = angle;
}

// The axis must have unit length, or the result also scales and skews.
MATRIX_3x3 axis_rotation(const VECTOR_3D& k, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  MATRIX_3x3 r;
  r.set(c + t * k.x * k.x, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y,
        t * k.y * k.x + s * k.z, c + t * k.y * k.y, t * k.y * k.z - s * k.x,
        t * k.z * k.x - s * k.y, t * k.z * k.y + s * k.x, c + t * k.z * k.z);
  return r;
}

void BALL_BODY::get_spun_orientation(MATRIX_3x3& out) const {
  // This overwrites out before orientation is read, so out must not be the body's own orientation.
  out = axis_rotation(spin_axis, spin_angle);
  out.multiply(orientation);
}

void BALL_BODY::integrate(float dt) { integrate_motion(position, velocity, acceleration, dt); }

void BALL_BODY::step(float dt) {
  integrate(dt);
  spin_angle += dt * spin_rate;
}

void BALL_BODY::step_unless_resting(float dt) {
  // Vertical speed is not tested: a ball at height 0.05 with little horizontal speed stays put,
  // its spin angle included.
  const bool moving =
      position.y >= 0.11f || std::fabs(velocity.x) > 0.1f || std::fabs(velocity.z) > 0.1f;
  if (!moving) return;
  step(dt);
  if (position.y < 0.0f) position.y = 0.0f;
}

bool BALL_BODY::is_at_rest() const {
  // Mirrors the moving test in step_unless_resting, so the thresholds must change together.
  return position.y < 0.11f && std::fabs(velocity.x) <= 0.1f && std::fabs(velocity.z) <= 0.1f;
}
