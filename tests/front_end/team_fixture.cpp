/*
 * Fills side 0's shared squad record with numbered players, saves it as the team's user file and
 * empties the record, so a test must load the team again to see it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "front_end/string_table.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "shell_fixture.h"

void write_user_team(int32_t team_id, int32_t players, const char* profile) {
  std::filesystem::create_directories("data/user_teams");
  SQUAD& squad = *squad_for_side(0);
  squad.clear();
  squad.team_id = team_id;
  squad.player_count = static_cast<uint8_t>(players);
  squad.kicker_slot = 9;
  replace_text(squad.name_by_language[0], team_name(team_id));
  replace_text(squad.title, profile != nullptr ? profile : "A team of the fixture");
  // Position equals slot, so a 30-player squad gives slots 22 to 29 positions outside the matchday
  // ones.
  for (int32_t i = 0; i < squad.player_count; ++i) {
    squad.player(i)->position = i;
    replace_text(squad.player(i)->name, ("Player " + std::to_string(i)).c_str());
  }
  char path[256];
  ASSERT_TRUE(team_file_path(path, USER_TEAMS_FOLDER, team_id));
  ASSERT_TRUE(squad.save(path)) << path;
  squad.clear();
}
