/*
 * Checks that paths written with backslashes and in any letter case reach the right file on a file
 * system that tells case apart. The fixture builds a small tree in a temporary folder and makes
 * that the working folder, so the tests can use relative paths. Some tests look at the resolved
 * path itself, others open, write or read through handles and streams and then inspect the disk
 * with the fixture's own helpers. Those helpers use the standard library directly, so they do not
 * depend on the resolver under test. The working folder belongs to the whole process and has to be
 * put back afterwards.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small tree in a fresh folder that is also the working folder for the test.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the first assertion, since TearDown also runs when SetUp fails and needs a
    // folder to go back to.
    old_cwd_ = fs::current_path();
    // mkdtemp replaces the six X characters in place, so it needs this writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "tz_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::current_path(root_);
    write("data/config/tzx7.cfg", "config");
    write("data/Teams.dat", "teams");
    // Three names that differ in case alone, each file holding its own spelling, so the text read
    // back tells which one was opened.
    write("data/choose/Pick.txt", "Pick");
    write("data/choose/PICK.txt", "PICK");
    write("data/choose/pick.txt", "pick");
  }
  void TearDown() override {
    // The process leaves the folder before it is deleted.
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
  }
  static void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when
    // write() returns.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. Sorting by bytes puts capitals first, so Teams.dat
    // comes before choose.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path old_cwd_;
  fs::path root_;
};

struct RESOLVE_CASE {
  const char* given;
  bool for_write;
  const char* expected;
};

TEST_F(FileSystemTest, ResolvesSeparatorsAndLetterCase) {
  // A part that exists takes its spelling from the disk; one that does not keeps the spelling
  // given, as New_Team.DAT does below the matched data folder. For pIcK.TxT no spelling is exact,
  // and PICK.txt sorts first because I (0x49) is below i (0x69).
  const RESOLVE_CASE cases[] = {
      {"DATA\\Config\\TZX7.CFG", false, "data/config/tzx7.cfg"},
      {"data/config/tzx7.cfg", false, "data/config/tzx7.cfg"},
      {"data\\teams.DAT", false, "data/Teams.dat"},
      {"DATA\\TEAMS.DAT", true, "data/Teams.dat"},
      {"Data\\New_Team.DAT", true, "data/New_Team.DAT"},
      {"DATA\\NewFolder\\Team.Dat", true, "data/NewFolder/Team.Dat"},
      {"DATA\\Missing\\file.bin", false, "data/Missing/file.bin"},
      // The exact spelling wins; otherwise the first candidate in byte order.
      {"data/choose/pick.txt", false, "data/choose/pick.txt"},
      {"data/choose/Pick.txt", true, "data/choose/Pick.txt"},
      {"DATA/CHOOSE/pIcK.TxT", false, "data/choose/PICK.txt"},
      {".\\DATA\\..\\data\\CONFIG\\tzx7.cfg", false, "./data/../data/config/tzx7.cfg"},
      {"data//config\\\\TZX7.cfg", false, "data/config/tzx7.cfg"},
      {"", false, ""},
  };
  for (const RESOLVE_CASE& c : cases) {
    const std::string got = c.for_write ? platform::resolve_path_for_write(c.given) : platform::resolve_path_for_read(c.given);
    EXPECT_EQ(got, c.expected) << c.given << (c.for_write ? " (write)" : " (read)");
  }
}

TEST_F(FileSystemTest, AbsolutePathsResolveBelowTheirRoot) {
  const std::string base = root_.string();
  EXPECT_EQ(platform::resolve_path_for_read((base + "/DATA/Config/TZX7.CFG").c_str()), base + "/data/config/tzx7.cfg");
  EXPECT_EQ(platform::resolve_path_for_read("/"), "/");
}

TEST_F(FileSystemTest, WritingOverAFileInAnotherCaseKeepsItsName) {
  const platform::FILE_HANDLE h = platform::file_create("DATA\\TEAMS.DAT");
  ASSERT_NE(h, platform::INVALID_FILE_HANDLE);
  EXPECT_EQ(platform::file_handle_write(h, "rewritten", 9), 9);
  platform::file_close(h);
  // A second entry, TEAMS.DAT, would show here if the create had not found the existing file.
  EXPECT_EQ(names_in("data"), (std::vector<std::string>{"Teams.dat", "choose", "config"}));
  EXPECT_EQ(read("data/Teams.dat"), "rewritten");
}

TEST_F(FileSystemTest, HandleReadsTheWholeFileAndItsSize) {
  const platform::FILE_HANDLE h = platform::file_open_read("DATA\\Config\\TZX7.CFG");
  ASSERT_NE(h, platform::INVALID_FILE_HANDLE);
  EXPECT_EQ(platform::file_handle_size(h), 6);
  char buffer[16] = {};
  // Asking for 16 bytes gives the 6 there are. The zeroed buffer ends the text, and the next read
  // returns 0 for the end of the file.
  EXPECT_EQ(platform::file_handle_read(h, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer), "config");
  EXPECT_EQ(platform::file_handle_read(h, buffer, sizeof buffer), 0);
  platform::file_close(h);
}

TEST_F(FileSystemTest, MissingFilesAndFoldersDoNotOpenForReading) {
  EXPECT_EQ(platform::file_open_read("data\\nothing.bin"), platform::INVALID_FILE_HANDLE);
  EXPECT_EQ(platform::file_open_read("DATA\\CONFIG"), platform::INVALID_FILE_HANDLE);
  EXPECT_EQ(platform::file_open_stream("data/nothing.bin", "rb"), nullptr);
  // Creating a file does not create its missing folder.
  EXPECT_EQ(platform::file_create("nowhere\\file.bin"), platform::INVALID_FILE_HANDLE);
  EXPECT_EQ(platform::file_handle_size(platform::INVALID_FILE_HANDLE), -1);
  // Even a request for 0 bytes gives -1 on a bad handle, so failure stays distinct from the 0 at
  // the end of a file.
  EXPECT_EQ(platform::file_handle_read(platform::INVALID_FILE_HANDLE, nullptr, 0), -1);
}

TEST_F(FileSystemTest, StreamsOpenResolvedPaths) {
  // The capital TXT matches no file exactly, so the byte order rule picks PICK.txt here too.
  std::FILE* in = platform::file_open_stream("Data\\Choose\\PICK.TXT", "rb");
  ASSERT_NE(in, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(std::fread(buffer, 1, 4, in), 4u);
  EXPECT_EQ(std::string(buffer), "PICK");
  std::fclose(in);

  std::FILE* out = platform::file_open_stream("DATA\\CONFIG\\new.cfg", "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("fresh", out);
  // Closing flushes the text, which must happen before read() opens the file.
  std::fclose(out);
  EXPECT_EQ(read("data/config/new.cfg"), "fresh");
}

}  // namespace
