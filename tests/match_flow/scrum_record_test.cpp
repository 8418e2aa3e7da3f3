// The scrum record: its statistics cleared at match start and handed to the teams, a ball in touch
// from a scrum breaking the scrum up before the lineout, and where the put-in team's scrum-half
// takes the ball behind his pack.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "match_flow/contest_state.h"
#include "match_flow/phase_table.h"
#include "match_flow/set_piece_state.h"
#include "match_model/ball.h"

namespace {

// The scrum state is a global that these tests fill by hand, so it is reset before the base
// fixture shuts the match down.
class ScrumRecord : public MatchTest {
 protected:
  void TearDown() override {
    scrum_state = SCRUM_STATE();
    MatchTest::TearDown();
  }
};

TEST_F(ScrumRecord, TheMatchStartClearsTheStatisticsThatTheTeamsRead) {
  scrum_state.scrums_awarded[1] = 3;
  scrum_state.scrums_won[1] = 2;
  scrum_state.metres_gained[1] = -4.5f;
  // A scrum left engaged from before must not survive the start either.
  scrum_state.engaged = 1;
  start();
  EXPECT_EQ(scrum_state.engaged, 0);
  // The outputs begin at 1, so a zero read back proves that the function wrote it.
  float gain = 1.0f;
  int32_t put_ins = 1;
  int32_t won = 1;
  get_scrum_stats(1, gain, put_ins, won);
  EXPECT_EQ(gain, 0.0f);
  EXPECT_EQ(put_ins, 0);
  EXPECT_EQ(won, 0);
  scrum_state.scrums_awarded[0] = 2;
  scrum_state.scrums_won[0] = 1;
  scrum_state.metres_gained[0] = 3.0f;
  get_scrum_stats(0, gain, put_ins, won);
  EXPECT_EQ(gain, 3.0f);
  EXPECT_EQ(put_ins, 2);
  EXPECT_EQ(won, 1);
  // The outputs still hold team 0's 3, 2 and 1 here, so an index out of range has to overwrite
  // them with zeros.
  get_scrum_stats(2, gain, put_ins, won);
  EXPECT_EQ(put_ins, 0) << "no third team";
}

TEST_F(ScrumRecord, ABallInTouchFromAScrumBreaksTheScrumUpBeforeTheLineout) {
  // Played with either team on side 0, so the result can't hang on which way a team plays.
  for (int32_t side0_team : {0, 1}) {
    start(4, side0_team);
    match.current_phase = phase_by_id(PHASE_SCRUM_SETUP);
    match.decision.clear();
    scrum_state.engaged = 1;
    contest_state.active = 1;
    ball.possession_team = 0;
    ball.place_for_restart(VECTOR_3D(10.0f, 0.0f, 35.0f));
    ball.zone = ZONE_TOUCH;
    match.laws.check_scrum_faults();
    ASSERT_TRUE(match.decision.is_pending());
    EXPECT_EQ(phase_id_of(match.decision.live.next_phase), PHASE_LINEOUT_SETUP);
    EXPECT_EQ(scrum_state.engaged, 0) << "side 0 team " << side0_team;
    EXPECT_EQ(contest_state.active, 0) << "side 0 team " << side0_team;
    end_match();
    match = MATCH();
  }
}

TEST_F(ScrumRecord, TheFeedPointLiesBesideTheNumber8OnTheFeedSide) {
  start(4, 0);
  scrum_state.engaged = 1;
  contest_state.forming_team = &teams[0];
  contest_state.push_body.position = VECTOR_3D(10.0f, 0.0f, 2.0f);
  PLAYER& number_8 = teams[0].players[7];
  number_8.kinematics.set_position(VECTOR_3D(8.0f, 0.0f, 2.5f));
  // Half a metre along x toward the opponents' side: -0.5 when they are side 0, otherwise +0.5.
  const float toward_other_line = teams[0].opponents->side == 0 ? -0.5f : 0.5f;
  for (int32_t sign : {1, -1}) {
    scrum_state.feed_sign = sign;
    VECTOR_3D feed;
    get_scrum_feed_position(feed);
    // The function gives the offset from the point to the pushing body, so subtracting it from the
    // body's position recovers the point. With the body at z = 2, the signs 1 and -1 give z = 5
    // and z = -1.
    const VECTOR_3D point = contest_state.push_body.position - feed;
    EXPECT_FLOAT_EQ(point.x, 8.0f + toward_other_line);
    EXPECT_FLOAT_EQ(point.z, 2.0f + 3.0f * static_cast<float>(sign));
    EXPECT_FLOAT_EQ(point.y, 0.0f);
  }
  scrum_state.engaged = 0;
  VECTOR_3D none(1.0f, 1.0f, 1.0f);
  get_scrum_feed_position(none);
  EXPECT_EQ(none, ZERO_VECTOR) << "no scrum, no feed point";
  // Cleared by hand because it still points at a team and `TearDown` resets the scrum state alone.
  contest_state = CONTEST_STATE();
}

}  // namespace
