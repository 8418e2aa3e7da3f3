/*
 * Sorts the opponents around the ball carrier by the side of him they stand on and answers
 * questions from that split. update must run first each tick, because the queries read only the
 * stored lists, counts and holder. Distances are measured to the ball and were computed elsewhere,
 * so the split is as fresh as the last update in open play.
 */
#include "audio/carrier_tracker.h"

#include <initializer_list>

#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

CARRIER_TRACKER carrier_tracker;

namespace {

// Squared metres, compared with ball_distance_sq without a square root: 16 stands for 4 m and 100
// for 10 m.
constexpr float BEATEN_NEAR_SQ = 16.0f;
constexpr float COVER_NEAR_SQ = 100.0f;
constexpr int32_t COVER_COUNT = 3;

// Strictly nearer the try line the carrier attacks; level counts as behind.
bool is_ahead_of(const PLAYER& carrier, const PLAYER& opponent) {
  const float x = carrier.kinematics.position.x;
  return carrier.side == 0 ? opponent.kinematics.position.x > x : opponent.kinematics.position.x < x;
}

bool any_nearer(PLAYER* const (&list)[CARRIER_TRACKER_OPPONENTS], float distance_sq) {
  for (const PLAYER* p : list) {
    if (p != nullptr && p->ball_distance_sq < distance_sq) return true;
  }
  return false;
}

bool anim_in(const PLAYER* holder, std::initializer_list<int32_t> ids) {
  if (holder == nullptr) return false;
  const int32_t anim = holder->anim_state.get_anim();
  for (int32_t id : ids) {
    if (id == anim) return true;
  }
  return false;
}

}  // namespace

void CARRIER_TRACKER::reset() { *this = CARRIER_TRACKER(); }

void CARRIER_TRACKER::update() {
  PLAYER* carrier = ball.holder;
  if (carrier == nullptr) {
    in_opponents_half = 0;
    // The holder is still set only on the first update after the ball was lost, so the reset is
    // not repeated on later ones.
    if (holder != nullptr) reset();
    return;
  }
  // Returns before the holder is stored, so outside open play the stored holder and split stay
  // together even if another player now has the ball.
  if (match.current_phase_id() != PHASE_OPEN_PLAY) return;
  holder = carrier;
  const float x = carrier->kinematics.position.x;
  in_opponents_half = (carrier->side == 0 && x > 0.0f) || (carrier->side == 1 && x < 0.0f) ? 1 : 0;
  const TEAM& opponents = carrier->get_opponents();
  int32_t ahead_found = 0;
  int32_t behind_found = 0;
  for (int32_t i = 0; i < CARRIER_TRACKER_OPPONENTS; ++i) {
    PLAYER* opponent = opponents.by_ball_distance[i];
    // Both lists are cleared at this index first, so an opponent who changed side since the last
    // tick cannot remain in the old list.
    ahead[i] = nullptr;
    behind[i] = nullptr;
    if (opponent == nullptr) continue;
    if (is_ahead_of(*carrier, *opponent)) {
      ahead[i] = opponent;
      ++ahead_found;
    } else {
      behind[i] = opponent;
      ++behind_found;
    }
  }
  ahead_count = ahead_found;
  behind_count = behind_found;
}

int32_t CARRIER_TRACKER::get_opponents_ahead() const { return holder != nullptr ? ahead_count : 0; }

bool CARRIER_TRACKER::carrier_clean_break() const {
  if (holder == nullptr || ahead_count != 0) return false;
  return !any_nearer(behind, BEATEN_NEAR_SQ) && !any_nearer(ahead, COVER_NEAR_SQ);
}

bool CARRIER_TRACKER::beaten_opponent_near() const {
  return holder == nullptr || any_nearer(behind, BEATEN_NEAR_SQ);
}

bool CARRIER_TRACKER::carrier_covered() const {
  return holder == nullptr || ahead_count > COVER_COUNT || any_nearer(ahead, COVER_NEAR_SQ);
}

bool CARRIER_TRACKER::carrier_anim_in_set_a() const {
  return anim_in(holder, {7, 9, 15, 17, 33, 35, 37, 39, 41, 55, 56, 57, 58});
}

bool CARRIER_TRACKER::carrier_anim_in_set_b() const { return anim_in(holder, {9, 57, 58}); }

bool CARRIER_TRACKER::carrier_anim_in_set_c() const { return anim_in(holder, {35, 37, 39, 41, 55, 56, 57, 58}); }
