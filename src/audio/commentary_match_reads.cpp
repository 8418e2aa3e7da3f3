/*
 * Answers the commentary's questions about kicks and contests with fixed values; only the scrum
 * answer is read live, through the match seam.
 */
#include "audio/commentary_match_reads.h"

#include "match_model/match_seam.h"

bool commentary_drop_goal_in_flight() { return false; }
int32_t commentary_contest_strength_sum(int32_t) { return 0; }
bool commentary_contest_moving_forward() { return false; }
bool commentary_contest_balanced() { return false; }
bool commentary_contest_moving_backward() { return false; }
bool commentary_scrum_engaged() { return match_seam().scrum_engaged() != 0; }
