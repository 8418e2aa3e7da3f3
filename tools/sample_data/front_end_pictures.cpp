// The front end's full-screen pictures: splash, loading and closing pictures and the screens'
// backdrops, each 640 by 480 at 24 bits in English and French (painted by screen_pictures); and
// the small 32-bit tint box picture behind the report and coin toss boxes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/tga_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/picture_painter.h"
#include "sample_data/paint_text.h"
#include "sample_data/sample_random.h"
#include "sample_data/screen_pictures.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

namespace {

// The writer does not use these two: paint_screen_picture decides the size of what it paints, and
// check_front_end_pictures then holds each file to this one. Changing the numbers alone makes each
// screen picture fail the check.
constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;

// One file to write. The path does double duty: its last part tells the painter what to draw, and
// the whole of it is where the file goes in the tree.
struct SCREEN_PICTURE {
  const char* path;   // as the front end names it
  bool run_length;    // type 10; the others are written uncompressed (type 2)
};

// The one list behind the writer, the check and the manifest, so a line added here is covered by
// all three. Its file name must also be one that paint_screen_picture knows, or the writer stops
// the program.
const SCREEN_PICTURE screen_pictures[] = {
    {"front_end\\gfx\\loading_screens\\intro_splash_screen.tga", true},
    {"front_end\\gfx\\loading_screens\\intro_splash_screen_2.tga", true},
    {"front_end\\gfx\\loading_screens\\TZX7_DEMO.tga", true},
    {"front_end\\gfx\\loading_screens\\loading_screen_0000.tga", false},
    {"front_end\\gfx\\loading_screens\\intro_splash_screen_French.tga", true},
    {"front_end\\gfx\\loading_screens\\intro_splash_screen_2_French.tga", true},
    {"front_end\\gfx\\loading_screens\\TZX7_DEMO_french.tga", true},
    {"front_end\\gfx\\loading_screens\\loading_screen_French_0000.tga", false},
    {"front_end\\gfx\\backdrops\\Controller_Selection.tga", true},
    {"front_end\\gfx\\backdrops\\Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\backdrops\\Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection.tga", true},
    {"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection.tga", true},
    {"front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\backdrops\\coin_toss.tga", true},
    {"front_end\\gfx\\backdrops\\DTC_Config.tga", true},
    {"front_end\\gfx\\backdrops\\controller_config_8_buttons.tga", true},
    {"front_end\\gfx\\backdrops\\game_settings_config.tga", true},
    {"front_end\\gfx\\backdrops\\game_friendly_settings_config.tga", true},
    {"front_end\\gfx\\backdrops\\Video_Config.tga", true},
    {"front_end\\gfx\\backdrops\\Audio_Config.tga", true},
    {"front_end\\gfx\\backdrops\\player_stats.tga", true},
    {"front_end\\gfx\\backdrops\\team_from_squad_selection.tga", true},
    {"front_end\\gfx\\backdrops\\match_stats.tga", true},
    {"front_end\\gfx\\backdrops\\match_stats_bledisloe_calcutta.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Bledisloe_Cup_Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection_CPU_L.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Calcutta_Cup_Controller_Selection_CPU_R.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_coin_toss.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_DTC_Config.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_Audio_Config.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_player_stats.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_team_from_squad_selection.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_match_stats.tga", true},
    {"front_end\\gfx\\Francais\\backdrops\\fr_match_stats_bledisloe_calcutta.tga", true},
};

// The report box names it with a capital, the coin toss without; one file serves both.
const char* const TINT_BOX_PATH = "front_end\\gfx\\loading_screens\\TintBox.tga";
// Goes into the manifest only. The writer and the check use the first spelling, so the file is
// written once and its size is tested once.
const char* const TINT_BOX_OTHER_SPELLING = "front_end\\gfx\\loading_screens\\tintbox.tga";
constexpr int32_t TINT_BOX_SIZE = 32;

// Gives the part after the last backslash: "front_end\\gfx\\backdrops\\coin_toss.tga" becomes
// "coin_toss.tga". Without a backslash find_last_of gives npos, which wraps to 0 when 1 is added,
// so the whole name comes back.
std::string file_name(const char* program_path) {
  const std::string path = program_path;
  return path.substr(path.find_last_of('\\') + 1);
}

// Paints and writes the table's pictures in order, then the tint box. There is no error to return:
// a picture that cannot be painted ends the program here, and the writing calls are the "or_stop"
// kind.
void write_front_end_pictures(const std::filesystem::path& root) {
  SAMPLE_RANDOM random("front_end_pictures");
  // Drawn once, before the loop, and handed to each picture. Adding, removing or reordering table
  // lines therefore leaves the seed of the others as it was, which a draw inside the loop would
  // not.
  const uint32_t seed = static_cast<uint32_t>(random.next());
  for (const SCREEN_PICTURE& entry : screen_pictures) {
    paint_log_picture(entry.path);
    TGA_PICTURE picture;
    // Only the file name reaches the painter, so two entries with the same name in different
    // folders could not be told apart. The French pictures differ from the English ones by name
    // and not just by folder.
    if (!paint_screen_picture(file_name(entry.path), seed, picture)) {
      // A table entry without a painting is a mistake in the generator, so it ends the run with
      // status 1 instead of leaving a gap in the tree.
      std::fprintf(stderr, "sample_data: no picture is drawn for %s\n", entry.path);
      std::exit(1);
    }
    // At 24 bits a pixel has no alpha, so whatever alpha the painter left is lost here. The tint
    // box below is written at 32 bits to keep its own.
    write_tree_file_or_stop(root, entry.path, tga_encode(picture, 24, entry.run_length));
  }
  TGA_PICTURE tint = paint_new_picture(TINT_BOX_SIZE, TINT_BOX_SIZE, PAINT_COLOUR{16, 24, 64, 255});
  // Painted after the fill, since the frame has to cover the dark blue along the edges.
  paint_frame(tint, 0, 0, TINT_BOX_SIZE, TINT_BOX_SIZE, 2, PAINT_COLOUR{0, 197, 253, 255});
  write_tree_file_or_stop(root, TINT_BOX_PATH, tga_encode(tint, 32, false));
}

// Every picture reads back through the game's reader at the size the screens expect.
std::vector<std::string> check_front_end_pictures(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  // Appends at most one problem for each path. The size is compared only once the file has been
  // read, because before that the picture holds nothing to compare.
  const auto check = [&](const char* path, int32_t width, int32_t height) {
    const std::filesystem::path real = find_tree_file(root, path);
    TGA_PICTURE picture;
    if (real.empty()) return;  // reported as missing from the manifest
    if (!tga_read_file(real.c_str(), picture)) {
      problems.push_back(std::string(path) + ": not a picture the game reads");
    } else if (picture.width != width || picture.height != height) {
      problems.push_back(std::string(path) + ": not " + std::to_string(width) + " by " + std::to_string(height));
    }
  };
  for (const SCREEN_PICTURE& entry : screen_pictures) check(entry.path, SCREEN_WIDTH, SCREEN_HEIGHT);
  check(TINT_BOX_PATH, TINT_BOX_SIZE, TINT_BOX_SIZE);
  return problems;
}

// Gives one entry for each table line and two for the tint box, so the list is one longer than the
// number of files written.
std::vector<MANIFEST_ENTRY> front_end_picture_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const SCREEN_PICTURE& entry : screen_pictures) entries.push_back({entry.path, MANIFEST_KIND::required});
  entries.push_back({TINT_BOX_PATH, MANIFEST_KIND::required});
  entries.push_back({TINT_BOX_OTHER_SPELLING, MANIFEST_KIND::required});
  return entries;
}

// Nothing in this file calls the three functions directly; they are reached through this object.
// Its name is the same text that names the random stream in the writer, but the two strings are
// separate, and changing the stream's one changes the seed.
const SAMPLE_FAMILY front_end_pictures_family("front_end_pictures", write_front_end_pictures,
                                              check_front_end_pictures, front_end_picture_paths);

}  // namespace
