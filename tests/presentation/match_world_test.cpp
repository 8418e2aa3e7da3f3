// The stadium world on the sample tree: which files each venue, time of day, weather, detail level
// and game mode asks for on each renderer, where the pieces sort, the software renderer's flat
// colours, refusals naming what is wrong, the ball's farthest vertex, every combination against the
// tree's manifest, and merge buffers big enough for any substitute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "world_support.h"

namespace {

namespace fs = std::filesystem;

// Venues are loaded into the global match_world by the loader of the renderer under test, then
// judged by two kinds of evidence: the paths the file log recorded and the draw packets the load
// left behind. Because match_world and the texture pages are shared, a test that loads several
// venues frees each one before the next. The manifest test repeats this over a broad sweep of
// settings, and the merge test adds built players to a software venue to check the buffers that
// join a carrier with the ball.
constexpr int32_t HARDWARE = 1;
// These are bits for a case's mask and not the test parameter, where 0 is hardware and 1 is
// software.
constexpr int32_t SOFTWARE = 2;
constexpr int32_t BOTH = HARDWARE | SOFTWARE;

class VenueLoad : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { world.start(GetParam()); }
  void TearDown() override { world.stop(); }
  bool software() const { return GetParam() != 0; }
  // Both loaders start from reset texture pages, so pages filled by an earlier venue don't carry
  // over. A nonzero empty asks for the stands without their crowd.
  void load(const VENUE_SETTINGS& settings, int32_t empty = 0) {
    reset_texture_pages();
    if (software()) {
      load_venue_sw(settings, empty);
    } else {
      load_venue(settings, empty);
    }
  }
  // The venue goes first and its texture pages after it, the reverse of the order in load. The
  // free call must match the loader that ran, which holds because the parameter is fixed for the
  // whole test.
  void unload() {
    if (software()) {
      free_venue_sw();
    } else {
      free_venue();
    }
    release_texture_pages();
  }
  world_test::WORLD_FIXTURE world;
};

struct FILES_CASE {
  const char* what;
  // A mask of HARDWARE, SOFTWARE or both; the test skips a case whose mask lacks the running
  // renderer's bit.
  int32_t renderers;
  VENUE_SETTINGS settings;  // venue, kick-off hour, weather, detail, game mode
  int32_t empty;
  // Whole paths, compared exactly. A load may open others besides these, so the list needs only
  // the files that show the setting's effect.
  std::vector<std::string> opened;
  std::vector<std::string> never;  // no opened path holds any of these
};

TEST_P(VenueLoad, EachSettingAsksForItsOwnFiles) {
  const std::string twickenham = "game/data/stadia/Stad_Twickenham/low/";
  const std::string sundries = "game/data/stadia/sundries/";
  // The settings read venue, hour, weather, detail, mode: {21, 14, 0, 1, 4} is venue 21 at hour 14
  // in weather 0, at detail 1 in game mode 4. Hours 13 and 14 lie on either side of the change
  // from day to night. Many cases differ from a neighbour in one value, so a wrong file points to
  // the setting that chose it.
  const FILES_CASE cases[] = {
      {"13:00 is still day", BOTH, {21, 13, 0, 1, 4}, 0, {twickenham + "day/stadium.qrm", twickenham + "day/STAND.TGA"},
       {"/low/night/", "!beams"}},
      {"the night stadium and its beams", HARDWARE, {21, 14, 0, 1, 4}, 0,
       {twickenham + "night/stadium.qrm", twickenham + "night/!beams.qrm", sundries + "night/SKY.TGA",
        sundries + "pitch_night.qrm"},
       {"/low/day/", "sundries/day/SKY"}},
      {"no beams under software", SOFTWARE, {21, 14, 0, 1, 4}, 0, {twickenham + "night/stadium.qrm", sundries + "night/SKY.TGA"},
       {"!beams", "/low/day/"}},
      {"weather 1 by day: the dirty pitch and the rain sundries", HARDWARE, {21, 12, 1, 1, 4}, 0,
       {sundries + "pitch_day_dirty.qrm", sundries + "rain/SKY.TGA", sundries + "rain/PITCH_DIRTY.TGA"},
       {"sundries/day/SKY", "pitch_day.qrm"}},
      {"weather 1 under software: the rain sundries", SOFTWARE, {21, 12, 1, 1, 4}, 0,
       {sundries + "pitch_sw.qrm", sundries + "rain/PITCH_SW.TGA"}, {"sundries/day/"}},
      {"weather 2 at night: the dirty night pitch", HARDWARE, {21, 16, 2, 1, 4}, 0,
       {sundries + "pitch_night_dirty.qrm", sundries + "night/PITCH_DIRTY.TGA"}, {"sundries/rain/"}},
      {"detail 0: the plain pitch and no markings", HARDWARE, {21, 12, 0, 0, 4}, 0, {sundries + "pitch.qrm"},
       {"pitch_markings", "pitch_day.qrm"}},
      {"venue 8 has three extras", HARDWARE, {8, 12, 0, 1, 4}, 0,
       {"game/data/stadia/Stad_Gala/low/day/galla_hills.qrm", "game/data/stadia/Stad_Gala/low/day/galla_treez.qrm",
        "game/data/stadia/Stad_Gala/low/day/galla_scaff.qrm"},
       {"railz"}},
      {"venue 3 has rails and no extra", HARDWARE, {3, 12, 0, 1, 4}, 0, {"game/data/stadia/Stad_Bordeaux/low/day/railz.qrm"},
       {"treez", "hills", "scaff", "pylon"}},
      {"no rails under software", SOFTWARE, {3, 12, 0, 3, 4}, 0, {"game/data/stadia/Stad_Bordeaux/low/day/stadium.qrm"},
       {"railz"}},
      {"venue 2 has neither", BOTH, {2, 12, 0, 3, 4}, 0, {"game/data/stadia/Stad_Beziers/low/day/stadium.qrm"},
       {"railz", "treez", "hills", "scaff", "pylon"}},
      {"training: the stands without the crowd", BOTH, {21, 12, 0, 1, 3}, 1, {twickenham + "day/stadium_empty.qrm"},
       {"day/stadium.qrm", "CROWD.TGA"}},
      {"a World Cup match", BOTH, {4, 12, 0, 1, 5}, 0,
       {"game/data/textures/balls/world cup/clean/BALL.TGA", "game/data/textures/adverts/ZPL/ADVERTS.TGA"},
       {"balls/england/"}},
      {"a friendly at venue 18", BOTH, {18, 12, 0, 1, 4}, 0,
       {"game/data/textures/adverts/Friendly/Rome/ADVERTS.TGA", "game/data/textures/balls/xolo/clean/BALL.TGA"},
       {"/dirty/"}},
      {"the Six Nations at Twickenham", BOTH, {21, 12, 0, 1, 8}, 0,
       {"game/data/textures/adverts/Six_Nations/Twickenham/ADVERTS.TGA"}, {"Friendly/"}},
      {"software extras not at detail 1", SOFTWARE, {8, 12, 0, 1, 4}, 0, {"game/data/stadia/Stad_Gala/low/day/stadium.qrm"},
       {"galla_"}},
      {"software extras at detail 2", SOFTWARE, {8, 12, 0, 2, 4}, 0,
       {"game/data/stadia/Stad_Gala/low/day/galla_hills.qrm", "game/data/stadia/Stad_Gala/low/day/galla_scaff.qrm"}, {}},
      {"and at detail 3", SOFTWARE, {1, 12, 0, 3, 4}, 0, {"game/data/stadia/Stad_Belfast/low/day/rav_treez.qrm"}, {}},
  };
  const world_test::FILE_LOG log(world.root() / "files.log");
  for (const FILES_CASE& c : cases) {
    // For example, under software a HARDWARE case gives 1 & 2 = 0 and is passed over.
    if ((c.renderers & (software() ? SOFTWARE : HARDWARE)) == 0) continue;
    // The log is emptied before each load, so a path from an earlier case can neither satisfy this
    // case's list nor break its ban.
    log.clear();
    load(c.settings, c.empty);
    const std::set<std::string> opened = log.opened();
    unload();
    // The full list of opened paths goes into the message of a missing file, which shows what was
    // asked for in its place.
    std::ostringstream all;
    for (const std::string& path : opened) all << "\n  " << path;
    for (const std::string& path : c.opened) EXPECT_EQ(opened.count(path), 1u) << c.what << ": " << path << all.str();
    for (const std::string& part : c.never) {
      for (const std::string& path : opened) EXPECT_EQ(path.find(part), std::string::npos) << c.what << ": " << path;
    }
    EXPECT_TRUE(log.failed().empty()) << c.what;
  }
}

TEST_P(VenueLoad, VenueEightsExtrasSortBehindAndTheOthersStandWithTheStands) {
  // Detail 3 lets both renderers run the same checks, since the software loader leaves the extras
  // out at detail 1.
  load({8, 12, 0, 3, 4});
  const MODEL_INSTANCE* extras[3] = {&match_world.extra_1, &match_world.extra_2, &match_world.extra_3};
  // Keys are unsigned, so the negative numbers wrap to the top of the range: -21 becomes
  // 4294967275 and -31 becomes 4294967265. Their order survives the cast, and -21 falls between
  // the sky's -11 and the stadium's -31 checked below.
  const uint32_t keys[3] = {static_cast<uint32_t>(-21), static_cast<uint32_t>(-31), static_cast<uint32_t>(-32)};
  for (int32_t i = 0; i < 3; ++i) {
    // Without a packet the key loop below would pass having checked nothing.
    ASSERT_GT(extras[i]->packet_count, 0) << i;
    EXPECT_EQ(extras[i]->placement, PLACE_STATIC_SORTED) << i;
    for (int32_t p = 0; p < extras[i]->packet_count; ++p) EXPECT_EQ(extras[i]->packets[p].key, keys[i]) << i;
  }
  unload();
  // Venue 22 has a single extra. It keeps the key -21 but is placed as PLACE_STATIC, so the sorted
  // placement belongs to venue 8 and not to the extras as such.
  load({22, 12, 0, 3, 4});
  EXPECT_EQ(match_world.extra_1.placement, PLACE_STATIC);
  EXPECT_EQ(match_world.extra_1.packets[0].key, static_cast<uint32_t>(-21));
  // The venue loaded just before filled this slot, so a zero here also shows that nothing of it
  // was left over.
  EXPECT_EQ(match_world.extra_2.packet_count, 0);
  EXPECT_EQ(match_world.stadium.packets[0].key, static_cast<uint32_t>(-31));
  EXPECT_EQ(match_world.sky.packets[0].key, static_cast<uint32_t>(-11));
  EXPECT_EQ(match_world.adverts.packets[0].key, static_cast<uint32_t>(-41));
  EXPECT_EQ(match_world.ball.placement, PLACE_DYNAMIC);
  if (!software()) {
    EXPECT_EQ(match_world.pitch_markings.packets[0].kind, 1);
    EXPECT_EQ(match_world.pitch_markings.packets[0].key, static_cast<uint32_t>(-32));
    // The markings keep their colours under an alpha of 80.
    const DRAW_PACKET& lines = match_world.pitch_markings.packets[0];
    ASSERT_GT(lines.colour_count, 0);
    // Colours are four bytes a vertex with the alpha last, hence the step of 4 and the offset of
    // 3.
    for (int32_t v = 0; v < lines.colour_count; ++v) {
      EXPECT_EQ(lines.colours[v * 4 + 3], 80);
      EXPECT_EQ(lines.colours[v * 4], 255);
    }
  } else {
    EXPECT_EQ(match_world.pitch.packets[0].kind, 5);
    EXPECT_EQ(match_world.upright_1.placement, PLACE_DYNAMIC_SORTED);
    EXPECT_EQ(match_world.flags[3].placement, PLACE_DYNAMIC_SORTED);
  }
}

TEST_P(VenueLoad, TheCornerFlagsStandAtTheCornersAtTwoThirdsSize) {
  load({21, 12, 0, 1, 4});
  // A second copy of the model is loaded just to measure its height, so the expected size follows
  // the file and no number is fixed here. The test owns this copy and frees it once the height is
  // read.
  QRM_MODEL* flag = nullptr;
  load_model(CORNER_FLAG_MODEL, flag);
  float top = 0.0f;
  for (int32_t v = 0; v < flag->objects[0].vertex_count; ++v) top = std::max(top, flag->objects[0].vertices[v].y);
  free_model(flag);
  for (int32_t i = 0; i < CORNER_FLAG_COUNT; ++i) {
    const DRAW_PACKET& packet = match_world.flags[i].packets[0];
    ASSERT_GT(packet.vertex_count, 0);
    float low = 1e9f;
    float high = -1e9f;
    for (int32_t v = 0; v < packet.vertex_count; ++v) {
      // Engine y points down, so the sign is turned to get heights above the ground.
      low = std::min(low, -packet.vertices[v].y);
      high = std::max(high, -packet.vertices[v].y);
    }
    EXPECT_NEAR(low, 0.0f, 0.01f) << i;
    // The packet is in centimetres at 0.65 of the model's size: a model 200 high would have to
    // reach 130.
    EXPECT_NEAR(high, 0.65f * top, 0.01f) << i;
    // Engine x is the pitch's negated, so the pole's foot lies near -100 x.
    const VECTOR_3D foot = CORNER_FLAG_FEET[i] * 100.0f;
    // The first vertex need not lie on the pole's axis, so 30 cm of slack is allowed around the
    // foot.
    EXPECT_NEAR(packet.vertices[0].x, -foot.x, 30.0f) << i;
    EXPECT_NEAR(packet.vertices[0].z, foot.z, 30.0f) << i;
  }
}

TEST_P(VenueLoad, TheSoftwareGrassAndFlatSkyTakeTheirColours) {
  if (!software()) GTEST_SKIP() << "the flat colours are the software renderer's";
  struct CASE {
    const char* what;
    VENUE_SETTINGS settings;
    uint8_t grass[3];
    uint8_t sky[3];  // all 0: textured
  };
  // By day weather 1 and weather 3 share the wet green, while at night the hour decides alone:
  // weather 2 leaves the same 43, 87, 4 as weather 0. The flat sky depends on day or night and not
  // on the weather, and it gives way to the texture at detail 2.
  const CASE cases[] = {{"a fine day", {21, 12, 0, 1, 4}, {63, 124, 6}, {64, 103, 191}},
                        {"a wet day", {21, 12, 1, 0, 4}, {23, 82, 0}, {64, 103, 191}},
                        {"a storm", {21, 12, 3, 1, 4}, {23, 82, 0}, {64, 103, 191}},
                        {"a clear night", {21, 15, 0, 1, 4}, {43, 87, 4}, {23, 30, 63}},
                        {"a wet night keeps the night grass", {21, 15, 2, 1, 4}, {43, 87, 4}, {23, 30, 63}},
                        {"a textured sky at detail 2", {21, 12, 0, 2, 4}, {63, 124, 6}, {0, 0, 0}}};
  for (const CASE& c : cases) {
    load(c.settings);
    const DRAW_PACKET& grass = match_world.pitch_colour.packets[0];
    ASSERT_GT(grass.colour_count, 0) << c.what;
    // The engine reads red first: the bytes as the eye sees them.
    for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(grass.colours[b], c.grass[b]) << c.what << " byte " << b;
    EXPECT_EQ(grass.kind, 8) << c.what;
    const DRAW_PACKET& sky = match_world.sky.packets[0];
    ASSERT_GT(sky.colour_count, 0) << c.what;
    // Three zeros mark a textured sky, so this table can't describe a flat sky that is pure black.
    if (c.sky[0] + c.sky[1] + c.sky[2] == 0) {
      EXPECT_EQ(sky.kind, 0) << c.what;
      EXPECT_NE(sky.facet_textures[0], -1) << c.what;
    } else {
      EXPECT_EQ(sky.kind, 8) << c.what;
      for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(sky.colours[b], c.sky[b]) << c.what << " byte " << b;
      EXPECT_EQ(sky.facet_textures[0], -1) << c.what << ": a flat sky has no texture";
    }
    unload();
  }
}

TEST_P(VenueLoad, BadVenuesAndFilesStopTheProgramNamingThem) {
  // EXPECT_EXIT runs the load in a child process, so the exit and anything loaded before it leave
  // this process as it was. Venue 22 loads in another test, which makes 23 the first number past
  // the end.
  EXPECT_EXIT(load({23, 12, 0, 1, 4}), testing::ExitedWithCode(1), "Venue 23 has no stadium");
  EXPECT_EXIT(load({-1, 12, 0, 1, 4}), testing::ExitedWithCode(1), "Venue -1 has no stadium");
  const fs::path sky = world.root() / "game/data/stadia/sundries/sky.qrm";
  fs::rename(sky, world.root() / "sky.qrm");
  EXPECT_EXIT(load({21, 12, 0, 1, 4}), testing::ExitedWithCode(1), "File not found: game/data/stadia/sundries/sky.qrm");
  // The sky goes back before the next case; otherwise that load could stop at the missing sky and
  // not at the damaged stadium.
  fs::rename(world.root() / "sky.qrm", sky);
  // Opening for writing empties the file, leaving a stadium of three bytes that exists but can't
  // be read as a model.
  std::FILE* cut = std::fopen((world.root() / "game/data/stadia/Stad_Twickenham/low/day/stadium.qrm").c_str(), "wb");
  ASSERT_NE(cut, nullptr);
  std::fputs("QRM", cut);
  // The bytes may sit in the stream's buffer until it is closed, so this has to come before the
  // load.
  std::fclose(cut);
  EXPECT_EXIT(load({21, 12, 0, 1, 4}), testing::ExitedWithCode(1),
              "Couldn't load file: game/data/stadia/Stad_Twickenham/low/day/stadium.qrm");
}

TEST_P(VenueLoad, TheFarthestVertexIsTheBallsLongestAndStaysWithoutABall) {
  // Recognisable values go in, so the checks can tell an untouched result from one that was set to
  // zero.
  VECTOR_3D out(7, 8, 9);
  find_farthest_vertex(out);
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.z, 9.0f);
  load({21, 12, 0, 1, 4});
  find_farthest_vertex(out);
  // The sample ball reaches furthest at its front tip, 14.2 cm along its long axis.
  EXPECT_NEAR(std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z), 14.2f, 0.01f);
  // With y and z near zero, the whole length lies along x.
  EXPECT_NEAR(out.y, 0.0f, 0.001f);
  EXPECT_NEAR(out.z, 0.0f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Renderers, VenueLoad, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

// Every file either loader opens is one the tree's manifest requires. The settings that choose
// files: on each renderer, every detail level by day and by night in every weather; every venue by
// day and by night; and every game mode at every venue (the balls and the advert boards).
TEST(VenueTree, BothLoadersOverEveryChoosingSettingOpenOnlyRequiredFiles) {
  const PROGRAM_RUN manifest_run = run_program(std::string(TRYZONE_BIN_DIR) + "/sample_data --manifest");
  ASSERT_EQ(manifest_run.exit_code, 0);
  std::set<std::string> required;
  std::istringstream lines(manifest_run.output);
  std::string kind, family, path;
  // The first two words are split at white space, but the path takes the rest of the line because
  // it may hold spaces, as in "balls/world cup/clean/BALL.TGA".
  while (lines >> kind >> family && std::getline(lines >> std::ws, path)) {
    if (kind == "required") required.insert(path);
  }
  // The list grows by adding sweeps and not by multiplying them: 4 details x 2 hours x 4 weathers
  // give 32 loads at venue 21, and each venue adds 2 + 10 = 12 more.
  std::vector<VENUE_SETTINGS> settings;
  for (int32_t detail = 0; detail < 4; ++detail) {
    for (int32_t hour : {13, 14}) {
      for (int32_t weather = 0; weather < 4; ++weather) settings.push_back({21, hour, weather, detail, 4});
    }
  }
  for (int32_t venue = 0; venue < VENUE_COUNT; ++venue) {
    // Hours 0 and 18 are the ends of the range the match runner accepts.
    for (int32_t hour : {0, 18}) settings.push_back({venue, hour, 1, 3, 4});
    for (int32_t mode = 1; mode <= 10; ++mode) settings.push_back({venue, 12, 0, 1, mode});
  }
  for (int32_t renderer = 0; renderer < 2; ++renderer) {
    world_test::WORLD_FIXTURE world;
    world.start(renderer);
    // The log needs the world's root, so it comes after the start. It isn't cleared between
    // settings: the checks below look at everything this renderer opened over the whole sweep.
    const world_test::FILE_LOG log(world.root() / "files.log");
    for (const VENUE_SETTINGS& s : settings) {
      // Game mode 3 is training, which is loaded without the crowd as in the file cases above.
      const int32_t empty = s.game_mode == 3 ? 1 : 0;
      reset_texture_pages();
      if (renderer != 0) {
        load_venue_sw(s, empty);
        free_venue_sw();
      } else {
        load_venue(s, empty);
        free_venue();
      }
      release_texture_pages();
    }
    const std::set<std::string> opened = log.opened();
    // An empty or broken log would let the loop below pass without a single check, so a fair
    // number of files is asked for first.
    EXPECT_GT(opened.size(), 200u);
    for (const std::string& p : opened) EXPECT_EQ(required.count(p), 1u) << "renderer " << renderer << ": " << p;
    EXPECT_TRUE(log.failed().empty());
    world.stop();
  }
}

// The software merge packet holds the ball carrier and the ball together; a substitute of a bigger
// body than every starter must fit it too.
class VenueMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    world.start(1);
    // Every body the small one but the large high body, which carries twice the vertices.
    MODEL_DRAFT big = small_body_draft();
    // Each part gets four more vertices, taken from a larger square and lifted by 1. No facets are
    // added, so the large body is made to outgrow the others in vertices.
    for (MODEL_PART& part : big.parts) {
      MODEL_PART copy = square_part(part.object_name, part.part_name, 3.0f);
      for (int32_t k = 0; k < 4; ++k) part.add_vertex(copy.vertices[k] + VECTOR_3D(0, 1, 0), {0, 0}, QRM_COLOUR{1, 1, 1});
    }
    for (const char* path : BODY_MODEL_PATHS) {
      // The paths are grouped by body with BODY_LEVEL_COUNT entries each, so this index is the
      // first level of the large body; its other levels stay small.
      const bool large_high = std::string(path) == BODY_MODEL_PATHS[BODY_LARGE * BODY_LEVEL_COUNT];
      ASSERT_TRUE(write_draft_file(world.root() / path, large_high ? big : small_body_draft()));
    }
    scene_test::write_texture((world.root() / "game/data/textures/SKIN.TGA").string(), 220, 180, 150);
    install_settings_seam(&teams_3_and_1);
  }
  void TearDown() override {
    // All 31 are freed, even when the test stopped before building some of them, and this happens
    // while the world is still up.
    for (PLAYER_APPEARANCE& appearance : appearances) free_player_appearance(appearance);
    world.stop();
  }
  // The team numbers match those given to the people in the test: 3 at home and 1 away. The object
  // is static, so the pointer handed to install_settings_seam stays valid after SetUp returns.
  static inline const SETTINGS_SEAM teams_3_and_1 = [] {
    SETTINGS_SEAM t{};
    t.home_team_id = [] { return int32_t{3}; };
    t.away_team_id = [] { return int32_t{1}; };
    return t;
  }();
  world_test::WORLD_FIXTURE world;
  // Entries 0 to 29 are the starters, fifteen a side, and entry 30 is the substitute.
  PLAYER_APPEARANCE appearances[31];
  SQUAD_PLAYER records[31];
};

TEST_F(VenueMerge, ASubstituteBiggerThanEveryStarterFitsTheMergeBuffers) {
  load_venue_sw({21, 12, 0, 1, 4}, 0);
  int32_t starters = 0;
  for (int32_t i = 0; i < 30; ++i) {
    // Players 0 to 14 belong to the home team and 15 to 29 to the away team, while i % 15 restarts
    // the place in the side: player 17 is the away side's number 2, counted from 0.
    world_test::make_person(records[i], i < 15 ? 3 : 1, 180, 80);
    build_numbered_appearance_words(appearances[i], &records[i], i % 15);
    build_player_appearance(appearances[i], &records[i], i < 15 ? 1 : 0);
    int32_t v = 0;
    int32_t t = 0;
    get_appearance_packet_sizes(appearances[i], v, t);
    // Only the largest starter matters, since the merge packet holds one carrier at a time.
    starters = std::max(starters, v);
  }
  // The buffers are allocated before the substitute is built, so their size can't come from
  // measuring him. Moving this call further down would defeat the test.
  alloc_sw_merge_buffers();
  // The last number rises from the starters' 80 to 100, and that is what puts him in the large
  // body.
  world_test::make_person(records[30], 3, 180, 100);
  build_numbered_appearance_words(appearances[30], &records[30], 15);
  build_player_appearance(appearances[30], &records[30], 1);
  int32_t vertices = 0;
  int32_t triangles = 0;
  get_appearance_packet_sizes(appearances[30], vertices, triangles);
  // If he were no bigger than the starters, buffers sized for them would do and the merge would
  // prove nothing.
  ASSERT_GT(vertices, starters) << "the substitute's body is the biggest";
  const PLAYER_LOOKS& substitute = *appearance_looks(appearances[30]);
  EXPECT_EQ(substitute.body_set, BODY_LARGE);
  merge_carrier_ball_packet(match_world.merge, substitute.models[0].rigid[0], match_world.ball.packets[0]);
  // The merged packet must hold the full sum of both parts, so vertices cut off to fit a smaller
  // buffer would show as a lower count.
  EXPECT_EQ(match_world.merge.packet.vertex_count, vertices + match_world.ball.packets[0].vertex_count);
  EXPECT_EQ(match_world.merge.packet.triangle_count, triangles + match_world.ball.packets[0].triangle_count);
  EXPECT_EQ(match_world.merge.packet.kind, 0);
}

}  // namespace
