/*
 * Decides whether a row of the contact table can start between two people, and then holds the
 * mover to that row while his clip plays. A fit turns the row's offsets into the pitch frame and
 * compares the distance and angles the clip needs with those the two have. contact_plan_from
 * carries a fit over into the plan that the tracking reads. Each tracking tick corrects heading
 * first and position second, both spread over the time left in the mover's clip, so the errors run
 * out as it ends.
 */
#include "actions/contact_moves.h"

#include <cmath>

#include "actions/locomotion.h"
#include "animation/contact_pairs.h"
#include "match_model/match_seam.h"

namespace {

// Metres, tested on x and z separately; smaller errors are left alone.
constexpr float TRACK_DEAD_BAND = 0.1f;

// Bearings are measured from +z toward +x, so (1, 0, 0) gives a quarter turn and (0, 0, 1) gives
// 0.
float bearing_of(const VECTOR_3D& v) { return std::atan2(v.x, v.z); }

VECTOR_3D turned(VECTOR_3D v, float h) {
  v.rotate_y(h);
  v.y = 0.0f;
  return v;
}

}  // namespace

CONTACT_PLAN contact_plan_from(const CONTACT_FIT& fit, int32_t row) {
  CONTACT_PLAN plan;
  plan.track_cursor = 0;
  plan.start_offset = fit.start_offset;
  plan.heading_offset = fit.heading_offset;
  plan.mover_clip = fit.primary;
  plan.anchor_clip = fit.partner;
  plan.target_heading = fit.target_heading;
  plan.contact_point = fit.contact_point;
  plan.row = row;
  plan.tracking = 1;
  return plan;
}

void fit_contact_row(const VECTOR_3D& anchor_position, float anchor_heading, const VECTOR_3D& mover_position,
                     float mover_heading, float scale, int row, const CONTACT_FIT_LIMITS& limits, CONTACT_FIT& out) {
  out = CONTACT_FIT();
  VECTOR_3D o;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  CONTACT_PAIR::get(row, o, v, out.primary, out.partner, upper, lower, facing, out.kind, scale);
  if (limits.facing > 0.0f) facing = limits.facing;
  const float h = wrap_angle(anchor_heading + v);
  out.heading_offset = v;
  out.target_heading = h;
  out.start_offset = turned(o, h);
  out.contact_point = anchor_position + out.start_offset;
  out.contact_point.y = 0.0f;
  VECTOR_3D e;
  CONTACT_PAIR::end_displacement_of(row, e, scale);
  e = turned(e, h);
  // w runs from the mover to the place where his clip should leave him, and e is the travel the
  // clip itself provides.
  VECTOR_3D w = out.contact_point + e - mover_position;
  w.y = 0.0f;
  // g compares squared lengths, so its slack in metres shrinks as the clip's travel grows. With a
  // travel of 3 m and 3.05 m to go, g is about 0.30 and passes the default tolerance of 0.5; with
  // 3.1 m to go it is 0.61 and fails.
  out.g = horizontal_length_squared(w) - horizontal_length_squared(e);
  const float b = bearing_of(w);
  out.bearing = angle_difference(h, b);
  out.facing = angle_difference(b, mover_heading);
  out.fits = out.g >= limits.lower && out.g <= limits.tolerance && out.bearing >= lower && out.bearing <= upper &&
             std::fabs(out.facing) <= facing;
}

bool fit_contact_row(const PERSON& anchor, const PERSON& mover, int row, const CONTACT_FIT_LIMITS& limits,
                     CONTACT_FIT& out) {
  fit_contact_row(anchor.kinematics.position, anchor.get_heading(), mover.kinematics.position, mover.get_heading(),
                  mover.body_scale, row, limits, out);
  return out.fits;
}

void fit_static_pair(const VECTOR_3D& anchor_position, const VECTOR_3D& mover_position, float mover_heading, float scale,
                     int row, const CONTACT_FIT_LIMITS& limits, CONTACT_FIT& out) {
  out = CONTACT_FIT();
  VECTOR_3D o;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  CONTACT_PAIR::get(row, o, v, out.primary, out.partner, upper, lower, facing, out.kind, scale);
  if (limits.facing > 0.0f) facing = limits.facing;
  VECTOR_3D d = anchor_position - mover_position;
  d.y = 0.0f;
  out.g = horizontal_length_squared(d) - horizontal_length_squared(o);
  out.heading_offset = v;
  // The row's offset runs from anchor to mover, so its reverse must point along d. With o at (0,
  // 0, -2) and the anchor 2 m away along +x, the bearings are a quarter turn for d and 0 for -o,
  // and the mover must head a quarter turn round.
  out.target_heading = wrap_angle(bearing_of(d) - bearing_of(o * -1.0f));
  out.facing = angle_difference(out.target_heading, mover_heading);
  out.fits = out.g > limits.lower && out.g < limits.tolerance && std::fabs(out.facing) < facing;
}

float contact_time_left(const PERSON& mover) {
  const float dt = match_seam().frame_time();
  const float t = mover.anim_state.get_time_left();
  // At or past the clip's end the whole remaining correction belongs to this tick.
  return t > dt ? t : dt;
}

void turn_contact_mover(PERSON& mover, float wanted_heading) {
  const float dt = match_seam().frame_time();
  const float t = contact_time_left(mover);
  if (!(t > 0.0f)) return;
  const float turn = angle_difference(wanted_heading, mover.kinematics.heading);
  // The share grows as the time runs out, which keeps the turn even: 0.5 rad with 0.2 s left and a
  // tick of 0.02 s turns 0.05 rad, and the next tick takes 0.05 of the remaining 0.45 over 0.18 s.
  mover.kinematics.heading = wrap_angle(mover.kinematics.heading + dt * turn / t);
}

void steer_out_contact_error(PERSON& mover, const VECTOR_3D& error) {
  // One axis outside the band is enough to correct both. An error of 0.3 m with 0.5 s left asks
  // for 0.6 m/s, worked out afresh each tick.
  if (std::fabs(error.x) > TRACK_DEAD_BAND || std::fabs(error.z) > TRACK_DEAD_BAND) {
    const float t = contact_time_left(mover);
    if (!(t > 0.0f)) return;
    mover.flags |= PERSON_STEERED_TURNING;
    mover.kinematics.acceleration = ZERO_VECTOR;
    mover.kinematics.set_velocity(VECTOR_3D(error.x / t, 0.0f, error.z / t));
  } else {
    // Without this the velocity of an earlier correction would go on pushing him past the track.
    mover.clear_move_request();
  }
}

VECTOR_3D track_contact_partner(const PERSON& anchor, PERSON& mover, int row, float heading_offset, int32_t& cursor,
                                float& target_heading) {
  target_heading = wrap_angle(anchor.get_heading() + heading_offset);
  turn_contact_mover(mover, target_heading);
  VECTOR_3D k;
  CONTACT_PAIR::partner_offset_at(row, mover.anim_state.time, cursor, k, mover.body_scale);
  // The offset is turned by the wanted heading, not the one he has reached so far, so his place on
  // the track does not swing about while he is still turning.
  VECTOR_3D error = turned(k, target_heading) + anchor.kinematics.position - mover.kinematics.position;
  error.y = 0.0f;
  steer_out_contact_error(mover, error);
  return error;
}
