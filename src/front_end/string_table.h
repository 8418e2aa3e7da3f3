#pragma once

// The program's texts by string id, and its name tables, in the language of the live settings
// (read at every call). Texts are Windows-1252 bytes, at most 255 of them. An id or index outside
// its table gives "".

constexpr int STRING_ID_COUNT = 356;

const char* string_text(int id);
const char* team_name(int team_id);
const char* team_long_name(int team_id);
const char* team_short_name(int team_id);
const char* position_name(int position_index);
// English only.
const char* venue_name(int venue_index);
// "12:00" for hour 0 to "21:00" for 18.
const char* kickoff_time_text(int kickoff_hour);
