/*
 * Keeps a team's attacking line as an array of places in lateral order, each offset measured from
 * the neighbour nearer the pivot, so a member's place comes from summing offsets between him and
 * the pivot. The per-tick call, rebuild_around, first settles who is in the line and which index
 * is the pivot, then may shift one member across, and sends the actions last. Whatever changes the
 * pivot index must respread the offsets, because their sign in z depends on the side of the pivot.
 */
#include "match_model/back_line.h"

#include "match_model/actions_seam.h"
#include "match_model/team.h"

namespace {

constexpr float TOUCH_MARGIN_Z = 33.5f;
constexpr float LOOK_AHEAD = 1.0f;
constexpr int32_t MOST_MEMBERS_BESIDE_PIVOT = LINE_PLACES - 1;
// Indexed by 4 x across + along and holding 3 x along + 2 - across: along 1, across 0 is index 1,
// which holds 5.
constexpr int ZONE_TABLE[12] = {2, 5, 8, 11, 1, 4, 7, 10, 0, 3, 6, 9};

float horizontal_distance_sq(const PLAYER& a, const PLAYER& b) {
  const float dx = a.kinematics.position.x - b.kinematics.position.x;
  const float dz = a.kinematics.position.z - b.kinematics.position.z;
  return dx * dx + dz * dz;
}

// Which of the team's lateral order join the line: the pivot, and the free players. Only the
// commitment rules keep the free players to seven; should more be free, the seven nearest the
// pivot keep their places rather than the line running past its eight.
void choose_members(const TEAM& team, const PLAYER& pivot_player, bool (&member)[TEAM_SIZE]) {
  int32_t free_count = 0;
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    const PLAYER* r = team.lateral_order[i];
    member[i] = r == &pivot_player || (r != nullptr && r->is_free());
    if (member[i] && r != &pivot_player) ++free_count;
  }
  while (free_count > MOST_MEMBERS_BESIDE_PIVOT) {
    int32_t farthest = -1;
    // Starting below zero lets even a member at distance 0 be picked, so an index is found. On a
    // tie the later place in the lateral order goes.
    float farthest_sq = -1.0f;
    for (int32_t i = 0; i < TEAM_SIZE; ++i) {
      const PLAYER* r = team.lateral_order[i];
      if (!member[i] || r == &pivot_player) continue;
      const float d = horizontal_distance_sq(*r, pivot_player);
      if (d >= farthest_sq) {
        farthest_sq = d;
        farthest = i;
      }
    }
    member[farthest] = false;
    --free_count;
  }
}

// The player and run speed of place from go to place to; those in between move one place toward from.
void move_member(PLAYER_LINE& line, int32_t from, int32_t to) {
  PLAYER* taken = line.slots[from].player;
  // Only the player and his speed travel; offsets stay with their places. Moving from 1 to 4
  // brings the players of 2, 3 and 4 down to 1, 2 and 3.
  const float gap = line.slots[from].gap;
  if (from < to) {
    for (int32_t i = from; i < to; ++i) {
      line.slots[i].player = line.slots[i + 1].player;
      line.slots[i].gap = line.slots[i + 1].gap;
    }
  } else {
    for (int32_t i = from; i > to; --i) {
      line.slots[i].player = line.slots[i - 1].player;
      line.slots[i].gap = line.slots[i - 1].gap;
    }
  }
  line.slots[to].player = taken;
  line.slots[to].gap = gap;
}

}  // namespace

void PLAYER_LINE::clear() {
  pivot = 0;
  count = 0;
  rebuild_needed = 0;
}

void PLAYER_LINE::respread(int32_t side) {
  const float sx = side == 1 ? -step.x : step.x;
  // Places below the pivot lie toward negative z, those above toward positive z. With the default
  // step, two places above the pivot is 8 m out in z and about 4.6 m back.
  for (int32_t i = 0; i < pivot; ++i) slots[i].offset = VECTOR_3D(sx, step.y, -step.z);
  for (int32_t i = pivot + 1; i < count; ++i) slots[i].offset = VECTOR_3D(sx, step.y, step.z);
}

void PLAYER_LINE::send_line_actions() const {
  const ACTIONS_SEAM& actions = actions_seam();
  for (int32_t i = 0; i < count; ++i) {
    if (i == pivot || slots[i].player == nullptr) continue;
    // The storage ends with each turn of the loop, so nothing may hold on to the built action
    // beyond it.
    ACTION_STORAGE storage;
    PLAYER& member = *slots[i].player;
    member.push_action(*actions.build_line(&storage, &member, LINE_ACTION_PRIORITY));
  }
}

int32_t PLAYER_LINE::find_player(const PERSON* p) const {
  for (int32_t i = 0; i < count; ++i) {
    if (slots[i].player == p) return i;
  }
  return -1;
}

VECTOR_3D PLAYER_LINE::sum_offsets_from(int32_t i, int32_t& places_between) const {
  VECTOR_3D sum;
  // The pivot's own offset is left out on both sides. With the pivot at 3, place 1 sums the
  // offsets of 1 and 2 and counts two places; the pivot itself counts none.
  if (i < pivot) {
    places_between = pivot - i;
    for (int32_t k = i; k < pivot; ++k) sum += slots[k].offset;
  } else {
    places_between = i - pivot;
    for (int32_t k = pivot + 1; k <= i; ++k) sum += slots[k].offset;
  }
  return sum;
}

void BACK_LINE::clear() {
  line.clear();
  rest_point_set = 0;
}

void BACK_LINE::build(PLAYER& pivot_player) {
  line.pivot = 0;
  line.count = 0;
  line.rebuild_needed = 0;
  bool member[TEAM_SIZE];
  choose_members(*team, pivot_player, member);
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    if (!member[i]) continue;
    // The index stays inside the eight places because choose_members leaves the pivot and at most
    // seven others.
    LINE_SLOT& place = line.slots[line.count];
    place.player = team->lateral_order[i];
    place.gap = 0.0f;
    if (place.player == &pivot_player) {
      line.pivot = line.count;
      place.offset = ZERO_VECTOR;
    }
    ++line.count;
  }
  // A running set play keeps the spacing it set.
  if (!team->set_play_control.is_play_running()) line.respread(team->side);
}

void BACK_LINE::rebuild_around(PLAYER& pivot_player) {
  if (line.count == 0 || line.rebuild_needed != 0) {
    // A line built here is not checked against the touch lines until the next call.
    build(pivot_player);
  } else {
    if (line.slots[line.pivot].player != &pivot_player) {
      const int32_t i = line.find_player(&pivot_player);
      PLAYER* old_pivot = line.slots[line.pivot].player;
      // The pivot index can simply move only if the new pivot is already a member and the old one
      // is free, and so still belongs in the line.
      if (i >= 0 && old_pivot != nullptr && old_pivot->is_free()) {
        line.pivot = i;
      } else {
        build(pivot_player);
      }
      // Places between the old and the new pivot have changed sides, so their z offsets must turn
      // round.
      line.respread(team->side);
    }
    if (fits_between_touchlines()) {
      team->set_play_control.finish_play(false);
      line.respread(team->side);
    }
  }
  line.send_line_actions();
  team->defence_state = 0;
}

bool BACK_LINE::fits_between_touchlines() {
  PLAYER* pivot_player = line.get_pivot_player();
  if (pivot_player == nullptr) return false;
  VECTOR_3D ahead;
  pivot_player->predict_position(LOOK_AHEAD, ahead);
  // Summing outward from the pivot's predicted z gives the z of the outermost place. With the
  // pivot at index 3 and z -24, the default spacing reaches -36, past the margin, so one member
  // crosses and the reach becomes -32.
  float low = ahead.z;
  for (int32_t i = 0; i < line.pivot; ++i) low += line.slots[i].offset.z;
  if (low < -TOUCH_MARGIN_Z) {
    if (line.pivot == 0) return false;
    // Takes the second member out when there are at least three on this side, else the neighbour.
    // In a line of eight with the pivot at 3, the member at 1 goes to 4 and the pivot slides down
    // to 2, hence the decrement.
    const int32_t from = line.pivot >= 3 ? line.pivot - 2 : line.pivot - 1;
    const int32_t to = line.pivot + 1 < line.count - 1 ? line.pivot + 1 : line.count - 1;
    move_member(line, from, to);
    --line.pivot;
    return true;
  }
  float high = ahead.z;
  for (int32_t i = line.pivot + 1; i < line.count; ++i) high += line.slots[i].offset.z;
  if (high > TOUCH_MARGIN_Z && line.pivot != line.count - 1) {
    const int32_t from = line.pivot <= line.count - 4 ? line.pivot + 2 : line.pivot + 1;
    const int32_t to = line.pivot - 1 > 0 ? line.pivot - 1 : 0;
    move_member(line, from, to);
    ++line.pivot;
    return true;
  }
  return false;
}

void BACK_LINE::set_pitch_zone(const VECTOR_3D& point) {
  float x = point.x;
  float z = point.z;
  if (x < -50.0f) x = -50.0f;
  // The upper ends are pulled inside so that the bands stay within 0-3 and 0-2: x = 50 would give
  // band 4, while 49 gives 3.96, cut to 3.
  if (x >= 50.0f) x = 49.0f;
  if (z < -34.5f) z = -34.5f;
  if (z >= 34.5f) z = 33.5f;
  int32_t along = static_cast<int32_t>((x + 50.0f) * 4.0f / 100.0f);
  int32_t across = static_cast<int32_t>((z + 34.5f) * 3.0f / 69.0f);
  // Side 1 sees the pitch turned half round. At x = -10, z = 0 the bands are 1 and 1, zone 4 for
  // side 0; for side 1 they become 2 and 1, zone 7.
  if (team != nullptr && team->side == 1) {
    along = 3 - along;
    across = 2 - across;
  }
  tactic_zone = ZONE_TABLE[4 * across + along];
}
