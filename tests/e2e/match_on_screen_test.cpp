// The game shows its match: headless in a copy of the sample tree it goes through the menu and
// the toss into the default friendly and, Escape held two seconds into the match, back out. The
// last match frame matches tests/golden/game_match_{hw,sw}.png, and so that a frame drawn again
// for a later change stays a picture of a match, its properties hold as well: sky in the top band,
// grass below, the two teams' and the officials' kits on the grass, and people moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_run.h"
#include "platform/png_file.h"

namespace fs = std::filesystem;

namespace {

// 16 ms frames, as the headless game runs by default, so the springs step as they do there.
constexpr int FRAME_MS = 16;
constexpr int ESCAPE_MS = 2000;
// The frame shown just before Escape is seen is the match's last; the other is 60 frames before it.
const std::string LAST_FRAME = "play_one_match+" + std::to_string(ESCAPE_MS - FRAME_MS);
const std::string EARLIER_FRAME = "play_one_match+" + std::to_string(ESCAPE_MS - 61 * FRAME_MS);

// The way through the toss, with Escape held two seconds into the match instead of half a second.
std::string script_through_two_seconds_of_match() {
  std::string script = THROUGH_THE_TOSS_TO_THE_MATCH;
  const auto replace = [&script](const std::string& from, const std::string& to) {
    const size_t at = script.find(from);
    if (at != std::string::npos) script.replace(at, from.size(), to);
    return at != std::string::npos;
  };
  EXPECT_TRUE(replace("play_one_match+500 keyboard down", "play_one_match+" + std::to_string(ESCAPE_MS) + " keyboard down"));
  EXPECT_TRUE(replace("play_one_match+600 keyboard up", "play_one_match+" + std::to_string(ESCAPE_MS + 100) + " keyboard up"));
  return script;
}

struct COLOUR {
  int r, g, b;
};

struct FRAME {
  platform::RGB_PICTURE picture;
  COLOUR at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
    return {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < picture.width && y < picture.height; }
};

bool is_grass(const COLOUR& c) { return c.g >= 100 && c.g > c.r + 40 && c.g > c.b + 40; }
// Blue sky or a white cloud.
bool is_sky(const COLOUR& c) {
  const int low = std::min({c.r, c.g, c.b}), high = std::max({c.r, c.g, c.b});
  return (c.b > c.r + 30 && c.b > c.g + 20) || (low > 170 && high - low < 50);
}

// The share of a band of rows that is of a kind.
template <typename KIND>
double share_of_rows(const FRAME& f, int first_row, int end_row, KIND kind) {
  long hits = 0, all = 0;
  for (int y = first_row; y < end_row; ++y) {
    for (int x = 0; x < f.picture.width; ++x, ++all) hits += kind(f.at(x, y)) ? 1 : 0;
  }
  return all == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(all);
}

// Some pixel of a kind within reach along a direction.
template <typename KIND>
bool within(const FRAME& f, int x, int y, int dx, int dy, int reach, KIND kind) {
  for (int step = 1; step <= reach; ++step) {
    const int px = x + dx * step, py = y + dy * step;
    if (f.inside(px, py) && kind(f.at(px, py))) return true;
  }
  return false;
}

// A figure on the pitch: grass at either hand along the row and under his feet.
bool stands_on_grass(const FRAME& f, int x, int y) {
  return within(f, x, y, -1, 0, 8, is_grass) && within(f, x, y, 1, 0, 8, is_grass) && within(f, x, y, 0, 1, 24, is_grass);
}

// Pixels of the kits as they look lit: Australia's gold shirts, England's white shirts over navy
// shorts, the officials' violet shirts over black shorts.
bool is_gold(const COLOUR& c) { return c.r > 120 && c.r > c.g + 25 && c.g > c.b + 50; }
bool is_white(const COLOUR& c) {
  const int low = std::min({c.r, c.g, c.b}), high = std::max({c.r, c.g, c.b});
  return low > 140 && high - low < 40;
}
bool is_navy(const COLOUR& c) { return !is_grass(c) && std::max({c.r, c.g, c.b}) < 110 && c.b >= c.r + 8 && c.b >= c.g; }
bool is_violet(const COLOUR& c) { return c.r > c.g + 30 && c.b > c.g + 30 && c.b + 10 >= c.r; }
bool is_black(const COLOUR& c) { return std::max({c.r, c.g, c.b}) < 40; }

// Figures of each kit on the grass, counted by the columns (8 pixels wide) they stand in, so a
// goal post's white upright over its navy pad is not a team.
struct KIT_COLUMNS {
  std::set<int> australia, england, officials;
};

KIT_COLUMNS find_kits(const FRAME& f) {
  constexpr int COLUMN = 8;
  KIT_COLUMNS k;
  for (int y = 0; y < f.picture.height; ++y) {
    for (int x = 0; x < f.picture.width; ++x) {
      const COLOUR c = f.at(x, y);
      if (is_gold(c) && stands_on_grass(f, x, y)) k.australia.insert(x / COLUMN);
      if (is_white(c) && within(f, x, y, 0, 1, 8, is_navy) && stands_on_grass(f, x, y)) k.england.insert(x / COLUMN);
      // The officials stand on the touchline, where the advert boards may stand behind them.
      if (is_violet(c) && within(f, x, y, 0, 1, 8, is_black) && within(f, x, y, 0, 1, 24, is_grass)) {
        k.officials.insert(x / COLUMN);
      }
    }
  }
  return k;
}

FRAME read_frame(const fs::path& path) {
  FRAME f;
  EXPECT_TRUE(platform::png_read_rgb(path.c_str(), f.picture)) << "no frame " << path;
  return f;
}

class MatchOnScreen : public ::testing::TestWithParam<bool> {};

TEST_P(MatchOnScreen, TheDefaultFriendlyIsSeenThroughTheCamera) {
  const bool software = GetParam();
  const fs::path captures = fs::absolute(software ? "match_on_screen_sw" : "match_on_screen_hw");
  fs::remove_all(captures);
  fs::create_directories(captures);
  GAME_RUN_SETUP setup;
  setup.arguments = {"-game_num=77"};
  if (software) setup.arguments.push_back("-sw");
  setup.script = script_through_two_seconds_of_match();
  setup.environment = {{"TRYZONE_FRAME_MS", std::to_string(FRAME_MS)},
                       {"TRYZONE_CAPTURE_DIR", captures.string()},
                       {"TRYZONE_CAPTURE_AT", EARLIER_FRAME + "," + LAST_FRAME}};
  const GAME_RUN run = run_game(setup);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // The match runs between the front end's start and the closing picture.
  const size_t front_end = run.error_output.find("startup: front_end_main random state 77");
  const size_t match = run.error_output.find(" play_one_match\n");
  const size_t closing = run.error_output.find("startup: show_demo_end_screen");
  ASSERT_NE(match, std::string::npos) << run.error_output;
  EXPECT_LT(front_end, match) << run.error_output;
  EXPECT_LT(match, closing) << run.error_output;

  const FRAME last = read_frame(captures / (LAST_FRAME + ".png"));
  const FRAME earlier = read_frame(captures / (EARLIER_FRAME + ".png"));
  ASSERT_GT(last.picture.height, 0);
  const int h = last.picture.height;
  const double sky = share_of_rows(last, 0, h / 10, is_sky);
  const double grass = share_of_rows(last, h * 3 / 4, h, is_grass);
  const KIT_COLUMNS kits = find_kits(last);
  EXPECT_GE(sky, 0.5) << "the sky fills the top band";
  EXPECT_GE(grass, 0.75) << "the pitch fills the bottom quarter";
  EXPECT_GE(kits.england.size(), 5u) << "England's white shirts over navy shorts on the grass";
  EXPECT_GE(kits.australia.size(), 5u) << "Australia's gold shirts on the grass";
  EXPECT_GE(kits.officials.size(), 2u) << "the officials' violet shirts over black shorts";
  EXPECT_FALSE(last.picture == earlier.picture) << "the people move";
  expect_golden(captures / (LAST_FRAME + ".png"), software ? "game_match_sw.png" : "game_match_hw.png");
}

INSTANTIATE_TEST_SUITE_P(Renderers, MatchOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Software" : "Hardware"; });


}  // namespace
