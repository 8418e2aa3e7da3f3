// The sample tree's art: the review run writes its contact sheets and the log of every text painted
// on a picture, where no file name, path or frame label appears; the kit atlases wear each team's
// colours; the model textures keep the sizes the renderers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/tga_file.h"
#include "sample_data/icon_set_manifest.h"
#include "sample_data/kit_colours.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;

namespace {

// Taking the character as unsigned matters for bytes above 127, such as the 0xC9 in a French
// caption: std::tolower is undefined for negative values other than EOF.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Accepts both separators, since the paths in this file come in both forms; a path without either
// is returned whole.
std::string file_name(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}


// One line of the log, split at its first tab: the picture's path before it, the painted words
// after it.
struct PAINTED {
  std::string picture;
  std::string text;
};

// A line without a tab fails the test but reading goes on, so one run reports every such line. A
// log that cannot be opened gives an empty list, which the caller's minimum count turns into a
// failure.
std::vector<PAINTED> read_painted(const fs::path& log) {
  std::vector<PAINTED> entries;
  std::ifstream in(log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      ADD_FAILURE() << "a line without a tab: " << line;
      continue;
    }
    entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return entries;
}

// An ASSERT here leaves only this helper: a missing or tiny sheet skips the tree check, and the
// calling test carries on with its other helpers.
void expect_sheets(const fs::path& folder) {
  for (const char* sheet : {"backdrops.png", "screens.png", "icons.png", "kits.png", "textures.png"}) {
    const std::string bytes = file_bytes(folder / sheet);
    ASSERT_GT(bytes.size(), 1000u) << sheet;
    // Bytes 1 to 3 of the PNG signature are the letters; byte 0 is not a text character.
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << sheet;
  }
  const TOOL_RUN check = run_sample_data({"--check", (folder / "tree").string()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
}

// Whole file names are searched for anywhere in a text, while stems and frame labels must equal
// the whole text to count. A stem that happens to be an ordinary word may thus still occur within
// a longer caption.
void expect_no_file_path_or_label(const fs::path& folder) {
  const std::vector<PAINTED> painted = read_painted(folder / "painted_texts.txt");
  ASSERT_GT(painted.size(), 100u);
  // Every file's name, and the stems of the pictures and icon sets (a team's name is also the
  // stem of its team file, a fair word to paint).
  std::set<std::string> names, stems;
  for (const LISTED_FILE& file : read_manifest()) {
    const std::string name = lower(file_name(file.path));
    names.insert(name);
    // Cuts at the last dot, so "controller_selection.tga" leaves "controller_selection". A name
    // without a dot is kept whole, because rfind then returns npos.
    if (file.family == "front_end_pictures" || file.family == "icon_sets") stems.insert(name.substr(0, name.rfind('.')));
  }
  std::set<std::string> labels;
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    for (const ICON_FRAME_SPEC& frame : set.frames) labels.insert(lower(frame.label));
  }
  for (const PAINTED& p : painted) {
    // Adds the picture's path to each failure message below, which otherwise shows just the text.
    SCOPED_TRACE(p.picture);
    const std::string text = lower(p.text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\\'), std::string::npos) << p.text;
    EXPECT_EQ(text.find('/'), std::string::npos) << p.text;
    for (const char* extension : {".tga", ".sph", ".dwh", ".qrm", ".pgf", ".fkf"}) EXPECT_EQ(text.find(extension), std::string::npos) << p.text;
    for (const std::string& name : names) EXPECT_EQ(text.find(name), std::string::npos) << p.text;
    EXPECT_EQ(stems.count(text), 0u) << p.text;
    EXPECT_EQ(labels.count(text), 0u) << p.text;
    EXPECT_EQ(text.find('_'), std::string::npos) << p.text;
  }
}

// Groups the log by picture and then asks two things: that each front-end picture except the tint
// boxes has some text, and that chosen pictures carry a given text in the right language.
void expect_words_in_their_language(const fs::path& folder) {
  std::map<std::string, std::vector<std::string>> by_picture;
  for (const PAINTED& p : read_painted(folder / "painted_texts.txt")) by_picture[p.picture].push_back(p.text);
  for (const LISTED_FILE& file : read_manifest()) {
    if (file.family != "front_end_pictures" || lower(file.path).find("tintbox") != std::string::npos) continue;
    // The lookup uses the manifest's path exactly as spelt, so the log must write it the same way.
    // A picture absent from the log gets an empty list here and fails, rather than throwing.
    EXPECT_FALSE(by_picture[file.path].empty()) << file.path << " has no title or caption";
  }
  struct CASE {
    const char* picture;
    const char* text;
  };
  // The French caption's literal is split after \xC9 because a hex escape takes in every hex digit
  // that follows, and the "c" of "chap" is one.
  const CASE cases[] = {
      {"front_end\\gfx\\backdrops\\Controller_Selection.tga", "Controller Selection"},
      {"front_end\\gfx\\Francais\\backdrops\\fr_Controller_Selection.tga", "Choix des manettes"},
      {"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_L.tga", "Bledisloe Cup"},
      {"front_end\\gfx\\backdrops\\Bledisloe_Cup_Controller_Selection_CPU_L.tga", "Computer"},
      {"front_end\\gfx\\backdrops\\Calcutta_Cup_Controller_Selection.tga", "Calcutta Cup"},
      {"front_end\\gfx\\backdrops\\Audio_Config.tga", "Audio Configuration"},
      {"front_end\\gfx\\Francais\\backdrops\\fr_Audio_Config.tga", "Configuration audio"},
      {"front_end\\gfx\\backdrops\\game_settings_config.tga", "Half Length"},
      {"front_end\\gfx\\backdrops\\game_friendly_settings_config.tga", "Time Of Day"},
      {"front_end\\gfx\\loading_screens\\intro_splash_screen.tga", "The Ferncastle Ltd"},
      {"front_end\\gfx\\loading_screens\\intro_splash_screen_2.tga", "Tryzone"},
      {"front_end\\gfx\\loading_screens\\loading_screen_0000.tga", "Loading the match"},
      {"front_end\\gfx\\loading_screens\\loading_screen_French_0000.tga", "Chargement du match"},
      {"front_end\\gfx\\loading_screens\\TZX7_DEMO.tga", "Press Escape to leave"},
      {"front_end\\gfx\\loading_screens\\TZX7_DEMO_french.tga", "Appuyez sur \xC9" "chap pour quitter"},
  };
  for (const CASE& c : cases) {
    const std::vector<std::string>& texts = by_picture[c.picture];
    // The text must match a whole entry, capitals included. Other entries may stand beside it,
    // which is how one picture can serve two cases.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.picture << " lacks \"" << c.text << "\"";
  }
  // The game settings' friendly row is on the friendly picture only.
  const std::vector<std::string>& plain = by_picture["front_end\\gfx\\backdrops\\game_settings_config.tga"];
  // An absence check would also pass on a picture with no text at all; the "Half Length" case
  // above rules that out.
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "Time Of Day"), plain.end());
}

}  // namespace

// One review run (a whole tree and its sheets) serves the three checks.
TEST(ReviewRun, WritesEverySheetAndItsPicturesSayOnlyWhatAPlayerReads) {
  const fs::path folder = fresh_folder("review");
  const TOOL_RUN run = run_sample_data({"--contact-sheet", folder.string()});
  // The helpers below read what this run wrote, so there is no point in going on when it failed.
  ASSERT_EQ(run.exit_code, 0) << run.output;
  expect_sheets(folder);
  expect_no_file_path_or_label(folder);
  expect_words_in_their_language(folder);
}

namespace {

// Channel averages from 0 to 255, kept as doubles so that dividing by the pixel count loses
// nothing.
struct MEAN {
  double red = 0, green = 0, blue = 0;
};

// Takes red from the top of a 24-bit value: 0xf0b420 gives 240, 180 and 32.
MEAN rgb(uint32_t c) { return {static_cast<double>(c >> 16 & 255), static_cast<double>(c >> 8 & 255), static_cast<double>(c & 255)}; }

// Straight-line distance in colour space: 0 for equal colours, about 442 between black and white.
// The tests treat less than 30 as the same colour and more than 90 as clearly different.
double distance(const MEAN& a, const MEAN& b) {
  return std::sqrt((a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) + (a.blue - b.blue) * (a.blue - b.blue));
}

// The clean shirt's front, below the collar: the left end of the shirt band (the first 32 rows
// of the atlas), away from the side panels and the yoke.
MEAN shirt_front(const std::string& folder) {
  // The folder is joined straight to the file name, so callers must pass it with its closing
  // slash.
  const std::string path = std::string(TRYZONE_DATA_DIR) + "/game/data/textures/player_textures/" + folder + "PLAYER.TGA";
  TGA_PICTURE atlas;
  EXPECT_TRUE(tga_read_file(path.c_str(), atlas)) << path;
  MEAN mean;
  // An atlas too small to sample yields black and keeps the loop inside the pixel array. Black is
  // still about 35 away from the darkest traditional colour below, 0x141414, so it cannot pass as
  // that shirt.
  if (atlas.width < 128 || atlas.height < 32) return mean;
  int count = 0;
  // Averages 17 rows of 15 columns, 255 pixels, so the division below never meets a zero count.
  for (int32_t y = 3; y < 20; ++y) {
    for (int32_t x = 3; x < 18; ++x) {
      const uint8_t* p = &atlas.pixels[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4];
      mean.blue += p[0];
      mean.green += p[1];
      mean.red += p[2];
      ++count;
    }
  }
  mean.red /= count;
  mean.green /= count;
  mean.blue /= count;
  return mean;
}

// The sampled patch covers hoops of both colours, so its average should lie midway between them:
// 0xffffff with 0x000000 gives 127.5 a channel. For the other patterns the patch is expected to
// show the shirt colour alone.
MEAN expected_front(const KIT_DESIGN& kit) {
  if (kit.pattern != SHIRT_PATTERN::hoops) return rgb(kit.shirt);
  const MEAN a = rgb(kit.shirt), b = rgb(kit.second);
  return {(a.red + b.red) / 2, (a.green + b.green) / 2, (a.blue + b.blue) / 2};
}

}  // namespace

TEST(KitAtlases, ShirtsWearTheirTeamsColours) {
  // The traditional colours, independent of the generator's table.
  struct CASE {
    const char* folder;
    uint32_t colour;
  };
  const CASE cases[] = {{"england/home/", 0xf4f4f4},   {"new_zealand/home/", 0x141414}, {"australia/home/", 0xf0b420},
                        {"south_africa/home/", 0x006b3c}, {"france/home/", 0x1e3f8f},   {"wales/home/", 0xc81030},
                        {"scotland/home/", 0x1c2c5c},  {"ireland/home/", 0x0a8a4a},    {"new_zealand/away/", 0xf4f4f4}};
  for (const CASE& c : cases) EXPECT_LT(distance(shirt_front(c.folder), rgb(c.colour)), 30.0) << c.folder;
  // Checks each team against the generator's own table, which also covers the kits missing from
  // the list above. The measured fronts are kept so that home can be compared with away, and with
  // the competition copy, without a second reading.
  for (const TEAM_KITS& team : TEAM_KIT_TABLE) {
    const std::string home = std::string(team.folder) + "/home/", away = std::string(team.folder) + "/away/";
    const MEAN home_front = shirt_front(home), away_front = shirt_front(away);
    EXPECT_LT(distance(home_front, expected_front(team.home)), 30.0) << home;
    EXPECT_LT(distance(away_front, expected_front(team.away)), 30.0) << away;
    EXPECT_GT(distance(home_front, away_front), 90.0) << team.folder << ": home and away look alike";
    // The competitions' kits are the same kits.
    EXPECT_LT(distance(shirt_front(std::string(team.folder) + "/other/home/"), home_front), 1.0) << team.folder;
  }
}

// Compares the measured officials' shirt with the colours the table declares for each team, home
// and away, so a new team or a changed kit is held to the same 90 of separation.
TEST(KitAtlases, OfficialsWearAColourNoTeamWears) {
  for (const char* officials : {"officials/officials1/", "officials/officials2/", "officials/officials3/"}) {
    const MEAN kit = shirt_front(officials);
    for (const TEAM_KITS& team : TEAM_KIT_TABLE) {
      EXPECT_GT(distance(kit, expected_front(team.home)), 90.0) << officials << " against " << team.folder;
      EXPECT_GT(distance(kit, expected_front(team.away)), 90.0) << officials << " against " << team.folder << " away";
    }
  }
}

TEST(ModelTextures, EveryTextureIsAPowerOfTwoSquareOrStripAtMost256) {
  int checked = 0;
  for (const LISTED_FILE& file : read_manifest()) {
    // The length is tested first because size() - 4 would wrap round for a shorter path. Lowering
    // the path lets ".TGA" count too.
    if (file.kind != "required" || lower(file.path).size() < 4 || lower(file.path).substr(lower(file.path).size() - 4) != ".tga") continue;
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    if (file.path.rfind("game/data/", 0) != 0) continue;
    TGA_PICTURE picture;
    const std::string path = std::string(TRYZONE_DATA_DIR) + "/" + file.path;
    ASSERT_TRUE(tga_read_file(path.c_str(), picture)) << file.path;
    // v & (v - 1) clears the lowest set bit, so nothing remains of a power of two: 64 & 63 is 0,
    // but 96 & 95 is 64. Zero would pass that step and is excluded by v > 0.
    const auto power_of_two = [](int32_t v) { return v > 0 && v <= 256 && (v & (v - 1)) == 0; };
    // The sides are tested separately, so a 128 by 32 strip is as good as a square.
    EXPECT_TRUE(power_of_two(picture.width) && power_of_two(picture.height)) << file.path << " " << picture.width << "x" << picture.height;
    ++checked;
  }
  // Guards the filters above: if the path or kind spelling in the manifest changed, the loop could
  // skip everything and still pass.
  EXPECT_GT(checked, 200);
}
