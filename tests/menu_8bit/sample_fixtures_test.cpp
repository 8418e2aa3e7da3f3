// What `sample_data --fixtures` writes for the palettised path loads through its readers: the
// backdrop and the narrow picture, the sprite bank with its long-header sprite, both fonts.
#include <gtest/gtest.h>

#include "core/labelled_allocator.h"
#include "menu/font_text.h"
#include "menu/iff_picture.h"
#include "palettised_test_support.h"
#include "support/program_run.h"

namespace {

// Runs the sample_data program as a separate process and loads the files it writes through the
// menu library's own readers. The fixture's SetUp has already moved into the test's own folder, so
// the relative fixtures path is written and read there, and the open display and reset banks and
// fonts are ready for the loads.
class SampleFixtures : public palettised_test::PALETTISED_FIXTURE {};

TEST_F(SampleFixtures, TheGeneratorsFixturesLoadOnThePalettisedPath) {
  const PROGRAM_RUN run = run_program(std::string(TRYZONE_BIN_DIR) + "/sample_data --fixtures fixtures 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  uint8_t palette[IFF_PALETTE_BYTES] = {};
  IFF_PICTURE picture;
  uint8_t* pixels = iff_load_file("fixtures/fixture_backdrop.iff", palette, &picture);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_EQ(picture.planes, 8);
  EXPECT_EQ(palette[3 * FIXTURE_WHITE], 63);
  EXPECT_EQ(pixels[0], FIXTURE_EARTH + 36);  // the border's corner
  mem_free(pixels);
  pixels = iff_load_file("fixtures/fixture_narrow.iff", palette, &picture);
  // The picture is 300 pixels wide, but IFF rows are padded to whole 16-bit words: 19 words make
  // 304.
  EXPECT_EQ(picture.row_width, 304);
  EXPECT_EQ(picture.planes, 4);
  // The loader hands its pixels to the caller, so each picture is freed once its checks are done.
  mem_free(pixels);

  SPRITE_TABLE_WORD table[FIXTURE_BANK_SPRITES] = {};
  const int32_t bank = load_sprite_bank("fixtures/fixture_bank.sph", table, FIXTURE_BANK_SPRITES);
  ASSERT_GE(bank, 0);
  EXPECT_EQ(software_sprite_bank(bank)->sprite_count, FIXTURE_BANK_SPRITES);
  EXPECT_EQ(read_packed_header(reinterpret_cast<const uint8_t*>(table[4])).header_bytes, PACKED_LONG_HEADER_BYTES);
  for (const char* font : {"fixtures/fixture_framed.FKF", "fixtures/fixture_notched.FKF"}) {
    const int32_t handle = load_font(font);
    ASSERT_GE(handle, 0) << font;
    select_font(handle);
    EXPECT_EQ(text_width("Tryzone"), 7 * FIXTURE_SOFT_ADVANCE) << font;
  }
}

}  // namespace
