// The base of actions that bring a body part, not the root, to a point at a given moment: the
// constant acceleration that takes the person there in the time left, checked against what a
// person can do, applied one tick at a time.
#pragma once
#include <cstdint>

#include "match_model/player.h"

constexpr float TIMED_APPROACH_ACCELERATION_LIMIT = 22.0f;
constexpr float TIMED_APPROACH_TOP_SPEED = 15.0f;

struct TIMED_APPROACH_ACTION : PLAYER_ACTION {
  VECTOR_3D target_point;     // where the root must be when the time runs out
  VECTOR_3D approach_vector;  // the body-part offset turned into the pitch frame
  float time_left = 0.0f;

  TIMED_APPROACH_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value)
      : PLAYER_ACTION(acting, priority_value, kind_value) {}

  void set_target(const VECTOR_3D& contact, const VECTOR_3D& offset, float time);
  // Solves target and approach vector for contact point P and offset O (in the person's frame,
  // turned by the heading of his arrival velocity).
  void compute_acceleration(const VECTOR_3D& contact, const VECTOR_3D& offset);
  // One steering step; false when the contact can no longer be reached. out_time_left gets the
  // time left before the step. speed_mode 0: sprint, 1: sprint + 2, else 15 m/s.
  bool steer(int32_t request_only, float& out_time_left, int32_t speed_mode, int32_t own_limit);
  float distance_sq_to_target(const VECTOR_3D& point) const;
  // The acceleration that brings p with velocity v to g in t (x and z).
  static VECTOR_3D required_acceleration(const VECTOR_3D& g, const VECTOR_3D& p, const VECTOR_3D& v, float t);

 protected:
  ~TIMED_APPROACH_ACTION() = default;
  TIMED_APPROACH_ACTION(const TIMED_APPROACH_ACTION&) = default;
};
