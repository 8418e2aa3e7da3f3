// Team files: the binary form the program reads and writes, the text form it reads, the two team
// folders, and the start-up copy of the default teams into the user's folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_ids.h"

constexpr int32_t TEAM_FILE_MAGIC = 3976;
constexpr int32_t SQUAD_PLAYER_RECORD_SIZE = 84;
// Text lines are taken in pieces of at most this many bytes, the terminator included.
constexpr int TEAM_TEXT_LINE = 1000;
constexpr const char* DEFAULT_TEAMS_FOLDER = "data\\teams\\";
constexpr const char* USER_TEAMS_FOLDER = "data\\user_teams\\";

// Little-endian values from a whole file in memory. Running past the end, or a text that is not
// a zero-terminated run of at least one byte inside the data, puts the reader in error.
struct TEAM_FILE_READER {
  const uint8_t* data;
  int32_t size;
  int32_t at = 0;
  bool failed = false;

  TEAM_FILE_READER(const uint8_t* bytes, int32_t byte_count) : data(bytes), size(byte_count) {}
  uint32_t read_u32();
  int32_t read_i32() { return static_cast<int32_t>(read_u32()); }
  bool read_bytes(uint8_t* out, int32_t n);
  // A new[] text, or none (reader in error).
  char* read_text();
};

struct TEAM_FILE_WRITER {
  std::vector<uint8_t>& bytes;

  void put_u32(uint32_t value);
  void put_i32(int32_t value) { put_u32(static_cast<uint32_t>(value)); }
  void put_bytes(const uint8_t* data, int32_t n);
  // Length with the terminator, then the bytes; none is written as the empty text.
  void put_text(const char* text);
};

// The lines of a text team file in memory. A value outside its field's range puts the reader in
// error: problem says which line and why, and the squad is not taken.
struct TEAM_TEXT_READER {
  const char* data;
  int32_t size;
  int32_t at = 0;
  int32_t line_start = 0;  // where the last piece read begins
  std::string problem;

  TEAM_TEXT_READER(const char* text, int32_t byte_count) : data(text), size(byte_count) {}
  // The next piece of a line (with its line break, when it fits); false at the end of the text.
  bool read_line(char (&line)[TEAM_TEXT_LINE]);
  // The line (from 1) of the last piece read.
  int32_t line_number() const;
  // The value as the C library reads a decimal, or false with the reader in error when it lies
  // outside low..high.
  bool take_number(const char* value, const char* field, int64_t low, int64_t high, int32_t& out);
};

// The next player value, past the lines that begin with a TAB, CR, LF or comma.
bool read_team_file_value(TEAM_TEXT_READER& in, char (&value)[TEAM_TEXT_LINE]);
// The value of the next header line.
bool read_team_header_value(TEAM_TEXT_READER& in, char (&value)[TEAM_TEXT_LINE]);
// Metres ("1.85"), feet and inches ("6 2") or centimetres ("185"), to whole centimetres.
int32_t parse_height(const char* value);

// The base name of a team's files ("england"), or none outside 0-20.
const char* team_file_base_name(int32_t team_id);
// folder + base name + ".dat"; false for an unknown team id.
bool team_file_path(char (&path)[256], const char* folder, int32_t team_id);

// Loads into a slot (a negative slot: the first empty one). The loaded squad, or none when
// nothing was loaded; the slot then keeps what it held, and problem (when given) names the file
// and what kept it out.
SQUAD* load_squad_file(const char* path, int32_t slot, std::string* problem = nullptr);
SQUAD* load_default_team_squad(int32_t team_id, int32_t slot, std::string* problem = nullptr);
SQUAD* load_team_squad(int32_t team_id, int32_t slot, std::string* problem = nullptr);
// Writes the loaded squad of the team id back to the user's folder; false when there is no such
// squad or the file could not be written (the old file then stays).
bool save_team_squad(int32_t team_id);
// The default file of one team copied to the user's folder through a free slot; false when the
// default could not be loaded (the user's file is then left alone) or the copy not written.
bool copy_default_team(int32_t team_id);
// Start-up: the home and then the away team the game state names. False when either copy failed.
bool copy_default_teams();
