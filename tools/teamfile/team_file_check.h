// The first problem of a binary team file, shared by the team file tool and the sample tree's
// checker.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_file.h"

// The team id whose files carry this base name, or -1.
inline int32_t team_id_of_base_name(const std::string& base) {
  for (int32_t id = 0; id < TEAM_ID_COUNT; ++id) {
    if (base == team_file_base_name(id)) return id;
  }
  return -1;
}

// Empty when the bytes load as a squad that is consistent in itself and with its file name.
inline std::string team_file_problem(const std::string& base_name, const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return "shorter than its magic number";
  const int32_t magic = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                             static_cast<uint32_t>(bytes[3]) << 24);
  if (magic != TEAM_FILE_MAGIC) return "magic number " + std::to_string(magic) + ", not 3976";
  SQUAD squad;
  if (!squad.read_dat(bytes.data(), static_cast<int32_t>(bytes.size())))
    return "malformed: a text, a record or the player count is cut short or out of range";
  std::vector<uint8_t> again;
  squad.write_dat(again);
  if (again.size() != bytes.size()) return "bytes left over after the last player";
  const int32_t expected_id = team_id_of_base_name(base_name);
  if (expected_id < 0) return "\"" + base_name + "\" is no team's file name";
  if (squad.team_id != expected_id)
    return "team id " + std::to_string(squad.team_id) + " does not match \"" + base_name + "\" (" +
           std::to_string(expected_id) + ")";
  if (squad.player_count == 0) return "no players";
  if (squad.kicker_slot < 0 || squad.kicker_slot >= squad.player_count)
    return "kicker slot " + std::to_string(squad.kicker_slot) + " holds no player";
  bool seen[SQUAD_CAPACITY] = {};
  for (int i = 0; i < squad.player_count; ++i) {
    const SQUAD_PLAYER& p = squad.players[i];
    const std::string who = "player " + std::to_string(i);
    if (p.team_id != squad.team_id) return who + " has team id " + std::to_string(p.team_id);
    if (p.name == nullptr || p.name[0] == 0) return who + " has no name";
    if (p.sort_position >= squad.player_count || seen[p.sort_position])
      return who + " has sort position " + std::to_string(p.sort_position) + ", not a free place";
    seen[p.sort_position] = true;
  }
  // The loader keeps the stored order, so it must already be the surname order.
  SQUAD sorted;
  sorted.copy_from(squad);
  sorted.sort_by_surname();
  for (int i = 0; i < squad.player_count; ++i) {
    if (sorted.players[i].sort_position != squad.players[i].sort_position)
      return "sort positions are not in surname order (player " + std::to_string(i) + ")";
  }
  return "";
}

// The base name of a path: its last component without the extension.
inline std::string team_file_base_of(const std::string& path) {
  size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < start) dot = path.size();
  return path.substr(start, dot - start);
}
