/*
 * Launches the ball, prepares kicks and keeps a forecast of the contacts ahead. Each launch runs
 * begin_launch, sets the motion and ends in finish_launch, which gives the spin and rebuilds the
 * forecast ring from the body. advance_flight then moves the live ball through the ring, taking
 * over the stored state at each contact, so play follows the forecast. Event times are seconds
 * from now and are shifted each tick, and the forecasts read the same ring. The prepared kick is a
 * separate body that these launches do not read.
 */
#include <cmath>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"

namespace {

const VECTOR_3D GRAVITY_VECTOR{0.0f, -GRAVITY, 0.0f};
const VECTOR_3D X_AXIS{1.0f, 0.0f, 0.0f};
constexpr float DRAW_RANGE = 32767.0f;
// Splits the draws into two equal halves, taking them to run from 0 to 32767.
constexpr int HALF_DRAWS = 16384;

float fraction_draw() { return static_cast<float>(random_int()) / DRAW_RANGE; }
// Negative when the draw falls in the lower half.
float random_sign() { return random_int() < HALF_DRAWS ? -1.0f : 1.0f; }

// a t^2 + b t + c = 0 for flights whose acceleration may have been cancelled by an extra push.
float largest_root_or_linear(float a, float b, float c) {
  if (a != 0.0f) return largest_nonnegative_root(a, b, c);
  // Without acceleration or speed the value never changes, so there is no crossing to time and the
  // answer is -1, as for a crossing in the past.
  if (b == 0.0f) return -1.0f;
  const float t = -c / b;
  return t >= 0.0f ? t : -1.0f;
}

// A ball already falling, or with no vertical acceleration, has its present height as apex. Rising
// at 10 from 1 m under -10, c is 1 and the apex 1 + 10 - 5 = 6 m.
float apex_of(const BALL_BODY& body) {
  const float vy = body.velocity.y;
  const float ay = body.acceleration.y;
  if (ay == 0.0f) return body.position.y;
  const float c = -vy / ay;
  return c > 0.0f ? body.position.y + vy * c + ay * c * c * 0.5f : body.position.y;
}

// The bounce's percentage of the effects volume grows with the rebound; a wild rebound is kept to
// a value the conversion can hold.
int32_t bounce_loudness(float rebound) {
  // A rebound of 0 gives 65 percent and one of 15 m/s gives 127. The negated test below also
  // catches NaN, which must not reach the integer conversion.
  const float percentage = 65.0f + 62.0f * rebound / 15.0f;
  if (!(percentage > -1.0e6f)) return -1000000;
  if (percentage > 1.0e6f) return 1000000;
  return static_cast<int32_t>(percentage);
}

// Sideways speed is plain distance over time. The added HALF_GRAVITY * t makes up for the fall
// during the flight, so the ball is at the target's height when t runs out. The shortest time
// guards the divisions against zero.
VECTOR_3D velocity_to_point(const VECTOR_3D& from, const VECTOR_3D& target, float flight_time) {
  const float t = flight_time < SHORTEST_FLIGHT_TIME ? SHORTEST_FLIGHT_TIME : flight_time;
  const VECTOR_3D d = target - from;
  return VECTOR_3D(d.x / t, d.y / t + HALF_GRAVITY * t, d.z / t);
}

// Gravity, the extra vector and a sideways pull of size curve toward (-vz, 0, vx).
VECTOR_3D curled_acceleration(float curve, float extra_x, float extra_y, float extra_z, const VECTOR_3D& v) {
  // The pull depends on direction, not speed: flying toward +x with curve 2 gives 2 toward +z. A
  // vertical flight has no side to curl to, and h of 0 would divide by zero.
  const float h = std::sqrt(v.x * v.x + v.z * v.z);
  const float across_x = h > 0.0f ? -curve * v.z / h : 0.0f;
  const float across_z = h > 0.0f ? curve * v.x / h : 0.0f;
  return VECTOR_3D(extra_x + across_x, extra_y - GRAVITY, extra_z + across_z);
}

}  // namespace

// Launches.

void BALL::launch_to_point(const VECTOR_3D& target, float flight_time, float time_offset, int32_t spin_code,
                           int32_t skill, PLAYER* launcher) {
  // Must come before the velocity is solved, which starts from body.position as the release leaves
  // it.
  begin_launch(time_offset, launcher);
  body.velocity = velocity_to_point(body.position, target, flight_time);
  finish_launch(time_offset, spin_code, skill);
}

void BALL::launch_with_velocity(const VECTOR_3D& velocity, float time_offset, int32_t spin_code, int32_t skill,
                                PLAYER* launcher) {
  begin_launch(time_offset, launcher);
  body.velocity = velocity;
  finish_launch(time_offset, spin_code, skill);
}

void BALL::launch_with_velocity_xyz(float vx, float vy, float vz, float time_offset, int32_t spin_code,
                                    int32_t skill, PLAYER* launcher) {
  launch_with_velocity(VECTOR_3D(vx, vy, vz), time_offset, spin_code, skill, launcher);
}

void BALL::launch_with_curve(float curve, float extra_x, float extra_y, float extra_z, const VECTOR_3D& velocity,
                             float time_offset, int32_t spin_code, int32_t skill, PLAYER* launcher) {
  begin_launch(time_offset, launcher);
  body.velocity = velocity;
  // Holds only until the first contact, after which the forecast goes on under plain gravity.
  body.acceleration = curled_acceleration(curve, extra_x, extra_y, extra_z, velocity);
  finish_launch(time_offset, spin_code, skill);
}

// The zone and release point are read after possession has left the hand. The marks of the
// previous flight are cleared here, before set_up_spin, which may raise BALL_LOOSE_TOUCH again for
// the new one.
void BALL::begin_launch(float time_offset, PLAYER* launcher) {
  state_flags |= BALL_JUST_LAUNCHED;
  launch_time_offset = time_offset;
  tell_waiting_catchers();
  take_from_hand(launcher);
  zone = pitch_zone(body.position);
  release_point = body.position;
  state_flags &= ~(BALL_BOUNCED | BALL_LOOSE_TOUCH | BALL_OVER_BAR);
}

// The spin comes first, because the recorded body and the forecast bounces both depend on it.
void BALL::finish_launch(float time_offset, int32_t spin_code, int32_t skill) {
  set_up_spin(spin_code, skill);
  ball_services().record_ball_event(time_offset, body);
  rebuild_flight();
  // A ball launched while loose (a knock-on, a tap) was not carried the tick before, so nothing
  // else would tell the arrival table that its flight is new.
  ball_services().mark_arrival_table_stale();
}

// Each handled code leaves exactly one of BALL_KICKED, BALL_PASSED and BALL_LOOSE_TOUCH set, and
// an unknown one changes neither flags nor spin. Skill narrows the random tilt of the axis for
// groundings, passes and kicks. The number and order of draws differ by case, so adding one shifts
// the random sequence for whatever draws next.
void BALL::set_up_spin(int32_t code, int32_t skill) {
  const float s = static_cast<float>(skill);
  auto set_flags = [this](uint32_t clear, uint32_t set) { state_flags = (state_flags & ~clear) | set; };
  auto aligned = [this](VECTOR_3D v) {
    v.transform_by(model_alignment);
    return normalised_or(v, X_AXIS);
  };
  auto set_axis = [this](const VECTOR_3D& axis, float rate) {
    body.set_spin(axis, 0.0f);
    body.set_spin_rate(rate);
  };
  // A kick's spin runs backward for a poor kicker now and then.
  auto kick_spin = [&](float base) {
    // Adds a whole number from 0 to 20, so a base of 30 gives 30 to 50. The sign draw is made only
    // for skill below 40 and reverses half of those kicks.
    float rate = base + std::floor(20.0f * fraction_draw());
    if (s < 40.0f && random_int() > HALF_DRAWS - 1) rate = -rate;
    return rate;
  };
  switch (code) {
    case SPIN_GROUNDING: {
      set_flags(BALL_KICKED | BALL_PASSED, BALL_LOOSE_TOUCH);
      // Tilt of the axis off x: skill 75 gives 0.4 either way in y and z, before scaling to unit
      // length.
      const float wobble = 0.01f * (115.0f - s);
      const float y = random_sign() * wobble;
      const float z = random_sign() * wobble;
      const float magnitude = 6.0f + 10.0f * fraction_draw();
      set_axis(normalised_or(VECTOR_3D(1.0f, y, z), X_AXIS), random_sign() * magnitude);
      break;
    }
    case SPIN_PASS:
    case SPIN_LINEOUT_THROW:
    case SPIN_SCRUM_FEED: {
      set_flags(BALL_KICKED | BALL_LOOSE_TOUCH, BALL_PASSED);
      // Skill 90 gives 0.1 against 1 along z, a nearly clean spiral; skill 10 gives 0.5.
      const float e = 0.005f * (110.0f - s);
      const float g = random_int() > HALF_DRAWS - 1 ? e : -e;
      const VECTOR_3D axis = aligned(VECTOR_3D(e, g, 1.0f));
      const float magnitude = 6.0f + 10.0f * fraction_draw();
      set_axis(axis, random_sign() * magnitude);
      break;
    }
    case SPIN_RECEIVE_PASS: {
      set_flags(BALL_KICKED | BALL_PASSED, BALL_LOOSE_TOUCH);
      const VECTOR_3D& v = body.velocity;
      // Across the flight; a ball with no flight turns about the long axis.
      const VECTOR_3D axis = normalised_or(VECTOR_3D(v.z, 0.0f, -v.x), X_AXIS);
      set_axis(axis, 4.0f + std::floor(8.0f * fraction_draw()));
      break;
    }
    case SPIN_CATCH:
    case SPIN_LINEOUT_JUMP:
      set_flags(BALL_KICKED | BALL_PASSED, BALL_LOOSE_TOUCH);
      // Keeps the axis and halves the rate the ball came in with.
      body.set_spin_rate(body.get_spin_rate() * 0.5f);
      break;
    case SPIN_KICK_28:
    case SPIN_KICK_29:
    case SPIN_KICK_30:
    case SPIN_KICK_32:
    case SPIN_KICK_33:
    case SPIN_KICK_34:
    case SPIN_KICK_31: {
      set_flags(BALL_PASSED | BALL_LOOSE_TOUCH, BALL_KICKED);
      const bool punt = code == SPIN_KICK_31;
      // At skill 80 the tilt is 0.15 for SPIN_KICK_31 and 0.2 for the other kicks.
      const float wobble = 0.005f * ((punt ? 110.0f : 120.0f) - s);
      const float m = random_sign() * wobble;
      const float o = random_sign() * wobble;
      const VECTOR_3D axis = aligned(VECTOR_3D(1.0f, m, o));
      set_axis(axis, kick_spin(punt ? 30.0f : 20.0f));
      break;
    }
    case SPIN_TACKLED:
    case SPIN_CHARGE_DOWN: {
      set_flags(BALL_KICKED | BALL_PASSED, BALL_LOOSE_TOUCH);
      // With up to 100 in y and z against 1 in x, the axis lies almost across x for nearly all
      // draws, whatever the skill.
      const float y = 100.0f * fraction_draw();
      const float z = 100.0f * fraction_draw();
      VECTOR_3D axis(1.0f, y, z);
      if (random_int() > HALF_DRAWS - 1) axis = -axis;
      set_axis(normalised_or(axis, X_AXIS), 3.0f + 6.0f * fraction_draw());
      break;
    }
    case SPIN_HAND_ON:
      set_flags(BALL_KICKED | BALL_LOOSE_TOUCH, BALL_PASSED);
      set_axis(X_AXIS, 0.0f);
      break;
    default:
      break;
  }
}

// The prepared kick.

void BALL::set_kick(float curve, float extra_x, float extra_y, float extra_z, const VECTOR_3D& velocity,
                    const VECTOR_3D& spot) {
  kick.position = spot;
  kick.velocity = velocity;
  kick.acceleration = curled_acceleration(curve, extra_x, extra_y, extra_z, velocity);
  kick_curve = curve;
  // Makes the guide be built again; otherwise the one for the previous kick would be shown.
  guide_built = 0;
}

void BALL::set_kick_to_point(const VECTOR_3D& spot, const VECTOR_3D& target, float flight_time) {
  kick_curve = 0.0f;
  kick.position = spot;
  kick.velocity = velocity_to_point(spot, target, flight_time);
  kick.acceleration = GRAVITY_VECTOR;
  guide_built = 0;
}

// Picks a point on the goal line and a height to pass it at, sets a flight time by distance, then
// solves the launch velocity that gets there under curl and the extra push.
void BALL::prepare_place_kick(float curve, float extra_x, float extra_y, float extra_z, int32_t make,
                              int32_t goal_side, int32_t skill, const VECTOR_3D& spot) {
  kick.position = spot;
  kick_curve = curve;
  const float goal_x = goal_side != 0 ? GOAL_LINE_X : -GOAL_LINE_X;
  const float s = static_cast<float>(skill);
  // At skill 50 a made kick aims up to 2.8 * 55 / 110 = 1.4 m from the middle, and a missed one
  // from 2.8 to 5.0 m. The sign drawn next picks the side.
  float aim = make != 0 ? POST_Z * (105.0f - s) * static_cast<float>(random_int()) / (DRAW_RANGE * 110.0f)
                        : POST_Z + 0.04f * (105.0f - s) * fraction_draw();
  if (random_int() % 100 > 50) aim = -aim;
  const float dx = goal_x - spot.x;
  const float dz = aim - spot.z;
  const float d_squared = dx * dx + dz * dz;
  const float d = std::sqrt(d_squared);
  float height = 0.0f;
  // Height at the goal line by distance squared: 8 m from 10 m out, 12 falling to 8 between 20 and
  // 35 m, then about 7 to 5 up to 45 m. Beyond that a made kick is held at 3.7 m, above the bar,
  // while a missed one keeps dropping.
  if (d_squared < 400.0f) {
    height = 11.0f + 0.01f * (d_squared - 400.0f);
  } else if (d_squared < 1225.0f) {
    height = 12.0f - 4.0f * (d_squared - 400.0f) / 825.0f;
  } else if (d_squared >= 2025.0f && make != 0) {
    height = 3.7f;
  } else {
    height = 9.0f - 4.0f * (d_squared - 400.0f) / 1625.0f;
  }
  const float rise = height - spot.y;
  // 30 m takes 1.8 s and 10 m takes 0.8 s.
  float t = d > 20.0f ? 0.06f * d : 0.08f * d;
  // A spot on the aim point itself still gets a flight.
  if (t < SHORTEST_FLIGHT_TIME) t = SHORTEST_FLIGHT_TIME;
  VECTOR_3D a(extra_x, extra_y - GRAVITY, extra_z);
  // First guess of the curl, as if the ball left straight toward the aim point.
  if (d > 0.0f) {
    a.x -= curve * dz / d;
    a.z += curve * dx / d;
  }
  const float half_t_squared = t * t * 0.5f;
  // Solved once: the rounds below change only x and z of the acceleration, so the height at time t
  // stays right.
  VECTOR_3D v(0.0f, (rise - a.y * half_t_squared) / t, 0.0f);
  // The aim may never settle under strong curl or wind: the last round is kept.
  for (int32_t round = 0; round < PLACE_KICK_AIM_ROUNDS; ++round) {
    // The velocity depends on the curl and the curl on the velocity's direction, so each round
    // solves one from the other and stops within 0.1 m of the aim on both axes. v and a always
    // come from the same round.
    v.x = (dx - a.x * half_t_squared) / t;
    v.z = (dz - a.z * half_t_squared) / t;
    const VECTOR_3D pulled = curled_acceleration(curve, extra_x, extra_y, extra_z, v);
    a.x = pulled.x;
    a.z = pulled.z;
    const VECTOR_3D reached = point_on_parabola(spot, v, a, t);
    if (std::fabs(reached.x - goal_x) < 0.1f && std::fabs(reached.z - aim) < 0.1f) break;
  }
  kick.velocity = v;
  kick.acceleration = a;
  guide_built = 0;
}

VECTOR_3D BALL::predict_kick_point(float t) const {
  return point_on_parabola(kick.position, kick.velocity, kick.acceleration, t);
}

// Along the straight launch direction, without gravity or curl.
VECTOR_3D BALL::kick_point_along(float s) const { return kick.position + kick.velocity * s; }

float BALL::kick_apex_height() const { return apex_of(kick); }

float BALL::kick_flight_time() const {
  return largest_root_or_linear(kick.acceleration.y * 0.5f, kick.velocity.y, kick.position.y - BALL_GROUND_HEIGHT);
}

// The ring.

void BALL::rebuild_flight() {
  sample_count = 0;
  sample_start = 0;
  sample_times[0] = 0.0f;
  samples[0] = body;
  float elapsed = 0.0f;
  int32_t slot = 0;
  do {
    // Goes in as the time left and comes back as the time to the contact. A step without one uses
    // up the rest of the horizon, which ends the loop.
    float used = FLIGHT_HORIZON - elapsed;
    const int32_t event_slot = slot;
    const int32_t kind = predict_next_event(samples[slot], used);
    if (kind != FLIGHT_EVENT_NONE) {
      sample_times[slot] = elapsed + used;
      // A curled kick curls only until its first contact.
      samples[slot].acceleration = GRAVITY_VECTOR;
      slot = (slot + 1) % FLIGHT_SLOTS;
      // The state just after the contact starts the next search, in the next slot. The slot behind
      // it keeps the event, which is why the kind is written to event_slot and not to slot.
      samples[slot] = samples[event_slot];
      ++sample_count;
    }
    sample_kinds[event_slot] = kind;
    elapsed += used;
  } while (elapsed < FLIGHT_HORIZON && sample_count < FLIGHT_EVENT_LIMIT && !samples[slot].is_at_rest());
  // Left-over slots are blanked because landing_point scans the whole ring and would otherwise
  // find a bounce of an earlier flight.
  for (int32_t i = sample_count; i < FLIGHT_SLOTS; ++i) {
    sample_times[i] = FLIGHT_HORIZON;
    sample_kinds[i] = FLIGHT_EVENT_NONE;
  }
}

// Extends the forecast from its last event once time has moved on. It works only with at least
// FLIGHT_EVENT_LIMIT - 1 events held and the last one inside the horizon. New events inherit plain
// gravity from that last event.
void BALL::top_up_flight() {
  if (sample_count < FLIGHT_EVENT_LIMIT - 1) return;
  int32_t last = last_event_slot();
  float end = sample_times[last];
  if (!(end < FLIGHT_HORIZON)) return;
  while (sample_count < FLIGHT_EVENT_LIMIT && !samples[last].is_at_rest()) {
    const int32_t next = (last + 1) % FLIGHT_SLOTS;
    samples[next] = samples[last];
    float used = FLIGHT_HORIZON - end;
    const int32_t kind = predict_next_event(samples[next], used);
    sample_kinds[next] = kind;
    if (kind != FLIGHT_EVENT_NONE) {
      sample_times[next] = end + used;
      last = next;
      ++sample_count;
    } else {
      // Fills the slot without counting it, so it is not taken for an event.
      sample_times[next] = FLIGHT_HORIZON;
    }
    end += used;
    if (end >= FLIGHT_HORIZON) break;
  }
}

// slot must be sample_start, since the ring's start moves on by one at the end. The body takes the
// state after the contact first, so the bounce sound below is scaled by the rebound speed and not
// by the speed of the fall.
void BALL::pass_event(int32_t slot) {
  const float t = sample_times[slot];
  body = samples[slot];
  const BALL_SERVICES_SEAM& services = ball_services();
  services.record_ball_event(t, body);
  services.mark_arrival_table_stale();
  switch (sample_kinds[slot]) {
    case FLIGHT_EVENT_GROUND:
      state_flags |= BALL_BOUNCED;
      if (match_seam().phase_id() == OPEN_PLAY_PHASE_ID) {
        services.finish_play(0, 1);
        services.finish_play(1, 1);
      }
      services.play_effect_scaled(BOUNCE_EFFECT, bounce_loudness(body.velocity.y));
      break;
    case FLIGHT_EVENT_GOAL_FRAME:
      services.play_effect(GOAL_FRAME_EFFECT);
      services.commentary_raise_event(GOAL_FRAME_COMMENTARY);
      break;
    case FLIGHT_EVENT_WALL:
      services.play_effect(WALL_EFFECT);
      break;
    default:
      break;
  }
  sample_times[slot] = FLIGHT_HORIZON;
  sample_kinds[slot] = FLIGHT_EVENT_NONE;
  sample_start = (sample_start + 1) % FLIGHT_SLOTS;
  --sample_count;
}

void BALL::advance_flight(float dt) {
  // Counted before any event is handled, because pass_event moves the start and lowers the count
  // that this loop reads.
  int32_t passing = 0;
  while (passing < sample_count && sample_times[(sample_start + passing) % FLIGHT_SLOTS] <= dt) ++passing;
  float previous = 0.0f;
  for (int32_t i = 0; i < passing; ++i) {
    const float t = sample_times[sample_start];
    // Event times count from the start of the tick, so only the difference is stepped. With dt
    // 0.05 and events at 0.01 and 0.03, the steps are 0.01, 0.02 and a last 0.02.
    step_live(body, t - previous);
    // The live ball takes the forecast state, so that it and every forecast agree.
    pass_event(sample_start);
    previous = t;
  }
  if (previous < dt) step_live(body, dt - previous);
  // Makes the remaining times count from the end of this tick. top_up_flight adds to the last of
  // them, so it has to come after.
  for (int32_t i = 0; i < sample_count; ++i) sample_times[(sample_start + i) % FLIGHT_SLOTS] -= dt;
  top_up_flight();
}

// Forecasts.

float BALL::time_to_height(float h) const {
  if (carrier != nullptr || h < BALL_GROUND_HEIGHT) return 0.0f;
  // A ball rising through h passes it twice; the larger root is the way down.
  return largest_root_or_linear(body.acceleration.y * 0.5f, body.velocity.y, body.position.y - h);
}

float BALL::time_to_reach_z(float z) const {
  if (body.velocity.z == 0.0f) return LARGEST_FLOAT;
  // Leaves out any sideways acceleration, and is negative when the ball is moving away from z.
  return (z - body.position.z) / body.velocity.z;
}

float BALL::vertical_speed_at(float t) const { return body.velocity.y + body.acceleration.y * t; }

float BALL::get_apex_height() const { return carrier != nullptr ? 0.0f : apex_of(body); }

VECTOR_3D BALL::position_at(float t) const {
  if (sample_count == 0) return body.position;
  if (t <= sample_times[sample_start]) return point_on_parabola(body.position, body.velocity, body.acceleration, t);
  if (t > sample_times[last_event_slot()]) return body.position;
  int32_t found = sample_start;
  for (int32_t i = 0; i < sample_count; ++i) {
    const int32_t slot = (sample_start + i) % FLIGHT_SLOTS;
    if (sample_times[slot] < t) found = slot;
  }
  // Starts from the latest event before t. With events at 0.5 and 1.2 and t at 0.9, it follows the
  // first one's rebound for 0.4 s.
  const BALL_BODY& event = samples[found];
  return point_on_parabola(event.position, event.velocity, event.acceleration, t - sample_times[found]);
}

VECTOR_3D BALL::landing_point() const {
  if (sample_count == 0) return body.position;
  // Goes through the ring in time order, so the first ground contact found is the next one.
  // Without any, the first event of another kind stands in.
  for (int32_t i = 0; i < FLIGHT_SLOTS; ++i) {
    const int32_t slot = (sample_start + i) % FLIGHT_SLOTS;
    if (sample_kinds[slot] == FLIGHT_EVENT_GROUND) return samples[slot].position;
  }
  return samples[sample_start].position;
}

bool BALL::get_last_flight_event(float& time, VECTOR_3D& point) const {
  // time and point are left as they were when the answer is false.
  if (holder != nullptr || sample_count == FLIGHT_SLOTS) return false;
  if (sample_count > 0 && !body.is_at_rest()) {
    const int32_t slot = last_event_slot();
    time = sample_times[slot];
    point = samples[slot].position;
  } else {
    // With no event ahead, or a ball at rest, the flight ends here and now.
    time = 0.0f;
    point = body.position;
  }
  return true;
}
