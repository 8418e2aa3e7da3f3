// The behind-play user camera (mode 1): 30 m behind the attacking team at 30 degrees while the
// ball is carried or a player goes for it, from the -z touchline while it is loose. Two framing
// sub-cameras do the work; the mode picks one each tick from the ball's state.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"

// The sub-camera the mode wants: 0 behind play, 2 side-on. Set to 0 at match start.
inline int32_t user_camera_submode = 0;

constexpr int32_t USER_SUBMODE_BEHIND = 0;
constexpr int32_t USER_SUBMODE_SIDE = 2;

// Places its eye, along its axis at its elevation, so that the players who matter next are taken
// into account, and springs eye and target toward their goals. The field of view stays at 45.
class FRAMING_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  void start() override;
  void update() override;

  void init(float elevation_value, int32_t axis_x_value, int32_t axis_z_value);
  // The goal eye for the focus f (already raised 1 m): 30 m from it along the sub-camera's axis,
  // behind the attacking team.
  VECTOR_3D eye_point(const VECTOR_3D& focus) const;

  float elevation = 0.0f;
  int32_t axis_x = 0;
  int32_t axis_z = 0;
  VECTOR_3D eye_velocity;
  VECTOR_3D target_velocity;

 private:
  VECTOR_3D candidate_offset(const VECTOR_3D& focus, const VECTOR_3D& position) const;
};

class USER_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  // Runs the sub-camera switch with the submode last wanted, so the springs start from rest.
  void start() override;
  void stop() override;
  void update() override;

  void init(float elevation);
  // The submode the ball's state asks for; a pass in the air keeps the one in use.
  static int32_t wanted_submode(int32_t previous);

  FRAMING_CONTROLLER behind_view;
  FRAMING_CONTROLLER side_view;
  int32_t current_index = -1;
  FRAMING_CONTROLLER* current_sub = nullptr;

 private:
  void switch_sub_camera(int32_t submode);
};
