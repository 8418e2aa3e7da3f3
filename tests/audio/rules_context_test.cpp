// The rules that frame the match: openings by competition, venue and time of day, the clock's
// marks, the intro and match-up, the half-time leader and the late topic.
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/commentary_speaker.h"
#include "rules_fixture.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// One line the speaker was asked for, whether it was said or refused.
struct SAY {
  int32_t group;
  int32_t variant;
  int32_t priority;
};
// Filled by the speech watcher installed in SetUp. A test that makes several calls has to clear it
// between them, or the size checks count earlier requests too.
std::vector<SAY>& asked_to_say() {
  static std::vector<SAY> list;
  return list;
}

// The context the rules read, set by each test.
struct TEST_CONTEXT {
  // With these values a test starts from mode 4 at venue 21, dry, at hour 0 and with a next
  // fixture. Tests change just the members their case depends on.
  int32_t mode = 4;
  int32_t round = 0;
  int32_t venue = 21;
  int32_t hour = 0;
  int32_t weather = 0;
  int32_t next_fixture = 1;
};
// The seam's lambdas capture nothing and read this object when called, so a test can change a
// value after SetUp has installed the seam and the next rule call sees it.
TEST_CONTEXT& context_values() {
  static TEST_CONTEXT c;
  return c;
}

class RulesContext : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // The values are static and would carry over from the previous test, so each test begins by
    // putting the defaults back.
    context_values() = TEST_CONTEXT();
    COMMENTARY_CONTEXT_SEAM seam = {};
    seam.game_mode = [] { return context_values().mode; };
    seam.knockout_round = [] { return context_values().round; };
    seam.venue = [] { return context_values().venue; };
    seam.kickoff_hour = [] { return context_values().hour; };
    seam.weather = [] { return context_values().weather; };
    // The argument is ignored: whichever one a rule passes, it gets the same answer.
    seam.next_fixture = [](int32_t) { return context_values().next_fixture; };
    install_commentary_context(&seam);
    asked_to_say().clear();
    // Refusals are recorded along with lines said, because with nothing able to play a refusal is
    // the trace a rule's request leaves.
    install_speech_watcher([](const SPEECH_EVENT& e) {
      if (e.kind == SPEECH_EVENT_KIND::refuse || e.kind == SPEECH_EVENT_KIND::say) {
        asked_to_say().push_back({e.group, e.variant, e.priority});
      }
    });
  }
  void TearDown() override {
    // The watcher goes first, so nothing the base teardown does is added to the list.
    install_speech_watcher(nullptr);
    RulesTest::TearDown();
  }
  // The clock counts up through the half, so the time left is turned into time run: 295 s left
  // sets the clock to the half's length less 295.
  void time_left(float seconds) { match.half_clock.running_time = options.half_length - seconds; }
};

TEST_F(RulesContext, TheClockIsMarkedWithinTenSecondsEitherSideOpenAtBothEnds) {
  struct CASE {
    float left;
    bool second;
    int32_t group, variant;
  };
  // 125 s is 5 s from the mark at 120 and gives variant 1, while 110 and 130 are exactly 10 s away
  // and give none. The time is rounded before the comparison: 2109.6 would lie inside ten seconds
  // of 2100, but 2110 does not. The group follows the half, 373 in the first and 374 in the
  // second.
  const CASE cases[] = {
      {125.0f, false, 373, 1}, {110.0f, false, 0, -1}, {130.0f, false, 0, -1},
      {1795.4f, false, 373, 9}, {61.0f, true, 374, 0},  {2109.6f, true, 0, -1},  // rounds to 2110
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.left);
    asked_to_say().clear();
    match.flags = c.second ? MATCH_FLAG_SECOND_HALF : MATCH_FLAG_FIRST_HALF;
    time_left(c.left);
    // Nothing plays here, so the speaker refuses and the mark reports it was not said.
    EXPECT_FALSE(rule_clock_mark());
    // The rule returns false both when no mark is near and when the speaker refuses. The empty
    // list tells the two apart: here the speaker was not even asked.
    if (c.group == 0) {
      EXPECT_TRUE(asked_to_say().empty());
      continue;
    }
    ASSERT_EQ(asked_to_say().size(), 1u);
    EXPECT_EQ(asked_to_say()[0].group, c.group);
    EXPECT_EQ(asked_to_say()[0].variant, c.variant);
    EXPECT_EQ(asked_to_say()[0].priority, 38);
  }
}

TEST_F(RulesContext, TheWorldCupFinalHasItsOwnMarksLateInTheSecondHalf) {
  // Mode and round together make the final. The half matters as well: the same 295 s gives group
  // 375 in the second half and 373 in the first.
  context_values().mode = 6;
  context_values().round = 4;
  second_half();
  time_left(295.0f);
  rule_clock_mark();
  ASSERT_EQ(asked_to_say().size(), 1u);
  EXPECT_EQ(asked_to_say()[0].group, 375);
  EXPECT_EQ(asked_to_say()[0].variant, 4);
  asked_to_say().clear();
  time_left(360.0f);  // the general marks: 300 and 600 are both too far
  rule_clock_mark();
  EXPECT_TRUE(asked_to_say().empty());
  // In the first half of the final the general marks hold.
  match.flags = MATCH_FLAG_FIRST_HALF;
  time_left(295.0f);
  rule_clock_mark();
  // The list was empty at the check above, so this single entry belongs to the first-half call.
  ASSERT_EQ(asked_to_say().size(), 1u);
  EXPECT_EQ(asked_to_say()[0].group, 373);
}

TEST_F(RulesContext, OpeningsByCompetition) {
  struct CASE {
    int32_t mode, round, hour, fixture, home, away;
    std::vector<int> draws;
    int32_t group, priority;
  };
  // A fresh request has priority -1, so -1 beside a group, as with 390, means the rule chose the
  // group and left the priority alone. The reverse also occurs: mode 6 in round 7 writes 98 but no
  // group. In modes 7 and 8 a next fixture of 0 leads to another opening at priority 99. In mode
  // 6, round 4, the away team alone turns 827 into 825.
  const CASE cases[] = {
      {4, 0, 0, 1, 3, 1, {1}, 379, 98},    {4, 0, 0, 1, 3, 1, {0}, 378, 98},  {4, 0, 14, 1, 3, 1, {1}, 380, 98},
      {5, 0, 14, 1, 3, 1, {}, 814, 98},    {6, 4, 0, 1, 13, 3, {}, 827, 98},  {6, 4, 0, 1, 13, 10, {}, 825, 98},
      {6, 7, 0, 1, 3, 1, {}, 0, 98},       {7, 0, 0, 0, 1, 10, {}, 394, 99},  {7, 0, 0, 1, 3, 1, {0}, 0, -1},
      {7, 0, 0, 1, 1, 10, {1}, 390, -1},   {8, 0, 0, 0, 3, 5, {1}, 407, 99},  {8, 0, 0, 1, 3, 5, {1}, 401, 98},
      {9, 0, 14, 1, 1, 10, {}, 383, -1},   {10, 0, 0, 1, 3, 12, {1}, 386, -1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.group);
    context_values().mode = c.mode;
    context_values().round = c.round;
    context_values().hour = c.hour;
    context_values().next_fixture = c.fixture;
    squads[0].team_id = c.home;
    squads[1].team_id = c.away;
    draws(c.draws);
    // A new request for each case keeps a group or priority from the previous case from passing as
    // this one's result.
    COMMENTARY_REQUEST r;
    rule_opening(r);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.priority(), c.priority);
    expect_draws_used();
  }
}

TEST_F(RulesContext, TheVenuesLeadFollowsTheWelcome) {
  struct CASE {
    int32_t mode, venue, hour;
    std::vector<int> draws;
    int32_t group, variant;
  };
  // The variant depends on the group as well as the venue: venue 19 is variant 18 in group 410 but
  // has none in 412. Venues 23 and -1 still get group 408, just without a variant. In mode 4 a
  // draw of 1 leads to 408, or to 409 at hour 15, and a draw of 0 to 410.
  const CASE cases[] = {
      {4, 21, 0, {1}, 408, 3},  {4, 21, 0, {0}, 410, 3},   {4, 21, 15, {1}, 409, 3}, {4, 19, 0, {0}, 410, 18},
      {5, 19, 0, {1}, 412, -1}, {5, 21, 0, {0}, 414, 3},   {4, 23, 0, {1}, 408, -1}, {4, -1, 0, {1}, 408, -1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.venue);
    context_values().mode = c.mode;
    context_values().venue = c.venue;
    context_values().hour = c.hour;
    draws(c.draws);
    COMMENTARY_REQUEST r;
    rule_opening_follow_up(r);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.variant(), c.variant);
    EXPECT_EQ(r.priority(), 101);
    expect_draws_used();
  }
  // A wet friendly talks of the weather on an odd draw.
  context_values().mode = 4;
  context_values().weather = 2;
  // The weather line takes two draws where each case above took one. Venue and hour are still
  // those of the last case, -1 and 0.
  draws({1, 0});
  COMMENTARY_REQUEST r;
  rule_opening_follow_up(r);
  EXPECT_EQ(r.group(), 424);
  EXPECT_EQ(r.priority(), 100);
  expect_draws_used();
}

TEST_F(RulesContext, TheIntroIsStreamedOnlyWhenAskedPlainlyAndTheColourWaveExists) {
  // No tree here: no wave is found, so a plain request gets 94 and the variant drawn.
  match_review.match_up = 2;
  // The draw is reduced by the number of variants the group has, so a draw beyond that number
  // still names an existing one.
  draws({7});
  COMMENTARY_REQUEST r;
  rule_competition_intro(r);
  EXPECT_EQ(r.group(), 604);
  EXPECT_EQ(r.variant(), 7 % phrase_variant_count(604));
  EXPECT_EQ(r.priority(), 94);
  expect_draws_used();
  // The Calcutta Cup has no intro of its own.
  context_values().mode = 10;
  draws({});
  COMMENTARY_REQUEST none;
  rule_competition_intro(none);
  EXPECT_EQ(none.group(), 0);
  EXPECT_EQ(none.priority(), -1);
  expect_draws_used();
}

TEST_F(RulesContext, AnIntroWithItsColourWaveIsStreamed) {
  match_review.match_up = 2;
  TEMP_FOLDER tree("rules_intro");
  const PHRASE_NAME* name = phrase_name(604, 0);
  // This check stands before the folder change on purpose: an ASSERT returns from the test at
  // once, and after the change it would leave the program in the temporary folder.
  ASSERT_NE(name, nullptr);
  fs::create_directories(tree.path() / "english_commentary" / "colour");
  // The file holds just four bytes. That it exists under the phrase's name is enough for the rule
  // to choose streaming.
  std::ofstream(tree.path() / "english_commentary" / "colour" / (std::string(name->name) + ".WAV")) << "RIFF";
  const fs::path previous = fs::current_path();
  // The wave is looked up relative to the current folder, so the test has to move into its own
  // tree for the rule to find it.
  fs::current_path(tree.path());
  draws({0});
  COMMENTARY_REQUEST plain;
  rule_competition_intro(plain);
  // Asked with a priority of its own it is not streamed.
  draws({0});
  // The priority of 20 is not kept: it turns streaming off, and the rule then writes the ordinary
  // 94 over it.
  COMMENTARY_REQUEST ranked = asked(20);
  rule_competition_intro(ranked);
  // The folder is restored before the checks and before the temporary tree goes out of scope,
  // since some platforms will not remove the current folder.
  fs::current_path(previous);
  EXPECT_EQ(plain.group(), 604);
  EXPECT_EQ(plain.variant(), 0);
  EXPECT_EQ(plain.priority(), 93);
  EXPECT_EQ(ranked.priority(), 94);
  expect_draws_used();
}

TEST_F(RulesContext, TheMatchUpNamesTheFavourite) {
  match_review.match_up = 3;
  match_review.away_better = 1;
  human(1);
  COMMENTARY_REQUEST r;
  rule_match_up(r);
  EXPECT_EQ(r.group(), 576);
  EXPECT_EQ(r.variant(), 1);  // Australia's id
  EXPECT_EQ(r.priority(), 91);
  // With nobody playing the favourite, the rule changes to group 577 and names side 0 instead of
  // side 1.
  teams[1].controller_count = 0;
  rule_match_up(r);
  EXPECT_EQ(r.group(), 577);
  EXPECT_EQ(r.variant(), 3);  // the other side, England
  // An id outside the group's variants names none.
  squads[0].team_id = 900;
  // Group 577 takes its id from side 0, so 900 is what it reads. The reused request still holds
  // variant 3, and the rule has to overwrite it with -1.
  rule_match_up(r);
  EXPECT_EQ(r.variant(), -1);
}

TEST_F(RulesContext, TheHalfTimeLeaderSpeaksWithTheTeamsVoice) {
  match_review.leader = 0;
  match_review.margin = 5;
  match_review.away_better = 1;
  human(0);
  COMMENTARY_REQUEST r;
  rule_half_time_leader(r);
  EXPECT_EQ(r.group(), 459);  // leading though not the favourite
  EXPECT_EQ(r.player(), &player(0, 7));
  EXPECT_EQ(r.priority(), 42);
  // The margin and the favourite stay as they were, so the missing leader alone brings the level
  // group, and with no leading side there is no player to speak for.
  match_review.leader = -1;
  COMMENTARY_REQUEST level;
  rule_half_time_leader(level);
  EXPECT_EQ(level.group(), 463);
  EXPECT_EQ(level.player(), nullptr);
}

TEST_F(RulesContext, TheLateTopicIsWrittenOnceAMatch) {
  match_review.margin = 9;
  match_review.leader = 0;
  human(0);
  set_seconds(0, STAT_POSSESSION_TIME, 120.0f);
  set_seconds(1, STAT_POSSESSION_TIME, 100.0f);
  COMMENTARY_REQUEST r;
  rule_late_topic(r);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.priority(), -1);  // a human leader well ahead in possession: nothing written
  // The call above wrote nothing and so did not use up the match's one topic; with the person gone
  // the same figures now produce it.
  teams[0].controller_count = 0;
  rule_late_topic(r);
  EXPECT_EQ(r.group(), 468);
  EXPECT_EQ(r.priority(), 63);
  match_review.margin = 3;
  // A fresh request shows that the rule leaves it untouched, where the old one would still hold
  // 468 and 63.
  COMMENTARY_REQUEST again;
  rule_late_topic(again);
  EXPECT_EQ(again.group(), 0);
  EXPECT_EQ(again.priority(), -1);
}

TEST_F(RulesContext, TheNullContextReadsTheMatch) {
  // This replaces the test seam from SetUp, so the values now come from the match options and
  // record. They all differ, so an entry reading the wrong field would show.
  install_commentary_context(nullptr);
  options.game_mode = 5;
  options.weather_kind = 3;
  options.wind = 2;
  record[MATCH_RECORD_VENUE_WORD] = 14;
  record[4] = 16;
  const COMMENTARY_CONTEXT_SEAM& c = commentary_context();
  EXPECT_EQ(c.game_mode(), 5);
  EXPECT_EQ(c.weather(), 3);
  EXPECT_EQ(c.wind(), 2);
  EXPECT_EQ(c.venue(), 14);
  EXPECT_EQ(c.kickoff_hour(), 16);
  // The remaining entries answer with fixed values. The fixture's 0 differs from the test
  // context's default of 1, and the openings in modes 7 and 8 depend on it.
  EXPECT_EQ(c.knockout_round(), 0);
  EXPECT_EQ(c.competition_stakes(0, false), 0);
  EXPECT_EQ(c.competition_games_played(3), -1);
  EXPECT_EQ(c.next_fixture(7), 0);
}

}  // namespace
