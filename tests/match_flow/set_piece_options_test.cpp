/*
 * Checks the rule functions behind penalties, free kicks and kicks at goal as plain calls, with no
 * match running. A mark is first turned into a reading of distances and a rating ratio, and that
 * reading plus a set of mood bits and two flags gives an option code. The code then selects a
 * caption and the phase that carries it out. Further tests cover where a scrum or goal kick is
 * placed, how a computer's kick is rolled, how a person's kick is launched and how conversion time
 * is added. Table rows carry a text that is printed when they fail, and the random roll is seeded
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "match_flow/free_kick_phases.h"
#include "match_flow/goal_kick_phases.h"
#include "match_flow/penalty_phases.h"
#include "match_flow/phase_table.h"

namespace {

constexpr uint32_t B0 = 1u << 0;
constexpr uint32_t B1 = 1u << 1;
constexpr uint32_t B2 = 1u << 2;
constexpr uint32_t B3 = 1u << 3;
constexpr uint32_t B5 = 1u << 5;
constexpr uint32_t B6 = 1u << 6;

// Side 0 attacks the line at x 50 and side 1 the line at x -50, with the posts at z 0. From (20,
// 40) side 0 has 30 m to go and 40 m across, hence 50. From (20, 0) side 1 has 70 m straight
// ahead.
TEST(PenaltyMark, TheDistanceToThePostsIsToTheMiddleOfTheLineTheSideAttacks) {
  EXPECT_FLOAT_EQ(distance_to_posts(VECTOR_3D(20.0f, 0.0f, 40.0f), 0), 50.0f);
  EXPECT_FLOAT_EQ(distance_to_posts(VECTOR_3D(-20.0f, 0.0f, -40.0f), 1), 50.0f);
  EXPECT_FLOAT_EQ(distance_to_posts(VECTOR_3D(20.0f, 0.0f, 0.0f), 1), 70.0f);
  // The ratio is the rating over the distance to the posts, 80 / 40 = 2. The line distance is
  // passed in by the caller and is returned as given.
  PENALTY_READING r = read_penalty_mark(VECTOR_3D(10.0f, 0.0f, 0.0f), 0, 40.0f, 80);
  EXPECT_FLOAT_EQ(r.posts_distance, 40.0f);
  EXPECT_FLOAT_EQ(r.rating_ratio, 2.0f);
  EXPECT_FLOAT_EQ(r.line_distance, 40.0f);
}

// One row for the computer's penalty choice. The rating is fixed at 80 in the loop below, so the
// mark alone decides whether the posts are in range.
struct PENALTY_CASE {
  const char* what;
  uint32_t mood;
  float mark_x;  // side 0: the line distance is 50 - x
  float mark_z;
  bool prefers_scrum;
  bool in_goal;
  int32_t option;
};

TEST(PenaltyOption, TheComputersRulesInTheirOrder) {
  // With no bits set, range ends between 80 / 43.9 = 1.822 and 80 / 44.1 = 1.814. Being in range
  // is not enough near the line: from x 35 the ratio is 80 / 15 = 5.3, yet the choice is a scrum
  // or touch. Bit 3 wins over bits 0 and 1.
  const PENALTY_CASE cases[] = {
      {"rating 80 at 43.9 m goes for goal", 0, 6.1f, 0.0f, false, false, 5},
      {"rating 80 at 44.1 m kicks to touch", 0, 5.9f, 0.0f, false, false, 6},
      {"in front under 20 m, liking scrums", 0, 35.0f, 0.0f, true, false, 4},
      {"in front under 20 m, to touch", 0, 35.0f, 0.0f, false, false, 6},
      {"in front under 10 m", 0, 42.0f, 0.0f, false, false, 4},
      {"bit 3 kicks to touch in range", B3 | B0 | B1, 30.0f, 0.0f, false, false, 6},
      {"bits 0 and 1 in range", B0 | B1, 25.0f, 0.0f, false, false, 5},
      {"bits 0 and 1 in range but near the line, hurrying", B0 | B1 | B6, 35.0f, 0.0f, false, false, 7},
      {"bit 0 far out", B0, 10.0f, 0.0f, false, false, 6},
      {"bit 0 within 30 m, bit 6 clear", B0, 25.0f, 0.0f, false, false, 4},
      {"bit 0 within 30 m, bit 6 taps", B0 | B6, 25.0f, 0.0f, false, false, 7},
      {"bit 0 with bit 6 in-goal scrums", B0 | B6, 25.0f, 0.0f, false, true, 4},
      {"bit 0 with bit 6 at 30 m kicks to touch", B0 | B6, 20.0f, 0.0f, false, false, 6},
      {"bit 1 in range near the line", B1, 35.0f, 0.0f, false, false, 5},
      {"bit 1 out of range far out", B1, -30.0f, 0.0f, false, false, 6},
      {"bit 1 near, bit 6 clear", B1, 46.0f, 46.0f, false, false, 4},
      {"bit 1 near, bit 6, liking scrums", B1 | B6, 46.0f, 46.0f, true, false, 4},
      {"bit 1 near, bit 6 taps", B1 | B6, 46.0f, 46.0f, false, false, 7},
  };
  for (const PENALTY_CASE& c : cases) {
    // Rating 80: out of range near the line only from far across.
    PENALTY_READING r = read_penalty_mark(VECTOR_3D(c.mark_x, 0.0f, c.mark_z), 0, 50.0f - c.mark_x, 80);
    // At (46, 46) the posts are about 46.2 m away although the line is 4 m away, so the ratio is
    // 1.73 and the kick is out of range. That is how the last three rows get past the kick at
    // goal.
    EXPECT_EQ(computer_penalty_option(c.mood, r, c.prefers_scrum, c.in_goal), c.option) << c.what;
  }
}

// Sweeps the 128 combinations of bits 0 to 6 over six line distances from 90 m down to 5 m, both
// in-goal states and both scrum preferences.
TEST(PenaltyOption, ATapIsChosenOnlyWithBitSixWithinThirtyMetresAndNeverInGoal) {
  for (uint32_t mood = 0; mood < 128; ++mood) {
    for (float x : {-40.0f, 0.0f, 15.0f, 25.0f, 40.0f, 45.0f}) {
      for (bool in_goal : {false, true}) {
        for (bool prefers : {false, true}) {
          PENALTY_READING r = read_penalty_mark(VECTOR_3D(x, 0.0f, 30.0f), 0, 50.0f - x, 40);
          // Other options are skipped, so these checks limit when a tap may appear. That taps do
          // appear is shown by the table test above, which also holds the exact 30 m edge.
          if (computer_penalty_option(mood, r, prefers, in_goal) != 7) continue;
          EXPECT_NE(mood & B6, 0u) << mood << " " << x;
          EXPECT_LT(50.0f - x, 30.0f) << mood << " " << x;
          EXPECT_FALSE(in_goal) << mood << " " << x;
        }
      }
    }
  }
}

// Rows are option code, caption number and phase. Codes 3 and 0 are not options and give 0 for
// both.
TEST(PenaltyOption, EachCodeHasItsCaptionAndItsRoad) {
  const int32_t codes[][3] = {{5, 46, PHASE_GOAL_KICK_SETUP}, {6, 47, PHASE_PENALTY_TOUCH_SETUP},
                              {7, 48, PHASE_PENALTY_TAP_SETUP}, {4, 49, PHASE_SCRUM_SETUP}, {3, 0, 0},
                              {0, 0, 0}};
  for (const auto& c : codes) {
    EXPECT_EQ(penalty_option_caption(c[0]), c[1]) << c[0];
    EXPECT_EQ(penalty_option_road(c[0]), c[2]) << c[0];
  }
  // A free kick shares the captions for touch, tap and scrum but has its own touch and tap phases.
  // Code 5, the kick at goal, gives 0 here.
  const int32_t free_codes[][3] = {{5, 0, 0}, {6, 47, PHASE_FREE_KICK_TOUCH_SETUP}, {7, 48, PHASE_FREE_KICK_TAP_SETUP},
                                   {4, 49, PHASE_SCRUM_SETUP}};
  for (const auto& c : free_codes) {
    EXPECT_EQ(free_kick_option_caption(c[0]), c[1]) << c[0];
    EXPECT_EQ(free_kick_option_road(c[0]), c[2]) << c[0];
  }
}

// A free kick is decided without a rating or the distance to the posts, so a row gives the line
// distance directly.
struct FREE_KICK_CASE {
  const char* what;
  uint32_t mood;
  float line_distance;
  bool prefers_scrum;
  bool in_goal;
  int32_t option;
};

// Bits 0 and 1 need bit 5 or bit 2 beside them, otherwise they kick to touch. With bit 6 added,
// bit 0 taps even when scrums are preferred, while bit 1 takes the scrum. With no bits the
// preference counts at 30 m but not at 45 m.
TEST(FreeKickOption, TheComputersRulesInTheirOrder) {
  const FREE_KICK_CASE cases[] = {
      {"bit 3", B3 | B5 | B6, 5.0f, true, false, 6},
      {"bit 0 alone kicks to touch", B0, 5.0f, true, false, 6},
      {"bits 0 and 5, bit 6 clear, scrum", B0 | B5, 30.0f, false, false, 4},
      {"bits 0, 5 and 6 tap", B0 | B5 | B6, 30.0f, true, false, 7},
      {"bits 0, 5 and 6 in-goal scrum", B0 | B5 | B6, 30.0f, false, true, 4},
      {"bits 0, 2 and 6 tap", B0 | B2 | B6, 30.0f, false, false, 7},
      {"bit 1 alone kicks to touch", B1, 5.0f, true, false, 6},
      {"bits 1, 5 and 6, liking scrums", B1 | B5 | B6, 30.0f, true, false, 4},
      {"bits 1, 5 and 6 tap", B1 | B5 | B6, 30.0f, false, false, 7},
      {"no bits, near, liking scrums", 0, 30.0f, true, false, 4},
      {"no bits, far, liking scrums", 0, 45.0f, true, false, 6},
      {"no bits, to touch", 0, 20.0f, false, false, 6},
      {"no bits, under 10 m", 0, 5.0f, false, false, 4},
  };
  for (const FREE_KICK_CASE& c : cases) {
    EXPECT_EQ(computer_free_kick_option(c.mood, c.line_distance, c.prefers_scrum, c.in_goal), c.option) << c.what;
  }
}

// A penalty's scrum is limited across the field only, to 29.5 m either side of the middle, and a
// mark at z 12 stays put. A free kick's scrum is also limited to 45 m along the field, and its
// height is set to 0.
TEST(SetPieceMarks, ScrumsTakenInsteadStandWithinReach) {
  VECTOR_3D penalty = penalty_scrum_mark(VECTOR_3D(20.0f, 0.0f, 34.0f));
  EXPECT_FLOAT_EQ(penalty.z, 29.5f);
  EXPECT_FLOAT_EQ(penalty.x, 20.0f);
  EXPECT_FLOAT_EQ(penalty_scrum_mark(VECTOR_3D(20.0f, 0.0f, -34.0f)).z, -29.5f);
  EXPECT_FLOAT_EQ(penalty_scrum_mark(VECTOR_3D(20.0f, 0.0f, 12.0f)).z, 12.0f);
  VECTOR_3D free = free_kick_scrum_mark(VECTOR_3D(48.0f, 1.0f, 33.0f));
  EXPECT_FLOAT_EQ(free.x, 45.0f);
  EXPECT_FLOAT_EQ(free.y, 0.0f);
  EXPECT_FLOAT_EQ(free.z, 29.5f);
  VECTOR_3D other = free_kick_scrum_mark(VECTOR_3D(-48.0f, 0.0f, -33.0f));
  EXPECT_FLOAT_EQ(other.x, -45.0f);
  EXPECT_FLOAT_EQ(other.z, -29.5f);
}

struct MOVE_BACK_CASE {
  const char* what;
  VECTOR_3D mark;
  bool conversion;
  float x;
};

// The mark moves straight back, keeping z, to the distance across times tan(0.69813174), about
// 0.839, with 12 m as the least. For 20 m across that is 16.78 m, so x becomes 33.22. In front of
// the posts the 12 m minimum gives 38. A penalty 15 m out is left alone, though a conversion takes
// the computed distance wherever its mark lies.
TEST(GoalKickMark, MovedBackFromTheGoalLineAtLeastTwelveMetres) {
  const MOVE_BACK_CASE cases[] = {
      {"5 m out, 20 across", VECTOR_3D(45.0f, 0.0f, 20.0f), false, 50.0f - 20.0f * std::tan(0.69813174f)},
      {"5 m out in front", VECTOR_3D(45.0f, 0.0f, 0.0f), false, 38.0f},
      {"the other end", VECTOR_3D(-45.0f, 0.0f, -20.0f), false, -(50.0f - 20.0f * std::tan(0.69813174f))},
      {"15 m out stays", VECTOR_3D(35.0f, 0.0f, 20.0f), false, 35.0f},
      {"a conversion under the posts", VECTOR_3D(50.0f, 0.0f, 0.0f), true, 38.0f},
      {"a conversion from the corner", VECTOR_3D(50.0f, 0.0f, 34.0f), true, 50.0f - 34.0f * std::tan(0.69813174f)},
      {"a conversion from 30 m out keeps its line", VECTOR_3D(-20.0f, 0.0f, 5.0f), true, -38.0f},
  };
  for (const MOVE_BACK_CASE& c : cases) {
    VECTOR_3D moved = moved_back_goal_mark(c.mark, c.conversion);
    EXPECT_NEAR(moved.x, c.x, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(moved.z, c.mark.z) << c.what;
    EXPECT_FLOAT_EQ(moved.y, 0.0f) << c.what;
  }
  EXPECT_NEAR(moved_back_goal_mark(VECTOR_3D(45.0f, 0.0f, 20.0f), false).x, 33.22f, 0.01f);
  EXPECT_NEAR(50.0f - moved_back_goal_mark(VECTOR_3D(50.0f, 0.0f, 34.0f), true).x, 28.5f, 0.05f);
}

// Doubling the distance quarters the start: 142 at 30 m becomes 36 at 60 m. A final value of 50 is
// the lowest that scores.
TEST(GoalKickRoll, TheComputersRollStartsFromSkillOverTheSquaredDistance) {
  EXPECT_EQ(goal_kick_roll_start(0.8f, 30.0f), 142);
  EXPECT_EQ(goal_kick_roll_start(0.8f, 60.0f), 36);
  EXPECT_FALSE(goal_kick_roll_succeeds(49));
  EXPECT_TRUE(goal_kick_roll_succeeds(50));
  // From 450 or more ten steps of at most 40 down cannot miss.
  random_seed(7);
  // Scaling 142 by 1 / 0.8 and by (30 / 18) squared gives about 493 here. Losing 10 x 40 still
  // leaves more than 50.
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(roll_computer_goal_kick(1.0f, 18.0f));
  int scored_far = 0;
  // A start of 36 lies below 50, so the steps must raise it to score. The wide bounds check that
  // far kicks both succeed and fail.
  for (int i = 0; i < 400; ++i) scored_far += roll_computer_goal_kick(0.8f, 60.0f) ? 1 : 0;
  EXPECT_GT(scored_far, 0);
  EXPECT_LT(scored_far, 300);
}

// The upward part is the horizontal length times the climb. Straight ahead that length is 10; with
// 8 along and 8 across it is the square root of 128, about 11.3. A mark 14.9 m across still goes
// straight, while at 20 m the kick turns against the sign of z. The side flips x alone.
TEST(GoalKickAim, APersonsLaunchClimbsAtFortySixDegreesCurlingInTowardTheMiddle) {
  const float climb = std::tan(0.8028515f);
  struct CASE {
    float z;
    int32_t side;
    VECTOR_3D launch;
  } cases[] = {
      {0.0f, 0, VECTOR_3D(10.0f, climb * 10.0f, 0.0f)},
      {14.9f, 0, VECTOR_3D(10.0f, climb * 10.0f, 0.0f)},
      {20.0f, 0, VECTOR_3D(8.0f, climb * std::sqrt(128.0f), -8.0f)},
      {-20.0f, 0, VECTOR_3D(8.0f, climb * std::sqrt(128.0f), 8.0f)},
      {-20.0f, 1, VECTOR_3D(-8.0f, climb * std::sqrt(128.0f), 8.0f)},
  };
  for (const CASE& c : cases) {
    VECTOR_3D launch = human_goal_kick_launch(c.z, c.side);
    EXPECT_FLOAT_EQ(launch.x, c.launch.x) << c.z << " " << c.side;
    EXPECT_FLOAT_EQ(launch.y, c.launch.y) << c.z << " " << c.side;
    EXPECT_FLOAT_EQ(launch.z + 0.0f, c.launch.z) << c.z << " " << c.side;
  }
  // The flag sets the size, 3 or 2, and a second argument of 0 makes the curl negative.
  EXPECT_EQ(goal_kick_curl(true, 1), 3.0f);
  EXPECT_EQ(goal_kick_curl(true, 0), -3.0f);
  EXPECT_EQ(goal_kick_curl(false, 2), 2.0f);
  EXPECT_EQ(goal_kick_curl(false, 0), -2.0f);
}

// 35 seconds taken leave 15 over the allowance. Exactly 20 adds nothing, and 10 gives 0 rather
// than a negative amount.
TEST(ConversionTime, OnlyTheTimeBeyondTwentySecondsIsAdded) {
  EXPECT_FLOAT_EQ(conversion_overtime(135.0f, 100.0f), 15.0f);
  EXPECT_FLOAT_EQ(conversion_overtime(120.0f, 100.0f), 0.0f);
  EXPECT_FLOAT_EQ(conversion_overtime(110.0f, 100.0f), 0.0f);
}

}  // namespace
