// The game started on a damaged configuration file or team file: the file is refused naming it,
// the game goes on with the defaults, and every other file it keeps is as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "game_run.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using SNAPSHOT = std::map<std::string, std::string>;

// The user's team files and the configuration file, by path below the tree.
SNAPSHOT kept_files(const fs::path& tree) {
  SNAPSHOT files;
  for (const char* folder : {"data/user_teams", "data/config"}) {
    for (const auto& entry : fs::directory_iterator(tree / folder)) {
      files[fs::relative(entry.path(), tree).string()] = read_file(entry.path());
    }
  }
  return files;
}

struct CASE {
  const char* what;
  std::function<void(const fs::path& tree)> damage;
  const char* refusal;   // the start of the line naming the file; empty: none expected
  const char* replaced;  // the one kept file the game writes anew, below the tree
};

std::string cut_in_half(const fs::path& path) { return read_file(path).substr(0, fs::file_size(path) / 2); }

TEST(DamagedFiles, ADamagedFileIsRefusedNamingItAndTheGameGoesOnWithTheDefaultsLosingNothingElse) {
  const CASE cases[] = {
      {"a configuration file of the wrong size",
       [](const fs::path& tree) { write_file(tree / "data/config/tzx7.cfg", "junk"); },
       "data\\config\\tzx7.cfg: not a configuration file (4 bytes, not 5636); the defaults are used",
       "data/config/tzx7.cfg"},
      {"a configuration file of another version",
       [](const fs::path& tree) {
         std::string bytes = read_file(tree / "data/config/tzx7.cfg");
         bytes[0] = static_cast<char>(bytes[0] + 1);
         write_file(tree / "data/config/tzx7.cfg", bytes);
       },
       "data\\config\\tzx7.cfg: not a configuration file (version ", "data/config/tzx7.cfg"},
      {"a default team file cut short",
       [](const fs::path& tree) {
         write_file(tree / "data/teams/england.dat", cut_in_half(tree / "data/teams/england.dat"));
       },
       "data\\teams\\england.dat: team file not loaded: ", nullptr},
      {"a user's team file cut short",
       [](const fs::path& tree) {
         write_file(tree / "data/user_teams/england.dat", cut_in_half(tree / "data/user_teams/england.dat"));
       },
       "", "data/user_teams/england.dat"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    SNAPSHOT before;
    std::string default_england;
    SNAPSHOT after;
    std::string config_dump;
    GAME_RUN_SETUP setup;
    setup.change = [&](const fs::path& tree) {
      // The game writes a configuration file at its first start; a tree that has one is the usual case.
      if (!fs::exists(tree / "data/config/tzx7.cfg")) {
        const PROGRAM_RUN init =
            run_program(std::string(TRYZONE_BIN_DIR) + "/settings_tool config-init " + (tree / "data/config").string());
        ASSERT_EQ(init.exit_code, 0) << init.output;
      }
      default_england = read_file(tree / "data/teams/england.dat");
      c.damage(tree);
      before = kept_files(tree);
    };
    setup.inspect = [&](const fs::path& tree) {
      after = kept_files(tree);
      config_dump = run_program(std::string(TRYZONE_BIN_DIR) + "/settings_tool config-dump " +
                                (tree / "data/config/tzx7.cfg").string() + " 2>&1")
                        .output;
    };
    const GAME_RUN run = run_game(setup);
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    if (c.refusal[0] != 0) {
      EXPECT_NE(run.error_output.find(std::string("\n") + c.refusal), std::string::npos) << run.error_output;
    }
    EXPECT_EQ(config_dump.rfind("version ", 0), 0u) << config_dump;
    for (const auto& [path, bytes] : before) {
      if (c.replaced != nullptr && path == c.replaced) {
        EXPECT_NE(after[path], bytes) << path << " was kept damaged";
      } else {
        EXPECT_EQ(after[path], bytes) << path << " changed";
      }
    }
    if (c.replaced != nullptr && std::string(c.replaced) == "data/user_teams/england.dat") {
      EXPECT_EQ(after[c.replaced], default_england);
    }
  }
}

}  // namespace
