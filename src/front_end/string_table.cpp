/*
 * Turns ids and indexes into texts. Each lookup checks its index against the table's own size,
 * then takes column 1 for French or column 0 for anything else. string_text reads the generated
 * rows directly, while the name functions share pick.
 */
#include "front_end/string_table.h"

#include "front_end/game_settings.h"
#include "front_end/string_table_data.h"

namespace {

// Anything but French reads English, so a stray language word never indexes past a pair.
int current_language() { return game_settings.language == 1 ? 1 : 0; }

// COUNT is deduced from the array passed, so a table that changes size keeps a matching range
// check.
template <int COUNT>
const char* pick(const char* const (&pairs)[COUNT][2], int index) {
  if (index < 0 || index >= COUNT) return "";
  return pairs[index][current_language()];
}

}  // namespace

static_assert(STRING_ID_COUNT == STRING_TABLE_ROW_COUNT);

const char* string_text(int id) {
  if (id < 0 || id >= STRING_TABLE_ROW_COUNT) return "";
  return STRING_TABLE_ROWS[id][current_language()];
}

const char* team_name(int team_id) { return pick(TEAM_NAME_PAIRS, team_id); }
const char* team_long_name(int team_id) { return pick(LONG_NAME_PAIRS, team_id); }
const char* team_short_name(int team_id) { return pick(SHORT_NAME_PAIRS, team_id); }
const char* position_name(int position_index) { return pick(POSITION_NAME_PAIRS, position_index); }
const char* venue_name(int venue_index) { return pick(VENUE_NAME_PAIRS, venue_index); }
const char* kickoff_time_text(int kickoff_hour) { return pick(KICKOFF_NAME_PAIRS, kickoff_hour); }
