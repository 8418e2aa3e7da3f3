// Scripted lineout and scrum moves: which formation the team takes, which teams may use the move,
// when its runs start, and up to five roles of up to four runs each.
#pragma once
#include <cstdint>

#include "match_model/formations.h"
#include "match_model/vector_maths.h"

enum SET_PLAY_TYPE : int32_t {
  SET_PLAY_LINEOUT_OWN_THROW = 0,
  SET_PLAY_LINEOUT_AGAINST_THROW = 1,
  SET_PLAY_SCRUM_OWN_FEED = 2,
  SET_PLAY_SCRUM_AGAINST_FEED = 3,
  SET_PLAY_UNSET = 6,
};

enum SET_PLAY_TRIGGER : int32_t {
  TRIGGER_AT_ONCE = 0,
  TRIGGER_OPEN_PLAY = 1,
  TRIGGER_BALL_NOT_CARRIED = 2,
  TRIGGER_CATCHER_IS_SLOT = 3,
};

enum SET_PLAY_RUN_KIND : int32_t {
  RUN_WAIT = 1,
  RUN_TO_RELATIVE_POINT = 2,
  RUN_TO_STORED_POINT = 3,
  RUN_HOLD = 4,
  RUN_KICK_28 = 6,
  RUN_KICK_30 = 7,
};

struct SET_PLAY_RUN {
  int32_t kind = 0;
  VECTOR_3D point;
  int32_t int_parameter = 0;
  float float_parameter = 0.0f;
};
static_assert(sizeof(SET_PLAY_RUN) == 24);

constexpr int SET_PLAY_ROLES = 5;
constexpr int SET_PLAY_RUNS = 4;
constexpr int SET_PLAYS_PER_KIND = 12;
// A formation index naming no table; the near-touch table stands in.
constexpr int32_t NO_FORMATION = -1;
// Mark within this distance of the middle across: the midfield formation.
constexpr float MIDFIELD_HALF_WIDTH = 17.25f;
constexpr uint32_t ALL_TEAMS_MASK = 0xffffffffu;

struct SET_PLAY {
  int32_t type = SET_PLAY_UNSET;
  uint32_t team_mask = ALL_TEAMS_MASK;
  int32_t trigger_kind = TRIGGER_AT_ONCE;
  int32_t trigger_parameter = 0;
  int32_t near_touch_formation = 0;
  int32_t midfield_formation = 0;
  uint8_t role_count = 0;
  int32_t role_slots[SET_PLAY_ROLES] = {-1, -1, -1, -1, -1};
  uint8_t run_counts[SET_PLAY_ROLES] = {};
  SET_PLAY_RUN runs[SET_PLAY_ROLES][SET_PLAY_RUNS];

  void set_header(int32_t play_type, int32_t trigger, int32_t parameter, int32_t near_touch,
                  int32_t midfield);
  void set_team_mask(uint32_t mask) { team_mask = mask; }
  uint32_t get_team_mask() const { return team_mask; }
  // True when the mask shares a bit with the team id's entry.
  bool admits_team(int32_t team_id) const;
  // False (nothing stored) past five roles.
  bool add_step(int32_t role_slot);
  // Appends to the last added role; false past four runs or before any role.
  bool add_run(int32_t kind, const VECTOR_3D& point, int32_t int_parameter, float float_parameter);
  int32_t get_start_trigger(int32_t& parameter) const;
  const FORMATION* get_formation(float mark_z) const;
  uint8_t get_step_count() const { return role_count; }
  int32_t get_step_kind(int i) const;
  bool get_run(int role, int run, SET_PLAY_RUN& out) const;
};

extern SET_PLAY lineout_plays[SET_PLAYS_PER_KIND];
extern SET_PLAY scrum_plays[SET_PLAYS_PER_KIND];

// The team-id bit table: one or two bits for ids 0-19; any other id (the training team's 20
// included) has a bit of its own that only unrestricted plays hold.
uint32_t team_id_bits(int32_t team_id);
// Bitwise OR of the entries of the listed ids.
uint32_t team_mask_of(const int32_t* team_ids, int count);

void build_set_plays_a();
void build_set_plays_b();

// The second 32-bit word of a record.
uint32_t get_second_word(const void* record);
