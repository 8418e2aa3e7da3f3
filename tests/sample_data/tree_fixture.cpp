/*
 * Starts the sample_data program through the shell and turns its output, and the trees on disk,
 * into values that tests can compare. read_manifest goes through run_sample_data, which quotes
 * each argument. fresh_folder records the test's folder in a list shared with a test listener,
 * which deletes those folders after a pass and empties the list either way.
 */
#include "tree_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A quote inside the text closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace

TOOL_RUN run_sample_data(const std::vector<std::string>& arguments) {
  std::string command = quoted(std::string(TRYZONE_BIN_DIR) + "/sample_data");
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  return run_program(command + " 2>&1");
}

std::vector<LISTED_FILE> read_manifest() {
  const TOOL_RUN run = run_sample_data({"--manifest"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::vector<LISTED_FILE> files;
  std::istringstream in(run.output);
  std::string line;
  while (std::getline(in, line)) {
    const size_t first = line.find(' ');
    // Without a first blank the second is npos too, so one check covers both; later blanks stay in
    // the path.
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) {
      ADD_FAILURE() << "manifest line without kind, family and path: " << line;
      continue;
    }
    files.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
  }
  return files;
}

namespace {

// The folders fresh_folder made for the running test.
std::vector<fs::path>& made_folders() {
  static std::vector<fs::path> folders;
  return folders;
}

// A whole tree is over 100 MB and a run writes a dozen: a passing test's trees go, a failing
// test's stay to be looked at.
class REMOVE_PASSED_TREES : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& test) override {
    if (test.result()->Passed()) {
      std::error_code ignored;
      for (const fs::path& folder : made_folders()) fs::remove_all(folder, ignored);
    }
    // Cleared after a failure too, or the next passing test would delete the kept trees.
    made_folders().clear();
  }
};

const bool remove_passed_trees = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new REMOVE_PASSED_TREES);
  return true;
}();

}  // namespace

fs::path fresh_folder(const std::string& name) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Needs a running test, as current_test_info is null outside one; the absolute path survives a
  // change of working folder.
  const fs::path test_folder = fs::absolute(std::string(test->test_suite_name()) + "." + test->name());
  const fs::path folder = test_folder / name;
  made_folders().push_back(test_folder);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::map<std::string, std::string> tree_contents(const fs::path& root) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    // Folders get a marker entry, so an empty folder still shows up in a comparison.
    contents[relative] = entry.is_directory() ? std::string("<folder>") : file_bytes(entry.path());
  }
  return contents;
}
