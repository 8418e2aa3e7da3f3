// The set-piece kick cameras (modes 9 to 12) and the kick-follow camera (mode 13). A place-kick
// camera opens in front of the ball looking back at the kicker, plays one of ten paths round him,
// holds a view from behind the ball toward where it will go (the posts for a kick at goal, else
// halfway along the kick), and once the ball is kicked follows it. The kick-follow view travels to
// the landing area, or for a kick at goal keeps its eye and turns with the ball; once the ball
// has been seen flying and then bounces or is held, it hands back to the user camera.
#pragma once
#include <cstdint>

#include "presentation/event_camera.h"

class KICK_FOLLOW_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void init(uint8_t hold_eye_value);
  void shutdown() override;
  void start() override;
  void stop() override;
  void update() override;

  VECTOR_3D eye_point() const;
  VECTOR_3D target_point() const;

  LOOK_AT_CONTROLLER look;
  uint8_t seen_in_flight = 0;
  // 1: the eye stays and only turns (kicks at goal); 0: it travels with the kick.
  uint8_t hold_eye = 0;
};

class PLACE_KICK_CONTROLLER : public PATH_SHOT_CAMERA {
 public:
  void init(float elevation_value, uint8_t aim_at_posts_value);
  void start() override;
  void stop() override;
  void update() override;
  // Jumps to the held shot (after a replay) and gives the held eye, the point of interest and the
  // field of view.
  void get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) override;

  // Where the camera aims: between the ball and the posts kicked at, or halfway along the kick.
  VECTOR_3D point_of_interest() const;
  // In front of the ball looking back, and behind it looking on.
  VECTOR_3D start_eye() const;
  VECTOR_3D hold_eye() const;

  KICK_FOLLOW_CONTROLLER kick_follow;
  float elevation = 0.0f;
  uint8_t aim_at_posts = 0;

 private:
  void enter_path();
  void end_all_subs();
  void hold();
};
