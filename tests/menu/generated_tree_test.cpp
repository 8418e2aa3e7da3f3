// The sample tree's fonts and icon sets, written by the generator and read back through the game's
// loaders. FreeType's output may change between releases, so the fonts are checked by structure
// and by two runs compared, never against stored bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/tga_file.h"
#include "menu_test_support.h"
#include "sample_data/icon_set_manifest.h"

namespace {

namespace fs = std::filesystem;
using menu_test::MENU_FIXTURE;

struct RUN {
  int exit_code = -1;
  std::string output;
};

RUN run_generator(const std::string& arguments) {
  const std::string command = std::string(TRYZONE_BIN_DIR) + "/sample_data " + arguments + " 2>&1";
  RUN r;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
  const int status = pclose(pipe);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const FONTS[] = {
    "front_end\\font\\alpha\\alpha_rugby_medium.FKF",     "front_end\\font\\alpha\\alpha_rugby_large.FKF",
    "front_end\\font\\alpha\\alpha_rugby_small.FKF",      "front_end\\font\\alpha\\alpha_rugby_in_game_normal.FKF",
    "front_end\\font\\non_alpha\\rugby_medium.FKF",       "front_end\\font\\non_alpha\\rugby_large.FKF",
    "front_end\\font\\non_alpha\\rugby_small.FKF",        "front_end\\font\\non_alpha\\rugby_in_game_normal.FKF",
};

// One tree for the whole suite: generating it takes a few seconds.
class GeneratedTree : public MENU_FIXTURE {
 protected:
  static void SetUpTestSuite() {
    tree = fs::current_path() / "generated_tree";
    fs::remove_all(tree);
    const RUN r = run_generator("--out " + tree.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
  }
  void SetUp() override {
    MENU_FIXTURE::SetUp();
    fs::current_path(tree);
  }
  static fs::path tree;
};
fs::path GeneratedTree::tree;

TEST_F(GeneratedTree, TheEightFontsLoadWithEveryCharacterFrom32) {
  for (const char* name : FONTS) {
    const int32_t font = load_font(name);
    ASSERT_GE(font, 0) << name;
    const FONT_DESCRIPTION& d = font_at(font)->description;
    EXPECT_EQ(d.first_character, 32u) << name;
    EXPECT_EQ(d.glyph_count, 224u) << name;
    EXPECT_GT(d.line_height, 8u) << name;
    EXPECT_GT(d.space_width, 1u) << name;
    EXPECT_GT(font_char_width('W', font), font_char_width('i', font)) << name;
    EXPECT_GT(font_text_width("Tryzone", font), 0) << name;
    // Pages at most 256 square, white with the shape in alpha: soft edges only in the alpha fonts.
    bool soft = false;
    for (uint32_t p = 0; p < d.page_count; ++p) {
      TGA_PICTURE page;
      std::string path = font_page_name(name, static_cast<int32_t>(p));
      for (char& c : path) c = c == '\\' ? '/' : c;
      ASSERT_TRUE(tga_read_file(path.c_str(), page)) << path;
      EXPECT_LE(page.width, 256);
      EXPECT_LE(page.height, 256);
      for (size_t i = 0; i < page.pixels.size(); i += 4) {
        ASSERT_EQ(page.pixels[i], 255);
        const uint8_t a = page.pixels[i + 3];
        soft = soft || (a != 0 && a != 255);
      }
    }
    EXPECT_EQ(soft, std::string(name).find("\\alpha\\") != std::string::npos) << name;
    free_font(font);
  }
}

TEST_F(GeneratedTree, EveryIconSetLoadsWithTheManifestsFrames) {
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    std::vector<SPRITE_TABLE_WORD> table(set.frames.size());
    const int32_t bank = load_sprite_bank(set.path.c_str(), table.data(), static_cast<int32_t>(table.size()));
    ASSERT_GE(bank, 0) << set.path;
    ASSERT_EQ(sprite_bank(bank)->frame_count, static_cast<int32_t>(set.frames.size())) << set.path;
    for (size_t i = 0; i < set.frames.size(); ++i) {
      EXPECT_EQ(sprite_frame_width(reinterpret_cast<const void*>(table[i])), set.frames[i].width) << set.path;
      EXPECT_EQ(sprite_frame_height(reinterpret_cast<const void*>(table[i])), set.frames[i].height) << set.path;
    }
    free_sprite_bank(bank);
  }
}

TEST_F(GeneratedTree, TwoRunsWriteTheSameFontsAndIconSets) {
  const fs::path again = previous / "generated_again";
  fs::remove_all(again);
  const RUN r = run_generator("--out " + again.string());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  int32_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tree / "front_end")) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (path.find("/font/") == std::string::npos && path.find("icons") == std::string::npos) continue;
    const fs::path twin = again / fs::relative(entry.path(), tree);
    EXPECT_EQ(file_text(entry.path()), file_text(twin)) << entry.path();
    ++compared;
  }
  EXPECT_GT(compared, 70);
  fs::remove_all(again);
}

TEST_F(GeneratedTree, TheCheckNamesARemovedOrCutFile) {
  const RUN good = run_generator("--check " + tree.string());
  EXPECT_NE(good.output.find("font_files: "), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("icon_sets: "), std::string::npos) << good.output;
  EXPECT_EQ(good.output.find("font_files: missing"), std::string::npos) << good.output;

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
    const fs::path damaged = previous / "damaged_tree";
    fs::remove_all(damaged);
    fs::copy(tree, damaged, fs::copy_options::recursive);
    if (d.remove) {
      fs::remove(damaged / d.file);
    } else {
      fs::resize_file(damaged / d.file, fs::file_size(damaged / d.file) / 2);
    }
    const RUN r = run_generator("--check " + damaged.string());
    EXPECT_NE(r.exit_code, 0) << d.file;
    EXPECT_NE(r.output.find(d.named), std::string::npos) << r.output;
    fs::remove_all(damaged);
  }
}

}  // namespace
