// What the other players do at a kick: everyone but the kicker idles while he shapes up, and once
// the ball is away the forwards gather round where it will come down (or the touchline or dead-ball
// line beside it) while the backs hold.
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr int32_t ORDER_PRIORITY = 100;
constexpr int32_t KICKER_WAIT_PRIORITY = 1;
constexpr float FIDGET_WAIT = 6.5f;
constexpr float FAR_FROM_LANDING = 20.0f;
constexpr float FAR_FROM_POINT = 35.0f;
constexpr float FRONT_ROW_STAND = 2.0f;
constexpr float FRONT_ROW_STRIDE = 18.0f;
constexpr float BACK_ROW_STAND = 3.0f;
constexpr float STOP_NEAR_POINT = 6.0f;
constexpr float TOUCH_LINE_Z = 34.5f;
constexpr float DEAD_BALL_X = 72.5f;
constexpr int32_t FORWARD_COUNT = 8;

float ground_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return horizontal_length(a - b); }

// The kicks during which the others are left to what they were doing.
bool is_kicking(const PLAYER_ACTION* action) {
  if (action == nullptr) return false;
  return action->kind == PUNT_ACTION_KIND || action->kind == DROP_KICK_ACTION_KIND || action->kind == KICK_OFF_ACTION_KIND;
}

void offer_stand(PLAYER& p) {
  ACTION_STORAGE storage;
  p.push_action(*actions_seam().build_stand(&storage, &p, ORDER_PRIORITY));
}

void offer_run(PLAYER& p, const VECTOR_3D& target, float speed) {
  ACTION_STORAGE storage;
  p.push_action(*actions_seam().build_run_to(&storage, &p, ORDER_PRIORITY, target, speed, *ball.get_position()));
}

void offer_fidget(PLAYER& p, int32_t priority) {
  ACTION_STORAGE storage;
  p.push_action(*actions_seam().build_idle_fidget(&storage, &p, priority, FIDGET_WAIT));
}

// A landing in touch is met on the touchline of his own side of the pitch, a dead one on the
// dead-ball line at his end.
VECTOR_3D gathering_point(const PLAYER& p, const VECTOR_3D& landing) {
  const VECTOR_3D& at = p.kinematics.position;
  switch (pitch_zone(landing)) {
    case ZONE_TOUCH:
      return VECTOR_3D(landing.x, 0.0f, at.z <= 0.0f ? -TOUCH_LINE_Z : TOUCH_LINE_Z);
    case ZONE_DEAD:
      return VECTOR_3D(at.x <= 0.0f ? -DEAD_BALL_X : DEAD_BALL_X, 0.0f, landing.z);
    default:
      return landing;
  }
}

}  // namespace

void TEAM::act_kicker_others_idle(int32_t kicker_slot_index, const PLAYER_ACTION& kick) {
  const PLAYER& kicker = players[kicker_slot_index];
  for (int32_t slot = 0; slot < TEAM_SIZE; ++slot) {
    PLAYER& p = players[slot];
    if (slot == kicker_slot_index) {
      p.push_action(kick);
      continue;
    }
    // The kicker's action as it stands when this slot is reached.
    if (!is_kicking(kicker.current_action)) offer_fidget(p, KICKER_WAIT_PRIORITY);
  }
}

void TEAM::send_players_to_kick_landing(const VECTOR_3D& landing) {
  if (ball.has_state(BALL_KICKED)) contest_loose_ball();
  for (int32_t slot = 0; slot < FORWARD_COUNT; ++slot) {
    PLAYER& p = players[slot];
    if (ground_distance(p.kinematics.position, landing) > FAR_FROM_LANDING) {
      offer_run(p, landing, p.speed_class[0]);
      continue;
    }
    const VECTOR_3D target = gathering_point(p, landing);
    const float d = ground_distance(p.kinematics.position, target);
    const bool front = slot == 0 || (slot >= 2 && slot <= 4);
    if (front) {
      if (d <= FRONT_ROW_STAND) {
        offer_stand(p);
      } else {
        offer_run(p, target, d <= FRONT_ROW_STRIDE ? p.speed_class[1] : p.speed_class[2]);
      }
    } else if (d <= BACK_ROW_STAND) {
      offer_stand(p);
    } else {
      offer_run(p, target, p.speed_class[0]);
    }
  }
  for (int32_t slot = FORWARD_COUNT; slot < TEAM_SIZE; ++slot) offer_stand(players[slot]);
}

void TEAM::send_nearest_to_point(const VECTOR_3D& point) {
  if (ball.has_state(BALL_KICKED)) contest_loose_ball();
  for (int32_t slot = 0; slot < FORWARD_COUNT; ++slot) {
    PLAYER& p = players[slot];
    const float d = ground_distance(p.kinematics.position, point);
    if (d > FAR_FROM_POINT) {
      offer_run(p, point, p.speed_class[0]);
    } else if (slot >= 3) {
      offer_fidget(p, ORDER_PRIORITY);
    } else if (d <= STOP_NEAR_POINT) {
      ACTION_STORAGE storage;
      p.push_action(*actions_seam().build_missed_tackle(&storage, &p, ORDER_PRIORITY));
    } else {
      offer_run(p, point, p.speed_class[2]);
    }
  }
  for (int32_t slot = FORWARD_COUNT; slot < TEAM_SIZE; ++slot) offer_stand(players[slot]);
}
