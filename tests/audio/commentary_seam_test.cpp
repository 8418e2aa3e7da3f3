// The match's calls reach the commentary's records through one seam: what the actions, the ball
// and the contest phases note lands once in the trackers, the spell and the substitution note.
#include <gtest/gtest.h>

#include "actions/actions_world_seam.h"
#include "audio/commentary_records.h"
#include "audio/match_audio.h"
#include "audio/play_trackers.h"
#include "match_flow/actions_world.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_model/commentary_seam.h"
#include "match_model/team.h"

namespace {

class CommentarySeam : public testing::Test {
 protected:
  void SetUp() override {
    reset_play_trackers();
    possession_spell.reset();
    substitution_note = SUBSTITUTION_NOTE();
  }
  void TearDown() override {
    install_commentary_seam(nullptr);
    install_audio_seam(nullptr);
    install_actions_world_seam(nullptr);
    reset_play_trackers();
    possession_spell.reset();
    substitution_note = SUBSTITUTION_NOTE();
  }
};

TEST_F(CommentarySeam, EntriesLeftOutAreTheNullOnesAndTheTableIsCopied) {
  MATCH_COMMENTARY_SEAM table = {};
  table.pass_note_pass = [] { possession_spell.passes += 10; };
  install_commentary_seam(&table);
  table.pass_note_pass = nullptr;  // the installed copy keeps the entry
  commentary_seam().pass_note_pass();
  EXPECT_EQ(possession_spell.passes, 10);
  // Every other entry does nothing.
  commentary_seam().pass_note_pass_flags(0x8);
  commentary_seam().contest_start(2);
  commentary_seam().substitution_set(0, 2, 20);
  commentary_seam().raise_event_with_players(5, nullptr, nullptr);
  EXPECT_EQ(pass_tracker.state, TRACKER_IDLE);
  EXPECT_EQ(contest_tracker.kind(), CONTEST_NONE);
  EXPECT_EQ(substitution_note.done, 1);
}

TEST_F(CommentarySeam, EachPassTheActionsNoteCountsOnceInTheSpell) {
  install_match_audio();
  install_actions_world();
  possession_spell.team = 0;
  PLAYER& passer = teams[0].players[9];
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  // A plain pass, then a pass out of a catch and its passer, as the actions make them.
  world.pass_tracker_note_pass(passer);
  EXPECT_EQ(possession_spell.passes, 1);
  EXPECT_EQ(pass_tracker.state, TRACKER_RUNNING);
  world.pass_tracker_note_pass_flags(passer, PASS_FROM_CATCH);
  world.pass_tracker_set_player(passer);
  EXPECT_EQ(possession_spell.passes, 2);
  EXPECT_EQ(pass_tracker.flags & PASS_FROM_CATCH, PASS_FROM_CATCH);
  EXPECT_EQ(pass_tracker.player, &passer);
}

TEST_F(CommentarySeam, TheTacklesTheScorerAndTheContestReachTheirRecords) {
  install_match_audio();
  install_actions_world();
  PLAYER& tackler = teams[1].players[6];
  PLAYER& carrier = teams[0].players[12];
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  world.tackle_tracker_note_tackle(0x10);
  world.tackle_tracker_set_players(&tackler, &carrier);
  EXPECT_NE(tackle_tracker.state, TRACKER_IDLE);
  EXPECT_EQ(tackle_tracker.player, &tackler);
  EXPECT_EQ(tackle_tracker.other_player, &carrier);
  world.commentary_set_player(&carrier);
  EXPECT_EQ(possession_spell.key_player, &carrier);
  audio_seam().contest_tracker_start(CONTEST_RUCK);
  audio_seam().contest_tracker_set_start_team(1);
  EXPECT_EQ(contest_tracker.kind(), CONTEST_RUCK);
  EXPECT_EQ(contest_tracker.start_team, 1);
}

}  // namespace
