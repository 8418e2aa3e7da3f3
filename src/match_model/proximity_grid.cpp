/*
 * Files the players and officials into a grid of staggered cells and lists the pairs near enough
 * to touch, so that contact code need not test everybody against everybody. The grid must be
 * cleared once before use, which also finds the cells of the goal posts. Each update then empties
 * the cells used last time, files everyone again and builds the pairs and the lists of people near
 * each post. The record of occupied cells drives both the pairing and the next emptying. Someone
 * who leaves the contacts loses PERSON_COLLIDES and waits in a queue until the flag is restored.
 */
#include "match_model/proximity_grid.h"

#include <cmath>

#include "match_model/ball_services_seam.h"
#include "match_model/player.h"
#include "match_model/team.h"

PROXIMITY_GRID proximity_grid;

namespace {

constexpr float CELL_SIZE = 4.0f;
constexpr float ROW_ORIGIN = 34.5f;
constexpr float COLUMN_ORIGIN = 62.0f;
constexpr float ODD_ROW_SHIFT = 2.0f;
constexpr float SLOW_SPEED = 1.5f;
constexpr int32_t OFFICIALS = 3;

// nearest(v) + 1 kept in [0, last]; ties go to the even integer. Off-grid and non-finite points
// fall in the edge cells.
int32_t grid_index(float v, int32_t last) {
  const float n = std::nearbyint(v);
  if (!(n >= 0.0f)) return 0;
  // Compared before the conversion, since a float too large for the integer must not be cast.
  // Below the limit, 2.4 rounds to 2 and gives index 3.
  if (n >= static_cast<float>(last)) return last;
  return static_cast<int32_t>(n) + 1;
}

bool collides(const PERSON* p) { return (p->flags & PERSON_COLLIDES) != 0; }

// Relies on the directions being numbered so that opposite ones add up to GRID_DIRECTIONS - 1;
// renumbering them would break the marks in build_pairs.
int32_t opposite(int32_t direction) { return GRID_DIRECTIONS - 1 - direction; }

}  // namespace

// The row has to be found first, because its parity decides the shift used for the column.
void PROXIMITY_GRID::cell_of(float x, float z, int32_t& i, int32_t& j) {
  j = grid_index((z + ROW_ORIGIN) / CELL_SIZE, GRID_ROWS - 1);
  const float shift = (j & 1) != 0 ? ODD_ROW_SHIFT : 0.0f;
  i = grid_index((x + COLUMN_ORIGIN + shift) / CELL_SIZE, GRID_COLUMNS - 1);
}

// From cell (5, 3) the lower pair is (4, 2) and (5, 2); from (5, 4) it is (5, 3) and (6, 3). The
// outputs are written even when the result is false, so they may be used as cell indices only
// after a true answer.
bool PROXIMITY_GRID::neighbour_of(int32_t i, int32_t j, int32_t direction, int32_t& ni, int32_t& nj) {
  // Odd rows sit 2 m toward -x, so their neighbours above and below are the cells i - 1 and i;
  // an even row's are i and i + 1.
  const int32_t left_of_other_row = (j & 1) != 0 ? i - 1 : i;
  switch (direction) {
    case GRID_LOWER_LEFT:
      ni = left_of_other_row;
      nj = j - 1;
      break;
    case GRID_LOWER_RIGHT:
      ni = left_of_other_row + 1;
      nj = j - 1;
      break;
    case GRID_LEFT:
      ni = i - 1;
      nj = j;
      break;
    case GRID_RIGHT:
      ni = i + 1;
      nj = j;
      break;
    case GRID_UPPER_LEFT:
      ni = left_of_other_row;
      nj = j + 1;
      break;
    default:
      ni = left_of_other_row + 1;
      nj = j + 1;
      break;
  }
  return ni >= 0 && ni < GRID_COLUMNS && nj >= 0 && nj < GRID_ROWS;
}

// Post cells are worked out only here, as posts do not move. The queue of people waiting to
// re-enter is left untouched.
void PROXIMITY_GRID::clear() {
  for (GRID_CELL& cell : cells) cell = GRID_CELL{};
  occupied_count = 0;
  pair_count = 0;
  for (int32_t post = 0; post < GOAL_POSTS; ++post) {
    cell_of(GOAL_POST_X[post], GOAL_POST_Z[post], post_cell_x[post], post_cell_z[post]);
    post_list_counts[post] = 0;
  }
}

void PROXIMITY_GRID::add_to_cell(PERSON& person) {
  int32_t i = 0;
  int32_t j = 0;
  cell_of(person.kinematics.position.x, person.kinematics.position.z, i, j);
  GRID_CELL& cell = cell_at(i, j);
  // A person who finds his cell full is not filed, so he appears in no pair or post list until the
  // next update.
  if (cell.count >= GRID_CELL_CAPACITY) return;
  if (cell.count == 0 && occupied_count < GRID_PEOPLE + 1) {
    occupied_x[occupied_count] = i;
    occupied_z[occupied_count] = j;
    ++occupied_count;
  }
  cell.people[cell.count++] = &person;
}

void PROXIMITY_GRID::update() {
  // Only cells recorded as occupied are emptied, so the cost follows the number of people and not
  // the size of the grid.
  for (int32_t k = 0; k < occupied_count; ++k) {
    GRID_CELL& cell = cell_at(occupied_x[k], occupied_z[k]);
    cell.count = 0;
    for (uint8_t& done : cell.neighbour_done) done = 0;
  }
  occupied_count = 0;
  pair_count = 0;
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) {
      player.flags &= ~(PERSON_HUMAN | PERSON_SLOW);
      if (player.is_human_controlled()) player.flags |= PERSON_HUMAN;
      if (player.kinematics.speed < SLOW_SPEED) player.flags |= PERSON_SLOW;
      add_to_cell(player);
    }
  }
  for (int32_t k = 0; k < OFFICIALS; ++k) {
    PERSON* official = ball_services().official(k);
    if (official != nullptr) add_to_cell(*official);
  }
  // Both builders read the finished cells, so they must come after everyone has been filed.
  build_pairs();
  build_post_lists();
}

void PROXIMITY_GRID::append_pair(PERSON* first, PERSON* second) {
  // Both people must still collide. Once the list is full, further pairs are dropped silently.
  if (!collides(first) || !collides(second) || pair_count >= GRID_PAIR_CAPACITY) return;
  pair_first[pair_count] = first;
  pair_second[pair_count] = second;
  ++pair_count;
}

void PROXIMITY_GRID::build_pairs() {
  for (int32_t k = 0; k < occupied_count; ++k) {
    const int32_t i = occupied_x[k];
    const int32_t j = occupied_z[k];
    GRID_CELL& cell = cell_at(i, j);
    for (int32_t a = 0; a < cell.count; ++a) {
      // Starting at a + 1 keeps a person from being paired with himself and each pair from
      // appearing twice: three people give three pairs.
      for (int32_t b = a + 1; b < cell.count; ++b) append_pair(cell.people[a], cell.people[b]);
    }
    for (int32_t d = 0; d < GRID_DIRECTIONS; ++d) {
      int32_t ni = 0;
      int32_t nj = 0;
      if (cell.neighbour_done[d] != 0 || !neighbour_of(i, j, d, ni, nj)) continue;
      GRID_CELL& neighbour = cell_at(ni, nj);
      for (int32_t a = 0; a < cell.count; ++a) {
        for (int32_t b = 0; b < neighbour.count; ++b) append_pair(cell.people[a], neighbour.people[b]);
      }
      // Each pair of neighbouring cells is examined once.
      neighbour.neighbour_done[opposite(d)] = 1;
    }
  }
}

// The post's own cell is listed before its neighbours, so when the list fills up it is people from
// the surrounding cells who are left out. PERSON_COLLIDES is not tested here, unlike in
// append_pair.
void PROXIMITY_GRID::build_post_lists() {
  for (int32_t post = 0; post < GOAL_POSTS; ++post) {
    int32_t& count = post_list_counts[post];
    count = 0;
    const int32_t i = post_cell_x[post];
    const int32_t j = post_cell_z[post];
    auto list_cell = [&](const GRID_CELL& cell) {
      for (int32_t n = 0; n < cell.count && count < POST_LIST_CAPACITY; ++n) post_lists[post][count++] = cell.people[n];
    };
    list_cell(cell_at(i, j));
    for (int32_t d = 0; d < GRID_DIRECTIONS; ++d) {
      int32_t ni = 0;
      int32_t nj = 0;
      if (neighbour_of(i, j, d, ni, nj)) list_cell(cell_at(ni, nj));
    }
  }
}

// The index must be below pair_count: entries beyond it are not erased by an update and may hold
// pairs from an earlier one.
void PROXIMITY_GRID::get_pair(int32_t i, PERSON*& first, PERSON*& second) const {
  first = pair_first[i];
  second = pair_second[i];
}

void PROXIMITY_GRID::queue_reentry(PERSON& person) {
  // A leaver who is already listed is listed once, so that nobody is ever dropped and left out
  // of the contacts for the rest of the match.
  for (int32_t k = 0; k < reentry_count; ++k) {
    if (reentries[k] == &person) return;
  }
  if (reentry_count < GRID_REENTRY_CAPACITY) reentries[reentry_count++] = &person;
}

void PROXIMITY_GRID::restore_reentries() {
  for (int32_t k = 0; k < reentry_count; ++k) reentries[k]->flags |= PERSON_COLLIDES;
  reentry_count = 0;
}

// He stays filed in his cell; only the flag goes. Pairs already listed keep him until the next
// update builds them again.
void PLAYER::leave_proximity_grid() {
  proximity_grid.queue_reentry(*this);
  flags &= ~PERSON_COLLIDES;
}
