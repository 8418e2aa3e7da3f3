// The tools given a folder where a file should be: each names the path and exits 1, and none stops
// on an exception it did not catch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct CASE {
  const char* tool;
  std::string arguments;
  std::string expected;  // a line of what it says
};

TEST(ToolsSurvive, AFolderWhereAFileShouldBeIsNamedAndEndsTheToolWithExitOne) {
  TEMP_FOLDER work("tools_survive");
  ASSERT_FALSE(work.path().empty());
  const fs::path folder = work.path() / "england.dat";
  // Each case needs a folder under a name the tool would open as a file, so the name is made with
  // create_directories and nothing is written there.
  fs::create_directories(folder);
  const fs::path config_folder = work.path() / "config";
  fs::create_directories(config_folder / "tzx7.cfg");
  const fs::path sample_folder = work.path() / "TEAM01.DAT";
  fs::create_directories(sample_folder);
  const fs::path tree = work.path() / "tree";
  fs::create_directories(tree / "data");
  copy_data_tree(tree, "data/cameras");
  // Spelled with backslashes because the expected message is compared in that form, while the file
  // system calls below use forward slashes.
  const std::string camera = "data\\cameras\\line_outs\\line_camera_0003.cfk";
  // A regular file at this path would make create_directories fail, so it goes first; the rest of
  // the copied camera tree stays as it was.
  fs::remove(tree / "data/cameras/line_outs/line_camera_0003.cfk");
  fs::create_directories(tree / "data/cameras/line_outs/line_camera_0003.cfk");

  const std::string f = folder.string();
  const CASE cases[] = {
      {"teamfile", "dump " + f, f + ": is a folder, not a file"},
      {"teamfile", "verify " + f, f + ": is a folder, not a file"},
      {"teamfile", "txt2dat " + f + " " + (work.path() / "out.dat").string(), f + ": is a folder, not a file"},
      {"settings_tool", "config-init " + config_folder.string(),
       "settings_tool: " + (config_folder / "tzx7.cfg").string() + " is a folder, not a file"},
      {"settings_tool", "config-dump " + f, "settings_tool: " + f + " is a folder, not a file"},
      {"sample_data", "--check " + tree.string(), "camera_paths: " + camera + ": is a folder, not a file"},
      {"audio_inspect", sample_folder.string(), "audio_inspect: " + sample_folder.string() + ": is a folder, not a file"},
  };
  for (const CASE& c : cases) {
    // The redirection joins the error stream to the output, so the checks below see a message
    // whichever stream it was written to.
    const PROGRAM_RUN r = run_program(std::string(TRYZONE_BIN_DIR) + "/" + c.tool + " " + c.arguments + " 2>&1");
    EXPECT_EQ(r.exit_code, 1) << c.tool << " " << c.arguments << "\n" << r.output;
    // The added newline ties the match to the end of a line, while text before it is allowed.
    EXPECT_NE(r.output.find(c.expected + "\n"), std::string::npos) << c.tool << " " << c.arguments << "\n" << r.output;
    // The GNU C++ runtime prints these words when an exception leaves the program uncaught.
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
  }
}

}  // namespace
