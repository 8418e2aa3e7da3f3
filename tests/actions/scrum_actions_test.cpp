// The scrum's actions over the generated clip tree on a scripted scrum record: the held stances,
// the put-in's flight, the strike, the number 8's pick-up, both scrum-halves' ways round the scrum
// with and without the ball won against the head, and the steps that stop outside their phase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "actions/scrum_actions.h"
#include "animation/end_predictors.h"
#include "ball_actions_fixture.h"
#include "match_model/ball.h"
#include "match_model/contest_group.h"
#include "match_model/match_seam.h"

namespace {

// What the scrum phases would keep, and what the actions told them.
struct SCRUM_RECORD {
  int32_t phase = 40;
  int32_t engaged = 1;
  int32_t against_head = 0;
  float heading = LOCO_HALF_PI;
  VECTOR_3D body;
  VECTOR_3D feed;
  std::vector<std::string> reports;
};
// Shared by both seams, whose lambdas capture nothing. They read it at each call, so a test can
// change the phase or the engagement and the next step sees it.
SCRUM_RECORD scrum;

const MATCH_SEAM scrum_match = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return ACTION_TICK; };
  t.phase_id = [] { return scrum.phase; };
  t.scrum_engaged = [] { return scrum.engaged; };
  t.push_body_heading = [] { return scrum.heading; };
  return t;
}();

// The setters only append to the reports, so a test can count how often an action told the world
// something as well as whether it did.
const ACTIONS_WORLD_SEAM scrum_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.contest_active = [] { return scrum.engaged; };
  w.push_body_position = [](VECTOR_3D& out) { out = scrum.body; };
  w.scrum_against_head = [] { return scrum.against_head; };
  w.scrum_feed_position = [](VECTOR_3D& out) { out = scrum.feed; };
  w.set_scrum_struck = [](int32_t team) { scrum.reports.push_back("struck " + std::to_string(team)); };
  w.set_scrum_half_done = [] { scrum.reports.emplace_back("half_done"); };
  w.set_scrum_no8_done = [] { scrum.reports.emplace_back("no8_done"); };
  w.set_scrum_other_half_done = [] { scrum.reports.emplace_back("other_half_done"); };
  return w;
}();

// In radians, pi / 8, which is 22.5 degrees.
constexpr float EIGHTH_OF_TURN = 0.3926991f;

// Leaves height out, so a ball at 0.11 can be measured against points on the ground.
float flat_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ScrumActions : public BallActionFixture {
 protected:
  void SetUp() override {
    BallActionFixture::SetUp();
    // Replaces the whole record, reports included, so nothing carries over from the last test.
    // Tests that loop over cases do the same or clear the reports themselves.
    scrum = SCRUM_RECORD{};
    install_match_seam(&scrum_match);
    install_actions_world_seam(&scrum_world);
  }
  void TearDown() override {
    install_match_seam(nullptr);
    BallActionFixture::TearDown();
  }
  // Steps him while his action is of the kind, at most the ticks; the ticks taken.
  static int step_while(PLAYER& p, int32_t kind, int most) {
    int ticks = 0;
    // A missing action counts as having left the kind. If he is still in it at the limit the
    // answer equals the limit, so callers assert less than it to show that he finished, or
    // equality to show that he did not.
    while (ticks < most && p.current_action != nullptr && p.current_action->kind == kind) {
      step(p);
      ++ticks;
    }
    return ticks;
  }
  static int reports_of(const std::string& what) {
    int n = 0;
    // Whole strings are compared, so "half_done" does not also count "other_half_done".
    for (const std::string& r : scrum.reports) n += r == what ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(ScrumActions, HeldStancesStartOnceAndAreDoneAtOnceSoTheNextPushReplacesThem) {
  struct CASE {
    const char* name;
    int32_t slot;
    int32_t clip;
  };
  // For the first three rows the clip is 520 plus the slot: 0 gives 520, 4 gives 524 and 7 gives
  // 527. The scrum-half rows share slot 8 and differ by the action pushed.
  const CASE cases[] = {
      {"a prop's stance", 0, 520},
      {"a lock's stance", 4, 524},
      {"the number 8's stance", 7, 527},
      {"the put-in scrum-half", 8, SCRUM_PUT_IN_STANCE},
      {"the other scrum-half", 8, SCRUM_OTHER_HALF_STANCE},
      {"a scrum-half watching the hook", 8, SCRUM_HALF_WATCHING},
  };
  for (const CASE& c : cases) {
    PLAYER& p = put(0, c.slot, VECTOR_3D(-1.0f, 0.0f, 0.0f), LOCO_HALF_PI);
    // Builds a new action at each call, as a caller offering it every tick would. The expected
    // clip picks the action's type.
    const auto offer = [&] {
      if (c.clip == SCRUM_PUT_IN_STANCE) {
        p.push_action(SCRUM_ACTION_57B(&p, 100));
      } else if (c.clip == SCRUM_OTHER_HALF_STANCE) {
        p.push_action(SCRUM_ACTION_57A(&p, 100));
      } else if (c.clip == SCRUM_HALF_WATCHING) {
        p.push_action(SCRUM_ACTION_62(&p, 1000));
      } else {
        p.push_action(SCRUM_ACTION_56(&p, 100));
      }
    };
    offer();
    step(p);
    EXPECT_EQ(p.anim_state.get_anim(), c.clip) << c.name;
    // One step is enough to finish the action, so he is already free to take the next push while
    // the clip plays on.
    EXPECT_TRUE(p.current_action == nullptr || p.current_action->kind == STAND_ACTION_KIND) << c.name;
    // Pushed again each tick, it keeps the clip running rather than starting it over; past its end
    // it plays again from the start.
    const float before = p.anim_state.get_time();
    offer();
    step(p);
    EXPECT_GT(p.anim_state.get_time(), before) << c.name;
    // The division drops its fraction, so three more ticks make sure the clip's end is passed. A
    // time still below the end then shows that it began again.
    const int ticks = static_cast<int>(anim_get_end_time(c.clip) / ACTION_TICK) + 3;
    for (int i = 0; i < ticks; ++i) {
      offer();
      step(p);
    }
    EXPECT_EQ(p.anim_state.get_anim(), c.clip) << c.name;
    EXPECT_LT(p.anim_state.get_time(), anim_get_end_time(c.clip)) << c.name;
  }
}

TEST_F(ScrumActions, ThePutInSendsTheBallToAThirdOfTheWayFromThePushBodyOrLeavesHimWatchingWhenCutOff) {
  struct CASE {
    const char* name;
    bool cut_off;
  };
  const CASE cases[] = {{"a whole put-in", false}, {"a put-in cut off by another clip", true}};
  for (const CASE& c : cases) {
    scrum.body = VECTOR_3D(10.0f, 0.0f, 5.0f);
    PLAYER& half = put(0, 8, VECTOR_3D(10.2f, 0.0f, 3.6f), 0.0f);
    ball.give_to_player(half, 0.0f);
    half.push_action(SCRUM_ACTION_59(&half, 1000, 0.5f));
    step(half);
    ASSERT_EQ(half.anim_state.get_anim(), SCRUM_PUT_IN) << c.name;
    if (c.cut_off) {
      // Another clip takes over before the put-in can end, so the end that would release the ball
      // never comes.
      half.set_animation(PACK_CROUCH_STANCE, 0.0f, 0, 1);
      const int ticks = static_cast<int>(anim_get_end_time(PACK_CROUCH_STANCE) / ACTION_TICK) + 3;
      // The count reaches the limit, so the action was still his after the foreign clip had run
      // out. He is then watching, with the ball in his hands.
      EXPECT_EQ(step_while(half, SCRUM_ACTION_59_KIND, ticks), ticks) << c.name << ": the put-in goes on";
      EXPECT_EQ(half.anim_state.get_anim(), SCRUM_HALF_WATCHING) << c.name;
      EXPECT_EQ(ball.get_holder(), &half) << c.name;
      // No ball was released, so there is no flight to measure.
      continue;
    }
    VECTOR_3D ball_at_release;
    int ticks = 0;
    while (ticks < 600 && half.anim_state.get_anim() == SCRUM_PUT_IN) {
      // Read before each step, so when the loop ends it holds the ball's place from the tick
      // before the release, while it was still in his hands.
      ball_at_release = ball.body.position;
      step(half);
      ++ticks;
    }
    ASSERT_LT(ticks, 600) << c.name;
    EXPECT_EQ(half.anim_state.get_anim(), SCRUM_PUT_IN_FOLLOW_THROUGH) << c.name;
    EXPECT_EQ(ball.get_holder(), nullptr) << c.name;
    EXPECT_TRUE(half.current_action == nullptr || half.current_action->kind != SCRUM_ACTION_59_KIND) << c.name;
    const VECTOR_3D aim = scrum_put_in_point(scrum.body, ball_at_release);
    // Starts at 1 because the step that released the ball is the first tick of the half-second
    // flight. The quotient is rounded, since a float just under a whole number would otherwise
    // lose a tick.
    for (int i = 1; i < static_cast<int>(std::lround(0.5f / ACTION_TICK)); ++i) step(half);
    EXPECT_LT(flat_distance(ball.body.position, aim), 0.15f) << c.name;
    // From 1.5 out the ball should end about 0.5 from the centre, well inside the 0.75 that half
    // the distance allows.
    EXPECT_LT(flat_distance(ball.body.position, scrum.body), flat_distance(ball_at_release, scrum.body) / 2.0f)
        << c.name << ": the ball covers two thirds of its way to the centre";
  }
}

TEST_F(ScrumActions, TheHookersStrikeRaisesHisTeamsStruckFlagOnEveryTickAndHoldsHisLoop) {
  for (int32_t team : {0, 1}) {
    // SetUp does not run between the two teams, so the first hooker's reports must go before the
    // second's are counted.
    scrum.reports.clear();
    PLAYER& hooker = put(team, 1, VECTOR_3D(team == 0 ? -0.6f : 0.6f, 0.0f, 0.0f), team == 0 ? LOCO_HALF_PI : -LOCO_HALF_PI);
    // The strike is already playing when the action is first pushed, as the action is given both
    // the strike and the hold clip to work with.
    hooker.set_animation(SCRUM_HOOKER_STRIKE, 0.0f, 0, 1);
    // Runs past the clip's end on purpose: the flag must still be raised on those ticks, and the
    // strike clip must still be the one playing.
    const int ticks = static_cast<int>(anim_get_end_time(SCRUM_HOOKER_STRIKE) / ACTION_TICK) + 5;
    for (int i = 0; i < ticks; ++i) {
      hooker.push_action(SCRUM_ACTION_60(&hooker, 1000, SCRUM_HOOKER_STRIKE, SCRUM_HOOKER_HOLD));
      step(hooker);
    }
    // One report for each tick, not one for each strike, so the count must match the ticks
    // exactly.
    EXPECT_EQ(reports_of("struck " + std::to_string(team)), ticks) << team;
    EXPECT_EQ(reports_of("struck " + std::to_string(1 - team)), 0) << team;
    EXPECT_EQ(hooker.anim_state.get_anim(), SCRUM_HOOKER_STRIKE) << team;
  }
}

TEST_F(ScrumActions, TheNumber8TakesTheBallThenHoldsItInHisLoopAndHisPlaceTakesTheDefaultRecord) {
  PLAYER& eight = put(0, 7, VECTOR_3D(-2.0f, 0.0f, 0.0f), LOCO_HALF_PI);
  ball.body.position = VECTOR_3D(-1.6f, 0.11f, 0.0f);
  CONTEST_GROUP& group = teams[0].contest_group;
  // The record in the last place is written by hand. Once the pick-up ends, its pushing and
  // holding clips must have become the number 8's loop and hold.
  group.member_records[CONTEST_MEMBER_LIMIT - 1] = CONTEST_SLOT_RECORD{{-1, -1, -1, 527, 539, 548, 561}};
  eight.push_action(SCRUM_ACTION_61(&eight, 1000));
  step(eight);
  // The ball, 0.4 ahead of him, is his from the first tick, while the report waits until the
  // action is over.
  EXPECT_EQ(ball.get_holder(), &eight);
  EXPECT_EQ(eight.anim_state.get_anim(), SCRUM_NO8_PICK_UP);
  EXPECT_EQ(reports_of("no8_done"), 0);
  const int ticks = step_while(eight, SCRUM_ACTION_61_KIND, 600);
  ASSERT_LT(ticks, 600);
  EXPECT_EQ(reports_of("no8_done"), 1);
  EXPECT_EQ(eight.anim_state.get_anim(), SCRUM_NO8_LOOP);
  EXPECT_EQ(ball.get_holder(), &eight);
  const CONTEST_SLOT_RECORD& last = group.member_records[CONTEST_MEMBER_LIMIT - 1];
  EXPECT_EQ(last.ids[SLOT_PUSHING_CLIP], SCRUM_NO8_LOOP);
  EXPECT_EQ(last.ids[SLOT_HOLDING_CLIP], SCRUM_NO8_HOLD);
}

TEST_F(ScrumActions, TheWinnersScrumHalfGoesRoundToTheBackOfHisPackTheOtherWayAgainstTheHead) {
  struct CASE {
    const char* name;
    int32_t team;
    int32_t against_head;
    VECTOR_3D start;
    int32_t clip;
    VECTOR_3D behind;  // where he ends, from the push body
  };
  // The put-in team plays on side 0, so H faces +x: its back of the scrum is toward -x, the other
  // team's toward +x.
  const CASE cases[] = {
      {"the put-in team's ball", 0, 0, VECTOR_3D(-1.0f, 0.0f, -1.4f), SCRUM_HALF_ROUND, VECTOR_3D(-3.0f, 0.0f, 0.0f)},
      {"won against the head", 1, 1, VECTOR_3D(1.0f, 0.0f, -1.4f), SCRUM_HALF_ROUND_AGAINST_HEAD,
       VECTOR_3D(3.0f, 0.0f, 0.0f)},
  };
  for (const CASE& c : cases) {
    // The reset comes before the case's own values, which it would otherwise wipe out. It also
    // empties the reports, so a single "half_done" belongs to this case.
    scrum = SCRUM_RECORD{};
    scrum.against_head = c.against_head;
    scrum.body = VECTOR_3D(4.0f, 0.0f, 2.0f);
    PLAYER& half = put(c.team, 8, scrum.body + c.start, c.team == 0 ? LOCO_HALF_PI : -LOCO_HALF_PI);
    half.push_action(SCRUM_ACTION_63(&half, 1000, VECTOR_3D(-3.0f, 0.0f, 0.0f)));
    step(half);
    EXPECT_EQ(half.anim_state.get_anim(), c.clip) << c.name;
    EXPECT_FLOAT_EQ(half.anim_state.rate, 1.5f) << c.name;
    const int ticks = step_while(half, SCRUM_ACTION_63_KIND, 600);
    ASSERT_LT(ticks, 600) << c.name;
    EXPECT_LT(flat_distance(half.kinematics.position, scrum.body + c.behind), 0.1f) << c.name;
    EXPECT_EQ(half.anim_state.get_anim(), PACK_CROUCH_STANCE) << c.name;
    EXPECT_EQ(half.kinematics.speed, 0.0f) << c.name;
    EXPECT_EQ(reports_of("half_done"), 1) << c.name;
  }
}

TEST_F(ScrumActions, TheOtherScrumHalfStepsRoundAnEighthTowardTheBallAndStepsOnWhileBehindTheOpposingNumber8) {
  struct CASE {
    const char* name;
    uint8_t winner_is_put_in;
    int32_t engaged;
    float number_8_x;  // the opposing number 8, ahead of or behind him along his play
    int32_t clip;
    float turn;
    bool steps_on;
  };
  // Who won sets the clip and the sign of the turn. Stepping on needs two things at once, the
  // opposing number 8 at x 5 and the scrum still engaged; rows three and four differ only in the
  // second.
  const CASE cases[] = {
      {"the other team won: he turns back an eighth", 0, 1, -5.0f, 461, -EIGHTH_OF_TURN, false},
      {"the put-in team won: he turns on an eighth", 1, 1, -5.0f, 460, EIGHTH_OF_TURN, false},
      {"behind the opposing number 8, the scrum on", 1, 1, 5.0f, 460, EIGHTH_OF_TURN, true},
      {"behind the opposing number 8, the scrum over", 1, 0, 5.0f, 460, EIGHTH_OF_TURN, false},
  };
  for (const CASE& c : cases) {
    scrum = SCRUM_RECORD{};
    scrum.engaged = c.engaged;
    // The number 8 has to be on the field before the half's action runs, because whether he steps
    // on depends on where that man stands.
    put(1, 7, VECTOR_3D(c.number_8_x, 0.0f, 6.0f), -LOCO_HALF_PI);
    // Neither zero nor square to the pitch, so the turn is checked as a change from his own
    // heading and not as a fixed direction.
    const float heading = 0.5f;
    PLAYER& half = put(0, 8, VECTOR_3D(0.0f, 0.0f, -1.0f), heading);
    half.push_action(SCRUM_ACTION_64(&half, 1000, c.winner_is_put_in));
    step(half);
    EXPECT_EQ(half.anim_state.get_anim(), c.clip) << c.name;
    int ticks = 0;
    // Waits for the report and not for the action to end, since in the stepping-on row the action
    // is still his after it has reported.
    while (ticks < 600 && reports_of("other_half_done") == 0) {
      step(half);
      ++ticks;
    }
    ASSERT_LT(ticks, 600) << c.name;
    EXPECT_TRUE(std::isfinite(half.kinematics.heading)) << c.name;
    // The margin of 0.05 is far smaller than the 0.39 of the turn, so a turn the wrong way, or
    // none, fails.
    EXPECT_NEAR(angle_difference(half.kinematics.heading, heading), c.turn, 0.05f) << c.name;
    const bool stepping_on = half.current_action != nullptr && half.current_action->kind == SCRUM_ACTION_64_KIND;
    EXPECT_EQ(stepping_on, c.steps_on) << c.name;
    EXPECT_EQ(half.anim_state.get_anim(), c.clip) << c.name << ": the step plays again";
  }
}

TEST_F(ScrumActions, TheScrumHalvesPlacesAreLaidRoundThePushBodyAndTheyStopOutsideTheirPhaseOrScrum) {
  scrum.body = VECTOR_3D(4.0f, 0.0f, 2.0f);
  scrum.feed = VECTOR_3D(1.5f, 0.0f, 2.5f);
  ball.body.position = scrum.body + VECTOR_3D(-1.5f, 0.11f, 0.0f);
  struct CASE {
    const char* name;
    bool winner;  // 65, else 66
    int32_t phase;
    int32_t engaged;
    int32_t against_head;
    bool steps;
    VECTOR_3D place;  // from the push body
  };
  // With the body at (4, 0, 2) the winner's places are (1, 0, 2) and, against the head, (7, 0, 2).
  // The other half's is (2.5, 0, -0.5), level with the ball in x and 2.5 to the side of it. The
  // winner's half steps only in the back-row phase, and the other half stops once the scrum is no
  // longer engaged.
  const CASE cases[] = {
      {"the winner's half in the back row", true, ACTION_PHASE_SCRUM_BACK_ROW, 1, 0, true, VECTOR_3D(-3.0f, 0.0f, 0.0f)},
      {"won against the head", true, ACTION_PHASE_SCRUM_BACK_ROW, 1, 1, true, VECTOR_3D(3.0f, 0.0f, 0.0f)},
      {"the winner's half before the back row", true, 41, 1, 0, false, ZERO_VECTOR},
      {"the other half by the feed", false, 41, 1, 0, true, VECTOR_3D(-1.5f, 0.0f, -2.5f)},
      {"the other half once the scrum is over", false, 43, 0, 0, false, ZERO_VECTOR},
  };
  for (const CASE& c : cases) {
    scrum.phase = c.phase;
    scrum.engaged = c.engaged;
    scrum.against_head = c.against_head;
    PLAYER& half = put(0, 8, scrum.body + VECTOR_3D(-1.0f, 0.0f, -4.0f), LOCO_HALF_PI);
    // He arrives running, so a speed of zero in the rows that stop him is the action's doing.
    run(half, 3.0f);
    if (c.winner) {
      half.push_action(SCRUM_ACTION_65(&half, 1000, VECTOR_3D(-3.0f, 0.0f, 0.0f)));
    } else {
      half.push_action(SCRUM_ACTION_66(&half, 1000));
    }
    // The action is run directly, not through a whole step, so its place, heading and stepping can
    // be read before anything else moves him.
    half.close_action_window();
    half.run_current_action();
    // The cast is not checked at run time. It holds because each action pushed here is built on
    // the pack base, so another kind of action in this test would need that base too.
    const auto* pack = static_cast<const PACK_BASE_ACTION*>(half.current_action);
    if (!c.steps) {
      EXPECT_TRUE(half.current_action->is_done()) << c.name;
      EXPECT_EQ(half.kinematics.speed, 0.0f) << c.name;
      // An action that stops at once has no place to step to, so the checks below do not apply to
      // it.
      continue;
    }
    ASSERT_FALSE(half.current_action->is_done()) << c.name;
    EXPECT_LT(flat_distance(pack->place, scrum.body + c.place), 1e-4f) << c.name;
    // The two halves look at different things from their places: the winner's at the centre of the
    // scrum, the other at the ball.
    const VECTOR_3D& to = c.winner ? scrum.body : ball.body.position;
    EXPECT_NEAR(angle_difference(pack->place_heading, heading_between(pack->place, to)), 0.0f, 1e-4f)
        << c.name << ": he faces " << (c.winner ? "the scrum" : "the ball");
    EXPECT_GE(pack->stepping, 1) << c.name;
  }
}
