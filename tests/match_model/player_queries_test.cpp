// The small player queries: distances, sides, the playing area, the ruck, the control marker,
// the visibility box and the release of a player's models.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match_model/match_seam.h"
#include "match_model/player_placement.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

// The seam functions below are lambdas without captures, so they can reach a test's data only
// through this shared object.
struct SEEN {
  int32_t phase = 0;
  std::vector<float> marker_scales;  // 0 for an unscaled drawing
  std::vector<float> marker_yaws;
  std::vector<VECTOR_3D> corners;
  std::vector<PLAYER_APPEARANCE*> freed;
} seen;

const MATCH_SEAM ruck_match = [] {
  MATCH_SEAM t{};
  t.phase_id = [] { return seen.phase; };
  // A pack area 4 m by 4 m, centred on (0, 7); the ruck cases are chosen around its edges.
  t.contest_pack_extents = [](float& min_x, float& max_x, float& min_z, float& max_z) {
    min_x = -2.0f;
    max_x = 2.0f;
    min_z = 5.0f;
    max_z = 9.0f;
  };
  return t;
}();

// Entries are matched by position, so each lambda has to keep its place among the nulls.
const PRESENTATION_SEAM watching_presentation = {
    nullptr,
    nullptr,
    [](int32_t, const VECTOR_3D&, float yaw, float, float, const VECTOR_3D* scale) {
      seen.marker_scales.push_back(scale != nullptr ? scale->x : 0.0f);
      seen.marker_yaws.push_back(yaw);
    },
    nullptr,
    nullptr,
    [](const VECTOR_3D* corners) {
      // Copies the eight corners, since the pointer belongs to the caller. The false that follows
      // can be told from the true that is_on_screen gives with no presentation installed.
      seen.corners.assign(corners, corners + 8);
      return false;
    },
    nullptr,
    [](PLAYER_APPEARANCE& appearance) { seen.freed.push_back(&appearance); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr, nullptr, nullptr, nullptr,
};

class PlayerQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record and the teams outlive a test, so both are set afresh here.
    seen = SEEN();
    player.init(0, 4, 0);
    other.init(1, 6, 1);
    player.kinematics.set_position(VECTOR_3D(1.0f, 0.0f, 1.0f));
  }
  void TearDown() override {
    // The tables are installed globally and would otherwise still answer in the next test.
    install_match_seam(nullptr);
    install_presentation_seam(nullptr);
  }
  PLAYER& player = teams[0].players[4];
  PLAYER& other = teams[1].players[6];
};

TEST_F(PlayerQueries, AtExactlyTheDistanceOnlyTheBallRangeIsStrict) {
  // Set directly as a square, so this check does not depend on a ball position.
  player.ball_distance_sq = 25.0f;
  EXPECT_FALSE(player.is_within_ball_range(5.0f));
  EXPECT_TRUE(player.is_within_ball_range(5.001f));
  other.kinematics.set_position(VECTOR_3D(4.0f, 7.0f, 5.0f));  // 3 across, 4 along: 5 m, height ignored
  EXPECT_TRUE(player.is_within_of_player(other, 5.0f));
  EXPECT_FALSE(player.is_within_of_player(other, 4.999f));
  // 5 m along the pitch and 3 m up: height is ignored here too, and the limit itself counts as
  // within.
  EXPECT_TRUE(player.is_within_of_point(VECTOR_3D(1.0f, 3.0f, 6.0f), 5.0f));
  EXPECT_FALSE(player.is_within_of_point(VECTOR_3D(1.0f, 0.0f, 6.01f), 5.0f));
}

TEST_F(PlayerQueries, BehindIsShortOfThePointInHisDirectionOfPlay) {
  struct CASE {
    int32_t side;
    float point_x;
    int32_t behind;
  };
  // He stands at x = 1. Side 0 plays towards higher x and side 1 towards lower, so a point at 2
  // has him behind it only for side 0. Being level is not behind, and the point's z of 30 plays no
  // part.
  const CASE cases[] = {{0, 2.0f, 1}, {0, 1.0f, 0}, {0, 0.0f, 0}, {1, 0.0f, 1}, {1, 1.0f, 0}, {1, 2.0f, 0}};
  for (const CASE& c : cases) {
    player.side = c.side;
    EXPECT_EQ(player.is_behind_point(VECTOR_3D(c.point_x, 0.0f, 30.0f)), c.behind) << c.side << " " << c.point_x;
  }
}

// The second vector is an offset added to the point before the test: 70 + 2.5 lands on the line at
// 72.5 and is inside, 70 + 3 is not, and 40 - 5.5 comes back to 34.5. Height is ignored.
TEST_F(PlayerQueries, ThePlayingAreaIncludesItsLines) {
  struct CASE {
    VECTOR_3D p, o;
    bool inside;
  };
  const CASE cases[] = {
      {VECTOR_3D(72.5f, 9.0f, 34.5f), VECTOR_3D(), true},   {VECTOR_3D(-72.5f, 0.0f, -34.5f), VECTOR_3D(), true},
      {VECTOR_3D(72.51f, 0.0f, 0.0f), VECTOR_3D(), false},  {VECTOR_3D(0.0f, 0.0f, -34.51f), VECTOR_3D(), false},
      {VECTOR_3D(70.0f, 0.0f, 0.0f), VECTOR_3D(2.5f, 0.0f, 0.0f), true},
      {VECTOR_3D(70.0f, 0.0f, 0.0f), VECTOR_3D(3.0f, 0.0f, 0.0f), false},
      {VECTOR_3D(0.0f, 0.0f, 40.0f), VECTOR_3D(0.0f, 0.0f, -5.5f), true},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(point_inside_playing_area(c.p, c.o), c.inside) << c.p.x << " " << c.p.z << " + " << c.o.x << " " << c.o.z;
  }
  EXPECT_TRUE(point_inside_playing_area(VECTOR_3D(-72.5f, 0.0f, 34.5f)));
  EXPECT_FALSE(point_inside_playing_area(VECTOR_3D(-73.0f, 0.0f, 0.0f)));
}

// In phase 44 position does not matter, so (50, 30) counts although it is far from the packs. In
// phase 45 he must be strictly inside, and the edges x = 2 and z = 5 fail. In the other phases
// even the middle of the packs gives false.
TEST_F(PlayerQueries, NearARuckOnlyWhileOneFormsOrStrictlyInsideItsPacks) {
  install_match_seam(&ruck_match);
  struct CASE {
    int32_t phase;
    VECTOR_3D at;
    bool near;
  };
  const CASE cases[] = {
      {44, VECTOR_3D(50.0f, 0.0f, 30.0f), true},  {45, VECTOR_3D(0.0f, 0.0f, 7.0f), true},
      {45, VECTOR_3D(2.0f, 0.0f, 7.0f), false},   {45, VECTOR_3D(0.0f, 0.0f, 5.0f), false},
      {45, VECTOR_3D(0.0f, 0.0f, 10.0f), false},  {46, VECTOR_3D(0.0f, 0.0f, 7.0f), false},
      {47, VECTOR_3D(0.0f, 0.0f, 7.0f), false},   {11, VECTOR_3D(0.0f, 0.0f, 7.0f), false},
  };
  for (const CASE& c : cases) {
    seen.phase = c.phase;
    player.kinematics.set_position(c.at);
    EXPECT_EQ(player.is_near_ruck(), c.near) << c.phase << " " << c.at.x << " " << c.at.z;
  }
  // Without the match's packs nobody stands inside one.
  install_match_seam(nullptr);
  EXPECT_FALSE(player.is_near_ruck());
}

TEST_F(PlayerQueries, TheControlMarkerShrinksOnThirtyDrawingsThenStaysUnscaled) {
  install_presentation_seam(&watching_presentation);
  player.motion_flags = 0;
  player.kinematics.heading = 0.75f;
  player.control_marker_size = 4.0f;
  // Ten drawings more than the shrinking lasts, to show that the marker stays unscaled afterwards.
  for (int i = 0; i < 40; ++i) player.draw_control_marker(36, 14);
  int scaled = 0;
  for (float scale : seen.marker_scales) scaled += scale != 0.0f ? 1 : 0;
  EXPECT_EQ(scaled, 30);
  EXPECT_NE(seen.marker_scales[29], 0.0f);
  EXPECT_EQ(seen.marker_scales[30], 0.0f);
  // The step is 0.1 and is taken before drawing, so a size of 4 is first drawn at 3.9.
  EXPECT_FLOAT_EQ(seen.marker_scales[0], 3.9f);
  // Thirty steps of 0.1 bring 4 down to 1, but float rounding leaves a trace above it, hence a
  // narrow range instead of an equality.
  EXPECT_GT(player.control_marker_size, 1.0f);
  EXPECT_LT(player.control_marker_size, 1.0001f);
  EXPECT_FLOAT_EQ(seen.marker_yaws[0], 0.75f);
}

TEST_F(PlayerQueries, TheVisibilityBoxStandsRoundHisFeetInEngineUnits) {
  install_presentation_seam(&watching_presentation);
  player.kinematics.set_position(VECTOR_3D(10.0f, 0.5f, -3.0f));
  EXPECT_FALSE(player.is_on_screen());
  ASSERT_EQ(seen.corners.size(), 8u);
  float min[3] = {1e9f, 1e9f, 1e9f};
  float max[3] = {-1e9f, -1e9f, -1e9f};
  // Only the extent on each axis is checked, so the order of the corners is free to change.
  for (const VECTOR_3D& c : seen.corners) {
    const float v[3] = {c.x, c.y, c.z};
    for (int a = 0; a < 3; ++a) {
      min[a] = std::min(min[a], v[a]);
      max[a] = std::max(max[a], v[a]);
    }
  }
  // Engine units are 100 to the metre with x and y negated. His x of 10 becomes -1000 and the box
  // reaches 200 either side. His feet at 0.5 become -50 and the top, 2 m higher, -250. His z of -3
  // keeps its sign: -300, again 200 either side.
  EXPECT_FLOAT_EQ(min[0], -1200.0f);
  EXPECT_FLOAT_EQ(max[0], -800.0f);
  EXPECT_FLOAT_EQ(min[1], -250.0f);
  EXPECT_FLOAT_EQ(max[1], -50.0f);
  EXPECT_FLOAT_EQ(min[2], -500.0f);
  EXPECT_FLOAT_EQ(max[2], -100.0f);
  install_presentation_seam(nullptr);
  EXPECT_TRUE(player.is_on_screen()) << "with nothing to ask, everyone is in view";
}

TEST_F(PlayerQueries, ReleasingHisModelsHandsHisLooksBackOnceAndForgetsHisInstances) {
  install_presentation_seam(&watching_presentation);
  int models[PLAYER_LOD_COUNT];
  // Any distinct non-null addresses will do, as the recorder notes only whose appearance was
  // handed over.
  for (int i = 0; i < PLAYER_LOD_COUNT; ++i) player.appearance.lod_instances[i] = &models[i];
  player.release_model();
  // The presentation frees the five instances and counts the shared models' users: once.
  ASSERT_EQ(seen.freed.size(), 1u);
  EXPECT_EQ(seen.freed[0], &player.appearance);
  // The player outlives this test and the array does not, so a pointer left here would dangle.
  for (int i = 0; i < PLAYER_LOD_COUNT; ++i) EXPECT_EQ(player.appearance.lod_instances[i], nullptr);
}

}  // namespace
