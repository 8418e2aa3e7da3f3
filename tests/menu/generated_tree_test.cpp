// The sample tree's fonts and icon sets, written by the generator and read back through the game's
// loaders. FreeType's output may change between releases, so the fonts are checked by structure
// and by two runs compared, never against stored bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/tga_file.h"
#include "menu/icon_set_file.h"
#include "menu_test_support.h"
#include "sample_data/icon_set_manifest.h"
#include "sample_data/icon_set_writer.h"

namespace {

namespace fs = std::filesystem;
using menu_test::MENU_FIXTURE;

// The exit code stays at -1 if the program could not be started or did not end by itself.
struct RUN {
  int exit_code = -1;
  std::string output;
};

// Runs the generator through the shell with its error stream folded into the output, so reported
// problems can be searched. The arguments reach the shell as they stand, and it splits them at
// spaces.
RUN run_generator(const std::string& arguments) {
  const std::string command = std::string(TRYZONE_BIN_DIR) + "/sample_data " + arguments + " 2>&1";
  RUN r;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
  // pclose waits for the program to end and returns a wait status, not an exit code, so the code
  // has to be unpacked; an end by signal gives -1.
  const int status = pclose(pipe);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spelled with backslashes, as the game's loaders are given them; the folder in each name also
// tells the font test whether soft edges are expected.
const char* const FONTS[] = {
    "front_end\\font\\alpha\\alpha_rugby_medium.FKF",     "front_end\\font\\alpha\\alpha_rugby_large.FKF",
    "front_end\\font\\alpha\\alpha_rugby_small.FKF",      "front_end\\font\\alpha\\alpha_rugby_in_game_normal.FKF",
    "front_end\\font\\non_alpha\\rugby_medium.FKF",       "front_end\\font\\non_alpha\\rugby_large.FKF",
    "front_end\\font\\non_alpha\\rugby_small.FKF",        "front_end\\font\\non_alpha\\rugby_in_game_normal.FKF",
};

// One tree for the whole suite: generating it takes a few seconds.
class GeneratedTree : public MENU_FIXTURE {
 protected:
  // Runs once, before the first test of the suite. The path is made absolute here because SetUp
  // later changes the working folder.
  static void SetUpTestSuite() {
    tree = fs::current_path() / "generated_tree";
    // Clears a tree left by an earlier run, so stale files cannot stand in for ones the generator
    // no longer writes.
    fs::remove_all(tree);
    const RUN r = run_generator("--out " + tree.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
  }
  // The base set-up goes first, so that the move into the tree has the last word; the relative
  // font and icon names are then looked up there.
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    fs::current_path(tree);
  }
  // Shared by the tests of this suite, so they must leave its files alone and do their damage on
  // copies.
  static fs::path tree;
};
fs::path GeneratedTree::tree;

TEST_F(GeneratedTree, TheEightFontsLoadWithEveryCharacterFrom32) {
  for (const char* name : FONTS) {
    const int32_t font = load_font(name);
    ASSERT_GE(font, 0) << name;
    const FONT_DESCRIPTION& d = font_at(font)->description;
    EXPECT_EQ(d.first_character, 32u) << name;
    // 32 + 224 = 256, so the font covers the codes 32 to 255.
    EXPECT_EQ(d.glyph_count, 224u) << name;
    EXPECT_GT(d.line_height, 8u) << name;
    EXPECT_GT(d.space_width, 1u) << name;
    // A wide and a narrow letter must differ, which rules out one fixed width for all characters.
    EXPECT_GT(font_char_width('W', font), font_char_width('i', font)) << name;
    EXPECT_GT(font_text_width("Tryzone", font), 0) << name;
    // Pages at most 256 square, white with the shape in alpha: soft edges only in the alpha fonts.
    bool soft = false;
    for (uint32_t p = 0; p < d.page_count; ++p) {
      TGA_PICTURE page;
      // The page name follows from the font's own name and the page number, and needs its
      // backslashes turned before the host can open it.
      std::string path = font_page_name(name, static_cast<int32_t>(p));
      for (char& c : path) c = c == '\\' ? '/' : c;
      ASSERT_TRUE(tga_read_file(path.c_str(), page)) << path;
      EXPECT_LE(page.width, 256);
      EXPECT_LE(page.height, 256);
      // Four bytes make a pixel, with alpha in the last.
      for (size_t i = 0; i < page.pixels.size(); i += 4) {
        ASSERT_EQ(page.pixels[i], 255);
        const uint8_t a = page.pixels[i + 3];
        // Stays true once one partly transparent pixel has been seen on any page.
        soft = soft || (a != 0 && a != 255);
      }
    }
    // Non-alpha fonts do not match, because in their folder name an underscore, not a backslash,
    // stands before "alpha".
    EXPECT_EQ(soft, std::string(name).find("\\alpha\\") != std::string::npos) << name;
    free_font(font);
  }
}

TEST_F(GeneratedTree, EveryIconSetLoadsWithTheManifestsFrames) {
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    // One word for each frame of the manifest; the loader fills it with what the sprite functions
    // below take as a frame pointer.
    std::vector<SPRITE_TABLE_WORD> table(set.frames.size());
    const int32_t bank = load_sprite_bank(set.path.c_str(), table.data(), static_cast<int32_t>(table.size()));
    ASSERT_GE(bank, 0) << set.path;
    // Has to stop the test: if fewer frames were loaded, the words left at zero would be used as
    // pointers in the loop.
    ASSERT_EQ(sprite_bank(bank)->frame_count, static_cast<int32_t>(set.frames.size())) << set.path;
    for (size_t i = 0; i < set.frames.size(); ++i) {
      EXPECT_EQ(sprite_frame_width(reinterpret_cast<const void*>(table[i])), set.frames[i].width) << set.path;
      EXPECT_EQ(sprite_frame_height(reinterpret_cast<const void*>(table[i])), set.frames[i].height) << set.path;
    }
    free_sprite_bank(bank);
  }
}

namespace {

// A file of the project's built tree.
std::string tree_path(std::string program_path) {
  // Must come before the folder search, which looks for forward slashes.
  for (char& c : program_path) c = c == '\\' ? '/' : c;
  // One set is spelled with a lower-case folder that the tree holds with a capital.
  const size_t at = program_path.find("/francais/");
  // The 10 characters are the folder name with both of its slashes, so a longer name that merely
  // contains it is left alone.
  if (at != std::string::npos) program_path.replace(at, 10, "/Francais/");
  return std::string(TRYZONE_DATA_DIR) + "/" + program_path;
}

// A frame record together with its own cut-out picture, so the art tests need not deal with pages.
struct FRAME_PIXELS {
  SPRITE_FRAME frame;
  TGA_PICTURE picture;  // the frame's rectangle of its page
};

// A set's frames as the game's readers find them: the records and their pages.
std::vector<FRAME_PIXELS> read_frames(const ICON_SET_SPEC& set) {
  // Parses the frame records of the set, then opens the page each record names and copies out the
  // frame's rectangle. The result is in record order, so an index here is the frame number.
  std::vector<FRAME_PIXELS> out;
  const std::string bytes = file_text(tree_path(set.path));
  std::vector<SPRITE_FRAME> frames;
  std::string problem;
  EXPECT_TRUE(parse_sprite_frames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), frames, problem)) << set.path;
  for (const SPRITE_FRAME& f : frames) {
    TGA_PICTURE page;
    // A function that returns a value cannot use ASSERT, so a failure is recorded and the work
    // goes on.
    EXPECT_TRUE(tga_read_file(tree_path(icon_set_page_name(set.path, f.page)).c_str(), page)) << set.path;
    FRAME_PIXELS pixels{f, {}};
    pixels.picture.width = f.width;
    pixels.picture.height = f.height;
    // The record holds the edge as a fraction of the page. Adding 0.5 rounds to the nearest pixel:
    // a stored 0.2499999 on a page 256 wide gives 63.99997, which would be cut to 63 but now
    // becomes 64.
    const int32_t left = static_cast<int32_t>(f.u_left * static_cast<float>(page.width) + 0.5f);
    const int32_t top = static_cast<int32_t>(f.v_top * static_cast<float>(page.height) + 0.5f);
    for (int32_t y = 0; y < f.height; ++y) {
      for (int32_t x = 0; x < f.width; ++x) {
        // Rows lie one after another across the full page width. With left 64, top 0 and a page
        // 256 wide, the first pixel of row 1 is at (256 + 64) * 4 = 1280.
        const size_t at = (static_cast<size_t>(top + y) * static_cast<size_t>(page.width) + static_cast<size_t>(left + x)) * 4;
        // Pixels are appended row by row, so the cut-out is packed to the frame's own width, as
        // opaque_width expects.
        pixels.picture.pixels.insert(pixels.picture.pixels.end(), page.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                     page.pixels.begin() + static_cast<std::ptrdiff_t>(at + 4));
      }
    }
    out.push_back(std::move(pixels));
  }
  return out;
}

// Finds a set by the end of its path, in manifest order, so a test can give just the file name.
const ICON_SET_SPEC& set_named(const std::string& file) {
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    // The length check comes first, because the subtraction would wrap around for a path shorter
    // than the name.
    if (set.path.size() >= file.size() && set.path.compare(set.path.size() - file.size(), file.size(), file) == 0) return set;
  }
  ADD_FAILURE() << "no set " << file;
  // Something must be returned after the failure is noted; the first set keeps the reference
  // valid, provided the manifest is not empty.
  return icon_set_manifest().front();
}

// The opaque columns of a frame: from the first to the last column holding an opaque pixel.
int32_t opaque_width(const TGA_PICTURE& p) {
  // Starting values that no pixel can produce: with nothing opaque, last stays below first and the
  // width is 0. Opaque columns 4 to 59 give 59 - 4 + 1 = 56.
  int32_t first = p.width, last = -1;
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      if (p.pixels[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 + 3] != 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return last < first ? 0 : last - first + 1;
}

}  // namespace

TEST(IconArt, TheFramesTheScreensNameSitAtTheirNumbers) {
  struct CASE {
    const char* set;
    int32_t frame;
    const char* label;
  };
  // Screens pick these frames by number, so a frame inserted ahead of one of them would shift it
  // and make them draw the wrong picture.
  const CASE cases[] = {
      {"common.sph", 0, "quit_button"},          {"common.sph", 1, "continue_button"},    {"common.sph", 2, "next_button"},
      {"common.sph", 38, "plain_button"},        {"common.sph", 39, "tab_audio"},         {"common.sph", 40, "tab_controller"},
      {"common.sph", 41, "tab_game_settings"},   {"common.sph", 42, "tab_video"},         {"common_red.sph", 0, "quit_button"},
      {"common_red.sph", 2, "next_button"},      {"common_red.sph", 24, "check_box_off"}, {"common_red.sph", 25, "check_box_on"},
      {"common_red.sph", 26, "check_box_disabled"}, {"common_blue.sph", 14, "arrow_left"}, {"common_blue.sph", 15, "arrow_right"},
      {"controller_colour_indicator_icons.sph", 0, "red_indicator"}, {"controller_colour_indicator_icons.sph", 3, "yellow_indicator"},
      {"igm_dtc_selection_icons.sph", 0, "set_play_arrow_up"}, {"igm_dtc_selection_icons.sph", 3, "set_play_arrow_left"},
      {"igm_dtc_selection_icons.sph", 4, "set_play_highlight"}, {"igm_dtc_selection_icons.sph", 6, "set_play_right_instructions"},
      {"coin_toss_icons.sph", 0, "coin_turn_00"}, {"coin_toss_icons.sph", 9, "coin_turn_09"},
  };
  // Looks each label up in the manifest and compares its position, so no image is read here.
  for (const CASE& c : cases) EXPECT_EQ(icon_set_frame(set_named(c.set), c.label), c.frame) << c.set << " " << c.label;
  EXPECT_EQ(set_named("coin_toss_icons.sph").frames.size(), 18u);
  // The red and blue sets are twins of the plain one, frame for frame.
  const ICON_SET_SPEC& plain = set_named("common.sph");
  for (const char* twin : {"common_red.sph", "common_blue.sph"}) {
    const ICON_SET_SPEC& other = set_named(twin);
    // Must hold before the loop, which indexes both sets by the plain set's count.
    ASSERT_EQ(other.frames.size(), plain.frames.size()) << twin;
    for (size_t i = 0; i < plain.frames.size(); ++i) EXPECT_EQ(other.frames[i].label, plain.frames[i].label) << twin << " " << i;
  }
}

// Goes through every set of the manifest and examines the pixels as stored in the built tree, not
// as the generator meant to draw them.
TEST(IconArt, EveryFrameIsKeyedDrawnAndHeldAtItsCentre) {
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    const std::vector<FRAME_PIXELS> frames = read_frames(set);
    ASSERT_EQ(frames.size(), set.frames.size()) << set.path;
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(set.path + " frame " + std::to_string(i));
      const FRAME_PIXELS& f = frames[i];
      // Whole-number halves: a frame 25 wide has its origin at 12.
      EXPECT_EQ(f.frame.x_origin, f.frame.width / 2);
      EXPECT_EQ(f.frame.y_origin, f.frame.height / 2);
      // The limits below are strict: a 64 by 64 frame needs more than 512 opaque pixels and at
      // least nine colours.
      int32_t opaque = 0;
      std::set<uint32_t> colours;
      for (size_t p = 0; p < f.picture.pixels.size(); p += 4) {
        const uint8_t alpha = f.picture.pixels[p + 3];
        // Keyed art has no soft edges, so a value in between is an error. The cast prints the
        // alpha as a number instead of a character.
        ASSERT_TRUE(alpha == 0 || alpha == 255) << int(alpha);
        // Colours hidden under transparent pixels must not count as drawing.
        if (alpha == 0) continue;
        ++opaque;
        // Packs the three channels into separate bytes of one number, so the set counts distinct
        // colours: 1, 2, 3 becomes 0x030201.
        colours.insert(static_cast<uint32_t>(f.picture.pixels[p]) | static_cast<uint32_t>(f.picture.pixels[p + 1]) << 8 |
                       static_cast<uint32_t>(f.picture.pixels[p + 2]) << 16);
      }
      // A drawing, not an empty or flat box.
      EXPECT_GT(opaque, f.frame.width * f.frame.height / 8);
      EXPECT_GT(colours.size(), 8u);
    }
  }
}

TEST(IconArt, TheCoinTurnsEdgeOnBetweenItsTwoFaces) {
  const std::vector<FRAME_PIXELS> coin = read_frames(set_named("coin_toss_icons.sph"));
  ASSERT_EQ(coin.size(), 18u);
  // Face on at frames 0 (heads) and 9 (tails), edge on half way between.
  for (int32_t face : {0, 9}) EXPECT_GE(opaque_width(coin[static_cast<size_t>(face)].picture), 56) << face;
  // Half way from 0 to 9 is 4.5, so frames 4 and 5 lie on either side of the edge-on view. Frames
  // 13 and 14 do the same around 13.5, on the way back to the start.
  for (int32_t edge : {4, 5, 13, 14}) EXPECT_LE(opaque_width(coin[static_cast<size_t>(edge)].picture), 26) << edge;
  const auto width = [&](int32_t k) { return opaque_width(coin[static_cast<size_t>(k)].picture); };
  // One pixel of slack leaves room for rounding in the drawn outline. The step from 4 to 5 is in
  // neither loop, because the turn passes edge-on there.
  for (int32_t k = 0; k < 4; ++k) EXPECT_LE(width(k + 1), width(k) + 1) << "narrowing at " << k;
  for (int32_t k = 5; k < 9; ++k) EXPECT_GE(width(k + 1), width(k) - 1) << "widening at " << k;
  // The two faces differ.
  EXPECT_FALSE(coin[0].picture.pixels == coin[9].picture.pixels);
}

TEST_F(GeneratedTree, TwoRunsWriteTheSameFontsAndIconSets) {
  const fs::path again = previous / "generated_again";
  // Leftovers from an earlier run could otherwise hide a file that this run did not write.
  fs::remove_all(again);
  const RUN r = run_generator("--out " + again.string());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  int32_t compared = 0;
  // Follows the first tree. A file the second run did not write reads as empty text and so differs
  // from any twin with contents.
  for (const auto& entry : fs::recursive_directory_iterator(tree / "front_end")) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    // Only the fonts and the icon sets are compared; other front-end files are passed over.
    if (path.find("/font/") == std::string::npos && path.find("icons") == std::string::npos) continue;
    const fs::path twin = again / fs::relative(entry.path(), tree);
    EXPECT_EQ(file_text(entry.path()), file_text(twin)) << entry.path();
    ++compared;
  }
  // Guards against a filter that matches nothing, which would let the loop pass without comparing
  // a file.
  EXPECT_GT(compared, 70);
  fs::remove_all(again);
}

TEST_F(GeneratedTree, TheCheckNamesARemovedOrCutFile) {
  // Checks the undamaged tree first, so that a font reported missing below can be put down to the
  // damage.
  const RUN good = run_generator("--check " + tree.string());
  EXPECT_NE(good.output.find("font_files: "), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("icon_sets: "), std::string::npos) << good.output;
  EXPECT_EQ(good.output.find("font_files: missing"), std::string::npos) << good.output;

  // One way to harm a tree and the file name the check must then mention.
  struct DAMAGE {
    const char* file;  // below the tree
    bool remove;       // else cut to half its length
    const char* named;
  };
  const DAMAGE damages[] = {
      {"front_end/font/alpha/alpha_rugby_small.FKF", true, "alpha_rugby_small.FKF"},
      {"front_end/font/non_alpha/rugby_large.FKF", false, "rugby_large.FKF"},
      {"front_end/font/alpha/alpha_rugby_medium_0.tga", true, "alpha_rugby_medium_0.tga"},
      {"front_end/gfx/icons/common/common.sph", false, "common.sph"},
      {"front_end/gfx/igm_icons/igm_replay_icons/igm_replay_icons.DWH", true, "igm_replay_icons.DWH"},
  };
  for (const DAMAGE& d : damages) {
    // Each case gets a new copy, so damage does not add up and the shared tree stays whole for the
    // other tests.
    const fs::path damaged = previous / "damaged_tree";
    fs::remove_all(damaged);
    fs::copy(tree, damaged, fs::copy_options::recursive);
    if (d.remove) {
      fs::remove(damaged / d.file);
    } else {
      // Keeps the first half, so the file still exists and opens but ends too early; a check for
      // mere presence would not notice.
      fs::resize_file(damaged / d.file, fs::file_size(damaged / d.file) / 2);
    }
    const RUN r = run_generator("--check " + damaged.string());
    EXPECT_NE(r.exit_code, 0) << d.file;
    // A generator that failed to start would also give a non-zero code, so the output has to name
    // the file as well.
    EXPECT_NE(r.output.find(d.named), std::string::npos) << r.output;
    fs::remove_all(damaged);
  }
}

TEST_F(GeneratedTree, TheCheckNamesASetThatLostAFrame) {
  const fs::path damaged = previous / "damaged_tree";
  fs::remove_all(damaged);
  fs::copy(tree, damaged, fs::copy_options::recursive);
  // The coin written again with its last frame left out.
  const char* const coin = "front_end\\gfx\\icons\\coin_toss_icons\\coin_toss_icons.sph";
  // One short of the coin's 18 frames.
  std::vector<ICON_FRAME_PICTURE> frames(17);
  for (ICON_FRAME_PICTURE& f : frames) {
    // Plain 8 by 8 pictures with all 256 bytes at 255 are enough, since this test is about the
    // number of frames and not about the art.
    f.picture.width = f.picture.height = 8;
    f.picture.pixels.assign(8 * 8 * 4, 255);
  }
  std::vector<ICON_SET_FILE_BYTES> files;
  std::string problem;
  // One set can become several files, each with the path the game uses for it.
  ASSERT_TRUE(encode_icon_set(coin, frames, files, problem)) << problem;
  for (const ICON_SET_FILE_BYTES& f : files) {
    std::string path = f.path;
    // The host needs forward slashes to find the folders below the copied tree.
    std::replace(path.begin(), path.end(), '\\', '/');
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the check reads the file.
    std::ofstream(damaged / path, std::ios::binary).write(reinterpret_cast<const char*>(f.bytes.data()),
                                                          static_cast<std::streamsize>(f.bytes.size()));
  }
  const RUN r = run_generator("--check " + damaged.string());
  EXPECT_NE(r.exit_code, 0);
  // The message must give both counts, so the check has to read the frames in the file and compare
  // them with what the front end uses.
  EXPECT_NE(r.output.find("coin_toss_icons.sph: 17 frames, the front end shows 18"), std::string::npos) << r.output;
  fs::remove_all(damaged);
}

}  // namespace
