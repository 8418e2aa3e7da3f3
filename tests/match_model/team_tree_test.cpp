// The sample tree's team files, read back through the game's own loaders, and the team file tool
// run on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "match_model/team_file.h"
#include "match_model/team_fixture.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path tree_teams = fs::path(TRYZONE_DATA_DIR) / "data" / "teams";
const fs::path tool = fs::path(TRYZONE_BIN_DIR) / "teamfile";

// Output and exit status of a command.
std::string run(const std::string& command, int& status) {
  // Folding the error stream into the output lets the tests search the tool's complaints as well
  // as its normal text.
  PROGRAM_RUN run = run_program(command + " 2>&1");
  status = run.exit_code;
  // A member of a local is not moved on return by itself; the explicit move saves a copy of the
  // output.
  return std::move(run.output);
}

TEST(TeamFile, SampleTreeTeamsLoadIntoTheSlots) {
  // An unbuilt tree skips the test instead of failing it.
  if (!fs::exists(tree_teams)) GTEST_SKIP() << "no sample tree built at " << TRYZONE_DATA_DIR;
  SCOPED_TEAM_FOLDER folder("sample_tree");
  // Works on copies, because copy_default_team below writes to the user folder.
  copy_data_tree(fs::current_path(), "data/teams");
  copy_data_tree(fs::current_path(), "data/user_teams");
  for (int32_t id = 0; id < TEAM_ID_COUNT; ++id) {
    SQUAD* by_default = load_default_team_squad(id, 0);
    ASSERT_NE(by_default, nullptr) << team_file_base_name(id);
    EXPECT_EQ(by_default->team_id, id);
    EXPECT_GE(by_default->player_count, 22);
    // The user's version goes into the other slot, so both squads are still there for the byte
    // comparison.
    SQUAD* user = load_team_squad(id, 1);
    ASSERT_NE(user, nullptr) << team_file_base_name(id);
    EXPECT_EQ(squad_bytes(*user), squad_bytes(*by_default));
    clear_squad_slots();
  }
  // The start-up copy of England over its user file changes nothing.
  const std::vector<uint8_t> before = read_bytes("data\\user_teams\\england.dat");
  EXPECT_TRUE(copy_default_team(3));
  EXPECT_EQ(read_bytes("data\\user_teams\\england.dat"), before);
}

TEST(TeamFile, ToolVerifiesEachFileAndNamesTheBadOne) {
  if (!fs::exists(tool)) GTEST_SKIP() << "teamfile not built";
  SCOPED_TEAM_FOLDER folder("tool");
  SQUAD squad;
  // All three files carry team id 3, which is right for England and wrong for Wales.
  fill_small_squad(squad, 3, "En");
  squad.sort_by_surname();
  std::vector<uint8_t> bytes = squad_bytes(squad);
  write_bytes("data\\teams\\england.dat", bytes);
  write_bytes("data\\teams\\wales.dat", bytes);
  // Flipping one bit changes the byte whatever its value was, which spoils the magic number. The
  // Wales file is already written, so its only mismatch is the id.
  bytes[1] ^= 1;
  write_bytes("data\\teams\\scotland.dat", bytes);
  const fs::path here = fs::current_path();
  int status = 0;
  const std::string good = (here / "data/teams/england.dat").string();
  std::string out = run(tool.string() + " verify " + good, status);
  EXPECT_EQ(status, 0) << out;
  // Compares the whole output, so an extra warning would fail the test too.
  EXPECT_EQ(out, good + ": OK\n");

  out = run(tool.string() + " verify " + good + " " + (here / "data/teams/scotland.dat").string() + " " +
                (here / "data/teams/wales.dat").string(),
            status);
  EXPECT_EQ(status, 1) << out;
  // Finding messages for both Scotland and Wales shows that the tool goes on past the first bad
  // file.
  EXPECT_NE(out.find("scotland.dat: magic number"), std::string::npos) << out;
  EXPECT_NE(out.find("wales.dat: team id 3 does not match \"wales\""), std::string::npos) << out;

  // Rows in surname order.
  out = run(tool.string() + " dump " + good, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("team id  3"), std::string::npos) << out;
  // Amberley must come before Brookfield although Ann sorts before Zed, so the surname decides.
  EXPECT_LT(out.find("En Zed Amberley"), out.find("En Ann Brookfield")) << out;
}

TEST(TeamFile, ToolTurnsATextSheetIntoABinaryFile) {
  if (!fs::exists(tool)) GTEST_SKIP() << "teamfile not built";
  const fs::path sheet = fs::path(TRYZONE_SOURCE_DIR) / "tools/sample_data/teams/england.txt";
  SCOPED_TEAM_FOLDER folder("txt2dat");
  int status = 0;
  // This is the place under the current folder where load_default_team_squad later finds the file.
  const std::string out_path = (fs::current_path() / "data/teams/england.dat").string();
  std::string out = run(tool.string() + " txt2dat " + sheet.string() + " " + out_path, status);
  // Stops here on failure, since the later steps all need the converted file.
  ASSERT_EQ(status, 0) << out;
  out = run(tool.string() + " verify " + out_path, status);
  EXPECT_EQ(status, 0) << out;
  // Reading the result through the game's loader shows that the values of the sheet survive the
  // conversion, beyond the tool accepting its own output.
  SQUAD* england = load_default_team_squad(3, -1);
  ASSERT_NE(england, nullptr);
  EXPECT_EQ(england->kicker_slot, 9);
  EXPECT_STREQ(england->name_by_language[1], "Angleterre");
  EXPECT_EQ(england->players[8].position, 8);
}

}  // namespace
