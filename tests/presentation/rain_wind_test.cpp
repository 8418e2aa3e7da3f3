// The weather: the rain's presets, its drops in the box that follows the camera, their landing,
// splashes and reverse wrap, and the wind's strength by venue, weather and setting and its shifts
// during kicks at goal.
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "presentation/rain.h"
#include "presentation/wind.h"

namespace {

// An eye 5 m up looking along +z (engine units: x and y turned, so up is a negative y).
const VECTOR_3D LOW_EYE(0.0f, -500.0f, 0.0f);
// Level with the eye and 1000 units ahead, so the view has no tilt and its sideways direction is
// exactly x. The streak checks below rely on that.
const VECTOR_3D LOW_TARGET(0.0f, -500.0f, 1000.0f);

class Rain : public ::testing::Test {
 protected:
  // The tests share one global rain, so each starts from a fixed seed and a full set of drops. The
  // weather is left for each test to set, because setting it scatters the drops and picks a random
  // drift.
  void SetUp() override {
    random_seed(1);
    set_rain_drop_count(RAIN_DROP_MAX);
  }
  // Switches the rain off and restores the count, since a test that ended with no drops would
  // otherwise hand that state to the next user of the global.
  void TearDown() override {
    set_weather(0);
    set_rain_drop_count(RAIN_DROP_MAX);
  }
};

TEST_F(Rain, TheDropCountIsHeldBetweenNoneAndThreeHundred) {
  struct CASE {
    int32_t asked, kept;
  };
  for (const CASE c : {CASE{301, 300}, CASE{300, 300}, CASE{17, 17}, CASE{0, 0}, CASE{-5, 0}}) {
    set_rain_drop_count(c.asked);
    EXPECT_EQ(rain.drop_count, c.kept) << c.asked;
  }
}

TEST_F(Rain, EachWeatherKindSetsItsFallDriftStreaksAndBox) {
  struct CASE {
    int32_t kind;
    float fall, drift_low, drift_high, width, length, box, distance;
    uint8_t splashes;
  };
  for (const CASE c : {CASE{1, 1600, 100, 499, 1.0f, 30, 3000, 2400, 0}, CASE{2, 2100, 100, 299, 1.8f, 125, 2700, 2000, 1},
                       CASE{3, 2400, 50, 199, 2.4f, 175, 2700, 2000, 1}}) {
    // Only the drift is random. Repeating over 39 seeds checks its range on many draws, while the
    // other values must come out the same every time.
    for (uint32_t seed = 1; seed < 40; ++seed) {
      random_seed(seed);
      set_weather(c.kind);
      ASSERT_TRUE(is_rain_enabled()) << c.kind;
      EXPECT_EQ(rain.velocity.y, c.fall);
      // The sign is random too, so the size alone is held to the range.
      for (const float drift : {rain.velocity.x, rain.velocity.z}) {
        EXPECT_GE(std::fabs(drift), c.drift_low) << c.kind;
        EXPECT_LE(std::fabs(drift), c.drift_high) << c.kind;
      }
      EXPECT_EQ(rain.streak_width, c.width);
      EXPECT_EQ(rain.streak_length, c.length);
      EXPECT_EQ(rain.half_width, c.box);
      EXPECT_EQ(rain.height_above, c.box);
      EXPECT_EQ(rain.depth_below, c.box);
      EXPECT_EQ(rain.distance, c.distance);
      EXPECT_EQ(rain.splashes_on, c.splashes);
    }
  }
  // Drifts come both ways.
  bool negative = false;
  bool positive = false;
  // Kind 2 drifts by at least 100 in size, so x is not zero here and anything not negative counts
  // as positive.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    random_seed(seed);
    set_weather(2);
    (rain.velocity.x < 0 ? negative : positive) = true;
  }
  EXPECT_TRUE(negative && positive);
  // These kinds lie just outside 1 to 3, and each must switch off the rain left by the loop above.
  for (const int32_t off : {0, 4, -1}) {
    set_weather(off);
    EXPECT_FALSE(is_rain_enabled()) << off;
    EXPECT_FALSE(is_rain_visible()) << off;
  }
}

TEST_F(Rain, ScatteredDropsStayWithinTwiceTheBoxAndItsHeight) {
  set_weather(3);
  const float w = rain.half_width;
  for (int32_t k = 0; k < RAIN_DROP_MAX; ++k) {
    // A drop owns three vertices in a row with the apex in the middle: drop 2 has vertices 6 to 8
    // and its apex at 7.
    const VECTOR_3D& apex = rain.drops[3 * k + 1];
    EXPECT_LE(std::fabs(apex.x), 2.0f * w) << k;
    EXPECT_LE(std::fabs(apex.z), 2.0f * w) << k;
    EXPECT_LE(apex.y, 0.0f) << k;
    // Up is negative, so for kind 3 the apex lies between 0 at the ground and -(2700 + 2700) =
    // -5400.
    EXPECT_GE(apex.y, -(rain.height_above + rain.depth_below)) << k;
  }
  // The drops are drawn right, apex, left, and the splashes likewise.
  EXPECT_EQ(rain.drop_indices[0], 2u);
  EXPECT_EQ(rain.drop_indices[2], 0u);
  // The last of 300 drops starts at vertex 897, and its first index names vertex 899.
  EXPECT_EQ(rain.splash_indices[3 * 299], 3u * 299 + 2);
  EXPECT_EQ(rain.drop_colours[1][3], 128);
  EXPECT_EQ(rain.drop_colours[2][2], 156);
  EXPECT_EQ(rain.splash_colours[5][2], 192);
}

TEST_F(Rain, DropsNearTheGroundSplashForOneUpdateAndStreaksFaceTheEye) {
  set_weather(2);
  int32_t splashed = 0;
  for (int32_t tick = 0; tick < 200; ++tick) {
    update_rain(LOW_EYE, LOW_TARGET, 0.016f);
    // This stops the test at once, because the count bounds the loop that reads the splash table.
    ASSERT_LE(rain.splash_count, rain.drop_count);
    for (int32_t s = 0; s < rain.splash_count; ++s) {
      // All three corners lie one unit above the ground, which is at y = 0.
      for (int32_t v = 0; v < 3; ++v) EXPECT_EQ(rain.splashes[3 * s + v].y, -1.0f);
      // The splash's corners lie its radius from the landing point.
      EXPECT_NEAR(rain.splashes[3 * s + 1].z - rain.splashes[3 * s].z, -rain.splash_radius - rain.splash_offset, 1e-3f);
    }
    splashed += rain.splash_count;
    for (int32_t k = 0; k < rain.drop_count; ++k) {
      const VECTOR_3D* d = &rain.drops[3 * k];
      EXPECT_LE(d[0].y, 0.0f) << "no streak reaches below the ground";
      // Looking along +z, the base lies across x.
      EXPECT_NEAR(d[2].x - d[0].x, 2.0f * rain.streak_width, 1e-3f);
      // Base and apex share one depth, so the triangle stands square to an eye looking along z.
      EXPECT_FLOAT_EQ(d[0].z, d[1].z);
    }
  }
  EXPECT_GT(splashed, 0);
  // A step of zero seconds moves nothing, yet the update must still clear the splashes of the one
  // before.
  update_rain(LOW_EYE, LOW_TARGET, 0.0f);
  EXPECT_EQ(rain.splash_count, 0) << "a splash lasts one update";
}

TEST_F(Rain, AHighBoxShortensItsDropsAtItsBottomAndNeverSplashes) {
  set_weather(3);
  // 100 m up: the box's bottom, 27 m below its centre, is far above the ground.
  const VECTOR_3D eye(0.0f, -10000.0f, 0.0f);
  const VECTOR_3D target(0.0f, -10000.0f, 1000.0f);
  // Adding goes downward: -10000 + 2700 = -7300, which is still 73 m above the ground.
  const float bottom = eye.y + rain.depth_below;
  for (int32_t tick = 0; tick < 300; ++tick) {
    update_rain(eye, target, 0.016f);
    ASSERT_EQ(rain.splash_count, 0);
    // Vertex 0 is a corner of the streak's base, its lower end. The small margin allows for float
    // rounding at coordinates in the thousands.
    for (int32_t k = 0; k < rain.drop_count; ++k) ASSERT_LE(rain.drops[3 * k].y, bottom + 1e-2f) << k;
  }
  EXPECT_TRUE(is_rain_visible());
}

TEST_F(Rain, WindingBackADropAboveTheBoxTopWrapsItToTheFloor) {
  set_weather(2);
  update_rain(LOW_EYE, LOW_TARGET, 0.016f);
  // Drop 7 sits above the box's top (centre 5 m up, top 27 m above it).
  VECTOR_3D& apex = rain.drops[3 * 7 + 1];
  // The height works out as -500 - 2700 - 100 = -3300. The z of 2000 equals the distance kind 2
  // sets, and x is 0, which leaves the height as the coordinate that is out of the box.
  apex = VECTOR_3D(0.0f, -500.0f - rain.height_above - 100.0f, 2000.0f);
  // A negative step runs the rain backwards. The box's bottom would be at -500 + 2700 = 2200,
  // below the ground, so the drop has to land on y = 0 instead.
  update_rain(LOW_EYE, LOW_TARGET, -0.016f);
  EXPECT_EQ(rain.drops[3 * 7 + 1].y, 0.0f) << "the floor is the ground";
  EXPECT_EQ(rain.splash_count, 0);
}

TEST_F(Rain, AnEyeOnItsTargetKeepsTheDropsFinite) {
  set_weather(1);
  // Eye and target coincide, so the view direction has no length. Dividing by that length would
  // spread NaN through the vertices.
  update_rain(LOW_EYE, LOW_EYE, 0.016f);
  for (int32_t i = 0; i < 3 * RAIN_DROP_MAX; ++i) {
    ASSERT_TRUE(std::isfinite(rain.drops[i].x) && std::isfinite(rain.drops[i].y) && std::isfinite(rain.drops[i].z)) << i;
  }
}

TEST_F(Rain, NoDropsAndNoSplashesIsNothingToSee) {
  set_weather(2);
  EXPECT_TRUE(is_rain_visible());
  set_rain_drop_count(0);
  // The update also renews the splash count, so both counts are zero when visibility is asked for.
  update_rain(LOW_EYE, LOW_TARGET, 0.016f);
  EXPECT_FALSE(is_rain_visible());
}

float length_of(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(Wind, TheStrengthComesFromTheVenueTheWeatherAndTheSetting) {
  struct CASE {
    int32_t venue, weather, setting;
    float strength;
  };
  // Venue 5 in weather 3 gives 0.175 at settings 0, 4 and 9 alike, and venues 23 and -1 give the
  // same 0.875 at setting 3.
  for (const CASE c : {CASE{8, 1, 4, 2.0f}, CASE{5, 3, 0, 0.175f}, CASE{5, 3, 4, 0.175f}, CASE{5, 3, 9, 0.175f},
                       CASE{0, 2, 2, 0.45f}, CASE{13, 0, 0, 1.1f}, CASE{22, 0, 1, 0.75f}, CASE{23, 0, 3, 0.875f},
                       CASE{-1, 0, 3, 0.875f}}) {
    init_wind(c.venue, c.weather, c.setting);
    EXPECT_NEAR(wind.strength, c.strength, 1e-5f) << c.venue << " " << c.weather << " " << c.setting;
    EXPECT_NEAR(length_of(wind.vector), c.strength, 1e-5f);
    EXPECT_EQ(wind.vector.y, 0.0f);
    EXPECT_GE(wind.direction, 0.0f);
    EXPECT_LE(wind.direction, 6.2831855f);
    // Turned about the vertical by the direction, as headings are.
    EXPECT_NEAR(wind.vector.x, c.strength * std::cos(wind.direction), 1e-5f);
    // The minus sign fixes the sense of the turn: a direction of a quarter turn points along -z,
    // not +z.
    EXPECT_NEAR(wind.vector.z, -c.strength * std::sin(wind.direction), 1e-5f);
    EXPECT_EQ(wind.shifting, 0);
  }
  // Any other setting blows or not at random.
  bool calm = false;
  bool blowing = false;
  // The two possible strengths here are 0 and 0.8, and both must turn up within 19 seeds.
  for (uint32_t seed = 1; seed < 20; ++seed) {
    random_seed(seed);
    init_wind(1, 0, 5);
    EXPECT_TRUE(wind.strength == 0.0f || std::fabs(wind.strength - 0.8f) < 1e-6f) << wind.strength;
    (wind.strength == 0.0f ? calm : blowing) = true;
  }
  EXPECT_TRUE(calm && blowing);
}

TEST(Wind, AShiftStartsEveryThirdSecondTurnsAtMostAFifthOfARadianAndStopsAfterASecond) {
  for (uint32_t seed = 1; seed < 30; ++seed) {
    random_seed(seed);
    init_wind(13, 0, 4);
    const VECTOR_3D before = wind.vector;
    start_wind_shift(4);
    EXPECT_EQ(wind.shifting, 0) << "not a third second";
    start_wind_shift(6);
    ASSERT_EQ(wind.shifting, 1);
    EXPECT_GE(wind.shift_rate, -0.1f);
    EXPECT_LE(wind.shift_rate, 0.099f + 1e-6f);
    EXPECT_FLOAT_EQ(wind.shift_turn_rate, 2.0f * wind.shift_rate);
    const float rate = wind.shift_rate;
    // Second 9 is itself a third second, so the running shift is the reason nothing new starts.
    start_wind_shift(9);
    EXPECT_EQ(wind.shift_rate, rate) << "a running shift is not started again";
    // Four quarter seconds add up to exactly one second in floating point, so the shift ends on
    // the last step without a rounding remainder.
    for (int32_t step = 0; step < 4; ++step) update_wind(0.25f);
    EXPECT_EQ(wind.shifting, 0);
    // The angle between the old and new wind, from their cross and dot products on the ground
    // plane. Over one second it equals the turn rate, twice the shift rate, so a rate of -0.1
    // turns the wind by 0.2 rad.
    const float turned = std::atan2(before.x * wind.vector.z - before.z * wind.vector.x,
                                    before.x * wind.vector.x + before.z * wind.vector.z);
    EXPECT_LE(std::fabs(turned), 0.2f + 1e-5f);
    EXPECT_NEAR(std::fabs(turned), std::fabs(2.0f * rate), 1e-4f);
    EXPECT_NEAR(length_of(wind.vector), length_of(before), 1e-5f);
    const VECTOR_3D after = wind.vector;
    update_wind(0.25f);
    EXPECT_EQ(wind.vector.x, after.x) << "no shift, no turn";
  }
  // Second 0 counts as a third second. This shift is then ended by the clear instead of by time.
  start_wind_shift(0);
  ASSERT_EQ(wind.shifting, 1);
  clear_wind_shift();
  EXPECT_EQ(wind.shifting, 0);
}

}  // namespace
