// Made-up squads for the tests that need match teams.
#pragma once
#include <cstdint>

#include "match_model/squad.h"

// Squad slot 0 or 1 filled with 22 players of the same build and ratings.
SQUAD& fill_match_squad(int32_t slot, int32_t team_id, uint8_t rating = 70, int32_t height_cm = 180);
