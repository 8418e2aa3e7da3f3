// Set-play control: the computer's choice by recent outcomes, a person's four-entry menu within
// 4.5 s, the play's formation round the mark, its trigger and its roles' runs, and the outcome
// kept for the next choice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/game_input.h"
#include "match_model/set_play_control.h"
#include "match_model/set_plays.h"
#include "match_model/settings_seam.h"
#include "open_play_fixture.h"
#include "recording_actions.h"

namespace {

// What the code under test asked of the menu overlay, in call order, so a test can check both the
// arguments and how often each call came.
struct OVERLAY_CALLS {
  std::vector<std::string> shown;
  std::vector<std::string> descriptions;
  int closes = 0;
};
// Global because the seam's lambdas must convert to plain function pointers and so can't capture.
// SetUp replaces it with an empty one for each test.
OVERLAY_CALLS overlay;

const SETTINGS_SEAM recording_overlay = [] {
  SETTINGS_SEAM t{};
  t.show_play_selection = [](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    // The four flags are joined into one string of digits, so 1, 0, 1, 0 is recorded as "1010".
    overlay.shown.push_back(std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d));
  };
  t.show_play_descriptions = [](int32_t home, int32_t kind, int32_t entry) {
    overlay.descriptions.push_back(std::to_string(home) + " " + std::to_string(kind) + " " + std::to_string(entry));
  };
  t.close_play_selection = [] { ++overlay.closes; };
  return t;
}();

constexpr int32_t KEYBOARD = KEYBOARD_INPUT_DEVICE;

// Puts both teams on the field with fresh set-play controls, a recording overlay and an idle
// keyboard. Tests place a pending decision, drive a control directly or tick by tick, and read the
// result from the control, the team's formation and the recorded actions.
class SetPlayControl : public OPEN_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the lines below use its teams and flow.
    OPEN_PLAY_FIXTURE::SetUp();
    // Both play tables are rebuilt for each test because a test may alter them, as the one that
    // clears the team masks does.
    build_set_plays_a();
    build_set_plays_b();
    overlay = OVERLAY_CALLS{};
    install_settings_seam(&recording_overlay);
    reset_set_play_menu();
    for (TEAM& team : teams) team.set_play_control.init(&team);
    game_input_devices[KEYBOARD].pad_current = 0;
    game_input_devices[KEYBOARD].pad_previous = 0;
    flow->phase_id = 33;
  }
  void TearDown() override {
    // Controllers, keyboard state and the menu are shared by all tests, so whatever a test
    // attached or pressed is undone here before the base fixture is torn down.
    for (TEAM& team : teams) detach_team_controllers(team);
    game_input_devices[KEYBOARD].pad_current = 0;
    game_input_devices[KEYBOARD].pad_previous = 0;
    install_settings_seam(nullptr);
    reset_set_play_menu();
    OPEN_PLAY_FIXTURE::TearDown();
  }
  // Sets only the decision's own fields and leaves the ball where it is; a test that depends on
  // the ball places it separately. The scrum-choice tests pass 37 as the next phase.
  void pending_at(float x, float z, int32_t team = 0, int32_t next_phase = 33) {
    flow->decision.pending = 1;
    flow->decision.team = team;
    flow->decision.mark = VECTOR_3D(x, 0.0f, z);
    flow->decision.next_phase = next_phase;
  }
  static void press(uint16_t bits) {
    // A zero previous state makes the bits look newly pressed, even if the same button was down at
    // the last call.
    game_input_devices[KEYBOARD].pad_previous = 0;
    game_input_devices[KEYBOARD].pad_current = bits;
  }
  static void release_all() {
    // The held bits move to the previous state, so the next read sees a release and no new press.
    game_input_devices[KEYBOARD].pad_previous = game_input_devices[KEYBOARD].pad_current;
    game_input_devices[KEYBOARD].pad_current = 0;
  }
  // His order run and done: the slot takes the next offer whatever its priority.
  static void settle(PLAYER& p) {
    // A recorded action marks itself done on its first update, so running it once is enough for
    // the drop that follows to free the slot.
    p.run_current_action();
    p.drop_finished_action();
  }
  static SET_PLAY_CONTROL& control(int32_t t) { return teams[t].set_play_control; }
  // The computer's lineout picks over many draws.
  static std::set<int32_t> lineout_picks(int32_t t, bool own, int draws = 200) {
    // A set, because the tests ask which plays can come and not how often. With eight equally
    // likely plays, the chance that 200 draws miss a given one is (7/8)^200, about 2.5e-12.
    std::set<int32_t> seen;
    for (int i = 0; i < draws; ++i) {
      control(t).pick_lineout_play(own);
      seen.insert(control(t).play_index);
    }
    return seen;
  }
};

// A best average counts only when it leads the next lower one by at least 16. Short of that,
// history is ignored and the pick is open to all eight plays.
TEST_F(SetPlayControl, TheComputersLineoutFollowsTheOutcomesOnlyWhenOnePlayIsClearlyBest) {
  random_seed(5);
  pending_at(-20, -34.5f);
  EXPECT_EQ(lineout_picks(0, false), std::set<int32_t>{11}) << "against the throw";
  // No history: all eight tie at 0, 127 over the start, so any of them may come.
  EXPECT_EQ(lineout_picks(0, true), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  control(0).lineout_average[5] = 16;
  EXPECT_EQ(lineout_picks(0, true), std::set<int32_t>{5}) << "16 over the runner-up";
  // The lead is measured from the best value below the tie, still 0 here, so a tied twin does not
  // spoil it.
  control(0).lineout_average[2] = 16;
  EXPECT_EQ(lineout_picks(0, true), (std::set<int32_t>{2, 5})) << "two tied at the clear best";
  // Now 16 leads 1 by only 15, which opens the choice again.
  control(0).lineout_average[2] = 1;
  EXPECT_EQ(lineout_picks(0, true).size(), 8u) << "a margin of 15 is not clear: any play";
}

TEST_F(SetPlayControl, ALineoutTeamWithNoAllowedPlayTakesPlayFour) {
  // An empty mask allows a play to no team, so the own-throw candidates are all ruled out and the
  // fallback is reached.
  for (int i = 0; i < SET_PLAY_OWN_CANDIDATES; ++i) lineout_plays[i].set_team_mask(0);
  control(0).pick_lineout_play(true);
  EXPECT_EQ(control(0).play_index, 4);
  EXPECT_EQ(control(0).play, &lineout_plays[4]);
}

// Three rules show in the rows. Less than 8 m from its own line, a defending team takes play 9
// whatever the averages say; at exactly 8 m it chooses freely. Play 10 is barred at 26 m from the
// middle and allowed at 26.5 m, even when its average is best. Otherwise a clear best average wins
// and ties are drawn at random.
TEST_F(SetPlayControl, TheComputersScrumTakesTheBestPlayOrDefendsItsLine) {
  struct CASE {
    const char* what;
    int32_t team;
    bool own;
    VECTOR_3D mark;
    int32_t best;  // the play given the best average, -1 none
    std::set<int32_t> want;
  };
  const CASE cases[] = {
      {"own feed, one best", 0, true, {0, 0, 0}, 6, {6}},
      {"own feed, all tied", 0, true, {0, 0, 0}, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"defending 5 m from the line", 0, false, {-45, 0, 10}, 11, {9}},
      {"away defending 5 m from its line", 1, false, {45, 0, -30}, 8, {9}},
      {"defending 8 m out exactly", 0, false, {-42, 0, 0}, -1, {8, 9, 11}},
      {"midfield: never the touch play", 0, false, {0, 0, 26}, 10, {8, 9, 11}},
      {"near touch: the touch play may come", 0, false, {0, 0, 26.5f}, 10, {10}},
      {"near touch, no history", 1, false, {10, 0, -30}, -1, {8, 9, 10, 11}},
  };
  random_seed(3);
  for (const CASE& c : cases) {
    SET_PLAY_CONTROL& s = control(c.team);
    // Clears the averages of the previous case; without it an earlier best play would still count.
    // The 20 set next is above the lead of 16 that makes a play clearly best.
    s.init(&teams[c.team]);
    if (c.best >= 0) s.scrum_average[c.best] = 20;
    // The decision names the other team in every row, so whose feed it is reaches the pick through
    // its argument.
    pending_at(c.mark.x, c.mark.z, 1 - c.team, 37);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
      s.pick_scrum_play(c.own);
      seen.insert(s.play_index);
    }
    EXPECT_EQ(seen, c.want) << c.what;
  }
}

TEST_F(SetPlayControl, AChosenPlaySetsItsFormationRoundTheMarkMirroredOnTheNegativeSide) {
  pending_at(-20, -34.5f);
  // No controller is attached, so the computer chooses for the team and the first call already
  // reports the choice as made.
  ASSERT_TRUE(control(1).choose_lineout_play(false, KEYBOARD));
  EXPECT_EQ(control(1).play_index, 11);
  EXPECT_EQ(teams[1].formation, lineout_plays[11].get_formation(-34.5f));
  EXPECT_EQ(teams[1].formation_base_x, -20.0f);
  EXPECT_EQ(teams[1].formation_base_z, -34.5f);
  EXPECT_EQ(teams[1].formation_mirror, 1);
  EXPECT_EQ(teams[1].touchline_squeeze, 0);
  // Choosing starts the play but does not trigger it: the roles' runs wait for a later update.
  EXPECT_EQ(control(1).flags & (SET_PLAY_RUNNING | SET_PLAY_TRIGGERED | SET_PLAY_RECORDED), SET_PLAY_RUNNING);

  pending_at(30, 10, 0, 37);
  ASSERT_TRUE(control(0).choose_scrum_play(true, KEYBOARD));
  EXPECT_EQ(teams[0].formation_mirror, 0);
  EXPECT_EQ(teams[0].formation, scrum_plays[control(0).play_index].get_formation(10));
  EXPECT_EQ(teams[0].touchline_squeeze, 0);
  // The lineout above sets no squeeze at once, and neither does the scrum; the scrum leaves it to
  // follow the scrum-half.
  EXPECT_EQ(teams[0].squeeze_after_scrum_half, 1);
}

// Each call counts as one tick, the first included. The call that returns true is not counted in
// the loop, hence ticks + 1 = 4.5 * 60 = 270. The overlay is opened once and closed once over all
// those calls.
TEST_F(SetPlayControl, APersonWhoPressesNothingPlaysTheDefaultOnceTheMenusTimeRunsOut) {
  flow->frame_time = 1.0f / 60.0f;
  teams[0].attach_controller(KEYBOARD, 36);
  pending_at(-20, 34.5f);
  int ticks = 0;
  while (!control(0).choose_lineout_play(true, KEYBOARD)) {
    ++ticks;
    // Ends the test instead of looping forever if the menu never runs out.
    ASSERT_LT(ticks, 400);
    EXPECT_EQ(control(0).play_index, 4) << "the default stands while he chooses";
    EXPECT_EQ(teams[0].formation, lineout_plays[4].get_formation(34.5f));
  }
  EXPECT_EQ(ticks + 1, 270) << "4.5 s at 60 ticks a second";
  EXPECT_EQ(control(0).play_index, 4);
  EXPECT_EQ(overlay.shown, std::vector<std::string>{"1010"});
  EXPECT_EQ(overlay.closes, 1);
  EXPECT_TRUE(overlay.descriptions.empty());
}

// A press selects but does not close the menu, so the call still returns false, and the chosen
// play is in force from that tick on. The buttons 0x10, 0x80, 0x20 and 0x40 stand for entries 0 to
// 3, and the play behind an entry depends on which of the menus is open.
TEST_F(SetPlayControl, EachOfTheFourButtonsChoosesItsEntryAndALaterPressChoosesAgain) {
  struct CASE {
    uint16_t button;
    int32_t kind;
    int32_t want;
  };
  const CASE cases[] = {
      {0x10, MENU_LINEOUT_OWN, 0}, {0x80, MENU_LINEOUT_OWN, 1}, {0x20, MENU_LINEOUT_OWN, 2},
      {0x40, MENU_LINEOUT_OWN, 6}, {0x10, MENU_LINEOUT_AGAINST, 8}, {0x40, MENU_LINEOUT_AGAINST, 11},
      {0x80, MENU_SCRUM_OWN, 4},   {0x20, MENU_SCRUM_OWN, 1},       {0x40, MENU_SCRUM_AGAINST, 11},
      {0x30, MENU_LINEOUT_OWN, 0},  // two at once: the first in the order up, right, down, left
  };
  flow->frame_time = 0.5f;
  teams[1].attach_controller(KEYBOARD, 36);
  pending_at(10, 34.5f, 1);
  for (const CASE& c : cases) {
    // Each case needs a new menu; otherwise the time used by earlier cases would add up and the
    // overlay would not be shown again.
    reset_set_play_menu();
    overlay = OVERLAY_CALLS{};
    press(c.button);
    EXPECT_FALSE(control(1).choose_by_menu(c.kind, KEYBOARD));
    EXPECT_EQ(control(1).play_index, c.want) << c.button << " kind " << c.kind;
    EXPECT_EQ(overlay.shown, std::vector<std::string>{"0101"}) << "the away side plays toward -x";
    ASSERT_EQ(overlay.descriptions.size(), 1u);
    release_all();
  }
  // Within the same menu a later press chooses again, and the choice stands when time runs out.
  reset_set_play_menu();
  press(0x10);
  EXPECT_FALSE(control(1).choose_lineout_play(true, KEYBOARD));
  release_all();
  press(0x40);
  EXPECT_FALSE(control(1).choose_lineout_play(true, KEYBOARD));
  release_all();
  bool done = false;
  // At 0.5 s a tick the menu lasts 4.5 / 0.5 = 9 calls. The two presses used two of them, so seven
  // remain and the bound of ten leaves room.
  for (int i = 0; i < 10 && !done; ++i) done = control(1).choose_lineout_play(true, KEYBOARD);
  ASSERT_TRUE(done);
  EXPECT_EQ(control(1).play_index, 6);
  // The away side, its own throw and the fourth entry, which is the one behind 0x40.
  EXPECT_EQ(overlay.descriptions.back(), "0 0 3");
}

TEST_F(SetPlayControl, WithBothSidesChoosingTheTimeCountsOncePerTickAndTheMenusTurnAwayBadEntries) {
  flow->frame_time = 1.0f;
  teams[0].attach_controller(KEYBOARD, 36);
  teams[1].attach_controller(0, 37);
  pending_at(0, 20);
  control(0).choose_lineout_play(true, KEYBOARD);
  control(1).choose_lineout_play(false, 0);
  // Both sides called once in this tick, yet only one second is gone: 4.5 - 1 = 3.5, not 2.5.
  EXPECT_FLOAT_EQ(set_play_menu_time_left(), 3.5f);
  EXPECT_EQ(overlay.shown, std::vector<std::string>{"1111"});
  EXPECT_EQ(control(1).play_index, 8) << "the default against the throw";

  // Play 12, a negative play and a fifth entry are all refused, and a refused call leaves the menu
  // as it was.
  EXPECT_FALSE(control(0).set_lineout_menu_entry(0, 12));
  EXPECT_FALSE(control(0).set_lineout_menu_entry(0, -1));
  EXPECT_FALSE(control(0).set_scrum_menu_entry(4, 1));
  EXPECT_TRUE(control(0).set_scrum_menu_entry(3, 7));
  EXPECT_EQ(control(0).lineout_menu[0], 0);
  EXPECT_EQ(control(0).scrum_menu[3], 7);
  // Restoring the defaults also replaces an entry that was validly set, so the 7 goes back to 3.
  control(0).set_default_menus();
  EXPECT_EQ(control(0).scrum_menu[3], 3);
}

// A role steps through its runs one at a time: a wait counts down, a run is loaded relative to
// where the player stands at that moment, and the role ends once he arrives. The play stops
// running when its last role has ended.
TEST_F(SetPlayControl, RolesWaitThenRunToTheirPointsTurnedForTheSideAndTheMirror) {
  // Lineout play 0: slot 7 waits 0.6 s then runs (20, 0) at speed 2 until within 2 m; slot 10
  // waits 0.4 s then runs (50, 0) until within 5 m.
  flow->frame_time = 0.25f;
  ball.place_for_restart(VECTOR_3D(-20, 0, -34.5f));
  pending_at(-20, -34.5f, 1);
  SET_PLAY_CONTROL& s = control(1);
  s.init(&teams[1]);
  teams[1].set_formation(lineout_plays[0].get_formation(-34.5f), VECTOR_3D(-20, 0, -34.5f), 1);
  s.play = &lineout_plays[0];
  s.play_index = 0;
  s.flags = SET_PLAY_RUNNING;
  PLAYER& lock = put(teams[1], 7, VECTOR_3D(-20, 0, -30), 0.0f);
  PLAYER& centre = put(teams[1], 10, VECTOR_3D(-10, 0, -20), 0.0f);
  // Rest flags are read as arrival further down, so leftovers from the set-up must not end a run
  // early.
  lock.motion_flags = 0;
  centre.motion_flags = 0;
  s.update();  // the trigger: nobody carries the ball
  ASSERT_NE(s.flags & SET_PLAY_TRIGGERED, 0u);
  EXPECT_EQ(s.role_players[0], &lock);
  EXPECT_EQ(s.start_x, -20.0f);
  EXPECT_EQ(s.current_runs[0].kind, RUN_WAIT);
  // The triggering update does not count against the wait. The three updates from here take off 3
  // * 0.25 = 0.75 s.
  s.update();
  EXPECT_EQ(kind_of(lock), STAND_ACTION_KIND);
  EXPECT_EQ(lock.current_action->priority, 300);
  s.update();
  s.update();  // 0.6 - 0.75 < 0: on to the run, loaded from where he stands
  ASSERT_EQ(s.run_indices[0], 1);
  // He stands at (-20, -30) and the run is (20, 0). For side 1 the x is negated, so -20 - 20 =
  // -40.
  EXPECT_EQ(s.current_runs[0].point, VECTOR_3D(-40, 0, -30)) << "x turned for side 1, z 0 either way";
  EXPECT_FLOAT_EQ(s.current_runs[0].float_parameter, 4.0f) << "the arrival radius squared";
  // His stand order is still in the slot with priority 300; clearing it lets the run be accepted
  // on the next update.
  settle(lock);
  s.update();
  EXPECT_EQ(kind_of(lock), RUN_TO_ACTION_KIND);
  EXPECT_EQ(recorded(lock).target, VECTOR_3D(-40, 0, -30));
  EXPECT_FLOAT_EQ(recorded(lock).speed, set_play_run_speed(2));
  EXPECT_EQ(recorded(lock).facing, *ball.get_position());
  // Giving the order does not finish the run; the role stays on it until he arrives.
  EXPECT_EQ(s.run_indices[0], 1);
  lock.motion_flags = MOTION_REST_A;  // he has arrived
  s.update();
  EXPECT_EQ(s.run_indices[0], SET_PLAY_NO_RUN);
  lock.kinematics.set_position(VECTOR_3D(0, 0, 0));
  // One metre off in x and in z is a squared distance of 2, well inside the 5 * 5 = 25 that counts
  // as arrival.
  centre.kinematics.set_position(s.current_runs[1].point + VECTOR_3D(1, 0, 1));
  s.update();
  EXPECT_EQ(s.run_indices[1], SET_PLAY_NO_RUN) << "within 5 m of his point";
  EXPECT_EQ(s.flags & SET_PLAY_RUNNING, 0u) << "every role over and the selection closed";
}

TEST_F(SetPlayControl, TriggersKicksAndRolesNobodyHolds) {
  flow->frame_time = 0.1f;
  SET_PLAY_CONTROL& s = control(0);
  pending_at(20, 20);
  // Scrum play 1 waits for its catcher to be the scrum-half (slot 8), whose run is a kick of kind
  // 28 by (15, -15) from the spot, not offset by his place.
  s.play = &scrum_plays[1];
  s.play_index = 1;
  s.flags = SET_PLAY_RUNNING;
  teams[0].set_formation(scrum_plays[1].get_formation(20), VECTOR_3D(20, 0, 20), 0);
  // The wrong catcher first, to show that any catch at all is not enough to start the roles.
  teams[0].catcher = &teams[0].players[7];
  s.update();
  EXPECT_EQ(s.flags & SET_PLAY_TRIGGERED, 0u);
  teams[0].catcher = &teams[0].players[8];
  s.update();
  ASSERT_NE(s.flags & SET_PLAY_TRIGGERED, 0u);
  // Side 0 with no mirroring keeps both signs, and the half's own position is not added.
  EXPECT_EQ(s.current_runs[0].point, VECTOR_3D(15, 0, -15));
  PLAYER& half = carry(teams[0].players[8]);
  settle(half);
  s.update();
  EXPECT_EQ(kind_of(half), PUNT_ACTION_KIND);
  EXPECT_EQ(recorded(half).target, VECTOR_3D(15, 0, -15));
  EXPECT_EQ(s.run_indices[0], 0) << "the role waits while he has the ball";
  ball.place_for_restart(VECTOR_3D(30, 0, 0));
  // The role looks at whether he still has the ball, so his carrier flag is cleared as well as the
  // ball moved.
  half.flags &= ~PERSON_CARRIES_BALL;
  s.update();
  EXPECT_EQ(s.run_indices[0], SET_PLAY_NO_RUN) << "the ball has gone: the role moves on";

  // A play whose roles name a formation slot nobody holds finishes them at once.
  s.flags = SET_PLAY_RUNNING;
  s.play = &lineout_plays[9];
  teams[0].set_formation(lineout_plays[9].get_formation(20), VECTOR_3D(20, 0, 20), 0);
  // The player in slot 8 is given formation slot 0 and the others keep their own, so formation
  // slot 8 is left with no holder.
  for (int32_t slot = 0; slot < TEAM_SIZE; ++slot) teams[0].set_formation_slot(slot, slot == 8 ? 0 : slot);
  s.update();
  EXPECT_EQ(s.role_players[0], nullptr);
  EXPECT_EQ(s.run_indices[0], SET_PLAY_NO_RUN);
  s.update();
  EXPECT_EQ(s.flags & SET_PLAY_RUNNING, 0u);
}

// The outcome is metres gained toward the opponents' line, cut to a whole number, plus a bonus. A
// pending award to us adds 30 for a try, 20 for a drop goal and nothing for a scrum. In the other
// rows the nearer team decides: plus 5 if ours, minus 15 if theirs. So 11.9 m gives 11 + 5 = 16 or
// 11 - 15 = -4, and the result is held to -127 to 127.
TEST_F(SetPlayControl, TheOutcomeIsTheGroundGainedWithTheDecisionOrThePlayNearestTheBall) {
  struct CASE {
    const char* what;
    int32_t team;
    float start_x;
    float ball_x;
    int32_t pending;
    int32_t awarded;
    int32_t next_phase;
    bool ours_nearer;
    int8_t want;
  };
  const CASE cases[] = {
      {"11.9 m gained, ours nearest", 0, 0, 11.9f, 0, -1, -1, true, 16},
      {"11.9 m gained, theirs nearest", 0, 0, 11.9f, 0, -1, -1, false, -4},
      {"side 1 gains toward -x", 1, 10, -2.5f, 0, -1, -1, true, 17},
      {"a try awarded to us", 0, 0, 40, 1, 0, 49, false, 70},
      {"a drop goal awarded to us", 1, 0, -10, 1, 1, 55, false, 30},
      {"a scrum awarded to us: nothing more", 0, 0, 3, 1, 0, 37, false, 3},
      {"a try to them: the nearest rule", 0, 0, 3, 1, 1, 49, true, 8},
      {"200 m is kept as 127", 0, -100, 100, 0, -1, -1, true, 127},
      {"and the other way -127", 0, 100, -100, 0, -1, -1, true, -127},
  };
  for (const CASE& c : cases) {
    SET_PLAY_CONTROL& s = control(c.team);
    // Empties the history, so the average below is this one outcome and two zeros divided by
    // three.
    s.init(&teams[c.team]);
    s.play = &lineout_plays[3];
    s.play_index = 3;
    s.flags = SET_PLAY_RUNNING | SET_PLAY_TRIGGERED;
    s.start_x = c.start_x;
    ball.place_for_restart(VECTOR_3D(c.ball_x, 0, 0));
    // A fresh decision keeps an award from an earlier row out of this one.
    flow->decision = PENDING_DECISION{};
    flow->decision.pending = c.pending;
    flow->decision.team = c.awarded;
    flow->decision.next_phase = c.next_phase;
    // Squared distances of 1 or 9 against the other side's fixed 4 decide who is nearer.
    teams[c.team].by_ball_distance[0]->ball_distance_sq = c.ours_nearer ? 1.0f : 9.0f;
    teams[1 - c.team].by_ball_distance[0]->ball_distance_sq = 4.0f;
    s.finish_play(true);
    EXPECT_EQ(s.lineout_history[3][0], c.want) << c.what;
    EXPECT_EQ(s.lineout_average[3], static_cast<int8_t>(c.want / 3)) << c.what;
    EXPECT_EQ(s.flags & SET_PLAY_RUNNING, 0u) << c.what;
  }
}

TEST_F(SetPlayControl, HistoriesKeepThreeTruncatedAndEachPlayIsRecordedOnce) {
  SET_PLAY_CONTROL& s = control(0);
  ball.place_for_restart(VECTOR_3D(0, 0, 0));
  // Our nearest man is closer throughout, so every outcome here is the gain plus 5.
  teams[0].by_ball_distance[0]->ball_distance_sq = 1.0f;
  teams[1].by_ball_distance[0]->ball_distance_sq = 4.0f;
  for (float gain : {-36.0f, 5.0f, 15.0f, -5.0f}) {  // outcomes -31, 10, 20, 0
    s.play = &scrum_plays[2];
    s.play_index = 2;
    s.flags = SET_PLAY_RUNNING | SET_PLAY_TRIGGERED;
    // The ball lies at x = 0, so starting from -gain makes the ground gained equal to gain.
    s.start_x = -gain;
    s.finish_play(true);
    s.finish_play(true);  // nothing left to record
  }
  // Newest first: the fourth outcome has pushed the first, -31, out of the three kept. The average
  // is (0 + 20 + 10) / 3 = 10, and a play recorded twice would have shown up here as a repeated
  // value.
  EXPECT_EQ(s.scrum_history[2][0], 0);
  EXPECT_EQ(s.scrum_history[2][1], 20);
  EXPECT_EQ(s.scrum_history[2][2], 10);
  EXPECT_EQ(s.scrum_average[2], 10);
  s.scrum_history[2][0] = 10;
  s.scrum_history[2][1] = 20;
  s.scrum_history[2][2] = 0;
  s.play = &scrum_plays[2];
  s.flags = SET_PLAY_RUNNING | SET_PLAY_TRIGGERED;
  s.start_x = 36.0f;  // -31
  s.finish_play(true);
  // The sum is -1; rounding down would give -1 where truncation gives 0.
  EXPECT_EQ(s.scrum_average[2], 0) << "(-31 + 10 + 20) / 3 truncates to 0";
  // A play whose runs never started records nothing, and without scoring nothing either.
  s.flags = SET_PLAY_RUNNING;
  s.finish_play(true);
  s.flags = SET_PLAY_RUNNING | SET_PLAY_TRIGGERED;
  s.finish_play(false);
  // Still the last recorded outcome, so neither of the two calls above pushed anything in, though
  // the play was stopped.
  EXPECT_EQ(s.scrum_history[2][0], -31);
  EXPECT_EQ(s.flags & SET_PLAY_RUNNING, 0u);
  EXPECT_EQ(s.lineout_average[2], 0) << "the lineout table is untouched";
}

TEST_F(SetPlayControl, TheListsGiveTheOwnThrowAndOwnFeedPlaysATeamMayUse) {
  int32_t out[SET_PLAYS_PER_KIND] = {};
  EXPECT_EQ(list_lineout_plays(3, out), 8);
  // Play 7 names team 19, whose entry shares team 2's bit.
  ASSERT_EQ(list_lineout_plays(2, out), 6) << "lineout plays 1 and 6 are not for team 2";
  EXPECT_EQ(std::vector<int32_t>(out, out + 6), (std::vector<int32_t>{0, 2, 3, 4, 5, 7}));
  ASSERT_EQ(list_scrum_plays(20, out), 5) << "the training team: only the unrestricted plays";
  EXPECT_EQ(std::vector<int32_t>(out, out + 5), (std::vector<int32_t>{1, 2, 3, 5, 6}));
}

}  // namespace
