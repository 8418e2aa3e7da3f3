// The text team sheets built into the generator, read as squads by team id, for the families that
// need the squads' names.
#pragma once
#include <cstdint>

struct SQUAD;

// False for a team id without a sheet, or a sheet that does not read.
bool read_team_sheet(int32_t team_id, SQUAD& squad);
