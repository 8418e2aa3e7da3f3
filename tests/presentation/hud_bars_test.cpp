// The HUD bars: built at display start from the generated quad models, filled from their anchor edge
// with the texture cut rather than squeezed, their textures shared and reference counted, and drawn
// headless on both renderers, compared pixel for pixel with the pictures in tests/golden. With
// TRYZONE_WRITE_GOLDENS=1 a missing or differing picture is written instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine_test_support.h"
#include "engine/frame_present.h"
#include "model_fixtures.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "presentation/hud_bars.h"
#include "presentation/match_world_display.h"
#include "support/program_run.h"

namespace {

// The display started as the program starts it (which builds the bars), inside a private copy of
// the generated bar models and textures.
class HudBars : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    ASSERT_FALSE(tree.path().empty());
    std::filesystem::create_directories(tree.path() / "game/data");
    copy_data_tree(tree.path(), "game/data/qrms");
    copy_data_tree(tree.path(), "game/data/textures");
    std::filesystem::current_path(tree.path());
    engine_test::forget_engine();
    platform::headless_clock::set_present_step(0);
    start_display(GetParam());
  }
  void TearDown() override {
    free_hud_bars();
    engine_test::forget_engine();
    std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
  TEMP_FOLDER tree{"hud_bars"};
};

TEST_P(HudBars, DisplayStartBuildsTheTwelveBarsFromTheirQuadModels) {
  for (int32_t i = 0; i < HUD_BAR_COUNT; ++i) {
    SCOPED_TRACE(i);
    const HUD_BAR& bar = *hud_bar(i);
    EXPECT_EQ(bar.fill_direction, HUD_BAR_FILES[i].fill_direction);
    const std::string stem = std::filesystem::path(HUD_BAR_FILES[i].model).stem().string();
    std::string upper = stem;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_STREQ(bar.texture_name, ("game/data/textures/" + upper + ".TGA").c_str());
    // The generated quad's texture corners, vertex by vertex.
    const float corners[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    for (int32_t v = 0; v < 4; ++v) {
      EXPECT_EQ(bar.base_texcoords[v][0], corners[v][0]);
      EXPECT_EQ(bar.base_texcoords[v][1], corners[v][1]);
      EXPECT_EQ(bar.base_vertices[v].z, 0.0f);
    }
    const float left_x[4] = {0, -1, 0, -1};
    const float right_x[4] = {1, 0, 1, 0};
    const float y[4] = {-1, -1, 0, 0};
    for (int32_t v = 0; v < 4; ++v) {
      EXPECT_EQ(bar.base_vertices[v].x, bar.fill_direction == 4 ? left_x[v] : right_x[v]);
      EXPECT_EQ(bar.base_vertices[v].y, y[v]);
    }
    // The model's triangles (0 1 2) and (2 1 3), wound the other way.
    const uint32_t indices[6] = {2, 1, 0, 3, 1, 2};
    ASSERT_NE(bar.packet.indices, nullptr);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(bar.packet.indices[k], indices[k]);
    EXPECT_EQ(bar.packet.triangle_count, 2);
    EXPECT_EQ(bar.packet.vertex_count, 4);
    EXPECT_EQ(bar.packet.texcoord_count, 4);
    EXPECT_EQ(bar.packet.colour_count, 4);
    for (int32_t b = 0; b < 16; ++b) EXPECT_EQ(bar.packet.colours[b], 0xFF);
    EXPECT_EQ(bar.texture, -1);
    if (GetParam() != 0) {
      ASSERT_EQ(bar.packet.facet_count, 2);
      EXPECT_EQ(bar.packet.facet_textures[0], -1);
      EXPECT_EQ(bar.packet.facet_textures[1], -1);
    } else {
      EXPECT_EQ(bar.packet.facet_textures, nullptr);
    }
  }
  EXPECT_STREQ(hud_bar(0)->texture_name, hud_bar(2)->texture_name);
  EXPECT_EQ(hud_bar(-1), nullptr);
  EXPECT_EQ(hud_bar(HUD_BAR_COUNT), nullptr);
}

struct FILL_CASE {
  int32_t bar;
  float value;
  float left, right;          // the quad's x extent, relative to the anchor
  float moving_u;             // u of the texture's moving edge
};

TEST_P(HudBars, TheFillEdgeMovesQuadAndTextureTogether) {
  // Bar 1 grows leftwards, bar 0 rightwards, both 200 wide; the generated quads carry u = 1 on
  // vertices 0 and 2, so bar 1's anchor edge is at u = 1 and bar 0's at u = 0.
  const FILL_CASE cases[] = {
      {1, 50, -100, 0, 0.5f}, {1, 0, 0, 0, 1.0f},   {1, 100, -200, 0, 0.0f},
      {0, 50, 0, 100, 0.5f},  {0, 0, 0, 0, 0.0f},   {0, 100, 0, 200, 1.0f},
      {0, 150, 0, 200, 1.0f}, {1, -20, 0, 0, 1.0f},  // held to 0 to 100
  };
  for (const FILL_CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " value " << c.value);
    HUD_BAR& bar = *hud_bar(c.bar);
    frame_begin();
    draw_hud_bar(bar, 330, 250, 200, 20, c.value);
    frame_end();
    const VECTOR_3D* v = bar.packet.vertices;
    const float* uv = bar.packet.texcoords;
    // Anchor (10, 10) from the screen centre; y runs from -height to 0 above it.
    float low_x = v[0].x, high_x = v[0].x;
    for (int32_t i = 0; i < 4; ++i) {
      low_x = std::min(low_x, v[i].x);
      high_x = std::max(high_x, v[i].x);
      EXPECT_EQ(v[i].z, 0.0f);
    }
    EXPECT_FLOAT_EQ(low_x, 10 + c.left);
    EXPECT_FLOAT_EQ(high_x, 10 + c.right);
    EXPECT_FLOAT_EQ(v[0].y, -10.0f);
    EXPECT_FLOAT_EQ(v[2].y, 10.0f);
    const int32_t moving = bar.fill_direction == 4 ? 1 : 0;
    EXPECT_FLOAT_EQ(uv[moving * 2], c.moving_u);
    EXPECT_FLOAT_EQ(uv[(moving + 2) * 2], c.moving_u);
    // The anchor edge keeps its texture coordinates; v is never touched.
    const int32_t fixed = bar.fill_direction == 4 ? 0 : 1;
    EXPECT_FLOAT_EQ(uv[fixed * 2], bar.base_texcoords[fixed][0]);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(uv[i * 2 + 1], bar.base_texcoords[i][1]);
  }
}

TEST_P(HudBars, BarsSharingAModelShareOneReferenceCountedTexture) {
  HUD_BAR& right = *hud_bar(0);
  HUD_BAR& left = *hud_bar(2);
  release_hud_bar_texture(right);  // never acquired: nothing to give back
  acquire_hud_bar_texture(right);
  acquire_hud_bar_texture(left);
  ASSERT_GE(right.texture, 0);
  EXPECT_EQ(right.texture, left.texture);
  EXPECT_EQ(texture_refcount(right.texture), 2);
  if (GetParam() != 0) {
    EXPECT_EQ(right.packet.facet_textures[0], right.texture);
    EXPECT_EQ(left.packet.facet_textures[1], right.texture);
  }
  release_hud_bar_texture(left);
  EXPECT_EQ(texture_refcount(right.texture), 1);
  release_hud_bar_texture(right);
  EXPECT_EQ(texture_refcount(right.texture), 0);
  // The row stays, so the next acquire comes back to the same index.
  const int32_t row = right.texture;
  EXPECT_STREQ(texture_name(row), right.texture_name);
  acquire_hud_bar_texture(right);
  EXPECT_EQ(right.texture, row);
  release_hud_bar_texture(right);
}

TEST_P(HudBars, AFreedBarDrawsNothingAndCanBeBuiltAgain) {
  free_hud_bars();
  HUD_BAR& bar = *hud_bar(3);
  EXPECT_EQ(bar.packet.vertices, nullptr);
  frame_begin();
  draw_hud_bar(bar, 100, 100, 50, 10, 50);
  frame_end();
  load_hud_bars();
  load_hud_bars();  // building again replaces the arrays
  ASSERT_NE(bar.packet.vertices, nullptr);
}

TEST_P(HudBars, MissingOrUnfitBarModelsAreFatal) {
  HUD_BAR bar;
  EXPECT_EXIT(build_hud_bar(bar, "game/data/qrms/missing.qrm", 5), testing::ExitedWithCode(1),
              "File not found: game/data/qrms/missing.qrm");
  const auto write = [](const std::string& path, const MODEL_DRAFT& draft) {
    const std::vector<uint8_t> bytes = encode_draft(draft);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  MODEL_DRAFT one_triangle;
  one_triangle.version = 2;
  one_triangle.parts.push_back(square_part("BAR", "BAR", 1));
  one_triangle.parts[0].faces.pop_back();
  write("one_triangle.qrm", one_triangle);
  EXPECT_EXIT(build_hud_bar(bar, "one_triangle.qrm", 5), testing::ExitedWithCode(1), "Couldn't load file: one_triangle.qrm");
  MODEL_DRAFT wide;
  wide.version = 2;
  wide.parts.push_back(square_part("BAR", "BAR", 1));
  wide.parts[0].add_vertex(VECTOR_3D(2, 0, 0), {1, 1}, QRM_COLOUR{1, 1, 1});
  wide.parts[0].add_face(0, 1, 4, VECTOR_3D(0, 1, 0));
  std::swap(wide.parts[0].faces[0], wide.parts[0].faces[2]);  // its first triangle reaches vertex 4
  write("wide.qrm", wide);
  EXPECT_EXIT(build_hud_bar(bar, "wide.qrm", 4), testing::ExitedWithCode(1), "Couldn't load file: wide.qrm");
  MODEL_DRAFT long_name;
  long_name.version = 2;
  long_name.parts.push_back(square_part("BAR", "BAR", 1));
  long_name.parts[0].texture_name = std::string(250, 'A');
  write("long_name.qrm", long_name);
  EXPECT_EXIT(build_hud_bar(bar, "long_name.qrm", 4), testing::ExitedWithCode(1), "Couldn't load file: long_name.qrm");
}

TEST_P(HudBars, GaugesDrawnOnTheOverlayMatchTheGoldenPicture) {
  for (int32_t i = 0; i < HUD_BAR_COUNT; ++i) acquire_hud_bar_texture(*hud_bar(i));
  frame_present();  // a cleared back buffer to draw on
  frame_begin();
  // One gauge per bar down the screen, each at its own value; leftward bars are anchored on the right.
  for (int32_t i = 0; i < HUD_BAR_COUNT; ++i) {
    HUD_BAR& bar = *hud_bar(i);
    const float x = bar.fill_direction == 4 ? 560.0f : 80.0f;
    draw_hud_bar(bar, x, 40.0f + 36.0f * static_cast<float>(i), 480.0f, 24.0f, static_cast<float>(i) * 10.0f);
  }
  // Full and empty at the foot of the screen.
  draw_hud_bar(*hud_bar(0), 80, 470, 200, 16, 100);
  draw_hud_bar(*hud_bar(1), 560, 470, 200, 16, 0);
  frame_end();
  frame_present();
  for (int32_t i = 0; i < HUD_BAR_COUNT; ++i) release_hud_bar_texture(*hud_bar(i));

  const std::string name = GetParam() != 0 ? "hud_bars_sw.png" : "hud_bars_hw.png";
  const platform::SURFACE* shown = platform::headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  const std::filesystem::path golden = std::filesystem::path(TRYZONE_SOURCE_DIR) / "tests/golden" / name;
  const std::filesystem::path actual = previous / (name + ".actual.png");
  ASSERT_TRUE(platform::surface_save_png(shown, actual.string().c_str()));
  platform::RGB_PICTURE expected;
  const bool same = platform::png_read_rgb(golden.string().c_str(), expected) && expected == platform::surface_picture(shown);
  if (!same && std::getenv("TRYZONE_WRITE_GOLDENS") != nullptr) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden picture " << golden;
  EXPECT_TRUE(same) << name << ": the frame is in " << actual;
  if (same) std::filesystem::remove(actual);
}

INSTANTIATE_TEST_SUITE_P(Renderers, HudBars, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
