// What the set-piece cameras that open on a scripted path share: the path controller that plays
// it, the held view after it, the chosen path file kept from start to stop, the shot they are on
// and the sub-camera that runs it. They are busy only while the path plays.
#pragma once
#include <cstdint>
#include <string>

#include "presentation/camera_controller.h"
#include "presentation/camera_path.h"
#include "presentation/look_at_camera.h"

// -1 stopped, 0 started, 1 playing the path, 2 the held view, 3 following (the ball, or the kick).
enum : int32_t { EVENT_CAMERA_STOPPED = -1, EVENT_CAMERA_STARTED = 0, EVENT_CAMERA_PATH = 1, EVENT_CAMERA_HELD = 2,
                 EVENT_CAMERA_FOLLOWING = 3 };

class PATH_SHOT_CAMERA : public CAMERA_CONTROLLER {
 public:
  void shutdown() override {
    stop();
    active = 0;
  }
  // The file name freed and the running sub-camera shut down.
  void stop() override {
    state = EVENT_CAMERA_STOPPED;
    file_name.clear();
    if (current_sub != nullptr) current_sub->shutdown();
    current_sub = nullptr;
  }
  uint8_t is_busy() override { return state == EVENT_CAMERA_PATH ? 1 : 0; }
  int32_t shot_state() override { return state; }

  MAX_PATH_CONTROLLER path_controller;
  LOOK_AT_CONTROLLER hold_look;
  std::string file_name;
  int32_t state = EVENT_CAMERA_STOPPED;
  CAMERA_CONTROLLER* current_sub = nullptr;

 protected:
  // The set-up every owner shares: stopped, nothing running, no file.
  void init_shots() {
    state = EVENT_CAMERA_STOPPED;
    current_sub = nullptr;
    file_name.clear();
    active = 1;
  }
  // The running sub-camera stopped and shut down.
  void end_current_sub() {
    if (current_sub == nullptr) return;
    current_sub->stop();
    current_sub->shutdown();
    current_sub = nullptr;
  }
  // The kept file read again (the one key pool restarts at every read), turned onto the current
  // view round the current target, and made the running shot.
  void play_path(uint8_t mirror_z, uint8_t mirror_x) {
    path_controller.load(file_name.c_str(), 1.0f, mirror_z, mirror_x);
    path_controller.active = 1;
    path_controller.start();
    current_sub = &path_controller;
    state = EVENT_CAMERA_PATH;
  }
  // The held view made the running shot.
  void hold_at(const VECTOR_3D& eye, const VECTOR_3D& target) {
    end_current_sub();
    hold_look.init_at(eye, target);
    current_sub = &hold_look;
    hold_look.start();
    state = EVENT_CAMERA_HELD;
  }
  void update_current_sub() {
    if (current_sub != nullptr) current_sub->update();
  }
  // The held view's goals become the view, and are given back.
  void give_hold_goals(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
    camera_eye = hold_look.goal_eye;
    camera_target = hold_look.goal_target;
    camera_fov = hold_look.goal_fov;
    eye = camera_eye;
    target = camera_target;
    fov = camera_fov;
  }
};
