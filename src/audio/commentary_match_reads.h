// What the commentary reads of set pieces that the match does not model yet. Each gives today's
// answer (none, 0) under the name the contest and kick code will answer it by once they exist.
#pragma once
#include <cstdint>

// A drop kick is on its way at the posts.
bool commentary_drop_goal_in_flight();
// A team's summed strength in the running contest.
int32_t commentary_contest_strength_sum(int32_t team_index);
// The maul's push compared with standing still.
bool commentary_contest_moving_forward();
bool commentary_contest_balanced();
bool commentary_contest_moving_backward();
// A scrum is engaged.
bool commentary_scrum_engaged();
