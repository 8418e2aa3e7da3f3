/*
 * Gives the team-file tests a folder of their own and small squads with known contents. While a
 * SCOPED_TEAM_FOLDER lives, the process works inside its fresh data tree, so relative team paths
 * resolve there, and the squad slots start out empty. Tests fill a SQUAD, turn it into bytes
 * through its own writer, then store, read back or patch those bytes. The working folder and the
 * slots are shared by the whole process, so nested folders must end in reverse order.
 */
#include "match_model/team_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/file_io.h"

SCOPED_TEAM_FOLDER::SCOPED_TEAM_FOLDER(const std::string& name, bool with_user_folder)
    : previous_(std::filesystem::current_path()), folder_(previous_ / ("team_folder_" + name)) {
  // Files left by a run that was cut short would otherwise show up in this one.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "data" / "teams");
  if (with_user_folder) std::filesystem::create_directories(folder_ / "data" / "user_teams");
  std::filesystem::current_path(folder_);
  clear_squad_slots();
}

SCOPED_TEAM_FOLDER::~SCOPED_TEAM_FOLDER() {
  clear_squad_slots();
  // Steps out first, since some systems refuse to delete the folder a process is working in.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(folder_);
}

void fill_small_squad(SQUAD& squad, int32_t team_id, const char* tag) {
  squad.clear();
  const std::string t = tag;
  replace_text(squad.title, (t + " title").c_str());
  replace_text(squad.name_by_language[0], (t + " side").c_str());
  replace_text(squad.name_by_language[1], (t + " equipe").c_str());
  squad.team_id = team_id;
  squad.ranking = 4;
  squad.kicker_slot = 1;
  squad.player_count = 2;
  for (int i = 0; i < 2; ++i) {
    SQUAD_PLAYER& p = squad.players[i];
    p.team_id = team_id;
    // First names and surnames sort in opposite orders here, so a sort on the wrong one shows.
    replace_text(p.name, (t + (i == 0 ? " Zed Amberley" : " Ann Brookfield")).c_str());
    p.sort_position = static_cast<uint8_t>(1 - i);
    p.footedness = static_cast<uint8_t>(i);
    p.height_cm = 180 + i;
    p.weight_kg = static_cast<uint8_t>(90 + i);
    for (int r = 0; r < RATING_COUNT; ++r) p.ratings[r] = static_cast<uint8_t>(40 + r + i);
    p.position = i;
    replace_text(p.second_text, "second");
    replace_text(p.profile, "No Profile");
    replace_text(p.third_text, (t + " 1.2.1970").c_str());
    p.hair_length = 2;
    p.hair_colour = 1;
    p.skin = 3;
    p.facial_hair = 0;
    p.face_texture = 13;
    p.headgear = i;
    p.kit_state = 0;
    p.marked = 0;
    p.squad_index = static_cast<uint8_t>(i);
  }
}

std::vector<uint8_t> squad_bytes(const SQUAD& squad) {
  std::vector<uint8_t> bytes;
  squad.write_dat(bytes);
  return bytes;
}

void write_bytes(const char* path, const std::vector<uint8_t>& bytes) {
  // ASSERT_EQ only leaves this function; the calling test carries on after the failure.
  ASSERT_EQ(file_write(path, bytes.data(), static_cast<int32_t>(bytes.size())), 1) << path;
}

std::vector<uint8_t> read_bytes(const char* path) {
  std::string host = path;
  for (char& c : host) {
    // Lets tests pass the game's backslash spelling to the host's stream.
    if (c == '\\') c = '/';
  }
  std::ifstream in(host, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t le32(const std::vector<uint8_t>& b, size_t at) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
  // overflow a signed int.
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                              static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

void put_le32(std::vector<uint8_t>& b, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void clear_squad_slots() {
  for (int slot = 0; slot < SQUAD_SLOT_COUNT; ++slot) squad_for_side(slot)->clear();
}
