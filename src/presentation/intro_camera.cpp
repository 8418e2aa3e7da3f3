/*
 * Runs the opening shot as a chain of sub-cameras: a scripted path, a held view across halfway,
 * then a follow shot. update() moves to the next state when the current sub-camera has settled,
 * then updates whichever one is running. start() must come first, as it picks the path file and
 * sets the view the path starts from; stop() clears the file name again.
 */
#include "presentation/intro_camera.h"

namespace {

constexpr VECTOR_3D INTRO_START_EYE{0.0f, 25.0f, -65.0f};
constexpr VECTOR_3D INTRO_CENTRE{0.0f, 0.0f, 0.0f};
// Across halfway from behind the -z touchline to 2.5 m inside the far one.
constexpr VECTOR_3D INTRO_HOLD_EYE{0.0f, 15.0f, -31.0f};
constexpr VECTOR_3D INTRO_HOLD_TARGET{0.0f, 2.0f, 32.0f};

}  // namespace

void INTRO_CONTROLLER::init() {
  state = EVENT_CAMERA_STOPPED;
  current_sub = nullptr;
  file_name.clear();
  active = 1;
}

void INTRO_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

void INTRO_CONTROLLER::end_current_sub() {
  if (current_sub == nullptr) return;
  current_sub->stop();
  current_sub->shutdown();
  current_sub = nullptr;
}

void INTRO_CONTROLLER::stop() {
  state = EVENT_CAMERA_STOPPED;
  file_name.clear();
  if (current_sub != nullptr) current_sub->shutdown();
  current_sub = nullptr;
}

void INTRO_CONTROLLER::start() {
  file_name = camera_path_file_name(CAMERA_PATH_SET::intro, 1);
  camera_eye = INTRO_START_EYE;
  camera_target = INTRO_CENTRE;
  camera_fov = CAMERA_DEFAULT_FOV;
  state = EVENT_CAMERA_STARTED;
}

// The pool restarts at every read, so the path is read again at each entry into the path shot.
void INTRO_CONTROLLER::play_path() {
  path_controller.load(file_name.c_str(), 1.0f, 1, 0);
  path_controller.active = 1;
  path_controller.start();
  current_sub = &path_controller;
  state = EVENT_CAMERA_PATH;
  camera_target = INTRO_CENTRE;
}

void INTRO_CONTROLLER::hold() {
  end_current_sub();
  hold_look.init_at(INTRO_HOLD_EYE, INTRO_HOLD_TARGET);
  current_sub = &hold_look;
  hold_look.start();
  state = EVENT_CAMERA_HELD;
}

void INTRO_CONTROLLER::update() {
  switch (state) {
    case EVENT_CAMERA_STARTED:
      play_path();
      break;
    case EVENT_CAMERA_PATH:
      // State and sub-camera change together, so current_sub is not null here.
      if (current_sub->is_settled()) hold();
      break;
    case EVENT_CAMERA_HELD:
      if (current_sub->is_settled()) {
        end_current_sub();
        follow_look.init_follow(camera_eye.x, camera_eye.y, camera_eye.z);
        current_sub = &follow_look;
        follow_look.start();
        state = EVENT_CAMERA_FOLLOWING;
      }
      break;
    default:
      break;
  }
  // Comes after the switch so that a shot entered in this tick is also updated in it.
  if (current_sub != nullptr) current_sub->update();
}

// Not a plain query: it abandons the running shot, reads the path again and cuts straight to the
// held view, so start() must have set file_name, and the camera does not return to the earlier
// shot.
void INTRO_CONTROLLER::get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
  end_current_sub();
  play_path();
  camera_target = INTRO_CENTRE;
  hold();
  update();
  camera_eye = hold_look.goal_eye;
  camera_target = hold_look.goal_target;
  camera_fov = hold_look.goal_fov;
  eye = camera_eye;
  target = camera_target;
  fov = camera_fov;
}
