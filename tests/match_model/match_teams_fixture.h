// Two match teams on full made-up squads, over the fake clip table, for the team and player tests.
#pragma once
#include <cstdint>

#include "match_model/squad.h"
#include "match_model/team.h"

// Squad slot 0 or 1 filled with 22 players of the same build and ratings.
SQUAD& fill_match_squad(int32_t slot, int32_t team_id, uint8_t rating = 70, int32_t height_cm = 180);
// The formation tables, the fake clip table, both squads, and both teams set up (sides 0 and 1).
void set_up_match_teams();
// Puts every seam this fixture may have changed back to its null implementation.
void tear_down_match_teams();
