/*
 * Checks that copying default team files over the user's ones replaces the bytes, and that a
 * failed copy leaves an existing user file as it was. A test writes squads as files in a scoped
 * folder, calls the copy and reads the result back. Loading goes through the global squad slots,
 * so several tests also look for empty slots afterwards.
 */
#include "match_model/team_file.h"

#include <gtest/gtest.h>

#include "match_model/settings_seam.h"
#include "match_model/team_fixture.h"

namespace {

constexpr const char* DEFAULT_ENGLAND = "data\\teams\\england.dat";
constexpr const char* USER_ENGLAND = "data\\user_teams\\england.dat";

const SETTINGS_SEAM england_and_australia = [] {
  SETTINGS_SEAM t{};
  t.current_language = [] { return 0; };
  t.home_team_id = [] { return 3; };
  t.away_team_id = [] { return 1; };
  return t;
}();

TEST(DefaultTeamCopy, CopiesBothChosenTeamsAndFreesTheSlots) {
  SCOPED_TEAM_FOLDER folder("both");
  SQUAD squad;
  fill_small_squad(squad, 3, "Default");
  const std::vector<uint8_t> england = squad_bytes(squad);
  write_bytes(DEFAULT_ENGLAND, england);
  fill_small_squad(squad, 1, "Default");
  const std::vector<uint8_t> australia = squad_bytes(squad);
  write_bytes("data\\teams\\australia.dat", australia);
  // The user file starts with different contents, so equality with the default afterwards proves
  // the overwrite.
  fill_small_squad(squad, 3, "User");
  write_bytes(USER_ENGLAND, squad_bytes(squad));

  install_settings_seam(&england_and_australia);
  EXPECT_TRUE(copy_default_teams());
  install_settings_seam(nullptr);
  EXPECT_EQ(read_bytes(USER_ENGLAND), england);
  EXPECT_EQ(read_bytes("data\\user_teams\\australia.dat"), australia);
  EXPECT_TRUE(squad_for_side(0)->is_empty());
  EXPECT_TRUE(squad_for_side(1)->is_empty());
}

TEST(DefaultTeamCopy, WithoutAUserFolderReportsTheFailedSave) {
  SCOPED_TEAM_FOLDER folder("no_user_folder", false);
  SQUAD squad;
  fill_small_squad(squad, 3, "Default");
  write_bytes(DEFAULT_ENGLAND, squad_bytes(squad));
  EXPECT_FALSE(copy_default_team(3));
  EXPECT_TRUE(squad_for_side(0)->is_empty());
  // The failed save must not create the folder either.
  EXPECT_FALSE(std::filesystem::exists("data/user_teams"));
}

TEST(DefaultTeamCopy, MissingDefaultLeavesTheUserFile) {
  SCOPED_TEAM_FOLDER folder("no_default");
  SQUAD squad;
  fill_small_squad(squad, 3, "User");
  const std::vector<uint8_t> user = squad_bytes(squad);
  write_bytes(USER_ENGLAND, user);
  EXPECT_FALSE(copy_default_team(3));
  EXPECT_EQ(read_bytes(USER_ENGLAND), user);

  // A spoilt default is no better than a missing one.
  std::vector<uint8_t> spoilt = user;
  // A valid squad cut to 40 bytes: the file exists but can't be loaded whole, and the user file
  // has to survive that too.
  spoilt.resize(40);
  write_bytes(DEFAULT_ENGLAND, spoilt);
  EXPECT_FALSE(copy_default_team(3));
  EXPECT_EQ(read_bytes(USER_ENGLAND), user);
  EXPECT_TRUE(squad_for_side(0)->is_empty());
}

TEST(DefaultTeamCopy, NoTeamChosenCopiesNothing) {
  SCOPED_TEAM_FOLDER folder("none_chosen");
  SQUAD squad;
  fill_small_squad(squad, 3, "Default");
  write_bytes(DEFAULT_ENGLAND, squad_bytes(squad));
  // No settings seam is installed in this test, so there is no chosen team to copy.
  EXPECT_FALSE(copy_default_teams());
  EXPECT_FALSE(std::filesystem::exists("data/user_teams/england.dat"));
  EXPECT_FALSE(copy_default_team(-1));
  EXPECT_FALSE(copy_default_team(21));
}

}  // namespace
