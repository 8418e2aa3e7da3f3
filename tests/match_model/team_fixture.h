// Small team-file fixtures written with the squad's own writer, in a working folder of their own.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "match_model/squad.h"

// Moves into a fresh folder (with data/teams and, unless asked not to, data/user_teams) for the
// test and back out afterwards.
class SCOPED_TEAM_FOLDER {
 public:
  explicit SCOPED_TEAM_FOLDER(const std::string& name, bool with_user_folder = true);
  ~SCOPED_TEAM_FOLDER();

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

// A two-player squad of the given team id whose texts carry the tag.
void fill_small_squad(SQUAD& squad, int32_t team_id, const char* tag);
std::vector<uint8_t> squad_bytes(const SQUAD& squad);
void write_bytes(const char* path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_bytes(const char* path);
int32_t le32(const std::vector<uint8_t>& bytes, size_t at);
void put_le32(std::vector<uint8_t>& bytes, size_t at, int32_t value);
// Empties both squad slots.
void clear_squad_slots();
