// The base of every match camera mode, and the one view they all write: eye and target in pitch
// metres, field of view in radians.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// The current view. Each mode writes it directly while it is current.
inline VECTOR_3D camera_eye{};
inline VECTOR_3D camera_target{};
inline float camera_fov = 0.0f;
// The current tick's duration in seconds; the match sets it before the current mode is updated.
inline float camera_tick_seconds = 0.0f;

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

  uint8_t active = 0;
};
