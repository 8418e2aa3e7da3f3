// The team play open play drives each tick, in its order: both loose-ball contests, then with a
// holder his pitch zone, the carrier marker, his decisions, the back line (or the shift along), his
// side's support, the pass options and a human side's markers, the other side's chasers, defensive
// line and support; with the ball loose the chaser's run, his team's line, the other side's
// defence and both sides' support at the landing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "match_fixture.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/presentation_seam.h"

namespace {

// Log of what open play asked for, in order, as text such as "run 1.4" for team 1, slot 4; a
// marker is logged with its number alone. The tests compare indexes into it, so a lower index
// means an earlier call.
std::vector<std::string> calls;

void note(const char* what, const PERSON* p) {
  char line[64];
  if (p != nullptr) {
    std::snprintf(line, sizeof line, "%s %d.%d", what, static_cast<int>(p->team_index), static_cast<int>(p->slot));
  } else {
    std::snprintf(line, sizeof line, "%s", what);
  }
  calls.push_back(line);
}

// Takes the place of a real action: the request is logged, then a null action is built with the
// same priority and kind, so the caller still gets an action it can rank and identify.
PLAYER_ACTION* noted(void* storage, PERSON* p, int32_t priority, int32_t kind, const char* what) {
  note(what, p);
  return build_null_action(storage, p, priority, kind);
}

ACTIONS_SEAM noting_actions() {
  ACTIONS_SEAM seam{};
  seam.build_run_to = [](void* s, PERSON* p, int32_t pr, const VECTOR_3D&, float, const VECTOR_3D&) {
    // Priority 125 is logged apart from other runs. Both the run at a loose ball and the support
    // runs use it, so a test must tell those two apart by their place in the log.
    return noted(s, p, pr, RUN_TO_ACTION_KIND, pr == 125 ? "chase" : "run");
  };
  seam.build_line = [](void* s, PERSON* p, int32_t pr) { return noted(s, p, pr, LINE_ACTION_KIND, "line"); };
  seam.build_intercept_run = [](void* s, PERSON* p, int32_t pr, const VECTOR_3D&, float, uint8_t) {
    return noted(s, p, pr, INTERCEPT_RUN_ACTION_KIND, "runner");
  };
  seam.build_catch = [](void* s, PERSON* p, int32_t pr) { return noted(s, p, pr, CATCH_ACTION_KIND, "catch"); };
  // Every catching action the contests send counts as their choice.
  seam.build_reach_catch = [](void* s, PERSON* p, int32_t pr) {
    return noted(s, p, pr, REACH_CATCH_ACTION_KIND, "catch");
  };
  seam.build_receive_pass = [](void* s, PERSON* p, int32_t pr, uint8_t) {
    return noted(s, p, pr, RECEIVE_PASS_ACTION_KIND, "catch");
  };
  seam.build_approach_point = [](void* s, PERSON* p, int32_t pr, const VECTOR_3D&, float) {
    return noted(s, p, pr, APPROACH_POINT_ACTION_KIND, "carrier");
  };
  seam.build_tackle = [](void* s, PERSON* p, int32_t pr, PLAYER*, const VECTOR_3D&) {
    return noted(s, p, pr, TACKLE_ACTION_KIND, "tackle");
  };
  return seam;
}

const ACTIONS_SEAM noting_seam = noting_actions();

void note_marker(int32_t n, const VECTOR_3D&, float, float, float, const VECTOR_3D*) {
  calls.push_back("marker " + std::to_string(n));
}

class OpenPlayTeamPlay : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    start();
    calls.clear();
    install_actions_seam(&noting_seam);
    PRESENTATION_SEAM markers{};
    markers.place_marker = note_marker;
    // The seam is installed by address, so it is copied into the fixture; the local would be gone
    // when SetUp returns.
    marker_seam_ = markers;
    install_presentation_seam(&marker_seam_);
    match.current_phase = &open_play_phase;
    open_play_phase.realign_flag = 0;
    // Everyone free to take part, standing in his formation place.
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        p.set_free();
        p.set_offside(0);
        // His action is marked done first, so that drop_finished_action has a finished one to drop
        // and he starts the test without it.
        p.current_action->set_done();
        p.drop_finished_action();
      }
      team.resort_all_lists();
    }
    open_play_phase.enter();
  }
  // Both seams are removed before the fixture goes, since marker_seam_ is destroyed with it. The
  // controller counts some tests raise are put back to 0 as well.
  void TearDown() override {
    install_actions_seam(nullptr);
    install_presentation_seam(nullptr);
    for (TEAM& team : teams) team.controller_count = 0;
    RoadTest::TearDown();
  }
  // The index of the first call that starts with the text, or -1.
  static int first(const std::string& start) {
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind(start, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }
  static int last(const std::string& start) {
    // i stays one above the index examined, so the unsigned counter can stop at 0 without
    // wrapping; an empty log skips the loop and gives -1.
    for (size_t i = calls.size(); i > 0; --i) {
      if (calls[i - 1].rfind(start, 0) == 0) return static_cast<int>(i - 1);
    }
    return -1;
  }
  static int count(const std::string& start) {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  PRESENTATION_SEAM marker_seam_{};
};

}  // namespace

TEST_F(OpenPlayTeamPlay, AHolderGetsHisZoneMarkerLineAndPassOptionsInThatOrder) {
  TEAM& team = teams[0];
  PLAYER& holder = team.players[9];
  holder.reset_motion(ZERO_VECTOR, 1.5707964f);
  team.players[10].reset_motion(VECTOR_3D(-3.0f, 0.0f, -5.0f), 1.5707964f);
  team.players[12].reset_motion(VECTOR_3D(-3.0f, 0.0f, 5.0f), 1.5707964f);
  team.resort_all_lists();
  ball.give_to_player(holder, 0.0f);
  team.controller_count = 1;
  // A zone of -1 is planted after the ball is given, so a value of 0 or more must have come from
  // the update below.
  team.back_line.tactic_zone = -1;
  calls.clear();
  open_play_phase.update();
  EXPECT_EQ(team.back_line.get_tactic_zone() >= 0, true);
  ASSERT_EQ(first("marker 42"), 0) << "the carrier marker comes first";
  const int line = first("line 0.");
  ASSERT_GT(line, 0);
  EXPECT_EQ(team.back_line.line.get_pivot_player(), &holder);
  // The holder is the line's pivot and gets no line action himself, which leaves one call fewer
  // than the line has players.
  EXPECT_EQ(count("line 0."), team.back_line.line.count - 1);
  // The options are found after the line and shown last, on a side with a controller.
  bool any_option = false;
  for (const PLAYER* p : team.pass_options) any_option = any_option || p != nullptr;
  ASSERT_TRUE(any_option);
  int option_marker = -1;
  // Which of the six option markers appear depends on the pass options found, so the earliest one
  // logged is used. If none is shown option_marker stays -1 and the comparison with line fails.
  for (int n = 43; n <= 48; ++n) {
    const int at = first("marker " + std::to_string(n));
    if (at >= 0 && (option_marker < 0 || at < option_marker)) option_marker = at;
  }
  EXPECT_GT(option_marker, line);
  EXPECT_EQ(first("marker 49"), -1) << "open play does not show the best receiver";
  EXPECT_EQ(count("line 1."), 0) << "the other side keeps no line";
}

TEST_F(OpenPlayTeamPlay, WhileRealigningBothSidesShiftInsteadOfFormingALine) {
  ball.give_to_player(teams[1].players[10], 0.0f);
  // With the flag set and a holder, the line calls are replaced by plain runs for both sides. Team
  // 1 holds here so that the expected order, 1 before 0, cannot be mistaken for team order.
  open_play_phase.realign_flag = 1;
  calls.clear();
  open_play_phase.update();
  EXPECT_EQ(count("line"), 0);
  EXPECT_GT(count("run 1."), 0);
  EXPECT_GT(count("run 0."), 0);
  EXPECT_LT(first("run 1."), first("run 0.")) << "the holder's side first";
}

TEST_F(OpenPlayTeamPlay, WithTheBallLooseTheContestsComeFirstThenTheChaseAndHisLine) {
  ball.place_for_restart(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(-4.0f, 5.0f, 2.0f), 0.0f, 0, 100);
  // Set on purpose: the update must clear it when the ball is loose, and must still form the
  // chaser's line in the same tick.
  open_play_phase.realign_flag = 1;
  calls.clear();
  open_play_phase.update();
  EXPECT_EQ(open_play_phase.realign_flag, 0);
  const int catch_0 = first("catch 0.");
  const int catch_1 = first("catch 1.");
  ASSERT_GE(catch_0, 0);
  ASSERT_GT(catch_1, catch_0) << "team 0's contest runs first";
  const int chase = first("chase");
  ASSERT_GT(chase, catch_1);
  // Asked again after the update, the choice must still name the player who was sent, which ties
  // the logged chase to choose_chaser.
  PLAYER* chaser = open_play_phase.choose_chaser();
  ASSERT_NE(chaser, nullptr);
  EXPECT_EQ(calls[chase], "chase " + std::to_string(chaser->team_index) + "." + std::to_string(chaser->slot));
  EXPECT_EQ(chaser->get_team().back_line.line.get_pivot_player(), chaser);
  EXPECT_GT(first("line " + std::to_string(chaser->team_index) + "."), chase);
}

TEST_F(OpenPlayTeamPlay, TheChaserIsTheContesterWhoArrivesFirstElseTheNearestOfTheNearest) {
  struct CASE {
    const char* what;
    float a0, a1;  // contester arrival times, negative for none
    float d0, d1;  // squared ball distances of each side's nearest player
    int want;      // 0 or 1 the contester of that team, 10 or 11 that team's nearest player
  };
  const CASE cases[] = {
      {"team 0's contester earlier", 1.0f, 2.0f, 9.0f, 1.0f, 0},
      {"team 1's contester earlier", 3.0f, 2.0f, 1.0f, 9.0f, 1},
      {"one contester beats none", -1.0f, 999.0f, 1.0f, 9.0f, 1},
      {"equal times: the nearer nearest", 2.0f, 2.0f, 1.0f, 9.0f, 10},
      {"no contesters, equal distances: team 1's", -1.0f, -1.0f, 4.0f, 4.0f, 11},
  };
  // Trace of the fourth row: both contesters arrive at 2.0, so neither wins and the squared
  // distances decide, 1 against 9, giving code 10, team 0's nearest player. With distances equal
  // at 4 the last row goes to team 1, so team 0 must be strictly nearer.
  for (const CASE& c : cases) {
    PLAYER& c0 = teams[0].players[3];
    PLAYER& c1 = teams[1].players[3];
    // A negative time leaves the team's catcher null. In the third row c0 still gets -1, which is
    // less than 999, so comparing times without looking at the pointer would choose the wrong
    // player.
    teams[0].catcher = c.a0 >= 0.0f ? &c0 : nullptr;
    teams[1].catcher = c.a1 >= 0.0f ? &c1 : nullptr;
    c0.arrival_time = c.a0;
    c1.arrival_time = c.a1;
    // Written straight to the head of each sorted list with no resort, so the same player stays
    // nearest whatever value the row gives him.
    teams[0].by_ball_distance[0]->ball_distance_sq = c.d0;
    teams[1].by_ball_distance[0]->ball_distance_sq = c.d1;
    PLAYER* want = c.want == 0 ? &c0 : c.want == 1 ? &c1 : teams[c.want - 10].by_ball_distance[0];
    EXPECT_EQ(open_play_phase.choose_chaser(), want) << c.what;
  }
  teams[0].catcher = nullptr;
  teams[1].catcher = nullptr;
}

TEST_F(OpenPlayTeamPlay, ATackleRestingInTheFieldTakesPlayToTheRuckAndEnteringClearsTheLines) {
  EXPECT_EQ(open_play_phase.next(), &open_play_phase);
  teams[1].back_line.set_rest_point(VECTOR_3D(5.0f, 0.0f, 3.0f));
  EXPECT_EQ(open_play_phase.next(), phase_by_id(PHASE_RUCK_FORMING));
  // A stale count is planted so that entering has something to clear. The rest point must go too,
  // or next would ask for the ruck again straight after entry.
  teams[0].back_line.line.count = 3;
  open_play_phase.enter();
  EXPECT_FALSE(teams[1].back_line.has_rest_point());
  EXPECT_EQ(teams[0].back_line.line.count, 0);
  EXPECT_EQ(open_play_phase.next(), &open_play_phase);
}

TEST_F(OpenPlayTeamPlay, TheMatchTickTakesTheRuckRequestIntoTheRuckPhase) {
  teams[0].back_line.set_rest_point(VECTOR_3D(-5.0f, 0.0f, 3.0f));
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_RUCK_FORMING);
}

TEST_F(OpenPlayTeamPlay, AComputerSidesCatcherCallsHisMarkButNeverFromARestartKick) {
  TEAM& home = teams[0];
  ASSERT_EQ(home.side, 0);
  PLAYER& catcher = home.players[14];
  PLAYER& kicker = teams[1].players[9];
  PLAYER& chaser = teams[1].players[5];
  struct CASE {
    const char* what;
    uint8_t restart_kick;
    int32_t controllers;
    uint8_t called;
  };
  const CASE cases[] = {
      {"a kick from the other side caught in his 22", 0, 0, 1},
      {"a restart kick in the air", 1, 0, 0},
      {"a person plays his side", 0, 1, 0},
  };
  for (const CASE& c : cases) {
    catcher.reset_motion(VECTOR_3D(-40.0f, 0.0f, 0.0f), 0.0f);
    chaser.reset_motion(VECTOR_3D(-36.0f, 0.0f, 2.0f), 0.0f);
    kicker.reset_motion(VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f);
    catcher.mark_called = 0;
    ACTION_STORAGE storage;
    // The catch is forced on him as a null action of the catching kind, so the update meets him
    // already catching without a real catch having to be played out.
    catcher.force_action(*build_null_action(&storage, &catcher, 375, CATCH_ACTION_KIND));
    catcher.accepts_actions = 0;
    ball.place_for_restart(VECTOR_3D(-38.0f, 8.0f, 0.0f));
    ball.launch_with_velocity(VECTOR_3D(-1.0f, 2.0f, 0.0f), 0.0f, SPIN_KICK_28, 50, &kicker);
    // The players were moved by hand, so their ball distances are refreshed before the lists that
    // sort by them are rebuilt.
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.update_ball_distance(*ball.get_position());
      team.resort_all_lists();
    }
    home.catcher = &catcher;
    home.controller_count = c.controllers;
    // The note lasts for one question: the update clears it even when a person plays the side and
    // no mark is called.
    match.laws.restart_kick_in_flight = c.restart_kick;
    open_play_phase.update();
    EXPECT_EQ(catcher.mark_called, c.called) << c.what;
    EXPECT_EQ(match.laws.restart_kick_in_flight, 0) << c.what << ": asking clears the note";
    home.controller_count = 0;
  }
}

TEST_F(OpenPlayTeamPlay, EnteringDrawsSupportShapesAndResetsTheDefences) {
  // Values that entering would not leave are planted first: -1 lies outside the shapes 0 to 5, and
  // 0.0 and 1 differ from the expected 2.5 and 2.
  for (TEAM& team : teams) {
    team.support_shape = -1;
    team.support_spacing = 0.0f;
    team.defence_state = 1;
  }
  open_play_phase.enter();
  for (TEAM& team : teams) {
    EXPECT_GE(team.support_shape, 0);
    EXPECT_LT(team.support_shape, 6);
    EXPECT_EQ(team.support_spacing, 2.5f);
    EXPECT_EQ(team.defence_state, 2);
    EXPECT_EQ(team.contest_group.active, 0);
  }
}

TEST_F(OpenPlayTeamPlay, WithAHolderHeDecidesHisSideLinesAndSupportsThenTheOtherSideDefends) {
  TEAM& team = teams[0];
  PLAYER& holder = team.players[9];
  holder.reset_motion(ZERO_VECTOR, 1.5707964f);
  team.players[10].reset_motion(VECTOR_3D(-3.0f, 0.0f, -5.0f), 1.5707964f);
  team.players[12].reset_motion(VECTOR_3D(-3.0f, 0.0f, 5.0f), 1.5707964f);
  // Both sides' forwards are committed: they support at the ball.
  for (TEAM& t : teams) {
    for (int s = 0; s < 8; ++s) t.players[s].clear_commit_bits();
  }
  for (TEAM& t : teams) t.resort_all_lists();
  ball.give_to_player(holder, 0.0f);
  EXPECT_EQ(holder.composure, 100) << "a receipt makes him steady";
  team.controller_count = 1;
  calls.clear();
  open_play_phase.update();
  const int marker = first("marker 42");
  const int decision = first("carrier 0.9");
  const int line = first("line 0.");
  // With a holder there is no chase for a loose ball, so the priority 125 runs logged as "chase"
  // are support runs.
  const int support = first("chase 0.");
  int options = -1;
  for (int n = 43; n <= 48; ++n) {
    const int at = first("marker " + std::to_string(n));
    if (at >= 0 && (options < 0 || at < options)) options = at;
  }
  const int tackle = first("tackle 1.");
  const int defence = first("runner 1.");
  const int their_support = first("chase 1.");
  // Just the first index is tested for being present. Each later call must have a higher index
  // than the one before, so a call that never came, at -1, breaks the chain.
  ASSERT_GE(marker, 0);
  EXPECT_LT(marker, decision);
  EXPECT_LT(decision, line);
  EXPECT_LT(line, support);
  EXPECT_LT(support, options);
  EXPECT_LT(options, tackle);
  EXPECT_LT(tackle, defence);
  EXPECT_LT(last("runner 1."), their_support) << "their support comes after their whole line";
  EXPECT_EQ(count("tackle 0."), 0);
  EXPECT_EQ(count("runner 0."), 0) << "the holder's side keeps no defensive line";
}

TEST_F(OpenPlayTeamPlay, WithTheBallLooseTheOtherSideDefendsAgainstTheChaserAndBothSupportAtTheLanding) {
  ball.place_for_restart(VECTOR_3D(0.0f, 1.0f, 0.0f));
  ball.launch_with_velocity(VECTOR_3D(-4.0f, 5.0f, 2.0f), 0.0f, 0, 100);
  for (TEAM& team : teams) {
    for (int s = 0; s < 8; ++s) team.players[s].clear_commit_bits();
    // A leftover candidate is planted in both teams to show that the update empties the selection
    // when the ball is loose.
    team.chaser_selection.candidate_count = 1;
  }
  calls.clear();
  open_play_phase.update();
  for (TEAM& team : teams) EXPECT_EQ(team.chaser_selection.candidate_count, 0) << "nobody chases a loose ball";
  PLAYER* chaser = open_play_phase.choose_chaser();
  ASSERT_NE(chaser, nullptr);
  const std::string mine = std::to_string(chaser->team_index) + ".";
  const std::string theirs = std::to_string(1 - chaser->team_index) + ".";
  const int chase = first("chase " + mine + std::to_string(chaser->slot));
  const int line = first("line " + mine);
  const int defence = first("runner " + theirs);
  ASSERT_GE(chase, 0);
  EXPECT_LT(chase, line);
  EXPECT_LT(line, defence);
  EXPECT_EQ(count("tackle"), 0);
  // The support runs at the landing, for both sides, come last.
  int support_0 = -1;
  int support_1 = -1;
  // The search starts after the last defensive run because the chaser's own run is also logged as
  // "chase" and would otherwise pass for his team's support.
  for (int i = last("runner " + theirs) + 1; i < static_cast<int>(calls.size()); ++i) {
    if (calls[i].rfind("chase 0.", 0) == 0 && support_0 < 0) support_0 = i;
    if (calls[i].rfind("chase 1.", 0) == 0 && support_1 < 0) support_1 = i;
  }
  EXPECT_GE(support_0, 0);
  EXPECT_GT(support_1, support_0) << "team 0 first";
}
