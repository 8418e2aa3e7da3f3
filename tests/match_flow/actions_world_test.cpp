// What the player actions read of the match once the game installs the actions' world.
#include <gtest/gtest.h>

#include "actions/actions_world_seam.h"
#include "match_fixture.h"
#include "match_flow/actions_world.h"
#include "match_flow/match_setup.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/phase_table.h"
#include "match_flow/maul_phases.h"
#include "match_flow/set_piece_state.h"
#include "match_model/team.h"

namespace {

using ActionsWorld = MatchTest;

TEST_F(ActionsWorld, TheClockEntriesFollowTheMatch) {
  install_actions_world();
  start(4, 0, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  match.start_clock();
  for (int i = 0; i < 30; ++i) frame(16);
  EXPECT_GT(match.get_match_time(), 0.0f);
  EXPECT_EQ(world.match_time(), match.get_match_time());
  EXPECT_EQ(world.half_length(), 300.0f);
  EXPECT_EQ(world.is_first_half(), 1);
  match.flags &= ~MATCH_FLAG_FIRST_HALF;
  EXPECT_EQ(world.is_first_half(), 0);
  // What the match flow does not answer keeps the null answer.
  world.set_lead_ready(0, 1);
  install_actions_world_seam(nullptr);
  EXPECT_EQ(actions_world_seam().match_time(), 0.0f);
}

TEST_F(ActionsWorld, TheActionsDecisionsAndStatisticsReachTheMatch) {
  install_actions_world();
  start(4, 1, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  match.start_clock();
  for (int i = 0; i < 10; ++i) frame(16);
  PLAYER& offender = teams[1].players[4];
  world.post_decision(14, &offender, nullptr, 20, VECTOR_3D(3.0f, 0.0f, -2.0f), 65, 10);
  const DECISION_RECORD& posted = match.decision.live;
  ASSERT_EQ(posted.pending, 1);
  EXPECT_EQ(posted.type, 14);
  EXPECT_EQ(posted.offender, &offender);
  EXPECT_EQ(posted.next_phase, phase_by_id(20));
  EXPECT_EQ(posted.mark, VECTOR_3D(3.0f, 0.0f, -2.0f));
  EXPECT_EQ(posted.time, match.get_match_time());
  EXPECT_EQ(posted.info_text, 65);
  EXPECT_EQ(posted.decision_text, 10);
  // Statistics go to the team's own block by its index, whatever side it plays on; a word outside
  // the block is dropped.
  const int32_t before = record_word(match.match_record, 1, 10);
  const int32_t other = record_word(match.match_record, 0, 10);
  world.add_statistic(1, 10);
  world.add_statistic(1, 100000);
  world.add_statistic(2, 10);
  EXPECT_EQ(record_word(match.match_record, 1, 10), before + 1);
  EXPECT_EQ(record_word(match.match_record, 0, 10), other);
  EXPECT_EQ(world.previous_phase_id(), match.previous_phase_id);
  // The maul forming is not built: it takes the pair and has not decided.
  world.maul_forming_set_pair(&offender, &offender);
  EXPECT_EQ(world.maul_forming_request_end(), 0);
}

TEST_F(ActionsWorld, TheDecisionAndGroundingEntriesAreTheMatchsOwn) {
  install_actions_world();
  start(4, 0, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  match.decision.live.team = -1;
  EXPECT_EQ(world.decision_awarded_team(), -1);
  match.decision.live.team = 1;
  EXPECT_EQ(world.decision_awarded_team(), 1);
  match.laws.grounding_flag = 0;
  EXPECT_EQ(world.grounding_flag(), 0);
  PLAYER& scorer = teams[0].players[9];
  world.set_grounding(&scorer);
  EXPECT_EQ(world.grounding_flag(), 1);
  EXPECT_EQ(match.laws.grounding_player, &scorer);
  // The touch judges' state is not the match's yet: nothing is kept.
  PERSON judge;
  world.set_judge_state(judge, 3);
  EXPECT_EQ(world.judge_state(judge), 0);
  install_actions_world_seam(nullptr);
}

TEST_F(ActionsWorld, TheBasePassRaisesOpenPlaysRealignmentAndNoContestIsUnderWay) {
  install_actions_world();
  start(4, 1, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  open_play_phase.realign_flag = 0;
  world.raise_realignment();
  EXPECT_EQ(open_play_phase.realign_flag, 1);
  open_play_phase.realign_flag = 0;
  // The contest phases are not built: no contest, no ruck team, the push body at the origin.
  EXPECT_EQ(world.contest_active(), 0);
  EXPECT_EQ(world.ruck_team(), -1);
  VECTOR_3D body(1.0f, 1.0f, 1.0f);
  world.push_body_position(body);
  EXPECT_EQ(body, ZERO_VECTOR);
  world.ruck_note_binder();
}

TEST_F(ActionsWorld, TheScrumsActionsReportIntoTheScrumRecord) {
  install_actions_world();
  start(4, 1, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  // No scrum yet: not against the head, and no put-in team to take the ball behind.
  EXPECT_EQ(world.scrum_against_head(), 0);
  VECTOR_3D feed(1.0f, 1.0f, 1.0f);
  world.scrum_feed_position(feed);
  EXPECT_EQ(feed, ZERO_VECTOR);
  world.set_scrum_struck(1);
  world.set_scrum_struck(2);
  world.set_scrum_half_done();
  world.set_scrum_no8_done();
  world.set_scrum_other_half_done();
  EXPECT_EQ(scrum_state.struck[0], 0);
  EXPECT_EQ(scrum_state.struck[1], 1);
  EXPECT_EQ(scrum_state.half_done, 1);
  EXPECT_EQ(scrum_state.no8_done, 1);
  EXPECT_EQ(scrum_state.other_half_done, 1);
  scrum_state.against_head = 1;
  EXPECT_EQ(world.scrum_against_head(), 1);
  scrum_state = SCRUM_STATE();
}

TEST_F(ActionsWorld, TheMaulsFlagsAndItsTacklePlaceAreTheMaulPhasesOwn) {
  install_actions_world();
  start(4, 1, 300.0f);
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  reset_maul_state();
  world.set_maul_pass_back_running(1);
  EXPECT_EQ(maul_state.pass_back_running, 1);
  world.set_maul_pass_back_running(0);
  EXPECT_EQ(maul_state.pass_back_running, 0);
  world.set_maul_ball_passing(1);
  EXPECT_EQ(maul_state.ball_passing, 1);
  world.set_maul_over(1);
  EXPECT_EQ(maul_state.maul_over, 1);
  VECTOR_3D place(1.0f, 1.0f, 1.0f);
  world.tackle_maul_place(place);
  EXPECT_EQ(place, MAUL_SHAPE[0]);
  reset_maul_state();
}

}  // namespace
