/*
 * Checks the set play tables once built: which formation a mark selects, what each role runs, what
 * starts a play and which teams may use it. The formations and then both groups of plays are built
 * once for the suite, and the tests share lineout_plays and scrum_plays, so they must not alter
 * them. Tests that need an empty or an overfull play make a SET_PLAY of their own.
 */
#include "match_model/set_plays.h"

#include <gtest/gtest.h>

namespace {

class SetPlays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    build_formations();
    build_set_plays_a();
    build_set_plays_b();
  }
};

TEST_F(SetPlays, NewPlayIsUnsetWithNoRoles) {
  const SET_PLAY play;
  EXPECT_EQ(play.type, SET_PLAY_UNSET);
  EXPECT_EQ(play.get_step_count(), 0);
  for (int i = 0; i < SET_PLAY_ROLES; ++i) EXPECT_EQ(play.get_step_kind(i), -1);
  EXPECT_EQ(play.get_team_mask(), ALL_TEAMS_MASK);
}

// The distance counts, not its side: 17.25 either way still gives table 16, and 17.26 is already
// far enough for table 15.
TEST_F(SetPlays, FormationByMarkAcross) {
  const SET_PLAY& scrum = scrum_plays[0];
  EXPECT_EQ(scrum.get_formation(17.25f), get_formation_table(16));
  EXPECT_EQ(scrum.get_formation(-17.25f), get_formation_table(16));
  EXPECT_EQ(scrum.get_formation(0.0f), get_formation_table(16));
  EXPECT_EQ(scrum.get_formation(17.26f), get_formation_table(15));
  EXPECT_EQ(scrum.get_formation(-20.0f), get_formation_table(15));
}

TEST_F(SetPlays, LineoutPlaysFallBackToTheirNearTouchTable) {
  const int near_touch[SET_PLAYS_PER_KIND] = {29, 28, 28, 27, 25, 26, 27, 25, 30, 31, 32, 33};
  for (int i = 0; i < SET_PLAYS_PER_KIND; ++i) {
    EXPECT_EQ(lineout_plays[i].get_formation(0.0f), get_formation_table(near_touch[i])) << i;
    EXPECT_EQ(lineout_plays[i].get_formation(30.0f), get_formation_table(near_touch[i])) << i;
  }
}

TEST_F(SetPlays, RunsOfLineoutPlayZero) {
  const SET_PLAY& play = lineout_plays[0];
  EXPECT_EQ(play.type, SET_PLAY_LINEOUT_OWN_THROW);
  EXPECT_EQ(play.get_step_count(), 2);
  EXPECT_EQ(play.get_step_kind(0), 7);
  EXPECT_EQ(play.get_step_kind(1), 10);
  SET_PLAY_RUN run;
  ASSERT_TRUE(play.get_run(0, 1, run));
  EXPECT_EQ(run.kind, RUN_TO_RELATIVE_POINT);
  EXPECT_EQ(run.point, VECTOR_3D(20, 0, 0));
  EXPECT_EQ(run.int_parameter, 2);
  EXPECT_EQ(run.float_parameter, 2.0f);
  // The 99 shows whether a refused get_run writes to its argument. Role 0 has two runs and the
  // play two roles, so run 2 and role 2 are each one past the end.
  SET_PLAY_RUN untouched;
  untouched.kind = 99;
  EXPECT_FALSE(play.get_run(0, 2, untouched));
  EXPECT_EQ(untouched.kind, 99);
  EXPECT_FALSE(play.get_run(2, 0, untouched));
  EXPECT_FALSE(play.get_run(-1, 0, untouched));
  ASSERT_TRUE(play.get_run(1, 1, run));
  EXPECT_EQ(run.point, VECTOR_3D(50, 0, 0));
  EXPECT_EQ(run.float_parameter, 5.0f);
}

TEST_F(SetPlays, TriggersAndTypes) {
  // A trigger without a parameter must write 0 and not leave the old value: the 8 from scrum play
  // 3 would otherwise still be there after play 9.
  int32_t parameter = -1;
  EXPECT_EQ(scrum_plays[3].get_start_trigger(parameter), TRIGGER_CATCHER_IS_SLOT);
  EXPECT_EQ(parameter, 8);
  EXPECT_EQ(scrum_plays[9].get_start_trigger(parameter), TRIGGER_OPEN_PLAY);
  EXPECT_EQ(parameter, 0);
  EXPECT_EQ(lineout_plays[11].get_start_trigger(parameter), TRIGGER_BALL_NOT_CARRIED);
  for (int i = 0; i < SET_PLAYS_PER_KIND; ++i) {
    EXPECT_EQ(lineout_plays[i].type, i < 8 ? 0 : 1) << i;
    EXPECT_EQ(scrum_plays[i].type, i < 8 ? 2 : 3) << i;
  }
  EXPECT_EQ(scrum_plays[8].get_step_count(), 0);
  EXPECT_EQ(scrum_plays[2].get_step_count(), 5);
  EXPECT_EQ(lineout_plays[2].run_counts[1], 4);
  SET_PLAY_RUN kick;
  ASSERT_TRUE(lineout_plays[11].get_run(0, 2, kick));
  EXPECT_EQ(kick.kind, RUN_KICK_28);
  EXPECT_EQ(kick.point, VECTOR_3D(15, 0, 8));
  ASSERT_TRUE(scrum_plays[7].get_run(0, 0, kick));
  EXPECT_EQ(kick.kind, RUN_KICK_30);
}

// Ids 1, 3, 5, 10 and 13 set just their own bits: 0x2 + 0x8 + 0x20 + 0x400 + 0x2000 = 0x242a.
// Other entries are wider: the first list by plain bits would give 0x4a46a, and the remaining 0x90
// is the extra bits 4 and 7.
TEST_F(SetPlays, RestrictedMasksFromTheirTeamIds) {
  struct MASK_CASE {
    std::vector<int32_t> ids;
    uint32_t mask;
  };
  const MASK_CASE cases[] = {
      {{1, 3, 5, 6, 10, 13, 15, 18}, 0x4a4fa},
      {{1, 3, 5, 10, 13}, 0x242a},
      {{0, 1, 3, 4, 5, 6, 10, 12, 13, 15, 18, 19}, 0x7f6ff},
      {{1, 3, 5, 6, 10, 12, 13, 15, 19}, 0x7f67e},
  };
  for (const MASK_CASE& c : cases) {
    EXPECT_EQ(team_mask_of(c.ids.data(), static_cast<int>(c.ids.size())), c.mask) << std::hex << c.mask;
  }
  EXPECT_EQ(lineout_plays[1].get_team_mask(), 0x4a4fau);
  EXPECT_EQ(lineout_plays[6].get_team_mask(), 0x242au);
  EXPECT_EQ(lineout_plays[7].get_team_mask(), 0x7f6ffu);
  EXPECT_EQ(scrum_plays[0].get_team_mask(), 0x242au);
  EXPECT_EQ(scrum_plays[4].get_team_mask(), 0x7f67eu);
  EXPECT_EQ(scrum_plays[7].get_team_mask(), 0x7f6ffu);
  EXPECT_EQ(get_second_word(&scrum_plays[4]), scrum_plays[4].get_team_mask());
}

// One shared bit is enough to be admitted, so a team need not be in the list a mask was made from:
// team 19 is not among the ids of 0x242a.
TEST_F(SetPlays, WhoMayUseARestrictedPlay) {
  EXPECT_TRUE(lineout_plays[1].admits_team(4));  // through tonga's second bit
  EXPECT_FALSE(scrum_plays[0].admits_team(2));
  EXPECT_TRUE(scrum_plays[0].admits_team(10));
  EXPECT_TRUE(scrum_plays[0].admits_team(19));  // samoa's entry shares bit 1
  EXPECT_TRUE(lineout_plays[0].admits_team(2));
}

TEST_F(SetPlays, TrainingTeamGetsOnlyUnrestrictedPlays) {
  for (int32_t team : {20, 21, -1, 1000}) {
    for (int i = 0; i < SET_PLAYS_PER_KIND; ++i) {
      for (const SET_PLAY* play : {&lineout_plays[i], &scrum_plays[i]}) {
        EXPECT_EQ(play->admits_team(team), play->get_team_mask() == ALL_TEAMS_MASK) << team << " " << i;
      }
    }
  }
  EXPECT_FALSE(scrum_plays[0].admits_team(20));
  EXPECT_TRUE(scrum_plays[1].admits_team(20));
}

// add_run goes to the role added last. Once the roles are full, the runs land on role 4 and role 0
// keeps none; a refused run leaves the count where it was.
TEST_F(SetPlays, RoleAndRunLimitsAreKept) {
  SET_PLAY play;
  EXPECT_FALSE(play.add_run(1, VECTOR_3D(), 0, 1.0f));  // no role yet
  for (int i = 0; i < SET_PLAY_ROLES; ++i) EXPECT_TRUE(play.add_step(i));
  EXPECT_FALSE(play.add_step(9));
  EXPECT_EQ(play.get_step_count(), SET_PLAY_ROLES);
  for (int j = 0; j < SET_PLAY_RUNS; ++j) EXPECT_TRUE(play.add_run(2, VECTOR_3D(1, 0, j), j, 0.5f));
  EXPECT_FALSE(play.add_run(2, VECTOR_3D(9, 0, 9), 9, 9.0f));
  EXPECT_EQ(play.run_counts[4], SET_PLAY_RUNS);
  EXPECT_EQ(play.run_counts[0], 0);
  SET_PLAY_RUN run;
  ASSERT_TRUE(play.get_run(4, 3, run));
  EXPECT_EQ(run.point, VECTOR_3D(1, 0, 3));
}

// The builder must reset a play before filling it; if it only appended, play 0 would have four
// roles instead of two.
TEST_F(SetPlays, BuildingAgainGivesTheSamePlays) {
  build_set_plays_a();
  EXPECT_EQ(lineout_plays[0].get_step_count(), 2);
  EXPECT_EQ(lineout_plays[0].run_counts[0], 2);
}

}  // namespace
