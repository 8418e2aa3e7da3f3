// The set-piece records the match resets and consults each tick: the maul's pass-back flag, the
// lineout sides and the scrum statistics. The contest, maul, scrum and
// lineout phases fill these in; until they exist nothing is ever recorded.
#pragma once
#include <cstdint>

// Raised by the maul phases when the ball is passed back out of a maul.
extern uint8_t maul_pass_back_flag;

void reset_maul_state();
void reset_lineouts();
void reset_scrum_stats();
// A team's scrums so far: the mark's gain toward the opponents' line, its put-ins and its wins.
void get_scrum_stats(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won);
