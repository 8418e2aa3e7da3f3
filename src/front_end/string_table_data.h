#pragma once

// The built-in text tables, generated at build time from string_table.txt. Each row holds an
// English and a French text of Windows-1252 bytes.

constexpr int STRING_TABLE_ROW_COUNT = 356;
constexpr int STRING_TABLE_TEXT_BYTES = 256;
constexpr int STRING_NAME_COUNT = STRING_TABLE_ROW_COUNT;
constexpr int TEAM_NAME_COUNT = 21;
constexpr int LONG_NAME_COUNT = 21;
constexpr int SHORT_NAME_COUNT = 21;
constexpr int POSITION_NAME_COUNT = 30;
constexpr int VENUE_NAME_COUNT = 23;
constexpr int KICKOFF_NAME_COUNT = 19;

// Row n, language l (0 English, 1 French): the text starts at byte (2n + l) * 256.
extern const char STRING_TABLE_ROWS[STRING_TABLE_ROW_COUNT][2][STRING_TABLE_TEXT_BYTES];
extern const char* const TEAM_NAME_PAIRS[TEAM_NAME_COUNT][2];
extern const char* const LONG_NAME_PAIRS[LONG_NAME_COUNT][2];
extern const char* const SHORT_NAME_PAIRS[SHORT_NAME_COUNT][2];
extern const char* const POSITION_NAME_PAIRS[POSITION_NAME_COUNT][2];
extern const char* const VENUE_NAME_PAIRS[VENUE_NAME_COUNT][2];
extern const char* const KICKOFF_NAME_PAIRS[KICKOFF_NAME_COUNT][2];
