// The team's formation state, where each formation slot stands on the pitch (mirrored by side,
// pulled in near the touchlines and dead-ball lines), the placements at once and the group orders.
#include <algorithm>
#include <cmath>

#include "match_model/actions_seam.h"
#include "match_model/ball_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float LINE_X_LIMIT = 49.5f;

// Only the part beyond the bound is scaled, so places do not jump at the bound itself: with bound
// 30, 34 becomes 30 + 4 * SQUEEZE_FACTOR, and -34 the negative of that.
float squeezed(float v, int32_t bound) {
  const float b = static_cast<float>(bound);
  if (v > b) return b + (v - b) * SQUEEZE_FACTOR;
  if (v < -b) return -b + (v + b) * SQUEEZE_FACTOR;
  return v;
}

// Table offsets have negative x toward the team's own line. This factor turns them into pitch x,
// since side 1 plays toward negative x.
float play_direction(const TEAM& team) { return team.side == 1 ? -1.0f : 1.0f; }

// The order is built in storage that ends with this call. A null order is dropped and the player
// gets nothing new.
void offer_run_to(PLAYER& p, int32_t priority, const VECTOR_3D& target, float speed, const VECTOR_3D& facing) {
  ACTION_STORAGE storage;
  const PLAYER_ACTION* order = actions_seam().build_run_to(storage.bytes, &p, priority, target, speed, facing);
  if (order != nullptr) p.push_action(*order);
}

// An index out of range takes the nearest class: -1 reads class 0 and 7 reads class 3.
float speed_of_class(const PLAYER& p, int32_t c) { return p.speed_class[std::clamp(c, 0, 3)]; }

}  // namespace

// Call this before set_formation_slot and defer_squeeze_to_backs, because it resets the slot map
// and both squeeze flags. The table is kept by pointer and must outlive its use; with a null table
// the getters return the base alone.
void TEAM::set_formation(const FORMATION* table, const VECTOR_3D& base, uint8_t mirror) {
  formation = table;
  formation_base_x = base.x;
  formation_base_z = base.z;
  formation_mirror = mirror;
  touchline_squeeze = 1;
  squeeze_after_scrum_half = 0;
  for (int s = 0; s < TEAM_SIZE; ++s) formation_slot_map[s] = static_cast<uint8_t>(s);
}

// Changes one player's entry and nobody else's, so a swap takes two calls. Until the second, two
// players share a slot and find_player_by_formation_slot returns the lower one.
void TEAM::set_formation_slot(int32_t player_slot, int32_t formation_slot) {
  if (player_slot < 0 || player_slot >= TEAM_SIZE || formation_slot < 0 || formation_slot >= TEAM_SIZE) return;
  formation_slot_map[player_slot] = static_cast<uint8_t>(formation_slot);
}

PLAYER* TEAM::find_player_by_formation_slot(int32_t formation_slot) {
  for (int s = 0; s < TEAM_SIZE; ++s) {
    if (formation_slot_map[s] == formation_slot) return &players[s];
  }
  return nullptr;
}

// Turns the squeeze off for any reader until place_in_formation has placed the scrum-half and
// turns it on again.
void TEAM::defer_squeeze_to_backs() {
  touchline_squeeze = 0;
  squeeze_after_scrum_half = 1;
}

// A null base means the stored one. The squeeze comes last because its bound is a pitch
// coordinate, not an offset: offset -10 with base 20 gives 10 for side 0 and 30 for side 1 before
// squeezing.
float TEAM::get_formation_x(int32_t slot, const float* base) const {
  if (formation == nullptr) return base != nullptr ? *base : formation_base_x;
  float v = formation->get_x(formation_slot_map[slot]) * play_direction(*this);
  v += base != nullptr ? *base : formation_base_x;
  return touchline_squeeze != 0 ? squeezed(v, SQUEEZE_BOUND_X) : v;
}

float TEAM::get_formation_z(int32_t slot, const float* base) const {
  if (formation == nullptr) return base != nullptr ? *base : formation_base_z;
  float v = formation->get_z(formation_slot_map[slot]);
  // Across the pitch the mirror flag decides, not the side: offset 12 with base 5 gives 17, or -7
  // when mirrored.
  if (formation_mirror != 0) v = -v;
  v += base != nullptr ? *base : formation_base_z;
  return touchline_squeeze != 0 ? squeezed(v, SQUEEZE_BOUND_Z) : v;
}

void TEAM::place_in_formation() {
  const float heading = side == 1 ? -HALF_PI : HALF_PI;
  // The order of the slots matters: the squeeze can switch on halfway, and the getters read it for
  // each player in turn.
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    p.place(VECTOR_3D(get_formation_x(s, nullptr), 0.0f, get_formation_z(s, nullptr)), heading);
    p.clear_commit_bits();
    // The pack and the scrum-half stand where the table puts them, the backs are squeezed.
    if (squeeze_after_scrum_half != 0 && s == SCRUM_HALF_SLOT) touchline_squeeze = 1;
  }
  presentation_seam().set_replay_placement_flag();
  resort_all_lists();
}

void TEAM::place_scrum_pack() {
  if (formation == nullptr) return;
  // These are the two cases where get_formation_z puts the pack on the other side of the mark. In
  // the other two it already gives the z computed below, apart from any squeeze.
  const bool move_in = (side == 1 && formation_mirror == 0) || (side == 0 && formation_mirror != 0);
  if (!move_in) return;
  for (int s = 0; s <= SCRUM_HALF_SLOT; ++s) {
    PLAYER& p = players[s];
    const float offset = formation->get_z(formation_slot_map[s]);
    VECTOR_3D at = p.kinematics.position;
    // Only z changes. For side 1 unmirrored, offset 0.612 and base 10 give 9.388, where
    // get_formation_z gives 10.612 before squeezing.
    at.z = side == 1 ? formation_base_z - offset : formation_base_z + offset;
    p.kinematics.set_position(at);
  }
}

void TEAM::place_lineout_players() {
  if (formation == nullptr) return;
  // The last formation slot in the line, not a loop count. With 7 the loop covers slots 0 to 7,
  // and leaving out slot 1 makes seven players.
  const int32_t last = formation->get_line_count();
  for (int32_t f = 0; f <= last && f < TEAM_SIZE; ++f) {
    if (f == 1) continue;  // the thrower stays where he is
    PLAYER* p = find_player_by_formation_slot(f);
    if (p == nullptr) continue;
    const float ox = formation->get_x(f);
    const float oz = formation->get_z(f);
    // Works from the raw offsets, so no squeeze is applied here.
    p->kinematics.set_position(VECTOR_3D(formation_base_x + (side == 1 ? -ox : ox), 0.0f,
                                         formation_base_z + (formation_mirror != 0 ? -oz : oz)));
  }
}

void TEAM::send_players_to_formation(int32_t speed_class_index, int32_t hold) {
  const VECTOR_3D base(formation_base_x, 0.0f, formation_base_z);
  const VECTOR_3D ball = ball_seam().position();
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    const VECTOR_3D target(get_formation_x(s, nullptr), 0.0f, get_formation_z(s, nullptr));
    const float speed = speed_of_class(p, speed_class_index);
    if (hold != 0) {
      const uint32_t rest = MOTION_REST_A | MOTION_REST_B;
      // Both rest bits must be set. A player with just one of them still gets the run order.
      if ((p.motion_flags & rest) == rest) {
        offer_idle(p, 1, 0.0f);
      } else {
        offer_run_to(p, 100, target, speed, base);
      }
    } else {
      offer_run_to(p, 100, target, speed, ball);
    }
  }
}

void TEAM::send_players_to_formation_at(const VECTOR_3D* mark) {
  const float base_x = mark != nullptr ? mark->x : formation_base_x;
  const float base_z = mark != nullptr ? mark->z : formation_base_z;
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    // Players who are not free keep what they are doing and get no order.
    if (!p.is_free()) continue;
    const VECTOR_3D target(get_formation_x(s, &base_x), 0.0f, get_formation_z(s, &base_z));
    // A point 10 m ahead in the direction of play, so he faces upfield: a target at x 5 for side 1
    // gives a facing point at x -5.
    const VECTOR_3D facing = target + VECTOR_3D(10.0f * play_direction(*this), 0.0f, 0.0f);
    offer_run_to(p, 100, target, p.speed_class[1], facing);
  }
}

void TEAM::shift_players_along(int32_t speed_class_index, float distance) {
  const VECTOR_3D ball = ball_seam().position();
  for (PLAYER& p : players) {
    if (!p.is_free()) continue;
    // Measured from where each player is now, not from the formation. A positive distance is
    // upfield for either side.
    const VECTOR_3D target = p.kinematics.position + VECTOR_3D(distance * play_direction(*this), 0.0f, 0.0f);
    offer_run_to(p, 200, target, speed_of_class(p, speed_class_index), ball);
  }
}

void TEAM::set_defensive_line(int32_t wide) {
  int32_t n = 0;
  for (int s = 0; s < FULL_BACK_SLOT; ++s) {
    if (players[s].is_free() && players[s].accepts_actions != 0) ++n;
  }
  const int32_t h = n / 2;
  const VECTOR_3D ball = ball_seam().position();
  const float bz = ball.z;
  // How many whole 6 m steps fit between the ball and z = 34.5; b is the same toward -34.5. The
  // cast drops the fraction.
  const auto a = static_cast<int32_t>((34.5f - bz) / 6.0f);
  const auto b = static_cast<int32_t>((34.5f + bz) / 6.0f);
  int32_t k = 0;
  // k is the first place handed out, in 6 m steps from the ball. With 8 players and the ball at z
  // 10, a = 4, b = 7 and h = 4, so k runs 4 to 1 and then -1 to -4, from z 34 to z -14. With no
  // room on the upper side it starts at -1.
  if (a < b) {
    k = a <= h ? (a == 0 ? -1 : a) : h;
  } else {
    k = n - std::min(h, b);
  }
  const bool near_own_line = distance_from_own_line(ball.x) < 14.0f;
  const float spacing = wide != 0 ? 3.5f : 2.0f;
  const float base_x = side == 1 ? ball.x + 6.0f : ball.x - 6.0f;

  for (int i = TEAM_SIZE - 1; i >= 0; --i) {
    PLAYER& p = *saved_lateral_order[i];
    if (!p.is_free() || p.slot == FULL_BACK_SLOT) continue;
    const bool on_line = p.current_action != nullptr && p.current_action->kind == DEFENSIVE_LINE_ACTION_KIND;
    // A player already carrying out a line order gets his place updated even while he accepts no
    // actions.
    if (p.accepts_actions == 0 && !on_line) continue;
    float z = bz + 6.0f * static_cast<float>(k);
    int32_t depth = std::abs(k);
    if (near_own_line) {
      // Near the own line each place moves 2.1 m toward the ball and one step less deep: k = 2
      // stands 9.9 m across instead of 12, at depth 1.
      z += k > 0 ? -2.1f : 2.1f;
      depth -= 1;
    }
    // The line falls back with distance from the ball: wide and at depth 3, a player stands 6 + 3
    // * 3.5 = 16.5 m behind it, before the clamp.
    float x = base_x + (side == 1 ? 1.0f : -1.0f) * static_cast<float>(depth) * spacing;
    x = std::clamp(x, -LINE_X_LIMIT, LINE_X_LIMIT);
    const VECTOR_3D place(x, 0.0f, z);
    k -= 1;
    if (k == 0) k = -1;  // the ball's own line stays empty

    const float dx = place.x - p.kinematics.position.x;
    const float dz = place.z - p.kinematics.position.z;
    // Compares squares to save the root: within 3 m of his place he uses speed class 1, farther
    // off class 2.
    const float speed = dx * dx + dz * dz <= 9.0f ? p.speed_class[1] : p.speed_class[2];
    ACTION_STORAGE storage;
    const PLAYER_ACTION* order = actions_seam().build_defensive_line(storage.bytes, &p, 100, place, speed);
    if (order != nullptr) p.push_action(*order);
  }
  chaser_selection.send_deep_cover(0);
}

void TEAM::offer_idle(PLAYER& p, int32_t priority, float wait) {
  ACTION_STORAGE storage;
  const PLAYER_ACTION* order = actions_seam().build_idle_fidget(storage.bytes, &p, priority, wait);
  if (order != nullptr) p.push_action(*order);
}

void TEAM::idle_all() {
  for (PLAYER& p : players) offer_idle(p, 1, 6.5f);
}

void TEAM::force_idle_all(float wait) {
  for (PLAYER& p : players) offer_idle(p, 1000, wait);
}

void TEAM::idle_backs() {
  // Slots 0 to 8 get no order.
  for (int s = 9; s < TEAM_SIZE; ++s) offer_idle(players[s], 100, 6.5f);
}

// With a slot outside the team nobody gets the action and all players are told to stand.
void TEAM::act_one_others_stand(int32_t slot, const PLAYER_ACTION& action) {
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    if (s == slot) {
      p.push_action(action);
      continue;
    }
    ACTION_STORAGE storage;
    const PLAYER_ACTION* stand = actions_seam().build_stand(storage.bytes, &p, 100);
    if (stand != nullptr) p.push_action(*stand);
  }
}

void TEAM::close_action_windows() {
  for (PLAYER& p : players) p.close_action_window();
}
