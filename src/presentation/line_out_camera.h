// The line-out camera (mode 8) and the camera the match opens with (mode 17) run the same three
// shots: a scripted path, a held view, then a view whose eye stays while its target follows the
// ball. The line-out plays one of ten paths round the line-out's mark (the flipped set on the +z
// touchline), holds a view down the line and follows once the ball has come in from the touch
// line; the intro plays the one intro path over the pitch, mirrored in z, and holds a view across
// halfway.
#pragma once
#include <cstdint>

#include "presentation/event_camera.h"

class LINE_OUT_CONTROLLER : public PATH_SHOT_CAMERA {
 public:
  void init() { init_shots(); }
  void start() override;
  void update() override;
  // Jumps to the held shot (after a replay) and gives its goals as the view.
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override;

  LOOK_AT_CONTROLLER follow_look;
  // The held view gives way once the ball's |z| is below this.
  float release_distance = 0.0f;
  // The line-out is on the +z half.
  uint8_t flipped = 0;

 protected:
  // The point the path plays round and the held view looks along.
  virtual VECTOR_3D centre() const;
  virtual void hold();
  virtual void enter_path();
  // Whether the held view gives way to the follow view this tick, once it has settled.
  virtual bool ball_released() const;
  void follow_from_here();
};

class INTRO_CONTROLLER : public LINE_OUT_CONTROLLER {
 public:
  void start() override;

 protected:
  VECTOR_3D centre() const override { return VECTOR_3D(0.0f, 0.0f, 0.0f); }
  void hold() override;
  void enter_path() override;
  bool ball_released() const override { return true; }
};
