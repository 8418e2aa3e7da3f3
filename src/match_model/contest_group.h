// A team's ruck, maul and scrum group: the players bound into the contest and where each binds,
// their summed and averaged pushing attributes, their push and hold energies, the outcome of the
// contest and a short history for the push meter. The contest phases configure, fill, push and
// release it; the team side (which players commit, who binds next) is in contest_group.cpp too.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;
struct TEAM;

constexpr int32_t CONTEST_MEMBER_LIMIT = 8;
constexpr int32_t CONTEST_HISTORY_LENGTH = 10;
constexpr int32_t RUCK_PLACES = 7;
constexpr int32_t MAUL_PLACES = 6;

// outcome bits.
constexpr uint32_t CONTEST_PUSHING = 0x1;
constexpr uint32_t CONTEST_HOLDING = 0x2;
constexpr uint32_t CONTEST_WHEEL_POSITIVE = 0x4;
constexpr uint32_t CONTEST_WHEEL_NEGATIVE = 0x8;

// Seven clips per binding place: 0-3 the binding actions and the ruck phases read, 4 the pushing
// loop, 5 the holding loop, 6 the unbinding clip.
struct CONTEST_SLOT_RECORD {
  int32_t ids[7];
};
constexpr int32_t SLOT_PUSHING_CLIP = 4;
constexpr int32_t SLOT_HOLDING_CLIP = 5;
constexpr int32_t SLOT_UNBINDING_CLIP = 6;

extern const CONTEST_SLOT_RECORD RUCK_SLOT_RECORDS[RUCK_PLACES];
extern const CONTEST_SLOT_RECORD MAUL_SLOT_RECORDS[MAUL_PLACES];
extern const CONTEST_SLOT_RECORD LINEOUT_MAUL_SLOT_RECORDS[MAUL_PLACES];
extern const CONTEST_SLOT_RECORD DEFAULT_SLOT_RECORD;

// The six support shapes behind a contest: x along the team's direction of play, z across.
constexpr int32_t SUPPORT_SHAPE_COUNT = 6;
constexpr int32_t SUPPORT_SHAPE_POINTS = 8;
extern const float SUPPORT_SHAPES[SUPPORT_SHAPE_COUNT][SUPPORT_SHAPE_POINTS][2];

struct CONTEST_GROUP {
  uint8_t active = 0;
  int32_t member_count = 0;
  // The next binding place is slot_offset + member_count.
  int32_t slot_offset = 0;
  int32_t open_places = 0;
  // Samples of 5 x the push energy and 5 x the hold energy, every 0.1 s, for the push meter.
  float energy_history[CONTEST_HISTORY_LENGTH] = {};
  int32_t energy_write = 0;
  int32_t read_cursor = 0;
  float hold_history[CONTEST_HISTORY_LENGTH] = {};
  int32_t hold_write = 0;
  float meter_timer = 0.0f;
  // Per binding place: the offset from the contest's centre in the first member's frame (x along
  // his direction of play, z across) and the clips. Owned by whoever configures the group.
  const VECTOR_3D* bind_offsets = nullptr;
  const CONTEST_SLOT_RECORD* slot_records = nullptr;
  int32_t max_places = 0;
  // Which ball-slot player holds the ball in the group, -1 for none.
  int32_t ball_slot = -1;
  // Progress (0-1) of each player on his way to a binding place this tick.
  float joiner_values[CONTEST_MEMBER_LIMIT] = {};
  int32_t joiner_count = 0;
  // Binders running in who have not joined yet.
  int32_t binders_under_way = 0;
  // The rearmost member in his team's direction of play.
  PLAYER* key_player = nullptr;
  PLAYER* ball_slot_players[2] = {};
  PLAYER* members[CONTEST_MEMBER_LIMIT] = {};
  float member_angles[CONTEST_MEMBER_LIMIT] = {};
  float member_radii[CONTEST_MEMBER_LIMIT] = {};
  CONTEST_SLOT_RECORD member_records[CONTEST_MEMBER_LIMIT] = {};
  int32_t weight_sum = 0;
  float awareness_mean = 0.0f;
  // Sums of contest attributes 0, 1, 4, 5 and running means of 2, 3, 6, 7.
  float attr[8] = {};
  float push_energy = 1.0f;
  float hold_energy = 1.0f;
  uint8_t may_push = 0;
  uint32_t outcome = 0;
  int32_t last_wheel_bit = 0;
  float threshold = 0.0f;
  float jitter = 0.0f;
  // The lead joiner and the second joiner; lead_is_scrum_half when the lead is team slot 8.
  PLAYER* lead_player = nullptr;
  PLAYER* next_lead_player = nullptr;
  uint8_t lead_is_scrum_half = 0;
  // The push direction the scrum phases give to the outcome step.
  float wheel_input = 0.0f;

  // Empty, energies full, may push; the tables and the maximum stay.
  void reset();
  // Reset, and no longer active.
  void reset_and_detach();
  bool is_member(const PLAYER* p) const;
  // The members' positions widened by 1 m along and 0.5 m across; with nobody bound the smallest
  // values are 10000 and the largest -10000.
  void get_extent(float& min_x, float& max_x, float& min_z, float& max_z) const;
  // The next binding place's offset, mirrored when the first member plays on side 1; false when
  // every place is taken.
  bool get_next_bind_offset(VECTOR_3D& out) const;
  const CONTEST_SLOT_RECORD* get_next_bind_params() const;
  VECTOR_3D get_base_offset() const;
  void open_next_rank();
  void bind_player_front(PLAYER& p);
  void bind_player_slot1(PLAYER& p);
  void bind_player_slot2(PLAYER& p);
  // Binds a member at the offset with the clips; refused once eight are bound.
  void add_member(PLAYER& p, const VECTOR_3D& offset, const CONTEST_SLOT_RECORD& record);
  bool ball_player_holds_ball() const;
  // The member's pushing loop while pushing, else his holding loop; the member count for anyone
  // else.
  int32_t get_member_push_anim(const PLAYER* p) const;
  VECTOR_3D get_key_player_position() const;
  bool is_key_player_ahead_of_ball() const;
  void update_outcome(float wheel);
  // One tick of the push model; true while the group pushes or wheels.
  bool update_push(float& drive, float& hold, float& wheel, int32_t bound_players, float boost);
  void bind_members();
  void place_members_around(const VECTOR_3D& centre, float angle, float heading);
  void shift_members_along(float d);
  void load_default_slot_record();
  PLAYER* get_receiver() const;
  void release_members();
  // A binding player's progress this tick; kept only outside the forming maul, and never past
  // eight values.
  void queue_joiner(float value);
  void draw_push_meter();

 private:
  void add_member_at(PLAYER& p, int32_t entry, int32_t offset_change);
  void draw_new_threshold();
  int32_t mirror_sign() const;
};

// The address of element i of an array of 32-bit integers.
inline int32_t* array_element(int32_t* array, int32_t i) { return array + i; }
