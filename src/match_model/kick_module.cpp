/*
 * Carries a kick from aim to launch, with the shared kick_state as its memory and the global ball
 * as the flight calculator. The spot, aim, strength and longest distance must be set first,
 * because the error range, the flight time and the control limits are derived from them. Keys or
 * random variation then change the aim, the meter swings error_radius between its limits, and an
 * error function turns that radius into a landing error. It stores saved_aim and aim_error, which
 * the marker needs while the ball is in flight.
 */
#include "match_model/kick_module.h"

#include <cmath>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

const VECTOR_3D KICK_RESTART_LONG_AIM[2] = {VECTOR_3D(16.0f, 0.0f, 30.0f), VECTOR_3D(16.0f, 0.0f, 30.0f)};
const VECTOR_3D KICK_RESTART_STRAIGHT_AIM[2] = {VECTOR_3D(30.0f, 0.0f, 0.0f), VECTOR_3D(30.0f, 0.0f, 0.0f)};
const VECTOR_3D KICK_CHOICE_AIMS[5] = {VECTOR_3D(0.0f, 0.0f, 30.0f), VECTOR_3D(0.0f, 0.0f, 26.0f),
                                       VECTOR_3D(0.0f, 0.0f, 15.0f), VECTOR_3D(0.0f, 0.0f, 9.0f),
                                       VECTOR_3D(0.0f, 0.0f, 5.0f)};
// About 2.34 m, since tan 52 degrees is about 1.28.
const float KICK_RUN_FOR_THREE_METRES_RISE = 3.0f / std::tan(0.9075712f);

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEGREE = PI / 180.0f;
// -2 / g, so that T^2 = |factor L tan theta|.
constexpr float FLIGHT_TIME_FACTOR = -0.20383203f;
constexpr float DRAW_RANGE = 32767.0f;
constexpr float FULL_TURN = 6.2831855f;

constexpr int32_t PHASE_OPEN_PLAY = 11;
constexpr float OPEN_PLAY_AIM_TURN = 0.78539819f;
constexpr float AIM_REFERENCE_TURN = 0.5235988f;
constexpr float SHORTEST_AIM_SQ = 9.0f;
constexpr float AIM_STEP_PER_SECOND = 25.0f;
constexpr float ANGLE_STEP = 0.01f;
constexpr float LOW_ANGLE_MIN = 0.34906587f;  // 20 degrees
constexpr float LOW_ANGLE_MAX = 0.9075712f;   // 52
constexpr float ANGLE_MIN = 0.55850536f;      // 32
constexpr float ANGLE_MAX = 0.95993114f;      // 55

constexpr float GOAL_STEP_PER_SECOND = 60.0f;
constexpr float GOAL_ELEVATION_LIMIT = 0.8028515f + 0.087f;
constexpr float CURL_LOW = 2.0f;
constexpr float CURL_HIGH = 7.0f;
constexpr float SLOWEST_PLACE_KICK_SQ = 104.5f;
constexpr float FASTEST_PLACE_KICK_SQ = 597.5f;

constexpr float METER_STEP_PER_SECOND = 10.0f;
constexpr float METER_GAIN = 0.75f;
constexpr float METER_FALL = 4.0f;
// Below this an aim has no usable x to measure the flight along.
constexpr float SMALLEST_AIM_COMPONENT = 0.01f;


float frame_time() { return match_seam().frame_time(); }
int32_t phase() { return match_seam().phase_id(); }
float fraction_draw() { return static_cast<float>(random_int()) / DRAW_RANGE; }

VECTOR_3D wind() {
  VECTOR_3D w;
  match_seam().wind_vector(w);
  return w;
}

int32_t kicking_side() { return team_at(kick_state.kicking_team).side; }

// The half-plane a side's kicks must go into: side 0 toward +x, side 1 toward -x.
bool heading_toward_own_attack(float h) {
  // Headings come from atan2(x, z), so 0 lies along +z and PI / 2 along +x. The strict bounds
  // refuse a kick exactly parallel to the z axis.
  if (kicking_side() == 0) return h > 0.0f && h < PI;
  return h > -PI && h < 0.0f;
}

bool within_reference(float h) {
  const float reference = std::atan2(kick_state.aim_reference[0], kick_state.aim_reference[1]);
  return std::fabs(angle_difference(h, reference)) <= AIM_REFERENCE_TURN;
}

void contact_offset(VECTOR_3D& out, int32_t which, float scale, bool mirrored) {
  out = kick_state.contact_points[which].point * scale;
  if (mirrored) out.x = -out.x;
}

void place_kick_marker(int32_t marker, const VECTOR_3D& at, float size) {
  const float heading = kick_state.kicker != nullptr ? kick_state.kicker->get_heading() : 0.0f;
  const VECTOR_3D scale(size, 0.0f, size);
  presentation_seam().place_marker(marker, at, heading, 0.0f, 0.0f, &scale);
}

// The meter's value shown this tick, after its step.
float step_meter(bool stop) {
  KICK_STATE& k = kick_state;
  if (stop) k.meter_direction = KICK_METER_STOPPED;
  if (phase() == PHASE_OPEN_PLAY) {
    // The meter follows the kick clip up to the foot's contact.
    const float clip_time = k.kicker != nullptr ? k.kicker->anim_state.get_time() : 0.0f;
    const PLAYER* holder = ball.get_holder();
    const float rate = holder != nullptr ? holder->anim_state.rate : 1.0f;
    // The meter reaches max_error as the clip reaches contact: with max_error 4, rate 1 and
    // contact_time 0.5, a clip time of 0.25 shows 2. The time is the kicker's, the rate that of
    // the ball's holder.
    const float span = rate * k.contact_time;
    // A clip of no length (or no rate) gives the meter nothing to follow; it keeps its value.
    if (span != 0.0f && std::isfinite(span)) k.error_radius = clip_time * k.max_error / span;
    return k.error_radius;
  }
  // A range of 1 or less gives no swing: min_error is shown and error_radius keeps its stored
  // value. This also covers a bottom above the top, which set_error_range can produce.
  if (!(k.max_error - k.min_error > 1.0f)) return k.min_error;
  const float step = METER_STEP_PER_SECOND * frame_time();
  const float gain = METER_GAIN * k.min_error;
  const float s = match_seam().team_strength(k.kicking_team);
  // A stopped meter matches neither branch, so its value holds. With min_error 2, strength 1 and a
  // 0.02 s tick it rises by 0.2 * 1.5 = 0.3 and falls by 1.2. The last step before a turn can
  // overshoot the limit.
  if (k.meter_direction == KICK_METER_RISING && k.error_radius < k.max_error) {
    k.error_radius += s * step * gain;
    if (k.error_radius >= k.max_error) k.meter_direction = KICK_METER_FALLING;
  } else if (k.meter_direction == KICK_METER_FALLING && k.error_radius > k.min_error) {
    k.error_radius -= METER_FALL * s * step * gain;
    if (k.error_radius <= k.min_error) k.meter_direction = KICK_METER_RISING;
  }
  return k.error_radius;
}

// How far along its flight the kicked ball is, at most 1. A kick straight across the pitch has no
// x to measure by, so its z is used.
float flight_fraction() {
  const KICK_STATE& k = kick_state;
  const VECTOR_3D& at = *ball.get_position();
  float f = 1.0f;
  if (std::fabs(k.aim.x) >= SMALLEST_AIM_COMPONENT) {
    f = (at.x - k.spot.x) / k.aim.x;
  } else if (std::fabs(k.aim.z) >= SMALLEST_AIM_COMPONENT) {
    f = (at.z - k.spot.z) / k.aim.z;
  }
  // Capped at the top only: a ball behind the spot gives a negative fraction. With aim.x 20 and
  // the ball 5 m along x the result is 0.25; an aim with neither component counts as finished.
  return f < 1.0f ? f : 1.0f;
}

void meter_and_marker(int32_t marker, bool draw, bool stop, bool in_flight) {
  KICK_STATE& k = kick_state;
  if (!in_flight) {
    const float shown = step_meter(stop);
    if (draw) place_kick_marker(marker, k.spot + k.aim, shown);
    return;
  }
  k.meter_direction = KICK_METER_FALLING;
  const float f = flight_fraction();
  // The marker slides from the intended landing to the real one while it shrinks to nothing: at f
  // = 0.25 with radius 4 it shows a quarter of the error at size 3. saved_aim and aim_error must
  // therefore have been stored at launch.
  if (draw) place_kick_marker(marker, k.spot + k.saved_aim + k.aim_error * f, (1.0f - f) * k.error_radius);
}

void set_error_range(float factor) {
  KICK_STATE& k = kick_state;
  const float d2 = k.aim.x * k.aim.x + k.aim.y * k.aim.y + k.aim.z * k.aim.z;
  // A 40 m aim with factor 2 and strength 0.6 gives 3.2 / 0.36 = 8.9 at the top and 1600 / 625 =
  // 2.56 at the bottom. The bottom has no upper limit, so a 30 m aim with factor 1 and strength 1
  // has top 1 and bottom 1.44.
  float top = 0.001f * factor * d2 / (k.strength * k.strength);
  if (top < 1.0f) top = 1.0f;
  if (top > 10.0f) top = 10.0f;
  float bottom = d2 / 625.0f;
  if (bottom < 1.0f) bottom = 1.0f;
  k.max_error = top;
  k.min_error = bottom;
}

// Turns v in its vertical plane by a, its horizontal direction kept.
VECTOR_3D raise_elevation(const VECTOR_3D& v, float a) {
  const float across = horizontal_length(v);
  // A vertical vector has no horizontal direction to keep, and the division below would be by
  // zero.
  if (across == 0.0f) return v;
  const float length = std::sqrt(across * across + v.y * v.y);
  const float e = std::atan2(v.y, across) + a;
  const float h = length * std::cos(e) / across;
  return VECTOR_3D(v.x * h, length * std::sin(e), v.z * h);
}

void prepare_kick(float curve, const VECTOR_3D& velocity) {
  const VECTOR_3D w = wind();
  ball.set_kick(curve, w.x, w.y, w.z, velocity, kick_state.spot);
}

}  // namespace

void kick_set_target_by_angle(float angle) {
  if (kick_state.kicker == nullptr) return;
  VECTOR_3D offset = kick_state.spot_offset;
  offset.rotate_y(angle);
  kick_state.spot = kick_state.kicker->kinematics.position + offset;
}

float kick_flight_time_for_angle(float theta) {
  const VECTOR_3D& a = kick_state.aim;
  const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // From T = 2 v sin(theta) / g and L = v^2 sin(2 theta) / g on level ground without drag, T^2 = 2
  // L tan(theta) / g. A 30 m aim at 45 degrees takes sqrt(0.2038 * 30), about 2.47 s. The factor
  // is negative, so the root needs the absolute value.
  return std::sqrt(std::fabs(FLIGHT_TIME_FACTOR * length * std::tan(theta)));
}

void kick_set_trajectory(float theta) {
  KICK_STATE& k = kick_state;
  ball.set_kick_to_point(k.spot, k.spot + k.aim, kick_flight_time_for_angle(theta));
  k.apex_height = ball.kick_apex_height();
}

void kick_prepare_flight() {
  KICK_STATE& k = kick_state;
  // Zero wind is passed here, whereas prepare_kick passes the match wind.
  ball.set_kick(k.curve, 0.0f, 0.0f, 0.0f, k.launch_velocity, k.spot);
  k.apex_height = ball.kick_apex_height();
}

void kick_apply_power(float factor) {
  set_error_range(factor);
  kick_state.meter_direction = KICK_METER_RISING;
  kick_state.error_radius = kick_state.min_error;
}

void kick_apply_power_to(float factor, bool rescale) {
  set_error_range(factor);
  // meter_ratio must have been taken by kick_update_power_ratio while the old max_error was still
  // set. A value of 4 under a top of 8 stores 0.5, and a new top of 6 then gives 3.
  if (rescale) kick_state.error_radius = kick_state.meter_ratio * kick_state.max_error;
}

void kick_update_power_ratio() { kick_state.meter_ratio = kick_state.error_radius / kick_state.max_error; }

void kick_draw_aim(int32_t marker, bool stop, bool in_flight) { meter_and_marker(marker, true, stop, in_flight); }

void kick_draw_touch_aim(int32_t marker, bool draw, bool stop, bool in_flight) {
  meter_and_marker(marker, draw, stop, in_flight);
}

void kick_aim_at_point(VECTOR_3D& point) {
  KICK_STATE& k = kick_state;
  k.saved_aim = k.aim;
  const float r = k.error_radius;
  // The draws in this order: the spread first, then its direction.
  const float u = fraction_draw();
  const float angle = static_cast<float>(random_int()) * FULL_TURN / DRAW_RANGE;
  // The offset starts on x, uniform between -r and r, and is then turned: with r = 4 and u = 0.75
  // it is 2 m. Landings therefore crowd toward the centre. The zero y brings the moved point down
  // to y = 0.
  const VECTOR_3D off(point.x - r + 2.0f * r * u, 0.0f, point.z);
  VECTOR_3D e = off - point;
  e.rotate_y(angle);
  k.aim_error = e;
  point += e;
}

void kick_launch_with_error(VECTOR_3D& velocity) {
  KICK_STATE& k = kick_state;
  // The kick must already be prepared, because its flight time converts metres of error into
  // speed: a radius of 3 over 2 s allows 1.5 m/s either way on x and on z. The spread is thus a
  // square, and a corner landing can be off by more than the radius.
  const float t = ball.kick_flight_time();
  k.saved_aim = k.aim;
  // A kick that never comes down, or is down already, has no flight to spread the error over.
  const float spread = t > 0.0f ? k.error_radius / t : 0.0f;
  const float ux = fraction_draw();
  const float uz = fraction_draw();
  velocity.x += spread * (2.0f * ux - 1.0f);
  velocity.z += spread * (2.0f * uz - 1.0f);
  prepare_kick(k.curve, velocity);
  // Measured against the saved aim at the undisturbed kick's flight time, so whatever else moves
  // the landing, such as wind, counts too.
  k.aim_error = (ball.predict_kick_point(t) - k.spot) - k.saved_aim;
}

bool kick_aim_by_controls(const int32_t* controller) {
  KICK_STATE& k = kick_state;
  // Changes are tried on copies, so a refused step leaves the stored aim and angle as they were.
  VECTOR_3D candidate = k.aim;
  float angle = k.launch_angle;
  const float d = AIM_STEP_PER_SECOND * frame_time();
  bool direction = false;
  bool angle_changed = false;
  if (test_control_action(controller, GAME_ACTION_UP)) {
    candidate.z += d;
    direction = true;
  }
  if (test_control_action(controller, GAME_ACTION_DOWN)) {
    candidate.z -= d;
    direction = true;
  }
  if (test_control_action(controller, GAME_ACTION_RIGHT)) {
    candidate.x += d;
    direction = true;
  }
  if (test_control_action(controller, GAME_ACTION_LEFT)) {
    candidate.x -= d;
    direction = true;
  }
  // Per tick, as the angle keys always stepped.
  if (test_control_action(controller, GAME_ACTION_RAISE_LAUNCH_ANGLE)) {
    angle += ANGLE_STEP;
    angle_changed = true;
  }
  if (test_control_action(controller, GAME_ACTION_LOWER_LAUNCH_ANGLE)) {
    angle -= ANGLE_STEP;
    angle_changed = true;
  }
  const float h = std::atan2(candidate.x, candidate.z);
  const int32_t p = phase();
  if (p == PHASE_OPEN_PLAY) {
    if (std::fabs(angle_difference(k.reference_heading, h)) > OPEN_PLAY_AIM_TURN) return false;
  } else {
    if (!heading_toward_own_attack(h)) return false;
    if ((p == 3 || p == 8 || p == 18 || p == 26 || p == 59) && !within_reference(h)) return false;
    const bool low = p == 2 || p == 7 || p == 58;
    const float lowest = low ? LOW_ANGLE_MIN : ANGLE_MIN;
    const float highest = low ? LOW_ANGLE_MAX : ANGLE_MAX;
    // This test runs even when only a direction key is held, so an angle outside the window blocks
    // aiming too. An angle of 25 degrees passes in phases 2, 7 and 58 (20 to 52) but not in the
    // other phases of this branch (32 to 55).
    if (!(angle > lowest && angle < highest)) return false;
  }
  const float length_sq = candidate.x * candidate.x + candidate.y * candidate.y + candidate.z * candidate.z;
  if (length_sq < SHORTEST_AIM_SQ) return false;
  if (length_sq > k.max_distance * k.max_distance) {
    // Pulled back along its heading rather than refused: with a limit of 30, (24, 0, 32) becomes
    // (18, 0, 24).
    candidate.x = k.max_distance * std::sin(h);
    candidate.z = k.max_distance * std::cos(h);
  }
  // Direction comes first: when both kinds of key are held, only the aim is stored and the angle
  // step is dropped for this tick.
  if (direction) {
    k.aim = candidate;
    return true;
  }
  if (angle_changed) {
    k.launch_angle = angle;
    return true;
  }
  return false;
}

bool kick_aim_goal_kick(const int32_t* controller) {
  KICK_STATE& k = kick_state;
  VECTOR_3D v = k.launch_velocity;
  float curve = k.curve;
  const float step = GOAL_STEP_PER_SECOND * frame_time();
  bool pressed = false;
  const auto held = [&](int32_t action) {
    const bool on = test_control_action(controller, action);
    pressed = pressed || on;
    return on;
  };
  if (held(GAME_ACTION_RAISE_ELEVATION)) v = raise_elevation(v, ANGLE_STEP * step);
  if (held(GAME_ACTION_LOWER_ELEVATION)) v = raise_elevation(v, -ANGLE_STEP * step);
  if (held(GAME_ACTION_TURN_AIM_POSITIVE)) v.rotate_y(ANGLE_STEP * step);
  if (held(GAME_ACTION_TURN_AIM_NEGATIVE)) v.rotate_y(-ANGLE_STEP * step);
  if (held(GAME_ACTION_RAISE_POWER)) v *= 1.0f + 0.2f * step / 8.0f;
  if (held(GAME_ACTION_LOWER_POWER)) v *= 1.0f - 0.2f * step / 8.0f;
  if (held(GAME_ACTION_LOWER_CURL)) curve -= 0.2f * step;
  if (held(GAME_ACTION_RAISE_CURL)) curve += 0.2f * step;
  if (!pressed) return false;
  // The curl keeps its sign: curl_positive bounds it to 2..7, otherwise to -7..-2, so the keys
  // cannot take it through zero.
  const float lowest_curl = k.curl_positive != 0 ? CURL_LOW : -CURL_HIGH;
  const float highest_curl = k.curl_positive != 0 ? CURL_HIGH : -CURL_LOW;
  if (curve < lowest_curl) curve = lowest_curl;
  if (curve > highest_curl) curve = highest_curl;
  const float elevation = std::atan2(v.y, horizontal_length(v));
  if (!(elevation > 0.0f) || elevation > GOAL_ELEVATION_LIMIT) return false;

  // The candidate is tried on the ball itself, so the exits that refuse it below must prepare the
  // committed kick again.
  prepare_kick(curve, v);
  float t = ball.kick_flight_time();
  if (kick_speed_in_range(v)) {
    const VECTOR_3D p = ball.predict_kick_point(t) - k.spot;
    // The landing is judged rather than the launch heading, since wind and curve can carry the
    // ball aside.
    const float m = std::atan2(p.x, p.z);
    const int32_t ph = phase();
    if (heading_toward_own_attack(m) && !((ph == 30 || ph == 52) && !within_reference(m))) {
      k.launch_velocity = v;
      k.curve = curve;
      prepare_kick(k.curve, k.launch_velocity);
      t = ball.kick_flight_time();
      k.aim = ball.predict_kick_point(t) - k.spot;
      return true;
    }
    // The committed kick stands, and so does its landing.
    prepare_kick(k.curve, k.launch_velocity);
    t = ball.kick_flight_time();
    k.aim = ball.predict_kick_point(t) - k.spot;
    return false;
  }
  // Too soft or too hard: the committed kick is prepared again, but the aim is read at the
  // refused kick's flight time.
  prepare_kick(k.curve, k.launch_velocity);
  k.aim = ball.predict_kick_point(t) - k.spot;
  return false;
}

void kick_randomize_distance() {
  KICK_STATE& k = kick_state;
  int32_t further = 25;
  random_walk(further, 6, -2, 35);
  k.aim.x += static_cast<float>(further);
  // Clamped before the turn: a rotation keeps the length, so the turn cannot lengthen the aim
  // again.
  kick_clamp_to_max_distance(k.aim);
  int32_t turn = 4;
  random_walk(turn, 7, -2, 50);
  k.aim.rotate_y(static_cast<float>(turn) * DEGREE);
}

void kick_pick_launch_angle() {
  int32_t angle = 51;
  random_walk(angle, 6, 28, 55);
  kick_state.launch_angle = static_cast<float>(angle) * DEGREE;
}

bool kick_clamp_to_max_distance(VECTOR_3D& v) {
  const float max = kick_state.max_distance;
  if (!(v.x * v.x + v.y * v.y + v.z * v.z > max * max)) return false;
  const float h = std::atan2(v.x, v.z);
  v.x = max * std::sin(h);
  v.z = max * std::cos(h);
  return true;
}

bool kick_speed_in_range(const VECTOR_3D& velocity) {
  const float s2 = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
  const float strength = kick_state.strength;
  // Strength 1 allows the full 597.5; strength 0.6 takes off 0.64 / 4 = 16 percent, leaving 501.9,
  // or about 22.4 m/s. Strength 0 would still keep three quarters.
  const float fastest = FASTEST_PLACE_KICK_SQ - (1.0f - strength * strength) * FASTEST_PLACE_KICK_SQ / 4.0f;
  return s2 >= SLOWEST_PLACE_KICK_SQ && s2 <= fastest;
}

void kick_offset_28_running(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_PUNT_RUNNING, scale, mirrored);
}
void kick_offset_28_standing(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_PUNT_STANDING, scale, mirrored);
}
void kick_offset_29_running(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_DROP_RUNNING, scale, mirrored);
}
void kick_offset_29_standing(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_DROP_STANDING, scale, mirrored);
}
void kick_offset_30(VECTOR_3D& out, float scale, bool mirrored) { contact_offset(out, KICK_CONTACT_CHIP, scale, mirrored); }
void kick_offset_31(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_GRUBBER, scale, mirrored);
}
void kick_offset_34(VECTOR_3D& out, float scale, bool mirrored) {
  contact_offset(out, KICK_CONTACT_SOCCER, scale, mirrored);
}
void kick_offset_32_33(VECTOR_3D& out, float scale, bool mirrored, bool goal_kick) {
  contact_offset(out, goal_kick ? KICK_CONTACT_GOAL_KICK : KICK_CONTACT_KICK_OFF, scale, mirrored);
}
float kick_contact_time_32_33(bool goal_kick) {
  // The entry's length serves as the contact time. Pass the same flag as to kick_offset_32_33, or
  // point and time come from different entries.
  return kick_state.contact_points[goal_kick ? KICK_CONTACT_GOAL_KICK : KICK_CONTACT_KICK_OFF].length;
}

void kick_get_type_target(VECTOR_3D& out, float scale, int32_t type, bool mirrored) {
  if (type == 1) {
    contact_offset(out, KICK_CONTACT_RESTART_TYPE_1, scale, mirrored);
    return;
  }
  contact_offset(out, KICK_CONTACT_RESTART_OTHER, scale, type == 2);
}

float kick_get_type_value(int32_t type) {
  return kick_state.contact_points[type == 1 ? KICK_CONTACT_RESTART_TYPE_1 : KICK_CONTACT_RESTART_OTHER].length;
}

int32_t kick_update_officials() { return match_seam().update_officials(); }

void assign_controllers_for_kick() {
  KICK_STATE& k = kick_state;
  TEAM& kicking = team_at(k.kicking_team);
  TEAM& other = *kicking.opponents;
  kicking.release_controlled_players();
  other.release_controlled_players();
  int32_t chosen = NO_KICKER_CONTROLLER;
  if (kicking.get_controller_count() > 0) {
    int32_t rank = 0;
    chosen = kicking.next_controller_slot(rank);
  }
  k.kicker_controller = chosen;
  if (other.get_controller_count() == 0) k.receiver_controller = NO_KICKER_CONTROLLER;

  if (kicking.get_controller_count() == 1) {
    kicking.set_controlled_player(chosen, k.kicker, 1);
  } else if (kicking.get_controller_count() > 1) {
    // The kicker's controller is bound before the loop, which then skips its slot; otherwise it
    // could be moved to the player of its rank.
    kicking.set_controlled_player(chosen, k.kicker, 1);
    for (int32_t rank = 0; rank < kicking.get_controller_count(); ++rank) {
      int32_t slot = NO_KICKER_CONTROLLER;
      PLAYER* held = nullptr;
      kicking.get_controller_slot(rank, slot, held);
      // The controller's rank doubles as the player index, so it must stay below TEAM_SIZE: the
      // controller of rank 1 gets players[1].
      if (slot != chosen && held == nullptr && rank < TEAM_SIZE) kicking.set_controlled_player(slot, &kicking.players[rank], 1);
    }
  }
  for (int32_t rank = 0; rank < other.get_controller_count(); ++rank) {
    int32_t slot = NO_KICKER_CONTROLLER;
    PLAYER* held = nullptr;
    other.get_controller_slot(rank, slot, held);
    if (held == nullptr && rank < TEAM_SIZE) other.set_controlled_player(slot, &other.players[rank], 1);
  }
}
