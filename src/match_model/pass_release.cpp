// The pass leaving the hand: to the link partner, aimed so that he runs onto it (at his hands when
// he is marked, at a line just behind the ball when he is free, never forward of the release for a
// running receiver), or thrown blind backward to one side when there is no partner.
#include <cmath>

#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/team.h"

namespace {

constexpr int32_t PASS_LAUNCH = 21;
constexpr int32_t PASS_QUALITY = 100;
constexpr int32_t MODE_DECIDE = 0;
constexpr int32_t MODE_MARKED = 1;
constexpr int32_t CATCH_AHEAD_CLIP = 235;
constexpr int32_t CATCH_POSITIVE_SIDE_CLIP = 239;
constexpr int32_t CATCH_OTHER_SIDE_CLIP = 241;
constexpr float QUARTER_PI = 0.78539819f;
constexpr float MAX_PASS_SPEED_SQ = 289.0f;  // 17 m/s across the ground
constexpr float MAX_LATERAL_SPEED = 17.0f;
constexpr float SHORTEST_FLIGHT = 0.3f;

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

VECTOR_3D PLAYER::catching_hand_offset(const VECTOR_3D& ball_at) const {
  const VECTOR_3D& at = kinematics.position;
  const float h = get_heading();
  const float from = angle_difference(std::atan2(ball_at.x - at.x, ball_at.z - at.z), h);
  const int32_t clip = std::fabs(from) <= QUARTER_PI ? CATCH_AHEAD_CLIP
                       : from > 0.0f                ? CATCH_POSITIVE_SIDE_CLIP
                                                    : CATCH_OTHER_SIDE_CLIP;
  VECTOR_3D hand = clip_bone_offset(clip, BALL_HAND_BONE, 0.0f);
  hand.rotate_y(h);
  return hand;
}

int32_t PLAYER::count_opponents_near_catch(float x_gap, bool wide) const {
  VECTOR_3D v;
  get_velocity(v);
  const VECTOR_3D& at = kinematics.position;
  const float along = wide ? 1.5f * x_gap : 0.5f * x_gap;
  const VECTOR_3D centre(at.x + along, at.y, at.z + v.z);
  const float half_length = 0.5f * std::fabs(x_gap) + (wide ? 1.0f : 0.0f);
  const float half_width = 0.5f * std::fabs(v.z) + (wide ? 4.5f : 3.5f);
  return get_team().count_opponents_in_box(centre, half_length, half_width);
}

void PLAYER::release_ball(float launch_offset, int32_t mode) {
  PLAYER* receiver = link.partner;
  ball_services().pass_tracker_set_other_player(receiver);
  if (receiver != nullptr) {
    receiver->get_team().set_intended_receiver(receiver);
    float flight_time = 0.0f;
    VECTOR_3D aim;
    receiver->compute_pass_target(flight_time, aim, mode);
    ball.launch_to_point(aim, flight_time, launch_offset, PASS_LAUNCH, PASS_QUALITY);
    return;
  }
  // Blind, backward and to the side the link counter gives.
  const bool toward_minus_z = (link.counter > 0 && side == 0) || (link.counter < 0 && side == 1);
  const VECTOR_3D velocity(side == 0 ? -2.0f : 2.0f, 4.5f, toward_minus_z ? -6.0f : 6.0f);
  ball.launch_with_velocity(velocity, launch_offset, PASS_LAUNCH, PASS_QUALITY);
}

void PLAYER::compute_pass_target(float& flight_time, VECTOR_3D& aim, int32_t mode) {
  float margin = 0.5f;
  if (mode == MODE_DECIDE) {
    const float gap = -(kinematics.position.x - ball.get_position()->x);
    if (count_opponents_near_catch(gap, true) != 0 || count_opponents_near_catch(gap, false) != 0) mode = MODE_MARKED;
  }
  if (mode == MODE_MARKED) margin = 1.0f;
  aim = ZERO_VECTOR;
  const VECTOR_3D hand = catching_hand_offset(*ball.get_position());
  ball.attach_to_carrier_hand();
  const VECTOR_3D from = *ball.get_position();
  const float line_x = side == 0 ? from.x - margin : from.x + margin;
  const float run = side == 0 ? speed_class[2] : -speed_class[2];
  const VECTOR_3D& at = kinematics.position;
  VECTOR_3D v;
  get_velocity(v);
  const float s = get_speed();
  const float d2 = ball_distance_sq;
  float t = 0.0f;

  if (mode == MODE_MARKED) {
    const float h = get_heading();
    if (s < speed_class[1]) {
      // A walking receiver: about 12 m/s of flight, and a lead to pull him on to it.
      t = std::sqrt(d2 / 144.0f);
      if (t < 0.7f) t = 0.7f;
      if (t > 1.3f) t = 1.3f;
      const float lead = (speed_class[1] + 1.0f - s) * t * 0.5f;
      aim = at + hand + v * t + VECTOR_3D(lead * std::sin(h), 0.0f, lead * std::cos(h));
    } else {
      // The soonest flight the ball can make below 17 m/s across the ground.
      t = 0.4f;
      for (int32_t tries = 0; tries < 10; ++tries) {
        const VECTOR_3D w = (at + hand - from) * (1.0f / t) + v;
        if (w.x * w.x + w.z * w.z < MAX_PASS_SPEED_SQ) break;
        t += 0.2f;
      }
      aim = at + hand + v * t;
      if (side == 0 ? aim.x > from.x : aim.x < from.x) aim.x = line_x;
    }
  } else if (side == 0 ? v.x < 0.0f : v.x > 0.0f) {
    // Free and going back: at his hands after about 10 m/s of flight.
    t = std::sqrt(d2 / 100.0f);
    if (t < SHORTEST_FLIGHT) t = SHORTEST_FLIGHT;
    aim = at + v * t + hand;
  } else {
    // Free, standing or going forward: to a line just behind the ball, for him to run onto.
    aim.x = line_x;
    aim.y = hand.y;
    const float to_line = line_x - (at.x + hand.x);
    const bool below_run = std::fabs(v.x) < speed_class[2];
    const float average = (run + v.x) * 0.5f;
    if (below_run) {
      const float cap = std::fabs(v.x) < speed_class[0] ? 1.0f : 1.3f;
      t = to_line / average;
      if (t > cap) {
        t = cap;
        aim.x = at.x + hand.x + average * cap;
      }
    } else {
      t = to_line / v.x;
      if (t > 1.3f) {
        t = 1.3f;
        aim.x = at.x + hand.x + v.x * 1.3f;
      }
    }
    if (t < SHORTEST_FLIGHT) {
      t = SHORTEST_FLIGHT;
      aim.x = line_x;
    }
    aim.z = (at.z + (at.z + hand.z + v.z * t)) * 0.5f;
    const float across = std::fabs(from.z - aim.z);
    if (across / t > MAX_LATERAL_SPEED) {
      t = across / MAX_LATERAL_SPEED;
      aim.x = at.x + hand.x + (below_run ? average : v.x) * t;
    }
  }

  // A receiver with no running speed at all (no gait rows) gives 0 / 0: a flight that is not a
  // number would go nowhere, so the ball goes to the line in the shortest time instead.
  if (!std::isfinite(t) || !finite(aim)) {
    t = SHORTEST_FLIGHT;
    aim = VECTOR_3D(line_x, hand.y, (at.z + (at.z + hand.z + v.z * t)) * 0.5f);
  }
  flight_time = t;
}
