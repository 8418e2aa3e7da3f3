/*
 * Tracks who has the ball, moves it while nobody does, and keeps the flags that describe its
 * state. Each tick update either puts it at the carrier's position or advances its flight, then
 * works out the pitch zone from the result. A gain runs hand_to and then finish_hand_over, while
 * take_from_hand and place_for_restart clear the holder and carrier after noting them as the
 * previous ones. The carrier pointer and that player's carrying flag have to change together.
 */
#include "match_model/ball.h"

#include <cmath>

#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball_services_seam.h"
#include "match_model/player.h"
#include "match_model/team.h"

BALL ball;

namespace {

const VECTOR_3D GRAVITY_VECTOR{0.0f, -GRAVITY, 0.0f};
constexpr float NEAR_GROUND_HEIGHT = 0.28f;
constexpr float FIELD_HALF_LENGTH = 50.0f;
constexpr float DEAD_BALL_LINE = 72.5f;
constexpr float TOUCH_LINE = 34.5f;
// Possession changes keep these; placements keep the first two.
constexpr uint32_t HAND_OVER_KEEPS = BALL_GAINED_FROM_PASS | BALL_OVER_BAR | BALL_JUST_LAUNCHED | BALL_AT_HAND;
constexpr uint32_t PLACEMENT_KEEPS = BALL_GAINED_FROM_PASS | BALL_JUST_LAUNCHED;

// The ball hand of the player's current clip at its current time, in his own frame.
VECTOR_3D hand_position(const PLAYER& player) {
  return player.clip_bone_offset(player.anim_state.get_anim(), BALL_HAND_BONE, player.anim_state.get_time());
}

}  // namespace

// A point exactly on a line counts as inside it. Beyond the touch line the ball is in touch at x =
// 10 but dead at x = 60, since there it is level with the in-goal area.
int32_t pitch_zone(const VECTOR_3D& point) {
  if (point.x > DEAD_BALL_LINE || point.x < -DEAD_BALL_LINE) return ZONE_DEAD;
  const bool in_goal = point.x > FIELD_HALF_LENGTH || point.x < -FIELD_HALF_LENGTH;
  if (point.z > TOUCH_LINE || point.z < -TOUCH_LINE) return in_goal ? ZONE_DEAD : ZONE_TOUCH;
  return in_goal ? ZONE_IN_GOAL : ZONE_FIELD_OF_PLAY;
}

BALL::BALL() {
  body.position = VECTOR_3D(0.0f, BALL_GROUND_HEIGHT, 0.0f);
  body.acceleration = GRAVITY_VECTOR;
  for (int32_t i = 0; i < FLIGHT_SLOTS; ++i) {
    // Unused flight slots sit at the horizon with no event.
    sample_times[i] = FLIGHT_HORIZON;
    sample_kinds[i] = FLIGHT_EVENT_NONE;
  }
  state_flags &= BALL_GAINED_FROM_PASS | BALL_JUST_LAUNCHED | BALL_AT_HAND;
}

void BALL::reset_spin_model() {
  VECTOR_3D far;
  ball_services().find_farthest_world_point(far);
  // A venue with no geometry leaves the long axis along z.
  const VECTOR_3D p = normalised_or(far, VECTOR_3D(0.0f, 0.0f, 1.0f));
  // Yaw comes from the horizontal direction, tilt from the height over the horizontal distance.
  // For the fallback direction along z both are zero and the alignment is the identity.
  const float phi = std::atan2(p.x, p.z);
  const float theta = -std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  MATRIX_3x3 turn;
  turn.set_rotation_y(phi);
  model_alignment.set(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
  model_alignment.multiply(turn);
}

void BALL::update(float dt) {
  const BALL_SERVICES_SEAM& services = ball_services();
  services.age_arrival_table();
  if (carrier != nullptr) {
    // A carried ball sits at the carrier's own position, not at his hand; place_in_carrier_hand
    // works out the hand when it is needed.
    body.position = carrier->kinematics.position;
    services.mark_arrival_table_stale();
  } else if ((state_flags & BALL_JUST_LAUNCHED) != 0) {
    // A launch partway through the tick flies only for what is left: at 0.01 into a tick of 0.03
    // it moves for 0.02. Clearing the flag gives the next tick its full length.
    advance_flight(dt - launch_time_offset);
    state_flags &= ~BALL_JUST_LAUNCHED;
  } else {
    advance_flight(dt);
  }
  zone = pitch_zone(body.position);
}

void BALL::hand_to(PLAYER& player) {
  // The old carrier loses his flag before the pointer is overwritten. The new one gets his in
  // finish_hand_over, so the two calls belong together.
  if (carrier != nullptr) carrier->flags &= ~PERSON_CARRIES_BALL;
  holder_tag = 0;
  holder = &player;
  carrier = &player;
  possession_team = player.team_index;
}

void BALL::finish_hand_over(PLAYER& player, float time_offset) {
  // The part of the tick before the gain, so that contacts made before it still count.
  advance_flight(time_offset);
  if (holder != nullptr) ball_services().record_carrier_event(time_offset, player.team_index, player.slot);
  player.flags |= PERSON_CARRIES_BALL;
  // A passed ball becomes one gained from a pass. This has to happen before the callers mask the
  // flags, as BALL_PASSED is not among those they keep.
  state_flags = (state_flags & ~BALL_GAINED_FROM_PASS) | ((state_flags & BALL_PASSED) != 0 ? BALL_GAINED_FROM_PASS : 0);
  // Taken before the ball jumps to the player's position, so it records where the ball itself was
  // gained.
  possession_point = body.position;
  body.position = player.kinematics.position;
}

void BALL::give_to_player(PLAYER& player, float time_offset) {
  hand_to(player);
  ball_services().reset_decision_counters(player);
  if (!player.is_human_controlled()) bind_controller_to(player);
  finish_hand_over(player, time_offset);
  ball_services().check_handling();
  sample_count = 0;
  state_flags &= HAND_OVER_KEEPS;
}

// Hands the ball straight to this player with no flight time to make up. Unlike give_to_player it
// notes the former holder, and it leaves controllers, decision counters and the handling check
// alone.
void BALL::release(PLAYER& player) {
  if (carrier != nullptr) {
    // Saved before hand_to overwrites all three.
    previous_holder = holder;
    previous_holder_tag = holder_tag;
    previous_carrier = carrier;
  }
  hand_to(player);
  finish_hand_over(player, 0.0f);
  sample_count = 0;
  state_flags &= HAND_OVER_KEEPS;
}

void BALL::bind_controller_to(PLAYER& player) {
  TEAM& team = player.get_team();
  int32_t attached[CONTROLLER_SLOTS];
  int32_t count = 0;
  for (int32_t slot = 0; slot < CONTROLLER_SLOTS; ++slot) {
    if (team.controller_attached[slot] != 0) attached[count++] = slot;
  }
  // With no controller attached there is nothing to bind, and the modulo below would divide by
  // zero.
  if (count == 0) return;
  int32_t chosen = -1;
  // Passes between a team's players rotate through its people.
  if (previous_holder != nullptr && previous_holder->team_index == player.team_index) {
    for (int32_t i = 0; i < count && chosen < 0; ++i) {
      // The index chosen is into the attached list, not a slot number. With slots 0, 2 and 3
      // attached, a pass from the player on 2 goes to slot 3, and one from the player on 3 wraps
      // to slot 0.
      if (team.controlled_player[attached[i]] == previous_holder) chosen = (i + 1) % count;
    }
  }
  if (chosen < 0) chosen = random_int() % count;
  ball_services().bind_controller(team, attached[chosen], player);
}

void BALL::place_for_restart(const VECTOR_3D& point) {
  if (carrier != nullptr) {
    // Moves the ball from the carrier's position to his hand first, so that release_point below
    // records the hand, unless his clip has no ball bone.
    place_in_carrier_hand();
    carrier->flags &= ~PERSON_CARRIES_BALL;
    previous_holder = holder;
    previous_holder_tag = holder_tag;
    previous_carrier = carrier;
    holder = nullptr;
    holder_tag = 0;
    carrier = nullptr;
  } else {
    // The ball was loose, so players in the middle of a catch or a receive are flagged before it
    // is moved away.
    tell_waiting_catchers();
  }
  release_point = body.position;
  body.acceleration = GRAVITY_VECTOR;
  body.velocity = ZERO_VECTOR;
  body.position = point;
  if (body.position.y < BALL_GROUND_HEIGHT) body.position.y = BALL_GROUND_HEIGHT;
  body.orientation.set_identity();
  body.set_spin(VECTOR_3D(0.0f, 1.0f, 0.0f), 0.0f);
  body.set_spin_rate(0.0f);
  // Comes after position, velocity and spin are set, so that the flight is worked out from the
  // placed ball.
  rebuild_flight();
  ball_services().record_ball_event(0.0f, body);
  state_flags &= PLACEMENT_KEEPS;
  ball_services().mark_arrival_table_stale();
}

void BALL::place_in_carrier_hand() {
  // Some clips hold no ball in the hand.
  if (carrier == nullptr || animation_seam().clip_has_no_ball_bone(carrier->anim_state.get_anim()) != 0) return;
  VECTOR_3D hand = hand_position(*carrier);
  const float heading = carrier->kinematics.heading;
  // The hand is in the carrier's own frame, so it is turned by his heading before his position is
  // added.
  hand.rotate_y(heading);
  body.position = hand + carrier->kinematics.position;
  MATRIX_3x3 turn;
  turn.set_rotation_y(heading);
  body.orientation = turn;
}

void BALL::attach_to_carrier_hand() {
  place_in_carrier_hand();
  state_flags |= BALL_AT_HAND;
}

void BALL::take_from_hand(PLAYER* launcher) {
  if (launcher != nullptr) {
    // A named launcher is recorded as the previous holder and carrier, and the ball stays where it
    // is.
    previous_holder = launcher;
    previous_carrier = launcher;
    previous_holder_tag = 0;
  } else if (carrier != nullptr) {
    // The flight starts from his hand.
    if ((state_flags & BALL_AT_HAND) == 0) attach_to_carrier_hand();
    // The flag means the ball was already put at the hand, so it was not placed a second time; it
    // is spent here.
    state_flags &= ~BALL_AT_HAND;
    carrier->flags &= ~PERSON_CARRIES_BALL;
    previous_holder = holder;
    previous_holder_tag = holder_tag;
    previous_carrier = carrier;
  } else {
    // A loose ball with no launcher changes nothing, and the earlier previous holder stays on
    // record.
    return;
  }
  holder = nullptr;
  holder_tag = 0;
  carrier = nullptr;
}

void BALL::tell_waiting_catchers() {
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) {
      if (player.current_action == nullptr) continue;
      // A catcher and a receiver are told through different flags of their link. Both teams are
      // searched, and a player with no current action is passed over.
      if (player.current_action->kind == CATCH_ACTION_KIND) player.link.set_ball_flag_b(1);
      if (player.current_action->kind == RECEIVE_PASS_ACTION_KIND) player.link.set_ball_flag_a(1);
    }
  }
}

bool BALL::is_loose_at_rest() const { return carrier == nullptr && body.is_at_rest(); }

bool BALL::is_near_ground() const {
  if (holder == nullptr) return body.position.y < NEAR_GROUND_HEIGHT;
  // While held, the body's position is the player's, so the height is read from his hand in his
  // current clip, measured in his own frame.
  return hand_position(*holder).y < NEAR_GROUND_HEIGHT;
}
