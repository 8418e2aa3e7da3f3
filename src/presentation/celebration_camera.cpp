/*
 * Each tick works out a goal view around the camera focus point and eases the shown eye and target
 * towards it with springs. start() zeroes the velocities and the timer and jumps straight to the
 * goal, so init() must have filled the viewpoint table before it. Later updates run the same step
 * without the jump.
 */
#include "presentation/celebration_camera.h"

#include <cmath>

#include "core/random.h"
#include "presentation/camera_director.h"

namespace {

constexpr VECTOR_3D VIEWPOINTS[CELEBRATION_VIEWPOINTS] = {{-6, 2, 0}, {-8, 2, -8}, {-8, 8, -8}, {-6, 4, 0},
                                                          {-6, 8, 4},  {-6, 2, 8},  {-8, 3, -2}};
constexpr float SHORTEST_SHOT = 4.0f;
constexpr int32_t SHOT_SPREAD = 4;
constexpr VECTOR_3D STIFFNESS{0.8f, 0.8f, 0.8f};
constexpr VECTOR_3D DAMPING{20.0f, 20.0f, 20.0f};

}  // namespace

void CELEBRATION_CONTROLLER::init() {
  for (int32_t i = 0; i < CELEBRATION_VIEWPOINTS; ++i) viewpoints[i] = VIEWPOINTS[i];
  active = 1;
}

void CELEBRATION_CONTROLLER::shutdown() {
  stop();
  active = 0;
}

void CELEBRATION_CONTROLLER::start() {
  eye_velocity = VECTOR_3D();
  target_velocity = VECTOR_3D();
  viewpoint_index = 0;
  viewpoint_timer = 0.0f;
  step(true);
  camera_fov = CAMERA_DEFAULT_FOV;
}

void CELEBRATION_CONTROLLER::update() { step(false); }

void CELEBRATION_CONTROLLER::step(bool snap) {
  const float dt = camera_tick_seconds;
  viewpoint_timer += dt;
  // The threshold is drawn again every step, so a shot lasts just over 4 s at the least and just
  // over 7 s at the most.
  const int32_t r = random_int() % SHOT_SPREAD;
  if (viewpoint_timer > SHORTEST_SHOT + static_cast<float>(r)) {
    // A cut changes only the goal: eye and velocities carry on, so the spring swings the camera
    // over. Drawing the same index again keeps the shot.
    viewpoint_timer = 0.0f;
    viewpoint_index = random_int() % CELEBRATION_VIEWPOINTS;
  }
  const VECTOR_3D focus = *get_camera_focus_point();
  goal_target = focus;
  VECTOR_3D offset = viewpoints[viewpoint_index];
  // A focus at (30, 0, 0) gives angle 0, so viewpoint 0 puts the eye at (24, 2, 0), on the centre
  // side.
  offset.rotate_y(-std::atan2(focus.z, focus.x));
  goal_eye = focus + offset;
  if (snap) {
    camera_eye = goal_eye;
    camera_target = goal_target;
    return;
  }
  step_camera_spring(camera_eye, eye_velocity, goal_eye, STIFFNESS, DAMPING, dt);
  step_camera_spring(camera_target, target_velocity, goal_target, STIFFNESS, DAMPING, dt);
}
