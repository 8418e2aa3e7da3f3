// The candidate list and the once-a-match queue.
#include "audio/commentary_choice.h"

#include "audio/commentary_speaker.h"
#include "commentary_match_fixture.h"

namespace {

// The records of what was said and the queued phrase are global, so they are cleared on both sides
// of each test.
class CommentaryChoice : public CommentaryMatchTest {
 protected:
  void SetUp() override {
    CommentaryMatchTest::SetUp();
    clear_commentary_records();
    clear_queued_phrase();
  }
  void TearDown() override {
    clear_commentary_records();
    clear_queued_phrase();
    CommentaryMatchTest::TearDown();
  }
  static COMMENTARY_REQUEST request(int32_t group, int32_t priority) {
    COMMENTARY_REQUEST r;
    r.set_group(group);
    r.set_priority(priority);
    return r;
  }
};

TEST_F(CommentaryChoice, TheListTakesFifteenDistinctGroupsOnceEach) {
  at(10.0f);
  // Group 0 stands for no group and is not taken.
  EXPECT_FALSE(offer_commentary_candidate(request(0, 50), 1.0f));
  EXPECT_TRUE(offer_commentary_candidate(request(100, 20), 1.0f));
  EXPECT_FALSE(offer_commentary_candidate(request(100, 30), 0.5f));  // the same group again
  // Groups 101 to 114 are fourteen, which with group 100 fill the list. The next offer is refused
  // even at priority 99: a full list does not drop a weaker entry.
  for (int32_t g = 101; g < 115; ++g) EXPECT_TRUE(offer_commentary_candidate(request(g, 20), 0.5f)) << g;
  EXPECT_FALSE(offer_commentary_candidate(request(200, 99), 0.5f));  // the sixteenth
  // The refused second offer of group 100 had a delay of 0.5 and priority 30, so the first entry
  // shows that a repeat changes nothing.
  EXPECT_EQ(commentary_candidates[0].delay, 1.0f);
  EXPECT_EQ(commentary_candidates[0].time(), 10.0f);
  EXPECT_EQ(commentary_candidates[0].priority(), 20);
}

TEST_F(CommentaryChoice, TheGroupJustSaidAndTheBallInGoalRefuseAnOffer) {
  commentary_last_said.set_group(120);
  EXPECT_FALSE(offer_commentary_candidate(request(120, 50), 0.0f));
  // Names are not groups said: the last name said does not refuse the next.
  commentary_last_said.set_group(SAY_PLAYER_NAME);
  EXPECT_TRUE(offer_commentary_candidate(request(SAY_PLAYER_NAME, 2), 0.0f));
  ball.zone = ZONE_IN_GOAL;
  // With the ball in goal, 96 is refused and 97 is let in.
  EXPECT_FALSE(offer_commentary_candidate(request(121, 96), 0.0f));
  EXPECT_TRUE(offer_commentary_candidate(request(122, 97), 0.0f));
  set_phase(49);
  // In phase 49 the limit is lifted: even priority 10 passes with the zone still in goal.
  EXPECT_TRUE(offer_commentary_candidate(request(123, 10), 0.0f));
}

TEST_F(CommentaryChoice, ARequestOnceIsRefusedByItsPriorityAndTheListsItHasUsed) {
  ball.body.position.y = 1.0f;
  EXPECT_FALSE(request_once(request(400, 64)));
  EXPECT_TRUE(request_once(request(400, 50)));
  // The queue is emptied between requests, so that a refusal comes from the records and not from a
  // phrase still waiting.
  clear_queued_phrase();
  EXPECT_FALSE(request_once(request(401, 50)));  // topic 50 used
  EXPECT_TRUE(request_once(request(402, 30)));
  clear_queued_phrase();
  EXPECT_FALSE(request_once(request(402, 30)));  // group 402 said
  // Priority 30 is open to a new group again and again, unlike 50 above, which was used up by its
  // first request.
  EXPECT_TRUE(request_once(request(403, 30)));
  clear_queued_phrase();
  // A stage topic is used once, and its group is not remembered as said.
  EXPECT_TRUE(request_once(request(404, 70)));
  clear_queued_phrase();
  EXPECT_FALSE(request_once(request(405, 70)));
  EXPECT_TRUE(commentary_topics.group_not_yet_said(404));
  // Accepted under another priority, which shows that the earlier use at 70 left the group free.
  EXPECT_TRUE(request_once(request(404, 96)));
}

TEST_F(CommentaryChoice, NothingIsSaidOnceFromInsideATwentyTwo) {
  struct CASE {
    float x;
    int32_t zone;
    bool queued;
  };
  // The limit lies between 28 and 30 m from halfway and holds at both ends. It applies in the
  // field of play only: in touch at 30 m the request goes through.
  const CASE cases[] = {{28.0f, ZONE_FIELD_OF_PLAY, true}, {30.0f, ZONE_FIELD_OF_PLAY, false},
                        {-30.0f, ZONE_FIELD_OF_PLAY, false}, {30.0f, ZONE_TOUCH, true}};
  int32_t group = 410;
  for (const CASE& c : cases) {
    clear_queued_phrase();
    ball.body.position.x = c.x;
    ball.zone = c.zone;
    // Each row takes a new group, so the memory of groups already said cannot refuse it.
    EXPECT_EQ(request_once(request(++group, 30)), c.queued) << "x " << c.x << " zone " << c.zone;
  }
}

TEST_F(CommentaryChoice, AtTheEndOfAHalfOnlyTimeEnoughToSayItLetsARequestThrough) {
  struct CASE {
    bool time_up;
    float over;   // seconds played past the half's length
    float added;
    bool queued;
  };
  // Once time is up and the half has run over, 30 seconds must be left: 40 added less 10 played
  // passes, 39 less 10 does not. Without the flag, or with nothing played over, added time is not
  // needed.
  const CASE cases[] = {{true, 10.0f, 0.0f, false}, {true, 10.0f, 40.0f, true}, {true, 10.0f, 39.0f, false},
                        {false, 10.0f, 0.0f, true}, {true, 0.0f, 0.0f, true}};
  const HALF_CLOCK saved = match.half_clock;
  int32_t group = 420;
  for (const CASE& c : cases) {
    clear_queued_phrase();
    match.flags = c.time_up ? MATCH_FLAG_TIME_UP : 0;
    match.half_clock.running_time = match.get_half_length() + c.over;
    match.half_clock.added_time = c.added;
    EXPECT_EQ(request_once(request(++group, 30)), c.queued) << "over " << c.over << " added " << c.added;
  }
  // Put back by hand, as the clock is global; a failed EXPECT does not leave the test, so this
  // line is still reached.
  match.half_clock = saved;
}

}  // namespace
