/*
 * Runs a place kick as a chain of shots stepped by a state switch: a random path round the kicker,
 * a held view from behind the ball, then a follow shot once the ball is kicked. The held and
 * follow views are worked out afresh on each update from the ball, the kicker and the planned
 * kick, so they move with a kick that is still being aimed. The follow shot latches the sight of a
 * kicked ball and hands control back only after that. Its init has to come before its start,
 * because stop and shutdown both wipe the hold flag.
 */
#include "presentation/place_kick_camera.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/player.h"
#include "presentation/camera_director.h"

namespace {

constexpr int32_t PLACE_KICK_PATHS = 10;
// The middle of the posts, 3 m up, at either end.
constexpr float POSTS_X = 50.0f;
constexpr float POSTS_HEIGHT = 3.0f;
constexpr float NEAREST = 5.0f;
constexpr float FARTHEST = 50.0f;
// Past halfway the kick-follow eye stands this high, and this far on the -z side of the target.
constexpr VECTOR_3D LANDING_VIEW{0.0f, 16.0f, -30.0f};
constexpr float BEHIND_KICKER = 30.0f;
constexpr float ABOVE_KICK = 16.0f;
// A kick at goal's target is pulled toward the middle by up to 6 m.
constexpr float MIDDLE_PULL = 6.0f;
constexpr float TOUCHLINE_Z = 34.5f;
constexpr float TRAVELLING_TARGET_TOP = 12.0f;

// The kicker's position and side. With no kick planned the ball stands in for the kicker.
VECTOR_3D kicker_position() {
  return kick_state.kicker != nullptr ? kick_state.kicker->kinematics.position : *get_camera_focus_point();
}

int32_t kicker_side() { return kick_state.kicker != nullptr ? kick_state.kicker->side : 0; }

// 0.1 m further per metre of length, within 5 m to 50 m.
float view_distance(float length) { return std::clamp(0.1f * length + NEAREST, NEAREST, FARTHEST); }

}  // namespace

void KICK_FOLLOW_CONTROLLER::init(uint8_t hold_eye_value) {
  hold_eye = hold_eye_value;
  seen_in_flight = 0;
  active = 1;
}

void KICK_FOLLOW_CONTROLLER::shutdown() {
  stop();
  seen_in_flight = 0;
  hold_eye = 0;
  active = 0;
}

void KICK_FOLLOW_CONTROLLER::stop() {
  look.shutdown();
  seen_in_flight = 0;
  hold_eye = 0;
}

namespace {

// Where the kick goes from the kicker, and whether the ball has passed its halfway point.
struct KICK_COURSE {
  VECTOR_3D kicker;
  VECTOR_3D landing;
  bool toward_plus_x = false;
  bool past_halfway = false;
};

// Halfway is judged on x alone. A kicker at x 10 with a kick of 40 along x gives a landing at 50,
// so the ball is past halfway beyond x 30; for a kick toward -x the comparison turns round.
KICK_COURSE kick_course() {
  KICK_COURSE course;
  course.kicker = kicker_position();
  course.landing = course.kicker + kick_state.kick_vector;
  const VECTOR_3D halfway = course.kicker + kick_state.kick_vector * 0.5f;
  const float ball_x = get_camera_focus_point()->x;
  course.toward_plus_x = course.landing.x > course.kicker.x;
  course.past_halfway = course.toward_plus_x ? ball_x > halfway.x : ball_x < halfway.x;
  return course;
}

}  // namespace

VECTOR_3D KICK_FOLLOW_CONTROLLER::eye_point() const {
  const KICK_COURSE c = kick_course();
  const VECTOR_3D& f = *get_camera_focus_point();
  if (hold_eye == 0 && c.past_halfway) return c.landing + LANDING_VIEW;
  // Giving the current eye back as the goal is what keeps a held camera in place while only its
  // target moves.
  if (hold_eye != 0) return camera_eye;
  const VECTOR_3D& k = c.kicker;
  // Stays 30 m behind the kicker in x, while height and z sit midway between kicker and ball: a
  // ball 10 m up over a kicker at ground level puts the eye at 5 + 16 = 21 m.
  return VECTOR_3D(k.x + (c.toward_plus_x ? -BEHIND_KICKER : BEHIND_KICKER), (k.y + f.y) / 2.0f + ABOVE_KICK, (k.z + f.z) / 2.0f);
}

VECTOR_3D KICK_FOLLOW_CONTROLLER::target_point() const {
  const KICK_COURSE c = kick_course();
  const VECTOR_3D& f = *get_camera_focus_point();
  VECTOR_3D target = f;
  if (hold_eye == 0 && c.past_halfway) {
    target = c.landing;
  } else if (hold_eye != 0) {
    // The pull grows with the kicker's distance from the middle and takes its sign from his side:
    // at z 34.5 the target moves 6 m toward -z, at z -17.25 it moves 3 m toward +z.
    target = VECTOR_3D(f.x, f.y, f.z - MIDDLE_PULL * c.kicker.z / TOUCHLINE_Z);
  }
  // A travelling camera aims no higher than 12 m, however high the ball goes; a held one follows
  // it all the way up.
  if (hold_eye == 0) target.y = std::min(target.y, TRAVELLING_TARGET_TOP);
  return target;
}

void KICK_FOLLOW_CONTROLLER::start() {
  look.shutdown();
  look.init_at(eye_point(), target_point());
  look.start();
  seen_in_flight = 0;
}

void KICK_FOLLOW_CONTROLLER::update() {
  look.goal_eye = eye_point();
  look.goal_target = target_point();
  look.follow_focus = 0;
  look.goal_fov = camera_fov;
  look.update();
  // Latched, because a ball still held before the kick would otherwise satisfy the carrier test
  // below and end the shot at once.
  if (ball.has_state(BALL_KICKED)) seen_in_flight = 1;
  // Handing back stops this camera: nothing may follow it here.
  if (seen_in_flight != 0 && (ball.has_state(BALL_BOUNCED) || ball.has_carrier())) return_to_user_camera();
}

void PLACE_KICK_CONTROLLER::init(float elevation_value, uint8_t aim_at_posts_value) {
  init_shots();
  // The elevation is an angle in radians, as it goes straight into std::tan.
  elevation = elevation_value;
  aim_at_posts = aim_at_posts_value;
}

VECTOR_3D PLACE_KICK_CONTROLLER::point_of_interest() const {
  if (aim_at_posts != 0) {
    const VECTOR_3D posts(kicker_side() == 0 ? POSTS_X : -POSTS_X, POSTS_HEIGHT, 0.0f);
    // With the ball at (20, 0, 10) and the posts at x 50, this gives (35, 1.5, 5).
    return (*get_camera_focus_point() + posts) * 0.5f;
  }
  return kicker_position() + kick_state.kick_vector * 0.5f;
}

namespace {

// From the base toward the point of interest; with the two on one spot, the way the kicker
// attacks.
VECTOR_3D aim_direction(const VECTOR_3D& base, const VECTOR_3D& interest) {
  const VECTOR_3D d = interest - base;
  const float length = vector_length(d);
  if (length > 0.0f) return d * (1.0f / length);
  return VECTOR_3D(kicker_side() == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
}

}  // namespace

VECTOR_3D PLACE_KICK_CONTROLLER::start_eye() const {
  const VECTOR_3D t = point_of_interest();
  const VECTOR_3D a = aim_at_posts != 0 ? *get_camera_focus_point() : kicker_position();
  const VECTOR_3D u = aim_direction(a, t);
  // One figure serves as the eye's height and, over the tangent, as its reach along the ground. A
  // 40 m kick gives 9 m up, and about 9 m ahead of the ball at 45 degrees.
  const float distance = view_distance(vector_length(kick_state.kick_vector));
  const VECTOR_3D e = *get_camera_focus_point() + u * (distance / std::tan(elevation));
  return VECTOR_3D(e.x, distance, e.z);
}

VECTOR_3D PLACE_KICK_CONTROLLER::hold_eye() const {
  const VECTOR_3D t = point_of_interest();
  const VECTOR_3D a = aim_at_posts != 0 ? *get_camera_focus_point() : kicker_position();
  const VECTOR_3D u = aim_direction(a, t);
  // Measured to the point of interest, not the landing, so without the posts a 40 m kick counts as
  // 20 m and the eye is 7 m up.
  const float distance = view_distance(vector_length(t - a));
  const VECTOR_3D e = *get_camera_focus_point() - u * (distance / std::tan(elevation));
  return VECTOR_3D(e.x, distance, e.z);
}

void PLACE_KICK_CONTROLLER::start() {
  file_name = camera_path_file_name(CAMERA_PATH_SET::place_kick, random_int() % PLACE_KICK_PATHS + 1);
  camera_eye = start_eye();
  camera_target = kicker_position();
  camera_fov = CAMERA_DEFAULT_FOV;
  state = EVENT_CAMERA_STARTED;
}

// Ends every sub-camera whichever one is running, so the next shot starts from a clean set with no
// current sub.
void PLACE_KICK_CONTROLLER::end_all_subs() {
  for (CAMERA_CONTROLLER* sub : {static_cast<CAMERA_CONTROLLER*>(&path_controller), static_cast<CAMERA_CONTROLLER*>(&hold_look),
                                 static_cast<CAMERA_CONTROLLER*>(&kick_follow)}) {
    sub->stop();
    sub->shutdown();
  }
  current_sub = nullptr;
}

void PLACE_KICK_CONTROLLER::stop() {
  state = EVENT_CAMERA_STOPPED;
  file_name.clear();
  end_all_subs();
}

void PLACE_KICK_CONTROLLER::enter_path() {
  play_path(0, 0);
  camera_target = kicker_position();
}

void PLACE_KICK_CONTROLLER::hold() {
  end_all_subs();
  hold_at(hold_eye(), point_of_interest());
}

void PLACE_KICK_CONTROLLER::update() {
  switch (state) {
    case EVENT_CAMERA_STARTED:
      enter_path();
      break;
    case EVENT_CAMERA_PATH:
      if (current_sub->is_settled()) hold();
      break;
    case EVENT_CAMERA_HELD:
      hold_look.goal_eye = hold_eye();
      hold_look.goal_target = point_of_interest();
      hold_look.follow_focus = 0;
      hold_look.goal_fov = camera_fov;
      if (ball.has_state(BALL_KICKED)) {
        end_all_subs();
        // Must follow end_all_subs, whose shutdown of the follow camera would clear the hold flag
        // set here. A kick at the posts holds the eye; other kicks let it travel.
        kick_follow.init(aim_at_posts);
        current_sub = &kick_follow;
        kick_follow.start();
        state = EVENT_CAMERA_FOLLOWING;
      }
      break;
    default:
      break;
  }
  // Runs after the switch, so a shot entered in this update also gets its first step in it.
  update_current_sub();
}

void PLACE_KICK_CONTROLLER::get_view(VECTOR_3D& eye, VECTOR_3D& target, float& fov) {
  end_current_sub();
  enter_path();
  // Ends the path just entered, so the view jumps straight to the held shot without playing it.
  hold();
  update();
  eye = hold_eye();
  target = point_of_interest();
  fov = camera_fov;
}
