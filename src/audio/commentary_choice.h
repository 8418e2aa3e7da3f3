// Choosing what the commentary says: analysers, one per kind of play, look at the tick's situation
// and at their tracker and build requests through the situation rules. A request is offered to the
// candidate list (the best is said after its delay), queued straight to the speaker, or kept as the
// follow-up said right after a given phrase. Topics are used once a match, some groups once too.
#pragma once
#include <cstdint>

#include "audio/commentary_request.h"

struct PLAYER;

// Refused without a group, for the group just said or being said, for a group already listed,
// below priority 97 while the ball is in-goal in open play, and when the list is full.
bool offer_commentary_candidate(const COMMENTARY_REQUEST& request, float delay);
// Queued once a match: a group below priority 64 once, a topic once; never from inside a 22 or
// in-goal, nor at the end of a half with too little time left to say it.
bool request_once(const COMMENTARY_REQUEST& request);
// Straight to the speaker's one-deep queue; a request without a group is not queued.
bool queue_commentary_request(const COMMENTARY_REQUEST& request);

// The follow-up waits for a phrase of the wait group: arming sets the group when none is set; the
// follow-up is taken from a request with a group only when it is empty and a wait group is set
// (priority 7 when the request has none).
void arm_wait_group(int32_t group);
void set_follow_up(const COMMENTARY_REQUEST& request);
void drop_follow_up();

// A new spell for the holder's team, from where the ball is; raises the new spell's event.
void start_possession_spell(const PLAYER& holder);

// Each tick in this order, after the situation is known.
void analyse_stoppage();
void analyse_contest();
void analyse_kick();
void analyse_pass();
void analyse_tackle();
void analyse_lineout();
void analyse_ball_carrier();
void analyse_match_flow();
void analyse_score();
void analyse_possession_change();
// The pulse's topic: every 30 s at most between the 22s, once the clock mark has been said.
bool offer_periodic_topic();
// The tick's last step: what the situation asks for, else a topic after a score, else the 30-s
// remark; true when something was queued or said.
bool choose_commentary();
