// What the flying ball can meet: the ground, the goal posts and crossbars, the stadium walls. The
// contact routines are BALL's own (ball.h); each finds when a contact happens within a step and
// then, on the body moved to it, what the ball does.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

constexpr float GOAL_LINE_X = 50.0f;
constexpr float POST_Z = 2.8f;
constexpr float POST_TOP = 15.0f;
constexpr float CROSSBAR_HEIGHT = 3.0f;
// The pad round the foot of each post.
constexpr float POST_PAD_HEIGHT = 2.0f;
constexpr float POST_PAD_REACH = 0.47f;
constexpr float POST_REACH = 0.27f;
constexpr float CROSSBAR_REACH_SQUARED = 0.0369f;
// A ball is seen over the bar when its centre is this high and this far inside the posts.
constexpr float OVER_BAR_HEIGHT = 3.15f;
constexpr float OVER_BAR_HALF_WIDTH = 2.7f;
constexpr float WALL_X = 90.0f;
constexpr float WALL_Z = 74.5f;
// The ball's centre on the ground.
constexpr float BALL_GROUND_HEIGHT = 0.1f;
constexpr float BALL_HALF_LENGTH = 0.14f;
constexpr float BALL_HALF_WIDTH = 0.08f;
// Coming down slower than this the ball settles instead of bouncing.
constexpr float SETTLE_SPEED = 0.25f;

// The last goal-frame contact found; the detection writes it and the resolution reads it.
struct GOAL_FRAME_HIT {
  uint8_t hit = 0;
  // Seconds from the start of the step.
  float time = 0.0f;
  VECTOR_3D point;
  // Unit, away from the post or bar.
  VECTOR_3D normal;
};

const GOAL_FRAME_HIT& last_goal_frame_hit();

// Small vector helpers the contacts and the flight share.
inline float dot_product(const VECTOR_3D& a, const VECTOR_3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VECTOR_3D cross_product(const VECTOR_3D& a, const VECTOR_3D& b) {
  return VECTOR_3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// v scaled to unit length; fallback when v has no length.
VECTOR_3D normalised_or(const VECTOR_3D& v, const VECTOR_3D& fallback);
// position + v t + a t^2 / 2 of the body.
VECTOR_3D point_on_parabola(const VECTOR_3D& position, const VECTOR_3D& velocity, const VECTOR_3D& acceleration,
                            float t);
