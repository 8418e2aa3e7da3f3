// The director driven tick by tick as a match drives it: scripted phases, ball, decisions and
// events through the real director and speaker over a small tree, headless.
#include <string>
#include <vector>

#include "audio/carrier_tracker.h"
#include "audio/commentary_choice.h"
#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_situations.h"
#include "audio/play_trackers.h"
#include "core/random.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_model/ball.h"
#include "speaker_fixture.h"
#include "test_phase.h"

namespace {

using namespace speaker_fixture;

constexpr int32_t NAME_FILE_RECORDS = 146;
constexpr float TICK = 0.016f;

// The harness's own phrases: the groups the director picks by itself in these runs, and one
// resident group a faked rule can name.
constexpr int32_t RULE_GROUP = 201;

// The calls the faked rules received, in order.
std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

// Nearly all the state the director reads is global, so SetUp puts it in a known condition and
// TearDown puts it back for the tests that follow. A test calls start(), sets a phase, raises
// events and then moves time on with tick() or run_for().
class CommentaryHarness : public SPEAKER_FIXTURE {
 protected:
  void SetUp() override {
    SPEAKER_FIXTURE::SetUp();
    write_name_file("TEAM01", NAME_FILE_RECORDS);
    write_name_file("TEAM02", NAME_FILE_RECORDS);
    // Phrase files exist only for the groups named here and those a test adds.
    for (int32_t group : {RULE_GROUP, 304, 349}) write_group("play_by_play", group);
    for (int32_t group : {350, 351, 849, 850}) write_group("colour", group);
    // Both teams' players go back to the origin with animation 0, so no position or movement from
    // an earlier test can raise a situation.
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].side = t;
      teams[t].controller_count = 0;
      for (PLAYER& p : teams[t].players) {
        p.side = t;
        p.kinematics.position = VECTOR_3D();
        p.anim_state.anim = 0;
      }
    }
    clear_ball();
    match.decision.clear();
    match.decision.saved.pending = 0;
    match.flags = 0;
    match.half_clock.running_time = 0.0f;
    calls().clear();
    // Updates run in game mode 4; the training test below uses mode 3, in which they do nothing.
    options.game_mode = 4;
    match.match_options = &options;
    set_phase(0);
    install_commentary_rules(nullptr);
  }
  void TearDown() override {
    install_commentary_rules(nullptr);
    clear_ball();
    match.decision.clear();
    match.decision.saved.pending = 0;
    match.flags = 0;
    // The phase and the options belong to this fixture, so the match must let go of both before
    // the fixture is destroyed.
    match.current_phase = nullptr;
    match.match_options = nullptr;
    clear_commentary_records();
    commentary_director.reset();
    commentary_situations.reset();
    reset_play_trackers();
    carrier_tracker.reset();
    possession_spell.reset();
    substitution_note = SUBSTITUTION_NOTE();
    match_review.reset();
    SPEAKER_FIXTURE::TearDown();
  }
  // Every variant of a group, a tenth of a second each.
  void write_group(const char* folder, int32_t group) {
    for (int32_t v = 0; v < phrase_variant_count(group); ++v) write_phrase(folder, phrase_name(group, v)->name, 1100);
  }
  static void clear_ball() {
    ball.holder = ball.previous_holder = ball.carrier = nullptr;
    ball.body.position = VECTOR_3D();
    ball.state_flags = 0;
    ball.zone = ZONE_FIELD_OF_PLAY;
  }
  void set_phase(int32_t id) {
    // Every phase made stays owned by the list until the fixture ends, so a pointer to an earlier
    // one remains valid. Growing the vector moves the owning pointers, not the phases.
    phases.push_back(std::make_unique<TEST_PHASE>(id));
    match.current_phase = phases.back().get();
  }
  void start() {
    // Events of the start itself are thrown away, so the helpers below report only what is said
    // afterwards. Settings, options and rules are put in place before this call.
    commentary_start_match();
    events().clear();
  }
  // One match tick at the next 16 ms.
  int32_t tick() {
    // The harness clock and the headless millisecond clock move together, and before the update,
    // so the director and the speaker agree on the time. The milliseconds are rounded from the
    // running total, so rounding errors do not add up. The result is the situation after this
    // tick.
    clock += TICK;
    platform::headless_clock::set_ms(static_cast<uint32_t>(std::lround(clock * 1000.0f)));
    commentary_update(clock);
    return commentary_situations.situation;
  }
  void run_for(float seconds) {
    // Runs whole ticks until the time is reached, so it can overshoot by part of a tick: 0.1 s
    // takes seven ticks, 0.112 s.
    const float until = clock + seconds;
    while (clock < until) tick();
  }
  static std::vector<int32_t> said_groups() {
    std::vector<int32_t> groups;
    for (const SPEECH_EVENT& e : events()) {
      // Events with a group of zero or below are left out, so the lists compared in the tests hold
      // numbered phrase groups only.
      if (e.kind == SPEECH_EVENT_KIND::say && e.group > 0) groups.push_back(e.group);
    }
    return groups;
  }
  // Said alone or joined to a name.
  static std::vector<int32_t> spoken_groups() {
    std::vector<int32_t> groups;
    for (const SPEECH_EVENT& e : events()) {
      if ((e.kind == SPEECH_EVENT_KIND::say || e.kind == SPEECH_EVENT_KIND::join) && e.group > 0) groups.push_back(e.group);
    }
    return groups;
  }
  // The time of the first saying of the group, or -1 if it was not said, which fails a check that
  // it came after its offer.
  static float said_at(int32_t group) {
    for (const SPEECH_EVENT& e : events()) {
      if (e.kind == SPEECH_EVENT_KIND::say && e.group == group) return e.clock;
    }
    return -1.0f;
  }
  // Returns a pointer into the live candidate list, or null. Read it before the next tick, which
  // may free or reuse the row.
  static const COMMENTARY_CANDIDATE* listed(int32_t group) {
    for (const COMMENTARY_CANDIDATE& row : commentary_candidates) {
      if (row.group() == group) return &row;
    }
    return nullptr;
  }

  MATCH_OPTIONS_VIEW options;
  std::vector<std::unique_ptr<TEST_PHASE>> phases;
  float clock = 0.0f;
};

TEST_F(CommentaryHarness, TheOpeningIsRaisedOnceOnTheFirstTickPastTwoSeconds) {
  start();
  set_phase(11);
  std::vector<float> at;
  // 300 ticks are 4.8 s, well past the two seconds, so a second raising of situation 56 would be
  // caught as well.
  for (int32_t i = 0; i < 300; ++i) {
    if (tick() == 56) at.push_back(clock);
  }
  ASSERT_EQ(at.size(), 1u);
  EXPECT_GT(at[0], 2.0f);
  // One tick earlier the clock had not passed 2.0, so the opening came on the first tick that
  // could raise it.
  EXPECT_LE(at[0] - TICK, 2.0f);
}

TEST_F(CommentaryHarness, AKickOffIsGreetedOnceItsDelayHasPassed) {
  start();
  set_phase(3);  // the kick-off in flight, before a second of the half
  const int32_t first = tick();
  EXPECT_EQ(first, 45);
  const float offered = clock;
  ASSERT_NE(listed(351), nullptr);
  EXPECT_EQ(listed(351)->priority(), 37);
  run_for(1.5f);
  const float said = said_at(351);
  // The offer has a delay of one second, so the phrase must come after that and no later than the
  // next tick. The extra 0.001 allows for rounding in the summed clock.
  EXPECT_GT(said, offered + 1.0f);
  EXPECT_LE(said, offered + 1.0f + TICK + 0.001f);
}

TEST_F(CommentaryHarness, HalfTimeFlushesWhatWaitedAndSays849Then850) {
  start();
  set_phase(11);
  ball.state_flags = BALL_BOUNCED;  // a ball that has landed is seen loose once
  run_for(0.5f);
  COMMENTARY_REQUEST waiting;
  waiting.set(RULE_GROUP, -1, nullptr, nullptr, 20);
  // With a five second delay this candidate is still waiting when half time comes, so its absence
  // after the tick shows that the flush removed it.
  ASSERT_TRUE(offer_commentary_candidate(waiting, 5.0f));
  set_phase(63);
  EXPECT_EQ(tick(), 47);
  EXPECT_EQ(listed(RULE_GROUP), nullptr);
  ASSERT_NE(listed(849), nullptr);
  // 849 is offered as a candidate while 850 is held as the follow-up, which may be said only once
  // the wait group has played.
  EXPECT_EQ(commentary_director.wait_group, 849);
  EXPECT_EQ(commentary_follow_up.group(), 850);
  run_for(4.0f);
  EXPECT_EQ(said_groups(), (std::vector<int32_t>{849, 850}));
  EXPECT_EQ(commentary_director.wait_group, 0);
  EXPECT_EQ(commentary_director.follow_up_said, 850);
}

bool is_try_group(int32_t g) {
  // The test uses these ranges twice, to choose the phrase files it writes and to judge the first
  // group spoken after the try.
  return (g >= 61 && g <= 63) || (g >= 214 && g <= 218) || (g >= 440 && g <= 452) || (g >= 641 && g <= 652) ||
         (g >= 744 && g <= 759);
}

TEST_F(CommentaryHarness, WithTheBuiltRulesATryIsCalledThenHalfTimeSays849And850) {
  for (int32_t g = 1; g <= PHRASE_LAST_GROUP; ++g) {
    if (!is_try_group(g)) continue;
    // Each group is written to both folders, so it is found whichever of the two the speaker reads
    // it from.
    write_group("colour", g);
    write_group("play_by_play", g);
  }
  static int32_t record[MATCH_RECORD_WORD_COUNT] = {};
  match.match_record = record;
  start();
  set_phase(11);
  // Past the opening, whose words this tree does not hold.
  commentary_situations.opening_raised = 1;
  ball.state_flags = BALL_BOUNCED;  // grounded: seen loose once
  run_for(0.5f);
  // The scorer is the key player of the spell, the ball's previous holder and the man credited in
  // the record. The three are set to agree, and before event 21 is raised, since the tick that
  // handles it reads the state as it stands.
  PLAYER& scorer = *player(0, 13);
  possession_spell.team = 0;
  possession_spell.set_key_player(&scorer);
  ball.previous_holder = &scorer;
  // Five points and one try for team 0, with the try credited to player 13.
  record_word(record, 0, STAT_SCORE) = 5;
  record_word(record, 0, STAT_TRIES) = 1;
  record_word(record, 0, player_statistic_word(13, 0)) = 1;
  commentary_raise_event(21);
  tick();
  run_for(3.0f);
  // The call may be joined to the scorer's name, and said_groups() leaves joined phrases out, so
  // spoken_groups() is used.
  const std::vector<int32_t> after_try = spoken_groups();
  ASSERT_FALSE(after_try.empty());
  EXPECT_TRUE(is_try_group(after_try.front())) << after_try.front();
  set_phase(63);
  EXPECT_EQ(tick(), 47);
  run_for(4.0f);
  const std::vector<int32_t> said = spoken_groups();
  // At least two more groups must follow, and only the last two are compared, so further talk
  // about the try before half time does not fail the test.
  ASSERT_GE(said.size(), after_try.size() + 2);
  EXPECT_EQ(said[said.size() - 2], 849);
  EXPECT_EQ(said.back(), 850);
  match.match_record = nullptr;
}

TEST_F(CommentaryHarness, ALineOutThrowNamesTheThrowOrTheThrowerByDraw) {
  bool phrase = false;
  bool name = false;
  // The choice is random, so twelve fixed seeds are tried and both outcomes must turn up at least
  // once; each run repeats exactly.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    start();
    set_phase(29);
    // Seeded after start(), so random numbers drawn by the start cannot shift the draw made in the
    // tick.
    random_seed(seed);
    PLAYER* thrower = player(0, 1);
    lineout_tracker.set_player(thrower);
    commentary_raise_event(30);
    ASSERT_EQ(tick(), 30);
    const COMMENTARY_CANDIDATE* row = listed(304);
    if (row != nullptr) {
      phrase = true;
      EXPECT_EQ(row->priority(), 19);
      EXPECT_EQ(row->player(), thrower);
    } else {
      row = listed(SAY_PLAYER_NAME);
      ASSERT_NE(row, nullptr) << seed;
      name = true;
      EXPECT_EQ(row->priority(), 2);
      EXPECT_EQ(row->player(), thrower);
    }
    // Without this a row from one seed could be found under the next and counted as its outcome.
    clear_commentary_records();
  }
  EXPECT_TRUE(phrase);
  EXPECT_TRUE(name);
}

// Recording stand-ins: each call is listed; the decision names a phrase so that the wait group
// the referee's aside follows is armed.
COMMENTARY_RULES recording_rules() {
  COMMENTARY_RULES rules = {};
  rules.rule_decision = [](COMMENTARY_REQUEST& r, int32_t code) {
    calls().push_back("decision " + std::to_string(code));
    r.set(RULE_GROUP, -1, nullptr, nullptr, 20);
  };
  rules.rule_decision_topic = [](COMMENTARY_REQUEST& r) {
    calls().push_back("decision topic " + std::to_string(r.priority()));
  };
  rules.rule_stage_topic = [](COMMENTARY_REQUEST& r, int32_t mode) {
    calls().push_back("stage topic " + std::to_string(r.priority()) + " mode " + std::to_string(mode));
  };
  rules.rule_score_reaction = [](COMMENTARY_REQUEST&, int32_t code, int32_t value) {
    calls().push_back("score reaction " + std::to_string(code) + " " + std::to_string(value));
  };
  rules.rule_kick_result = [](COMMENTARY_REQUEST&, int32_t code) {
    calls().push_back("kick result " + std::to_string(code));
  };
  rules.rule_opening = [](COMMENTARY_REQUEST&) { calls().push_back("opening"); };
  rules.rule_opening_follow_up = [](COMMENTARY_REQUEST&) { calls().push_back("opening follow-up"); };
  return rules;
}

TEST_F(CommentaryHarness, AdvantageGivesTheStoppageThenTheOneAfterItAndTheRefereesAside) {
  const COMMENTARY_RULES rules = recording_rules();
  install_commentary_rules(&rules);
  start();
  set_phase(11);
  run_for(0.5f);
  calls().clear();
  match.decision.live.type = 12;
  match.decision.saved.pending = 1;  // advantage is being played
  // The mood is read beforehand because the test checks the change: one more when the aside is
  // 350, none when it is 349.
  const int32_t mood = match_review.referee_mood;
  commentary_raise_event(33);
  EXPECT_EQ(tick(), 33);
  const int32_t aside = commentary_follow_up.group();
  EXPECT_TRUE(aside == 349 || aside == 350) << aside;
  EXPECT_EQ(commentary_follow_up.priority(), 31);
  EXPECT_EQ(match_review.referee_mood - mood, aside == 350 ? 1 : 0);
  EXPECT_EQ(commentary_situations.advantage_seen, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"decision 33", "stage topic 73 mode 6"}));
  calls().clear();
  // Event 33 again, now with advantage_seen set: it is reported as 34, and the decision rule is
  // called without a stage topic after it.
  commentary_raise_event(33);
  EXPECT_EQ(tick(), 34);
  EXPECT_EQ(calls(), (std::vector<std::string>{"decision 34"}));
  run_for(3.0f);
  const std::vector<int32_t> said = said_groups();
  // Two phrases only: the decision's phrase once, although the rule named it on both ticks, and
  // then the aside that was waiting for it.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], RULE_GROUP);
  EXPECT_EQ(said[1], aside);
}

TEST_F(CommentaryHarness, FakedRulesAreCalledInTheTicksOrder) {
  const COMMENTARY_RULES rules = recording_rules();
  install_commentary_rules(&rules);
  start();
  set_phase(11);
  // Just beyond two seconds, so the opening's two calls are over and cannot mix with those of the
  // decision.
  run_for(2.1f);  // past the opening
  EXPECT_EQ(calls(), (std::vector<std::string>{"opening", "opening follow-up"}));
  calls().clear();
  match.decision.live.type = 13;
  commentary_raise_event(33);
  tick();
  // No advantage and a type-13 decision: its topic follows it, then the stage topic of the type.
  EXPECT_EQ(calls(), (std::vector<std::string>{"decision 33", "decision topic -1", "stage topic 73 mode 6"}));
  calls().clear();
  // The outcome reaches the score reaction as its second number, hence "26 4"; the kick result
  // rule receives only the code.
  kick_tracker.outcome = 4;
  commentary_raise_event(26);
  tick();
  EXPECT_EQ(calls(), (std::vector<std::string>{"score reaction 26 4", "kick result 26"}));
}

TEST_F(CommentaryHarness, ASubstitutionAnnouncedReloadsTheRowsAndHandsTheNoteToTheReview) {
  start();
  set_phase(11);
  run_for(0.5f);
  substitution_note = SUBSTITUTION_NOTE();
  substitution_note.team = 0;
  substitution_note.slot_on = 2;
  substitution_note.slot_other = 20;
  substitution_note.ref_other = SQUAD_PLAYER_REF{0, 20};
  substitution_note.done = 0;
  commentary_raise_event(58);
  EXPECT_EQ(tick(), 58);
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(speaker.name_slots[3 * 2 + j].data_bytes, 160 + j) << j;
  // The tick that announces the change reloads the names, hands a copy to the review and resets
  // the note, so slot 2 is now in the copy and the note is back at 47.
  EXPECT_EQ(match_review.substitution_copy.slot_on, 2);
  EXPECT_EQ(substitution_note.slot_on, 47);
}

TEST_F(CommentaryHarness, WithCommentaryOffOrInTrainingNoUpdateDoesAnything) {
  struct CASE {
    int32_t on;
    int32_t mode;
  };
  // Each case fails one condition alone: commentary off in a mode that allows it, then commentary
  // on in training.
  for (const CASE c : {CASE{0, 4}, CASE{1, 3}}) {
    settings_on = c.on;
    options.game_mode = c.mode;
    start();
    set_phase(11);
    PLAYER& carrier = *player(0, 5);
    // A holder and a raised event give a running update something to record, so an unchanged
    // clock, an empty tracker and no speech show that it did not run.
    ball.holder = &carrier;
    commentary_raise_event(30);
    const float before = commentary_clock();
    run_for(3.0f);
    EXPECT_EQ(commentary_clock(), before) << c.on << " " << c.mode;
    EXPECT_EQ(carrier_tracker.holder, nullptr);
    EXPECT_TRUE(events().empty());
    // Cleared by hand because the next case runs in the same fixture, and the event raised here
    // may still be pending.
    clear_ball();
    commentary_situations.reset();
    clock = 0.0f;
  }
}

TEST_F(CommentaryHarness, ARunRemarkComesOnlyTwentyFiveSecondsAfterAKickRemark) {
  struct CASE {
    float at;
    bool offered;
  };
  for (const CASE c : {CASE{25.0f, false}, CASE{25.1f, true}}) {
    start();
    set_phase(11);
    // Sets the clock one tick short of the wanted time, so the single tick lands on it without
    // playing 25 s. At 25.0 the wait is not yet over; at 25.1 it is.
    clock = c.at - TICK;
    // Marks the opening as already given, since at this time it would otherwise be due and could
    // take the tick from event 10.
    commentary_situations.opening_raised = 1;
    commentary_raise_event(10);  // into the opponents' 22
    ASSERT_EQ(tick(), 10);
    const COMMENTARY_CANDIDATE* row = listed(34);
    EXPECT_EQ(row != nullptr, c.offered) << c.at;
    if (row != nullptr) {
      EXPECT_EQ(row->priority(), 6);
      EXPECT_EQ(row->delay, 0.5f);
    }
    clear_commentary_records();
  }
}

TEST_F(CommentaryHarness, AFollowUpIsDroppedWhenAnotherGroupPlaysAfterItsWaitGroupWasArmed) {
  start();
  set_phase(29);
  run_for(0.1f);
  // The wait is set up by hand and 849 is never said. The first tick arms it in silence; the next
  // finds group 201 playing instead, and the wait and its follow-up are both dropped.
  commentary_director.wait_group = 849;
  commentary_follow_up.set(850, -1, nullptr, nullptr, 7);
  tick();  // nothing playing: the wait is armed
  EXPECT_EQ(commentary_director.follow_up_armed, 1);
  ASSERT_TRUE(say_phrase(RULE_GROUP, -1, nullptr, nullptr, 20));
  tick();
  EXPECT_EQ(commentary_director.wait_group, 0);
  EXPECT_EQ(commentary_director.follow_up_armed, 0);
  EXPECT_EQ(commentary_follow_up.group(), 0);
}

// After a score, topic 71 counts from priority 0 while 78 and 79 need more than 44.
TEST_F(CommentaryHarness, TheTopicTriesAfterAScoreTakeTheFirstUsableOne) {
  struct CASE {
    int32_t priority_78;
    int32_t expected_group;
  };
  // Static, so the rule below can read it without a capture; each case sets it before choosing.
  static int32_t priority_78 = 0;
  COMMENTARY_RULES rules = {};
  rules.rule_stage_topic = [](COMMENTARY_REQUEST& r, int32_t mode) {
    const int32_t topic = r.priority();
    calls().push_back("stage topic " + std::to_string(topic) + " mode " + std::to_string(mode));
    // At 44 topic 78 is not above its limit, so topic 71 is asked and its 30 is enough: two calls,
    // group 402. At 45 topic 78 is taken at once: one call, group 401. Topic 79 is not reached in
    // either case.
    if (topic == 78) r.set(401, -1, nullptr, nullptr, priority_78);
    if (topic == 71) r.set(402, -1, nullptr, nullptr, 30);
    if (topic == 79) r.set(403, -1, nullptr, nullptr, 44);
  };
  install_commentary_rules(&rules);
  for (const CASE c : {CASE{44, 402}, CASE{45, 401}}) {
    priority_78 = c.priority_78;
    start();
    set_phase(11);
    clear_queued_phrase();
    calls().clear();
    // choose_commentary() is called directly, without a tick, so the clock and the state after a
    // score are set by hand.
    commentary_director.clock = 31.0f;
    commentary_situations.situation = 0;
    commentary_situations.last_notable = 23;
    match.previous_phase_id = 0;
    EXPECT_TRUE(choose_commentary()) << c.priority_78;
    EXPECT_EQ(speaker.queued.group, c.expected_group) << c.priority_78;
    EXPECT_EQ(commentary_director.topic_time, 31.0f);
    // The score is used up by the choice, so it does not bring the same topics again.
    EXPECT_EQ(commentary_situations.last_notable, 0);
    EXPECT_EQ(calls().front(), "stage topic 78 mode 4");
    EXPECT_EQ(calls().size(), c.expected_group == 402 ? 2u : 1u);
  }
  clear_queued_phrase();
}

}  // namespace
