// Two match teams on full made-up squads, over the fake clip table, for the team and player tests.
#pragma once
#include <cstdint>

#include "match_model/team.h"
#include "match_squad_fixture.h"

// The formation tables, the fake clip table, both squads, and both teams set up (sides 0 and 1).
void set_up_match_teams();
// Puts every seam this fixture may have changed back to its null implementation.
void tear_down_match_teams();
// Well away from play: a column behind the player's own dead-ball line, a slot's 4 m apart.
VECTOR_3D far_place(const PLAYER& p);
