// The camera the match opens with (mode 17): the scripted intro path over the pitch, a held view
// across halfway, then a view that follows the ball. The line-out camera runs the same three shots.
#pragma once
#include <cstdint>
#include <string>

#include "presentation/camera_controller.h"
#include "presentation/camera_path.h"
#include "presentation/look_at_camera.h"

// -1 stopped, 0 started, 1 playing the path, 2 the held view, 3 following the ball.
enum : int32_t { EVENT_CAMERA_STOPPED = -1, EVENT_CAMERA_STARTED = 0, EVENT_CAMERA_PATH = 1, EVENT_CAMERA_HELD = 2,
                 EVENT_CAMERA_FOLLOWING = 3 };

class INTRO_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void init();
  void shutdown() override;
  void start() override;
  void stop() override;
  void update() override;
  // Jumps to the held shot (after a replay) and gives its goals as the view.
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override;
  // Only while the path plays.
  uint8_t is_busy() override { return state == EVENT_CAMERA_PATH ? 1 : 0; }
  int32_t shot_state() override { return state; }

  MAX_PATH_CONTROLLER path_controller;
  LOOK_AT_CONTROLLER hold_look;
  LOOK_AT_CONTROLLER follow_look;
  // Kept from start to stop; empty when stopped.
  std::string file_name;
  int32_t state = EVENT_CAMERA_STOPPED;
  CAMERA_CONTROLLER* current_sub = nullptr;

 private:
  void play_path();
  void hold();
  void end_current_sub();
};
