/*
 * Holds the built-in lineout and scrum plays as two constant tables of twelve rows and turns them
 * into the shared SET_PLAY arrays. Each build function passes its rows through fill_play, which
 * resets a record, sets its header and team mask, then appends each role followed by that role's
 * runs. Until the build functions have run, the arrays hold default records: type unset, no roles
 * and every team admitted. The getters then read a play by index and refuse indices out of range,
 * so a caller can step through roles and runs until one is refused.
 */
#include "match_model/set_plays.h"

#include <cmath>
#include <cstring>

SET_PLAY lineout_plays[SET_PLAYS_PER_KIND];
SET_PLAY scrum_plays[SET_PLAYS_PER_KIND];

namespace {

// Indexed by team id. Ids 14 to 18 carry a second bit, that of the id eleven lower: 14 is 0x4008,
// bits 14 and 3, so a play restricted to a list with id 3 in it admits id 14 as well.
constexpr uint32_t team_bit_table[20] = {
    0x1,     0x2,     0x4,     0x8,     0x10,    0x20,    0x40,    0x80,    0x100,   0x200,
    0x400,   0x800,   0x1000,  0x2000,  0x4008,  0x8010,  0x10020, 0x20040, 0x40080, 0x7d21e,
};
// The highest bit in the table is 18, so bit 20 can't clash with a listed id.
constexpr uint32_t OTHER_TEAM_BIT = 1u << 20;

}  // namespace

uint32_t team_id_bits(int32_t team_id) {
  if (team_id < 0 || team_id >= 20) return OTHER_TEAM_BIT;
  return team_bit_table[team_id];
}

// The mask can admit more ids than were listed, because entries overlap: listing 14 also sets bit
// 3 and so admits team 3. An empty list gives 0, which admits nobody.
uint32_t team_mask_of(const int32_t* team_ids, int count) {
  uint32_t mask = 0;
  for (int i = 0; i < count; ++i) mask |= team_id_bits(team_ids[i]);
  return mask;
}

// Touches neither the team mask nor the roles, so it doesn't clear a record that was filled
// before.
void SET_PLAY::set_header(int32_t play_type, int32_t trigger, int32_t parameter, int32_t near_touch,
                          int32_t midfield) {
  type = play_type;
  trigger_kind = trigger;
  trigger_parameter = parameter;
  near_touch_formation = near_touch;
  midfield_formation = midfield;
}

bool SET_PLAY::admits_team(int32_t team_id) const { return (team_mask & team_id_bits(team_id)) != 0; }

// Runs attach to the newest role, so a role has to be added before its runs. The new role's run
// count isn't reset here; it is 0 only because the record started fresh.
bool SET_PLAY::add_step(int32_t role_slot) {
  if (role_count >= SET_PLAY_ROLES) return false;
  role_slots[role_count] = role_slot;
  ++role_count;
  return true;
}

bool SET_PLAY::add_run(int32_t kind, const VECTOR_3D& point, int32_t int_parameter,
                       float float_parameter) {
  // With no role yet, the index below would be -1.
  if (role_count == 0) return false;
  const int role = role_count - 1;
  if (run_counts[role] >= SET_PLAY_RUNS) return false;
  SET_PLAY_RUN& run = runs[role][run_counts[role]];
  run.kind = kind;
  run.point = point;
  run.int_parameter = int_parameter;
  run.float_parameter = float_parameter;
  ++run_counts[role];
  return true;
}

int32_t SET_PLAY::get_start_trigger(int32_t& parameter) const {
  parameter = trigger_parameter;
  return trigger_kind;
}

// The test is inclusive on both sides of the middle: a mark at z -17.25 takes the midfield table,
// one at 17.5 the near-touch table. A midfield index without a table falls through to near touch.
const FORMATION* SET_PLAY::get_formation(float mark_z) const {
  if (std::fabs(mark_z) <= MIDFIELD_HALF_WIDTH) {
    const FORMATION* midfield = get_formation_table(midfield_formation);
    if (midfield != nullptr) return midfield;
  }
  return get_formation_table(near_touch_formation);
}

// The answer -1 covers both an index outside 0-4 and a role that was never added, since unused
// slots start at -1.
int32_t SET_PLAY::get_step_kind(int i) const {
  if (i < 0 || i >= SET_PLAY_ROLES) return -1;
  return role_slots[i];
}

// Needs no check against role_count: a role never added has a run count of 0, so every run index
// is refused. On false, out keeps its old contents.
bool SET_PLAY::get_run(int role, int run, SET_PLAY_RUN& out) const {
  if (role < 0 || role >= SET_PLAY_ROLES || run < 0 || run >= run_counts[role]) return false;
  out = runs[role][run];
  return true;
}

// The record must be at least eight bytes long. Copying the bytes avoids any demand on its
// alignment or type; for a SET_PLAY the word is team_mask.
uint32_t get_second_word(const void* record) {
  uint32_t word;
  std::memcpy(&word, static_cast<const unsigned char*>(record) + 4, sizeof word);
  return word;
}

namespace {

// One play as written: header, the ids of a restricted play, then the roles and their runs.
struct RUN_DATA {
  // The fields are filled by position, so their order must match the table rows. There is no
  // height: fill_play sets y to 0.
  int32_t kind;
  float x;
  float z;
  int32_t int_parameter;
  float float_parameter;
};

struct ROLE_DATA {
  int32_t slot;
  int run_count;
  RUN_DATA runs[SET_PLAY_RUNS];
};

struct PLAY_DATA {
  int32_t type;
  int id_count;  // 0: every team
  // Unused entries are zero, and 0 is a real team id, so id_count alone marks where the list ends.
  int32_t ids[12];
  int32_t near_touch;
  int32_t midfield;
  int32_t trigger;
  int32_t trigger_parameter;
  int role_count;
  ROLE_DATA roles[SET_PLAY_ROLES];
};

void fill_play(SET_PLAY& play, const PLAY_DATA& data) {
  // Without this reset a second build would append to the old roles and keep an old team mask.
  play = SET_PLAY();
  play.set_header(data.type, data.trigger, data.trigger_parameter, data.near_touch, data.midfield);
  // An unrestricted play keeps the all-teams mask of the fresh record; a mask built from an empty
  // list would shut everyone out.
  if (data.id_count > 0) play.set_team_mask(team_mask_of(data.ids, data.id_count));
  for (int r = 0; r < data.role_count; ++r) {
    const ROLE_DATA& role = data.roles[r];
    play.add_step(role.slot);
    for (int j = 0; j < role.run_count; ++j) {
      const RUN_DATA& run = role.runs[j];
      play.add_run(run.kind, VECTOR_3D(run.x, 0.0f, run.z), run.int_parameter, run.float_parameter);
    }
  }
}

// The lineout plays name a midfield table that does not exist; a lineout mark is always near touch.
constexpr int32_t M = NO_FORMATION;

// Rows 0-7 are own-throw plays and 8-11 are against the throw; the menus rely on that split. In
// row 0, formation 29 is used, the runs start once the ball is not carried, and the role for slot
// 7 waits with parameter 0.6, then runs to the relative point x 20, z 0 with speed index 2 and
// float parameter 2.
const PLAY_DATA lineout_data[SET_PLAYS_PER_KIND] = {
    {0, 0, {}, 29, M, 2, 0, 2,
     {{7, 2, {{1, 0, 0, 0, 0.6f}, {2, 20, 0, 2, 2}}},
      {10, 2, {{1, 0, 0, 0, 0.4f}, {2, 50, 0, 2, 5}}}}},
    {0, 8, {1, 3, 5, 6, 10, 13, 15, 18}, 28, M, 2, 0, 3,
     {{8, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, -15, 2, 2}}},
      {9, 2, {{1, 0, 0, 0, 0.6f}, {2, 20, -10, 2, 2}}},
      {11, 2, {{1, 0, 0, 0, 0.6f}, {2, 20, -10, 2, 2}}}}},
    {0, 0, {}, 28, M, 2, 0, 3,
     {{0, 3, {{2, -20, -12, 2, 21}, {2, 0, -20, 1, 18}, {4, 0, 0, -1, 0}}},
      {2, 4, {{1, 0, 0, 0, 0.2f}, {2, -20, -12, 2, 21}, {2, 0, -20, 1, 17}, {4, 0, 0, -1, 0}}},
      {8, 2, {{1, 0, 0, 0, 0.7f}, {2, 20, -15, 2, 2}}}}},
    {0, 0, {}, 27, M, 2, 0, 3,
     {{8, 3, {{1, 0, 0, 0, 0.3f}, {2, 20, 20, 2, 23}, {2, 20, 0, 2, 3}}},
      {6, 2, {{1, 0, 0, 0, 0.4f}, {2, 20, 0, 2, 3}}},
      {10, 2, {{1, 0, 0, 0, 0.4f}, {2, 20, 0, 2, 3}}}}},
    {0, 0, {}, 25, M, 2, 0, 3,
     {{8, 2, {{1, 0, 0, 0, 1}, {2, 6, -6, 1, 5}}},
      {9, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -20, 2, 20}}},
      {11, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -20, 2, 20}}}}},
    {0, 0, {}, 26, M, 2, 0, 3,
     {{8, 2, {{1, 0, 0, 0, 0.9f}, {2, 9, 0, 1, 4}}},
      {9, 2, {{1, 0, 0, 0, 0.7f}, {2, 9, 0, 1, 2}}},
      {10, 2, {{1, 0, 0, 0, 0.7f}, {2, 9, 0, 1, 2}}}}},
    {0, 5, {1, 3, 5, 10, 13}, 27, M, 2, 0, 3,
     {{10, 2, {{1, 0, 0, 0, 1}, {2, 12, 0, 3, 4}}},
      {9, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -6, 3, 4}}},
      {11, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -6, 3, 4}}}}},
    {0, 12, {0, 1, 3, 4, 5, 6, 10, 12, 13, 15, 18, 19}, 25, M, 2, 0, 4,
     {{8, 2, {{1, 0, 0, 0, 1}, {2, 12, -20, 2, 20}}},
      {9, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -20, 1, 20}}},
      {11, 2, {{1, 0, 0, 0, 0.9f}, {2, 12, -20, 1, 20}}},
      {14, 2, {{1, 0, 0, 0, 0.5f}, {2, 20, 0, 2, 20}}}}},
    {1, 0, {}, 30, M, 2, 0, 3,
     {{8, 2, {{1, 0, 0, 0, 0.7f}, {3, 20, 0, 1, 15}}},
      {10, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, 0, 2, 15}}},
      {9, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, 0, 2, 15}}}}},
    {1, 0, {}, 31, M, 2, 0, 1,
     {{8, 2, {{1, 0, 0, 0, 1}, {3, 10, 10, 1, 10}}}}},
    {1, 0, {}, 32, M, 2, 0, 1,
     {{8, 2, {{1, 0, 0, 0, 1}, {3, 10, -10, 1, 10}}}}},
    {1, 0, {}, 33, M, 2, 0, 4,
     {{8, 3, {{1, 0, 0, 0, 1}, {3, 10, 0, 1, 8}, {6, 15, 8, 0, 0}}},
      {9, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, 0, 3, 15}}},
      {11, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, 0, 3, 15}}},
      {10, 2, {{1, 0, 0, 0, 0.8f}, {2, 20, 0, 3, 15}}}}},
};

// Rows 0-7 are own-feed plays that start when the catcher is slot 8, the trigger parameter. Rows
// 8-11, against the feed, have no roles, so they give a formation but no runs.
const PLAY_DATA scrum_data[SET_PLAYS_PER_KIND] = {
    {2, 5, {1, 3, 5, 10, 13}, 15, 16, 3, 8, 2,
     {{10, 1, {{2, 30, 5, 2, 4}}},
      {9, 2, {{2, 5, 12, 2, 6}, {2, 30, 3, 2, 4}}}}},
    {2, 0, {}, 17, 18, 3, 8, 3,
     {{8, 1, {{6, 15, -15, 0, 0}}},
      {12, 1, {{2, 20, -20, 2, 3}}},
      {13, 1, {{2, 20, -5, 3, 3}}}}},
    {2, 0, {}, 15, 16, 3, 8, 5,
     {{9, 1, {{2, 20, 10, 2, 3}}},
      {11, 1, {{2, 20, 10, 2, 3}}},
      {12, 1, {{2, 20, 10, 2, 3}}},
      {13, 1, {{2, 20, 10, 2, 3}}},
      {14, 1, {{2, 30, -15, 3, 3}}}}},
    {2, 0, {}, 15, 16, 3, 8, 1,
     {{9, 2, {{2, 6, 6, 2, 2}, {2, 20, 0, 2, 3}}}}},
    {2, 9, {1, 3, 5, 6, 10, 12, 13, 15, 19}, 15, 16, 3, 8, 3,
     {{10, 2, {{2, 5, -14, 2, 6}, {2, 12, -12, 2, 6}}},
      {11, 2, {{2, 5, -14, 2, 6}, {2, 12, -12, 2, 6}}},
      {14, 1, {{2, 22, -4, 3, 3}}}}},
    {2, 0, {}, 15, 16, 3, 8, 3,
     {{9, 1, {{2, 5, -15, 1, 12}}},
      {11, 1, {{2, 5, -15, 1, 12}}},
      {13, 1, {{2, 20, -5, 1, 15}}}}},
    {2, 0, {}, 17, 18, 3, 8, 3,
     {{9, 2, {{2, 8, 15, 2, 10}, {2, 10, 6, 2, 2}}},
      {11, 2, {{2, 8, -15, 2, 10}, {2, 10, 6, 2, 2}}},
      {14, 1, {{2, 20, -5, 3, 15}}}}},
    {2, 12, {0, 1, 3, 4, 5, 6, 10, 12, 13, 15, 18, 19}, 15, 16, 3, 8, 3,
     {{8, 1, {{7, 16, 0, 0, 0}}},
      {9, 1, {{2, 20, 10, 2, 10}}},
      {10, 1, {{2, 20, -12, 2, 12}}}}},
    {3, 0, {}, 19, 20, 1, 0, 0, {}},
    {3, 0, {}, 21, 22, 1, 0, 0, {}},
    {3, 0, {}, 23, 19, 1, 0, 0, {}},
    {3, 0, {}, 20, 24, 1, 0, 0, {}},
};

}  // namespace

// Fills the lineout plays; build_set_plays_b does the scrum plays. Each can be repeated, as every
// record is rebuilt from scratch.
void build_set_plays_a() {
  for (int i = 0; i < SET_PLAYS_PER_KIND; ++i) fill_play(lineout_plays[i], lineout_data[i]);
}

void build_set_plays_b() {
  for (int i = 0; i < SET_PLAYS_PER_KIND; ++i) fill_play(scrum_plays[i], scrum_data[i]);
}
