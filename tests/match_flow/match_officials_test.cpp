/*
 * Drives the referee and the two touch judges of a started match and checks which action each is
 * given, with its target, facing, speed and priority. A test clears the match's decision and sets
 * the ball down with quiet_at, puts an official in place with stand, then calls the officials'
 * code directly; two tests at the end run whole frames instead. The match, the ball and the
 * officials are globals, so state carries over from case to case and quiet_at has to come before
 * the ball is rolled or a decision is written. Several tests repeat with either team on side 0,
 * which separates side numbers from team numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/action_kinds.h"
#include "actions/actions_world_seam.h"
#include "actions/official_signal_actions.h"
#include "actions/run_to_action.h"
#include "animation/animation_services.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"
#include "match_flow/match_officials.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/formations.h"

namespace {

// Headings are radians with 0 along +z and PI / 2 along +x, so a judge on the z = 36.5 touchline
// who looks infield has heading PI.
constexpr float PI = 3.14159265f;

// Adds to the recorded match what the officials need to act: the point triples for their
// formations, the animation services and the world the actions read.
class Officials : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    build_point_triples();
    install_animation_services();
    install_actions_world();
  }
  // Both seams are set through free functions and outlive the fixture, so they are set back to
  // null, last installed first, before the base takes down the match.
  void TearDown() override {
    install_actions_world_seam(nullptr);
    install_animation_seam(nullptr);
    RoadTest::TearDown();
  }
  OFFICIAL& referee() { return match_officials.officials[REFEREE]; }
  // The index goes straight into the officials array: judge 1 has the touchline at z > 0 and judge
  // 2 the one at z < 0.
  OFFICIAL& judge(int32_t i) { return match_officials.officials[i]; }

  // Open play, nothing pending, the ball still at the spot.
  void quiet_at(const VECTOR_3D& spot) {
    match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
    match.decision.clear();
    match.decision.clear_advantage();
    // A flag left by an earlier case would send the referee to signal at a mark when the case
    // means him to follow the ball.
    for (OFFICIAL& o : match_officials.officials) o.signal_flag = 0;
    VECTOR_3D at = spot;
    // A spot with y = 0 leaves the ball at a height of about 0.1, which is the y that the facing
    // checks expect of it.
    ball.place_for_restart(at);
  }
  // Stands an official afresh: his action finished, the window open.
  static void stand(OFFICIAL& o, const VECTOR_3D& at, float heading = 0.0f) {
    // After this his action reads STAND_ACTION_KIND, so a case that expects that kind is one where
    // the update gave him no run.
    o.reset_motion(at, heading);
    // With 0 here the next update works out a new follow point; with 1 it may keep the one already
    // issued.
    o.follow_issued = 0;
  }
  // A person without an action reads as -1, so a missing action fails the comparison instead of
  // being followed through null.
  static int32_t kind_of(const PERSON& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }
  // The cast is unchecked and holds only while the current action is a run, which is why most
  // callers assert the kind first.
  static const RUN_TO_ACTION& run_of(const PERSON& p) { return *static_cast<const RUN_TO_ACTION*>(p.current_action); }
  // The loose ball rolls on.
  static void roll_ball() { ball.body.velocity = VECTOR_3D(5.0f, 0.0f, 0.0f); }
};

struct BAND_CASE {
  const char* what;
  float distance;
  bool ball_moving;
  int32_t kind;     // the referee's action afterwards
  int speed_class;  // 1 speed class 1, 0 jog, -1 no run
  // True where the run's target is the spot he already stands on, so that all he does is turn.
  bool to_own_place;
  // Becomes 1 where the update sends him after the ball; a turn on the spot leaves it at 0.
  int follow_issued;
};

// The cases sit on the edges of the bands: 6.6 m runs at speed class 1, 6.5 m jogs, 6 m and 4 m
// turn on the spot, 3 m does nothing, and at 2 m it depends on whether the ball moves. A turn is a
// run at jog speed to his own place.
TEST_F(Officials, TheRefereeRunsJogsTurnsOrStepsInByHisDistanceFromTheBall) {
  const BAND_CASE cases[] = {
      {"10 m from a moving ball", 10.0f, true, RUN_TO_ACTION_KIND, 1, false, 1},
      {"just beyond 6.5 m", 6.6f, true, RUN_TO_ACTION_KIND, 1, false, 1},
      {"exactly 6.5 m", 6.5f, true, RUN_TO_ACTION_KIND, 0, false, 1},
      {"exactly 6 m: turns on the spot", 6.0f, true, RUN_TO_ACTION_KIND, 0, true, 0},
      {"4 m: turns on the spot", 4.0f, true, RUN_TO_ACTION_KIND, 0, true, 0},
      {"exactly 3 m: nothing", 3.0f, true, STAND_ACTION_KIND, -1, false, 0},
      {"2 m from a moving ball: turns to it", 2.0f, true, RUN_TO_ACTION_KIND, 0, true, 0},
      {"2 m from a ball at rest: takes position", 2.0f, false, OFFICIAL_POSITION_ACTION_KIND, -1, false, 0},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    const VECTOR_3D spot(10.0f, 0.0f, 5.0f);
    for (const BAND_CASE& c : cases) {
      quiet_at(spot);
      if (c.ball_moving) roll_ball();
      // He is set off along x alone, so 6.5 m gives a squared distance of exactly 42.25 and the
      // edge cases do not hang on rounding.
      const VECTOR_3D own(spot.x - c.distance, 0.0f, spot.z);
      stand(referee(), own);
      match_officials.update_referee();
      // The distance is taken on the ground: with the ball's height of 0.1 counted, 2 m would read
      // 4.01 instead of 4.
      EXPECT_FLOAT_EQ(referee().ball_distance_sq, c.distance * c.distance) << c.what;
      ASSERT_EQ(kind_of(referee()), c.kind) << c.what;
      EXPECT_EQ(referee().follow_issued, c.follow_issued) << c.what;
      // These cases end without a run, so there is nothing for run_of to cast.
      if (c.speed_class < 0) continue;
      const RUN_TO_ACTION& run = run_of(referee());
      EXPECT_FLOAT_EQ(run.speed, c.speed_class == 1 ? referee().get_speed_class1() : referee().get_jog_speed()) << c.what;
      const VECTOR_3D target = c.to_own_place ? own : *ball.get_position();
      EXPECT_FLOAT_EQ(run.target.x, target.x) << c.what;
      EXPECT_FLOAT_EQ(run.target.z, target.z) << c.what;
      // Whether he runs or only turns, he faces the ball.
      EXPECT_FLOAT_EQ(run.facing.x, ball.get_position()->x) << c.what;
    }
    // The next pass starts another match with the teams on the other sides, so this one is ended
    // first.
    end_match();
  }
}

TEST_F(Officials, TheRefereeAimsFourMetresShortOfABallAtRestAndKeepsThatPointWhileHeRuns) {
  start();
  const VECTOR_3D spot(0.0f, 0.0f, 0.0f);
  quiet_at(spot);
  stand(referee(), VECTOR_3D(-10.0f, 0.0f, 0.0f));
  match_officials.update_referee();
  ASSERT_EQ(kind_of(referee()), RUN_TO_ACTION_KIND);
  // The point lies on the line from the ball to him, 4 m out from the ball: with the ball at 0 and
  // him at x = -10 that is x = -4.
  EXPECT_FLOAT_EQ(referee().follow_point.x, -4.0f);
  EXPECT_NEAR(referee().follow_point.z, 0.0f, 1e-6f);
  EXPECT_EQ(referee().follow_issued, 1);

  // He has moved round the ball; the point issued stands.
  stand(referee(), VECTOR_3D(0.0f, 0.0f, 10.0f));
  // stand has just cleared this. Set back to 1, it makes the update keep the issued point (-4, 0),
  // where a new one from his present place would be (0, 4).
  referee().follow_issued = 1;
  match_officials.update_referee();
  EXPECT_FLOAT_EQ(run_of(referee()).target.x, -4.0f);
  EXPECT_NEAR(run_of(referee()).target.z, 0.0f, 1e-6f);

  // Once the ball moves again the ball itself is the point.
  roll_ball();
  stand(referee(), VECTOR_3D(0.0f, 0.0f, 10.0f));
  // The follow still counts as issued, so it is the ball's motion alone that replaces the kept
  // point.
  referee().follow_issued = 1;
  match_officials.update_referee();
  EXPECT_FLOAT_EQ(referee().follow_point.x, ball.get_position()->x);
  EXPECT_FLOAT_EQ(referee().follow_point.z, ball.get_position()->z);
}

struct SIGNAL_CASE {
  int32_t type;
  int32_t next_phase;
  int32_t kind;
};

TEST_F(Officials, AtTheMarkTheRefereeSignalsOnlyWhenArrivedAndFacingThenHisFlagClears) {
  // A touch gives the referee no signal of his own: he is left standing, yet his flag clears as it
  // does for the others.
  const SIGNAL_CASE cases[] = {
      {DECISION_KNOCK_ON, PHASE_SCRUM_SETUP, OFFICIAL_SIGNAL_586_KIND},
      {DECISION_BALL_DEAD, 57, OFFICIAL_SIGNAL_591_KIND},
      {DECISION_TRY, PHASE_TRY, OFFICIAL_SIGNAL_579_KIND},
      {DECISION_BALL_IN_TOUCH, PHASE_LINEOUT_SETUP, STAND_ACTION_KIND},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (const SIGNAL_CASE& c : cases) {
      const VECTOR_3D mark(20.0f, 0.0f, -10.0f);
      quiet_at(mark);
      PLAYER* offender = &team_on_side(1).players[3];
      // A try names its scorer and no offender; the other decisions name an offender and nobody
      // else.
      PLAYER* other = c.type == DECISION_TRY ? &team_on_side(0).players[3] : nullptr;
      match.decision.post(c.type, c.type == DECISION_TRY ? nullptr : offender, other, phase_by_id(c.next_phase), mark,
                          1.0f, 0, 0);
      // The post raises the referee's flag by itself, and the three stages below depend on it.
      ASSERT_EQ(referee().signal_flag, 1) << c.type;
      VECTOR_3D facing;
      // Asked for before he is moved, so the run's facing has to agree with a point that was
      // worked out while he stood elsewhere.
      match_officials.signal_facing_point(facing);

      // Far from the mark: he runs to it at speed class 1, facing where he will signal.
      stand(referee(), VECTOR_3D(mark.x - 10.0f, 0.0f, mark.z));
      match_officials.update_referee();
      ASSERT_EQ(kind_of(referee()), RUN_TO_ACTION_KIND) << c.type;
      EXPECT_FLOAT_EQ(run_of(referee()).target.x, mark.x) << c.type;
      EXPECT_FLOAT_EQ(run_of(referee()).speed, referee().get_speed_class1()) << c.type;
      EXPECT_FLOAT_EQ(run_of(referee()).facing.z, facing.z) << c.type;

      // Within 6.5 m but still turning: he turns on the spot toward that point.
      stand(referee(), VECTOR_3D(mark.x - 6.5f, 0.0f, mark.z));
      // One missing rest bit is enough to hold the signal back, although 6.5 m exactly already
      // counts as near the mark.
      referee().motion_flags &= ~MOTION_REST_A;
      match_officials.update_referee();
      ASSERT_EQ(kind_of(referee()), RUN_TO_ACTION_KIND) << c.type;
      EXPECT_FLOAT_EQ(run_of(referee()).target.x, mark.x - 6.5f) << c.type;
      // The flag has to outlast the turn, or the signal would never follow once he faces the right
      // way.
      EXPECT_EQ(referee().signal_flag, 1) << c.type;

      // Arrived and facing: the signal, and the flag clears.
      stand(referee(), VECTOR_3D(mark.x - 3.0f, 0.0f, mark.z));
      // Both bits together mean that he has arrived and faces his point.
      referee().motion_flags |= MOTION_REST_A | MOTION_REST_B;
      match_officials.update_referee();
      EXPECT_EQ(kind_of(referee()), c.kind) << c.type;
      // For the touch the kind cannot tell a newly given stand from the one he had, so the
      // priority is checked as well.
      EXPECT_EQ(referee().current_action->priority, 666) << c.type;
      EXPECT_EQ(referee().signal_flag, 0) << c.type;
    }
    end_match();
  }
}

struct FACING_CASE {
  const char* what;
  int32_t type;
  int32_t awarded_side;  // -1 nobody
  VECTOR_3D expected;    // with the ball at (12, 0.1, 7) and the mark at (30, 0, 6)
};

TEST_F(Officials, TheRefereeFacesTheFarTouchlineLevelWithTheBallOrBackUpTheFieldFromATry) {
  // A knock-on takes its x from the ball, 12 and not the mark's 30, with z fixed at -34.5 for
  // either side. A try takes its z from the mark, 6 and not the ball's 7, with x at -50 or 50 by
  // the scoring side. Ball and mark differ in every coordinate, so a mix-up shows.
  const FACING_CASE cases[] = {
      {"knock-on for side 0", DECISION_KNOCK_ON, 0, {12.0f, 0.0f, -34.5f}},
      {"knock-on for side 1", DECISION_KNOCK_ON, 1, {12.0f, 0.0f, -34.5f}},
      {"try by side 0", DECISION_TRY, 0, {-50.0f, 0.0f, 6.0f}},
      {"try by side 1", DECISION_TRY, 1, {50.0f, 0.0f, 6.0f}},
      {"nobody awarded: the ball", DECISION_HALF_TIME, -1, {12.0f, 0.1f, 7.0f}},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (const FACING_CASE& c : cases) {
      quiet_at(VECTOR_3D(12.0f, 0.0f, 7.0f));
      DECISION_RECORD& live = match.decision.live;
      live.type = c.type;
      // The record holds a team index and not a side; the two differ once team 1 is on side 0.
      // Nobody is -1.
      live.team = c.awarded_side < 0 ? -1 : team_on_side(c.awarded_side).team_index;
      live.mark = VECTOR_3D(30.0f, 0.0f, 6.0f);
      VECTOR_3D p;
      match_officials.signal_facing_point(p);
      EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
      EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
      EXPECT_FLOAT_EQ(p.z, c.expected.z) << c.what;
    }
    end_match();
  }
}

struct PLACE_CASE {
  const char* what;
  float z1, z2;
  int32_t side;
  VECTOR_3D judge_1, judge_2;
  float heading_1, heading_2;
};

TEST_F(Officials, TheJudgesStandBehindThePostsOnlyForSlotsAtExactlyPlusOrMinusTwoPointEight) {
  const VECTOR_3D mark(30.0f, 0.0f, 10.0f);
  // Behind the posts, the side picks x = 54 or -54 and both judges look back into the field.
  // Otherwise they stand level with the mark, and the heading goes with the judge and not with his
  // z: judge 1 has PI even when his slot is at -2.8.
  const PLACE_CASE cases[] = {
      {"kicks at goal, side 0", 2.8f, -2.8f, 0, {54, 0, 2.8f}, {54, 0, -2.8f}, -PI / 2, -PI / 2},
      {"kicks at goal, side 1", 2.8f, -2.8f, 1, {-54, 0, 2.8f}, {-54, 0, -2.8f}, PI / 2, PI / 2},
      {"near 2.8: level with the mark", 2.79f, -2.81f, 0, {30, 0, 2.79f}, {30, 0, -2.81f}, PI, 0.0f},
      {"touchlines", 36.5f, -36.5f, 1, {30, 0, 36.5f}, {30, 0, -36.5f}, PI, 0.0f},
      {"2.8 on the wrong judge", -2.8f, 2.8f, 0, {30, 0, -2.8f}, {30, 0, 2.8f}, PI, 0.0f},
  };
  start();
  for (const PLACE_CASE& c : cases) {
    quiet_at(mark);
    match.decision.live.mark = mark;
    POINT_TRIPLE places;
    // The last two pairs are the judges' x and z. The x is added to the mark, 0 + 30 = 30, while
    // the z is used as it is: 36.5, not 46.5.
    places.set(1.0f, -4.0f, 0.0f, c.z1, 0.0f, c.z2);
    match_officials.set_formation(places, mark, 0);
    // This flag and the next line's state are left-overs put there on purpose, to see what the
    // placing takes away.
    judge(1).signal_flag = 1;
    judge(2).judge_state = JUDGE_RUNNING | JUDGE_RETURNING;
    match_officials.place_for_restart(c.side);
    const VECTOR_3D& j1 = judge(1).kinematics.position;
    const VECTOR_3D& j2 = judge(2).kinematics.position;
    EXPECT_FLOAT_EQ(j1.x, c.judge_1.x) << c.what;
    EXPECT_FLOAT_EQ(j1.z, c.judge_1.z) << c.what;
    EXPECT_FLOAT_EQ(j2.x, c.judge_2.x) << c.what;
    EXPECT_FLOAT_EQ(j2.z, c.judge_2.z) << c.what;
    // Size is checked here and sign on the next line, where the product is negative only if the
    // two headings have opposite signs.
    EXPECT_NEAR(std::fabs(judge(1).kinematics.heading), std::fabs(c.heading_1), 1e-5f) << c.what;
    EXPECT_NEAR(judge(1).kinematics.heading * c.heading_1 >= 0.0f ? 1.0f : 0.0f, 1.0f, 0.0f) << c.what;
    EXPECT_NEAR(judge(2).kinematics.heading, c.heading_2, 1e-5f) << c.what;
    EXPECT_EQ(judge(1).signal_flag, 0) << c.what;
    // The follow's bits go, the return's stays.
    EXPECT_EQ(judge(2).judge_state, JUDGE_RETURNING) << c.what;
  }
}

TEST_F(Officials, TheRefereeIsPlacedByTheKickersSideAndMirrorThenFacesTheMark) {
  const VECTOR_3D mark(-20.0f, 0.0f, 5.0f);
  // The offset from the mark is (1, -4); side 1 turns its x round and the mirror its z. From (-20,
  // 5), side 0 unmirrored gives (-19, 1) and side 1 mirrored gives (-21, 9).
  struct {
    int32_t side;
    int32_t mirror;
    VECTOR_3D at;
  } cases[] = {
      {0, 0, {-19.0f, 0.0f, 1.0f}},
      {1, 0, {-21.0f, 0.0f, 1.0f}},
      {0, 1, {-19.0f, 0.0f, 9.0f}},
      {1, 1, {-21.0f, 0.0f, 9.0f}},
  };
  // With team 1 on side 0, taking the kicker's side for a team would swap the x offsets and fail.
  start(4, 1);
  for (const auto& c : cases) {
    quiet_at(mark);
    match.decision.live.mark = mark;
    match_officials.set_formation(point_triples[KICK_OFF_TRIPLE], mark, c.mirror);
    match_officials.place_for_restart(c.side);
    const VECTOR_3D& at = referee().kinematics.position;
    EXPECT_FLOAT_EQ(at.x, c.at.x);
    EXPECT_FLOAT_EQ(at.z, c.at.z);
    const float h = referee().kinematics.heading;
    // Heading h faces (sin h, cos h): along the line to the mark.
    const float dx = mark.x - at.x;
    const float dz = mark.z - at.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Sine and cosine together fix the direction and do not mind by how many whole turns the
    // heading is off.
    EXPECT_NEAR(std::sin(h), dx / length, 1e-5f);
    EXPECT_NEAR(std::cos(h), dz / length, 1e-5f);
  }
}

TEST_F(Officials, RunningToTheirPlacesTheRefereeTakesTheRawOffsetAndTheJudgesTheSlotPoints) {
  start(4, 1);
  const VECTOR_3D mark(15.0f, 0.0f, -8.0f);
  quiet_at(VECTOR_3D(2.0f, 0.0f, 3.0f));
  match.decision.live.mark = mark;
  // The mirror is set, yet the referee's target (13, -11) is the mark (15, -8) plus (-2, -3) with
  // no sign turned. The judges run to x = 0, the slot's own value, without the mark's 15 added;
  // that 15 appears in their facing instead.
  match_officials.set_formation(point_triples[SCRUM_TRIPLE], mark, 1);
  for (int32_t i = 0; i < 3; ++i) stand(match_officials.officials[i], VECTOR_3D(0.0f, 0.0f, 20.0f + i));
  match_officials.run_to_formation();
  // The judges' runs are compared with this speed of the referee's too.
  const float speed = referee().get_speed_class1();
  const struct {
    VECTOR_3D target, facing;
  } expected[3] = {
      {{13.0f, 0.0f, -11.0f}, {2.0f, 0.1f, 3.0f}},
      {{0.0f, 0.0f, 36.5f}, {15.0f, 0.0f, 36.5f}},
      {{0.0f, 0.0f, -36.5f}, {15.0f, 0.0f, -36.5f}},
  };
  for (int32_t i = 0; i < 3; ++i) {
    const OFFICIAL& o = match_officials.officials[i];
    ASSERT_EQ(kind_of(o), RUN_TO_ACTION_KIND) << i;
    const RUN_TO_ACTION& run = run_of(o);
    EXPECT_FLOAT_EQ(run.target.x, expected[i].target.x) << i;
    EXPECT_FLOAT_EQ(run.target.z, expected[i].target.z) << i;
    EXPECT_FLOAT_EQ(run.facing.x, expected[i].facing.x) << i;
    EXPECT_FLOAT_EQ(run.facing.z, expected[i].facing.z) << i;
    EXPECT_FLOAT_EQ(run.speed, speed) << i;
    EXPECT_EQ(run.priority, 666) << i;
  }
}

TEST_F(Officials, TheLineoutFlagGoesToTheJudgeOnTheMarksTouchline) {
  for (float z : {20.0f, -20.0f}) {
    start();
    quiet_at(VECTOR_3D(0.0f, 0.0f, z));
    match.decision.live.mark = VECTOR_3D(0.0f, 0.0f, z);
    match_officials.give_lineout_orders();
    const int32_t flagging = z > 0.0f ? 1 : 2;
    EXPECT_EQ(kind_of(judge(flagging)), OFFICIAL_SIGNAL_602_KIND) << z;
    // 3 - flagging is the other judge: 1 gives 2 and 2 gives 1.
    EXPECT_EQ(kind_of(judge(3 - flagging)), OFFICIAL_SIGNAL_594_KIND) << z;
    EXPECT_EQ(judge(3 - flagging).current_action->priority, 666) << z;
    EXPECT_EQ(kind_of(referee()), STAND_ACTION_KIND) << z;
    end_match();
  }
}

struct JUDGE_SIGNAL_CASE {
  const char* what;
  int32_t type;
  int32_t awarded_side;
  float mark_z;
  int32_t kind;
  // Compared for a touch alone; the 0 in the other cases is a filler.
  int32_t arm;
};

TEST_F(Officials, ATouchJudgeFlagsATryATouchTowardTheThrowOrRests) {
  // For a touch the arm is 1 when side 0 throws at z > 0 or side 1 at z < 0, and 0 otherwise, so a
  // change of either side or touchline swaps it.
  const JUDGE_SIGNAL_CASE cases[] = {
      {"try", DECISION_TRY, 0, 5.0f, OFFICIAL_SIGNAL_607_KIND, 0},
      {"touch, side 0, z > 0", DECISION_BALL_IN_TOUCH, 0, 34.5f, OFFICIAL_SIGNAL_605_KIND, 1},
      {"touch, side 0, z < 0", DECISION_BALL_IN_TOUCH, 0, -34.5f, OFFICIAL_SIGNAL_605_KIND, 0},
      {"touch, side 1, z > 0", DECISION_BALL_IN_TOUCH, 1, 34.5f, OFFICIAL_SIGNAL_605_KIND, 0},
      {"touch, side 1, z < 0", DECISION_BALL_IN_TOUCH, 1, -34.5f, OFFICIAL_SIGNAL_605_KIND, 1},
      {"knock-on", DECISION_KNOCK_ON, 1, 5.0f, OFFICIAL_SIGNAL_594_KIND, 0},
  };
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    for (const JUDGE_SIGNAL_CASE& c : cases) {
      quiet_at(VECTOR_3D());
      match.decision.live.type = c.type;
      match.decision.live.team = team_on_side(c.awarded_side).team_index;
      match.decision.live.mark = VECTOR_3D(0.0f, 0.0f, c.mark_z);
      // Judge 1 signals in every case, even for a mark at z = -34.5, so the arm is seen to follow
      // the mark and not the judge's place.
      stand(judge(1), VECTOR_3D(0.0f, 0.0f, 36.5f), PI);
      match_officials.touch_judge_signal(judge(1));
      ASSERT_EQ(kind_of(judge(1)), c.kind) << c.what;
      // One above the 666 that the formation runs and the referee's signals carry.
      EXPECT_EQ(judge(1).current_action->priority, 667) << c.what;
      if (c.kind == OFFICIAL_SIGNAL_605_KIND) {
        EXPECT_EQ(static_cast<const OFFICIAL_SIGNAL_605*>(judge(1).current_action)->arm, c.arm) << c.what;
      }
    }
    end_match();
  }
}

TEST_F(Officials, AJudgeFollowsTheBallAlongHisTouchlineSignalsWhenFreeAndReturnsToARunsPoint) {
  start();
  OFFICIAL& j = judge(2);
  // Far from level with the ball: a follow to the ball's x on his own touchline.
  quiet_at(VECTOR_3D(30.0f, 0.0f, 0.0f));
  stand(j, VECTOR_3D(-20.0f, 0.0f, -36.5f));
  match_officials.update_touch_judge(j);
  ASSERT_EQ(kind_of(j), OFFICIAL_SIGNAL_595_KIND);
  // The target joins the ball's x to his own z, so he stays on his line however far infield the
  // ball is.
  EXPECT_FLOAT_EQ(static_cast<const OFFICIAL_SIGNAL_595*>(j.current_action)->target.x, 30.0f);
  EXPECT_FLOAT_EQ(static_cast<const OFFICIAL_SIGNAL_595*>(j.current_action)->target.z, -36.5f);

  // Level with the ball (within 4 m of where a step-off would end): the rest pose.
  stand(j, VECTOR_3D(30.0f, 0.0f, -36.5f));
  // A running state left by the follow above would take him down the mid-follow road instead of
  // leaving him free.
  j.judge_state = 0;
  quiet_at(VECTOR_3D(30.0f + 2.0f, 0.0f, 0.0f));
  match_officials.update_touch_judge(j);
  EXPECT_EQ(kind_of(j), OFFICIAL_SIGNAL_594_KIND);

  // A flag waiting: the signal as soon as he takes actions, and the flag clears.
  stand(j, VECTOR_3D(30.0f, 0.0f, -36.5f));
  match.decision.live.type = DECISION_TRY;
  j.signal_flag = 1;
  j.accepts_actions = 0;
  match_officials.update_touch_judge(j);
  // While he takes no actions the signal has to wait, and the flag is what remembers it.
  EXPECT_EQ(j.signal_flag, 1);
  j.accepts_actions = 1;
  match_officials.update_touch_judge(j);
  EXPECT_EQ(kind_of(j), OFFICIAL_SIGNAL_607_KIND);
  EXPECT_EQ(j.signal_flag, 0);

  // Mid-follow with a flag waiting: he draws level with himself, so that the follow ends.
  stand(j, VECTOR_3D(10.0f, 0.0f, -36.5f));
  j.judge_state = JUDGE_RUNNING;
  j.signal_flag = 1;
  match_officials.update_touch_judge(j);
  ASSERT_EQ(kind_of(j), OFFICIAL_SIGNAL_595_KIND);
  // The ball is still at x = 32, where a plain follow would aim; a waiting flag makes his own x
  // the target.
  EXPECT_FLOAT_EQ(static_cast<const OFFICIAL_SIGNAL_595*>(j.current_action)->target.x, 10.0f);

  // Returning: a run to his last run's point until he has arrived and faces, then the bit clears.
  stand(j, VECTOR_3D(10.0f, 0.0f, -36.5f));
  j.judge_state = JUDGE_RETURNING;
  j.move_target = VECTOR_3D(5.0f, 0.0f, -36.5f);
  // Without the rest bits he counts as still on his way, so the first update must give him a run
  // and keep the returning bit.
  j.motion_flags &= ~(MOTION_REST_A | MOTION_REST_B);
  match_officials.update_touch_judge(j);
  ASSERT_EQ(kind_of(j), RUN_TO_ACTION_KIND);
  EXPECT_FLOAT_EQ(run_of(j).target.x, 5.0f);
  EXPECT_FLOAT_EQ(run_of(j).facing.x, 5.0f);
  // He faces (5, 0), straight across the field from the point at z = -36.5.
  EXPECT_FLOAT_EQ(run_of(j).facing.z, 0.0f);
  EXPECT_EQ(j.judge_state, JUDGE_RETURNING);
  j.motion_flags |= MOTION_REST_A | MOTION_REST_B;
  match_officials.update_touch_judge(j);
  EXPECT_EQ(j.judge_state, 0);
}

TEST_F(Officials, TheRefereesPhaseSignalsComeOnlyWithHisFlagClearAndTheRestartsClearIt) {
  start();
  quiet_at(VECTOR_3D());
  stand(referee(), VECTOR_3D());
  give_referee_phase_signal(PHASE_PENALTY_AWARD);
  EXPECT_EQ(kind_of(referee()), OFFICIAL_SIGNAL_575_KIND);

  stand(referee(), VECTOR_3D());
  // A decision's signal is still owed, so the free kick's phase signal below is held back and he
  // stays standing.
  referee().signal_flag = 1;
  give_referee_phase_signal(PHASE_FREE_KICK_AWARD);
  EXPECT_EQ(kind_of(referee()), STAND_ACTION_KIND);
  EXPECT_EQ(referee().signal_flag, 1);
  // The lineout set-up drops the owed flag, after which the same free kick call that did nothing
  // before gives its signal.
  give_referee_phase_signal(PHASE_LINEOUT_SETUP);
  EXPECT_EQ(referee().signal_flag, 0);
  give_referee_phase_signal(PHASE_FREE_KICK_AWARD);
  EXPECT_EQ(kind_of(referee()), OFFICIAL_SIGNAL_577_KIND);
}

TEST_F(Officials, AtTheMatchStartTheRefereeWalksInTowardTheBallWhileTheJudgesStayLevelWithIt) {
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    // They walk out together from the z > 0 touchline.
    for (const OFFICIAL& o : match_officials.officials) EXPECT_FLOAT_EQ(o.kinematics.position.z, 36.5f);
    // 150 frames of 16 ms are 2.4 s: long enough to see him walk in, and still inside the match
    // start.
    for (int i = 0; i < 150; ++i) frame(16);
    ASSERT_EQ(match.current_phase_id(), PHASE_MATCH_START);
    EXPECT_LT(referee().kinematics.position.z, 30.0f) << side0_team;
    EXPECT_GT(referee().kinematics.position.z, 0.0f) << side0_team;
    // Level with the ball at the centre spot, the judges keep their places at rest.
    for (int32_t i = 1; i <= 2; ++i) {
      // The ball at the centre spot is 1 m along from either judge, too little to start a follow.
      EXPECT_NEAR(judge(i).kinematics.position.x, i == 1 ? -1.0f : 1.0f, 0.01f) << side0_team;
      EXPECT_FLOAT_EQ(judge(i).kinematics.position.z, 36.5f) << side0_team;
      EXPECT_EQ(judge(i).judge_state, 0) << side0_team;
    }
    end_match();
  }
}

TEST_F(Officials, PlayingAdvantageTheRefereeRunsToTheMarkAndSignalsTheForwardPassThenHisFlagClears) {
  for (int32_t side0_team = 0; side0_team < 2; ++side0_team) {
    start(4, side0_team);
    match.start_clock();
    match.current_phase = &open_play_phase;
    // Assigning the current phase does not enter it, so enter is called by hand.
    open_play_phase.enter();
    // The awarded side holds the ball; the mark is 12 m from the referee, level with him.
    PLAYER& carrier = team_on_side(0).players[9];
    const VECTOR_3D mark(-10.0f, 0.0f, 8.0f);
    carrier.reset_motion(VECTOR_3D(-14.0f, 0.0f, 0.0f), PI / 2);
    ball.place_for_restart(VECTOR_3D(-14.0f, 0.0f, 0.0f));
    ball.give_to_player(carrier, 0.0f);
    // 12 m is well outside the 6.5 m from which he may signal, so he has to run first.
    stand(referee(), VECTOR_3D(mark.x - 12.0f, 0.0f, mark.z));
    PLAYER* offender = &team_on_side(1).players[4];
    match.decision.post(DECISION_FORWARD_PASS, offender, nullptr, phase_by_id(PHASE_SCRUM_SETUP), mark,
                        match.get_match_time(), 34, 5);
    // Without an advantage the posted decision could end open play at once, and the loop below
    // would not be testing this.
    ASSERT_TRUE(match.decision.is_advantage());
    bool signalled = false;
    float closest_sq = 1e9f;
    // The limit of 400 frames is 6.4 s of play.
    for (int i = 0; i < 400 && !signalled; ++i) {
      frame(16);
      ASSERT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << side0_team;
      const float dx = referee().kinematics.position.x - mark.x;
      const float dz = referee().kinematics.position.z - mark.z;
      closest_sq = std::fmin(closest_sq, dx * dx + dz * dz);
      signalled = kind_of(referee()) == OFFICIAL_SIGNAL_584_KIND;
    }
    ASSERT_TRUE(signalled) << side0_team;
    // 42.25 is 6.5 squared: at some frame up to the signal he came within signalling distance of
    // the mark.
    EXPECT_LE(closest_sq, 42.25f) << side0_team;
    EXPECT_EQ(referee().signal_flag, 0) << side0_team;
    // He faces the far touchline, level with the ball: toward -z.
    EXPECT_LT(std::cos(referee().kinematics.heading), -0.7f) << side0_team;
    end_match();
  }
}

}  // namespace
