// The replay cameras. Mode 14, the free camera of the replay screen, keeps a fixed offset from the
// ball, a player or a still point, and the screen turns, tilts and zooms it. Mode 15, the instant
// replay's, picks its shot from what the replayed ball is doing and closes in as the replay plays
// forward.
#pragma once
#include <cstdint>

#include "presentation/camera_controller.h"
#include "presentation/look_at_camera.h"

struct PERSON;
struct PLAYER;

class REPLAY_FREE_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  enum FOLLOW : int32_t { FOLLOW_NOTHING = 0, FOLLOW_PLAYER = 1, FOLLOW_BALL = 2 };

  void init();
  void shutdown() override;
  // The offset is what the view was: eye minus target.
  void start() override;
  void stop() override;
  void update() override;

  void replay_camera_follow_player(PERSON* person);
  void replay_camera_follow_ball();
  // About the vertical axis.
  void replay_camera_orbit(float angle);
  // About the horizontal axis across the offset, positive toward the horizon; refused when the
  // offset would pass 1.5 rad from the horizontal, or stands straight up or down.
  void replay_camera_tilt(float angle);
  // The offset's length scaled, kept within 5 to 50 m.
  void replay_camera_zoom(float factor);

  LOOK_AT_CONTROLLER look;
  VECTOR_3D offset;
  int32_t follow_mode = FOLLOW_NOTHING;
  VECTOR_3D followed_point;
  PERSON* followed_player = nullptr;
};

class INSTANT_REPLAY_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void init() { active = 1; }
  void shutdown() override;
  // The first shot at once, at 45 degrees.
  void start() override;
  void update() override;

  // 0 the wide shot while rewinding, 1 behind the carrier, 2 the ball on the ground, 3 in the air.
  int32_t shot = 0;
  VECTOR_3D eye_velocity;
  VECTOR_3D target_velocity;
  VECTOR_3D goal_eye;
  VECTOR_3D goal_target;

 private:
  void shot_step(bool snap);
};
