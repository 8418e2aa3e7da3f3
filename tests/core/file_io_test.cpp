/*
 * Checks loading, writing, path lookup and the little-endian readers against real files. The
 * fixture builds a fresh folder tree for each test and removes it afterwards, and the tests reach
 * it through backslash paths whose case often differs from the disk. Loaded blocks belong to the
 * caller, who gives them back with mem_free. A failed load ends the process, so those cases run
 * under EXPECT_EXIT, while a failed write just returns 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/byte_readers.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;
using testing::ExitedWithCode;

namespace {

// A small tree under the test's working folder, spelled in mixed case on disk.
class FileLayer : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders. The
    // removal that follows clears leftovers from an earlier run that had the same id.
    root = "file_layer_" + std::to_string(getpid());
    fs::remove_all(root);
    fs::create_directories(root + "/data/config");
    write_bytes(root + "/data/config/tzx7.cfg", "config bytes");
    write_bytes(root + "/data/Teams.dat", "old teams");
    write_bytes(root + "/data/empty.bin", "");
    // Eleven bytes that the reader tests split up: 01 to 04 and 05 06 as integers, 00 00 C0 3F as
    // the float 1.5, and AA as a last single byte.
    const unsigned char values[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00, 0x00, 0xC0, 0x3F, 0xAA};
    // The explicit length is needed because the zero bytes would end a plain C string early.
    write_bytes(root + "/data/values.bin", std::string(reinterpret_cast<const char*>(values), sizeof(values)));
  }
  void TearDown() override { fs::remove_all(root); }

  static void write_bytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next step reads them.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The path as the game spells it.
  std::string game_path(const char* rest) const { return root + "\\" + rest; }

  // Relative to the working folder. It holds only letters, digits and underscores, so the tests
  // can put it into an exit pattern unescaped.
  std::string root;
};

}  // namespace

TEST_F(FileLayer, LoadResolvesBackslashesAndCase) {
  std::string path = game_path("DATA\\Config\\TZX7.CFG");
  int32_t blocks = mem_block_count();
  int32_t size = -1;
  void* block = file_load_sized(path.c_str(), &size);
  // Stops here on a wrong size, so the comparison below can't read past a shorter block.
  ASSERT_EQ(size, 12);
  EXPECT_EQ(std::memcmp(block, "config bytes", 12), 0);
  EXPECT_EQ(mem_block_count(), blocks + 1);
  mem_free(block);
  EXPECT_EQ(file_size(path.c_str()), 12);
  EXPECT_EQ(file_exists(path.c_str()), 1);
  void* plain = file_load(path.c_str());
  mem_free(plain);
}

// An empty file still gives a real block, so null doesn't stand for "empty" and the block must be
// freed like others.
TEST_F(FileLayer, EmptyFileLoadsAsAZeroByteBlock) {
  int32_t size = -1;
  void* block = file_load_sized(game_path("data\\EMPTY.BIN").c_str(), &size);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(size, 0);
  mem_free(block);
}

TEST_F(FileLayer, LoadIntoTakesAFileThatFits) {
  char buffer[12] = {};
  file_load_into(game_path("data\\config\\tzx7.cfg").c_str(), buffer, sizeof(buffer));
  EXPECT_EQ(std::memcmp(buffer, "config bytes", 12), 0);
}

// The buffer is one byte short of the file's 12. The load ends the process instead of filling the
// buffer with a cut-off file.
TEST_F(FileLayer, LoadIntoRefusesAFileLargerThanTheBuffer) {
  std::string path = game_path("data\\config\\tzx7.cfg");
  EXPECT_EXIT(
      {
        char buffer[11];
        file_load_into(path.c_str(), buffer, sizeof(buffer));
      },
      ExitedWithCode(1), "Error: Couldn't load file: " + root);
}

TEST_F(FileLayer, MissingFileIsFatalWithItsName) {
  std::string path = game_path("data\\missing.dat");
  // Four backslashes in the source match one in the message, which shows the path as the caller
  // spelled it.
  EXPECT_EXIT(file_load(path.c_str()), ExitedWithCode(1), "Error: File not found: " + root + "\\\\data\\\\missing\\.dat");
  EXPECT_EXIT(file_size(path.c_str()), ExitedWithCode(1), "Error: File not found: ");
  EXPECT_EXIT(
      {
        char buffer[4];
        file_load_into(path.c_str(), buffer, sizeof(buffer));
      },
      ExitedWithCode(1), "Error: File not found: ");
  EXPECT_EQ(file_exists(path.c_str()), 0);
}

// The checks against c_str() compare pointers, not text. A path that is found comes back as the
// caller's own pointer; a missing one comes back in other storage with its text unchanged, even
// with 300 characters added.
TEST_F(FileLayer, ResolveGivesTheCallersPathOrACopy) {
  std::string existing = game_path("data\\config\\tzx7.cfg");
  EXPECT_EQ(path_resolve(existing.c_str()), existing.c_str());
  std::string missing = game_path("data\\missing.dat") + std::string(300, 'x');
  const char* resolved = path_resolve(missing.c_str());
  EXPECT_NE(resolved, missing.c_str());
  EXPECT_EQ(std::string(resolved), missing);
}

TEST_F(FileLayer, WriteKeepsAnExistingFilesCase) {
  std::string path = game_path("DATA\\TEAMS.DAT");
  ASSERT_EQ(file_write(path.c_str(), "new teams!", 10), 1);
  EXPECT_EQ(read_bytes(root + "/data/Teams.dat"), "new teams!");
  // On a case-sensitive disk a write that missed Teams.dat would leave a second file, TEAMS.DAT,
  // beside it.
  for (const auto& entry : fs::directory_iterator(root + "/data")) EXPECT_NE(entry.path().filename(), "TEAMS.DAT");
  int32_t size = 0;
  void* block = file_load_sized(path.c_str(), &size);
  EXPECT_EQ(size, 10);
  mem_free(block);
}

// A write creates a missing file but not a missing folder.
TEST_F(FileLayer, WriteIntoAMissingFolderFails) {
  EXPECT_EQ(file_write(game_path("nowhere\\file.dat").c_str(), "x", 1), 0);
  EXPECT_EQ(file_write(game_path("data\\new.dat").c_str(), "abc", 3), 1);
  EXPECT_EQ(read_bytes(root + "/data/new.dat"), "abc");
}

TEST_F(FileLayer, StreamReadersAreLittleEndianAndStopAtTheEnd) {
  std::FILE* stream = platform::file_open_stream(game_path("DATA\\VALUES.BIN").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(file_read_u32(stream), 0x04030201u);
  EXPECT_EQ(file_read_u16(stream), 0x0605u);
  EXPECT_EQ(file_read_f32(stream), 1.5f);
  EXPECT_EQ(file_read_u8(stream), 0xAAu);
  // The reads so far took 4 + 2 + 4 + 1 = 11 bytes, the whole file, yet the end mark is set only
  // by a read that goes past it.
  EXPECT_FALSE(std::feof(stream));
  EXPECT_EQ(file_read_u32(stream), 0u);
  EXPECT_TRUE(std::feof(stream));
  std::fclose(stream);
}

TEST_F(FileLayer, HandleReadersAreLittleEndianAndReportTheEnd) {
  platform::FILE_HANDLE handle = platform::file_open_read(game_path("data\\values.bin").c_str());
  ASSERT_NE(handle, platform::INVALID_FILE_HANDLE);
  handle_read_reset(handle);
  // Taking two bytes first shifts the next read to 03 04 05 06, which gives 0x06050403; the float
  // then starts at byte 6 as before.
  EXPECT_EQ(handle_read_u16(handle), 0x0201u);
  EXPECT_EQ(handle_read_u32(handle), 0x06050403u);
  EXPECT_EQ(handle_read_f32(handle), 1.5f);
  EXPECT_FALSE(handle_read_failed(handle));
  EXPECT_EQ(handle_read_u8(handle), 0xAAu);
  // A read past the end gives 0, which could also be real data, so only handle_read_failed tells
  // them apart. The reset below clears that mark.
  EXPECT_EQ(handle_read_u16(handle), 0u);
  EXPECT_TRUE(handle_read_failed(handle));
  handle_read_reset(handle);
  EXPECT_FALSE(handle_read_failed(handle));
  platform::file_close(handle);
}
