/*
 * Steps a match through the phases around its periods, from the match start to half time and its
 * rest, the second half and full time, and checks when each may end and what it leaves behind. To
 * skip the play in between, tests set the phase, clocks or flags directly and then let a touch or
 * try_end_period close the period. A decision is posted first and changes the phase on a later
 * tick, so a check often reads the live decision and then runs one more frame. Button presses are
 * fed in, and captions, events and cheers read back, through match_calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match_fixture.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "platform/backend.h"

namespace {

class PeriodPhases : public RoadTest {
 protected:
  // Raises the attached flag and the count together, as a team with one controller would have
  // them. Presses still come from match_calls.pressed.
  void make_human(TEAM& team) {
    team.controller_attached[0] = 1;
    team.controller_device[0] = 0;
    team.controller_count = 1;
  }
  // Time is up in open play and the ball goes into touch.
  void touch_after_time_up() {
    match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
    match.start_clock();
    // A half lasts 240 s here, so 241 is just past it and check_match_clock raises time up.
    match.half_clock.running_time = 241.0f;
    check_match_clock();
    ASSERT_TRUE(match.is_time_up());
    PLAYER* carrier = &teams[0].players[10];
    // By the time this returns the touch has already been turned into the end of the period:
    // callers find half time or full time as the live decision without running a frame.
    match.decision.post(DECISION_BALL_IN_TOUCH, carrier, nullptr, phase_by_id(PHASE_LINEOUT_SETUP),
                        VECTOR_3D(10.0f, 0.0f, 34.5f), match.get_match_time(), 20, 2);
  }
  // From the start through half time's rest into the second half's match start.
  void to_second_half() {
    // A failed ASSERT in a helper leaves only the helper, so a test calling this goes on even when
    // a step here fails. The 100 ms ticks, up to 400 of them, give 40 s of room for half time's 25
    // s.
    touch_after_time_up();
    ASSERT_GT(frames_until_phase_changes(16, 10), 0);
    ASSERT_GT(frames_until_phase_changes(100, 400), 0);
    ASSERT_EQ(match.current_phase_id(), PHASE_HALF_TIME_IDLE);
    ASSERT_TRUE(start_second_half());
  }
};

TEST_F(PeriodPhases, TheTableNamesEverySixtySixPhasesByTheirIds) {
  // Ids run from 1 to PHASE_COUNT inclusive; 0 and 67, just outside at either end, must give null.
  for (int32_t id = 1; id <= PHASE_COUNT; ++id) {
    ASSERT_NE(phase_by_id(id), nullptr) << id;
    EXPECT_EQ(phase_by_id(id)->id, id);
  }
  EXPECT_EQ(phase_by_id(0), nullptr);
  EXPECT_EQ(phase_by_id(67), nullptr);
  EXPECT_STREQ(phase_name(1), "kick_off_setup_phase");
  EXPECT_STREQ(phase_name(11), "open_play_phase");
  EXPECT_STREQ(phase_name(37), "scrum_setup_phase");
  EXPECT_STREQ(phase_name(62), "match_start_phase");
  EXPECT_STREQ(phase_name(66), "score_replay_phase");
}

TEST_F(PeriodPhases, MatchStartWaitsUntilStoppedTimePassesEightSecondsThenCallsTheKickOff) {
  start();
  int frames = frames_until_phase_changes(16, 1000);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
  // With 16 ms ticks, 500 of them make exactly 8 s, which is not yet past the limit, so the change
  // comes a tick or so later. The upper bound leaves room for about three ticks.
  EXPECT_GT(match.get_stopped_time(), 8.0f);
  EXPECT_LT(match.get_stopped_time(), 8.05f);
  EXPECT_EQ(match.decision.live.type, DECISION_KICK_OFF);
  // The match clock has not run yet, so the kick-off carries match time 0.
  EXPECT_EQ(match.decision.live.time, 0.0f);
  EXPECT_EQ(match.previous_phase_id, PHASE_MATCH_START);
  ASSERT_EQ(match_calls.captions.size(), 1u);
  std::string expected = std::string("Kick-off taken by ") + kick_state.kicker->squad_player->name;
  EXPECT_EQ(match_calls.captions[0], expected);
  EXPECT_EQ(kick_state.kicking_team, 0);
  EXPECT_EQ(kick_state.kicker, &teams[0].players[teams[0].get_kicker_slot()]);
}

TEST_F(PeriodPhases, WithTheRefereeOffTrainingStillLeavesTheMatchStart) {
  start(3);
  EXPECT_TRUE(match.is_referee_off());
  ASSERT_GT(frames_until_phase_changes(16, 1000), 0);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
}

TEST_F(PeriodPhases, AHumanButtonEndsTheMatchStartEarly) {
  start();
  make_human(teams[0]);
  frame(16);
  match_calls.pressed = 0x0f;  // the low buttons do not skip
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  match_calls.pressed = 0x100;
  frame(16);
  // Posted by the phase's next, the decision switches at the end of the following tick.
  match_calls.pressed = 0;
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
}

TEST_F(PeriodPhases, ATouchAfterTimeUpLeadsToHalfTimeAndItsRest) {
  start();
  touch_after_time_up();
  EXPECT_TRUE(match.is_half_time());
  EXPECT_FALSE(match.is_first_half());
  EXPECT_FALSE(match.is_clock_running());
  EXPECT_EQ(match.decision.live.type, DECISION_HALF_TIME);
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME);
  EXPECT_EQ(match_calls.captions.back(), "Half time");
  // The side that received the first kick-off kicks off the second half.
  EXPECT_EQ(kick_state.kicking_team, 1);
  // During half time only the rest is accepted.
  match.decision.post(DECISION_KNOCK_ON, nullptr, nullptr, phase_by_id(PHASE_OPEN_PLAY), VECTOR_3D(), 0, 0, 0);
  // The post was refused outright, not queued for later.
  EXPECT_FALSE(match.decision.is_pending());
  ASSERT_GT(frames_until_phase_changes(100, 400), 0);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME_IDLE);
  EXPECT_GT(match.get_stopped_time(), 25.0f);
  EXPECT_LT(match.get_stopped_time(), 25.2f);
  EXPECT_EQ(match_calls.menu_results, 0);
  // Two more seconds change nothing: the rest has no time limit that ends it here, and
  // start_second_half is what leaves it.
  for (int i = 0; i < 20; ++i) frame(100);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME_IDLE);
}

TEST_F(PeriodPhases, WithAHumanTeamHalfTimeEndsTheMatchScreenAndAPressCountsOnlyAfterTwoSeconds) {
  start();
  make_human(teams[1]);
  touch_after_time_up();
  frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_HALF_TIME);
  // Ten ticks of 100 ms bring the phase to about 1 s, so the press that follows is too early and
  // must be ignored. After the next ten the same button comes just past 2 s and counts.
  for (int i = 0; i < 10; ++i) frame(100);
  match_calls.pressed = 0x200;
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME);
  match_calls.pressed = 0;
  for (int i = 0; i < 10; ++i) frame(100);
  match_calls.pressed = 0x200;
  frame(16);
  match_calls.pressed = 0;
  // The press only posts the decision; this extra tick makes the switch.
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME_IDLE);
  EXPECT_EQ(match_calls.menu_results, 1);
}

TEST_F(PeriodPhases, ACarrierDropsTheBallBeforeTheHalfTimeDecision) {
  start();
  touch_after_time_up();
  frame(16);
  ball.release(teams[0].players[3]);
  // Confirms that the ball really has a carrier at this point, without which the final check would
  // prove nothing.
  ASSERT_TRUE(ball.has_carrier());
  frames_until_phase_changes(100, 400);
  EXPECT_EQ(match.current_phase_id(), PHASE_HALF_TIME_IDLE);
  EXPECT_FALSE(ball.has_carrier());
}

TEST_F(PeriodPhases, TheHalfEndsOnlyAtATouchOnceRunningTimePassesLengthPlusAddedTime) {
  start();
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  match.start_clock();
  match.add_added_time(10.0f);
  // 245 s is beyond the 240 s length, so time is up, but short of 240 + 10 = 250 s with the added
  // time, so the half may not end yet. Exactly 250 s is enough.
  match.half_clock.running_time = 245.0f;
  check_match_clock();
  EXPECT_TRUE(match.is_time_up());
  try_end_period();
  EXPECT_FALSE(match.is_half_time());
  match.half_clock.running_time = 250.0f;
  try_end_period();
  EXPECT_TRUE(match.is_half_time());
  EXPECT_EQ(phase_id_of(match.decision.live.next_phase), PHASE_HALF_TIME);
}

TEST_F(PeriodPhases, FromTheHalfTimeRestTheEndsChangeAndTheFirstReceiversKickOffTheSecondHalf) {
  start(4, 1);
  // A refused call must also leave the phase alone, which the next line checks.
  EXPECT_FALSE(start_second_half()) << "only from half time's rest";
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  ASSERT_EQ(teams[1].side, 0);
  to_second_half();
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  EXPECT_EQ(match.previous_phase_id, PHASE_HALF_TIME_IDLE);
  EXPECT_TRUE(match.is_second_half());
  EXPECT_FALSE(match.is_first_half());
  EXPECT_FALSE(match.is_half_time());
  EXPECT_FALSE(match.is_time_up());
  EXPECT_FALSE(match.decision.is_pending());
  EXPECT_EQ(match.get_match_time(), 0.0f);
  EXPECT_EQ(match.get_stopped_time(), 0.0f);
  EXPECT_EQ(teams[0].side, 0);
  EXPECT_EQ(teams[1].side, 1);
  for (const TEAM& team : teams) {
    // Each player keeps his own copy of the side, so changing ends has to update it along with the
    // team's.
    for (const PLAYER& player : team.players) EXPECT_EQ(player.side, team.side);
  }
  EXPECT_FALSE(start_second_half()) << "a second half starts once";
  // The side that received the first kick-off (team 1 here, team 0 kicking off) kicks off.
  EXPECT_EQ(kick_state.kicking_team, 1);
  EXPECT_EQ(kick_state.kicker, &teams[1].players[teams[1].get_kicker_slot()]);
  ASSERT_GT(frames_until_phase_changes(16, 1000), 0);
  EXPECT_EQ(match.current_phase_id(), PHASE_KICK_OFF_SETUP);
  EXPECT_EQ(match.decision.live.type, DECISION_KICK_OFF);
  EXPECT_EQ(kick_state.kicking_team, 1);
  // Elapsed time counts on from the first half's length.
  match.start_clock();
  match.half_clock.running_time = 61.5f;
  // 240 s of first half plus 61.5 s gives 301.5 s; of the 480 s in both halves, 178.5 s are left.
  EXPECT_FLOAT_EQ(match.get_elapsed_match_time(), 301.5f);
  EXPECT_FLOAT_EQ(match.get_time_left_in_match(), 178.5f);
}

TEST_F(PeriodPhases, TheMatchScreenEndingOnHalfTimesLastTickStillStartsTheSecondHalf) {
  start();
  touch_after_time_up();
  frame(16);
  ASSERT_EQ(match.current_phase_id(), PHASE_HALF_TIME);
  EXPECT_FALSE(start_second_half()) << "half time is still running";
  // Puts the stopped clock past half time's 25 s, so the next tick posts the rest without
  // switching to it. start_second_half must accept this in-between state too.
  match.clock.stopped_time = 30.0f;
  frame(16);  // half time's next posts the rest
  ASSERT_TRUE(match.decision.is_pending());
  ASSERT_TRUE(start_second_half());
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  EXPECT_FALSE(match.decision.is_pending());
  // The pending rest has to be dropped, not just overtaken: if it were still live, this tick would
  // pull the match back into half time's rest.
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
}

TEST_F(PeriodPhases, ATouchAfterTimeUpInTheSecondHalfIsFullTimeAndNothingIsPostedAfter) {
  start();
  to_second_half();
  // These flags and the stopped time are set beforehand so that the checks below can show full
  // time clearing them. The events are emptied so that only those of the final touch are counted.
  teams[0].substitution_pending = 1;
  teams[1].injury_pending = 1;
  match.clock.stopped_time = 5.0f;
  match_calls.events.clear();
  touch_after_time_up();
  EXPECT_TRUE(match.is_full_time());
  EXPECT_FALSE(match.is_second_half());
  EXPECT_FALSE(match.is_time_up());
  EXPECT_FALSE(match.is_clock_running());
  EXPECT_FALSE(match.is_half_time());
  EXPECT_EQ(match.get_stopped_time(), 0.0f);
  EXPECT_EQ(match.get_elapsed_match_time(), 0.0f);
  EXPECT_FALSE(teams[0].is_substitution_pending());
  EXPECT_FALSE(teams[1].is_injury_replacement_pending());
  EXPECT_EQ(match.decision.live.type, DECISION_FULL_TIME);
  EXPECT_EQ(std::count(match_calls.events.begin(), match_calls.events.end(), 48), 1);
  EXPECT_EQ(match_calls.end_of_period_cheers, 0) << "no human team leads";
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_FULL_TIME_IDLE);
  EXPECT_EQ(match.previous_phase_id, PHASE_OPEN_PLAY);
  match.decision.post(DECISION_KNOCK_ON, nullptr, nullptr, phase_by_id(PHASE_SCRUM_SETUP), VECTOR_3D(), 0, 0, 0);
  // Even the rest, which half time itself accepts, is refused once full time is reached.
  match.decision.post(DECISION_HALF_TIME, nullptr, nullptr, &half_time_idle_phase, VECTOR_3D(), 0, 0, 0);
  EXPECT_FALSE(match.decision.is_pending());
  EXPECT_FALSE(start_second_half());
  for (int i = 0; i < 20; ++i) frame(100);
  EXPECT_EQ(match.current_phase_id(), PHASE_FULL_TIME_IDLE);
  // Full time is never followed by a half time.
  match.half_clock.running_time = 500.0f;
  check_match_clock();
  try_end_period();
  EXPECT_TRUE(match.is_full_time());
  EXPECT_FALSE(match.is_half_time());
}

struct FULL_TIME_SOUND_CASE {
  const char* what;
  int32_t game_mode;
  int32_t score_0;
  int32_t score_1;
  bool human_0;
  bool human_1;
  int cheers;
  int events;
};

// The cheer needs a human team that is ahead. The event is left out in a single case, a level
// score in mode 6 with a human team: 7-7 gives 0 events there, but 1 in mode 4 or between computer
// teams.
TEST_F(PeriodPhases, TheFullTimeCheerIsForALeadingHumanTeamAndALevelCupTieIsNotCalled) {
  const FULL_TIME_SOUND_CASE cases[] = {
      {"computer teams", 4, 10, 3, false, false, 0, 1},
      {"human team 0 leads", 4, 10, 3, true, false, 1, 1},
      {"human team 1 trails", 4, 10, 3, false, true, 0, 1},
      {"human team 1 leads", 6, 0, 7, false, true, 1, 1},
      {"level, human, mode 6", 6, 7, 7, true, false, 0, 0},
      {"level, computers, mode 6", 6, 7, 7, false, false, 0, 1},
      {"level, human, mode 4", 4, 7, 7, true, false, 0, 1},
  };
  for (const FULL_TIME_SOUND_CASE& c : cases) {
    // The framework runs these once per test, so they are called by hand to give every row a fresh
    // match and counters that start from nothing. The last SetUp is matched by the framework's own
    // TearDown.
    TearDown();
    SetUp();
    start(c.game_mode);
    // Puts the match straight into a second half with time up, so no row has to play through the
    // first.
    match.flags &= ~(MATCH_FLAG_FIRST_HALF | MATCH_FLAG_SECOND_HALF);
    match.flags |= MATCH_FLAG_SECOND_HALF | MATCH_FLAG_TIME_UP;
    match.half_clock.running_time = 250.0f;
    record_word(record_, 0, STAT_SCORE) = c.score_0;
    record_word(record_, 1, STAT_SCORE) = c.score_1;
    if (c.human_0) make_human(teams[0]);
    if (c.human_1) make_human(teams[1]);
    try_end_period();
    EXPECT_TRUE(match.is_full_time()) << c.what;
    EXPECT_EQ(match_calls.end_of_period_cheers, c.cheers) << c.what;
    EXPECT_EQ(std::count(match_calls.events.begin(), match_calls.events.end(), 48), c.events) << c.what;
  }
}

struct MAY_END_CASE {
  const char* what;
  bool clock_running;
  bool human_team;
  bool human_other;
  uint32_t pressed;
  bool option;
  bool all_arrived;
  float time;  // on the running clock or the stopped one
  bool expected;
};

// A high button from a human on either team ends the phase at once, and so does every player
// having arrived, provided the option is passed. The deadline ends it too, except while the clock
// is stopped and a human team is playing: that row stays false at 11 s against a deadline of 10.
TEST_F(PeriodPhases, MayEndByButtonSettlingOrDeadline) {
  start();
  const MAY_END_CASE cases[] = {
      {"computer, stopped, before", false, false, false, 0, false, true, 9.0f, false},
      {"computer, stopped, after", false, false, false, 0, false, false, 11.0f, true},
      {"human, stopped, after", false, true, false, 0, false, false, 11.0f, false},
      {"human, stopped, high button", false, true, false, 0x100, false, false, 1.0f, true},
      {"human, stopped, low buttons", false, true, false, 0x0f, false, false, 1.0f, false},
      {"human, stopped, all settled", false, true, false, 0, true, true, 1.0f, true},
      {"other human presses", false, false, true, 0x8000, false, false, 1.0f, true},
      {"running, after", true, true, false, 0, false, false, 11.0f, true},
      {"running, before", true, false, false, 0, false, false, 9.0f, false},
      {"running, settled", true, false, false, 0, true, true, 9.0f, true},
  };
  MATCH_PHASE* phase = phase_by_id(PHASE_HALF_TIME);
  for (const MAY_END_CASE& c : cases) {
    match.flags &= ~MATCH_FLAG_CLOCK_RUNNING;
    if (c.clock_running) match.start_clock();
    // Only the clock the row is about holds the time and the other is zeroed, so a deadline
    // measured on the wrong clock would give the wrong answer.
    match.half_clock.running_time = c.clock_running ? c.time : 0.0f;
    match.clock.stopped_time = c.clock_running ? 0.0f : c.time;
    phase->deadline = 10.0f;
    for (TEAM& team : teams) {
      team.controller_attached[0] = 0;
      team.controller_count = 0;
      for (PLAYER& player : team.players) {
        // Bit 0x200 is what marks a player as arrived in these rows. It is set or cleared for
        // everyone each time, because all rows share one match.
        player.motion_flags = c.all_arrived ? (player.motion_flags | 0x200u) : (player.motion_flags & ~0x200u);
      }
    }
    if (c.human_team) make_human(teams[0]);
    if (c.human_other) make_human(teams[1]);
    match_calls.pressed = c.pressed;
    EXPECT_EQ(phase->may_end(0, c.option), c.expected) << c.what;
  }
}

}  // namespace
