// The look-at camera: eye, target and field of view each sprung toward a goal. It is the scripted
// view (mode 16) that the match's phases and decisions set, and the building block of the event
// cameras, which retarget one every tick.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"

class LOOK_AT_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  // Springs at rest; the field of view opens to 45 degrees.
  void start() override;
  // Eye and target within 0.5 m of their goals, and the field of view at most 5 degrees wider than
  // its goal (a narrower one always passes).
  uint8_t is_settled() override;
  void update() override;

  // The three set-ups: each restores the default gains and makes the camera active.
  void init_view(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z, float fov);
  // The goal field of view is the current one.
  void init_at(VECTOR_3D eye, VECTOR_3D target);
  // The target follows the focus point; the goal field of view is the current one.
  void init_follow(float eye_x, float eye_y, float eye_z);
  // New goals; velocities and gains stay.
  void set_view(const VECTOR_3D* eye, const VECTOR_3D* target, float fov, uint8_t follow);
  void set_gains(const VECTOR_3D& new_eye_stiffness, const VECTOR_3D& new_eye_damping, const VECTOR_3D& new_target_stiffness,
                 const VECTOR_3D& new_target_damping, float new_fov_stiffness, float new_fov_damping);
  // The view put on the goals at once.
  void snap();

  uint8_t follow_focus = 0;
  VECTOR_3D goal_eye;
  VECTOR_3D goal_target;
  VECTOR_3D eye_velocity;
  VECTOR_3D target_velocity;
  float goal_fov = 0.0f;
  float fov_velocity = 0.0f;
  VECTOR_3D eye_stiffness = DEFAULT_STIFFNESS;
  VECTOR_3D eye_damping = DEFAULT_DAMPING;
  VECTOR_3D target_stiffness = DEFAULT_STIFFNESS;
  VECTOR_3D target_damping = DEFAULT_DAMPING;
  float fov_stiffness = DEFAULT_FOV_STIFFNESS;
  float fov_damping = DEFAULT_FOV_DAMPING;

  static constexpr VECTOR_3D DEFAULT_STIFFNESS{0.25f, 0.25f, 0.25f};
  static constexpr VECTOR_3D DEFAULT_DAMPING{7.0f, 7.0f, 7.0f};
  static constexpr float DEFAULT_FOV_STIFFNESS = 5.0f;
  static constexpr float DEFAULT_FOV_DAMPING = 50.0f;

 private:
  void restore_default_gains();
};
