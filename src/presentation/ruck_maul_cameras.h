// The ruck camera (mode 6) looks at the ball from behind the ruck team, 33 m back and 17.5 m up
// (17 m on the -z side without one); the maul camera (mode 7) from 8 m on the maul's -z side, 5 m
// up. Both steer a look-at camera that follows the ball, and hold still once it has settled.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"
#include "presentation/look_at_camera.h"

class RUCK_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void init(float elevation_value);
  void shutdown() override;
  void start() override;
  void stop() override;
  void update() override;

  VECTOR_3D eye_point() const;

  LOOK_AT_CONTROLLER follow_look;
  float elevation = 0.0f;
  // Ruck: -1 while running (it scales the z offset). Maul: the side it started on, +1 or -1.
  // 0 when stopped.
  int32_t side_word = 0;

 protected:
  // The goals set; nothing moves while the look-at has settled on them.
  void steer(const VECTOR_3D& eye);
};

class MAUL_CONTROLLER : public RUCK_CONTROLLER {
 public:
  void start() override;
  void update() override;

  VECTOR_3D eye_point() const;
};
