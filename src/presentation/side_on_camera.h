// The side-on user cameras (modes 2 to 4): a gantry camera on the -z side following the ball along
// the pitch. Style 0 runs the eye along a fixed line; style 1 keeps it 25 m from the ball and leads
// the target ahead of the carrier. The field of view either frames the nearest players of both
// teams or opens to 45 degrees.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"

// How the field of view is chosen: the angle that frames team 0's nearest player (0), team 1's
// (1), the wider of the two (2), the wider for the tenth nearest of each (3), or 45 degrees (4).
enum SIDE_ON_FOV_KIND : int32_t {
  SIDE_ON_FOV_TEAM_0 = 0,
  SIDE_ON_FOV_TEAM_1 = 1,
  SIDE_ON_FOV_NEAREST = 2,
  SIDE_ON_FOV_TENTH = 3,
  SIDE_ON_FOV_FIXED = 4,
};

class SIDE_ON_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  void start() override;
  void update() override;

  void init(float eye_line_z_value, float height_value, int32_t fov_kind_value, int32_t follow_style_value);
  // The field of view the kind asks for; kinds it does not know keep the current one.
  float goal_fov() const;

  int32_t fov_kind = 0;
  int32_t follow_style = 0;
  float height = 0.0f;
  float eye_line_z = 0.0f;
  VECTOR_3D eye_velocity;
  VECTOR_3D target_velocity;

 private:
  void follow_on_line(const VECTOR_3D& focus, float dt);
  void follow_at_distance(const VECTOR_3D& focus, float dt);
  void step_fov();
};
