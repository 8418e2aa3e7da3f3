// Choosing what the commentary says: requests offered to the candidate list wait their delay and
// the best is said later; a request said once a match goes straight to the speaker's queue.
#pragma once
#include <cstdint>

#include "audio/commentary_request.h"

// Refused without a group, for the group just said or being said, for a group already listed,
// below priority 97 while the ball is in-goal in open play, and when the list is full.
bool offer_commentary_candidate(const COMMENTARY_REQUEST& request, float delay);
// Queued once a match: a group below priority 64 once, a topic once; never from inside a 22 or
// in-goal, nor at the end of a half with too little time left to say it.
bool request_once(const COMMENTARY_REQUEST& request);
