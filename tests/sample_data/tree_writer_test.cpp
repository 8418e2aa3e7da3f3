/*
 * Checks the tree writer on real folders: which relative paths it accepts, what it writes, and how
 * it treats names that differ only by case. Each test that writes starts from an empty folder of
 * its own and reads the result back from disk. Single writes report a refusal through a returned
 * false and a problem text, while the batch write ends the process, so its refusals are checked in
 * child processes.
 */
#include "sample_data/tree_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tree_fixture.h"

namespace fs = std::filesystem;

TEST(TreeWriter, RefusesPathsThatLeaveTheTreeOrNoFileCouldHold) {
  const char* const refused[] = {
      "", "../x", "data/../../x", "/etc/passwd", "\\data\\x", "C:\\x", "data//x", "data/./x", "data/x/",
      "data\\..\\x", "a:b", "what?", "tab\there", "pipe|name",
  };
  // An empty answer means the path is accepted, and anything else is the reason for refusing it.
  for (const char* path : refused) EXPECT_FALSE(tree_path_problem(path).empty()) << path;
  const char* const allowed[] = {
      "ZPL.ICO", "data\\config\\tzx7.cfg", "game/data/pafs/tackle/b430-01 p1a.paf", "a+b (1)!.wav", "front_end/x.tga",
  };
  for (const char* path : allowed) EXPECT_EQ(tree_path_problem(path), "") << path;
}

TEST(TreeWriter, WritesInTheExactCaseWithEitherSeparator) {
  const fs::path root = fresh_folder("tree");
  std::string problem;
  ASSERT_TRUE(write_tree_file(root, "front_end\\gfx\\Francais\\fr_A (1)+!.tga", {1, 2, 3}, problem)) << problem;
  EXPECT_EQ(file_bytes(root / "front_end/gfx/Francais/fr_A (1)+!.tga"), std::string("\x01\x02\x03", 3));
  // The same name again replaces the file.
  ASSERT_TRUE(write_tree_file(root, "front_end/gfx/Francais/fr_A (1)+!.tga", {4}, problem)) << problem;
  EXPECT_EQ(file_bytes(root / "front_end/gfx/Francais/fr_A (1)+!.tga"), "\x04");
}

TEST(TreeWriter, RefusesANameThatDiffersOnlyByCaseFromOneInItsFolder) {
  const fs::path root = fresh_folder("tree");
  std::string problem;
  ASSERT_TRUE(write_tree_file(root, "front_end/gfx/loading_screens/TintBox.tga", {1}, problem)) << problem;
  const char* const twins[] = {
      "front_end/gfx/loading_screens/tintbox.tga",  // the file itself
      "front_end/gfx/Loading_Screens/other.tga",    // a folder on the way
  };
  for (const char* path : twins) {
    EXPECT_FALSE(write_tree_file(root, path, {2}, problem)) << path;
    EXPECT_NE(problem.find("differs only by case"), std::string::npos) << problem;
  }
  // The refusal has to come before any folder is made, or the twin folder would be left behind.
  EXPECT_FALSE(fs::exists(root / "front_end/gfx/Loading_Screens"));
  EXPECT_FALSE(write_tree_file(root, "../outside.tga", {2}, problem));
  // The root's parent is this test's own folder, so a file that escaped would land there.
  EXPECT_FALSE(fs::exists(root.parent_path() / "outside.tga"));
}

TEST(TreeWriter, FindsCaseTwinsWrittenByAnyMeans) {
  const fs::path root = fresh_folder("tree");
  fs::create_directories(root / "game/data/pgfs");
  // The unnamed stream closes at the end of the statement and leaves an empty file. The two
  // spellings are separate files only on a case-sensitive file system.
  std::ofstream(root / "game/data/pgfs/player_med.PGF");
  std::ofstream(root / "game/data/pgfs/player_med.pgf");
  std::ofstream(root / "game/data/pgfs/other.pgf");
  fs::create_directories(root / "Data");
  fs::create_directories(root / "data");
  const std::vector<std::string> twins = tree_case_twins(root);
  // A twin is reported as the first one's path below the root and the second one's bare name. The
  // order matters to the comparison, and other.pgf must not appear.
  EXPECT_EQ(twins, (std::vector<std::string>{"Data and data", "game/data/pgfs/player_med.PGF and player_med.pgf"}));
  EXPECT_TRUE(tree_case_twins(TRYZONE_DATA_DIR).empty());
}

TEST(TreeWriter, WritesManyFilesAtOnceAndStopsAtACaseTwinOrARefusedPath) {
  const fs::path root = fresh_folder("tree");
  std::string problem;
  ASSERT_TRUE(write_tree_file(root, "english_commentary/colour/Old.FKA", {9}, problem)) << problem;
  // The first and last entries name one path in the same case with different separators, so the
  // last replaces the first and is no twin.
  write_tree_files_or_stop(root, {{"english_commentary\\colour\\A.FKA", {1}},
                                  {"english_commentary/colour/B.FKA", {2, 3}},
                                  {"english_commentary/colour/A.FKA", {4}}});
  EXPECT_EQ(file_bytes(root / "english_commentary/colour/A.FKA"), "\x04");
  EXPECT_EQ(file_bytes(root / "english_commentary/colour/B.FKA"), std::string("\x02\x03", 2));
  // A twin of a name already in the folder, of one earlier in the batch, of a folder on the way;
  // a path that leaves the tree.
  struct CASE {
    std::vector<TREE_FILE> files;
    const char* said;
  };
  const CASE cases[] = {
      {{{"english_commentary/colour/old.FKA", {1}}}, "\"old.FKA\" differs only by case from \"Old.FKA\""},
      {{{"english_commentary/colour/C.FKA", {1}}, {"english_commentary/colour/c.FKA", {1}}},
       "\"c.FKA\" differs only by case from \"C.FKA\""},
      {{{"english_commentary/Colour/D.FKA", {1}}}, "\"Colour\" differs only by case from \"colour\""},
      {{{"english_commentary/../x", {1}}}, "leaves the tree"},
  };
  for (const CASE& c : cases) {
    // The child process shares the disk with this one, so Old.FKA and the colour folder are there
    // for the names to clash with. The expected text is matched as a regular expression against
    // standard error.
    EXPECT_EXIT(write_tree_files_or_stop(root, c.files), testing::ExitedWithCode(1), c.said);
  }
}
