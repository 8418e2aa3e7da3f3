// The computer ball carrier's decisions: the ratings a receipt gives, the space ahead and the run
// into it, the pass and its receiver, and grounding the ball over the line or in in-goal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "open_play_fixture.h"
#include "recording_actions.h"

namespace {

// In these tests HALF_PI faces positive x, the way side 0 attacks, and -HALF_PI faces the way side
// 1 attacks.
constexpr float HALF_PI = FIXTURE_HALF_PI;
const float* const SPEEDS = FIXTURE_SPEEDS;

class CarrierFixture : public OPEN_PLAY_FIXTURE {
 protected:
  // Clearing the options and the best receiver means that choose_receiver can only consider
  // players a test has put there itself. The table-driven tests call this again for each row, so
  // that no player, action or option carries over from the row before.
  void SetUp() override {
    OPEN_PLAY_FIXTURE::SetUp();
    for (TEAM& team : teams) {
      for (PLAYER*& option : team.pass_options) option = nullptr;
      team.best_receiver = nullptr;
    }
  }
  // He holds the ball, steady.
  static PLAYER& carry(PLAYER& p) {
    // The qualified name is needed: this function hides the fixture's own carry and would
    // otherwise call itself without end.
    OPEN_PLAY_FIXTURE::carry(p);
    p.reset_possession_ratings();
    return p;
  }
};

using CarrierDecisions = CarrierFixture;
using ReceiverChoice = CarrierFixture;

}  // namespace

TEST_F(CarrierDecisions, AReceiptGivesFullComposureAndAJitteredKickRating) {
  PLAYER& p = teams[0].players[9];
  EXPECT_EQ(p.composure, 0) << "never given the ball";
  EXPECT_EQ(p.kick_decision_rating, 0);
  const int32_t kicking = p.squad_player->ratings[RATING_KICKING];
  // Seeding with the same number before each draw makes the expected rating and the real one use
  // the same random values. The check therefore also fails if reset_possession_ratings draws
  // anything else before its jitter.
  random_seed(5);
  const int32_t want = jitter_rating(kicking, 8);
  random_seed(5);
  EXPECT_EQ(p.reset_possession_ratings(), want);
  EXPECT_EQ(p.kick_decision_rating, want);
  EXPECT_EQ(p.composure, 100);
}

TEST_F(CarrierDecisions, HeRunsIntoTheEmptiestBoxAheadAndAwayFromTheTouchline) {
  struct CASE {
    const char* what;
    int32_t team;
    VECTOR_3D at;
    float heading;
    VECTOR_3D velocity;
    std::vector<VECTOR_3D> opponents;
    VECTOR_3D want_target;
    int32_t want_speed_class;
    int32_t want_priority;
  };
  // Every expected target lies 5 m further on, either straight ahead at speed class 3 or 10 m to
  // one side at class 2. From z 30 at the touch line, for instance, the run goes to z 20. In the
  // two blocked rows the heading settles the side: 1.4 is a little short of HALF_PI and leans him
  // toward positive z, while -2.0 leans him toward negative z.
  const CASE cases[] = {
      {"all empty: straight on, sprinting", 0, {0, 0, 0}, HALF_PI, {}, {}, {5, 0, 0}, 3, 525},
      {"all empty beyond 40 m", 0, {41, 0, 0}, HALF_PI, {}, {}, {46, 0, 0}, 3, 550},
      {"side 1 goes the other way", 1, {-10, 0, 2}, -HALF_PI, {}, {}, {-15, 0, 2}, 3, 525},
      {"blocked ahead: the side he faces away from costs one more", 0, {0, 0, 0}, 1.4f, {},
       {{5, 0, 0}}, {5, 0, 10}, 2, 500},
      {"facing back he prefers the other side", 0, {0, 0, 0}, -2.0f, {}, {{5, 0, 0}}, {5, 0, -10}, 2, 500},
      {"drifting at the positive touch line turns him in", 0, {0, 0, 30}, HALF_PI, {0, 0, 1}, {},
       {5, 0, 20}, 2, 525},
      {"side 1 at the negative touch line, drifting to it", 1, {0, 0, -30}, -HALF_PI, {0, 0, -1}, {},
       {-5, 0, -20}, 2, 524},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& team = teams[c.team];
    PLAYER& p = carry(put(team, 9, c.at, c.heading, c.velocity));
    int32_t k = 0;
    // Opponents fill the other side's slots from 0 and must stand in place before the scan below
    // looks at the space ahead.
    for (const VECTOR_3D& o : c.opponents) put(*team.opponents, k++, o, 0.0f);
    p.scan_space_ahead();
    EXPECT_TRUE(p.decide_run()) << c.what;
    ASSERT_EQ(kind_of(p), APPROACH_POINT_ACTION_KIND) << c.what;
    const RECORDED_ACTION& run = recorded(p);
    EXPECT_EQ(run.target, c.want_target) << c.what;
    EXPECT_EQ(run.speed, SPEEDS[c.want_speed_class]) << c.what;
    EXPECT_EQ(run.priority, c.want_priority) << c.what;
  }
}

TEST_F(CarrierDecisions, HePassesOnlyUnderPressureSteadyMovingAndShortOfTheLines) {
  struct CASE {
    const char* what;
    float shift_x;
    VECTOR_3D opponent;
    float carrier_speed;
    int32_t composure;
    bool tackler_engaged;
    bool opponent_offside;
    bool passes;
  };
  // The first row passes, and most others change one thing from it. The offsets give distances of
  // 4.24 m for (3, 3), exactly 5 m for (3, 4), which still counts as pressure, and just over 5 m
  // for (3, 4.01). The last two rows straddle the limit 6 m short of the line at 50: 44 passes and
  // 44.01 does not.
  const CASE cases[] = {
      {"an opponent 4.2 m off", 0, {3, 0, 3}, 6, 100, false, false, true},
      {"an opponent exactly 5 m off", 0, {3, 0, 4}, 6, 100, false, false, true},
      {"an opponent beyond 5 m", 0, {3, 0, 4.01f}, 6, 100, false, false, false},
      {"the only near opponent is offside", 0, {3, 0, 3}, 6, 100, false, true, false},
      {"his tackler already engaged", 0, {3, 0, 3}, 6, 100, true, false, false},
      {"not steady enough", 0, {3, 0, 3}, 6, 59, false, false, false},
      {"walking", 0, {3, 0, 3}, 2, 100, false, false, false},
      {"44 m out", 44, {3, 0, 3}, 6, 100, false, false, true},
      {"inside 6 m of the line", 44.01f, {3, 0, 3}, 6, 100, false, false, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& team = teams[0];
    // Carrier, receiver and opponent all move by the same shift, so only the distance to the line
    // changes and the pressure stays as it was.
    const VECTOR_3D shift(c.shift_x, 0, 0);
    PLAYER& p = put(team, 9, shift, HALF_PI, {c.carrier_speed, 0, 0});
    PLAYER& receiver = put(team, 10, shift + VECTOR_3D(-1, 0, -3), HALF_PI, {6, 0, 0});
    PLAYER& opponent = put(teams[1], 5, shift + c.opponent, -HALF_PI);
    opponent.set_offside(c.opponent_offside ? 1 : 0);
    if (c.tackler_engaged) teams[1].chaser_selection.engaged_tackler = &teams[1].players[6];
    carry(p);
    // This must follow carry, which resets composure to 100.
    p.composure = c.composure;
    team.pass_options[3] = &receiver;
    // Emptied first, so a partner found afterwards can only come from decide_pass.
    p.link.partner = nullptr;
    p.decide_pass();
    if (!c.passes) {
      EXPECT_EQ(kind_of(p), STAND_ACTION_KIND) << c.what;
      EXPECT_EQ(p.link.partner, nullptr) << c.what;
      continue;
    }
    ASSERT_EQ(kind_of(p), PASS_ACTION_KIND) << c.what;
    // 8, +24 running forward at 6 m/s, -2 (2.5 m, to even) along, -6 across.
    EXPECT_EQ(recorded(p).priority, 500 + 24) << c.what;
    EXPECT_EQ(recorded(p).flag, 0) << c.what;
    EXPECT_EQ(p.link.partner, &receiver) << c.what;
    EXPECT_EQ(p.link.counter, 0) << c.what;
  }
}

TEST_F(CarrierDecisions, WithNobodyFreeAndOnsideHeStillRunsButNeitherPassesNorKicks) {
  TEAM& team = teams[0];
  PLAYER& p = put(team, 9, ZERO_VECTOR, HALF_PI, {6, 0, 0});
  team.pass_options[3] = &put(team, 10, VECTOR_3D(-1, 0, -3), HALF_PI, {6, 0, 0});
  for (PLAYER& o : teams[1].players) o.set_offside(1);
  // Receiver and opponent stand exactly where they bring about a pass in the previous test, so
  // being offside is what stops it here. The flag is set again after put, so it holds however the
  // placing leaves it.
  put(teams[1], 5, VECTOR_3D(3, 0, 3), -HALF_PI).set_offside(1);
  carry(p);
  EXPECT_EQ(p.nearest_free_opponent(), nullptr);
  p.run_free_decisions();
  EXPECT_EQ(kind_of(p), APPROACH_POINT_ACTION_KIND);
  EXPECT_EQ(p.link.partner, nullptr);
}

TEST_F(CarrierDecisions, HeGroundsTheBallOverTheLineOrInInGoalWhenPressedAndRunsOnWhenNot) {
  struct CASE {
    const char* what;
    int32_t team;
    VECTOR_3D at;
    float heading;
    int32_t zone;
    std::vector<VECTOR_3D> opponents;
    bool restart_kick;
    VECTOR_3D possession_point;
    bool passed_by_opponent;
    VECTOR_3D move_target;
    int32_t want_kind;
    int32_t want_priority;
  };
  // The fake touchdown ends 1.5 m ahead and 0.3 m across, times his body scale.
  const float s = 1.8f / 1.755f;
  const VECTOR_3D over_line(49.5f, 0, 0);
  // With s about 1.026 the ball comes down near x 51.04, z -0.31, beyond the line at 50. The same
  // reach from 42 m ends at about 43.54, well short, which is why that row leaves him standing
  // even with an opponent on top of him.
  const VECTOR_3D q = over_line + VECTOR_3D(1.5f * s, 0, -0.3f * s);
  const VECTOR_3D none(0, 0, 0);
  // Some rows differ in a single input. The two restart rows differ in where the ball was
  // gathered: -55 is inside his own in-goal, -45 is in the field. The last two keep the opponent
  // in place and change only which side held the ball before. For the move target, (54, 1) is 2.83
  // m from (52, 3) and counts as arrived, whereas (30, 0) is over 22 m away.
  const CASE cases[] = {
      {"in reach of the line with a tackler at the spot", 0, over_line, HALF_PI, ZONE_FIELD_OF_PLAY, {q}, false, none,
       false, none, TOUCHDOWN_ACTION_KIND, 1000},
      {"in reach of the line unopposed", 0, over_line, HALF_PI, ZONE_FIELD_OF_PLAY, {}, false, none, false, none,
       STAND_ACTION_KIND, 0},
      {"side 1 in reach of its line", 1, -over_line, -HALF_PI, ZONE_FIELD_OF_PLAY, {-q}, false, none, false, none,
       TOUCHDOWN_ACTION_KIND, 1000},
      {"42 m out is too far", 0, {42, 0, 0}, HALF_PI, ZONE_FIELD_OF_PLAY, {{42, 0, 0}}, false, none, false, none,
       STAND_ACTION_KIND, 0},
      {"in their in-goal with an opponent within 5 m", 0, {52, 0, 3}, HALF_PI, ZONE_IN_GOAL, {{55, 0, 6}}, false,
       none, false, none, TOUCHDOWN_ACTION_KIND, 1000},
      {"in their in-goal unopposed: on toward the posts", 0, {52, 0, 3}, HALF_PI, ZONE_IN_GOAL, {}, false, none,
       false, {30, 0, 0}, APPROACH_POINT_ACTION_KIND, 999},
      {"and down once his move ends within 3 m", 0, {52, 0, 3}, HALF_PI, ZONE_IN_GOAL, {}, false, none, false,
       {54, 0, 1}, TOUCHDOWN_ACTION_KIND, 1000},
      {"a restart caught in his own in-goal", 0, {-52, 0, 0}, HALF_PI, ZONE_IN_GOAL, {}, true, {-55, 0, 0}, false,
       none, TOUCHDOWN_ACTION_KIND, 1000},
      {"a restart gathered in the field and run back", 0, {-52, 0, 0}, HALF_PI, ZONE_IN_GOAL, {}, true, {-45, 0, 0},
       false, none, STAND_ACTION_KIND, 0},
      {"their kick in his in-goal with a chaser 10 m off", 0, {-52, 0, 0}, HALF_PI, ZONE_IN_GOAL, {{-44, 0, 8}},
       false, none, true, none, TOUCHDOWN_ACTION_KIND, 1000},
      {"his own side's ball in his in-goal", 0, {-52, 0, 0}, HALF_PI, ZONE_IN_GOAL, {{-44, 0, 8}}, false, none, false,
       none, STAND_ACTION_KIND, 0},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& team = teams[c.team];
    PLAYER& p = carry(put(team, 9, c.at, c.heading));
    int32_t k = 0;
    for (const VECTOR_3D& o : c.opponents) put(*team.opponents, k++, o, 0.0f);
    // The ball, the restart flag and the move target are all written for every row, and after
    // carry, so the decision reads the row's values and not those left by an earlier step.
    ball.zone = c.zone;
    ball.possession_point = c.possession_point;
    ball.previous_holder = c.passed_by_opponent ? &team.opponents->players[12] : &team.players[12];
    flow->restart_kick_in_flight = c.restart_kick ? 1 : 0;
    p.move_target = c.move_target;
    p.decide_touchdown();
    EXPECT_EQ(kind_of(p), c.want_kind) << c.what;
    EXPECT_EQ(p.current_action->priority, c.want_priority) << c.what;
    // Only the running row has a target to check; he heads for the middle of the in-goal at z 0
    // although he starts at z 3.
    if (c.want_kind == APPROACH_POINT_ACTION_KIND) {
      EXPECT_EQ(recorded(p).target, VECTOR_3D(60, 0, 0)) << c.what;
      EXPECT_EQ(recorded(p).speed, SPEEDS[1]) << "standing: at least his stride";
    }
  }
}

TEST_F(ReceiverChoice, ScoresCountTheAngleMarkersRunDistanceAndTouch) {
  struct CASE {
    const char* what;
    VECTOR_3D offset;
    VECTOR_3D velocity;
    int32_t mode;
    int32_t want;
  };
  // The sums above the rows list the terms in order. The drift rows show the look-ahead: from z
  // -30 at -1.7 m/s he reaches -34.25 in 2.5 s and stays in, but -35.1 in the 3 s of mode 1, which
  // costs the 200 for touch.
  const CASE cases[] = {
      // 8 +24 -2 -6
      {"running on to it", {-1, 0, -3}, {6, 0, 0}, 0, 24},
      // 8 -16 -0 -8 -6 -5 (slower than his stride)
      {"135 degrees behind his heading", {-3, 0, -3}, {0, 0, 0}, 0, -27},
      // 8 -20 -8 -0 -5
      {"straight behind him", {-3, 0, 0}, {0, 0, 0}, 0, -25},
      // 8 -16 -20 (running back at 1 m/s) -5 -4 -2 -50
      {"too close and going back", {-1.5f, 0, -1}, {-1, 0, 0}, 0, -89},
      // 8 +24 -2 -60 -200: 2.5 s of his drift takes him over
      {"running into touch", {-1, 0, -30}, {6, 0, -2}, 0, -230},
      // 8 +24 -2 -60: 2.5 s of -1.7 m/s leaves him inside
      {"drifting but inside", {-1, 0, -30}, {6, 0, -1.7f}, 0, 30 - 60},
      // mode 1 looks 3 s ahead and has no stride term
      {"drifting, from a base", {-1, 0, -30}, {6, 0, -1.7f}, 1, 30 - 60 - 200},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& team = teams[0];
    PLAYER& p = carry(put(team, 9, VECTOR_3D(0, 0, 0), HALF_PI));
    const float speed = std::sqrt(c.velocity.x * c.velocity.x + c.velocity.z * c.velocity.z);
    PLAYER& r = put(team, 10, c.offset, HALF_PI, c.velocity);
    // The score depends on speed, so a fixture that placed him with another speed would make the
    // sums meaningless; the test stops here first.
    ASSERT_FLOAT_EQ(r.get_speed(), speed);
    team.pass_options[3] = &r;
    int32_t rating = 0;
    int32_t marked = 0;
    EXPECT_EQ(p.choose_receiver(rating, c.mode, marked), &r) << c.what;
    // Mode 1 has no stride term, so for a slow receiver the 5 points are given back to the row's
    // figure. The one mode 1 row runs at about 6.2 m/s and needs no correction.
    EXPECT_EQ(rating, c.mode == 0 ? c.want : c.want + (speed < SPEEDS[1] ? 5 : 0)) << c.what;
    EXPECT_EQ(marked, 0) << c.what;
  }
}

TEST_F(ReceiverChoice, TheBestScoreWinsTiesKeepTheEarlierAndNobodyRatesNothing) {
  TEAM& team = teams[0];
  PLAYER& p = carry(put(team, 9, ZERO_VECTOR, HALF_PI));
  int32_t rating = 0;
  int32_t marked = 0;
  EXPECT_EQ(p.choose_receiver(rating, 0, marked), nullptr);
  // The rating is overwritten even when nobody is found, so a caller comparing scores sees a value
  // far below the real ones in these tests.
  EXPECT_EQ(rating, -1000000);

  // Mirror images score alike: the first side asked (the options' second half) keeps the choice.
  PLAYER& left = put(team, 10, VECTOR_3D(-1, 0, -3), HALF_PI, {6, 0, 0});
  PLAYER& right = put(team, 11, VECTOR_3D(-1, 0, 3), HALF_PI, {6, 0, 0});
  team.pass_options[3] = &left;
  team.pass_options[0] = &right;
  EXPECT_EQ(p.choose_receiver(rating, 0, marked), &left);
  // Running forward earns 4 points per m/s: 6 gives 24, and 6.2 gives 24.8, counted as 25, which
  // is enough to break the tie.
  right.kinematics.set_velocity(VECTOR_3D(6.2f, 0, 0));
  EXPECT_EQ(p.choose_receiver(rating, 0, marked), &right) << "one more point";

  // From a base the team's best receiver is rated on his space, run and touch only, and takes over
  // only with a strictly better score.
  PLAYER& best = put(team, 12, VECTOR_3D(-20, 0, 10), HALF_PI, {4, 0, 0});
  team.best_receiver = &best;
  rating = 0;
  // This call is made for its rating alone, which fixes the 25 points the best receiver has to
  // beat in the checks below.
  p.choose_receiver(rating, 1, marked);
  ASSERT_EQ(rating, 8 + 25 - 2 - 6);
  EXPECT_EQ(p.choose_receiver(rating, 1, marked), &right) << "8 + 16 = 24 is less than 25";
  best.kinematics.set_velocity(VECTOR_3D(4.5f, 0, 0));
  EXPECT_EQ(p.choose_receiver(rating, 1, marked), &best) << "8 + 18 = 26";
  EXPECT_EQ(rating, 26);
  // The opponent stands 5 m in front of the best receiver, taking his 26 down to 16, so the choice
  // falls back to the 25 of the other man.
  put(teams[1], 3, VECTOR_3D(-15, 0, 10), 0.0f);
  EXPECT_EQ(p.choose_receiver(rating, 1, marked), &right) << "an opponent in his space ahead costs 10";

  // An opponent round the chosen receiver's catch marks him.
  put(teams[1], 4, VECTOR_3D(0.2f, 0, 4.5f), 0.0f);
  // Reset so that the 1 below can only come from this call. Being marked is reported to the caller
  // separately and does not cost him the choice here.
  marked = 0;
  EXPECT_EQ(p.choose_receiver(rating, 0, marked), &right);
  EXPECT_EQ(marked, 1);
}
