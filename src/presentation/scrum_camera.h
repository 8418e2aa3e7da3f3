// The scrum camera (mode 5): from a view across the scrum it plays one of ten paths round the
// scrum's centre, says the scrum may go on once that shot is over, then holds a sprung view of the
// scrum from its -z side that follows the packs as they push it about.
#pragma once
#include <cstdint>

#include "presentation/event_camera.h"

class SCRUM_CONTROLLER : public PATH_SHOT_CAMERA {
 public:
  void init(float elevation_value);
  void start() override;
  void update() override;
  // Jumps to the held shot (after a replay), ready, and gives its goals as the view.
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override;

  // The eye beyond the centre on the line from the scrum-half through it, as far again as the
  // scrum lies along the pitch and half that up; either half of the line mirrored by the flips.
  VECTOR_3D eye_point(uint8_t mirror_z, uint8_t mirror_x) const;
  VECTOR_3D own_eye_point() const { return eye_point(flip_z, flip_x); }
  // The push body's position, 1 m up.
  VECTOR_3D centre() const;
  void hold();

  float elevation = 0.0f;
  uint8_t flip_z = 0;
  uint8_t flip_x = 0;
  // The opening shot is over; the scrum's put-in waits for it.
  uint8_t camera_ready = 0;

 private:
  void enter_path();
  void write_hold_goals();
};
