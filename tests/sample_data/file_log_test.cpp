/*
 * Checks the log of file opens, which is switched on by an environment variable naming the log
 * file. The tests open files through the ordinary file calls or report attempts directly, then
 * compare the log's bytes with the exact lines expected, in call order.
 */
#include "core/file_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/file_io.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;

namespace {

// Logging lasts as long as this object, so leaving its block stops it before the log itself is
// read back.
struct LOG_TO {
  explicit LOG_TO(const fs::path& path) { setenv("TRYZONE_FILE_LOG", path.c_str(), 1); }
  ~LOG_TO() { unsetenv("TRYZONE_FILE_LOG"); }
};

}  // namespace

TEST(FileLog, EveryOpenAttemptIsOneLineWithThePathAsTheCodeSpellsIt) {
  const fs::path folder = fresh_folder("work");
  fs::create_directories(folder / "Data" / "Config");
  std::ofstream(folder / "Data" / "Config" / "present.txt") << "x";
  const std::string base = folder.string() + "/";
  {
    LOG_TO log(folder / "log.txt");
    // The file on disk is Data/Config/present.txt, so the open succeeds despite the other case and
    // slashes, yet the log keeps the caller's spelling.
    EXPECT_EQ(file_exists((base + "data\\config\\PRESENT.txt").c_str()), 1);
    EXPECT_EQ(file_exists((base + "data\\config\\absent.txt").c_str()), 0);
    EXPECT_EQ(file_write((base + "data\\config\\new file.txt").c_str(), "ab", 2), 1);
    std::FILE* stream = file_log_open_stream((base + "data/config/present.txt").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_EQ(file_log_open_stream((base + "nowhere/x").c_str(), "rb"), nullptr);
  }
  EXPECT_EQ(file_bytes(folder / "log.txt"), "read opened " + base + "data\\config\\PRESENT.txt\n" +
                                                "read failed " + base + "data\\config\\absent.txt\n" +
                                                "write opened " + base + "data\\config\\new file.txt\n" +
                                                "read opened " + base + "data/config/present.txt\n" +
                                                "read failed " + base + "nowhere/x\n");
}

TEST(FileLog, NothingIsWrittenWithoutTheVariableAndLineBreaksStayInTheirLine) {
  const fs::path folder = fresh_folder("work");
  unsetenv("TRYZONE_FILE_LOG");
  file_log_attempt("a", false, true);
  {
    LOG_TO log(folder / "log.txt");
    // The flags are write, then opened, so this is a failed read. The line break becomes a
    // question mark, keeping one attempt to one line.
    file_log_attempt("two\nlines", false, false);
  }
  file_log_attempt("b", false, true);
  EXPECT_EQ(file_bytes(folder / "log.txt"), "read failed two?lines\n");
}
