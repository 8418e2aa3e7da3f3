// Rucks played through on the real actions and clips: both teams round a ball on the ground with
// the ruck requested, the road from the forming ruck through the contest and the exit back to open
// play, and the ruck's unplayable calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/movement_actions.h"
#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"
#include "match_flow/contest_controls.h"
#include "match_flow/contest_state.h"
#include "match_flow/maul_phases.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "presentation/model_loader.h"

namespace {

struct ROAD_STEP {
  int32_t phase;
  float time;
};
std::vector<ROAD_STEP> road;
std::vector<DECISION_RECORD> decisions;

const MATCH_WATCHER road_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { road.push_back({phase.id, match.get_total_time()}); },
    [](const DECISION_RECORD& decision) { decisions.push_back(decision); },
    nullptr,
};

class RuckPhases : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    install_animation_services();
    install_player_actions();
    install_actions_world();
    road.clear();
    decisions.clear();
  }
  void TearDown() override {
    match.watcher = nullptr;
    install_actions_seam(nullptr);
    install_animation_seam(nullptr);
    RoadTest::TearDown();
  }

  // Both teams stand round a ball on the ground at the point, each on its own side of it and
  // facing it, the ruck asked for by the team given; the forming ruck is entered as open play
  // enters it, the tackled carrier's ball already down (a loose ball in open play would be chased).
  void set_up_ruck(const VECTOR_3D& at, int32_t requesting_team, int32_t side0_team = 0) {
    start(4, side0_team);
    match.start_clock();
    match.current_phase = &open_play_phase;
    open_play_phase.enter();
    ball.place_for_restart(VECTOR_3D(at.x, 0.15f, at.z));
    for (TEAM& team : teams) {
      const float s = team.side == 1 ? -1.0f : 1.0f;
      for (PLAYER& p : team.players) {
        const int32_t k = p.slot;
        // Forwards close in, backs spread behind.
        const float back = k < 9 ? 1.5f + 0.6f * static_cast<float>(k % 4) : 6.0f + static_cast<float>(k - 8);
        const float across = k < 9 ? 1.4f * static_cast<float>(k % 5) - 2.8f : 4.0f * static_cast<float>(k - 11);
        p.reset_motion(VECTOR_3D(at.x - s * back, 0.0f, at.z + across), team.side == 1 ? -1.5707964f : 1.5707964f);
        p.set_free();
        p.set_offside(0);
        p.current_action->set_done();
        p.drop_finished_action();
      }
      team.resort_all_lists();
    }
    teams[requesting_team].back_line.set_rest_point(at);
    road.clear();
    decisions.clear();
    match.watcher = &road_watcher;
    match.current_phase = &ruck_forming_phase;
    road_watcher.phase_entered(ruck_forming_phase, ENTRY_NEXT);
    ruck_forming_phase.enter();
  }

  // A ruck contest entered straight away: three of each pack bound round the mark and the scrum-
  // halves as contest leads behind them, both teams played by a person who touches nothing, the
  // push body starting at the speed along x.
  void set_up_contest(const VECTOR_3D& mark, const VECTOR_3D& ball_at, float speed, int32_t game_mode = 4) {
    start(game_mode);
    match.start_clock();
    match.current_phase = &open_play_phase;
    open_play_phase.enter();
    ball.place_for_restart(ball_at);
    contest_state = CONTEST_STATE();
    set_contest_join_intervals();
    ruck_state = RUCK_STATE();
    contest_state.team = contest_state.forming_team = &teams[0];
    contest_state.opponent = contest_state.other_team = &teams[1];
    for (TEAM& team : teams) {
      const float s = team.side == 1 ? -1.0f : 1.0f;
      team.attach_controller(team.team_index, 36);
      contest_state.controller[team.team_index] = team.team_index;
      for (PLAYER& p : team.players) {
        p.reset_motion(VECTOR_3D(mark.x - s * (6.0f + static_cast<float>(p.slot)), 0.0f, mark.z), s * 1.5707964f);
        p.set_free();
        p.current_action->set_done();
        p.drop_finished_action();
      }
      team.set_ruck_group(RUCK_SHAPE);
      for (int32_t k = 0; k < 3; ++k) {
        const VECTOR_3D offset = RUCK_SHAPE[k] * s;
        team.players[k].reset_motion(mark + offset, s * 1.5707964f);
        team.contest_group.add_member(team.players[k], offset, RUCK_SLOT_RECORDS[k]);
      }
      PLAYER& lead = team.players[SCRUM_HALF_SLOT];
      lead.reset_motion(VECTOR_3D(ball_at.x - s * 0.9f, 0.0f, ball_at.z), s * 1.5707964f);
      team.contest_group.lead_player = &lead;
      team.resort_all_lists();
    }
    start_contest_push(mark, 1.5707964f);
    contest_state.push_body.set_velocity(VECTOR_3D(speed, 0.0f, 0.0f));
    match.current_phase = &ruck_contest_phase;
    ruck_contest_phase.enter();
    road.clear();
    decisions.clear();
    match.watcher = &road_watcher;
  }

  // Frames of 16 ms until open play is entered again after the exit, a decision is handled or the
  // time runs out.
  void play(float seconds) {
    const float until = match.get_total_time() + seconds;
    while (match.get_total_time() < until) {
      frame(16);
      if (!decisions.empty()) return;
      if (road.size() >= 2 && road.back().phase == PHASE_OPEN_PLAY) return;
    }
  }

  static std::string road_text() {
    std::string text;
    for (const ROAD_STEP& step : road) {
      char part[48];
      std::snprintf(part, sizeof part, "%d@%.2f ", static_cast<int>(step.phase), static_cast<double>(step.time));
      text += part;
    }
    return text;
  }

  static std::vector<int32_t> road_phases() {
    std::vector<int32_t> phases;
    for (const ROAD_STEP& step : road) phases.push_back(step.phase);
    return phases;
  }
};

TEST_F(RuckPhases, BothWaysRoundTheRuckFormsIsWonAtTheBaseAndDissolvesIntoOpenPlay) {
  struct CASE {
    const char* what;
    int32_t requesting;
    int32_t side0_team;
  };
  const CASE cases[] = {
      {"home asks, home plays toward +x", 0, 0},
      {"away asks, away plays toward -x", 1, 0},
      {"home asks, home plays toward -x", 0, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    set_up_ruck(VECTOR_3D(10.0f, 0.0f, 5.0f), c.requesting, c.side0_team);
    play(40.0f);
    const std::vector<int32_t> expected = {PHASE_RUCK_FORMING, PHASE_RUCK_CONTEST, PHASE_CONTEST_EXIT, PHASE_OPEN_PLAY};
    EXPECT_EQ(road_phases(), expected) << road_text();
    EXPECT_TRUE(decisions.empty()) << road_text();
    // The exit lasts one tick and leaves no contest behind.
    ASSERT_EQ(road.size(), 4u);
    EXPECT_NEAR(road[3].time - road[2].time, 0.016f, 0.002f);
    EXPECT_EQ(contest_state.active, 0);
    EXPECT_NE(ball.get_holder(), nullptr);
    EXPECT_EQ(ball.get_holder()->team_index, contest_state.team->team_index);
    end_match();
    match = MATCH();
  }
}

TEST_F(RuckPhases, ABallThatMovesOverHalfAMetreBeforeTheRuckFormsEndsItInOpenPlay) {
  set_up_ruck(VECTOR_3D(10.0f, 0.0f, 5.0f), 0);
  ASSERT_EQ(match.current_phase_id(), PHASE_RUCK_FORMING);
  ball.place_for_restart(VECTOR_3D(10.6f, 0.15f, 5.0f));
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << road_text();
}

TEST_F(RuckPhases, ABallPickedUpByAnyoneButTheTackledCarrierEndsTheRuckAsPlayedByHisTeam) {
  // The forming ruck: a scrum-half who is no longer his team's lead has picked it up.
  set_up_ruck(VECTOR_3D(10.0f, 0.0f, 5.0f), 0);
  ball.give_to_player(teams[1].players[SCRUM_HALF_SLOT], 0.0f);
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << road_text();
  EXPECT_EQ(contest_state.ball_played[1], 1);
  end_match();
  match = MATCH();
  // The ruck contest: a back has it, the contest leads stand off it.
  set_up_contest(VECTOR_3D(10.0f, 0.0f, 5.0f), VECTOR_3D(10.0f, 0.15f, 5.0f), 0.0f);
  ball.give_to_player(teams[0].players[12], 0.0f);
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_CONTEST_EXIT) << road_text();
  frame(16);
  EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY) << road_text();
}

TEST_F(RuckPhases, TheFormingRuckIsRefusedNearTouchAndInFrontOfThePosts) {
  struct CASE {
    const char* what;
    VECTOR_3D mark;
    bool may_form;
  };
  // The whole ruck reaches 2.2 m behind the mark.
  const CASE cases[] = {
      {"open field", VECTOR_3D(10.0f, 0.0f, 5.0f), true},
      {"0.5 m from touch", VECTOR_3D(10.0f, 0.0f, 34.0f), false},
      {"0.8 m from touch", VECTOR_3D(10.0f, 0.0f, -33.7f), true},
      {"in line with a post 4 m out", VECTOR_3D(46.0f, 0.0f, 2.8f), false},
      {"in line with a post 6 m out", VECTOR_3D(-44.0f, 0.0f, -3.5f), true},
      {"4 m out but wide of the posts", VECTOR_3D(46.0f, 0.0f, 4.0f), true},
  };
  for (const CASE& c : cases) EXPECT_EQ(ruck_may_form_at(c.mark), c.may_form) << c.what;
}

TEST_F(RuckPhases, ARuckThatStandsStillOrIsNotUsedIsCalledUnplayable) {
  const VECTOR_3D mark(10.0f, 0.0f, 5.0f);
  struct CASE {
    const char* what;
    float ball_x;
    float speed;
    int32_t game_mode;
    // Seconds from the contest's start, and the team awarded the scrum (-1: play runs on).
    float called_after;
    int32_t awarded;
  };
  const CASE cases[] = {
      {"a ruck that stops after moving: 3 s, against the team that did not form it", 10.0f, 0.5f, 4, 3.0f, 0},
      {"a ruck still from the start: 15 s", 10.0f, 0.0f, 4, 15.0f, 0},
      {"a ball over the base not used: 2 s, against the team in possession", 9.2f, 0.0f, 4, 2.0f, 1},
      {"still from the start with the referee off: play runs on", 10.0f, 0.0f, 3, 15.0f, -1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    set_up_contest(mark, VECTOR_3D(c.ball_x, 0.15f, mark.z), c.speed, c.game_mode);
    const float start = match.get_match_time();
    // The ball counts as ready from the last change of readiness.
    float ready_at = -1.0f;
    uint8_t ready = 0;
    // A moving ruck counts as stopped from the last change of movement.
    float still_at = start;
    uint8_t moving = 0;
    bool seen_moving = false;
    while (decisions.empty() && road.empty() && match.get_match_time() < start + 20.0f) {
      // A moving ruck is driven along for its first second, then left to its packs.
      if (c.speed > 0.0f && match.get_match_time() < start + 1.0f) contest_state.push_body.position.x += c.speed * 0.016f;
      frame(16);
      seen_moving = seen_moving || ruck_contest_phase.moving != 0;
      if (ruck_contest_phase.decided != ready) ready_at = match.get_match_time();
      ready = ruck_contest_phase.decided;
      if (ruck_contest_phase.moving != moving) still_at = match.get_match_time();
      moving = ruck_contest_phase.moving;
    }
    EXPECT_EQ(seen_moving, c.speed > 0.0f);
    const float from = c.ball_x < mark.x ? ready_at : (c.speed > 0.0f ? still_at : start);
    if (c.awarded < 0) {
      EXPECT_TRUE(decisions.empty());
      ASSERT_FALSE(road.empty());
      EXPECT_EQ(road.front().phase, PHASE_CONTEST_EXIT) << road_text();
      EXPECT_NEAR(match.get_match_time() - from, c.called_after, 0.08f);
      frame(16);
      EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY);
    } else {
      ASSERT_EQ(decisions.size(), 1u) << road_text();
      EXPECT_EQ(decisions[0].type, DECISION_UNPLAYABLE);
      EXPECT_EQ(decisions[0].team, c.awarded);
      EXPECT_EQ(phase_id_of(decisions[0].next_phase), PHASE_SCRUM_SETUP);
      ASSERT_GE(from, 0.0f);
      EXPECT_NEAR(match.get_match_time() - from, c.called_after, 0.08f);
    }
    end_match();
    match = MATCH();
    for (TEAM& team : teams) {
      for (int32_t k = 0; k < CONTROLLER_SLOTS; ++k) team.controller_attached[k] = 0;
      team.controller_count = 0;
    }
  }
}

TEST_F(RuckPhases, ARuckHeldInPlaceWhileItsPacksStillDriveCountsAsStillAndIsCalledUnplayable) {
  // A winning pack that drives on into the limit of 1 m past the ball keeps its push's velocity
  // while the body is pulled back to where it was every tick; the drive comes and goes as the
  // packs tire. Counted by that velocity the ruck "moves" a second at a time and was never still
  // for 3 s, so it held for ever.
  const VECTOR_3D mark(10.0f, 0.0f, 5.0f);
  set_up_contest(mark, VECTOR_3D(mark.x, 0.15f, mark.z), 0.0f);
  const float start = match.get_match_time();
  int32_t ticks = 0;
  while (decisions.empty() && road.empty() && match.get_match_time() < start + 25.0f) {
    contest_state.push_body.set_velocity(VECTOR_3D((ticks++ / 60) % 2 == 0 ? 1.1f : 0.0f, 0.0f, 0.0f));
    frame(16);
    contest_state.push_body.position.x = mark.x;
  }
  ASSERT_EQ(decisions.size(), 1u) << road_text();
  EXPECT_EQ(decisions[0].type, DECISION_UNPLAYABLE);
  EXPECT_EQ(decisions[0].team, 0);
  EXPECT_EQ(ruck_contest_phase.moving, 0);
  // Still from the start: called when the first deadline runs out.
  EXPECT_NEAR(match.get_match_time() - start, 15.0f, 0.08f);
}

TEST_F(RuckPhases, WithBothKeyPlayersOverTheBallTeamOneWinsItAndTheBallChangesHands) {
  const VECTOR_3D mark(10.0f, 0.0f, 5.0f);
  set_up_contest(mark, VECTOR_3D(9.2f, 0.15f, mark.z), 0.0f);
  // Team 1's rearmost man steps through to 9.0, short of the ball in its direction of play.
  PLAYER& key = *teams[1].contest_group.key_player;
  key.kinematics.set_position(VECTOR_3D(9.0f, 0.0f, key.kinematics.position.z));
  ASSERT_TRUE(teams[0].contest_group.is_key_player_ahead_of_ball());
  ASSERT_TRUE(teams[1].contest_group.is_key_player_ahead_of_ball());
  ruck_contest_phase.update();
  EXPECT_EQ(ruck_state.winner, &teams[1]);
  EXPECT_EQ(contest_state.team, &teams[1]);
  EXPECT_EQ(contest_state.opponent, &teams[0]);
  EXPECT_EQ(ruck_contest_phase.turnover, 1);
  EXPECT_EQ(ball.possession_team, 1);
  EXPECT_EQ(teams[0].contest_group.may_push, 0);
}

TEST_F(RuckPhases, InAStartedMatchTheStanceTellsTheContestItsLeadIsReady) {
  start();
  contest_state = CONTEST_STATE();
  PLAYER& lead = teams[1].players[SCRUM_HALF_SLOT];
  lead.current_action->set_done();
  lead.drop_finished_action();
  const VECTOR_3D at = lead.kinematics.position;
  lead.set_animation(SET_PIECE_STANCE_CLIP, 0.0f, 0, 1);
  lead.anim_state.blending = 0;
  lead.push_action(SET_PIECE_STANCE_ACTION(&lead, 675, at));
  lead.run_current_action();
  EXPECT_EQ(contest_state.lead_ready[1], 1);
  EXPECT_EQ(contest_state.lead_ready[0], 0);
  // Out of the stance he is no longer ready.
  lead.set_animation(lead.choose_idle_animation(), 0.0f, 0, 1);
  lead.current_action->set_done();
  lead.drop_finished_action();
  lead.push_action(SET_PIECE_STANCE_ACTION(&lead, 675, VECTOR_3D(at.x + 10.0f, 0.0f, at.z)));
  lead.run_current_action();
  EXPECT_EQ(contest_state.lead_ready[1], 0);
}

TEST_F(RuckPhases, AMaulWhoseHolderKeepsTheBallFiveSecondsIsCalledUnplayableAgainstHisTeam) {
  const VECTOR_3D mark(10.0f, 0.0f, 5.0f);
  for (const int32_t game_mode : {4, 3}) {
    SCOPED_TRACE(game_mode == 3 ? "referee off" : "referee on");
    set_up_contest(mark, VECTOR_3D(mark.x, 0.15f, mark.z), 0.0f, game_mode);
    // The contest is a maul instead: home's carrier at its front with the ball, one more bound.
    match.current_phase = &open_play_phase;
    for (TEAM& team : teams) team.contest_group.reset();
    PLAYER& carrier = teams[0].players[4];
    carrier.reset_motion(mark, 1.5707964f);
    ball.place_for_restart(mark);
    ball.give_to_player(carrier, 0.0f);
    teams[0].set_lineout_maul_group(MAUL_START_SHAPE);
    teams[0].contest_group.bind_player_front(carrier);
    teams[0].contest_group.add_member(teams[0].players[5], MAUL_START_SHAPE[1], LINEOUT_MAUL_SLOT_RECORDS[1]);
    teams[1].set_maul_group(MAUL_SHAPE);
    teams[1].contest_group.add_member(teams[1].players[6], MAUL_SHAPE[0] * -1.0f, DEFAULT_SLOT_RECORD);
    teams[0].contest_group.lead_player = &teams[0].players[SCRUM_HALF_SLOT];
    teams[1].contest_group.lead_player = &teams[1].players[SCRUM_HALF_SLOT];
    start_contest_push(mark, 1.5707964f);
    reset_maul_state();
    match.current_phase = &maul_contest_phase;
    maul_contest_phase.enter();
    const float start = match.get_match_time();
    while (decisions.empty() && road.empty() && match.get_match_time() < start + 10.0f) frame(16);
    EXPECT_NEAR(match.get_match_time() - start, 5.0f, 0.08f);
    if (game_mode == 3) {
      EXPECT_TRUE(decisions.empty());
      ASSERT_FALSE(road.empty());
      EXPECT_EQ(road.front().phase, PHASE_CONTEST_EXIT);
      frame(16);
      EXPECT_EQ(match.current_phase_id(), PHASE_OPEN_PLAY);
    } else {
      ASSERT_EQ(decisions.size(), 1u) << road_text();
      EXPECT_EQ(decisions[0].type, DECISION_UNPLAYABLE);
      EXPECT_EQ(decisions[0].team, 1);
      EXPECT_EQ(phase_id_of(decisions[0].next_phase), PHASE_SCRUM_SETUP);
    }
    end_match();
    match = MATCH();
    for (TEAM& team : teams) {
      for (int32_t k = 0; k < CONTROLLER_SLOTS; ++k) team.controller_attached[k] = 0;
      team.controller_count = 0;
    }
  }
}

}  // namespace
