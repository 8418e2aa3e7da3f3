// The axes and colours of the whole road from a model file to the screen, on both renderers: panels
// facing a camera at (0, 2, -10) m, a textured one reading "FRONT", a red one on the +x side and a
// blue one farther along +z, and (software) a panel recoloured red through set_colour. Compared with
// tests/golden/orientation_hw.png and orientation_sw.png.
#include <gtest/gtest.h>

#include "model_fixtures.h"
#include "presentation/model_instance.h"
#include "sample_data/picture_painter.h"
#include "scene_support.h"

namespace {

constexpr VECTOR_3D RIGHT(1, 0, 0);
constexpr VECTOR_3D UP(0, 1, 0);
constexpr VECTOR_3D TOWARD_CAMERA(0, 0, -1);

class OrientationGolden : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { scene.start(GetParam()); }
  void TearDown() override { scene.stop(); }
  scene_test::SCENE_FIXTURE scene;
};

void write_front_texture() {
  TGA_PICTURE picture = paint_new_picture(128, 64, {230, 200, 40});
  paint_frame(picture, 0, 0, 128, 64, 3, {30, 30, 30});
  // An arrow up in the top-left corner, so a flip shows even where text might read both ways.
  paint_box(picture, 8, 8, 6, 18, {30, 30, 30});
  paint_box(picture, 4, 8, 14, 4, {30, 30, 30});
  ASSERT_TRUE(paint_label(picture, "FRONT", {20, 20, 120}, 40, 12));
  std::filesystem::create_directories("game/data/textures");
  ASSERT_TRUE(tga_write_file("game/data/textures/FRONT.TGA", picture, 24, true));
}

TEST_P(OrientationGolden, FrontReadsUnmirroredAndColoursKeepTheirPlaces) {
  const QRM_COLOUR white{1, 1, 1};
  write_front_texture();
  MODEL_DRAFT front;
  front.version = 2;
  front.parts.push_back(panel_part("front.tga", "FRONT", VECTOR_3D(0, 100, 0), RIGHT, UP, 100, 50, white, TOWARD_CAMERA));
  ASSERT_TRUE(write_draft_file("orientation_front.qrm", front));
  MODEL_DRAFT colours;
  colours.version = 2;
  colours.parts.push_back(panel_part("", "PLUS_X", VECTOR_3D(200, 100, 0), RIGHT, UP, 50, 50, {1, 0, 0}, TOWARD_CAMERA));
  colours.parts.push_back(panel_part("", "PLUS_Z", VECTOR_3D(0, 260, 300), RIGHT, UP, 60, 40, {0, 0, 1}, TOWARD_CAMERA));
  ASSERT_TRUE(write_draft_file("orientation_colours.qrm", colours));
  MODEL_DRAFT recoloured;
  recoloured.version = 2;
  recoloured.parts.push_back(panel_part("", "RECOLOURED", VECTOR_3D(-200, 100, 0), RIGHT, UP, 50, 50, white, TOWARD_CAMERA));
  ASSERT_TRUE(write_draft_file("orientation_recoloured.qrm", recoloured));

  MODEL_INSTANCE textured;
  textured.build("orientation_front.qrm", nullptr, nullptr, 0, PLACE_STATIC, 0, nullptr, nullptr, nullptr, COLOUR_WHITE,
                 LOOKUP_FOLDER, GRADIENT_NONE);
  MODEL_INSTANCE coloured;
  coloured.build("orientation_colours.qrm", nullptr, nullptr, 8, PLACE_STATIC, 0, nullptr, nullptr, nullptr,
                 COLOUR_VERTEX, LOOKUP_NONE, GRADIENT_NONE);
  MODEL_INSTANCE red;
  if (GetParam() != 0) {
    red.build("orientation_recoloured.qrm", nullptr, nullptr, 8, PLACE_STATIC, 0, nullptr, nullptr, nullptr, COLOUR_WHITE,
              LOOKUP_NONE, GRADIENT_NONE);
    red.set_colour(255, 1, 255, 0, 0);
  }
  frame_present();
  scene_test::draw_world_frame(VECTOR_3D(0, 2, -10), VECTOR_3D(0, 1, 0), [] {});
  frame_present();
  const platform::SURFACE* shown = platform::headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  scene_test::expect_golden(shown, GetParam() != 0 ? "orientation_sw.png" : "orientation_hw.png", scene.previous);
  textured.free();
  coloured.free();
  red.free();
}

INSTANTIATE_TEST_SUITE_P(Renderers, OrientationGolden, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
