// The motion of people (and of the scrum's push body) and the ball's spinning rigid body. Both
// begin with position, velocity and acceleration and share the constant-acceleration step.
#pragma once
#include "match_model/vector_maths.h"

struct KINEMATIC_STATE {
  VECTOR_3D position;
  VECTOR_3D velocity;
  // For a player, the steering vector his actions set.
  VECTOR_3D acceleration;
  float turn_rate = 0.0f;
  float heading = 1.5707964f;
  // Kept equal to the horizontal length of velocity by every writer of velocity.
  float speed = 0.0f;

  void clear_motion();
  void set_position(const VECTOR_3D& p);
  const VECTOR_3D& set_velocity(const VECTOR_3D& v);
  float* get_heading_ref() { return &heading; }
  void integrate(float dt);
  // On the ground: x and z only; the heading follows the direction of travel (0 at rest).
  void step_planar(float dt);
  // Turns the horizontal velocity by turn_rate dt, then a full three-dimensional step.
  void step_turning(float dt);
  void init_push_body(const VECTOR_3D& point, const float& heading_value);
  // The one body that stands for both packs in a scrum; count is the members of both contest
  // groups (0-16). Speed is left as it was.
  void step_push_body(float push, float torque, int32_t count, float dt);
};
static_assert(sizeof(KINEMATIC_STATE) == 48);

// Zeroes the second 32-bit word of the record at the address.
void clear_second_word(void* record);

struct BALL_BODY {
  VECTOR_3D position;
  VECTOR_3D velocity;
  VECTOR_3D acceleration;
  // Body to pitch, without the current spin.
  MATRIX_3x3 orientation;
  // Unit axis in body terms.
  VECTOR_3D spin_axis{0.0f, 1.0f, 0.0f};
  float spin_angle = 0.0f;
  float spin_rate = 0.0f;

  // No motion; orientation and spin taken from other.
  static BALL_BODY copy_spin_only(const BALL_BODY& other);
  void get_orientation(MATRIX_3x3& out) const { out = orientation; }
  void set_orientation(const MATRIX_3x3& m) { orientation = m; }
  void get_spin(VECTOR_3D& axis, float& angle) const;
  void set_spin(const VECTOR_3D& axis, float angle);
  float get_spin_rate() const { return spin_rate; }
  void set_spin_rate(float rate) { spin_rate = rate; }
  // orientation x R(spin_axis, spin_angle)
  void get_spun_orientation(MATRIX_3x3& out) const;
  void integrate(float dt);
  void step(float dt);
  // Steps a moving ball and keeps it off the ground; a ball at rest is left alone.
  void step_unless_resting(float dt);
  // The vertical speed is not looked at.
  bool is_at_rest() const;
};
// Copied whole into flight samples, the stored kick and replay events; stored files go field by
// field.
static_assert(sizeof(BALL_BODY) == 92);

// Rotation by angle about a unit axis, in Rodrigues form.
MATRIX_3x3 axis_rotation(const VECTOR_3D& axis, float angle);
