// The set-piece records the match resets: the lineout sides and the scrum statistics. The scrum
// and lineout phases fill these in; until they exist nothing is ever recorded.
#pragma once
#include <cstdint>

void reset_lineouts();
void reset_scrum_stats();
// A team's scrums so far: the mark's gain toward the opponents' line, its put-ins and its wins.
void get_scrum_stats(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won);
