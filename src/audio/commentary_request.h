// Commentary requests: one piece of commentary as a small value (which phrase group, which
// variant, about whom, how important), the same with the time it was taken, and a candidate row
// that also waits a delay before it may be said.
#pragma once
#include <cstdint>

#include "audio/phrase_table.h"

struct PLAYER;

constexpr int32_t COMMENTARY_NO_GROUP = 0;
// The special groups of the speaker, stored only through set_group.
constexpr int32_t SAY_OTHER_PLAYER_NAME = -1;
constexpr int32_t SAY_PLAYER_NAME = -2;
constexpr int32_t SAY_HELD_REQUEST = -3;
constexpr int32_t DROP_HELD_REQUEST = -4;
constexpr int32_t COMMENTARY_NEXT_VARIANT = -1;
constexpr int32_t COMMENTARY_NO_PRIORITY = -1;
constexpr int32_t COMMENTARY_CANDIDATE_COUNT = 15;

struct COMMENTARY_REQUEST {
  int32_t group_id = COMMENTARY_NO_GROUP;
  int32_t variant_index = COMMENTARY_NEXT_VARIANT;  // -1: the next of the group's rotation
  PLAYER* player_ref = nullptr;
  PLAYER* other_player_ref = nullptr;
  int32_t priority_level = COMMENTARY_NO_PRIORITY;  // larger is more important

  void clear();
  // Sets all five, but only for a group of the table (1..850); anything else changes nothing.
  void set(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority);
  // Any value, the speaker's special groups included, without a check.
  void set_group(int32_t group) { group_id = group; }
  int32_t group() const { return group_id; }
  int32_t variant() const { return variant_index; }
  PLAYER* player() const { return player_ref; }
  void set_player(PLAYER* player) { player_ref = player; }
  PLAYER* other_player() const { return other_player_ref; }
  void set_other_player(PLAYER* player) { other_player_ref = player; }
  int32_t priority() const { return priority_level; }
  void set_priority(int32_t priority) { priority_level = priority; }
};

struct STAMPED_REQUEST : COMMENTARY_REQUEST {
  float stamp = 0.0f;  // the commentary clock when the request was taken

  void clear();
  // Nothing for no source or a source without a group. Otherwise the time is stamped, and the
  // five fields are copied when the group is at most 850 (the special groups included).
  void assign(const COMMENTARY_REQUEST* source);
  float time() const { return stamp; }
};

struct COMMENTARY_CANDIDATE : STAMPED_REQUEST {
  float delay = 0.0f;  // said only once the clock has passed time + delay

  void clear();
};

// The director's records: the last phrase said, the follow-up said right after a given phrase,
// the last candidate spoken and the candidate list. The speaker owns the current phrase.
extern STAMPED_REQUEST commentary_last_said;
extern COMMENTARY_REQUEST commentary_follow_up;
extern STAMPED_REQUEST commentary_last_spoken;
extern COMMENTARY_CANDIDATE commentary_candidates[COMMENTARY_CANDIDATE_COUNT];

// Empties all of the director's records, as every match start does.
void clear_commentary_records();
