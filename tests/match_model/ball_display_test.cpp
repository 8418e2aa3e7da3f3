// The ball as the viewer sees it: the kick guides built once per kick and shown again after, and
// the replay's copy of the ball, moved and projected without the live ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"
#include "match_model/presentation_seam.h"

namespace {

// The fake seam's functions capture nothing, so they leave their results in these variables: the
// marker calls as text in order, and the last point sent to the projection.
std::vector<std::string> marker_calls;
VECTOR_3D projected;
int32_t replaying = 0;

// Fills just the entries these tests go through; the rest keep their value-initialised state.
const PRESENTATION_SEAM guides = [] {
  PRESENTATION_SEAM t{};
  t.show_marker = [](int32_t n) { marker_calls.push_back("show " + std::to_string(n)); };
  // The horizon is noted in whole milliseconds. Adding 0.5 before the cast rounds it, so 1.2346 s
  // reads as arc 1235.
  t.build_flight_arc_marker = [](float horizon) {
    marker_calls.push_back("arc " + std::to_string(static_cast<int>(horizon * 1000.0f + 0.5f)));
  };
  // Speed along x is cut to a whole number and the curve is noted in tenths, so 14 m/s with a
  // curve of 0.5 reads as guide 14 5.
  t.build_kick_guide_marker = [](const VECTOR_3D& v, float curve) {
    marker_calls.push_back("guide " + std::to_string(static_cast<int>(v.x)) + " " +
                           std::to_string(static_cast<int>(curve * 10.0f)));
  };
  // A fake screen: a point with positive z is visible, any other is not, and both land on the same
  // pixel.
  t.project_clamped = [](const VECTOR_3D& point, int32_t& x, int32_t& y) {
    projected = point;
    x = 320;
    y = 240;
    return point.z > 0.0f ? int32_t{1} : int32_t{0};
  };
  return t;
}();

const MATCH_SEAM replay = [] {
  MATCH_SEAM t{};
  t.is_replay_playback = [] { return replaying; };
  return t;
}();

class BallViews : public testing::Test {
 protected:
  void SetUp() override {
    marker_calls.clear();
    replaying = 0;
    install_presentation_seam(&guides);
    install_match_seam(&replay);
    ball.place_for_restart(VECTOR_3D(0, 0.2f, 0));
    // A guide marked as built would be shown again instead of built, so the mark is cleared for
    // the first call.
    ball.guide_built = 0;
  }
  void TearDown() override {
    install_presentation_seam(nullptr);
    install_match_seam(nullptr);
    ball.place_for_restart(VECTOR_3D());
  }
};

class KickGuide : public BallViews {};
class DisplayBall : public BallViews {};

TEST_F(KickGuide, TheArcIsBuiltOncePerKickAndScaleAndShownAgainAfter) {
  ball.set_kick(0.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(10, 9.81f, 0), VECTOR_3D(0, 0.2f, 0));
  const float t = ball.kick_flight_time();
  ASSERT_GT(t, 0.0f);
  ball.show_kick_guide(0.5f);
  ball.show_kick_guide(0.5f);
  ball.show_kick_guide(0.75f);
  // The second call has the same kick and scale, so it shows marker 51 again. Changing the scale
  // to 0.75 makes the third call build a new arc.
  const std::vector<std::string> want = {"arc " + std::to_string(static_cast<int>(0.5f * t * 1000.0f + 0.5f)),
                                         "show 51",
                                         "arc " + std::to_string(static_cast<int>(0.75f * t * 1000.0f + 0.5f))};
  EXPECT_EQ(marker_calls, want);
  // A new kick prepared builds it again at the same scale.
  ball.set_kick(0.0f, 0.0f, 0.0f, 0.0f, VECTOR_3D(10, 12, 0), VECTOR_3D(0, 0.2f, 0));
  marker_calls.clear();
  ball.show_kick_guide(0.75f);
  ASSERT_EQ(marker_calls.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this tests the prefix and
  // leaves the arc's length open.
  EXPECT_EQ(marker_calls[0].rfind("arc ", 0), 0u);
}

TEST_F(KickGuide, TheTouchGuideIsBuiltForEachNewKickEvenAfterAnEarlierOne) {
  ball.set_kick(0.5f, 0.0f, 0.0f, 0.0f, VECTOR_3D(14, 9, 3), VECTOR_3D(0, 0.2f, 0));
  ball.show_touch_kick_guide();
  ball.show_touch_kick_guide();
  ball.set_kick(0.3f, 0.0f, 0.0f, 0.0f, VECTOR_3D(20, 9, 3), VECTOR_3D(0, 0.2f, 0));
  ball.show_touch_kick_guide();
  // Two calls for the first kick give one build and one showing of marker 52. The second kick must
  // give its own build, not show the old guide.
  EXPECT_EQ(marker_calls, (std::vector<std::string>{"guide 14 5", "show 52", "guide 20 3"}));
}

TEST_F(DisplayBall, ItFollowsItsParabolaEitherWayFloorsAtATenthAndIsNeverBounced) {
  BALL_BODY body;
  body.position = VECTOR_3D(1, 3, 2);
  body.velocity = VECTOR_3D(4, 2, -1);
  body.acceleration = VECTOR_3D(0.5f, -9.81f, 0);
  body.spin_rate = 6.0f;
  ball.set_display_body(body);
  ball.update_display_body(-0.1f);
  // A reference to the display body itself, so the checks after the next update read the moved
  // state.
  const BALL_BODY& d = *ball.get_display_body();
  // Backwards: -0.1 v - 0.005 a, as the replay moves it.
  EXPECT_NEAR(d.position.x, 1.0f - 0.4f - 0.0025f, 1e-5);
  EXPECT_NEAR(d.position.y, 3.0f - 0.2f + 0.04905f, 1e-5);
  EXPECT_NEAR(d.position.z, 2.0f + 0.1f, 1e-5);
  EXPECT_NEAR(d.velocity.y, 2.0f + 0.981f, 1e-5);
  EXPECT_NEAR(d.velocity.x, 4.0f - 0.05f, 1e-5);
  EXPECT_NEAR(d.spin_angle, -0.6f, 1e-5);
  // From about 2.85 m, rising at 2.98 m/s, two seconds would end near -10.8 m. The height is held
  // at 0.1 while the downward velocity stays as gravity made it.
  ball.update_display_body(2.0f);
  EXPECT_NEAR(d.position.y, 0.1f, 1e-6) << "below a tenth it is raised, not bounced";
  EXPECT_LT(d.velocity.y, 0.0f);

  // Held by a player, or at rest, it stays.
  PLAYER holder;
  ball.set_display_body(body);
  // The holder has to be set after the body, because setting a body clears it.
  ball.set_display_holder(&holder);
  EXPECT_EQ(ball.get_display_holder(), &holder);
  ball.update_display_body(0.5f);
  EXPECT_EQ(ball.get_display_body()->position, body.position);
  BALL_BODY resting;
  resting.position = VECTOR_3D(5, 0.1f, 5);
  ball.set_display_body(resting);
  EXPECT_EQ(ball.get_display_holder(), nullptr) << "a new body leaves no hand holding it";
  ball.update_display_body(0.5f);
  EXPECT_EQ(ball.get_display_body()->position, resting.position);
}

TEST_F(DisplayBall, TheScreenPositionIsTheReplayBallsDuringPlaybackAndTheLiveBallsOtherwise) {
  BALL_BODY shown;
  shown.position = VECTOR_3D(-7, 1, 3);
  ball.set_display_body(shown);
  ball.place_for_restart(VECTOR_3D(2, 0.2f, -4));
  int32_t x = 0;
  int32_t y = 0;
  EXPECT_FALSE(ball.get_screen_position(x, y)) << "the live ball at z -4 is off the fake screen";
  // The point is projected in hundredths of a metre with x and y reversed and z kept: (-7, 1, 3)
  // goes in as (700, -100, 300). The live position is read back from the ball, since a restart may
  // adjust the height it was given.
  EXPECT_NEAR(projected.x, -100.0f * ball.body.position.x, 1e-3);
  EXPECT_NEAR(projected.z, 100.0f * ball.body.position.z, 1e-3);
  // Nothing but the playback answer changes between the two queries, so the different point must
  // come from the choice of ball.
  replaying = 1;
  EXPECT_TRUE(ball.get_screen_position(x, y));
  EXPECT_EQ(projected, VECTOR_3D(700, -100, 300));
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

}  // namespace
