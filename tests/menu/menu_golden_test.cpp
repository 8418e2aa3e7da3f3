// Frames drawn headless with the fixture font and icon set, on the engine's hardware device and on
// the software renderer, compared pixel for pixel with the pictures in tests/golden. With TRYZONE_WRITE_GOLDENS=1 a
// missing or differing picture is written instead.
#include <cstdlib>

#include "engine/frame_present.h"
#include "engine_demo/png_compare.h"
#include "menu/font_text.h"
#include "menu_fixtures.h"
#include "menu_test_support.h"

namespace {

using menu_test::MENU_FIXTURE;

class Golden : public MENU_FIXTURE, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    renderer_select(GetParam());
    menu_test::write_fixture_font("font\\fixture.FKF");
    menu_test::write_fixture_icon_set("icons\\fixture.sph");
    frame_present();  // a cleared back buffer to draw on
  }
  void compare(const char* scene) {
    const std::string file = std::string("menu_") + scene + (GetParam() != 0 ? "_sw.png" : "_hw.png");
    const char* name = file.c_str();
    const platform::SURFACE* shown = platform::headless_window::last_presented();
    ASSERT_NE(shown, nullptr);
    const std::string golden = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/" + name;
    RGB_PICTURE expected;
    const bool have = read_capture_png(golden, expected);
    const RGB_PICTURE actual = platform::surface_picture(shown);
    const int64_t differences = have ? count_differences(actual, expected) : -1;
    if (differences != 0 && std::getenv("TRYZONE_WRITE_GOLDENS") != nullptr) {
      ASSERT_TRUE(platform::surface_save_png(shown, golden.c_str()));
      return;
    }
    ASSERT_TRUE(have) << "no golden picture " << golden;
    if (differences != 0) platform::surface_save_png(shown, (std::string(name) + ".actual.png").c_str());
    EXPECT_EQ(differences, 0) << name << ": the frame is in " << (folder / (std::string(name) + ".actual.png"));
  }
};

TEST_P(Golden, TextLinesClippingCodeTwoAndColour) {
  const int32_t white = load_font("font\\fixture.FKF");
  const int32_t red = load_font("font\\fixture.FKF");
  set_font_colour(red, 0xFFFF4020u);
  defer_text(1);
  select_font(white);
  draw_text("A\nB", 40, 40, 0);
  draw_text("AB\x02\x30\x00" "CD", 40, 80, 0);
  clip_rect_set(3, 0, 0, 480, 120);
  draw_text("WXYZ", 100, 40, 3);  // the glyph across x = 120 is cut
  select_font(red);
  draw_text("Red text\ron one line", 40, 120, 0);
  frame_begin();
  draw_sprite_lists();
  frame_end();
  frame_present();
  compare("text");
}

TEST_P(Golden, SpritesClippedFlippedMirroredTurnedScaledAndLayered) {
  SPRITE_TABLE_WORD table[4] = {0, 25, 50, 75};
  ASSERT_EQ(load_sprite_bank("icons\\fixture.sph", table, 4), 0);
  const auto sprite = [&](int32_t i) { return reinterpret_cast<const void*>(table[i]); };
  const int32_t font = load_font("font\\fixture.FKF");
  select_font(font);
  defer_text(1);
  // Plain, flipped, mirrored, both, and turned by 30 degrees.
  queue_sprite(sprite(1), 40, 40, 0, 10, 256, 0);
  queue_sprite(sprite(1), 40, 70, SPRITE_FLIP, 10, 256, 0);
  queue_sprite(sprite(1), 40, 100, SPRITE_MIRROR, 10, 256, 0);
  queue_sprite(sprite(1), 40, 130, SPRITE_FLIP | SPRITE_MIRROR, 10, 256, 0);
  queue_sprite_rotated(sprite(1), 140, 60, SPRITE_FLIP, 10, 256, 0, 30.0f);
  // Double and half size.
  queue_sprite(sprite(0), 260, 80, 0, 10, 128, 0);
  queue_sprite(sprite(0), 340, 80, 0, 10, 512, 0);
  // Clipped against rectangle 4 on its left and bottom.
  clip_rect_set(4, 0, 420, 190, 640);
  queue_sprite(sprite(0), 420, 180, 0, 10, 128, 4);
  // The overlay bar lies under the text, and the main list's square on top of both.
  queue_sprite(sprite(3), 40, 220, SPRITE_OVERLAY_LIST, 1, 128, 0);
  draw_text("TEXT", 56, 216, 0);
  queue_sprite(sprite(2), 80, 212, 0, 5, 256, 0);
  frame_begin();
  draw_sprite_lists();
  frame_end();
  frame_present();
  compare("sprites");
}

TEST_P(Golden, BackdropFadingInAt375Milliseconds) {
  load_backdrop_tiles();
  const std::vector<uint32_t> picture = menu_test::fixture_backdrop_picture();
  const int32_t slot = create_backdrop(picture.data(), 0, 1, 1);
  show_backdrop(slot, 0);
  start_backdrop_transition(slot, 0);
  platform::headless_clock::advance(375);
  frame_begin();
  draw_backdrops();
  frame_end();
  frame_present();
  compare("backdrop");
}

INSTANTIATE_TEST_SUITE_P(Renderers, Golden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
