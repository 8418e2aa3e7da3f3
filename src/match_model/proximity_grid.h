// A coarse spatial hash over the pitch, rebuilt every tick from the 30 players and the three
// officials: it turns the question of who might be touching into a short list of candidate
// pairs, and lists the people near each goal post. Cells are 4 m squares whose odd rows are
// shifted 2 m toward -x, so that every cell touches six others.
#pragma once
#include <cstdint>

struct PERSON;

constexpr int32_t GRID_COLUMNS = 33;
constexpr int32_t GRID_ROWS = 19;
constexpr int32_t GRID_CELL_CAPACITY = 22;
// The thirty players and three officials.
constexpr int32_t GRID_PEOPLE = 33;
constexpr int32_t GRID_PAIR_CAPACITY = 528;
constexpr int32_t GRID_REENTRY_CAPACITY = GRID_PEOPLE;
constexpr int32_t GOAL_POSTS = 4;
constexpr int32_t POST_LIST_CAPACITY = 132;
// The posts in the order of their lists: (+50, +2.8), (+50, -2.8), (-50, +2.8), (-50, -2.8).
constexpr float GOAL_POST_X[GOAL_POSTS] = {50.0f, 50.0f, -50.0f, -50.0f};
constexpr float GOAL_POST_Z[GOAL_POSTS] = {2.8f, -2.8f, 2.8f, -2.8f};
static_assert(GRID_PAIR_CAPACITY >= GRID_PEOPLE * (GRID_PEOPLE - 1) / 2, "every pair of people must fit");
static_assert(GRID_REENTRY_CAPACITY >= GRID_PEOPLE, "every person may leave the contact test at once");
static_assert(POST_LIST_CAPACITY >= GRID_PEOPLE, "everyone may stand near one post");

// Directions to the six neighbours; lower and upper are the rows j - 1 and j + 1.
enum GRID_DIRECTION : int32_t {
  GRID_LOWER_LEFT = 0,
  GRID_LOWER_RIGHT = 1,
  GRID_LEFT = 2,
  GRID_RIGHT = 3,
  GRID_UPPER_LEFT = 4,
  GRID_UPPER_RIGHT = 5,
  GRID_DIRECTIONS = 6,
};

struct GRID_CELL {
  int32_t count = 0;
  PERSON* people[GRID_CELL_CAPACITY] = {};
  // The neighbour in that direction has already been paired with this cell this tick.
  uint8_t neighbour_done[GRID_DIRECTIONS] = {};
};

struct PROXIMITY_GRID {
  // Column (x) major: cell (i, j) is element i * GRID_ROWS + j.
  GRID_CELL cells[GRID_COLUMNS * GRID_ROWS];
  int32_t occupied_x[GRID_PEOPLE + 1] = {};
  int32_t occupied_z[GRID_PEOPLE + 1] = {};
  int32_t occupied_count = 0;
  // The cell of each post.
  int32_t post_cell_x[GOAL_POSTS] = {};
  int32_t post_cell_z[GOAL_POSTS] = {};
  PERSON* post_lists[GOAL_POSTS][POST_LIST_CAPACITY] = {};
  int32_t post_list_counts[GOAL_POSTS] = {};
  int32_t pair_count = 0;
  PERSON* pair_first[GRID_PAIR_CAPACITY] = {};
  PERSON* pair_second[GRID_PAIR_CAPACITY] = {};
  // People left out of the contact test until the end of the next collision pass.
  PERSON* reentries[GRID_REENTRY_CAPACITY] = {};
  int32_t reentry_count = 0;

  // Match start.
  void clear();
  // Early in every tick: bins everyone and builds the pairs and the post lists.
  void update();
  void add_to_cell(PERSON& person);
  void get_pair(int32_t i, PERSON*& first, PERSON*& second) const;
  void queue_reentry(PERSON& person);
  void restore_reentries();
  int32_t post_neighbour_count(int32_t post) const { return post_list_counts[post]; }
  PERSON* post_neighbour(int32_t post, int32_t n) const { return post_lists[post][n]; }

  // The cell of a ground point; everything off the pitch falls in the edge cells.
  static void cell_of(float x, float z, int32_t& i, int32_t& j);
  GRID_CELL& cell_at(int32_t i, int32_t j) { return cells[i * GRID_ROWS + j]; }
  const GRID_CELL& cell_at(int32_t i, int32_t j) const { return cells[i * GRID_ROWS + j]; }
  // The neighbour of cell (i, j) in a direction; false when it lies off the grid.
  static bool neighbour_of(int32_t i, int32_t j, int32_t direction, int32_t& ni, int32_t& nj);

 private:
  void append_pair(PERSON* first, PERSON* second);
  void build_pairs();
  void build_post_lists();
};

extern PROXIMITY_GRID proximity_grid;
