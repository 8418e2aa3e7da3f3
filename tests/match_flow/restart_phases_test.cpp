// The restart kicks: the kick-off of a half from the match start to the chase, the hurry of a
// team's mood, the run-up that holds the kick while it steps, and the options after a faulty
// restart for a person's team and for the computer's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/phase_table.h"
#include "match_flow/restart_phases.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/player_placement.h"
#include "presentation/info_text.h"
#include "presentation/model_loader.h"

namespace {

// The lambdas of the table below sit at namespace scope with no fixture to reach, so the offered
// options are left in this global. It keeps the last list until it is cleared, which a case
// expecting an empty list depends on.
std::vector<int32_t> shown_options;
int shown_lists = 0;

// Entries are matched by position, so the nulls must stay in step with the members of the seam's
// type. A null caption is stored as an empty string, since a std::string can't be built from a
// null pointer.
const MATCH_FRONT_END_SEAM options_front_end = {
    [](const char* text, float) { match_calls.captions.push_back(text != nullptr ? text : ""); },
    nullptr,
    nullptr,
    nullptr,
    [](int32_t team_id) -> const char* { return team_id == 3 ? "England" : "Australia"; },
    nullptr,
    [](const int32_t* options, int32_t count) {
      ++shown_lists;
      // Copies the options, so the test can compare them after the call without relying on how
      // long the caller's array lives.
      shown_options.assign(options, options + count);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// On the real actions and clips.
class RestartPhases : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    // The static flag lets the clip table load once per test process. The services and actions are
    // installed again for each test, because TearDown takes their seams out.
    static bool loaded = false;
    if (!loaded) {
      install_bone_offset_reader(read_model_bone_offsets);
      anim_table_load();
      loaded = true;
    }
    install_animation_services();
    install_player_actions();
    install_actions_world();
    shown_options.clear();
    shown_lists = 0;
    // Zero means that no choice has been made. A number from 1 to 4 left by an earlier test could
    // be taken by an option phase as its answer.
    info_text.restart_option_choice = 0;
  }
  void TearDown() override {
    info_text.restart_option_choice = 0;
    install_actions_seam(nullptr);
    install_animation_seam(nullptr);
    RoadTest::TearDown();
  }
  // With a controller in slot 0 the option phases treat the team as a person's and wait for its
  // choice; a team without one chooses by itself after a deadline.
  void make_human(TEAM& team) {
    team.controller_attached[0] = 1;
    team.controller_device[0] = 0;
    team.controller_count = 1;
  }
  // Frames until the phase is current; false past the limit.
  bool run_until_phase(int32_t id, int limit = 3000) {
    // Runs no frame if the phase is already current. The default limit of 3000 frames of 16 ms
    // gives up after 48 s. Missing the phase is recorded here and also returned, so that a
    // caller's ASSERT_TRUE can stop its test.
    for (int i = 0; i < limit && match.current_phase_id() != id; ++i) frame(16);
    EXPECT_EQ(match.current_phase_id(), id) << "previous " << match.previous_phase_id << " decision "
                                            << match.decision.live.type;
    return match.current_phase_id() == id;
  }
  // A faulty restart awarded to the team: the option phase entered with the ball in the zone.
  void enter_option_phase(int32_t phase_id, int32_t awarded, const VECTOR_3D& ball_at, const VECTOR_3D& spot) {
    // The other team is made the kicker, as the one at fault. The phase is put in place by hand,
    // so enter() must be called by hand too, and last: it already reads the ball's zone and the
    // awarded team to offer options or set a deadline.
    start();
    kick_state.kicking_team = 1 - awarded;
    kick_state.spot = spot;
    ball.place_for_restart(ball_at);
    ball.zone = pitch_zone(ball_at);
    match.decision.live.team = awarded;
    match.decision.live.mark = spot;
    match.current_phase = phase_by_id(phase_id);
    match.current_phase->enter();
  }
};

TEST_F(RestartPhases, TheHurryOfAMoodCountsBitFourTwiceAndBitSixOnce) {
  struct CASE {
    uint32_t mood;
    int32_t hurry;
  };
  // Bit 4 gives 2 and bit 6 gives 1, so both give 3. The last mask is 0xaf, every other bit of the
  // low byte, and must add nothing.
  const CASE cases[] = {{0u, 0}, {1u << 4, 2}, {1u << 6, 1}, {(1u << 4) | (1u << 6), 3}, {0xffu & ~((1u << 4) | (1u << 6)), 0}};
  for (const CASE& c : cases) {
    teams[0].mood_flags = c.mood;
    EXPECT_EQ(team_hurry(teams[0]), c.hurry) << c.mood;
  }
  teams[0].mood_flags = 0;
}

TEST_F(RestartPhases, TheKickOffOfAHalfWaitsTwoAndFourSecondsStoppedAndOnlyItsFlightStartsTheClock) {
  start();
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_SETUP));
  // Both waits are read on the stopped clock, because match time stays at exactly 0 until the
  // receipt. The tolerance of 0.05 s covers about three frames of 16 ms.
  const float setup_at = match.get_stopped_time();
  EXPECT_EQ(kick_state.kicker, &teams[0].players[teams[0].get_kicker_slot()]);
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_KICK));
  const float kick_at = match.get_stopped_time();
  EXPECT_LE(kick_at - setup_at, 2.05f);
  EXPECT_FALSE(match.is_clock_running());
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_FLIGHT));
  EXPECT_NEAR(match.get_stopped_time() - kick_at, 4.0f, 0.05f);
  EXPECT_FALSE(match.is_clock_running());
  EXPECT_EQ(match.get_match_time(), 0.0f);
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_RECEIPT));
  EXPECT_TRUE(ball.has_state(BALL_KICKED));
  EXPECT_TRUE(match.is_clock_running());
  EXPECT_EQ(match.laws.restart_kick_in_flight, 1);
  EXPECT_EQ(ball.previous_holder, kick_state.kicker);
  // The landing point lies in the other half, toward the side the kick-off went.
  EXPECT_GT(kick_state.landing_point.x * (teams[0].side == 0 ? 1.0f : -1.0f), 10.0f);
  frame(16);
  EXPECT_GT(match.get_match_time(), 0.0f);
}

TEST_F(RestartPhases, WithTeamOneOnSideZeroTheKickOffGoesTowardTheOtherEnd) {
  // The second argument is the team that gets side 0. Team 0 is then on side 1 and plays toward
  // negative x, so the sign of the landing point flips.
  start(4, 1);
  ASSERT_EQ(teams[0].side, 1);
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_RECEIPT));
  EXPECT_LT(kick_state.landing_point.x, -10.0f);
}

TEST_F(RestartPhases, TheKickWaitsWhileTheRunUpStepsAndGoesOnItsLastCodes) {
  start();
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_KICK));
  MATCH_PHASE& kick = kick_off_kick_phase;
  // With the deadline in the past, only the run-up code set by hand can still hold the kick.
  // next() is asked directly and no frame runs, so the actions can't overwrite that code.
  kick.set_stopped_deadline(-1.0f);  // the computer's wait is over
  for (int32_t code : {RUN_UP_FULL_TO_LARGER, RUN_UP_FULL_TO_SMALLER, RUN_UP_SMALL_TO_LARGER, RUN_UP_SMALL_TO_SMALLER}) {
    run_up_state = code;
    EXPECT_EQ(kick.next(), &kick) << code;
  }
  for (int32_t code : {RUN_UP_AIMING, RUN_UP_TURN_FINISHED, RUN_UP_SETTLE}) {
    run_up_state = code;
    EXPECT_EQ(phase_id_of(kick.next()), PHASE_KICK_OFF_FLIGHT) << code;
  }
}

TEST_F(RestartPhases, AKickOffAfterAScoreKicksAfterItsStepsWithTheHurriedWaits) {
  start();
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_SETUP));
  // Team 1 conceded; the most hurried mood shortens both waits.
  teams[1].mood_flags = (1u << 4) | (1u << 6);
  // Later restarts come with the clock running since the first kick-off.
  match.start_clock();
  match.decision.live.team = 1;
  match.decision.live.mark = VECTOR_3D();
  match.current_phase = &restart_setup_phase;
  restart_setup_phase.enter();
  EXPECT_EQ(kick_state.kicking_team, 1);
  // Both mood bits make a hurry of 3. A wait of 2 s less 3 gives a deadline 1 s in the past, so
  // the setup has no wait left; the kick's 4 s less 3 leaves the 1 s checked below.
  EXPECT_NEAR(restart_setup_phase.deadline - match.get_match_time(), -1.0f, 1e-4f);
  ASSERT_TRUE(run_until_phase(PHASE_RESTART_KICK));
  // Less the settle tick that follows the teams' reset.
  EXPECT_NEAR(restart_kick_phase.deadline - match.get_match_time(), 1.0f, 0.01f);
  EXPECT_EQ(ball.holder, kick_state.kicker);
  // A person's turn of the aim: the run-up steps round the ball before the kick may go.
  kick_state.aim.rotate_y(0.7f);
  bool stepped = false;
  for (int i = 0; i < 1000 && match.current_phase_id() == PHASE_RESTART_KICK; ++i) {
    frame(16);
    // The range test relies on the four stepping codes lying next to each other in this order,
    // with the aiming, finished and settling codes outside them.
    if (run_up_state >= RUN_UP_FULL_TO_LARGER && run_up_state <= RUN_UP_SMALL_TO_SMALLER) {
      stepped = true;
      EXPECT_EQ(match.current_phase_id(), PHASE_RESTART_KICK);
    }
  }
  // Without this the loop would also pass if the run-up never stepped and its inner check never
  // ran.
  EXPECT_TRUE(stepped);
  ASSERT_TRUE(run_until_phase(PHASE_RESTART_RECEIPT));
  EXPECT_TRUE(ball.has_state(BALL_KICKED));
  EXPECT_EQ(ball.previous_holder, kick_state.kicker);
  EXPECT_EQ(match.laws.restart_kick_in_flight, 1);
}

TEST_F(RestartPhases, ADropOutIsTakenFromItsSpotWithoutTheRestartFlag) {
  start();
  ASSERT_TRUE(run_until_phase(PHASE_KICK_OFF_SETUP));
  // The 22 of team 1's own half: the goal lines are at x = 50 and -50, and 50 - 22 = 28. Side 0
  // plays toward positive x, so its own 22 is at -28.
  const float x = teams[1].side == 1 ? 28.0f : -28.0f;
  match.decision.live.team = 1;
  match.decision.live.mark = VECTOR_3D(x, 0.0f, -15.0f);
  // Cleared first, so that the 0 expected at the receipt shows that the drop-out did not set the
  // flag.
  match.laws.restart_kick_in_flight = 0;
  match.start_clock();
  match.current_phase = &drop_out_setup_phase;
  drop_out_setup_phase.enter();
  EXPECT_EQ(kick_state.kicking_team, 1);
  EXPECT_EQ(ball.get_position()->x, x);
  ASSERT_TRUE(run_until_phase(PHASE_DROP_OUT_RECEIPT));
  EXPECT_EQ(match.laws.restart_kick_in_flight, 0);
  EXPECT_EQ(ball.previous_holder, kick_state.kicker);
  // Kicked upfield from the 22.
  EXPECT_GT((kick_state.landing_point.x - x) * (teams[1].side == 0 ? 1.0f : -1.0f), 10.0f);
}

TEST_F(RestartPhases, APersonsTeamIsOfferedTheOptionsOfTheBallsZone) {
  struct CASE {
    int32_t phase;
    VECTOR_3D ball_at;
    std::vector<int32_t> shown;
  };
  // Option 3, the line-out, is expected only where the ball is past the touchline at z = 34.5 or
  // -34.5, hence 36 against 3. The order of each list counts as well. In the last case nothing is
  // offered, yet the phase must still wait.
  const CASE cases[] = {
      {PHASE_KICK_OFF_OPTION, VECTOR_3D(20.0f, 0.0f, 36.0f), {1, 4, 3}},
      {PHASE_KICK_OFF_OPTION, VECTOR_3D(5.0f, 0.0f, 3.0f), {1, 4}},
      {PHASE_RESTART_OPTION, VECTOR_3D(55.0f, 0.0f, 3.0f), {1, 4}},
      {PHASE_RESTART_OPTION, VECTOR_3D(-20.0f, 0.0f, -36.0f), {1, 4, 3}},
      {PHASE_DROP_OUT_OPTION, VECTOR_3D(-10.0f, 0.0f, -36.0f), {2, 4, 3}},
      {PHASE_DROP_OUT_OPTION, VECTOR_3D(-30.0f, 0.0f, 3.0f), {2, 4}},
      {PHASE_DROP_OUT_OPTION, VECTOR_3D(-60.0f, 0.0f, 3.0f), {}},
  };
  install_front_end_seam(&options_front_end);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.phase);
    shown_options.clear();
    make_human(teams[0]);
    enter_option_phase(c.phase, 0, c.ball_at, VECTOR_3D(-28.0f, 0.0f, 10.0f));
    EXPECT_EQ(shown_options, c.shown);
    // A person's team waits for its choice however long it takes.
    for (int i = 0; i < 300; ++i) frame(16);
    // The 300 frames last 4.8 s, well past the 2 s after which the computer would choose.
    EXPECT_EQ(match.current_phase_id(), c.phase);
    end_match();
    // A fresh match keeps the phase, decision and clocks of this case out of the next one.
    match = MATCH();
  }
}

TEST_F(RestartPhases, TheComputerChoosesOnceItsWaitIsOverTheHurryShorteningIt) {
  enter_option_phase(PHASE_KICK_OFF_OPTION, 1, VECTOR_3D(5.0f, 0.0f, 3.0f), VECTOR_3D());
  EXPECT_NEAR(kick_off_option_phase.deadline - match.get_match_time(), 2.0f, 1e-4f);
  kick_off_option_phase.update();
  EXPECT_EQ(info_text.restart_option_choice, 0);
  // The kicking team's hurry, not the awarded team's.
  teams[0].mood_flags = 1u << 4;
  // Team 1 was awarded the restart, so team 0 is the kicker. Entering again works out the deadline
  // anew: 2 s less a hurry of 2 is now, and clearing the mood afterwards doesn't move it.
  kick_off_option_phase.enter();
  EXPECT_NEAR(kick_off_option_phase.deadline - match.get_match_time(), 0.0f, 1e-4f);
  teams[0].mood_flags = 0;
  // Match time is pushed past the deadline by hand, so a single update is enough for the choice.
  match.half_clock.running_time += 0.1f;
  kick_off_option_phase.update();
  // No scrum has been put in yet, so the scrum is preferred.
  EXPECT_EQ(info_text.restart_option_choice, OPTION_SCRUM);
}

TEST_F(RestartPhases, EachOptionMarksItsPlaceCaptionsItAndLeadsOn) {
  struct CASE {
    int32_t phase;
    int32_t choice;
    VECTOR_3D ball_at;
    VECTOR_3D mark;
    const char* caption;
    int32_t next;
    int32_t awarded_after;
  };
  // Only 1.5 m from touch at z = -34.5. The retaken drop-out keeps this spot, while the scrum is
  // moved in to z = -29.5, 5 m from touch.
  const VECTOR_3D spot(-28.0f, 0.0f, -33.0f);
  // The last column is the team the decision names afterwards. A retake goes back to team 1, which
  // kicked; a line-out or scrum stays with team 0. The line-out takes the side of touch from the
  // ball's z.
  const CASE cases[] = {
      {PHASE_KICK_OFF_OPTION, 1, VECTOR_3D(5, 0, 3), VECTOR_3D(), "Kick to be retaken", PHASE_KICK_OFF_KICK, 1},
      {PHASE_KICK_OFF_OPTION, 3, VECTOR_3D(20, 0, 36), VECTOR_3D(0, 0, 34.5f), "Line-out at halfway", PHASE_LINEOUT_SETUP, 0},
      {PHASE_KICK_OFF_OPTION, 3, VECTOR_3D(20, 0, -36), VECTOR_3D(0, 0, -34.5f), "Line-out at halfway", PHASE_LINEOUT_SETUP, 0},
      {PHASE_KICK_OFF_OPTION, 4, VECTOR_3D(5, 0, 3), VECTOR_3D(), "Scrum at the centre", PHASE_SCRUM_SETUP, 0},
      {PHASE_RESTART_OPTION, 1, VECTOR_3D(5, 0, 3), VECTOR_3D(), "Kick to be retaken", PHASE_RESTART_KICK, 1},
      {PHASE_RESTART_OPTION, 4, VECTOR_3D(5, 0, 3), VECTOR_3D(), "Scrum at the centre", PHASE_SCRUM_SETUP, 0},
      {PHASE_DROP_OUT_OPTION, 2, VECTOR_3D(-10, 0, 3), spot, "Kick to be retaken", PHASE_DROP_OUT_SETUP, 1},
      {PHASE_DROP_OUT_OPTION, 3, VECTOR_3D(-10, 0, -36), VECTOR_3D(0, 0, -34.5f), "Drop-out: line-out at halfway", PHASE_LINEOUT_SETUP, 0},
      {PHASE_DROP_OUT_OPTION, 4, VECTOR_3D(-10, 0, 3), VECTOR_3D(-28.0f, 0.0f, -29.5f), "Scrum from the drop-out", PHASE_SCRUM_SETUP, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " choice " << c.choice);
    enter_option_phase(c.phase, 0, c.ball_at, spot);
    // The two clocks get different values other than zero, so the checks below can tell a stopped
    // clock set back to 0 from a decision stamped with the match time of 12.
    match.half_clock.running_time = 12.0f;
    match.set_stopped_time(7.0f);
    info_text.restart_option_choice = 9;  // not an option: the phase waits
    EXPECT_EQ(match.current_phase->next(), match.current_phase);
    info_text.restart_option_choice = c.choice;
    // next() is called just once with a valid choice, because it uses the choice up and sets it
    // back to 0.
    EXPECT_EQ(phase_id_of(match.current_phase->next()), c.next);
    EXPECT_EQ(info_text.restart_option_choice, 0);
    EXPECT_EQ(match.decision.live.mark.x, c.mark.x);
    EXPECT_EQ(match.decision.live.mark.z, c.mark.z);
    EXPECT_EQ(match.decision.live.team, c.awarded_after);
    // Calling back() on an empty vector is undefined, so the test stops here if no caption came.
    ASSERT_FALSE(match_calls.captions.empty());
    EXPECT_EQ(match_calls.captions.back(), c.caption);
    // The retake of the first kick-off counts its stopped wait again; every other choice is timed now.
    if (c.phase == PHASE_KICK_OFF_OPTION && c.choice == 1) {
      EXPECT_EQ(match.get_stopped_time(), 0.0f);
    } else {
      EXPECT_EQ(match.decision.live.time, 12.0f);
    }
    end_match();
    match = MATCH();
  }
}

}  // namespace
