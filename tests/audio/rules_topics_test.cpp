// The topic rules, and every rule fed random states: absent players, team -1 and any flags give a
// group of the table or nothing, and read nothing that is not there.
#include <cstdint>

#include "rules_fixture.h"

namespace {

class RulesTopics : public RulesTest {
 protected:
  // The topic number goes in as the priority. A rule that speaks leaves a priority to be said at,
  // and one that declines sets it to -1, so tests check the priority as well as the group.
  COMMENTARY_REQUEST general(int32_t topic) {
    COMMENTARY_REQUEST r = asked(topic);
    rule_general_topic(r);
    return r;
  }
  COMMENTARY_REQUEST stage(int32_t topic, int32_t mode) {
    COMMENTARY_REQUEST r = asked(topic);
    rule_stage_topic(r, mode);
    return r;
  }
  // Puts the whole record into conversions and clears the penalties, so the tried total is exactly
  // the number given and nothing remains from the case before.
  void goal_record(PLAYER& kicker, int32_t made, int32_t tried) {
    set_player_statistic(kicker, CONVERSIONS_MADE, made);
    set_player_statistic(kicker, CONVERSIONS_TRIED, tried);
    set_player_statistic(kicker, PENALTIES_MADE, 0);
    set_player_statistic(kicker, PENALTIES_TRIED, 0);
  }
};

TEST_F(RulesTopics, GeneralTopics) {
  draws({0});
  COMMENTARY_REQUEST r = general(45);
  EXPECT_EQ(r.group(), 505);  // an empty name, never heard, but a group all the same
  EXPECT_EQ(r.priority(), 45);
  draws({1});
  EXPECT_EQ(general(45).group(), 790);
  // A side past a hundred points, the away side as much as the home side.
  match_review.scorer = &player(1, 3);
  match_review.leader = 1;
  // The limit is strict: 101 points give 517, and 100 points below give nothing.
  set_score(1, 101);
  r = general(50);
  EXPECT_EQ(r.group(), 517);
  EXPECT_EQ(r.player(), &player(1, 3));
  set_score(1, 100);
  EXPECT_EQ(general(50).priority(), -1);
  match.decision.live.type = 15;
  draws({1});
  EXPECT_EQ(general(51).group(), 521);
  record[4] = 14;  // kick-off at 19:00
  draws({0});
  EXPECT_EQ(general(55).group(), 531);
  // A first draw of 0 gave 531 at once. Here 1 passes that by and leads to a second draw, where 2
  // gives 533.
  draws({1, 2});
  EXPECT_EQ(general(55).group(), 533);
  second_half(true);
  match_review.margin = 2;
  EXPECT_EQ(general(56).group(), 540);
  r = general(58);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.priority(), -1);
  // Only the last script, {1, 2}, is judged here. Topics 56 and 58 came after it, so this also
  // shows that they draw nothing.
  expect_draws_used();
}

TEST_F(RulesTopics, AKickersRateCountsFromFourAttemptsAndMustPassFourFifths) {
  PLAYER& kicker = player(0, 9);
  match_review.kick_copy.player = &kicker;
  match_review.stage = 2;
  match_review.leader = 0;
  match_review.score_situation = 23;
  struct CASE {
    int32_t made, tried;
    std::vector<int> draws;
    int32_t group;
  };
  // 3 of 4 is 0.75 and falls short of 0.8, while 5 of 6 is 0.83 and passes, with the draw choosing
  // between two groups. 3 of 3 is a perfect rate but one attempt too few.
  const CASE cases[] = {{3, 4, {}, 0}, {5, 6, {1}, 473}, {5, 6, {0}, 712}, {3, 3, {}, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.tried);
    goal_record(kicker, c.made, c.tried);
    draws(c.draws);
    const COMMENTARY_REQUEST r = stage(71, 4);
    EXPECT_EQ(r.group(), c.group);
    EXPECT_EQ(r.priority(), c.group != 0 ? 71 : -1);
    // The kicker is named even when the topic is declined, so a set player does not mean that
    // there is something to say.
    EXPECT_EQ(r.player(), &kicker);
    expect_draws_used();
  }
}

TEST_F(RulesTopics, TheTailSpeaksOfPossessionWhenPlayHasStoppedButNotBackFromASetPiece) {
  second_half();
  match.half_clock.running_time = 100.0f;  // 2500 s played
  match_review.stage = 1;
  match_review.leader = 0;
  match_review.margin = 3;
  // Over 2500 s these are shares of 0.2 and 0.204, close to each other and together well under
  // half of the time.
  set_seconds(0, STAT_POSSESSION_TIME, 500.0f);
  set_seconds(1, STAT_POSSESSION_TIME, 510.0f);
  draws({});
  const COMMENTARY_REQUEST stopped = stage(85, 1);
  EXPECT_EQ(stopped.group(), 796);
  // The rule lowers the priority from the 85 it was asked with to its own 66.
  EXPECT_EQ(stopped.priority(), 66);
  // Once a match.
  EXPECT_EQ(stage(85, 1).group(), 0);
  // Forgets that 796 was said. Without this the silence below could come from the once list
  // instead of from mode 2.
  commentary_topics.reset();
  const COMMENTARY_REQUEST back = stage(85, 2);
  EXPECT_EQ(back.group(), 0);
  EXPECT_EQ(back.priority(), -1);
  expect_draws_used();
}

TEST_F(RulesTopics, NothingIsSharedBeforeAnyTimeHasBeenPlayed) {
  // Elapsed time 0: every share is 0 and the tail falls through to the margin's step.
  match.flags = 0;
  match_review.stage = 1;
  match_review.leader = 0;
  match_review.margin = 10;
  human(0);
  draws({});
  // Outside either half the tail does not apply at all.
  EXPECT_EQ(stage(85, 1).group(), 0);
  second_half();
  // The second half counts a full half_length before its own clock, so -2400 + 2400 leaves 0 s,
  // the divisor of every share.
  match.half_clock.running_time = -options.half_length;  // elapsed 0
  const COMMENTARY_REQUEST r = stage(85, 1);
  // The margin of 10 with a human on the leading side is what still speaks, at a priority of its
  // own, 67.
  EXPECT_EQ(r.group(), 806);
  EXPECT_EQ(r.priority(), 67);
  expect_draws_used();
}

// The clock stays at the 0 that SetUp gave it in the first half, which is inside the first hundred
// seconds.
TEST_F(RulesTopics, TheEarlyTopicOfTheFirstHundredSeconds) {
  match_review.leader = 0;
  match_review.margin = 5;
  // Side 0 leads, so the only human side is the one behind.
  human(1);
  match_review.match_up = 0;
  draws({1});  // 2 in 3
  EXPECT_EQ(stage(69, 3).group(), 0);
  match_review.match_up = 3;
  draws({1});
  COMMENTARY_REQUEST r = stage(69, 3);
  EXPECT_EQ(r.group(), 761);  // spoken to the side behind
  // The side spoken to is represented by its player nearest the ball, slot 0 in this fixture.
  EXPECT_EQ(r.player(), &player(1, 0));
  draws({0});  // the 1 in 3 with a leader
  EXPECT_EQ(stage(69, 3).group(), 766);
  expect_draws_used();
}

// Neither side is given a controller, so the rule must stop before its first draw and before it
// names a player.
TEST_F(RulesTopics, WithTwoComputerTeamsNobodyIsSpokenTo) {
  match_review.match_up = 3;
  draws({});
  const COMMENTARY_REQUEST r = stage(69, 3);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.player(), nullptr);
  EXPECT_EQ(r.other_player(), nullptr);
  expect_draws_used();
}

// A small generator of its own, so the sweep is the same on every run.
uint32_t sweep_state = 1;
// The unsigned state wraps by definition, so the sequence is fixed. The result is 0 to 32767,
// taken from the upper half because the low bits of such a generator repeat quickly. The sweep
// also installs it as the rules' draw, so one stream feeds both states and rules: an extra draw in
// a rule changes every state after it.
int sweep_draw() {
  sweep_state = sweep_state * 1103515245u + 12345u;
  return static_cast<int>((sweep_state >> 16) & 0x7FFF);
}
// Both ends are included. For pick(-3, 30) there are 34 values, and a draw of 100 leaves 32 and
// gives 29. High must not be below low, or the divisor may become zero.
int32_t pick(int32_t low, int32_t high) { return low + sweep_draw() % (high - low + 1); }
PLAYER* someone() {
  // 0 to 29 are the two sides of 15, so 17 is slot 2 of side 1. 30 and 31 stand for nobody, about
  // one pick in sixteen.
  const int32_t k = pick(0, 31);
  return k >= 30 ? nullptr : &teams[k / 15].players[k % 15];
}
// The shift binds tighter than the xor: one draw fills bits 17 to 31 and the other bits 0 to 14.
uint32_t bits() { return static_cast<uint32_t>(sweep_draw()) << 17 ^ static_cast<uint32_t>(sweep_draw()); }

// Takes the common base and fills only what it holds. Fields that a kick, lineout or contest adds
// are set by the caller afterwards.
void randomise(PLAY_TRACKER& t) {
  t.player = someone();
  t.other_player = someone();
  t.flags = bits();
  t.outcome = pick(0, 5);
  t.state = pick(0, 6);
  t.last_time = static_cast<float>(pick(0, 40));
}

TEST_F(RulesTopics, EveryRuleGivesAGroupOfTheTableOrNothingWhateverItIsGiven) {
  // Starts the sequence over, so a repeat of the test in the same process meets the same states.
  sweep_state = 1;
  // Takes the place of the scripted draws from SetUp, since nobody could script the draws of 3000
  // random states.
  install_commentary_rule_draws(sweep_draw);
  // Lives outside the loop because the decision is given only a raw pointer to it.
  std::unique_ptr<TEST_PHASE> next = std::make_unique<TEST_PHASE>(33);
  for (int iteration = 0; iteration < 3000; ++iteration) {
    set_phase(pick(0, 66));
    // Any mix of the seven lowest flags, including no half at all and time up without a second
    // half.
    match.flags = static_cast<uint32_t>(pick(0, 127));
    match.half_clock.running_time = static_cast<float>(pick(-100, 2500));
    options.game_mode = pick(0, 11);
    options.weather_kind = pick(0, 4);
    options.wind = pick(0, 5);
    // Never 0, so a half always has some length even while the clock may be negative.
    options.half_length = static_cast<float>(pick(120, 2400));
    record[MATCH_RECORD_VENUE_WORD] = pick(-3, 30);
    record[4] = pick(0, 20);
    for (int32_t t = 0; t < 2; ++t) {
      squads[t].team_id = pick(-1, 25);
      squads[t].ranking = static_cast<uint8_t>(pick(0, 20));
      teams[t].controller_count = pick(0, 1);
      teams[t].injury_pending = static_cast<uint8_t>(pick(0, 1));
      // The count and the lead player are picked apart, so a group with members may have no lead
      // and an empty one may have one.
      teams[t].contest_group.member_count = pick(0, 8);
      teams[t].contest_group.lead_player = pick(0, 1) != 0 ? someone() : nullptr;
      for (int32_t k : {5, 6, 11, 12, 14}) set_statistic(t, k, pick(0, 120));
      // These words hold floats, so they need set_seconds; the integers above would be read as the
      // wrong kind of number.
      for (int32_t k : {16, 17}) set_seconds(t, k, static_cast<float>(pick(0, 2000)));
      for (PLAYER& p : teams[t].players) {
        p.kinematics.position = VECTOR_3D(static_cast<float>(pick(-60, 60)), 0.0f, static_cast<float>(pick(-40, 40)));
        // From -7 to 7 radians, a little over a full turn either way, so headings that were never
        // brought into one turn are met too.
        p.kinematics.heading = static_cast<float>(pick(-700, 700)) / 100.0f;
        // Made and tried are independent, so a kicker may have made more than he tried, or have
        // tried none.
        for (int32_t j = 0; j < 5; ++j) set_player_statistic(p, j, pick(0, 7));
      }
    }
    ball.holder = someone();
    ball.previous_holder = someone();
    ball.state_flags = bits();
    ball.zone = pick(0, 3);
    ball.body.position = VECTOR_3D(static_cast<float>(pick(-60, 60)), static_cast<float>(pick(0, 6)),
                                   static_cast<float>(pick(-40, 40)));
    match.decision.live.type = pick(-1, 30);
    match.decision.live.team = pick(-1, 1);
    match.decision.live.offender = someone();
    match.decision.live.other = someone();
    match.decision.live.next_phase = pick(0, 1) != 0 ? next.get() : nullptr;
    match.decision.live.pending = static_cast<uint8_t>(pick(0, 1));
    MATCH_REVIEW& review = match_review;
    review.margin = pick(0, 11);
    review.previous_margin = pick(0, 11);
    review.stage = pick(0, 2);
    review.leader = pick(-1, 1);
    review.previous_leader = pick(-1, 1);
    review.score_situation = pick(0, 30);
    review.scorer = someone();
    review.match_up = pick(0, 3);
    review.away_better = pick(-1, 1);
    review.referee_mood = pick(-5, 5);
    review.phase = pick(0, 66);
    review.previous_phase = pick(0, 66);
    randomise(review.kick_copy);
    review.kick_copy.difficulty = pick(0, 4);
    randomise(review.pass_copy);
    randomise(review.tackle_copy);
    randomise(review.lineout_copy);
    review.lineout_copy.catcher = someone();
    randomise(review.contest_copy);
    // Replaces the random bits with 0 to 4. Small values make each kind of contest, and no kind,
    // come up often.
    review.contest_copy.flags = static_cast<uint32_t>(pick(0, 4));
    review.contest_copy.start_team = pick(-1, 1);
    review.contest_copy.winning_team = pick(-1, 1);
    review.contest_copy.end_holder = someone();
    last_said(pick(0, 850), pick(-1, 110));
    POSSESSION_SPELL spell;
    spell.team = pick(-1, 1);
    spell.key_player = someone();
    spell.zone = bits();
    spell.handlers = pick(0, 8);
    spell.passes = pick(0, 8);
    spell.contests_won = pick(0, 8);
    CARRY_NOTE note;
    note.holder = someone();
    note.bits = static_cast<uint32_t>(pick(0, 15));
    carry_note = note;
    SUBSTITUTION_NOTE substitution;
    substitution.team = pick(-1, 1);
    substitution.slot_other = pick(0, 47);
    substitution.flag = static_cast<uint8_t>(pick(0, 1));
    PASS_TRACKER pass;
    randomise(pass);
    pass.catcher = someone();
    KICK_TRACKER kick;
    randomise(kick);
    kick.kick_zone = bits();
    kick.landing_zone = bits();
    kick.direction = pick(-2, 2);
    kick.receiver = someone();
    LINEOUT_TRACKER lineout;
    randomise(lineout);
    lineout.catcher = someone();
    lineout.jumper = someone();
    lineout.partner = someone();
    lineout.first_lifter = someone();
    lineout.caught = static_cast<uint8_t>(pick(0, 1));
    // A copy, so the contest handed to a rule agrees with the one that rules read from the review.
    CONTEST_TRACKER contest = review.contest_copy;
    TACKLE_TRACKER tackle;
    randomise(tackle);
    const int32_t code = pick(0, 62);
    const int32_t value = pick(0, 5);
    // Goes in as the priority of each request, where the general and stage rules look for their
    // topic.
    const int32_t topic = pick(40, 100);
    const int32_t mode = pick(0, 7);

    int32_t rule = 0;
    // Takes a plain function pointer, so the lambdas below cannot capture. The number in a failure
    // message is the position among the check calls, from 0: rule 7 is rule_post_hit. A call added
    // in the middle renumbers those after it.
    const auto check = [&](void (*call)(COMMENTARY_REQUEST&)) {
      COMMENTARY_REQUEST r;
      // 77 is a group that passes the bounds, so a rule that leaves the request alone passes as
      // well.
      r.set(77, 0, nullptr, nullptr, topic);
      call(r);
      EXPECT_GE(r.group(), 0) << "rule " << rule << " at " << iteration;
      EXPECT_LE(r.group(), PHRASE_LAST_GROUP) << "rule " << rule << " at " << iteration;
      ++rule;
    };
    // Statics can be used by a lambda without capturing them. They point at locals of one
    // iteration, so all of them must be set again on each pass before the first check.
    static POSSESSION_SPELL* spell_ref;
    static int32_t code_ref, value_ref, mode_ref;
    static PASS_TRACKER* pass_ref;
    static KICK_TRACKER* kick_ref;
    static LINEOUT_TRACKER* lineout_ref;
    static CONTEST_TRACKER* contest_ref;
    static TACKLE_TRACKER* tackle_ref;
    static SUBSTITUTION_NOTE* substitution_ref;
    spell_ref = &spell;
    code_ref = code;
    value_ref = value;
    mode_ref = mode;
    pass_ref = &pass;
    kick_ref = &kick;
    lineout_ref = &lineout;
    contest_ref = &contest;
    tackle_ref = &tackle;
    substitution_ref = &substitution;
    // Returns a remark of its own instead of filling a request, so it is checked apart, and its
    // group counts only when given.
    const BALL_POSITION_REMARK remark = rule_ball_position();
    if (remark.given) {
      EXPECT_GE(remark.group, 0);
      EXPECT_LE(remark.group, PHRASE_LAST_GROUP);
    }
    // The result is not looked at: the call only has to survive the state.
    rule_clock_mark();
    check([](COMMENTARY_REQUEST& r) { rule_carry_event(r, carry_note, code_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_carry_running(r, carry_note); });
    check([](COMMENTARY_REQUEST& r) { rule_pass_ended(r, *pass_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_pass_judged(r, *pass_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_lineout_judged(r, *lineout_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_kick_ended(r, *kick_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_kick_judged(r, *kick_ref); });
    check(rule_post_hit);
    check([](COMMENTARY_REQUEST& r) { rule_contest_event(r, *contest_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_contest_judged(r, *contest_ref); });
    check(rule_possession_change);
    check([](COMMENTARY_REQUEST& r) { rule_tackle_ended(r, *tackle_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_tackle_judged(r, *tackle_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_score_reaction(r, code_ref, value_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_try_scorer(r, *spell_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_try_follow_up(r, *spell_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_try_build_up(r, *spell_ref); });
    check([](COMMENTARY_REQUEST& r) { rule_spell_event(r, *spell_ref, code_ref); });
    // Gives 33 or 34, the two situations the decision tests use: a value of 3 gives 34.
    check([](COMMENTARY_REQUEST& r) { rule_decision(r, 33 + value_ref % 2); });
    check(rule_decision_topic);
    check([](COMMENTARY_REQUEST& r) { rule_kick_result(r, code_ref); });
    check(rule_late_topic);
    check(rule_opening);
    check(rule_opening_follow_up);
    check(rule_segue);
    check(rule_competition_intro);
    check(rule_match_up);
    check(rule_weather_follow_up);
    check(rule_match_summary);
    check(rule_half_time_leader);
    check(rule_leader_topic);
    check(rule_summary_topic);
    check(rule_competition_stakes);
    check(rule_substitution_lead);
    check([](COMMENTARY_REQUEST& r) { rule_substitution_follow_up(r, *substitution_ref); });
    check(rule_general_topic);
    check([](COMMENTARY_REQUEST& r) { rule_stage_topic(r, mode_ref); });
    // Returns a bare group, 0 for a margin that means nothing, and otherwise must stay within its
    // own block of the table.
    const int32_t margin = rule_margin_change();
    EXPECT_TRUE(margin == 0 || (margin >= 744 && margin <= 759)) << margin;
    // Between resets the once groups and topics get used up, so the rules are met both with fresh
    // lists and with spent ones.
    if (iteration % 50 == 0) commentary_topics.reset();
  }
  // From here on the random state is put back by hand. RulesTest's own TearDown does not touch the
  // decision, the carry note or the headings, and a later test could otherwise start from what the
  // last iteration left.
  set_phase(11);
  match.decision.clear();
  carry_note = CARRY_NOTE();
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) p.kinematics.heading = 1.5707964f;
  }
  match_review.reset();
}

}  // namespace
