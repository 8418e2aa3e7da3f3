/*
 * Runs the built settings_tool as a program of its own and judges it by its exit code, its printed
 * text and the bytes of the file it writes. The checks go through run_tool, with read_whole and
 * has_line_with to look at files and dumps. Exit code 0 is success, 1 a request that is well
 * formed but cannot be met, and 2 a command line the tool cannot read. Files are made under the
 * current directory and removed at the end of their test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

PROGRAM_RUN run_tool(const std::string& arguments) {
  // 2>&1 joins the error stream to the output, so a complaint is found in output whichever stream
  // it was printed to.
  return run_program(std::string(TRYZONE_BIN_DIR) + "/settings_tool " + arguments + " 2>&1");
}

// A file that cannot be opened gives an empty vector, so callers notice it by size or by
// comparison.
std::vector<char> read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Several lines may hold the same start, so the search goes on from the end of each one until a
// line also has the part. On a last line without a newline, end is npos; substr then takes the
// rest and the next find ends the loop.
bool has_line_with(const std::string& output, const std::string& start, const std::string& part) {
  size_t at = 0;
  while ((at = output.find(start, at)) != std::string::npos) {
    const size_t end = output.find('\n', at);
    if (output.substr(at, end - at).find(part) != std::string::npos) return true;
    at = end;
  }
  return false;
}

TEST(SettingsTool, ConfigInitCreatesTheFileAndASecondRunLeavesItAlone) {
  const std::filesystem::path folder = "settings_tool_init";
  // An ASSERT that fails leaves the test before its own clean-up, so a folder from an earlier run
  // may still be here and would keep config-init from creating the file.
  std::filesystem::remove_all(folder);
  const PROGRAM_RUN first = run_tool("config-init " + folder.string());
  ASSERT_EQ(first.exit_code, 0) << first.output;
  const std::vector<char> created = read_whole(folder / "tzx7.cfg");
  ASSERT_EQ(created.size(), 5636u);

  const PROGRAM_RUN second = run_tool("config-init " + folder.string());
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_TRUE(read_whole(folder / "tzx7.cfg") == created);

  const std::vector<char> golden =
      read_whole(std::string(TRYZONE_SOURCE_DIR) + "/tests/front_end/golden/headless_default_tzx7.cfg");
  // The first run's bytes must also equal the stored golden file, so any change to the defaults or
  // the layout shows up here.
  EXPECT_TRUE(created == golden);

  const PROGRAM_RUN dump = run_tool("config-dump " + (folder / "tzx7.cfg").string());
  ASSERT_EQ(dump.exit_code, 0) << dump.output;
  EXPECT_EQ(dump.output.rfind("version 11\n", 0), 0u) << dump.output;
  EXPECT_TRUE(has_line_with(dump.output, "device 14:", "\"Key Config 1\"")) << dump.output;
  EXPECT_TRUE(has_line_with(dump.output, "device 14:", "name \"Keyboard\" number 14")) << dump.output;
  // Numbers are padded to two places, hence the two spaces before the 0.
  EXPECT_TRUE(has_line_with(dump.output, "device  0:", "name \"\" number 0 type 4 \"4Btn Config 1\" ai_assist 0"))
      << dump.output;
  EXPECT_TRUE(has_line_with(dump.output, "set plays  1:", "scrum 0 4 1 3 lineout 0 1 2 6")) << dump.output;
  EXPECT_TRUE(has_line_with(dump.output, "assignments 14:", "200 208 203 205 44 45 46 47 30 31 32 33"))
      << dump.output;
  std::filesystem::remove_all(folder);
}

TEST(SettingsTool, ConfigDumpRefusesAFileOfTheWrongSize) {
  const std::filesystem::path file = "settings_tool_short.cfg";
  // The temporary stream is closed at the end of this statement, so the five bytes are on disk
  // before the tool reads them.
  std::ofstream(file, std::ios::binary) << "short";
  const PROGRAM_RUN dump = run_tool("config-dump " + file.string());
  EXPECT_EQ(dump.exit_code, 1);
  EXPECT_NE(dump.output.find("not a configuration file"), std::string::npos) << dump.output;
  EXPECT_EQ(run_tool("config-dump no_such_file.cfg").exit_code, 1);
  std::filesystem::remove(file);
}

// The table holds one byte for an accented letter, \xe9 in text 206, and the tool prints it as the
// pair \xc3\xa9. Without a language the text is English.
TEST(SettingsTool, StringPrintsTextsAsUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"206 fr", "Choix cam\xc3\xa9ra\n"},
      {"206 en", "Camera Selection\n"},
      {"206", "Camera Selection\n"},
      {"4 fr", "OK\n"},
      {"329 fr", "Quitter l'Entra\xc3\xae" "nement ?\n"},
  };
  for (const auto& [arguments, expected] : cases) {
    const PROGRAM_RUN result = run_tool("string " + arguments);
    EXPECT_EQ(result.exit_code, 0) << arguments;
    EXPECT_EQ(result.output, expected) << arguments;
  }
}

// 355 is the last id, so 356 and -1 are numbers outside the table and give 1. A word in place of
// the number, a language other than those known, or no command at all gives 2.
TEST(SettingsTool, StringRefusesBadArguments) {
  EXPECT_EQ(run_tool("string 356").exit_code, 1);
  EXPECT_EQ(run_tool("string -1 fr").exit_code, 1);
  EXPECT_EQ(run_tool("string twelve").exit_code, 2);
  EXPECT_EQ(run_tool("string 4 de").exit_code, 2);
  EXPECT_EQ(run_tool("").exit_code, 2);
}

}  // namespace
