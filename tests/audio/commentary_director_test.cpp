// The director's life in a match: what the match start resets, and what it leaves alone when
// commentary is off.
#include "audio/commentary_director.h"

#include "audio/commentary_records.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "speaker_fixture.h"
#include "test_phase.h"

namespace {

using namespace speaker_fixture;

constexpr int32_t NAME_FILE_RECORDS = 146;

class CommentaryDirector : public SPEAKER_FIXTURE {
 protected:
  // Everything the match start is to reset, left as a match would leave it.
  void dirty() {
    // Each value set here differs from the one the reset leaves, so an assertion can tell a reset
    // field from one that was not touched: silence 0 against 10, difficulty 4 against 2,
    // start_team 1 against -1.
    commentary_director.silence = 0.0f;
    commentary_director.wait_group = 849;
    commentary_situations.pending_event = 33;
    commentary_situations.events_blocked = 1;
    // Topic 50 and group 300 are used up here, and the test expects both to be available again
    // after the start.
    commentary_topics.drop_general_topic(50);
    commentary_topics.remember_said_group(300);
    kick_tracker.state = TRACKER_RUNNING;
    kick_tracker.difficulty = 4;
    contest_tracker.start_team = 1;
    match_review.teams[0].words[RATING_PASS] = 3;
    carry_note.last_event = 9;
    carry_note.handed_off_count = 2;
    possession_spell.team = 1;
    substitution_note.done = 0;
    substitution_note.slot_on = 3;
    speaker.substitute_toggle = 1;
  }
};

// One dirtied state goes through two starts. The first, with commentary off, must leave it alone,
// and the second, with it on, must clear it.
TEST_F(CommentaryDirector, TheMatchStartResetsTheDirectorOnlyWithCommentaryOn) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  MATCH_OPTIONS_VIEW options;
  options.game_mode = 4;
  // The match keeps a pointer to this local, so the test sets it back to null before returning.
  match.match_options = &options;
  settings_on = 0;
  dirty();
  commentary_start_match();
  EXPECT_EQ(commentary_situations.pending_event, 33);
  EXPECT_EQ(kick_tracker.state, TRACKER_RUNNING);
  EXPECT_EQ(match_review.teams[0].words[RATING_PASS], 3);
  EXPECT_EQ(possession_spell.team, 1);

  // The state is not dirtied again: the start above left it as it was, so what follows is the work
  // of this second start.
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
  // Nothing of the match before is told in this one: the spell, the note of a replacement and the
  // carries handed off are the last match's.
  EXPECT_EQ(carry_note.handed_off_count, 0);
  EXPECT_EQ(possession_spell.team, NO_SPELL_TEAM);
  EXPECT_EQ(substitution_note.done, 1);
  EXPECT_EQ(substitution_note.slot_on, 47);
  EXPECT_EQ(speaker.substitute_toggle, 0);
  unload_commentary();
  match.match_options = nullptr;
}

}  // namespace

namespace {

constexpr int32_t LONG_GROUP = 186;   // resident, one variant of one second
constexpr int32_t SHORT_GROUP = 201;  // resident, one variant

// The candidate list and the director are globals, so both are cleared before and after each test;
// a row left behind would compete with the next test's offers.
class CommentaryDirectorSpeech : public SPEAKER_LOADED_FIXTURE {
 protected:
  void SetUp() override {
    SPEAKER_LOADED_FIXTURE::SetUp();
    clear_commentary_records();
    commentary_director.reset();
  }
  void TearDown() override {
    clear_commentary_records();
    commentary_director.reset();
    SPEAKER_LOADED_FIXTURE::TearDown();
  }
  // Writes straight into the first free row, a group of 0 marking a free one, and does nothing
  // when the list is full. The stamp is the current commentary clock, so a test calls at() first.
  static void offer(int32_t group, int32_t priority, float delay) {
    for (COMMENTARY_CANDIDATE& row : commentary_candidates) {
      if (row.group() != 0) continue;
      row.set_group(group);
      row.set_priority(priority);
      row.stamp = commentary_clock();
      row.delay = delay;
      return;
    }
  }
};

TEST_F(CommentaryDirectorSpeech, ACandidateIsSaidOnlyOnceTheClockHasPassedItsDelay) {
  at(10.0f);
  offer(LONG_GROUP, 20, 1.0f);
  // The candidate was stamped at 10.0 with a delay of 1.0. At 11.0 exactly 1.0 has passed, which
  // is not enough; at 11.016 it is over the delay and is said.
  at(11.0f);
  EXPECT_FALSE(speak_best_candidate());
  EXPECT_EQ(commentary_director.waiting, 1);
  EXPECT_FALSE(is_speaking());
  at(11.016f);
  EXPECT_TRUE(speak_best_candidate());
  EXPECT_EQ(current_phrase()->group(), LONG_GROUP);
  EXPECT_EQ(commentary_last_spoken.group(), LONG_GROUP);
  EXPECT_EQ(commentary_candidates[0].group(), 0);
  EXPECT_EQ(commentary_director.waiting, 0);
}

TEST_F(CommentaryDirectorSpeech, TheHighestPriorityWinsAndTheEarliestAmongEquals) {
  at(1.0f);
  offer(SHORT_GROUP, 20, 0.0f);
  // Both rows have priority 20 and the stamp 1.0, so only their order in the list separates them,
  // and the first one offered wins.
  offer(LONG_GROUP, 20, 0.0f);
  at(1.5f);
  EXPECT_TRUE(speak_best_candidate());
  EXPECT_EQ(current_phrase()->group(), SHORT_GROUP);
}

TEST_F(CommentaryDirectorSpeech, OnlyAPriorityAbove97InterruptsAPhraseBelowIt) {
  struct CASE {
    int32_t playing;
    int32_t best;
    bool interrupts;
  };
  // The first case meets both conditions. The second fails because 97 is not above 97, the third
  // because the phrase playing is itself at 97 and so not below it.
  const CASE cases[] = {{96, 98, true}, {96, 97, false}, {97, 99, false}};
  float t = 1.0f;
  for (const CASE& c : cases) {
    at(t);
    ASSERT_TRUE(say_phrase(LONG_GROUP, -1, nullptr, nullptr, c.playing));
    update_speech_state();  // the director's copy of the phrase being said
    at(t + 0.2f);
    offer(SHORT_GROUP, c.best, 0.0f);
    // The phrase lasts one second and started 0.4 s ago, so it is still playing, while the offer
    // is 0.2 s old with no delay and so ready to be said.
    at(t + 0.4f);
    speak_best_candidate();
    // An interrupted phrase gives way at once; otherwise the new one is held behind it.
    EXPECT_EQ(current_phrase()->group(), c.interrupts ? SHORT_GROUP : LONG_GROUP) << c.playing << " " << c.best;
    // Drops the request the second and third cases leave held; otherwise it could be said in the
    // next case. The five seconds that follow outlast the phrase itself.
    say_phrase(DROP_HELD_REQUEST, -1, nullptr, nullptr, -1);
    t += 5.0f;
    at(t);
    update_speech_state();
    clear_commentary_records();
  }
}

TEST_F(CommentaryDirectorSpeech, ASubstitutionCarriedOutBringsTheReplacementsNameSamplesAtOnce) {
  // Slot 2 of team 0 holds squad member 2's records 6-8; member 20 comes on for him.
  EXPECT_EQ(speaker.name_slots[3 * 2].data_bytes, 106);
  substitution_note = SUBSTITUTION_NOTE();
  substitution_note.team = 0;
  substitution_note.slot_on = 2;
  substitution_note.slot_other = 20;
  substitution_note.ref_other = SQUAD_PLAYER_REF{0, 20};
  substitution_note.done = 0;
  substitution_note.mark_done();
  EXPECT_EQ(substitution_note.done, 1);
  // In these name files record n has 100 + n bytes, and a squad member has three records. Member
  // 20 starts at record 60, so his slots read 160, 161 and 162, where member 2's began at 106.
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(speaker.name_slots[3 * 2 + j].data_bytes, 160 + j) << j;
  EXPECT_EQ(speaker.name_slots[3 * 3].data_bytes, 109);  // the next slot keeps its own
  // A note of nobody reloads nothing.
  substitution_note = SUBSTITUTION_NOTE();
  substitution_note.mark_done();
  EXPECT_EQ(speaker.name_slots[3 * 2].data_bytes, 160);
}

TEST_F(CommentaryDirectorSpeech, TheFillerTalksOverASetPieceAfterThreeSecondsOfSilence) {
  COMMENTARY_RULES rules = {};
  rules.rule_ball_position = [] { return BALL_POSITION_REMARK{12, 0}; };
  install_commentary_rules(&rules);
  struct CASE {
    int32_t phase;
    float silent_for;
    float last_kick_remark;
    bool offered;
  };
  const CASE cases[] = {
      {29, 3.5f, 0.0f, true},   // the line-out throw
      {29, 3.0f, 0.0f, false},  // not more than three seconds
      {11, 3.5f, 0.0f, false},  // open play
      {33, 3.5f, 0.0f, false},  // not a phase it talks over
      {58, 3.5f, 20.0f, false}, // a kick remark not 25 s ago
  };
  for (const CASE& c : cases) {
    TEST_PHASE phase(c.phase);
    match.current_phase = &phase;
    clear_commentary_records();
    commentary_director.reset();
    // The clock will stand at 40, so a remark at 0 is 40 s old and lets the filler through, while
    // one at 20 is only 20 s old and blocks it.
    commentary_director.kick_remark_time = c.last_kick_remark;
    at(40.0f);
    // Silence is set through its start: 40 - 3.5 = 36.5 gives 3.5 s. The case of exactly 3.0 s
    // shows that the limit itself is not enough.
    commentary_director.silence_start = 40.0f - c.silent_for;
    update_speech_state();
    EXPECT_EQ(commentary_candidates[0].group(), c.offered ? 12 : 0) << "phase " << c.phase;
    if (c.offered) {
      EXPECT_EQ(commentary_candidates[0].priority(), 6);
      EXPECT_EQ(commentary_candidates[0].delay, 2.5f);
      // Offering the filler sets the remark time to now, which starts the 25 s wait again.
      EXPECT_EQ(commentary_director.kick_remark_time, 40.0f);
    }
  }
  match.current_phase = nullptr;
  install_commentary_rules(nullptr);
}

TEST_F(CommentaryDirectorSpeech, TheFlushDropsTheListTheQueueAndTheFollowUp) {
  at(1.0f);
  // The five second delay keeps this row waiting, so the flush has something to drop from the list
  // as well as from the queue.
  offer(SHORT_GROUP, 20, 5.0f);
  ASSERT_TRUE(queue_phrase_request(LONG_GROUP, -1, nullptr, nullptr, 30));
  commentary_director.wait_group = 849;
  commentary_director.follow_up_armed = 1;
  commentary_follow_up.set_group(850);
  commentary_director.waiting = 1;
  flush_commentary();
  EXPECT_EQ(commentary_candidates[0].group(), 0);
  EXPECT_FALSE(has_queued_phrase());
  EXPECT_EQ(commentary_director.wait_group, 0);
  EXPECT_EQ(commentary_director.follow_up_armed, 0);
  EXPECT_EQ(commentary_follow_up.group(), 0);
  EXPECT_EQ(commentary_director.waiting, 0);
  // A flush leaves silence at 0, unlike the match start, which sets it to 10.
  EXPECT_EQ(commentary_director.silence, 0.0f);
}

TEST_F(CommentaryDirectorSpeech, TheEndOfSpeechIsSeenOnceAndSilenceCountsFromIt) {
  at(1.0f);
  ASSERT_TRUE(say_phrase(LONG_GROUP, -1, nullptr, nullptr, 20));
  update_speech_state();
  EXPECT_EQ(commentary_last_said.group(), LONG_GROUP);
  EXPECT_EQ(commentary_director.silence, 0.0f);
  at(2.2f);  // past one second and its gap
  update_speech_state();
  // The phrase being said is cleared at its end, but the record of the last one said stays.
  EXPECT_EQ(current_phrase()->group(), 0);
  EXPECT_EQ(commentary_last_said.group(), LONG_GROUP);
  at(4.2f);
  update_speech_state();
  // Silence runs from the update that noticed the end, at 2.2, and not from the end of the sound
  // at 2.0: 4.2 - 2.2 = 2.0.
  EXPECT_FLOAT_EQ(commentary_director.silence, 2.0f);
}

}  // namespace
