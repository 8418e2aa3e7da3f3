// A team's attacking back line. While the team has the ball its free players keep a shallow V
// across the pitch round a pivot (the holder, or the player chasing a loose ball): each place a
// fixed step further back and further out than its neighbour nearer the pivot. Every member but
// the pivot is sent to his place each tick. The record also keeps the holder's pitch zone, which
// the carrier's kick choice reads, and where the last tackle came to rest, which the ruck reads.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PERSON;
struct PLAYER;
struct TEAM;

constexpr int32_t LINE_PLACES = 8;
constexpr int32_t LINE_ACTION_PRIORITY = 150;

struct LINE_SLOT {
  PLAYER* player = nullptr;
  // From the neighbouring place nearer the pivot; the pivot's own is zero.
  VECTOR_3D offset;
  // The member's running speed along the line, kept by his line action; 0 when the line is built.
  float gap = 0.0f;
};

struct PLAYER_LINE {
  // In ascending z, as the team's lateral order was at the last build.
  LINE_SLOT slots[LINE_PLACES];
  int32_t pivot = 0;
  int32_t count = 0;
  // Someone became free: the next rebuild starts from scratch.
  uint8_t rebuild_needed = 0;
  // 4 tan(-30 degrees) back (side 0), 4 m out.
  VECTOR_3D step{-2.3094011f, 0.0f, 4.0f};

  void clear();
  // Every place but the pivot's gets the step, x mirrored for side 1, z toward its own side.
  void respread(int32_t side);
  // A line action for each member but the pivot.
  void send_line_actions() const;
  // The first place holding the person, or -1.
  int32_t find_player(const PERSON* p) const;
  PLAYER* get_pivot_player() const { return count > 0 ? slots[pivot].player : nullptr; }
  float get_run_speed(int32_t i) const { return slots[i].gap; }
  void set_run_speed(int32_t i, float speed) { slots[i].gap = speed; }
  // The offsets between place i and the pivot, summed; places_between the count of them.
  VECTOR_3D sum_offsets_from(int32_t i, int32_t& places_between) const;
  // No caller gives the line a target point, so it never has one.
  bool has_target() const { return false; }
  VECTOR_3D get_target() const { return ZERO_VECTOR; }
};

struct BACK_LINE {
  TEAM* team = nullptr;
  uint8_t rest_point_set = 0;
  VECTOR_3D rest_point;
  // 0-11: 3 x the 25 m band along the pitch from the team's own line + the band across.
  int32_t tactic_zone = 0;
  PLAYER_LINE line;

  // The line emptied and the rest point forgotten.
  void clear();
  // The per-tick upkeep round the pivot: built afresh when needed, the pivot moved along when the
  // ball passed to a member, squeezed between the touch lines, every member sent to his place.
  void rebuild_around(PLAYER& pivot_player);
  // The members afresh: the pivot whatever his commitment, and the free players.
  void build(PLAYER& pivot_player);
  // Moves one member from the crowded side to the other when the line would reach within 1 m of a
  // touch line a second from now; true when one moved.
  bool fits_between_touchlines();
  void set_pitch_zone(const VECTOR_3D& point);
  int32_t get_tactic_zone() const { return tactic_zone; }
  // Where a tackled player came to rest inside the field of play; open play moves to the ruck.
  void set_rest_point(const VECTOR_3D& point) {
    rest_point = point;
    rest_point_set = 1;
  }
  bool has_rest_point() const { return rest_point_set != 0; }
  const VECTOR_3D& get_rest_point() const { return rest_point; }
};
