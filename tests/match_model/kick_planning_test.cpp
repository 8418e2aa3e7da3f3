// Kick profiles and plans: how far each kick reaches for a kicker and where it is struck, and where
// the ball is sent for each purpose, with the tests that make a plan fail.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ball_play_fixture.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float PI = 3.14159265f;

class KickPlanningFixture : public BALL_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    BALL_PLAY_FIXTURE::SetUp();
    kick_state = KICK_STATE();
    // Each kick's point and time its own: point i at (0.01 i, 0.5, 1 + 0.1 i), i / 20 + 0.5 s.
    for (int32_t i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
      kick_state.contact_points[i].point = VECTOR_3D(0.01f * static_cast<float>(i), 0.5f, 1.0f + 0.1f * static_cast<float>(i));
      kick_state.contact_points[i].length = 0.5f + 0.05f * static_cast<float>(i);
    }
    saved_points_ = {};
    for (int32_t i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) saved_points_[i] = kick_state.contact_points[i];
    // Everyone well away from play unless a test puts him somewhere.
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(team.side == 0 ? -70.0f : 70.0f, 0.0f, -30.0f), 0.0f);
      team.resort_all_lists();
      team.mood_flags = 0;
      team.back_line.tactic_zone = 0;
    }
  }
  void TearDown() override {
    kick_state = KICK_STATE();
    for (TEAM& team : teams) team.mood_flags = 0;
    BALL_PLAY_FIXTURE::TearDown();
  }
  // A kicker of the team's at the point, facing the heading, with the skill and awareness.
  static PLAYER& kicker(int32_t team, const VECTOR_3D& at, float heading, float kicking = 1.0f, float awareness = 0.5f) {
    PLAYER& p = teams[team].players[10];
    p.reset_motion(at, heading);
    p.attributes.kicking = kicking;
    p.attributes.awareness = awareness;
    p.body_scale = 1.0f;
    teams[team].resort_all_lists();
    return p;
  }
  static void put_opponent(int32_t team, int32_t slot, const VECTOR_3D& at) {
    teams[team].opponents->players[slot].reset_motion(at, 0.0f);
    teams[team].opponents->resort_all_lists();
  }
  std::array<KICK_CONTACT_POINT, KICK_CONTACT_POINT_COUNT> saved_points_;
};

using KickPlanning = KickPlanningFixture;

}  // namespace

TEST_F(KickPlanning, EachKickKindReachesByTheKickersSkillFromItsOwnContactPoint) {
  struct CASE {
    int32_t kind;
    bool running;
    float skill, distance;
    int32_t contact;
  };
  const CASE cases[] = {
      {PUNT_ACTION_KIND, false, 1.0f, 47.0f, KICK_CONTACT_PUNT_STANDING},
      {PUNT_ACTION_KIND, true, 1.0f, 45.0f, KICK_CONTACT_PUNT_RUNNING},
      {PUNT_ACTION_KIND, false, 0.4f, 32.9f, KICK_CONTACT_PUNT_STANDING},
      {PUNT_ACTION_KIND, true, 0.4f, 31.5f, KICK_CONTACT_PUNT_RUNNING},
      {DROP_KICK_ACTION_KIND, true, 0.4f, 32.9f, KICK_CONTACT_DROP_RUNNING},
      // In open play the standing drop kick strikes with the standing punt's clip.
      {DROP_KICK_ACTION_KIND, false, 1.0f, 47.0f, KICK_CONTACT_PUNT_STANDING},
      {UP_AND_UNDER_ACTION_KIND, false, 0.5f, 33.0f - 8.25f * 0.75f, KICK_CONTACT_CHIP},
      {GRUBBER_KICK_ACTION_KIND, false, 0.5f, 10.5f, KICK_CONTACT_GRUBBER},
      {KICK_OFF_ACTION_KIND, false, 0.8f, 45.0f - 22.5f * 0.2f, KICK_CONTACT_KICK_OFF},
      {GOAL_KICK_ACTION_KIND, false, 0.8f, 50.0f - 22.5f * 0.2f, KICK_CONTACT_GOAL_KICK},
      {SOCCER_KICK_ACTION_KIND, false, 0.6f, 13.0f - 3.25f * 0.4f, KICK_CONTACT_SOCCER},
  };
  SQUAD_PLAYER left_foot;
  left_foot.footedness = 0;
  for (const CASE& c : cases) {
    for (const bool left : {false, true}) {
      PLAYER& p = kicker(0, ZERO_VECTOR, 0.0f, c.skill);
      SQUAD_PLAYER* own = p.squad_player;
      if (left) p.squad_player = &left_foot;
      p.body_scale = 1.1f;
      p.speed_class[0] = 2.0f;
      p.kinematics.speed = c.running ? 3.0f : 2.0f;  // at his jog speed is not running
      calls->phase_id = c.running || c.kind != PUNT_ACTION_KIND ? 11 : 0;
      float distance = -1.0f, time = -1.0f, skill = -1.0f;
      VECTOR_3D offset;
      p.get_kick_profile(c.kind, distance, offset, time, skill);
      EXPECT_NEAR(distance, c.distance, 1e-4f) << c.kind << " " << c.running;
      EXPECT_EQ(skill, c.skill);
      VECTOR_3D want = saved_points_[c.contact].point * 1.1f;
      if (left) want.x = -want.x;
      EXPECT_EQ(offset, want) << c.kind << " left " << left;
      EXPECT_EQ(time, saved_points_[c.contact].length) << c.kind;
      p.squad_player = own;
    }
  }
  // Any other kind tells only the skill.
  PLAYER& p = kicker(0, ZERO_VECTOR, 0.0f, 0.7f);
  float distance = -1.0f, time = -1.0f, skill = -1.0f;
  VECTOR_3D offset(9.0f, 9.0f, 9.0f);
  p.get_kick_profile(27, distance, offset, time, skill);
  EXPECT_EQ(distance, -1.0f);
  EXPECT_EQ(time, -1.0f);
  EXPECT_EQ(offset, VECTOR_3D(9.0f, 9.0f, 9.0f));
  EXPECT_EQ(skill, 0.7f);
}

TEST_F(KickPlanning, APlanSetsTheReachTheSpotAndTheHeadingUnlessTheSpotIsStored) {
  PLAYER& p = kicker(0, VECTOR_3D(0.0f, 0.0f, 0.0f), PI / 2.0f, 1.0f);
  VECTOR_3D out;
  ASSERT_TRUE(p.plan_kick(7, out, false, PUNT_ACTION_KIND));
  EXPECT_FLOAT_EQ(kick_state.max_distance, 46.5f);
  EXPECT_EQ(kick_state.strength, 1.0f);
  EXPECT_FLOAT_EQ(kick_state.reference_heading, PI / 2.0f);
  // The standing punt's point (0.04, 0.5, 1.4) turned to face +x.
  EXPECT_NEAR(kick_state.spot.x, 1.4f, 1e-5f);
  EXPECT_NEAR(kick_state.spot.z, -0.04f, 1e-5f);
  EXPECT_NEAR(out.x, 46.5f, 1e-4f);
  // With the stored spot, the spot and heading stay as the phase left them.
  kick_state.spot = VECTOR_3D(5.0f, 0.0f, 5.0f);
  kick_state.reference_heading = 1.0f;
  ASSERT_TRUE(p.plan_kick(7, out, true, PUNT_ACTION_KIND));
  EXPECT_EQ(kick_state.spot, VECTOR_3D(5.0f, 0.0f, 5.0f));
  EXPECT_EQ(kick_state.reference_heading, 1.0f);
}

TEST_F(KickPlanning, TouchKicksReachTheirLineOrFailAndStopShortOfTheTryLine) {
  // Kicking 0.4 standing: a reach of 32.4 m.
  const float reach = 32.4f;
  struct CASE {
    const char* what;
    int32_t team, kind;
    VECTOR_3D at;
    float heading;
    bool planned;
    float want_x;  // along x from the spot; NaN when not checked
  };
  const float almost_square = std::sqrt(reach * reach - 16.0f);  // 4 m along x
  const CASE cases[] = {
      {"almost square", 0, 0, VECTOR_3D(0.0f, 0.0f, 37.3f - almost_square), 0.0f, true, 4.0f},
      {"out of reach", 0, 0, VECTOR_3D(0.0f, 0.0f, 37.3f - reach - 0.1f), 0.0f, false, NAN},
      {"held 3 m short of the try line", 0, 1, VECTOR_3D(40.0f, 0.0f, 10.0f), 0.5f, true, 7.0f},
      {"side 1 along -x", 1, 1, VECTOR_3D(0.0f, 0.0f, 10.0f), -0.5f, true, -std::sqrt(reach * reach - 21.7f * 21.7f)},
      {"facing away from the line", 0, 0, VECTOR_3D(0.0f, 0.0f, 10.0f), PI, false, NAN},
      {"the other touchline, within 60 degrees", 0, 2, VECTOR_3D(0.0f, 0.0f, -10.0f), PI - 0.9f, true, NAN},
      {"the other touchline, past 60 degrees", 0, 3, VECTOR_3D(0.0f, 0.0f, 0.0f), PI / 2.0f, false, NAN},
  };
  for (const CASE& c : cases) {
    PLAYER& p = kicker(c.team, c.at, c.heading, 0.4f);
    VECTOR_3D out(99.0f, 99.0f, 99.0f);
    EXPECT_EQ(p.plan_kick(c.kind, out, false, PUNT_ACTION_KIND), c.planned) << c.what;
    if (!c.planned) continue;
    const float line = c.kind == 0 ? 37.3f : c.kind == 1 ? 31.7f : c.kind == 2 ? -37.3f : -31.7f;
    EXPECT_NEAR(kick_state.spot.z + out.z, line, 1e-4f) << c.what;
    EXPECT_EQ(out.y, 0.0f);
    if (!std::isnan(c.want_x)) {
      const float from_spot = c.kind == 1 && c.at.x == 40.0f ? 47.0f - kick_state.spot.x : c.want_x;
      EXPECT_NEAR(out.x, from_spot, 1e-3f) << c.what;
    }
  }
}

TEST_F(KickPlanning, AnAwareKickerKeepsOffOpponentsAndShortOfTheLines) {
  // The short touch kick lands on an opponent: only an aware kicker cares.
  for (const float awareness : {0.8f, 0.81f}) {
    PLAYER& p = kicker(0, VECTOR_3D(0.0f, 0.0f, 10.0f), 0.5f, 0.4f, awareness);
    VECTOR_3D out;
    ASSERT_TRUE(p.plan_kick(1, out, false, PUNT_ACTION_KIND));
    put_opponent(0, 3, kick_state.spot + out + VECTOR_3D(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(p.plan_kick(1, out, false, PUNT_ACTION_KIND), awareness <= 0.8f) << awareness;
    put_opponent(0, 3, VECTOR_3D(70.0f, 0.0f, -30.0f));
  }
  // The long kick downfield: straight on unless the holder's zone is 1 or 4; no further than the
  // opponents' 22 for the aware.
  struct CASE {
    int32_t zone;
    float heading, awareness;
    float want_heading, want_length;
    bool planned;
  };
  const CASE cases[] = {
      {0, PI / 2.0f - 0.3f, 0.5f, PI / 2.0f, 46.5f, true},  {4, 0.9f, 0.5f, 0.9f, 46.5f, true},
      {1, 0.4f, 0.5f, 0.4f, 46.5f, true},                   {2, PI / 2.0f, 0.9f, PI / 2.0f, 18.0f, true},
      {3, -0.6f, 0.5f, 0.0f, 0.0f, false},
  };
  for (const CASE& c : cases) {
    PLAYER& p = kicker(0, VECTOR_3D(10.0f, 0.0f, 0.0f), c.heading, 1.0f, c.awareness);
    teams[0].back_line.tactic_zone = c.zone;
    VECTOR_3D out;
    ASSERT_EQ(p.plan_kick(4, out, false, PUNT_ACTION_KIND), c.planned) << c.zone;
    if (!c.planned) continue;
    EXPECT_NEAR(std::atan2(out.x, out.z), c.want_heading, 1e-5f) << c.zone;
    EXPECT_NEAR(horizontal_length(out), c.want_length, 1e-4f) << c.zone;
  }
}

TEST_F(KickPlanning, OverOrThroughTheDefenceByTheKindOfKick) {
  // The chip: the whole reach ahead, kept inside the touchlines and off opponents.
  PLAYER& chipper = kicker(0, VECTOR_3D(0.0f, 0.0f, 0.0f), PI / 2.0f, 1.0f);
  VECTOR_3D out;
  ASSERT_TRUE(chipper.plan_kick(5, out, false, UP_AND_UNDER_ACTION_KIND));
  EXPECT_NEAR(out.x, 32.5f, 1e-4f);
  chipper.reset_motion(VECTOR_3D(0.0f, 0.0f, 20.0f), 0.5f);
  EXPECT_FALSE(chipper.plan_kick(5, out, false, UP_AND_UNDER_ACTION_KIND)) << "landing within 3 m of touch";
  // An aware chipper keeps it out of the in-goal.
  chipper.reset_motion(VECTOR_3D(30.0f, 0.0f, 0.0f), PI / 2.0f);
  chipper.attributes.awareness = 0.5f;
  EXPECT_TRUE(chipper.plan_kick(5, out, false, UP_AND_UNDER_ACTION_KIND));
  chipper.attributes.awareness = 0.9f;
  EXPECT_FALSE(chipper.plan_kick(5, out, false, UP_AND_UNDER_ACTION_KIND));

  // The long kick over the deepest defender lands 6 m behind him.
  PLAYER& punter = kicker(0, VECTOR_3D(0.0f, 0.0f, 0.0f), PI / 2.0f, 0.4f);
  for (PLAYER& q : teams[1].players) q.reset_motion(VECTOR_3D(20.0f, 0.0f, -30.0f + 4.0f * q.slot), 0.0f);
  put_opponent(0, 14, VECTOR_3D(45.0f, 0.0f, 10.0f));
  ASSERT_TRUE(punter.plan_kick(5, out, false, PUNT_ACTION_KIND));
  EXPECT_NEAR(out.x, 51.0f, 1e-4f) << "beyond the reach: it is not checked";
  // Kicked wide of him, someone else waits where it lands.
  punter.reset_motion(ZERO_VECTOR, 1.2f);
  put_opponent(0, 13, VECTOR_3D(47.0f, 0.0f, 18.0f));
  EXPECT_FALSE(punter.plan_kick(5, out, false, PUNT_ACTION_KIND));
  for (PLAYER& q : teams[1].players) q.reset_motion(VECTOR_3D(70.0f, 0.0f, -30.0f), 0.0f);
  teams[1].resort_all_lists();

  // The short kick: the longest whole length with nobody within a metre of where it lands.
  PLAYER& grubber = kicker(0, VECTOR_3D(0.0f, 0.0f, 0.0f), PI / 2.0f, 1.0f);  // reach 11.5
  put_opponent(0, 2, VECTOR_3D(11.0f, 0.0f, 0.0f));
  put_opponent(0, 3, VECTOR_3D(10.0f, 0.0f, 0.5f));
  ASSERT_TRUE(grubber.plan_kick(5, out, false, GRUBBER_KICK_ACTION_KIND));
  EXPECT_NEAR(out.x, 9.0f, 1e-5f);
  grubber.attributes.kicking = -1.2f;  // a reach of 4.9 m: trunc 4
  EXPECT_FALSE(grubber.plan_kick(5, out, false, GRUBBER_KICK_ACTION_KIND));
  EXPECT_FALSE(grubber.plan_kick(5, out, false, SOCCER_KICK_ACTION_KIND)) << "no such kick through";
}

TEST_F(KickPlanning, TheDropGoalAimsThroughThePostsToTheDeadBallLineAndNeverDividesByNothing) {
  struct CASE {
    const char* what;
    VECTOR_3D spot;
    float kicking;
    bool stored, planned;
    float want_length;  // 0: the whole way to the dead-ball line
  };
  const CASE cases[] = {
      {"from 30 m out in front of the posts", VECTOR_3D(30.0f, 0.0f, 0.0f), 1.0f, false, true, 0.0f},
      {"the same without the reach", VECTOR_3D(30.0f, 0.0f, 0.0f), 0.4f, false, false, 0.0f},
      {"stored without the reach: shortened", VECTOR_3D(30.0f, 0.0f, 0.0f), 0.4f, true, true, 32.4f},
      {"stored from wide out: shortened along the line", VECTOR_3D(30.0f, 0.0f, 10.0f), 1.0f, true, true, 46.5f},
      {"level with the goal line", VECTOR_3D(50.0f, 0.0f, 10.0f), 1.0f, true, false, 0.0f},
      {"a hair off the goal line", VECTOR_3D(49.995f, 0.0f, 10.0f), 1.0f, true, false, 0.0f},
  };
  for (const CASE& c : cases) {
    PLAYER& p = kicker(0, c.spot - VECTOR_3D(1.2f, 0.0f, 0.0f), PI / 2.0f, c.kicking);
    kick_state.spot = c.spot;
    VECTOR_3D out(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(p.plan_kick(6, out, c.stored, DROP_KICK_ACTION_KIND), c.planned) << c.what;
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.z)) << c.what;
    if (!c.planned) continue;
    const VECTOR_3D k = kick_state.spot;
    EXPECT_NEAR(out.z * (50.0f - k.x), -k.z * out.x, 1e-3f) << c.what << ": through the posts";
    if (c.want_length == 0.0f) {
      EXPECT_NEAR(out.x, 72.5f - k.x, 1e-3f) << c.what << ": to the dead-ball line";
    } else {
      EXPECT_NEAR(horizontal_length(out), c.want_length, 1e-3f) << c.what;
    }
    EXPECT_EQ(out.y, 0.0f);
  }
  PLAYER& across = kicker(0, VECTOR_3D(25.0f, 0.0f, 0.0f), 0.0f, 1.0f);
  VECTOR_3D out;
  EXPECT_FALSE(across.plan_kick(6, out, false, DROP_KICK_ACTION_KIND)) << "facing across the pitch";
}

TEST_F(KickPlanning, TheStraightKickOnStopsAtTheTryLineForTheAwareAndStaysInTheField) {
  PLAYER& p = kicker(1, VECTOR_3D(-20.0f, 0.0f, 0.0f), -PI / 2.0f, 1.0f, 0.9f);
  VECTOR_3D out;
  ASSERT_TRUE(p.plan_kick(7, out, false, PUNT_ACTION_KIND));
  EXPECT_NEAR(out.x, -30.0f, 1e-4f);
  p.attributes.awareness = 0.5f;
  ASSERT_TRUE(p.plan_kick(7, out, false, PUNT_ACTION_KIND));
  EXPECT_NEAR(out.x, -46.5f, 1e-4f);
  p.reset_motion(VECTOR_3D(-20.0f, 0.0f, 25.0f), -PI / 2.0f + 0.3f);
  EXPECT_FALSE(p.plan_kick(7, out, false, PUNT_ACTION_KIND)) << "beyond 4 m of touch";
  EXPECT_FALSE(p.plan_kick(8, out, false, PUNT_ACTION_KIND)) << "no such plan";
}

TEST_F(KickPlanning, ThePhasesTouchAndRestartKicksChooseTheirPlansFromTheSpot) {
  struct CASE {
    const char* what;
    int32_t phase;
    VECTOR_3D spot;
    float kicking;
    uint32_t mood;
    float want_z;  // the landing's z; 0 for the long kick downfield
  };
  const CASE cases[] = {
      {"penalty: beyond touch", 25, VECTOR_3D(0.0f, 0.0f, 5.0f), 1.0f, 0, 37.3f},
      {"penalty in the other half of the pitch: the other touchline", 25, VECTOR_3D(0.0f, 0.0f, -5.0f), 1.0f, 0,
       -37.3f},
      {"free kick in his own 22: beyond touch", 17, VECTOR_3D(-30.0f, 0.0f, 5.0f), 1.0f, 0, 37.3f},
      {"free kick outside it: short of touch, gaining over 22 m", 17, VECTOR_3D(0.0f, 0.0f, 5.0f), 1.0f, 0, 31.7f},
      // A reach of 32.4 m with 31.3 m to go across gains only 8.4 m along.
      {"too little gain: downfield", 25, VECTOR_3D(0.0f, 0.0f, 6.0f), 0.4f, 0, 0.0f},
      {"the same with short gains accepted", 25, VECTOR_3D(0.0f, 0.0f, 6.0f), 0.4f, 1u << 3, 37.3f},
  };
  for (const CASE& c : cases) {
    calls->phase_id = c.phase;
    PLAYER& p = kicker(0, c.spot - VECTOR_3D(1.0f, 0.0f, 0.0f), PI / 2.0f, c.kicking);
    teams[0].mood_flags = c.mood;
    kick_state.spot = c.spot;
    kick_state.aim = VECTOR_3D(1.0f, 1.0f, 1.0f);
    p.plan_touch_kick();
    if (c.want_z == 0.0f) {
      EXPECT_NEAR(kick_state.aim.x, kick_state.max_distance, 1e-4f) << c.what;
      EXPECT_NEAR(kick_state.aim.z, 0.0f, 1e-4f) << c.what;
    } else {
      EXPECT_NEAR(kick_state.spot.z + kick_state.aim.z, c.want_z, 1e-4f) << c.what;
    }
  }
  // Restarts: short of the touchline on the spot's side, else downfield.
  calls->phase_id = 59;
  PLAYER& p = kicker(0, VECTOR_3D(-23.0f, 0.0f, 10.0f), PI / 2.0f, 1.0f);
  kick_state.spot = VECTOR_3D(-22.0f, 0.0f, 10.0f);
  p.plan_restart_kick();
  EXPECT_NEAR(kick_state.spot.z + kick_state.aim.z, 31.7f, 1e-4f);
  kick_state.spot = VECTOR_3D(-22.0f, 0.0f, -10.0f);
  p.plan_restart_kick();
  EXPECT_NEAR(kick_state.spot.z + kick_state.aim.z, -31.7f, 1e-4f);
  p.attributes.kicking = 0.0f;  // 23 m: short of the 31.2 m across
  kick_state.spot = VECTOR_3D(-22.0f, 0.0f, 0.5f);
  p.plan_restart_kick();
  EXPECT_NEAR(kick_state.aim.x, 23.0f, 1e-4f) << "downfield when the touch kick cannot be had";
}
