// The director's life in a match: what the match start resets, and what it leaves alone when
// commentary is off.
#include "audio/commentary_director.h"

#include "audio/commentary_records.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "speaker_fixture.h"

namespace {

using namespace speaker_fixture;

constexpr int32_t NAME_FILE_RECORDS = 146;

class CommentaryDirector : public SPEAKER_FIXTURE {
 protected:
  // Everything the match start is to reset, left as a match would leave it.
  void dirty() {
    commentary_director.silence = 0.0f;
    commentary_director.wait_group = 849;
    commentary_situations.pending_event = 33;
    commentary_situations.events_blocked = 1;
    commentary_topics.drop_general_topic(50);
    commentary_topics.remember_said_group(300);
    kick_tracker.state = TRACKER_RUNNING;
    kick_tracker.difficulty = 4;
    contest_tracker.start_team = 1;
    match_review.teams[0].words[RATING_PASS] = 3;
    carry_note.last_event = 9;
    possession_spell.team = 1;
  }
};

TEST_F(CommentaryDirector, TheMatchStartResetsTheDirectorOnlyWithCommentaryOn) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  MATCH_OPTIONS_VIEW options;
  options.game_mode = 4;
  match.match_options = &options;
  settings_on = 0;
  dirty();
  commentary_start_match();
  EXPECT_EQ(commentary_situations.pending_event, 33);
  EXPECT_EQ(kick_tracker.state, TRACKER_RUNNING);
  EXPECT_EQ(match_review.teams[0].words[RATING_PASS], 3);

  settings_on = 1;
  commentary_start_match();
  EXPECT_EQ(commentary_director.silence, 10.0f);
  EXPECT_EQ(commentary_director.wait_group, 0);
  EXPECT_EQ(commentary_situations.pending_event, 0);
  EXPECT_EQ(commentary_situations.events_blocked, 0);
  EXPECT_TRUE(commentary_topics.general_topic_available(50));
  EXPECT_TRUE(commentary_topics.group_not_yet_said(300));
  EXPECT_EQ(kick_tracker.state, TRACKER_IDLE);
  EXPECT_EQ(kick_tracker.difficulty, 2);
  EXPECT_EQ(contest_tracker.start_team, -1);
  EXPECT_EQ(match_review.teams[0].words[RATING_PASS], 0);
  EXPECT_EQ(carry_note.last_event, 0);
  // The spell is not the match start's to reset.
  EXPECT_EQ(possession_spell.team, 1);
  unload_commentary();
  possession_spell.reset();
  match.match_options = nullptr;
}

}  // namespace
