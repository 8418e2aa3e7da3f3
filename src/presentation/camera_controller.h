// The base of every match camera mode, and the one view they all write: eye and target in pitch
// metres, field of view in radians.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// The current view. Each mode writes it directly while it is current.
inline VECTOR_3D camera_eye{};
inline VECTOR_3D camera_target{};
inline float camera_fov = 0.0f;
// 45 degrees: the field of view most modes open with.
constexpr float CAMERA_DEFAULT_FOV = 0.7853982f;
// The current tick's duration in seconds; the director sets it before the current mode's update,
// and every spring and path steps by it.
inline float camera_tick_seconds = 0.0f;

// One tick of a camera's damped spring, per axis: the velocity is a displacement per tick, so the
// position takes it whole, without a second dt.
inline void step_camera_spring(VECTOR_3D& position, VECTOR_3D& velocity, const VECTOR_3D& goal, const VECTOR_3D& stiffness,
                               const VECTOR_3D& damping, float dt) {
  velocity.x += dt * (stiffness.x * (goal.x - position.x) - damping.x * velocity.x);
  velocity.y += dt * (stiffness.y * (goal.y - position.y) - damping.y * velocity.y);
  velocity.z += dt * (stiffness.z * (goal.z - position.z) - damping.z * velocity.z);
  position += velocity;
}

class CAMERA_CONTROLLER {
 public:
  virtual ~CAMERA_CONTROLLER() = default;

  virtual void shutdown() { active = 0; }
  virtual void start() {}
  virtual void stop() {}
  // Whether the mode's move has come to rest.
  virtual uint8_t is_settled() { return 0; }
  virtual void update() {}
  virtual void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
    eye = VECTOR_3D(0, 0, 0);
    target = VECTOR_3D(0, 0, 0);
    fov = 1.5707964f;
  }
  // True while a set-piece mode plays its scripted opening shot.
  virtual uint8_t is_busy() { return 0; }
  // Which shot an event camera is on (-1 stopped, then 0 up); -1 for the modes that have none.
  virtual int32_t shot_state() { return -1; }

  uint8_t active = 0;
};

// A mode that is not built yet: it moves nothing, so the view stays as the last mode left it, and
// after a replay it gives that view back. Never busy.
class HELD_VIEW_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override {
    eye = camera_eye;
    target = camera_target;
    fov = camera_fov;
  }
};
