// The replay cameras (modes 14 and 15) are not built yet. The free replay camera stands here under
// its own name so that the director can forward the replay screen's steering to it: it holds the
// view, and following, orbiting, tilting and zooming do nothing.
#pragma once

#include "presentation/camera_controller.h"

struct PLAYER;

class REPLAY_FREE_CONTROLLER : public HELD_VIEW_CONTROLLER {
 public:
  void init() { active = 1; }
  void replay_camera_follow_ball() {}
  void replay_camera_follow_player(PLAYER*) {}
  void replay_camera_orbit(float) {}
  void replay_camera_tilt(float) {}
  void replay_camera_zoom(float) {}
};
