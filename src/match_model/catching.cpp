// A ball in the air or being run with, from a player's side: whether his catch holds or is knocked
// on, the lineout jumper's catch and his pass down, a computer catcher's call of a mark, whether he
// can reach the ball, and when a chaser can meet a carrier.
#include <cmath>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

// Both reaches are squared metres, compared with squared distances: 0.25 allows half a metre
// between hand and ball, 0.09 only 30 cm.
constexpr float CATCH_REACH_SQ = 0.25f;
constexpr float LINEOUT_REACH_SQ = 0.09f;
constexpr int32_t HUMAN_HOME_ERROR_RELIEF = 10;
constexpr int32_t LEFT_HAND_BONE = 13;
constexpr int32_t RIGHT_HAND_BONE = 17;
constexpr int32_t FUMBLE_QUALITY = 0;
constexpr int32_t LINEOUT_PASS_QUALITY = 100;
constexpr float LINEOUT_PASS_HEIGHT = 1.3f;
constexpr float LINEOUT_PASS_PER_METRE = 0.09f;
constexpr float SHORTEST_LINEOUT_PASS = 0.3f;
constexpr float BLIND_LINEOUT_PASS_TIME = 0.8f;
constexpr float BLIND_LINEOUT_PASS_BACK = 5.0f;
constexpr float OWN_22_X = 28.0f;
constexpr float MARK_OPPONENT_SQ = 100.0f;
constexpr float PREDICTED_TURN_DISTANCE_SQ = 400.0f;
constexpr float PREDICTED_TURN_SCALE = 800.0f;
constexpr int32_t SPRINT = 3;
constexpr float ACCELERATION_CHECK_AFTER = 0.4f;
// Squared as well: the limit is 20 metres per second squared.
constexpr float LARGEST_ACCELERATION_SQ = 400.0f;
constexpr float LONGEST_INTERCEPT = 100.0f;

// Where a bone of the clip starts, on his skeleton and turned to his heading, from his feet.
VECTOR_3D hand_point(const PLAYER& p, int32_t clip, int32_t bone) {
  VECTOR_3D offset = p.clip_bone_offset(clip, bone, 0.0f);
  offset.rotate_y(p.get_heading());
  return p.kinematics.position + offset;
}

float squared_distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const VECTOR_3D d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The handling error, eased for everyone while people play the home team.
float handling_error(float error) {
  // The test looks at teams[0] alone, but the relief goes to players of both sides. An error of 8
  // becomes -2, and as rolls start at 0 such a player never fails the roll.
  return teams[0].get_controller_count() >= 1 ? error - static_cast<float>(HUMAN_HOME_ERROR_RELIEF) : error;
}

// 0 to 100, in whole numbers.
int32_t handling_roll() { return random_int() * 100 / RANDOM_MAX; }

}  // namespace

// False covers three cases: the ball is already carried, it is out of reach, or it was knocked on.
// Only the last relaunches the ball. True reports that the catch holds; nothing here attaches the
// ball to him.
bool PLAYER::resolve_catch(float t, int32_t clip) {
  if (ball.has_carrier()) return false;
  const VECTOR_3D hands = hand_point(*this, clip, BALL_HAND_BONE);
  if (squared_distance(hands, ball.position_at(t)) >= CATCH_REACH_SQ) return false;
  // A roll equal to the error holds. With an error of 20, rolls 0 to 19 fail and 20 to 100
  // succeed.
  if (static_cast<float>(handling_roll()) >= handling_error(attributes.catch_error)) return true;
  // Knocked on: the draws go in x, y, z order.
  const float u1 = static_cast<float>(random_int()) / 16384.0f;
  const float u2 = static_cast<float>(random_int()) / 32768.0f;
  const float u3 = static_cast<float>(random_int()) / 16384.0f;
  // The ball keeps three tenths of its velocity plus a random push. The draws are made in
  // statements of their own because C++ does not fix the order in which arguments are evaluated.
  const VECTOR_3D velocity = ball.body.velocity * 0.3f + VECTOR_3D(1.0f - u1, 0.5f - u2, 1.0f - u3);
  ball.launch_with_velocity(velocity, t, SPIN_CATCH, FUMBLE_QUALITY, this);
  return false;
}

// True means the jumper has already sent the ball down, not that he holds it. The roll is made
// against his passing error, not his catching error.
bool PLAYER::resolve_lineout_catch(float t, int32_t clip, bool tap) {
  if (ball.has_carrier()) return false;
  const VECTOR_3D hands = hand_point(*this, clip, tap ? LEFT_HAND_BONE : RIGHT_HAND_BONE);
  if (squared_distance(hands, ball.position_at(t)) >= LINEOUT_REACH_SQ) return false;
  if (static_cast<float>(handling_roll()) < handling_error(attributes.pass_error_spread)) {
    const float r1 = static_cast<float>(random_int());
    const float r2 = static_cast<float>(random_int());
    const float r3 = static_cast<float>(random_int());
    const VECTOR_3D velocity =
        ball.body.velocity + VECTOR_3D(2.0f - r1 / 8192.0f, 1.0f - r2 / 16384.0f, 1.0f - r3 / 16384.0f);
    ball.launch_with_velocity(velocity, t, SPIN_LINEOUT_JUMP, FUMBLE_QUALITY, this);
    return false;
  }
  PLAYER* partner = link.partner;
  // Told before the branch, so a missing partner is passed on as null too.
  ball_services().lineout_tracker_set_partner(partner);
  if (partner == nullptr) {
    // Blind, back toward his own line.
    const VECTOR_3D& at = kinematics.position;
    const VECTOR_3D aim(side == 0 ? at.x - BLIND_LINEOUT_PASS_BACK : at.x + BLIND_LINEOUT_PASS_BACK,
                        LINEOUT_PASS_HEIGHT, at.z);
    ball.launch_to_point(aim, BLIND_LINEOUT_PASS_TIME, t, SPIN_PASS, LINEOUT_PASS_QUALITY, this);
    return true;
  }
  const VECTOR_3D& to = partner->kinematics.position;
  const float distance = std::sqrt(squared_distance(to, *ball.get_position()));
  float flight = LINEOUT_PASS_PER_METRE * distance;
  // The floor acts below about 3.3 m: 2 m would give 0.18 s and gets 0.3 s, while 5 m keeps its
  // 0.45 s.
  if (flight < SHORTEST_LINEOUT_PASS) flight = SHORTEST_LINEOUT_PASS;
  // He is led by where he will be, still gathering speed toward his run if short of it.
  const float speed = partner->kinematics.speed;
  const float run = partner->speed_class[2];
  // Below his running speed he is taken to average the two speeds. At 2 m/s with a run of 6 and a
  // flight of 0.5 s the lead is 1 + 1 = 2 m.
  const float lead = speed < run ? speed * flight + (run - speed) * flight * 0.5f : speed * flight;
  const float h = partner->get_heading();
  const VECTOR_3D aim = to + VECTOR_3D(lead * std::sin(h), LINEOUT_PASS_HEIGHT, lead * std::cos(h));
  ball.launch_to_point(aim, flight, t, SPIN_PASS, LINEOUT_PASS_QUALITY, this);
  get_team().set_intended_receiver(partner);
  return true;
}

// Not a pure query: while a restart kick is flagged, the first call clears the flag and refuses
// the mark, so an extra call changes the next answer.
bool PLAYER::can_call_mark() {
  const MATCH_SEAM& match = match_seam();
  if (match.restart_kick_in_flight() != 0) {
    match.clear_restart_kick_in_flight();
    return false;
  }
  const PLAYER* last = ball.previous_holder;
  if (last == nullptr || last->team_index == team_index) return false;
  const int32_t kind = current_action != nullptr ? current_action->kind : -1;
  if (kind != CATCH_ACTION_KIND && kind != REACH_CATCH_ACTION_KIND) return false;
  const float x = kinematics.position.x;
  return side == 0 ? x < -OWN_22_X : x > OWN_22_X;
}

void PLAYER::check_mark_call() {
  // The tests that change nothing come first, so can_call_mark uses up the restart flag only for
  // his team's catcher under a kicked ball that has not bounced.
  if (!ball.has_state(BALL_KICKED) || ball.has_state(BALL_BOUNCED)) return;
  if (get_team().catcher != this) return;
  if (!can_call_mark()) return;
  const PLAYER* nearest = get_opponents().by_ball_distance[0];
  if (nearest != nullptr && nearest->ball_distance_sq < MARK_OPPONENT_SQ) mark_called = 1;
}

// A time of exactly 0 asks about the landing point, not the ball's position at time 0. Height is
// ignored.
bool PLAYER::can_reach_ball_at(float r, float t) const {
  const VECTOR_3D b = t == 0.0f ? ball.landing_point() : ball.position_at(t);
  return horizontal_length(b - kinematics.position) < r;
}

bool PLAYER::can_reach_ball_with_offset(float ox, float, float oz, float r, float t) const {
  const VECTOR_3D b = t == 0.0f ? ball.landing_point() : ball.position_at(t);
  VECTOR_3D offset(ox, 0.0f, oz);
  offset.rotate_y(get_heading());
  return horizontal_length(b - (kinematics.position + offset)) < r;
}

void PLAYER::predict_velocity(VECTOR_3D& out, float distance_sq) const {
  const float turn = angle_difference(desired_heading, kinematics.heading);
  // The share of the turn grows with squared distance: an eighth at 10 m, and half from 20 m on,
  // where the cap takes over.
  const float d2 = distance_sq < PREDICTED_TURN_DISTANCE_SQ ? distance_sq : PREDICTED_TURN_DISTANCE_SQ;
  const float a = kinematics.heading + turn * d2 / PREDICTED_TURN_SCALE;
  out = VECTOR_3D(kinematics.speed * std::sin(a), 0.0f, kinematics.speed * std::cos(a));
}

bool PLAYER::intercept_time(const PLAYER& carrier, float& t) const {
  const float sprint = speed_class[SPRINT];
  VECTOR_3D r = carrier.kinematics.position - kinematics.position;
  r.y = 0.0f;
  VECTOR_3D f;
  carrier.predict_velocity(f, ball_distance_sq);
  // The meeting solves |r + f t| = sprint t, squared into a t² + b t + c = 0. The coefficient a is
  // negative when the chaser is faster than the carrier. A negative t stands for no meeting.
  const float a = f.x * f.x + f.z * f.z - sprint * sprint;
  const float b = 2.0f * (r.x * f.x + r.z * f.z);
  const float c = r.x * r.x + r.z * r.z;
  if (a != 0.0f) {
    t = smallest_nonnegative_root(a, b, c);
  } else {
    // As fast as the carrier: the meeting comes only from closing on him.
    t = b != 0.0f && -c / b >= 0.0f ? -c / b : -1.0f;
  }
  return t >= 0.0f;
}

bool PLAYER::can_intercept(const PLAYER& carrier, float& t) const {
  if (!intercept_time(carrier, t)) return false;
  // Short times skip the check, since dividing by a tiny t² would turn small offsets into huge
  // accelerations.
  if (t > ACCELERATION_CHECK_AFTER) {
    VECTOR_3D f;
    carrier.predict_velocity(f, ball_distance_sq);
    const VECTOR_3D meeting = carrier.kinematics.position + f * t;
    // The constant acceleration that brings him to the meeting point in time, from s = v t + g t²
    // / 2. From standing, 10 m in 2 s needs 5; 10 m in 1 s needs 20, which just passes.
    const VECTOR_3D g = (meeting - kinematics.position - kinematics.velocity * t) * (2.0f / (t * t));
    if (g.x * g.x + g.z * g.z > LARGEST_ACCELERATION_SQ) return false;
  }
  return !(t > LONGEST_INTERCEPT);
}
