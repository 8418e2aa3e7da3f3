// Sprite banks of the software layout: packed sprites walked in their data file, handles that point
// into it, the header accessors, and malformed banks refused naming their file.
#include <gtest/gtest.h>

#include "engine/menu_seam.h"
#include "engine/sprite_wrappers.h"
#include "menu/engine_routines.h"
#include "menu/sprite_banks.h"
#include "palettised_test_support.h"
#include "sample_data/byte_writer.h"

namespace {

using palettised_test::packed;
using palettised_test::PALETTISED_FIXTURE;

// Loads sprite banks from a data file and an offset file and checks the handles, sizes and errors
// that result. Loading turns each offset in the caller's table into a pointer into the bank's
// data, and freeing turns it back, so the table and the loaded bank must be used together. SetUp
// writes one good bank for the tests to load; the malformed banks are written by their own test
// and loaded in child processes, because a bad bank ends the program.
class SoftwareBanks : public PALETTISED_FIXTURE {
 protected:
  void SetUp() override {
    // This must come first: it changes into the test's own folder, and the bank's files are then
    // written relative to it.
    PALETTISED_FIXTURE::SetUp();
    std::vector<PALETTISED_FILE> files;
    std::string problem;
    ASSERT_TRUE(encode_packed_bank(FIXTURE_PACKED_BANK, fixture_bank_sprites(), files, problem)) << problem;
    palettised_test::write_files(files);
    reset_table();
  }
  void reset_table() {
    for (SPRITE_TABLE_WORD& w : table) w = 0;
  }
  SPRITE_TABLE_WORD table[8] = {};
};

TEST_F(SoftwareBanks, LoadRelocatesTheOffsetsIntoTheDataAndFreeTurnsThemBack) {
  EXPECT_EQ(software_bank_data_name("front_end\\gfx\\icons\\common\\common.sph"), "front_end\\gfx\\icons\\common\\common.spR");
  EXPECT_EQ(software_bank_offset_name("common.spR"), "common.DWD");
  // The caller gives the .sph name; the loader derives the .spR and .DWD names from it, as the two
  // checks above show.
  const int32_t bank = load_sprite_bank(FIXTURE_PACKED_BANK, table, 8);
  ASSERT_EQ(bank, 0);
  const SW_SPRITE_BANK* b = software_sprite_bank(bank);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sprite_count, FIXTURE_BANK_SPRITES);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(table[0]), b->data);
  // The engine's accessors read the packed headers once the menu library is in its seam.
  install_menu_engine_routines();
  const struct {
    int32_t sprite, width, height, x_offset, y_offset;
  } expected[] = {{0, 32, 32, 16, 16}, {1, 48, 16, 0, 8}, {2, 16, 16, 8, 8}, {3, 64, 8, 32, 4}, {4, 8, 300, 4, 150}};
  for (const auto& e : expected) {
    const void* handle = reinterpret_cast<const void*>(table[e.sprite]);
    EXPECT_EQ(sprite_width(handle), e.width) << e.sprite;
    EXPECT_EQ(sprite_height(handle), e.height) << e.sprite;
    EXPECT_EQ(sprite_x_offset(handle), e.x_offset) << e.sprite;
    EXPECT_EQ(sprite_y_offset(handle), e.y_offset) << e.sprite;
  }
  EXPECT_EQ(*reinterpret_cast<const uint8_t*>(table[4]) & PACKED_LONG_HEADER, PACKED_LONG_HEADER);
  // Subtracting two handles cancels the address of the data and leaves the fourth sprite's offset,
  // since the first sprite lies at offset 0.
  const SPRITE_TABLE_WORD fourth = table[3] - table[0];
  free_sprite_bank(bank);
  // After the free the table holds plain offsets again, so the first entry is 0 and must no longer
  // be used as a handle.
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[3], fourth);
  EXPECT_EQ(software_sprite_bank(bank), nullptr);
  // The table still holds the old offsets here. Loading into it again must give the same spacing,
  // so nothing left over may be added in.
  ASSERT_EQ(load_sprite_bank(FIXTURE_PACKED_BANK, table, 8), 0);
  EXPECT_EQ(table[3] - table[0], fourth);
}

TEST_F(SoftwareBanks, TheEleventhBankIsRefusedAndTheTenStayLoaded) {
  SPRITE_TABLE_WORD tables[11][8] = {};
  for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(load_sprite_bank(FIXTURE_PACKED_BANK, tables[i], 8), i);
  // A marker value: the refused load must return before it writes to the caller's table.
  tables[10][0] = 1234;
  EXPECT_EQ(load_sprite_bank(FIXTURE_PACKED_BANK, tables[10], 8), -1);
  EXPECT_EQ(tables[10][0], 1234u);
  for (int32_t i = 0; i < 10; ++i) EXPECT_NE(software_sprite_bank(i), nullptr);
}

TEST_F(SoftwareBanks, SpriteSizesAreTheHeaderAndOneBytePlusItsPixelsPerUnit) {
  // 2 groups and 3 rows of masks 0xFF and 0x00: 5 + 3 x (1 + 8 + 1).
  std::vector<uint8_t> sprite = packed({"abcdefgh........", "abcdefgh........", "abcdefgh........"});
  ASSERT_EQ(sprite.size(), 35u);
  EXPECT_EQ(packed_sprite_size(sprite.data(), sprite.size()), 35u);
  EXPECT_EQ(packed_sprite_size(sprite.data(), 34), 0u);  // one byte short: it runs past
  const std::vector<uint8_t> tall = packed(std::vector<std::string>(300, "ab"), 0, 0);
  EXPECT_EQ(tall[0], 0x81);  // 300 rows need the long header
  EXPECT_EQ(read_packed_header(tall.data()).rows, 300);
  // Each row is one group with two visible pixels, so it takes a mask byte and two pixel bytes
  // after the nine-byte long header.
  EXPECT_EQ(packed_sprite_size(tall.data(), tall.size()), 9u + 300u * 3u);
}

BYTE_WRITER offsets(std::vector<uint32_t> values) {
  BYTE_WRITER w;
  for (uint32_t v : values) w.put_u32(v);
  return w;
}

TEST_F(SoftwareBanks, MalformedBanksStopWithAnErrorNamingTheFile) {
  const std::vector<uint8_t> two = [] {
    std::vector<uint8_t> a = packed({"ab", "cd"}), b = packed({"xyz"});
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }();
  std::vector<uint8_t> cut = two;
  // Dropping the final pixel byte leaves the second sprite's header and mask promising one pixel
  // more than the data holds.
  cut.pop_back();
  std::vector<uint8_t> odd = offsets({0, 10}).bytes;
  // Two offsets take eight bytes; a ninth means the file is no longer a whole number of 32-bit
  // words.
  odd.push_back(1);
  struct CASE {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<uint8_t> dwd;
    const char* message;
    const char* named;
  };
  const CASE cases[] = {
      {"cut", cut, offsets({0, 10}).bytes, "runs past the end", "cut.spR"},
      {"odd", two, odd, "32-bit", "odd.DWD"},
      {"long", two, offsets({0, 10, 0, 0, 0, 0, 0, 0, 0}).bytes, "longer", "long.DWD"},
      {"far", two, offsets({0, 400}).bytes, "outside the sprite data", "far.DWD"},
      {"last_byte", two, offsets({0, 16}).bytes, "outside the sprite data", "last_byte.DWD"},
  };
  for (const CASE& c : cases) {
    const std::string sph = std::string(c.name) + ".sph";
    // The offset file's name is derived from the data file's name and not from the .sph name,
    // hence the nested call.
    palettised_test::write_files({{software_bank_data_name(sph), c.data}, {software_bank_offset_name(software_bank_data_name(sph)), c.dwd}});
    EXPECT_EXIT(load_sprite_bank(sph.c_str(), table, 8), ::testing::ExitedWithCode(1), std::string(c.message) + ".*" + c.named)
        << c.name;
  }
  // Neither file exists, and the error names the .DWD, so the offset file is the first one looked
  // for.
  EXPECT_EXIT(load_sprite_bank("nothing.sph", table, 8), ::testing::ExitedWithCode(1), "File not found: nothing.DWD");
}

}  // namespace
