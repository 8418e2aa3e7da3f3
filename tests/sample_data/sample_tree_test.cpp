// The generator as the build runs it: deterministic output, the folder replaced whole, the
// manifest against the written tree, and the per-family check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/file_io.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;

namespace {

// Changes only A to Z, whatever the locale, and leaves every other byte alone.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Joins the path exactly as the manifest spells it, separators and capitals included, so that
// matching it to the file on disk is left to file_exists.
std::string in_tree(const fs::path& root, const std::string& program_path) {
  return root.string() + "/" + program_path;
}

}  // namespace

TEST(SampleTree, TwoGenerationsAreTheSameByteForByte) {
  const fs::path a = fresh_folder("a");
  const fs::path b = fresh_folder("b");
  ASSERT_EQ(run_sample_data({"--out", a.string()}).exit_code, 0);
  ASSERT_EQ(run_sample_data({"--out", b.string()}).exit_code, 0);
  const auto first = tree_contents(a);
  const auto second = tree_contents(b);
  ASSERT_FALSE(first.empty());
  // Equal counts, together with every path of the first tree being found in the second, mean that
  // neither tree has a file the other lacks.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [path, bytes] : first) {
    auto other = second.find(path);
    ASSERT_NE(other, second.end()) << path;
    // Compares inside EXPECT_TRUE so that a difference prints the path and not the contents of
    // both files.
    EXPECT_TRUE(other->second == bytes) << path << " differs between two runs";
  }
}

TEST(SampleTree, WritingReplacesTheFolderSoNoStaleFileSurvives) {
  const fs::path out = fresh_folder("tree");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // generator runs.
  std::ofstream(out / "stale.tga") << "old";
  fs::create_directories(out / "front_end" / "old_folder");
  // The closing slash is deliberate input: the folder must be replaced just the same when it is
  // named this way.
  const TOOL_RUN run = run_sample_data({"--out", out.string() + "/"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(fs::exists(out / "stale.tga"));
  EXPECT_FALSE(fs::exists(out / "front_end" / "old_folder"));
  EXPECT_TRUE(fs::exists(out / "ZPL.ICO"));
  // Nothing of the work is left beside it.
  for (const fs::directory_entry& entry : fs::directory_iterator(out.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "tree") << entry.path();
  }
}

TEST(SampleTree, UsageErrorsAreRefused) {
  // No arguments, an option without its value, the current folder, an empty folder name and an
  // unknown option. Since --out replaces its folder whole, "." would put the caller's working
  // folder at stake. Each must end with exit code 2.
  const std::vector<std::vector<std::string>> cases = {{}, {"--out"}, {"--out", "."}, {"--out", ""}, {"--frobnicate", "x"}};
  for (const auto& arguments : cases) {
    const TOOL_RUN run = run_sample_data(arguments);
    EXPECT_EQ(run.exit_code, 2) << run.output;
  }
}

TEST(SampleTree, EveryRequiredFileResolvesThroughTheFileLayer) {
  const fs::path root = TRYZONE_DATA_DIR;
  const std::vector<LISTED_FILE> manifest = read_manifest();
  ASSERT_FALSE(manifest.empty());
  std::set<std::string> seen;
  for (const LISTED_FILE& file : manifest) {
    EXPECT_TRUE(file.kind == "required" || file.kind == "optional" || file.kind == "created") << file.kind;
    // The key joins family and path, so two families may list the same file but one family may not
    // list it twice.
    EXPECT_TRUE(seen.insert(file.family + " " + file.path).second) << "listed twice: " << file.path;
    // Only required files must be present; optional ones may be missing, and created ones are
    // written by the program itself.
    if (file.kind != "required") continue;
    const int present = file_exists(in_tree(root, file.path).c_str());
    EXPECT_EQ(present, 1) << file.family << ": " << file.path;
  }
}

TEST(SampleTree, TheFilesTheProgramCreatesAreNeverInTheTree) {
  // A fresh tree: the shared one may have had the game run in it. Neither file in any spelling.
  const fs::path tree = fresh_folder("tree");
  ASSERT_EQ(run_sample_data({"--out", tree.string()}).exit_code, 0);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree)) {
    // Lowered so that one comparison covers every mix of capitals.
    const std::string name = lower(entry.path().filename().string());
    EXPECT_NE(name, "tzx7.cfg") << entry.path();
    EXPECT_NE(name, "devconfig.dat") << entry.path();
  }
  const std::vector<LISTED_FILE> manifest = read_manifest();
  std::set<std::string> created;
  for (const LISTED_FILE& file : manifest) {
    // The other half of the rule: the manifest must still list both files as created, or their
    // absence from the tree would go unexplained.
    if (file.kind == "created") created.insert(lower(file.path));
  }
  EXPECT_TRUE(created.count("devconfig.dat"));
  EXPECT_TRUE(created.count("data\\config\\tzx7.cfg"));
}

TEST(SampleTree, CheckPassesOnTheTreeAndNamesAPictureRemovedFromACopy) {
  const TOOL_RUN good = run_sample_data({"--check", TRYZONE_DATA_DIR});
  EXPECT_EQ(good.exit_code, 0) << good.output;
  EXPECT_NE(good.output.find("front_end_pictures: "), std::string::npos) << good.output;
  EXPECT_NE(good.output.find(" files OK"), std::string::npos) << good.output;

  const fs::path copy = fresh_folder("copy");
  fs::copy(TRYZONE_DATA_DIR, copy, fs::copy_options::recursive);
  // What the game writes when it runs in the tree is no fault of the tree.
  std::ofstream(copy / "devconfig.dat") << "x";
  const TOOL_RUN played = run_sample_data({"--check", copy.string()});
  EXPECT_EQ(played.exit_code, 0) << played.output;

  // Returns false when there was nothing to remove, in which case the failure expected below would
  // prove nothing.
  ASSERT_TRUE(fs::remove(copy / "front_end/gfx/backdrops/coin_toss.tga"));
  const TOOL_RUN bad = run_sample_data({"--check", copy.string()});
  EXPECT_NE(bad.exit_code, 0) << bad.output;
  EXPECT_NE(bad.output.find("front_end_pictures: missing front_end\\gfx\\backdrops\\coin_toss.tga"), std::string::npos)
      << bad.output;
}
