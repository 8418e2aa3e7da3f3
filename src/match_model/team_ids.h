// Team ids run from 0 to 20, the training team last; the team files and the front end's pictures
// are both laid out by them.
#pragma once
#include <cstdint>

constexpr int32_t TEAM_ID_COUNT = 21;
