// The set-piece records the match resets: the lineout sides and the scrum statistics. The scrum
// and lineout phases fill these in; until they exist nothing is ever recorded. Also what the
// commentary reads of kicks and contests that nothing answers yet, with today's answer.
#pragma once
#include <cstdint>

void reset_lineouts();
void reset_scrum_stats();
// A team's scrums so far: the mark's gain toward the opponents' line, its put-ins and its wins.
void get_scrum_stats(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won);
// A drop kick is on its way at the posts (set by the drop kick, cleared in open play or by the score).
bool drop_goal_in_flight();
// A team's summed strength in the running contest.
int32_t contest_strength_sum(int32_t team_index);

// The scrum as the laws see it: engaged once the packs meet, and the offences the scrum phases
// note by team index (an early push, a wheel past 90 degrees). Nothing sets them until the scrum
// phases exist.
struct SCRUM_STATE {
  uint8_t engaged = 0;
  uint8_t push_pressed[2] = {};
  uint8_t turned[2] = {};
};
extern SCRUM_STATE scrum_state;
// Breaks up an engaged scrum when the referee stops it; nothing when none is engaged.
void abandon_scrum();
