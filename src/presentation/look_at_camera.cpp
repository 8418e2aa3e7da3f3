/*
 * Moves the shared camera eye, target and field of view toward goals with damped springs. A set-up
 * call stores the goals and default gains, start() brings the velocities to rest, and each
 * update() takes one step, whose result is_settled() measures. The view itself is global, so a
 * controller carries on from wherever the last one left the eye and target.
 */
#include "presentation/look_at_camera.h"

#include "presentation/camera_director.h"
#include "presentation/camera_path.h"

namespace {

constexpr float SETTLED_DISTANCE = 0.5f;
constexpr float SETTLED_FOV_EXCESS = 0.0872665f;

float distance(const VECTOR_3D& a, const VECTOR_3D& b) { return vector_length(a - b); }

}  // namespace

void LOOK_AT_CONTROLLER::restore_default_gains() {
  eye_stiffness = DEFAULT_STIFFNESS;
  eye_damping = DEFAULT_DAMPING;
  target_stiffness = DEFAULT_STIFFNESS;
  target_damping = DEFAULT_DAMPING;
  fov_stiffness = DEFAULT_FOV_STIFFNESS;
  fov_damping = DEFAULT_FOV_DAMPING;
}

void LOOK_AT_CONTROLLER::shutdown() {
  stop();
  restore_default_gains();
  active = 0;
}

void LOOK_AT_CONTROLLER::start() {
  eye_velocity = VECTOR_3D();
  target_velocity = VECTOR_3D();
  fov_velocity = 0.0f;
  // Eye and target stay where they are and only the field of view jumps, so a set-up that takes
  // its goal from camera_fov has to run before this.
  camera_fov = CAMERA_DEFAULT_FOV;
}

void LOOK_AT_CONTROLLER::update() {
  const float dt = camera_tick_seconds;
  // Refreshed before the springs step, so the target chases this tick's focus point; while
  // following, a goal_target set elsewhere is overwritten here.
  if (follow_focus) goal_target = *get_camera_focus_point();
  step_camera_spring(camera_eye, eye_velocity, goal_eye, eye_stiffness, eye_damping, dt);
  step_camera_spring(camera_target, target_velocity, goal_target, target_stiffness, target_damping, dt);
  fov_velocity += dt * ((goal_fov - camera_fov) * fov_stiffness - fov_damping * fov_velocity);
  // fov_velocity is a change per tick: dt scales the pull and the damping above, not this step.
  camera_fov += fov_velocity;
}

uint8_t LOOK_AT_CONTROLLER::is_settled() {
  // The test is one-sided: a view 10 degrees narrower than its goal gives a negative difference
  // and passes.
  const bool fov_settled = camera_fov - goal_fov <= SETTLED_FOV_EXCESS;
  return fov_settled && distance(camera_eye, goal_eye) <= SETTLED_DISTANCE &&
                 distance(camera_target, goal_target) <= SETTLED_DISTANCE
             ? 1
             : 0;
}

void LOOK_AT_CONTROLLER::init_view(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z,
                                   float fov) {
  follow_focus = 0;
  goal_eye = VECTOR_3D(eye_x, eye_y, eye_z);
  goal_target = VECTOR_3D(target_x, target_y, target_z);
  goal_fov = fov;
  restore_default_gains();
  active = 1;
}

void LOOK_AT_CONTROLLER::init_at(VECTOR_3D eye, VECTOR_3D target) {
  goal_fov = camera_fov;
  follow_focus = 0;
  goal_eye = eye;
  goal_target = target;
  restore_default_gains();
  active = 1;
}

void LOOK_AT_CONTROLLER::init_follow(float eye_x, float eye_y, float eye_z) {
  goal_eye = VECTOR_3D(eye_x, eye_y, eye_z);
  goal_target = *get_camera_focus_point();
  goal_fov = camera_fov;
  follow_focus = 1;
  restore_default_gains();
  active = 1;
}

void LOOK_AT_CONTROLLER::set_view(const VECTOR_3D* eye, const VECTOR_3D* target, float fov, uint8_t follow) {
  goal_eye = *eye;
  goal_target = *target;
  goal_fov = fov;
  follow_focus = follow;
}

void LOOK_AT_CONTROLLER::set_gains(const VECTOR_3D& new_eye_stiffness, const VECTOR_3D& new_eye_damping,
                                   const VECTOR_3D& new_target_stiffness, const VECTOR_3D& new_target_damping,
                                   float new_fov_stiffness, float new_fov_damping) {
  eye_stiffness = new_eye_stiffness;
  eye_damping = new_eye_damping;
  target_stiffness = new_target_stiffness;
  target_damping = new_target_damping;
  fov_stiffness = new_fov_stiffness;
  fov_damping = new_fov_damping;
}

void LOOK_AT_CONTROLLER::snap() {
  // The velocities are left alone, so a spring still moving carries on from the goals at the next
  // update().
  camera_eye = goal_eye;
  camera_target = goal_target;
  camera_fov = goal_fov;
}
