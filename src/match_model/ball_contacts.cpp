/*
 * Finds the first thing a moving ball meets within a step and works out how it leaves it.
 * predict_next_event carries a copy of the body to the end of the step, asks each detector for a
 * contact time, moves the caller's body to the earliest and hands it to the matching resolver. The
 * goal-frame and wall detectors leave what they met in file-level variables, so a resolver has to
 * run before the next detection overwrites them. step_live stands apart: it tests for no contact
 * and only moves the live ball, marking a passage over the bar.
 */
#include <cmath>

#include "match_model/ball.h"

namespace {

constexpr float PI = 3.14159265f;
// A contact that cannot be timed is taken this soon after the step starts.
constexpr float PROMPT_CONTACT = 0.001f;
constexpr float NO_WALL = 10000.0f;
// Compared with twice the height of one tip over the centre: 0.28 * sin(angle) < 0.08 puts the
// angle under about 16.6 degrees.
constexpr float FLAT_CONTACT_LIMIT = 0.08f;
const VECTOR_3D UP{0.0f, 1.0f, 0.0f};
const VECTOR_3D LONG_AXIS{BALL_HALF_LENGTH, 0.0f, 0.0f};
const VECTOR_3D X_AXIS{1.0f, 0.0f, 0.0f};

// Written by const methods, so forecasting changes it even though the ball itself stays the same.
// Two forecasts must not run interleaved.
GOAL_FRAME_HIT goal_frame_hit;
bool wall_x_met = false;

float length_of(const VECTOR_3D& v) { return std::sqrt(dot_product(v, v)); }

VECTOR_3D times(const MATRIX_3x3& m, VECTOR_3D v) {
  v.transform_by(m);
  return v;
}

// Axes are kept pointing toward +x.
VECTOR_3D toward_positive_x(VECTOR_3D v) { return v.x < 0.0f ? -v : v; }

}  // namespace

// The negated test turns away NaN as well as zero, and isfinite catches a length that overflowed,
// so the division only sees a usable length.
VECTOR_3D normalised_or(const VECTOR_3D& v, const VECTOR_3D& fallback) {
  const float length = length_of(v);
  if (!(length > 0.0f) || !std::isfinite(length)) return fallback;
  return v / length;
}

VECTOR_3D point_on_parabola(const VECTOR_3D& position, const VECTOR_3D& velocity, const VECTOR_3D& acceleration,
                            float t) {
  return position + velocity * t + acceleration * (t * t * 0.5f);
}

const GOAL_FRAME_HIT& last_goal_frame_hit() { return goal_frame_hit; }

// start is moved and changed in place, and horizon goes in as the time allowed and comes out as
// the time used. Detectors may report a time beyond the step; the comparisons with best drop it.
// Ground is accepted at exactly the horizon and wins a tie, because the later tests need a
// strictly smaller time.
int32_t BALL::predict_next_event(BALL_BODY& start, float& horizon) const {
  BALL_BODY end = start;
  end.step_unless_resting(horizon);
  float best = horizon;
  int32_t kind = FLIGHT_EVENT_NONE;
  float t = 0.0f;
  if (detect_ground_contact(start, end, t) && t <= best) {
    best = t;
    kind = FLIGHT_EVENT_GROUND;
  }
  if (detect_goal_frame(start, end, horizon, t) && t < best) {
    best = t;
    kind = FLIGHT_EVENT_GOAL_FRAME;
  }
  if (detect_wall(start, end, t) && t < best) {
    best = t;
    kind = FLIGHT_EVENT_WALL;
  }
  start.step_unless_resting(best);
  switch (kind) {
    case FLIGHT_EVENT_GROUND:
      resolve_ground_contact(start);
      break;
    case FLIGHT_EVENT_GOAL_FRAME:
      resolve_goal_frame(start);
      break;
    case FLIGHT_EVENT_WALL:
      resolve_wall(start);
      break;
    default:
      break;
  }
  horizon = best;
  return kind;
}

bool BALL::detect_ground_contact(const BALL_BODY& start, const BALL_BODY& end, float& time) const {
  // Only the end of the step is tested, so a ball that starts on the ground and rises through the
  // step has no contact.
  if (end.position.y >= BALL_GROUND_HEIGHT) return false;
  if (end.velocity.y > -SETTLE_SPEED) {
    time = PROMPT_CONTACT;
    return true;
  }
  // The largest root is the way down. A ball leaving the ground at 5 m/s under an acceleration of
  // -10 has roots 0 and 1; taking 0 would land it again at the moment it took off.
  const float root = start.acceleration.y != 0.0f
                         ? largest_nonnegative_root(start.acceleration.y * 0.5f, start.velocity.y,
                                                    start.position.y - BALL_GROUND_HEIGHT)
                         : -1.0f;
  time = root < 0.0f ? PROMPT_CONTACT : root;
  return true;
}

void BALL::resolve_ground_contact(BALL_BODY& at_contact) const {
  if (at_contact.velocity.y > -SETTLE_SPEED) {
    settle_on_ground(at_contact);
  } else {
    bounce(at_contact, UP);
  }
}

// Ends a slow descent. Above a spin of 2 the spin turns into lift: 10 gives a rise of 2 and leaves
// 3.5. Otherwise the spin moves halfway from 0.7 of itself toward the ball's speed: spin 1 at 4
// m/s gives 0.7 + 3.3 / 2 = 2.35.
void BALL::settle_on_ground(BALL_BODY& at_contact) {
  MATRIX_3x3 spun;
  at_contact.get_spun_orientation(spun);
  // The roll settles about the long axis; an axis exactly opposite it has no sum to turn to.
  const VECTOR_3D axis = toward_positive_x(normalised_or(at_contact.spin_axis + X_AXIS, X_AXIS));
  const float spin = at_contact.spin_rate;
  const VECTOR_3D& v = at_contact.velocity;
  float rise = 0.0f;
  float new_spin = 0.0f;
  if (spin > 2.0f) {
    // A spinning ball hops.
    rise = 0.2f * spin;
    new_spin = 0.35f * spin;
  } else {
    new_spin = 0.7f * spin + (length_of(v) - 0.7f * spin) * 0.5f;
  }
  // The attitude reached so far becomes the new base before the spin is set anew, so the ball does
  // not jump to another pose at the contact.
  at_contact.set_orientation(spun);
  at_contact.set_spin(axis, 0.0f);
  at_contact.set_spin_rate(new_spin);
  at_contact.velocity = VECTOR_3D(0.7f * v.x, rise, 0.7f * v.z);
  at_contact.position.y = BALL_GROUND_HEIGHT;
}

// Splits the velocity into a part along the surface and a part into it, then rebuilds both by how
// the long axis meets the surface. n must be a unit vector. A flat ball at (10, -6, 0) on level
// ground has approach 6, keeps 7 along and rebounds with 3, leaving at (7, 3, 0).
void BALL::bounce(BALL_BODY& at_contact, const VECTOR_3D& n) const {
  MATRIX_3x3 spun;
  at_contact.get_spun_orientation(spun);
  const MATRIX_3x3 base = at_contact.orientation;
  const VECTOR_3D spin_axis = times(base, at_contact.spin_axis);
  float spin = at_contact.spin_rate;

  VECTOR_3D end = times(spun, times(model_alignment, LONG_AXIS));
  float d = dot_product(end, n);
  // Flat when the long axis lies within about 16.6 degrees of the surface.
  const bool flat = 2.0f * std::fabs(d) < FLAT_CONTACT_LIMIT;
  VECTOR_3D offset;
  if (flat) {
    // offset runs from the centre to the touching point: half the width when flat, the lower tip
    // otherwise.
    offset = n * -BALL_HALF_WIDTH;
  } else {
    // The lower end touches.
    if (d > 0.0f) {
      end = -end;
      d = -d;
    }
    offset = end;
  }
  const VECTOR_3D v = at_contact.velocity;
  const float approach = -dot_product(v, n);
  const VECTOR_3D along = (v + n * approach) * 0.7f;
  const VECTOR_3D c_hat = normalised_or(offset, -n);
  // The rebound leans away from the touching end.
  const VECTOR_3D rebound = normalised_or(VECTOR_3D(n.x - c_hat.x, n.y, n.z - c_hat.z), n);
  VECTOR_3D impulse = rebound * (0.5f * approach);

  if (flat) {
    at_contact.set_spin(normalised_or(X_AXIS + spin_axis, X_AXIS), 0.0f);
    at_contact.set_spin_rate(0.7f * spin + (length_of(along) - 0.7f * spin) * 0.5f);
    at_contact.set_orientation(spun);
    at_contact.velocity = along + impulse;
    return;
  }

  // Rolling without slip turns about n x along: travel toward +x on level ground rolls about -z.
  // Without sideways motion the product has no direction, hence the separate case.
  const VECTOR_3D roll_axis = (along.x == 0.0f && along.z == 0.0f)
                                  ? X_AXIS
                                  : normalised_or(cross_product(n, along), X_AXIS);
  // Where the spin takes the touching end a moment later.
  BALL_BODY ahead = BALL_BODY::copy_spin_only(at_contact);
  ahead.step(0.01f);
  MATRIX_3x3 ahead_spun;
  ahead.get_spun_orientation(ahead_spun);
  VECTOR_3D ahead_end = times(ahead_spun, LONG_AXIS);
  if (dot_product(ahead_end, n) > 0.0f) ahead_end = -ahead_end;
  if (dot_product(ahead_end, n) < d) {
    // The spin drives the end into the ground: it kicks the ball off and loses that part.
    const VECTOR_3D long_axis = times(base, X_AXIS);
    // The share of the spin that is about the long axis: 1 for a pure spiral, 0 for a pure
    // end-over-end tumble. With kappa 0.5 and spin 10, half the spin is lost and 5 remains.
    const float kappa = std::fabs(dot_product(long_axis, spin_axis));
    impulse += cross_product(c_hat, spin_axis) * (0.4f * kappa * spin);
    spin -= kappa * spin;
  }
  // How upright the ball lands. d is zero or less here, and flat contacts have returned, so e runs
  // from about 0.29 to 1 for a ball standing on its tip.
  const float e = -d / BALL_HALF_LENGTH;
  const float e_scaled = e < 0.7f ? 1.3f * e : 3.0f * e - 2.0f;
  // The tumble is taken from the full impulse, so this has to come before the next line reduces
  // it.
  const float s = 4.0f * e_scaled * length_of(impulse);
  impulse *= 1.0f - 0.4f * e_scaled;
  at_contact.set_orientation(spun);
  VECTOR_3D new_axis = spin_axis * spin + roll_axis * s;
  new_axis.transform_by(spun);
  if (new_axis.x == 0.0f && new_axis.y == 0.0f && new_axis.z == 0.0f) {
    new_axis = X_AXIS;
  } else {
    new_axis = toward_positive_x(normalised_or(new_axis / 8.0f, X_AXIS));
  }
  at_contact.set_spin(new_axis, 0.0f);
  at_contact.set_spin_rate(0.8f * (s + spin));
  at_contact.velocity = along + impulse;
}

// Cheap rejections come first: both ends beyond 3.3 m on the same side, or a step wholly more than
// 0.5 m from a goal line. The posts are tried before the bar, and the first hit found is the one
// reported.
bool BALL::detect_goal_frame(const BALL_BODY& start, const BALL_BODY& end, float step, float& time) const {
  goal_frame_hit = GOAL_FRAME_HIT{};
  const VECTOR_3D& b = start.position;
  const VECTOR_3D& e = end.position;
  const float wide = POST_Z + 0.5f;
  if ((b.z < -wide && e.z < -wide) || (b.z > wide && e.z > wide)) return false;
  const float low_x = b.x < e.x ? b.x : e.x;
  const float high_x = b.x < e.x ? e.x : b.x;
  const float lines[] = {GOAL_LINE_X, -GOAL_LINE_X};
  for (const float line : lines) {
    if (high_x < line - 0.5f || low_x > line + 0.5f) continue;
    if (hit_post(start, line, POST_Z) || hit_post(start, line, -POST_Z) || hit_crossbar(start, end, step, line)) {
      time = goal_frame_hit.time;
      return true;
    }
  }
  return false;
}

// Takes the moment the ball reaches the post's x, checks how far it is from the post in z, then
// goes back along a straight path to where it first came within reach. Head-on at 10 m/s above the
// pad, the way back is 0.27 m, so contact is 0.027 s before the crossing. The time is not limited
// to the step; the caller does that.
bool BALL::hit_post(const BALL_BODY& start, float post_x, float post_z) const {
  const VECTOR_3D& p0 = start.position;
  const VECTOR_3D& v0 = start.velocity;
  const VECTOR_3D& a = start.acceleration;
  float t = -1.0f;
  if (a.x == 0.0f) {
    // Never reaching the post's line.
    if (v0.x == 0.0f) return false;
    t = (post_x - p0.x) / v0.x;
  } else {
    t = smallest_nonnegative_root(a.x * 0.5f, v0.x, p0.x - post_x);
  }
  if (!(t >= 0.0f)) return false;
  const VECTOR_3D p = point_on_parabola(p0, v0, a, t);
  if (p.y >= POST_TOP) return false;
  const float reach = p.y < POST_PAD_HEIGHT ? POST_PAD_REACH : POST_REACH;
  const float offset = post_z - p.z;
  if (std::fabs(offset) >= reach) return false;
  const VECTOR_3D v = v0 + a * t;
  const float theta = std::atan2(-v.x, -v.z);
  float psi = theta;
  if (theta < 0.0f) {
    psi = p.z <= post_z ? theta + PI : -theta;
  } else if (p.z <= post_z) {
    psi = PI - theta;
  }
  const float sin_psi = std::sin(psi);
  const float speed = length_of(v);
  // A path along the post's line or a ball without speed has no way back to the contact.
  if (sin_psi == 0.0f || speed == 0.0f) return false;
  // Law of sines in the triangle of post, crossing and contact point: psi lies at the crossing,
  // beta at the contact, gamma at the post. The offset is already below reach, which keeps the
  // asin argument under 1.
  const float beta = std::asin(std::fabs(offset) * sin_psi / reach);
  const float gamma = PI - (beta + psi);
  const float back = reach * std::sin(gamma) / sin_psi / speed;
  const VECTOR_3D point = p - v * back;
  const VECTOR_3D normal = normalised_or(VECTOR_3D(point.x - post_x, 0.0f, point.z - post_z), ZERO_VECTOR);
  if (normal == ZERO_VECTOR) return false;
  goal_frame_hit.hit = 1;
  goal_frame_hit.time = t - back;
  goal_frame_hit.point = point;
  goal_frame_hit.normal = normal;
  return true;
}

// The bar runs along z, so the test is in the x-y plane. lambda is the fraction of the chord
// nearest the bar; below 0 the ball is moving away, above 1 the end of the step is the nearest
// point.
bool BALL::hit_crossbar(const BALL_BODY& start, const BALL_BODY& end, float step, float line_x) const {
  const VECTOR_3D& b = start.position;
  const VECTOR_3D chord = end.position - b;
  const float chord_squared = chord.x * chord.x + chord.y * chord.y;
  // A step that does not move in x-y cannot meet the bar.
  if (chord_squared == 0.0f) return false;
  const float lambda = ((CROSSBAR_HEIGHT - b.y) * chord.y + (line_x - b.x) * chord.x) / chord_squared;
  if (!(lambda >= 0.0f)) return false;
  const VECTOR_3D q = lambda > 1.0f ? end.position
                                    : point_on_parabola(b, start.velocity, start.acceleration, lambda * step);
  if (q.z < -POST_Z || q.z > POST_Z) return false;
  const float dx = line_x - q.x;
  const float dy = CROSSBAR_HEIGHT - q.y;
  const float distance_squared = dx * dx + dy * dy;
  if (!(distance_squared < CROSSBAR_REACH_SQUARED)) return false;
  // From the nearest point back to the edge of the reach: 0.1 m from the bar's axis gives
  // sqrt(0.0369 - 0.01), about 0.164 m.
  const float back = std::sqrt(CROSSBAR_REACH_SQUARED - distance_squared);
  const VECTOR_3D point = q - chord * (back / length_of(chord));
  const VECTOR_3D normal =
      normalised_or(VECTOR_3D(point.x - line_x, point.y - CROSSBAR_HEIGHT, 0.0f), ZERO_VECTOR);
  if (normal == ZERO_VECTOR) return false;
  goal_frame_hit.hit = 1;
  goal_frame_hit.time = ((point.x - b.x) * chord.x + (point.y - b.y) * chord.y) / chord_squared * step;
  goal_frame_hit.point = point;
  goal_frame_hit.normal = normal;
  return true;
}

// Tells bar from post by the zero in the normal: post normals have no y, bar normals no z. The
// whole speed is sent along the normal and scaled, so a level 10 m/s hit leaves a post at 7.5, or
// at 3.5 from the pad.
void BALL::resolve_goal_frame(BALL_BODY& at_contact) const {
  const VECTOR_3D& n = goal_frame_hit.normal;
  const VECTOR_3D v = at_contact.velocity;
  const float s = length_of(v);
  if (n.x == 0.0f) {
    at_contact.velocity = VECTOR_3D(0.75f * v.x, 0.75f * s * n.y, 0.75f * s * n.z);
  } else if (n.y == 0.0f) {
    // A post: the pad at its foot takes most of the speed.
    const float k = goal_frame_hit.point.y < POST_PAD_HEIGHT ? 0.35f : 0.75f;
    at_contact.velocity = VECTOR_3D(k * s * n.x, k * v.y, k * s * n.z);
  } else {
    at_contact.velocity = VECTOR_3D(0.75f * s * n.x, 0.75f * s * n.y, 0.75f * v.z);
  }
}

// Looks only at walls the end of the step lies beyond, and needs more than 0.1 m/s toward or along
// that axis. With both walls crossed, the earlier wins and wall_x_met tells resolve_wall which
// component to reverse.
bool BALL::detect_wall(const BALL_BODY& start, const BALL_BODY& end, float& time) const {
  float best = NO_WALL;
  wall_x_met = false;
  if (std::fabs(end.velocity.x) > 0.1f && (end.position.x > WALL_X || end.position.x < -WALL_X)) {
    const float wall = end.position.x > WALL_X ? WALL_X : -WALL_X;
    best = earliest_root_or_linear(start.acceleration.x * 0.5f, start.velocity.x, start.position.x - wall);
    wall_x_met = true;
  }
  if (std::fabs(end.velocity.z) > 0.1f && (end.position.z > WALL_Z || end.position.z < -WALL_Z)) {
    const float wall = end.position.z > WALL_Z ? WALL_Z : -WALL_Z;
    const float t = earliest_root_or_linear(start.acceleration.z * 0.5f, start.velocity.z, start.position.z - wall);
    if (t < best) {
      best = t;
      wall_x_met = false;
    }
  }
  if (best == NO_WALL) return false;
  time = best;
  return true;
}

void BALL::resolve_wall(BALL_BODY& at_contact) const {
  if (wall_x_met) {
    at_contact.velocity.x = -at_contact.velocity.x;
  } else {
    at_contact.velocity.z = -at_contact.velocity.z;
  }
}

// Counts outward crossings only, on the straight line between the ends. From x 49.8 to 50.2 with
// height 3.4 to 3.2, f is 0.5 and the height 3.3, above the 3.15 needed. Strict tests on both
// sides keep the divisor from being zero.
bool BALL::detect_goal_crossing(const BALL_BODY& start, const BALL_BODY& end, float dt, float& time) const {
  const VECTOR_3D& b = start.position;
  const VECTOR_3D& e = end.position;
  float line = 0.0f;
  if (b.x < GOAL_LINE_X && e.x > GOAL_LINE_X) {
    line = GOAL_LINE_X;
  } else if (b.x > -GOAL_LINE_X && e.x < -GOAL_LINE_X) {
    line = -GOAL_LINE_X;
  } else {
    return false;
  }
  const float f = (line - b.x) / (e.x - b.x);
  const float height = b.y + f * (e.y - b.y);
  const float across = b.z + f * (e.z - b.z);
  if (!(height > OVER_BAR_HEIGHT && across > -OVER_BAR_HALF_WIDTH && across < OVER_BAR_HALF_WIDTH)) return false;
  time = f * dt;
  return true;
}

// Splits the step at the crossing, so the flag is raised with the ball at the goal line and the
// rest of dt is still travelled.
void BALL::step_live(BALL_BODY& live, float dt) {
  BALL_BODY end = live;
  end.step_unless_resting(dt);
  float crossing = 0.0f;
  if (detect_goal_crossing(live, end, dt, crossing)) {
    live.step_unless_resting(crossing);
    state_flags |= BALL_OVER_BAR;
    // Rounding can leave the body a hair short of the line: one crossing per step is enough.
    dt -= crossing;
  }
  live.step_unless_resting(dt);
}
