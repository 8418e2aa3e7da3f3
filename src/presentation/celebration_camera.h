// The celebration camera (mode 18): cuts between seven viewpoints around the ball, a new one drawn
// at random every 4 to 7 seconds, each approached with a quick spring. It is set up and shut down
// like every mode, but nothing in the match asks for it.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"

constexpr int32_t CELEBRATION_VIEWPOINTS = 7;

class CELEBRATION_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  // Viewpoint 0 at once.
  void start() override;
  void update() override;

  void init();

  // Eye offsets from the ball in a frame whose +x points from the pitch centre out to the ball.
  VECTOR_3D viewpoints[CELEBRATION_VIEWPOINTS];
  VECTOR_3D eye_velocity;
  VECTOR_3D target_velocity;
  VECTOR_3D goal_eye;
  VECTOR_3D goal_target;
  int32_t viewpoint_index = 0;
  // Seconds since the last cut.
  float viewpoint_timer = 0.0f;

 private:
  void step(bool snap);
};
