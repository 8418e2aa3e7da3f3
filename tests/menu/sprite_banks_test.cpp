/*
 * Checks the loading and freeing of sprite banks against files the tests write themselves. A load
 * reads an offset table and a frame file, takes a bank slot and turns words of the caller's table
 * into frame pointers; a free turns them back into file offsets. The fixture supplies a good icon
 * set and an eight-word table, while hand-made files cover page counts and malformed input. The
 * last test reaches the banks through the engine's own sprite calls.
 */
#include "menu/sprite_banks.h"

#include "engine/menu_seam.h"
#include "engine/sprite_wrappers.h"
#include "engine/tga_file.h"
#include "menu/engine_routines.h"
#include "menu/hardware_fonts.h"
#include "menu_fixtures.h"
#include "menu_test_support.h"
#include "sample_data/byte_writer.h"

namespace {

using menu_test::MENU_FIXTURE;

const char* const SET = "gfx\\icons\\fixture\\fixture.sph";

class SpriteBanks : public MENU_FIXTURE {
 protected:
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    menu_test::write_fixture_icon_set(SET);
  }
  void reset_table() {
    // One record is 25 bytes in the file: four floats, a page byte and four 16-bit values, 16 + 1
    // + 8. Word 6 therefore starts as 150.
    for (int32_t i = 0; i < 8; ++i) table[i] = static_cast<SPRITE_TABLE_WORD>(i) * SPRITE_FRAME_FILE_BYTES;
  }
  SPRITE_TABLE_WORD table[8] = {};
};

// A frame record as the file holds it, for hand-made fixtures.
void put_frame(BYTE_WRITER& w, uint8_t page, uint16_t width, uint16_t height) {
  for (int32_t i = 0; i < 4; ++i) w.put_f32(0.25f * static_cast<float>(i));
  w.put_u8(page);
  w.put_u16(width);
  w.put_u16(height);
  w.put_u16(3);
  // A negative origin travels as its 16-bit two's complement, 0xFFFE, and must read back as -2.
  w.put_u16(static_cast<uint16_t>(-2));
}

void write_page(const std::string& name) {
  TGA_PICTURE p;
  p.width = p.height = 8;
  p.pixels.assign(8 * 8 * 4, 255);
  menu_test::write_game_file(name, tga_encode(p, 32, false));
}

TEST_F(SpriteBanks, LoadTurnsOffsetsIntoFramesAndFreeTurnsThemBack) {
  const int32_t bank = load_sprite_bank(SET, table, 8);
  ASSERT_EQ(bank, 0);
  const SPRITE_ENTRY* entry = sprite_bank(bank);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->frame_count, menu_test::FIXTURE_ICON_FRAMES);
  for (int32_t i = 0; i < menu_test::FIXTURE_ICON_FRAMES; ++i) {
    EXPECT_EQ(reinterpret_cast<const SPRITE_FRAME*>(table[i]), entry->frames + i);
  }
  EXPECT_EQ(sprite_frame_width(reinterpret_cast<const void*>(table[1])), 48);
  EXPECT_EQ(sprite_frame_height(reinterpret_cast<const void*>(table[1])), 16);
  EXPECT_EQ(sprite_frame_x_origin(reinterpret_cast<const void*>(table[0])), 16);
  EXPECT_EQ(sprite_frame_y_origin(reinterpret_cast<const void*>(table[1])), 8);
  EXPECT_EQ(sprite_bank_holding(reinterpret_cast<const void*>(table[3])), entry);
  // Only the bank number is passed, yet the table is rewritten: the bank remembers the caller's
  // array, which must therefore stay alive until the free.
  free_sprite_bank(bank);
  for (int32_t i = 0; i < menu_test::FIXTURE_ICON_FRAMES; ++i) EXPECT_EQ(table[i], static_cast<SPRITE_TABLE_WORD>(i) * 25);
  EXPECT_EQ(sprite_bank(bank), nullptr);
  EXPECT_EQ(texture_count(), 0);

  // The freed slot is handed out again, and the same table can be used for it without a reset.
  ASSERT_EQ(load_sprite_bank(SET, table, 8), 0);
  const SPRITE_ENTRY* again = sprite_bank(0);
  for (int32_t i = 0; i < menu_test::FIXTURE_ICON_FRAMES; ++i) {
    EXPECT_EQ(reinterpret_cast<const SPRITE_FRAME*>(table[i]) - again->frames, i);
  }
}

TEST_F(SpriteBanks, PagesZeroTwoAndFiveLoadSixPageTextures) {
  BYTE_WRITER sph;
  sph.put_u32(3);
  put_frame(sph, 0, 8, 8);
  put_frame(sph, 2, 8, 8);
  put_frame(sph, 5, 8, 8);
  menu_test::write_game_file("pages.sph", sph.bytes);
  BYTE_WRITER offsets;
  for (uint32_t i = 0; i < 3; ++i) offsets.put_u32(i * 25);
  menu_test::write_game_file("pages.DWH", offsets.bytes);
  // Pages from 0 up to the highest one named by a frame are loaded, so files are needed for 1, 3
  // and 4 as well, though no frame here uses them. Highest page 5 gives a page count of 6.
  for (int32_t p = 0; p < 6; ++p) write_page(icon_set_page_name("pages.sph", p));
  const int32_t bank = load_sprite_bank("pages.sph", table, 8);
  ASSERT_GE(bank, 0);
  EXPECT_EQ(sprite_bank(bank)->page_count, 6);
  EXPECT_EQ(texture_count(), 6);
  const SPRITE_FRAME* f = reinterpret_cast<const SPRITE_FRAME*>(table[1]);
  EXPECT_EQ(f->page, 2);
  EXPECT_EQ(f->x_origin, 3);
  EXPECT_EQ(f->y_origin, -2);
  EXPECT_FLOAT_EQ(f->v_bottom, 0.75f);
}

TEST_F(SpriteBanks, TheEleventhBankIsRefusedAndTheTenStayLoaded) {
  SPRITE_TABLE_WORD tables[11][8] = {};
  for (int32_t b = 0; b < SPRITE_BANK_SLOTS; ++b) EXPECT_EQ(load_sprite_bank(SET, tables[b], 8), b);
  // A marker for the refused load: reading the set's offsets would put 0 here, and relocation
  // would put a pointer.
  tables[10][0] = 25;
  // Running out of slots is reported by -1 and not by ending the process, so a caller has to test
  // the result.
  EXPECT_EQ(load_sprite_bank(SET, tables[10], 8), -1);
  EXPECT_EQ(tables[10][0], 25u);
  for (int32_t b = 0; b < SPRITE_BANK_SLOTS; ++b) EXPECT_NE(sprite_bank(b), nullptr);
}

TEST_F(SpriteBanks, OnlyTheFramesOfTheFileAreRelocated) {
  // A caller's table longer than the set: the words past the frames stay offsets.
  reset_table();
  ASSERT_EQ(load_sprite_bank(SET, table, 8), 0);
  EXPECT_EQ(sprite_bank(0)->relocated, menu_test::FIXTURE_ICON_FRAMES);
  EXPECT_EQ(table[6], 6u * 25);
}

struct MALFORMED_SET {
  const char* name;
  std::vector<uint8_t> sph;
  std::vector<uint8_t> dwh;
  const char* message;   // part of the fatal text
  const char* named;     // the file it names
};

std::vector<uint8_t> frames_file(uint32_t count, int32_t records) {
  BYTE_WRITER w;
  w.put_u32(count);
  for (int32_t i = 0; i < records; ++i) put_frame(w, 0, 8, 8);
  return w.bytes;
}

std::vector<uint8_t> offsets_file(std::vector<uint32_t> offsets) {
  BYTE_WRITER w;
  for (uint32_t o : offsets) w.put_u32(o);
  return w.bytes;
}

TEST_F(SpriteBanks, MalformedIconSetsStopWithAnErrorNamingTheFile) {
  std::vector<uint8_t> odd = offsets_file({0, 25});
  odd.push_back(7);
  // A count of 0xFFFFFFFF would wrap in 32-bit size arithmetic; the cut record leaves 51 of 54
  // bytes; nine offsets do not fit a table of eight. Two records cover bytes 0 to 49, so offset 50
  // lies just past the end and 13 falls inside the first record.
  const MALFORMED_SET cases[] = {
      {"huge_count", frames_file(0xFFFFFFFFu, 2), offsets_file({0, 25}), "cut short", "huge_count.sph"},
      {"cut_record", [] { auto b = frames_file(2, 2); b.resize(b.size() - 3); return b; }(), offsets_file({0, 25}),
       "cut short", "cut_record.sph"},
      {"long_table", frames_file(2, 2), offsets_file({0, 25, 50, 75, 100, 125, 150, 175, 200}), "longer", "long_table.DWH"},
      {"odd_table", frames_file(2, 2), odd, "32-bit", "odd_table.DWH"},
      {"far_offset", frames_file(2, 2), offsets_file({0, 50}), "outside the frames", "far_offset.DWH"},
      {"mid_offset", frames_file(2, 2), offsets_file({0, 13}), "outside the frames", "mid_offset.DWH"},
  };
  write_page("page_000.tga");
  for (const MALFORMED_SET& c : cases) {
    const std::string sph = std::string(c.name) + ".sph";
    menu_test::write_game_file(sph, c.sph);
    menu_test::write_game_file(icon_set_offset_table_name(sph), c.dwh);
    write_page(icon_set_page_name(sph, 0));
    // The load ends the process, so it runs in a child process and leaves the parent able to go on
    // with the next row. The message must come before the file name.
    EXPECT_EXIT(load_sprite_bank(sph.c_str(), table, 8), ::testing::ExitedWithCode(1),
                std::string(c.message) + ".*" + c.named)
        << c.name;
  }
}

TEST_F(SpriteBanks, MissingFilesAreFatalFileNotFound) {
  // With both files absent the error names the .DWH, so the offset table is looked for before the
  // frames. Once the table exists, the .sph is the one reported.
  EXPECT_EXIT(load_sprite_bank("nothing_here.sph", table, 8), ::testing::ExitedWithCode(1),
              "File not found: nothing_here.DWH");
  menu_test::write_game_file("no_frames.DWH", offsets_file({0}));
  EXPECT_EXIT(load_sprite_bank("no_frames.sph", table, 8), ::testing::ExitedWithCode(1), "File not found: no_frames.sph");
}

TEST(IconSetNames, TableAndPagesAreDerivedFromTheSetName) {
  EXPECT_EQ(icon_set_offset_table_name("front_end\\gfx\\icons\\common\\common.sph"), "front_end\\gfx\\icons\\common\\common.DWH");
  EXPECT_EQ(icon_set_page_name("front_end\\gfx\\icons\\common\\common.sph", 1), "front_end\\gfx\\icons\\common\\common_001.tga");
}

}  // namespace

namespace {

TEST_F(SpriteBanks, TheEnginesSpriteCallsReadTheBanksFramesAndQueueHere) {
  install_menu_engine_routines();
  ASSERT_EQ(load_sprite_bank(SET, table, 8), 0);
  const void* arrow = reinterpret_cast<const void*>(table[1]);
  EXPECT_EQ(sprite_width(arrow), 48);
  EXPECT_EQ(sprite_height(arrow), 16);
  EXPECT_EQ(sprite_x_offset(reinterpret_cast<const void*>(table[0])), 16);
  EXPECT_EQ(sprite_y_offset(arrow), 8);
  sprite_queue(arrow, 10, 20, 0, 3, 256, 0);
  text_sprite_queue(arrow, 1, 2, 256, 0);
  EXPECT_EQ(current_main_list().count, 1);
  // The list keeps the frame pointer itself, so a bank has to outlive the records queued from it.
  EXPECT_EQ(current_main_list().start[0].sprite, arrow);
  EXPECT_EQ(current_text_sprite_count(), 1);
  set_sprite_pixel_offset(0.5f);
  set_font_last_pixel(1);
  EXPECT_FLOAT_EQ(sprite_pixel_offset(), 0.5f);
  EXPECT_EQ(font_last_pixel(), 1);
}

}  // namespace
