// Scrums: the set-up's length, the engage's wait for the scrum camera and the put-in after it, the
// reset that keeps the camera, the hookers' strike and who wins the ball, the wheel, the back row's
// play from near the line, and a whole scrum from set-up to open play with its statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actions/scrum_actions.h"
#include "match_fixture.h"
#include "match_flow/contest_state.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_flow/scrum_phases.h"
#include "match_flow/set_piece_state.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"

namespace {

constexpr float PI = 3.1415927f;

// The scrum camera: ready from this match time on (never when negative); each request counted.
float camera_ready_from = 0.0f;
int scrum_camera_requests = 0;
// Phase ids in the order the watcher reports them. The list is filled from `begin` on and emptied
// by `SetUp`, so a test sees the phases of its own match and none from the match start itself.
std::vector<int32_t> entered;

// The members are plain function pointers, so the lambdas can't capture; that is why the camera's
// state and the request count live in globals. Mode 5 is the one counted as a scrum camera
// request.
const MATCH_SCENE_SEAM scrum_scene = [] {
  MATCH_SCENE_SEAM t{};
  t.request_camera_mode = [](int32_t mode) { scrum_camera_requests += mode == 5 ? 1 : 0; };
  t.is_scrum_camera_ready = [] {
    // Worked out afresh at each call, so a test can move the ready time while the match runs. With
    // 0 the camera is ready at once, with -1 it stays unready, and with 1000 it is unready until
    // match time 1000.
    return camera_ready_from >= 0.0f && match.get_match_time() >= camera_ready_from ? int32_t{1} : int32_t{0};
  };
  return t;
}();

const MATCH_WATCHER entry_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { entered.push_back(phase.id); },
    nullptr,
    nullptr,
};

class ScrumTest : public RoadTest {
 protected:
  // The globals are reset here because one process runs all the tests, and a request count or
  // ready time left from an earlier test would spoil the exact counts below.
  void SetUp() override {
    RoadTest::SetUp();
    install_match_play();
    install_scene_seam(&scrum_scene);
    camera_ready_from = 0.0f;
    scrum_camera_requests = 0;
    entered.clear();
  }
  // The watcher goes first, since one test's watcher writes into a vector local to its body that
  // no longer exists here. The scrum state is global and would otherwise carry `engaged` and the
  // statistics into the next test.
  void TearDown() override {
    match.watcher = nullptr;
    scrum_state = SCRUM_STATE();
    remove_match_play();
    RoadTest::TearDown();
  }
  // Mode 4 plays with the referee, mode 3 without him. The watcher is attached after `start`, so
  // the phases entered while starting stay out of `entered`.
  void begin(int32_t game_mode = 4) {
    start(game_mode, 0, 600.0f);
    match.start_clock();
    match.watcher = &entry_watcher;
  }
  // The scrum as a decision to the put-in team at the mark would start it.
  void enter_scrum(int32_t put_in, const VECTOR_3D& mark) {
    match.decision.live.team = put_in;
    match.decision.live.mark = mark;
    // The time-wasting clock counts from this stamp, so a stale value would bring the free kick
    // too early.
    match.decision.live.time = match.get_match_time();
    // The phase is entered by hand, not through a transition, so the current phase has to be set
    // as well for the following frames to run it.
    match.current_phase = &scrum_setup_phase;
    scrum_setup_phase.enter();
  }
  // Frames of 16 ms until the phase is left or the limit passes; the match time then.
  float run_until_left(int32_t phase, int limit = 2000) {
    // The default limit of 2000 frames is 32 seconds. The returned time doesn't show whether the
    // phase was left or the limit passed, so callers that depend on it check the phase id
    // afterwards.
    for (int i = 0; i < limit && match.current_phase_id() == phase; ++i) frame(16);
    return match.get_match_time();
  }
};

TEST_F(ScrumTest, TheSetUpLastsThreeSecondsUnlessTheRefereeIsOff) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  const float start = match.get_match_time();
  const float left = run_until_left(PHASE_SCRUM_SETUP);
  EXPECT_GE(left - start, 3.0f);
  // The extra 0.1 s leaves room for about six 16 ms frames, so the test doesn't depend on how the
  // frames fall around the third second.
  EXPECT_LT(left - start, 3.1f);
  // The loop stops on the first frame outside the set-up, and by then the engage is already
  // current: the bind is entered and left within that same frame.
  EXPECT_EQ(match.current_phase_id(), PHASE_SCRUM_ENGAGE) << "the bind lasts one tick";
  EXPECT_EQ(scrum_state.engaged, 1) << "engaged from the set-up on";
  EXPECT_EQ(scrum_state.scrums_awarded[0], 1);
  EXPECT_EQ(scrum_camera_requests, 1);
}

TEST_F(ScrumTest, WithTheRefereeOffTheSetUpEndsOnceBothPlaysAreChosen) {
  begin(3);
  enter_scrum(1, VECTOR_3D(-10.0f, 0.0f, 0.0f));
  // One frame is 16 ms against the three seconds of the refereed set-up, so leaving after it
  // proves that no fixed time is waited for.
  frame(16);
  EXPECT_NE(match.current_phase_id(), PHASE_SCRUM_SETUP);
}

TEST_F(ScrumTest, TheComputersPutInComesOneAndAHalfToTwoAndAHalfSecondsAfterTheCameraIsReady) {
  begin();
  // Far beyond the set-up and the bind, so the camera is surely unready when the engage begins and
  // the countdown can't have started.
  camera_ready_from = 1000.0f;
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  run_until_left(PHASE_SCRUM_SETUP);
  // Returns at once when the bind has already passed, as it does when it lasts a single tick.
  run_until_left(PHASE_SCRUM_BIND);
  ASSERT_EQ(match.current_phase_id(), PHASE_SCRUM_ENGAGE);
  // Ready one second into the engage.
  camera_ready_from = match.get_match_time() + 1.0f;
  const float ready = camera_ready_from;
  const float left = run_until_left(PHASE_SCRUM_ENGAGE);
  ASSERT_EQ(match.current_phase_id(), PHASE_SCRUM_FEED);
  const PLAYER& feeder = teams[0].players[SCRUM_HALF_SLOT];
  // The scrum-half must have let go of the ball before the feed phase begins.
  EXPECT_NE(ball.get_holder(), &feeder);
  EXPECT_GE(left - ready, 1.5f);
  // The countdown ends at most 2.5 s after the camera is ready, and up to 1.5 s more goes on the
  // clip and the flight, so the phase must be left within 4 s.
  EXPECT_LT(left - ready, 2.5f + 1.5f) << "the put-in's clip and flight follow the countdown";
  EXPECT_GE(scrum_engage_phase.engage_delay, 1.5f);
  // The delay's range includes 1.5 and excludes 2.5.
  EXPECT_LT(scrum_engage_phase.engage_delay, 2.5f);
}

TEST_F(ScrumTest, AnAlreadyReadyCameraCountsFromTheEngagesStartNotFromAnOldTimer) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  // An earlier scrum's countdown long past.
  set_contest_timer(1, -100.0f);
  run_until_left(PHASE_SCRUM_SETUP);
  run_until_left(PHASE_SCRUM_BIND);
  ASSERT_EQ(match.current_phase_id(), PHASE_SCRUM_ENGAGE);
  const float engage_start = match.get_match_time();
  frame(16);
  frame(16);
  // Two frames are 32 ms, far short of the shortest countdown of 1.5 s.
  EXPECT_EQ(ball.get_holder(), &teams[0].players[SCRUM_HALF_SLOT]) << "no put-in at once";
  const PLAYER_ACTION* action = teams[0].players[SCRUM_HALF_SLOT].current_action;
  ASSERT_NE(action, nullptr);
  // The put-in's clip must not have begun either: the ball stays in the scrum-half's hands for
  // part of that clip, so holding it is not proof enough.
  EXPECT_NE(action->kind, SCRUM_ACTION_59_KIND);
  const float left = run_until_left(PHASE_SCRUM_ENGAGE);
  EXPECT_GE(left - engage_start, 1.5f);
}

// The second entry finds `engaged` still set and records that in `was_engaged`, which is what
// keeps the engage from asking for the camera again. The put-in passes to team 1 in the reset, so
// each team ends with one award.
TEST_F(ScrumTest, AResetWhileEngagedBindsAgainAndKeepsTheCamera) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  run_until_left(PHASE_SCRUM_SETUP);
  ASSERT_EQ(scrum_camera_requests, 1);
  // The referee resets it.
  enter_scrum(1, VECTOR_3D(10.0f, 0.0f, 5.0f));
  EXPECT_EQ(scrum_state.was_engaged, 1);
  frame(16);
  // Each forward crouches in his place's bind stance again.
  for (int32_t s = 0; s < 8; ++s) {
    // The stances are consecutive animations in slot order: slot 0 takes the first and slot 7 the
    // first plus 7. Reordering either side breaks the match.
    EXPECT_EQ(teams[1].players[s].anim_state.get_anim(), SCRUM_FORWARD_STANCE_FIRST + s) << "forward " << s;
  }
  run_until_left(PHASE_SCRUM_SETUP);
  run_until_left(PHASE_SCRUM_BIND);
  EXPECT_EQ(scrum_camera_requests, 1) << "no second request";
  EXPECT_EQ(scrum_state.scrums_awarded[0], 1);
  EXPECT_EQ(scrum_state.scrums_awarded[1], 1) << "a reset counts as an award";
}

// The pad bits that make the put-in control hold for the device, held and newly pressed.
uint16_t put_in_bits(int32_t device) {
  // A reference to the live snapshot that the controls read, so each trial bit overwrites the
  // pad's real state.
  CONTROLLER_SNAPSHOT& s = controller_snapshots[device];
  for (int bit = 0; bit < 16; ++bit) {
    // Set as both held and newly pressed, so the bit is found whichever of the two the control
    // tests.
    s.held = s.new_presses = static_cast<uint16_t>(1u << bit);
    const bool put_in = test_control_action(&device, GAME_ACTION_CONTEST_33);
    // A bit that also counts as left or right is passed over, as it would mix a push into the
    // put-in.
    const bool push = test_control_action(&device, GAME_ACTION_LEFT) || test_control_action(&device, GAME_ACTION_RIGHT);
    // Cleared before the return, so the caller starts with a neutral pad whichever bit is found.
    s.held = s.new_presses = 0;
    if (put_in && !push) return static_cast<uint16_t>(1u << bit);
  }
  return 0;
}

TEST_F(ScrumTest, APersonsPutInIsRefusedUntilTheCameraIsReady) {
  const int32_t device = 0;
  teams[0].attach_controller(device, 36);
  begin();
  camera_ready_from = -1.0f;
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  // Covers the set-up and the bind in one loop, up to 16 seconds of frames.
  for (int i = 0; i < 1000 && match.current_phase_id() != PHASE_SCRUM_ENGAGE; ++i) frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_SCRUM_ENGAGE);
  const uint16_t bits = put_in_bits(device);
  ASSERT_NE(bits, 0);
  const PLAYER& feeder = teams[0].players[SCRUM_HALF_SLOT];
  // Nearly a second of pressing, 60 frames of 16 ms. The bits are written again before each frame
  // so that every frame sees a new press.
  for (int i = 0; i < 60; ++i) {
    controller_snapshots[device].held = controller_snapshots[device].new_presses = bits;
    frame(16);
  }
  EXPECT_EQ(match.current_phase_id(), PHASE_SCRUM_ENGAGE);
  EXPECT_EQ(ball.get_holder(), &feeder) << "refused while the camera films its opening shot";
  camera_ready_from = 0.0f;
  // One frame passes with the camera ready before the press that should count.
  frame(16);
  controller_snapshots[device].held = controller_snapshots[device].new_presses = bits;
  frame(16);
  controller_snapshots[device].held = controller_snapshots[device].new_presses = 0;
  ASSERT_NE(feeder.current_action, nullptr);
  EXPECT_EQ(feeder.current_action->kind, SCRUM_ACTION_59_KIND) << "put in once it is ready";
}

TEST_F(ScrumTest, ACameraNeverReadyHoldsThePutInUntilTheRefereeCallsTimeWasting) {
  begin();
  camera_ready_from = -1.0f;
  std::vector<DECISION_RECORD> decisions;
  // The watcher's callbacks can't capture, so they reach the test's vector through this static
  // pointer. It must be set before any decision is reported, and it is of no use once the test
  // body returns.
  static std::vector<DECISION_RECORD>* seen = nullptr;
  seen = &decisions;
  static const MATCH_WATCHER watcher = {
      [](const MATCH_PHASE& phase, int32_t) { entered.push_back(phase.id); },
      [](const DECISION_RECORD& d) { seen->push_back(d); },
      nullptr,
  };
  match.watcher = &watcher;
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  const float awarded = match.get_match_time();
  const float added = match.get_added_time();
  // 3000 frames are 48 seconds, well past the 30 at which the call is due, so a missing decision
  // fails the size check instead of looping on.
  for (int i = 0; i < 3000 && decisions.empty(); ++i) frame(16);
  ASSERT_EQ(decisions.size(), 1u);
  EXPECT_EQ(decisions[0].type, DECISION_TIME_WASTING);
  EXPECT_EQ(phase_id_of(decisions[0].next_phase), PHASE_FREE_KICK_AWARD);
  // The 30 seconds run from the award, so they include the set-up's three and not just the wait in
  // the engage.
  EXPECT_GE(match.get_match_time() - awarded, 30.0f);
  EXPECT_LT(match.get_match_time() - awarded, 30.1f);
  // The time the put-in team wasted is given back: ten seconds are added to the half.
  EXPECT_FLOAT_EQ(match.get_added_time(), added + 10.0f);
  EXPECT_EQ(scrum_state.engaged, 0) << "the scrum is broken up";
  EXPECT_EQ(ball.get_holder(), &teams[0].players[SCRUM_HALF_SLOT]) << "never put in";
}

TEST_F(ScrumTest, AfterABallInTouchFromAScrumTheNextScrumAsksForTheCameraAgain) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  run_until_left(PHASE_SCRUM_SETUP);
  ASSERT_EQ(scrum_camera_requests, 1);
  // The zone is forced and the law called directly, so the test needs no real ball flight to the
  // line.
  ball.zone = ZONE_TOUCH;
  match.laws.check_scrum_faults();
  EXPECT_EQ(scrum_state.engaged, 0);
  EXPECT_EQ(contest_state.active, 0);
  // The touch has posted its own decision, which must go before the next scrum fills in the live
  // one.
  match.decision.clear();
  enter_scrum(1, VECTOR_3D(-20.0f, 0.0f, 10.0f));
  // The difference from a reset: the touch cleared `engaged`, so this set-up starts as a new scrum
  // and the camera is asked for a second time.
  EXPECT_EQ(scrum_state.was_engaged, 0);
  run_until_left(PHASE_SCRUM_SETUP);
  run_until_left(PHASE_SCRUM_BIND);
  EXPECT_EQ(scrum_camera_requests, 2);
}

TEST(ScrumFeed, TheHookersWinOnlyClearOfEachOtherByStrikingOrWithTheBallPastThem) {
  struct CASE {
    const char* what;
    // Signed: a negative value means the ball is nearer team 0's hooker, a positive one nearer
    // team 1's. Within 0.2 m, the limit itself included, nobody wins.
    float diff;
    uint8_t struck0;
    uint8_t struck1;
    bool past0;
    bool past1;
    // The winning team's index, or -1 while the ball is still to be won.
    int32_t winner;
  };
  // A strike counts only for the team the sign favours: at 0.3 with team 0 alone having struck,
  // the sign points to team 1, who hasn't, so there is no winner. With no strike at all, the ball
  // being past a hooker decides, and even that fails at 0.1.
  const CASE cases[] = {
      {"both struck, within 0.2 m", 0.15f, 1, 1, false, false, -1},
      {"both struck, within 0.2 m the other way", -0.2f, 1, 1, false, false, -1},
      {"team 0 struck and nearer", -0.3f, 1, 0, false, false, 0},
      {"team 1 struck and nearer", 0.3f, 0, 1, false, false, 1},
      {"team 0 struck but farther", 0.3f, 1, 0, false, false, -1},
      {"nobody struck, the ball past team 1's hooker", 0.5f, 0, 0, false, true, 1},
      {"nobody struck, the ball past team 0's hooker", -0.5f, 0, 0, true, false, 0},
      {"the ball past a hooker but within 0.2 m", 0.1f, 0, 0, true, false, -1},
  };
  for (const CASE& c : cases) {
    const uint8_t struck[2] = {c.struck0, c.struck1};
    const bool past[2] = {c.past0, c.past1};
    EXPECT_EQ(scrum_feed_winner(c.diff, struck, past), c.winner) << c.what;
  }
}

// All four combinations: the sign is +1 for true with 0 and for false with 1, and changing either
// argument alone flips it.
TEST(ScrumFeed, TheFeedSignFollowsTheHeadAndTheOpponentsSide) {
  EXPECT_EQ(scrum_feed_sign(true, 0), 1);
  EXPECT_EQ(scrum_feed_sign(false, 1), 1);
  EXPECT_EQ(scrum_feed_sign(true, 1), -1);
  EXPECT_EQ(scrum_feed_sign(false, 0), -1);
}

// The first argument is the signed speed along x, the second the distance to the line. The two
// interact: 0.5 at 30 m is slow enough to play the ball, while 1.45 at 0.5 m keeps the push going
// because the line is close. On the line itself even a speed of 2 plays.
TEST(ScrumBackRow, NearTheLineOrDrivenBackTheWinnerPlaysAndAStillPushIsNoSpeed) {
  EXPECT_TRUE(scrum_back_row_plays(0.0f, 0.05f)) << "0.05 m from the line";
  EXPECT_TRUE(scrum_back_row_plays(2.0f, 0.0f)) << "on the line";
  EXPECT_TRUE(scrum_back_row_plays(0.0f, 30.0f)) << "still, far out";
  EXPECT_FALSE(scrum_back_row_plays(2.0f, 30.0f)) << "driving on fast toward +x: keep pushing";
  EXPECT_TRUE(scrum_back_row_plays(-0.5f, 30.0f)) << "moving toward -x";
  EXPECT_TRUE(scrum_back_row_plays(0.5f, 30.0f)) << "driving on slowly";
  EXPECT_FALSE(scrum_back_row_plays(1.45f, 0.5f)) << "slowly, but close enough to the line to drive on";
  // Zero elapsed time yields zero instead of a division by zero; otherwise the speed is distance
  // over time, 0.4 / 0.5 = 0.8.
  EXPECT_EQ(scrum_back_row_speed(0.4f, 0.0f), 0.0f) << "no time since the phase began";
  EXPECT_FLOAT_EQ(scrum_back_row_speed(0.4f, 0.5f), 0.8f);
}

TEST(ScrumWheel, TheTargetsByWinnerSideHeadAndTheOtherTeams) {
  // An eighth of a turn; the expected targets are all multiples of it.
  const float q = PI / 4.0f;
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(0, false, true), q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(0, false, false), 2.0f * q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(0, true, true), -2.0f * q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(0, true, false), -q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(1, false, true), -2.0f * q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(1, false, false), -3.0f * q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(1, true, true), 3.0f * q);
  EXPECT_FLOAT_EQ(scrum_winner_wheel_target(1, true, false), 2.0f * q);
  EXPECT_FLOAT_EQ(scrum_other_wheel_target(0, true), q);
  EXPECT_FLOAT_EQ(scrum_other_wheel_target(0, false), -q);
  // The other team's targets for 1 are those for 0 turned by half a circle and wrapped: q + 4q =
  // 5q, which is -3q.
  EXPECT_FLOAT_EQ(scrum_other_wheel_target(1, true), -3.0f * q);
  EXPECT_FLOAT_EQ(scrum_other_wheel_target(1, false), 3.0f * q);
  EXPECT_TRUE(scrum_turned_toward(0, 0.5f));
  EXPECT_FALSE(scrum_turned_toward(0, 1.0f));
  // For 1 the heading is measured around half a turn, across the wrap: -3.0 is about 0.14 rad from
  // it, while 2.0 is about 1.14 away.
  EXPECT_TRUE(scrum_turned_toward(1, -3.0f));
  EXPECT_FALSE(scrum_turned_toward(1, 2.0f));
}

TEST_F(ScrumTest, AStrongHookerStrikesAtOnceAfterTheFeedsMinimum) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  // Slot 1 is the hooker. Full awareness leaves no extra delay, so both timers can be checked
  // exactly; no frame runs in between, so `t` stays the present time.
  for (TEAM& team : teams) team.players[1].attributes.awareness = 1.0f;
  const float t = match.get_match_time();
  scrum_feed_phase.enter();
  EXPECT_NEAR(contest_state.timers[3], t + 0.2f, 1e-4f) << "the put-in team's hooker";
  EXPECT_NEAR(contest_state.timers[2], t + 0.4f, 1e-4f) << "the other hooker";
  for (TEAM& team : teams) team.players[1].attributes.awareness = 0.3f;
  // The largest extra delay is 1 - 0.3 = 0.7 s. The phase is entered twenty times because a single
  // entry might fall under the bound by chance.
  for (int i = 0; i < 20; ++i) {
    scrum_feed_phase.enter();
    EXPECT_LE(contest_state.timers[3], t + 0.2f + 0.7f + 1e-4f);
    EXPECT_LE(contest_state.timers[2], t + 0.4f + 0.7f + 1e-4f);
  }
}

TEST_F(ScrumTest, AWheelPastAQuarterTurnMarksTheTeamThatDroveIt) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  CONTEST_STATE& c = contest_state;
  // Set by hand and crosswise, team 1 for a positive turn and team 0 for a negative one, so a
  // check that simply used the team index would fail.
  c.wheel_team_pos = &teams[1];
  c.wheel_team_neg = &teams[0];
  c.push_body.heading = c.start_heading + 95.0f * PI / 180.0f;
  scrum_feed_phase.check_scrum_wheel();
  EXPECT_EQ(scrum_state.turned[1], 1);
  EXPECT_EQ(scrum_state.turned[0], 0);
  // Each check rewrites both flags: the opposite turn marks team 0 and also clears team 1's mark,
  // and at 80 degrees neither is left.
  c.push_body.heading = c.start_heading - 95.0f * PI / 180.0f;
  scrum_feed_phase.check_scrum_wheel();
  EXPECT_EQ(scrum_state.turned[0], 1);
  EXPECT_EQ(scrum_state.turned[1], 0);
  c.push_body.heading = c.start_heading + 80.0f * PI / 180.0f;
  scrum_feed_phase.check_scrum_wheel();
  EXPECT_EQ(scrum_state.turned[0] + scrum_state.turned[1], 0);
}

TEST_F(ScrumTest, TheReleaseCountsTheWinnersWordsAndTheMetresBySide) {
  // Team 0 has the put-in both times, so a win by team 1 is the one against the head.
  for (int32_t winner : {0, 1}) {
    begin();
    enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
    CONTEST_STATE& c = contest_state;
    c.team = &teams[winner];
    c.opponent = teams[winner].opponents;
    // The scrum moved 2 m toward +x.
    c.push_body.position.x = c.mark.x + 2.0f;
    scrum_release_phase.enter();
    scrum_release_phase.update();
    EXPECT_EQ(scrum_state.engaged, 0);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(scrum_state.scrums_won[winner], 1);
    EXPECT_EQ(record_word(record_, winner, 14), 1);
    EXPECT_EQ(record_word(record_, winner, 15), winner == 0 ? 0 : 1) << "against the head";
    EXPECT_EQ(record_word(record_, 1 - winner, 14), 0);
    for (int32_t i = 0; i < 2; ++i) {
      // The gain is counted in each team's own direction: the same 2 m toward +x is +2 for the
      // team on side 0 and -2 for the other.
      EXPECT_FLOAT_EQ(scrum_state.metres_gained[i], teams[i].side == 0 ? 2.0f : -2.0f) << "team " << i;
    }
    float gain = 0.0f;
    int32_t put_ins = 0;
    int32_t won = 0;
    get_scrum_stats(winner, gain, put_ins, won);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(scrum_release_phase.next(), phase_by_id(PHASE_OPEN_PLAY));
    end_match();
    match = MATCH();
    // The record belongs to the fixture and outlives the match, so without this the second round
    // would start from the first round's counts.
    for (int32_t& w : record_) w = 0;
  }
}

TEST_F(ScrumTest, AComputerScrumPlaysThroughToOpenPlay) {
  begin();
  enter_scrum(0, VECTOR_3D(10.0f, 0.0f, 5.0f));
  for (int i = 0; i < 3000 && match.current_phase_id() != PHASE_OPEN_PLAY; ++i) frame(16);
  const std::vector<int32_t> road = {PHASE_SCRUM_BIND, PHASE_SCRUM_ENGAGE, PHASE_SCRUM_FEED, PHASE_SCRUM_HOOK,
                                     PHASE_SCRUM_BACK_ROW, PHASE_SCRUM_RELEASE, PHASE_OPEN_PLAY};
  std::vector<int32_t> seen;
  for (int32_t id : entered) {
    // Drops phases numbered below the bind, apart from open play, so the comparison sees just the
    // scrum's own road.
    if (id >= PHASE_SCRUM_BIND || id == PHASE_OPEN_PLAY) seen.push_back(id);
  }
  ASSERT_GE(seen.size(), road.size());
  // Compares the beginning alone, as more phases may have been reported than the road holds. The
  // size check above keeps the end iterator within the vector.
  EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.begin() + static_cast<long>(road.size())), road);
  EXPECT_EQ(scrum_state.engaged, 0);
  // Either team may win the ball, so the sums are checked: exactly one win, in the scrum state and
  // in the match record alike.
  EXPECT_EQ(scrum_state.scrums_won[0] + scrum_state.scrums_won[1], 1);
  EXPECT_EQ(record_word(record_, 0, 14) + record_word(record_, 1, 14), 1);
}

}  // namespace
