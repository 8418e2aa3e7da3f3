// The rules table the director speaks through: the built rules from the start, and a table
// installed in their place is called, its missing entries left to silent stand-ins.
#include "audio/commentary_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/commentary_records.h"
#include "audio/commentary_request.h"

namespace {

// The fake rules are lambdas without captures, so they report through this shared list. It
// outlives a test, which is why the test that reads it clears it first.
std::vector<int32_t>& calls() {
  static std::vector<int32_t> list;
  return list;
}

TEST(CommentaryDirectorRules, TheGapsOfAnInstalledTableLeaveEveryRequestWithoutAGroup) {
  const COMMENTARY_RULES empty = {};
  install_commentary_rules(&empty);
  const COMMENTARY_RULES& rules = commentary_rules();
  COMMENTARY_REQUEST r;
  // The request starts from group 300 before each call, so a 0 afterwards can only have come from
  // that call and not from the one before.
  r.set(300, 1, nullptr, nullptr, 20);
  rules.rule_decision(r, 33);
  EXPECT_EQ(r.group(), 0);
  r.set(300, 1, nullptr, nullptr, 20);
  rules.rule_kick_judged(r, kick_tracker);
  EXPECT_EQ(r.group(), 0);
  r.set(300, 1, nullptr, nullptr, 20);
  rules.rule_stage_topic(r, 3);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(r.priority(), 20);  // only the group is the stand-in's to write
  EXPECT_EQ(rules.rule_ball_position().group, 0);
  EXPECT_EQ(rules.rule_ball_position().variant, -1);
  EXPECT_FALSE(rules.rule_clock_mark());
  // The installed table is shared by the whole program. Leaving the empty one in place would
  // silence the rules for whatever test runs next.
  install_commentary_rules(nullptr);
}

TEST(CommentaryDirectorRules, NullPutsTheBuiltRulesBack) {
  install_commentary_rules(nullptr);
  COMMENTARY_REQUEST r;
  commentary_rules().rule_substitution_lead(r);
  // The test does not fix which of the two groups the rule picks, so either is accepted; the
  // priority is the same for both.
  EXPECT_TRUE(r.group() == 249 || r.group() == 250) << r.group();
  EXPECT_EQ(r.priority(), 36);
}

TEST(CommentaryDirectorRules, AnInstalledTableIsCalledAndItsGapsAreTheStandIns) {
  calls().clear();
  COMMENTARY_RULES fake = {};
  fake.rule_decision = [](COMMENTARY_REQUEST& r, int32_t s) {
    calls().push_back(s);
    r.set_group(350);
  };
  fake.rule_clock_mark = [] {
    calls().push_back(-1);
    return true;
  };
  install_commentary_rules(&fake);
  fake.rule_decision = nullptr;  // the table was copied
  const COMMENTARY_RULES& rules = commentary_rules();
  COMMENTARY_REQUEST r;
  rules.rule_decision(r, 34);
  EXPECT_EQ(r.group(), 350);
  EXPECT_TRUE(rules.rule_clock_mark());
  r.set_group(300);
  rules.rule_segue(r);
  EXPECT_EQ(r.group(), 0);
  EXPECT_EQ(calls(), (std::vector<int32_t>{34, -1}));
  install_commentary_rules(&fake);
  install_commentary_rules(nullptr);
  r.set_group(300);
  // With the built rules back, the same call that gave 0 above now replaces 300 with a real group.
  commentary_rules().rule_segue(r);
  EXPECT_TRUE(r.group() == 426 || r.group() == 427) << r.group();
}

}  // namespace
