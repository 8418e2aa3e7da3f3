// Plumbing of the scene tests: a private tree with the display started as the program starts it, on
// either renderer, small textures written with the engine's TGA writer, one world frame drawn
// through the render list, and frames compared pixel for pixel with the pictures in tests/golden
// (TRYZONE_WRITE_GOLDENS=1 writes a missing or differing picture instead).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine_test_support.h"
#include "engine/frame_present.h"
#include "engine/tga_file.h"
#include "engine_demo/png_compare.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "presentation/hud_bars.h"
#include "presentation/match_world_display.h"
#include "presentation/render_list.h"
#include "presentation/scene_lights.h"
#include "support/program_run.h"

namespace scene_test {

// The picture against tests/golden/<name>; write(path) puts the frame into a PNG file, which is how
// a differing frame is left in actual_folder and a golden picture is written.
inline void expect_golden(const RGB_PICTURE& actual, const std::string& name, const std::filesystem::path& actual_folder,
                          const std::function<bool(const std::string&)>& write) {
  const std::string golden = std::string(TRYZONE_SOURCE_DIR) + "/tests/golden/" + name;
  RGB_PICTURE expected;
  const bool have = read_capture_png(golden, expected);
  const int64_t differences = have ? count_differences(actual, expected) : -1;
  if (differences != 0 && std::getenv("TRYZONE_WRITE_GOLDENS") != nullptr) {
    ASSERT_TRUE(write(golden));
    return;
  }
  ASSERT_TRUE(have) << "no golden picture " << golden;
  const std::filesystem::path kept = actual_folder / (name + ".actual.png");
  if (differences != 0) write(kept.string());
  EXPECT_EQ(differences, 0) << name << ": the frame is in " << kept;
}

// The surface against tests/golden/<name>.
inline void expect_golden(const platform::SURFACE* surface, const std::string& name, const std::filesystem::path& actual_folder) {
  expect_golden(platform::surface_picture(surface), name, actual_folder,
                [surface](const std::string& path) { return platform::surface_save_png(surface, path.c_str()); });
}

// A square picture of one colour, or with a box of a second colour in its top-left quarter.
inline void write_texture(const std::string& path, uint8_t r, uint8_t g, uint8_t b, bool alpha = false) {
  TGA_PICTURE picture;
  picture.width = picture.height = 32;
  picture.pixels.resize(32 * 32 * 4);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    picture.pixels[i] = b;
    picture.pixels[i + 1] = g;
    picture.pixels[i + 2] = r;
    picture.pixels[i + 3] = 255;
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(tga_write_file(path.c_str(), picture, alpha ? 32 : 24, false));
}

// A private folder entered for the test, holding the HUD bar models the display start builds, with
// the display started on the renderer and an empty render list.
class SCENE_FIXTURE {
 public:
  void start(int32_t software) {
    previous = std::filesystem::current_path();
    ASSERT_FALSE(tree.path().empty());
    std::filesystem::create_directories(tree.path() / "game/data");
    copy_data_tree(tree.path(), "game/data/qrms");
    std::filesystem::current_path(tree.path());
    engine_test::forget_engine();
    platform::headless_clock::set_present_step(16);
    start_display(software);
    init_lights();
    render_list.reset();
    render_list.clear_static_sorted();
  }
  void stop() {
    render_list.release_textures();
    render_list.clear_static_sorted();
    render_list.reset();
    render_list_observe(nullptr);
    stop_display();
    engine_test::forget_engine();
    if (!previous.empty()) std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
  TEMP_FOLDER tree{"scene"};
};

// One world frame: the camera (pitch metres), the list reset, the dynamic draws, the flush.
template <typename DRAWS>
void draw_world_frame(const VECTOR_3D& eye_metres, const VECTOR_3D& target_metres, DRAWS&& draws) {
  const VECTOR_3D eye = VECTOR_3D(-100.0f * eye_metres.x, -100.0f * eye_metres.y, 100.0f * eye_metres.z);
  const VECTOR_3D target = VECTOR_3D(-100.0f * target_metres.x, -100.0f * target_metres.y, 100.0f * target_metres.z);
  frame_begin();
  camera_set(&eye, &target, 0.0f);
  sort_render_list();
  draws();
  flush_render_list();
  frame_end();
}

}  // namespace scene_test
