/*
 * Checks how a frame of real milliseconds becomes match ticks: how the clocks advance, which
 * neighbours are called and in what order, and when a phase switch takes effect. Most tests call
 * start(), put the match in the state they need, push time through frame() and then read the match
 * clocks or the names logged in match_calls. Where call order matters, record_order is switched on
 * just before the frame under test, so earlier calls stay out of the list. The replay size is a
 * file-level variable read through an installed settings seam, so a test can change it between
 * frames.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/settings_seam.h"
#include "platform/clock.h"

namespace {

// The live replay setting the tick reads.
int32_t live_replay_size = 0;
// The seam is installed by address, so it lives at namespace scope and outlasts every test. Its
// lambda reads the variable at call time, so a later assignment takes effect without reinstalling.
const SETTINGS_SEAM replay_settings = [] {
  SETTINGS_SEAM t{};
  t.replay_size = [] { return live_replay_size; };
  return t;
}();

class MatchStep : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // Tests in one process share this variable, so a size left by an earlier test must not carry
    // over.
    live_replay_size = 0;
    install_settings_seam(&replay_settings);
  }
  void TearDown() override {
    install_settings_seam(nullptr);
    MatchTest::TearDown();
  }
};

std::vector<int32_t> acting_teams;

// Notes its player's team every time it runs.
struct NOTING_ACTION : PLAYER_ACTION {
  NOTING_ACTION(PERSON* acting) : PLAYER_ACTION(acting, 1, 99) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  // One entry per update, so the list shows both the order of the teams and how many players
  // acted.
  void update() override { acting_teams.push_back(player->team_index); }
  void anim_ended(float) override {}
};

// Gives every player a noting action, then runs a single tick directly, without going through
// frame(). The result is a copy, so the clear in a later call cannot alter it.
std::vector<int32_t> acting_order_of_one_tick() {
  acting_teams.clear();
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) player.force_action(NOTING_ACTION(&player));
  }
  tick_match(0.016f);
  return acting_teams;
}

TEST_F(MatchStep, BeforeAnyMatchStartsAStepDoesNothing) {
  match_calls.record_order = true;
  frame(16);
  // Not even input polling happens here, unlike a paused match, which still polls.
  EXPECT_TRUE(match_calls.order.empty());
  EXPECT_EQ(match.get_total_time(), 0.0f);
}

TEST_F(MatchStep, RealTimeBecomesTheTickClampedAtTwoTenths) {
  start();
  struct CASE {
    uint32_t ms;
    float tick;
  };
  // A clock that stands still counts one millisecond, which the next delta then gives back.
  const CASE cases[] = {{500, 0.2f}, {200, 0.2f}, {199, 0.199f}, {16, 0.016f}, {0, 0.001f}, {17, 0.016f}};
  // Sets the clock baseline, so that the first case measures only its own milliseconds.
  frame(16);
  for (const CASE& c : cases) {
    frame(c.ms);
    EXPECT_FLOAT_EQ(match.get_frame_time(), c.tick) << c.ms << " ms";
  }
}

TEST_F(MatchStep, PauseFreezesAllThreeClocksAndResumeStartsFromTheResumeInstant) {
  start();
  match.start_clock();
  frame(16);
  float running = match.get_match_time();
  float stopped = match.get_stopped_time();
  float total = match.get_total_time();
  match.pause(false);
  for (int i = 0; i < 10; ++i) frame(100);
  EXPECT_EQ(match.get_match_time(), running);
  EXPECT_EQ(match.get_stopped_time(), stopped);
  EXPECT_EQ(match.get_total_time(), total);
  match.resume(false);
  frame(16);
  // The ten paused frames add up to 1000 ms, yet the first tick after resuming is only 17 ms: the
  // 16 ms frame plus one. Were the pause counted, the tick would hit the 0.2 clamp.
  EXPECT_FLOAT_EQ(match.get_frame_time(), 0.017f);
  EXPECT_FLOAT_EQ(match.get_match_time(), running + 0.017f);
}

TEST_F(MatchStep, StoppedTimeGrowsWhileTheClockIsStoppedAndRunningTimeWhileItRuns) {
  start();
  frame(16);
  float stopped = match.get_stopped_time();
  frame(100);
  EXPECT_EQ(match.get_match_time(), 0.0f);
  // A tolerance is used because subtracting or adding accumulated floats leaves rounding error.
  EXPECT_NEAR(match.get_stopped_time(), stopped + 0.1f, 1e-5f);
  match.start_clock();
  frame(100);
  EXPECT_NEAR(match.get_match_time(), 0.1f, 1e-5f);
  EXPECT_NEAR(match.get_stopped_time(), stopped + 0.1f, 1e-5f);
}

TEST_F(MatchStep, ASetPieceResetAddsOneSettleTickToTheNextFrameOnly) {
  start();
  frame(16);
  reset_teams_for_set_piece();
  float before = match.get_total_time();
  frame(100);
  EXPECT_NEAR(match.get_total_time() - before, 0.101f, 1e-5f);
  // The frame time is that of the last tick run: 0.1 for the frame itself, then 0.001 for the
  // settle tick, 0.101 in total.
  EXPECT_FLOAT_EQ(match.get_frame_time(), 0.001f);
  before = match.get_total_time();
  frame(100);
  EXPECT_NEAR(match.get_total_time() - before, 0.1f, 1e-5f);
  // The flag is still set after a frame that added no extra tick, so running frames does not clear
  // it; clear_settle_tick() does.
  EXPECT_TRUE(match.is_settle_tick_due());
  match.clear_settle_tick();
  EXPECT_FALSE(match.is_settle_tick_due());
}

TEST_F(MatchStep, ATickCallsItsNeighboursInTheFixedOrder) {
  start();
  // A non-zero size turns replays on, which the record_replay_frame entry below depends on.
  live_replay_size = 2;
  RECORDING_PHASE phase(11);
  match.current_phase = &phase;
  match_calls.record_order = true;
  frame(16);
  EXPECT_EQ(match_calls.order,
            (std::vector<std::string>{"poll_input_devices", "clear_markers", "update", "update_controller_snapshots",
                                      "late_update", "record_replay_frame", "update_camera", "update_rain", "next",
                                      "sfx_update_weather", "crowd_update", "commentary_update"}));
}

TEST_F(MatchStep, PausedFramesOnlyPollUnlessAReplayPlaysBack) {
  start();
  match.pause(false);
  match_calls.record_order = true;
  frame(16);
  EXPECT_EQ(match_calls.order, (std::vector<std::string>{"poll_input_devices"}));
  // Drops the first frame's poll so that the next list describes the playback frame alone.
  match_calls.order.clear();
  match.set_replay_playback(true);
  frame(16);
  EXPECT_EQ(match_calls.order, (std::vector<std::string>{"poll_input_devices", "update_replay_playback",
                                                         "update_camera", "crowd_step_fades"}));
}

TEST_F(MatchStep, ADecisionPostedInATickSwitchesAtItsEndBeforeTheNextUpdate) {
  start();
  RECORDING_PHASE from(11);
  RECORDING_PHASE to(37);
  from.post_in_update = true;
  from.post_to = &to;
  match.current_phase = &from;
  match_calls.record_order = true;
  frame(16);
  EXPECT_EQ(match.current_phase, &to);
  EXPECT_EQ(to.enters, 1);
  // Zero updates at the moment of entry proves that the new phase is entered before it is ever
  // updated.
  EXPECT_EQ(to.updates_at_enter, 0);
  EXPECT_EQ(match.previous_phase_id, 11);
  // No next is asked on the tick that switches by decision; the stoppage is raised and whistled.
  std::vector<std::string> tail(match_calls.order.end() - 6, match_calls.order.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"event_33", "whistle", "enter", "sfx_update_weather", "crowd_update",
                                            "commentary_update"}));
}

TEST_F(MatchStep, WithReplaysOffTotalTimeStillAdvancesAndWithReplaysOnNotDuringPlayback) {
  start();
  frame(16);
  float before = match.get_total_time();
  match.set_replay_playback(true);
  frame(50);
  // The size is still 0 here, so the playback flag alone does not hold back total time.
  EXPECT_NEAR(match.get_total_time() - before, 0.05f, 1e-5f);
  live_replay_size = 1;
  before = match.get_total_time();
  frame(50);
  // Exact equality is right here, since no time at all may be added.
  EXPECT_EQ(match.get_total_time(), before);
}

// No frame() follows start(), so these values are the starting state rather than the result of a
// tick.
TEST_F(MatchStep, StartingEntersTheMatchStartWithFreshClocksAndNoDecision) {
  start();
  EXPECT_EQ(match.current_phase_id(), PHASE_MATCH_START);
  EXPECT_TRUE(match.is_first_half());
  EXPECT_FALSE(match.is_time_up());
  EXPECT_FALSE(match.is_clock_running());
  EXPECT_FALSE(match.decision.is_pending());
  EXPECT_EQ(match.decision.live.type, DECISION_NONE);
  EXPECT_EQ(match.time_scale, 1.0f);
  EXPECT_FALSE(match.is_referee_off());
}

}  // namespace

namespace {

TEST_F(MatchStep, TheCarriersTeamActsFirstAndWithoutACarrierTheAwayTeam) {
  start();
  RECORDING_PHASE phase(11);
  match.current_phase = &phase;
  // Fifteen players a side, with team index 1 for away and 0 for home, give thirty entries per
  // tick.
  std::vector<int32_t> away_first(15, 1);
  away_first.insert(away_first.end(), 15, 0);
  std::vector<int32_t> home_first(15, 0);
  home_first.insert(home_first.end(), 15, 1);
  EXPECT_EQ(acting_order_of_one_tick(), away_first);
  ball.release(teams[0].players[9]);
  // Only this case tells the carrier rule from the default, because an away carrier gives the same
  // order as no carrier.
  EXPECT_EQ(acting_order_of_one_tick(), home_first);
  // Moving the ball to the other side shows that the order is worked out afresh each tick and does
  // not stick to home.
  ball.release(teams[1].players[9]);
  EXPECT_EQ(acting_order_of_one_tick(), away_first);
}

}  // namespace
