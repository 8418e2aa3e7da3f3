// The player's side of drawing over recording seams: the level of detail by apparent size and the
// live or replay thresholds, a person off screen neither posed nor drawn, the pose and the carrier
// handed to the presentation, the ball hand's frame kept, a kit change, and two bones projected to
// screen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

struct POSE_CALL {
  int32_t pose;
  int32_t clip;
  float time;
  VECTOR_3D position;
  float heading;
  float blend;
};

// What one draw handed over. The ball hand's position is copied out of the frames during the call,
// so the checks don't depend on how long the frame array lives.
struct DRAW_CALL {
  const PLAYER_APPEARANCE* appearance;
  int32_t mirrored;
  int32_t no_ball_bone;
  VECTOR_3D position;
  int32_t carrier;
  int32_t level;
  VECTOR_3D hand;
};

// Both the script the fake seams answer from and the log they write to. It is global because the
// seam functions are lambdas without captures, and SetUp replaces it whole so that nothing carries
// over between tests.
struct SEEN {
  bool visible = true;
  VECTOR_3D eye;
  float projection = -500.0f;
  float live[PLAYER_LOD_COUNT] = {0.4f, 0.15f, 0.07f, 0.0f, 0.0f};
  float replay[PLAYER_LOD_COUNT] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  int32_t replay_playing = 0;
  int32_t mirrored_clip = -1;
  int32_t no_ball_bone_clip = -1;
  std::vector<POSE_CALL> poses;
  std::vector<DRAW_CALL> draws;
  std::vector<VECTOR_3D> projected;
  std::vector<int32_t> kits;
} seen;

// Metres to the engine's units: 100 to the metre with x and y negated, so (4, 0.9, -2) becomes
// (-400, -90, -200).
VECTOR_3D engine(const VECTOR_3D& m) { return VECTOR_3D(-100.0f * m.x, -100.0f * m.y, 100.0f * m.z); }

PRESENTATION_SEAM watching() {
  PRESENTATION_SEAM seam{};
  seam.build_player_appearance = [](PLAYER_APPEARANCE&, const SQUAD_PLAYER*, int32_t kit) { seen.kits.push_back(kit); };
  seam.is_box_visible = [](const VECTOR_3D*) { return seen.visible; };
  seam.camera_eye = [](VECTOR_3D& out) { out = seen.eye; };
  seam.projection_scale = [] { return seen.projection; };
  seam.lod_thresholds = [](int32_t replay) -> const float* { return replay != 0 ? seen.replay : seen.live; };
  seam.draw_player_lod = [](PLAYER_APPEARANCE& appearance, const POSE_FRAME* frames, int32_t mirrored, int32_t no_ball_bone,
                            const VECTOR_3D& position, int32_t carrier, int32_t level) {
    seen.draws.push_back({&appearance, mirrored, no_ball_bone, position, carrier, level, frames[POSE_BONE_BALL_HAND].position});
  };
  // Each point lands on the same pixel, 320, 240; the tests check the point that was sent in, not
  // the projection.
  seam.project_clamped = [](const VECTOR_3D& point, int32_t& x, int32_t& y) {
    seen.projected.push_back(point);
    x = 320;
    y = 240;
    return int32_t{1};
  };
  return seam;
}

// An animation layer with simple made-up bones, so that expected positions can be worked out by
// hand from a bone's number.
ANIMATION_SEAM posing() {
  ANIMATION_SEAM seam{};
  seam.pose_evaluate = [](int32_t pose, int32_t clip, float time, int32_t& key, const VECTOR_3D& position, float heading,
                          float blend, POSE_FRAME* frames) {
    seen.poses.push_back({pose, clip, time, position, heading, blend});
    // The key is taken by reference and counted up, which shows whether the caller passed the
    // person's own stored key or a temporary.
    ++key;
    // Bone b sits 10b units above the person's position scaled by 100. Unlike engine() this
    // negates nothing, so a man at x = 4 gives 400.
    for (int32_t b = 0; b < POSE_FRAME_COUNT; ++b) frames[b].position = position * 100.0f + VECTOR_3D(0, 10.0f * b, 0);
  };
  seam.clip_is_mirrored = [](int32_t clip) { return clip == seen.mirrored_clip ? int32_t{1} : int32_t{0}; };
  seam.clip_has_no_ball_bone = [](int32_t clip) { return clip == seen.no_ball_bone_clip ? int32_t{1} : int32_t{0}; };
  // Bone b sits b metres in front of the person (his +z) and b / 10 m up, in his own frame.
  seam.pose_bone_frame_at = [](int32_t, VECTOR_3D& position, MATRIX_3x3& rotation, int32_t, int32_t bone, float, int32_t,
                               float) {
    position = VECTOR_3D(0.0f, 0.1f * static_cast<float>(bone), static_cast<float>(bone));
    rotation.set_identity();
  };
  return seam;
}

// Installs the fake tables and stands one player at a known place, heading and clip. The tables
// are members, so they live as long as the test that has them installed.
class PlayerDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = SEEN();
    presentation = watching();
    animation = posing();
    install_presentation_seam(&presentation);
    install_animation_seam(&animation);
    MATCH_SEAM match{};
    match.is_replay_playback = [] { return seen.replay_playing; };
    match_table = match;
    install_match_seam(&match_table);
    player.kinematics.set_position(VECTOR_3D(4.0f, 0.0f, -2.0f));
    player.kinematics.heading = 0.5f;
    player.anim_state.anim = 17;
    player.anim_state.time = 0.25f;
    ball.carrier = nullptr;
    ball.display_holder = nullptr;
  }
  // The ball is global and the tables die with the fixture, so both are let go here; a later test
  // would otherwise reach a table that no longer exists.
  void TearDown() override {
    ball.carrier = nullptr;
    ball.display_holder = nullptr;
    install_presentation_seam(nullptr);
    install_animation_seam(nullptr);
    install_match_seam(nullptr);
  }
  PRESENTATION_SEAM presentation{};
  ANIMATION_SEAM animation{};
  MATCH_SEAM match_table{};
  PLAYER& player = teams[0].players[6];
  PLAYER& other = teams[1].players[2];
};

TEST_F(PlayerDrawing, TheLevelFollowsTheApparentSizeAndTheReplayRow) {
  struct CASE {
    const char* what;
    float distance;  // metres from the eye
    float projection;
    int32_t replay;
    int32_t level;
  };
  // s = 1 / (1 + 100 d / 500): 1 m gives 0.833, 10 m 0.333, 20 m 0.2, 40 m 0.111, 100 m 0.048; only a
  // size of 0 or less is below the last live threshold.
  const CASE cases[] = {{"right in front", 1.0f, -500.0f, 0, 0},   {"close", 10.0f, -500.0f, 0, 1},
                        {"midfield", 20.0f, -500.0f, 0, 1},       {"far", 40.0f, -500.0f, 0, 2},
                        {"very far", 100.0f, -500.0f, 0, 3},      {"replay: close", 1.0f, -500.0f, 1, 0},
                        {"replay: midfield", 10.0f, -500.0f, 1, 3}, {"replay: far", 40.0f, -500.0f, 1, 4},
                        {"no projection", 1.0f, 0.0f, 0, 4}};
  // The level is the first threshold the size exceeds. At 10 m the size 0.333 misses 0.4 but
  // passes 0.15, so live it is level 1; in the replay row it misses 0.8, 0.6 and 0.4 and passes
  // 0.2, giving level 3.
  for (const CASE& c : cases) {
    seen.projection = c.projection;
    seen.replay_playing = c.replay;
    // The eye is given in engine units while the person's position is in metres, so the offset is
    // added first and the sum converted.
    seen.eye = engine(player.kinematics.position + VECTOR_3D(0.0f, 0.0f, -c.distance));
    EXPECT_EQ(player_lod(player), c.level) << c.what;
  }
  // A first threshold of 100 is never exceeded: the size is at most 1.
  seen.live[0] = 100.0f;
  seen.replay_playing = 0;
  seen.projection = -500.0f;
  // With the eye on the person the distance is 0 and the size its largest, 1. That is still under
  // 100, so level 0 is never reached and the next threshold decides.
  seen.eye = engine(player.kinematics.position);
  EXPECT_EQ(player_lod(player), 1);
}

TEST_F(PlayerDrawing, APersonOffScreenIsNeitherPosedNorDrawn) {
  seen.visible = false;
  // Visibility has to be asked before posing, not just before drawing: a pose made for an unseen
  // person would show up in seen.poses.
  player.draw(4.0f);
  EXPECT_TRUE(seen.poses.empty());
  EXPECT_TRUE(seen.draws.empty());
}

TEST_F(PlayerDrawing, TheFramesPoseTheDrawAndTheBallHandIsKept) {
  seen.mirrored_clip = 17;
  seen.no_ball_bone_clip = 17;
  // Any value but the default would do; the fake counts it up by one, so 6 afterwards means the
  // stored key itself was passed.
  player.pose_key = 5;
  player.draw(9.0f);
  ASSERT_EQ(seen.poses.size(), 1u);
  const POSE_CALL& pose = seen.poses[0];
  EXPECT_EQ(pose.pose, player.pose);
  EXPECT_EQ(pose.clip, 17);
  EXPECT_FLOAT_EQ(pose.time, 0.25f);
  EXPECT_FLOAT_EQ(pose.position.x, 4.0f);
  EXPECT_FLOAT_EQ(pose.heading, 0.5f);
  EXPECT_FLOAT_EQ(pose.blend, -1.0f) << "no blend running";
  EXPECT_EQ(player.pose_key, 6) << "the cached key is the person's, kept between frames";
  ASSERT_EQ(seen.draws.size(), 1u);
  const DRAW_CALL& draw = seen.draws[0];
  EXPECT_EQ(draw.appearance, &player.appearance);
  EXPECT_EQ(draw.mirrored, 1);
  EXPECT_EQ(draw.no_ball_bone, 1);
  EXPECT_FLOAT_EQ(draw.position.z, -2.0f);
  EXPECT_EQ(draw.carrier, 0);
  EXPECT_EQ(draw.level, player_lod(player));
  // Where a carried ball is drawn: the hand's frame as he was drawn.
  EXPECT_FLOAT_EQ(player.held_ball.position.y, 180.0f);
  // The kept frame is in the pose's scale: 4 m x 100 across, and 180 up because the ball hand is
  // bone 18 at 10 units a bone.
  EXPECT_FLOAT_EQ(player.held_ball.position.x, 400.0f);
}

// A live match reads the ball's carrier and a replay its display holder. In each case the two
// fields give opposite answers for this player, so reading the wrong one fails.
TEST_F(PlayerDrawing, TheCarrierIsTheBallsOrTheReplaysDisplayHolder) {
  struct CASE {
    const char* what;
    PLAYER* carrier;
    PLAYER* display_holder;
    int32_t replay;
    int32_t player_carries;
  };
  const CASE cases[] = {{"he carries", &player, nullptr, 0, 1},
                        {"another carries", &other, &player, 0, 0},
                        {"a replay: he holds the display ball", &other, &player, 1, 1},
                        {"a replay: the live carrier is not the shown one", &player, &other, 1, 0}};
  for (const CASE& c : cases) {
    // The log grows with each draw, so it is emptied for the check on a single draw to hold in
    // each case.
    seen.draws.clear();
    ball.carrier = c.carrier;
    ball.display_holder = c.display_holder;
    seen.replay_playing = c.replay;
    player.draw(0.0f);
    ASSERT_EQ(seen.draws.size(), 1u) << c.what;
    EXPECT_EQ(seen.draws[0].carrier, c.player_carries) << c.what;
  }
}

TEST_F(PlayerDrawing, ABoneIsTurnedByHisHeadingAndProjected) {
  int32_t x = -1;
  int32_t y = -1;
  EXPECT_TRUE(player.get_body_screen_pos(x, y));
  EXPECT_EQ(x, 320);
  ASSERT_EQ(seen.projected.size(), 1u);
  // Bone 9 lies 9 m along his heading of 0.5 rad and 0.9 m up.
  const VECTOR_3D expected = engine(VECTOR_3D(4.0f + 9.0f * std::sin(0.5f), 0.9f, -2.0f + 9.0f * std::cos(0.5f)));
  // With sin 0.5 = 0.479 and cos 0.5 = 0.878 the bone is at about (8.31, 0.9, 5.90) m, which is
  // (-831, -90, 590) in engine units. A heading turned the wrong way would show in x.
  EXPECT_NEAR(seen.projected[0].x, expected.x, 0.01f);
  EXPECT_NEAR(seen.projected[0].y, expected.y, 0.01f);
  EXPECT_NEAR(seen.projected[0].z, expected.z, 0.01f);

  EXPECT_TRUE(player.get_hand_screen_pos(x, y));
  ASSERT_EQ(seen.projected.size(), 2u);
  // The ball hand is bone 18, so it is 1.8 m up, and height is negated in engine units.
  EXPECT_NEAR(seen.projected[1].y, -180.0f, 0.01f);

  // A clip without the ball hand: false at once, the outputs untouched.
  seen.no_ball_bone_clip = 17;
  // Values the fake projection never writes, so an output touched before the early return would be
  // noticed.
  x = 7;
  y = 8;
  EXPECT_FALSE(player.get_hand_screen_pos(x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // Still the two points from before: the missing ball hand is found out before anything is
  // projected.
  EXPECT_EQ(seen.projected.size(), 2u);
}

// Each call builds the appearance again and passes its kit number through unchanged, so two calls
// leave two entries in order.
TEST_F(PlayerDrawing, AKitChangeRebuildsHisLooksWithTheKitFlag) {
  player.set_kit(0);
  player.set_kit(1);
  EXPECT_EQ(seen.kits, (std::vector<int32_t>{0, 1}));
}

}  // namespace
