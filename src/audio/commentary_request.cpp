/*
 * Stores what was said and what may be said next, and keeps set and assign from copying in a group
 * beyond the phrase table.
 */
#include "audio/commentary_request.h"

#include "audio/commentary_director.h"

STAMPED_REQUEST commentary_last_said;
COMMENTARY_REQUEST commentary_follow_up;
STAMPED_REQUEST commentary_last_spoken;
COMMENTARY_CANDIDATE commentary_candidates[COMMENTARY_CANDIDATE_COUNT];

void COMMENTARY_REQUEST::clear() { *this = COMMENTARY_REQUEST(); }

void COMMENTARY_REQUEST::set(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority) {
  // Group 851 would index past the table, so the last group is 850.
  if (group < 1 || group > PHRASE_LAST_GROUP) return;
  group_id = group;
  variant_index = variant;
  player_ref = player;
  other_player_ref = other_player;
  priority_level = priority;
}

void STAMPED_REQUEST::clear() { *this = STAMPED_REQUEST(); }

void STAMPED_REQUEST::assign(const COMMENTARY_REQUEST* source) {
  if (source == nullptr || source->group() == COMMENTARY_NO_GROUP) return;
  // The cast copies only the request part. For a group above 850 the earlier request stays and
  // just its stamp moves on.
  if (source->group() <= PHRASE_LAST_GROUP) static_cast<COMMENTARY_REQUEST&>(*this) = *source;
  stamp = commentary_clock();
}

// The inherited clear would reset the request and its stamp but leave delay, so the row needs its
// own.
void COMMENTARY_CANDIDATE::clear() { *this = COMMENTARY_CANDIDATE(); }

void clear_commentary_records() {
  commentary_last_said.clear();
  commentary_follow_up.clear();
  commentary_last_spoken.clear();
  for (COMMENTARY_CANDIDATE& row : commentary_candidates) row.clear();
}
