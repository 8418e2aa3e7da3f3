/*
 * Pushes are rebuilt from nothing on each pass: the horizontal parts are zeroed, summed over the
 * grid's pairs and then the posts, and only the finished sum decides PUSH_IN_FORCE. The two
 * steering functions read that flag and the stored vector, so they act on the last completed pass.
 * They also need the record's owner, which reset_contact_push fills in.
 */
#include "match_model/player_collisions.h"

#include <cmath>

#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"
#include "match_model/proximity_grid.h"
#include "match_model/team.h"

namespace {

// Tested on x and z separately, so the reach is a square: two people 1.4 apart on both axes, about
// 1.98 in a line, still push.
constexpr float CONTACT_REACH = 1.5f;
constexpr float PERSON_PUSH = 1.25f;
constexpr float POST_PUSH = 2.0f;
constexpr float PUSH_THRESHOLD_SQUARED = 0.0001f;
constexpr float PUSH_GAIN = 20.0f;
constexpr float TURN_RATE = 2.0f;
constexpr float TURN_DEAD_ZONE = 0.19634955f;
constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;

// The push of size strength / d away from the other point, or false when the two stand too far
// apart or on one ground point (where the push would divide by nothing).
bool push_between(const VECTOR_3D& from, float other_x, float other_z, float strength, float& px, float& pz) {
  const float dx = from.x - other_x;
  const float dz = from.z - other_z;
  if (!(std::fabs(dx) < CONTACT_REACH && std::fabs(dz) < CONTACT_REACH)) return false;
  const float d_squared = dx * dx + dz * dz;
  if (!(d_squared > 0.0f)) return false;
  // Dividing by the squared distance leaves a push of length strength / d. With strength 1.25 and
  // dx 0.5, dz 0, f is 5 and px is 2.5.
  const float f = strength / d_squared;
  px = f * dx;
  pz = f * dz;
  return true;
}

bool is_human(const PERSON* p) { return (p->flags & PERSON_HUMAN) != 0; }
bool is_slow(const PERSON* p) { return (p->flags & PERSON_SLOW) != 0; }

}  // namespace

void reset_contact_push(CONTACT_PUSH& push, PERSON& owner) {
  push.flags &= ~(PUSH_IN_FORCE | PUSH_SPARE_BIT);
  push.push = ZERO_VECTOR;
  push.owner = &owner;
}

void resolve_player_collisions() {
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) {
      player.collision_state.push.x = 0.0f;
      player.collision_state.push.z = 0.0f;
    }
  }
  for (int32_t k = 0; k < proximity_grid.pair_count; ++k) {
    PERSON* a = nullptr;
    PERSON* b = nullptr;
    proximity_grid.get_pair(k, a, b);
    float px = 0.0f;
    float pz = 0.0f;
    if (!push_between(a->kinematics.position, b->kinematics.position.x, b->kinematics.position.z, PERSON_PUSH, px,
                      pz)) {
      continue;
    }
    // Someone on the move does not shove a human-controlled player.
    if (!(is_human(b) && !is_slow(a))) {
      b->collision_state.push.x -= px;
      b->collision_state.push.z -= pz;
    }
    // Each side is judged by itself, so one of the pair may be pushed while the other is not.
    if (!(is_human(a) && !is_slow(b))) {
      a->collision_state.push.x += px;
      a->collision_state.push.z += pz;
    }
  }
  push_players_off_posts();
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) {
      CONTACT_PUSH& push = player.collision_state;
      // A single push within reach is at least about 0.59 long, so only absent or nearly
      // cancelling pushes stay under the limit of 0.01.
      const bool in_force = push.push.x * push.push.x + push.push.z * push.push.z > PUSH_THRESHOLD_SQUARED;
      push.flags = in_force ? (push.flags | PUSH_IN_FORCE) : (push.flags & ~PUSH_IN_FORCE);
    }
  }
  proximity_grid.restore_reentries();
}

void push_players_off_posts() {
  for (int32_t post = 0; post < GOAL_POSTS; ++post) {
    for (int32_t n = 0; n < proximity_grid.post_neighbour_count(post); ++n) {
      PERSON* person = proximity_grid.post_neighbour(post, n);
      float px = 0.0f;
      float pz = 0.0f;
      if (!push_between(person->kinematics.position, GOAL_POST_X[post], GOAL_POST_Z[post], POST_PUSH, px, pz)) continue;
      person->collision_state.push.x += px;
      person->collision_state.push.z += pz;
    }
  }
}

void apply_contact_push(const CONTACT_PUSH& push, VECTOR_3D& velocity) {
  if ((push.flags & PUSH_IN_FORCE) == 0 || push.owner == nullptr || !(push.owner->kinematics.speed > 0.0f)) return;
  const float dt = match_seam().frame_time();
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  const float vx = velocity.x + dt * PUSH_GAIN * push.push.x;
  const float vz = velocity.z + dt * PUSH_GAIN * push.push.z;
  const float pushed = std::sqrt(vx * vx + vz * vz);
  // A push that cancels the run exactly has no direction to keep the speed along.
  if (!(pushed > 0.0f)) return;
  // Scaling back to the old speed leaves only a change of direction. Velocity (0, 5) with push
  // (2.5, 0) and dt 0.02 becomes (1, 5), then about (0.98, 4.90).
  velocity.x = vx * speed / pushed;
  velocity.z = vz * speed / pushed;
}

bool turn_heading_toward_push(const CONTACT_PUSH& push) {
  if ((push.flags & PUSH_IN_FORCE) == 0 || push.owner == nullptr) return false;
  PERSON& person = *push.owner;
  const float error = angle_difference(std::atan2(push.push.x, push.push.z), person.animated_heading);
  if (std::fabs(error) <= TURN_DEAD_ZONE) return false;
  const float dt = match_seam().frame_time();
  float& heading = person.kinematics.heading;
  // The limit is twice one tick's turn, so the heading cannot overshoot the push. At 0.02 s it is
  // 0.08, already inside the dead zone; it matters only for ticks above about 0.049 s.
  if (error > 4.0f * dt) {
    heading += TURN_RATE * dt;
  } else if (error < -4.0f * dt) {
    heading -= TURN_RATE * dt;
  }
  heading = angle_difference(heading, 0.0f);
  float yaw = 0.0f;
  // The animated heading is the body heading plus the clip's root yaw, so it is rebuilt here to
  // show the turn in the same tick.
  animation_seam().root_yaw(yaw, person.anim_state.get_anim(), person.anim_state.get_time());
  float animated = yaw + heading;
  // An infinite angle stays infinite however many turns are taken off, and the loops would never
  // end.
  if (std::isfinite(animated)) {
    while (animated > PI) animated -= TWO_PI;
    while (animated < -PI) animated += TWO_PI;
  }
  person.animated_heading = animated;
  return true;
}
