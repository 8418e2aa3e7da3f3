/*
 * Gives each front-end test a folder of its own as the working directory, filled with generated
 * fonts, icon sets and pictures, so code that opens the game's relative paths finds small fixture
 * files. SetUp writes the files after the engine, renderer and input have started and before the
 * front end opens on them; TearDown closes the front end, resets the shared menu state and then
 * removes the folder. A screen can be run with a watcher called after its own frame handler,
 * passed through two file-level pointers. Two free helpers rewrite one icon set at its manifest
 * sizes and search for a random seed that gives wanted bits.
 */
#include "shell_fixture.h"

#include <cstdlib>
#include <vector>

#include "core/menu_input_devices.h"
#include "core/random.h"
#include "engine/tga_file.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "menu/menu_screen_support.h"
#include "sample_data/icon_set_manifest.h"
#include "sample_data/icon_set_writer.h"

namespace {

constexpr const char* FONT_FILES[] = {
    "front_end\\font\\alpha\\alpha_rugby_medium.FKF",  "front_end\\font\\alpha\\alpha_rugby_large.FKF",
    "front_end\\font\\alpha\\alpha_rugby_small.FKF",   "front_end\\font\\non_alpha\\rugby_medium.FKF",
    "front_end\\font\\non_alpha\\rugby_large.FKF",     "front_end\\font\\non_alpha\\rugby_small.FKF",
};

constexpr const char* BACKDROPS[] = {
    "front_end\\gfx\\backdrops\\Controller_Selection.tga",
    "front_end\\gfx\\backdrops\\Controller_Selection_CPU_L.tga",
    "front_end\\gfx\\backdrops\\Controller_Selection_CPU_R.tga",
    "front_end\\gfx\\backdrops\\coin_toss.tga",
    "front_end\\gfx\\backdrops\\match_stats.tga",
    "front_end\\gfx\\backdrops\\match_stats_bledisloe_calcutta.tga",
    "front_end\\gfx\\backdrops\\player_stats.tga",
    "front_end\\gfx\\backdrops\\team_from_squad_selection.tga",
};

// Pixels are four bytes each in blue, green, red, alpha order. The fill with 255 leaves every
// pixel opaque, since the loop overwrites the first three bytes alone.
TGA_PICTURE square(int32_t side, uint8_t r, uint8_t g, uint8_t b) {
  TGA_PICTURE p;
  p.width = p.height = side;
  p.pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    p.pixels[i] = b;
    p.pixels[i + 1] = g;
    p.pixels[i + 2] = r;
  }
  return p;
}

void write_icon_sets() {
  for (const ICON_SET_FILE& set : ICON_SET_FILES) {
    std::vector<ICON_FRAME_PICTURE> frames(static_cast<size_t>(set.frame_count));
    for (int32_t i = 0; i < set.frame_count; ++i) {
      // The colour tells frames and sets apart: red rises by 5 a frame and blue by 12 a set, so
      // frame 2 of the set with id 3 is red 50, green 120, blue 36. The casts wrap past 255, so
      // frame 44 would have red 4.
      frames[static_cast<size_t>(i)].picture = square(16, static_cast<uint8_t>(40 + 5 * i), 120, static_cast<uint8_t>(set.id * 12));
      frames[static_cast<size_t>(i)].x_origin = frames[static_cast<size_t>(i)].y_origin = 8;
    }
    std::vector<ICON_SET_FILE_BYTES> files;
    std::string problem;
    ASSERT_TRUE(encode_icon_set(set.path, frames, files, problem)) << problem;
    for (const ICON_SET_FILE_BYTES& f : files) menu_test::write_game_file(f.path, f.bytes);
  }
}

void write_pictures() {
  menu_test::write_game_file("front_end\\gfx\\loading_screens\\TintBox.tga", tga_encode(square(32, 16, 24, 64), 32, false));
  TGA_PICTURE backdrop;
  backdrop.width = 640;
  backdrop.height = 480;
  const std::vector<uint32_t> pixels = menu_test::fixture_backdrop_picture();
  backdrop.pixels.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Splits each 32-bit pixel low byte first, which is the blue, green, red, alpha order of the
    // picture: 0xFF102030 becomes 30 20 10 FF.
    for (int c = 0; c < 4; ++c) backdrop.pixels[4 * i + static_cast<size_t>(c)] = static_cast<uint8_t>(pixels[i] >> (8 * c));
  }
  for (const char* name : BACKDROPS) menu_test::write_game_file(name, tga_encode(backdrop, 24, false));
}

// The frame handler is a plain function that receives just the screen, so the wrapped handler and
// the watcher have to reach it through these two. They are set while run_watched runs and null
// otherwise.
SCREEN_HANDLER watched_handler = nullptr;
void (*watcher)() = nullptr;

// The screen's own handler goes first, so the watcher sees the state that this frame has produced.
void watching_handler(MENU_SCREEN* screen) {
  if (watched_handler != nullptr) watched_handler(screen);
  if (watcher != nullptr) watcher();
}

}  // namespace

void SHELL_FIXTURE::SetUp() {
  // A screen that never ends stops the test instead of hanging it.
  setenv("TRYZONE_MAX_FRAMES", "20000", 1);
  input_test_support::reset_headless_input();
  previous = std::filesystem::current_path();
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name are both in the folder name, so different tests do not share files. It is
  // an absolute path, which stays valid after the working directory changes.
  folder = previous / (std::string("shell_") + info->test_suite_name() + "_" + info->name());
  // Clears what an interrupted earlier run of the same test may have left behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  menu_test::start_engine();
  renderer_select(1);
  menu_test::forget_menu();
  input_init(engine_instance(), engine_window());
  menu_test::forget_screens();
  for (const char* font : FONT_FILES) menu_test::write_fixture_font(font);
  write_icon_sets();
  write_pictures();
  game_state = GAME_STATE{};
  game_state.game_mode = GAME_MODE_FRIENDLY;
  game_state.current_match.home_team() = 3;
  game_state.current_match.away_team() = 1;
  game_state.options.home_human = game_state.options.away_human = 1;
  game_settings.language = 0;
  open_front_end();
  init_icon_animation_tables();
}

void SHELL_FIXTURE::TearDown() {
  close_front_end();
  icon_sets_reset();
  front_end_shell_reset();
  menu_test::forget_screens();
  menu_test::forget_menu();
  platform::headless_clock::set_present_step(0);
  unsetenv("TRYZONE_MAX_FRAMES");
  // Leaves the folder before deleting it, because it is still the working directory of the
  // process.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

// The screen gets its own handler back afterwards and can be run again. One pair of pointers
// serves all runs, so a watcher must not start another watched run.
void SHELL_FIXTURE::run_watched(MENU_SCREEN* screen, void (*watch)()) {
  watched_handler = screen->frame_handler;
  watcher = watch;
  screen->frame_handler = watching_handler;
  run_screen(screen);
  screen->frame_handler = watched_handler;
  watched_handler = nullptr;
  watcher = nullptr;
}

void write_icon_set_as_drawn(int32_t set_id) {
  const ICON_SET_FILE& file = ICON_SET_FILES[set_id];
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    // Sets are matched by path, not by position in the manifest. With no match nothing is written
    // and the file from SetUp stays in place.
    if (set.path != file.path) continue;
    std::vector<ICON_FRAME_PICTURE> frames;
    for (const ICON_FRAME_SPEC& spec : set.frames) {
      ICON_FRAME_PICTURE frame;
      frame.picture.width = spec.width;
      frame.picture.height = spec.height;
      frame.picture.pixels.assign(static_cast<size_t>(spec.width) * static_cast<size_t>(spec.height) * 4, 200);
      frame.x_origin = spec.width / 2;
      frame.y_origin = spec.height / 2;
      frames.push_back(frame);
    }
    std::vector<ICON_SET_FILE_BYTES> files;
    std::string problem;
    ASSERT_TRUE(encode_icon_set(file.path, frames, files, problem)) << problem;
    for (const ICON_SET_FILE_BYTES& f : files) menu_test::write_game_file(f.path, f.bytes);
  }
}

// Seeds again before returning, so the caller's next draw yields the first bit. An empty list is
// met by seed 1; if no seed below 100000 fits, the test is marked failed and 1 is returned.
uint32_t seed_drawing(std::initializer_list<int> bits) {
  for (uint32_t seed = 1; seed < 100000; ++seed) {
    random_seed(seed);
    bool all = true;
    for (int bit : bits) all = all && random_int() % 2 == bit;
    if (all) {
      random_seed(seed);
      return seed;
    }
  }
  ADD_FAILURE() << "no seed draws those bits";
  return 1;
}
