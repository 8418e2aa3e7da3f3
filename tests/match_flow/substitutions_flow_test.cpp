// The match's stoppage handling of the teams' queued changes, and where the statistics of each
// squad slot live in the match record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"

namespace {

std::vector<std::string> announced;

const SETTINGS_SEAM announcing = [] {
  SETTINGS_SEAM t{};
  t.team_name = [](int32_t id) { return id == teams[0].get_team_id() ? "Home" : "Away"; };
  t.show_dialogue_text = [](const char* text, float) { announced.emplace_back(text); };
  return t;
}();

class PendingSubstitutions : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    announced.clear();
    start();
    install_settings_seam(&announcing);
  }
  void TearDown() override {
    install_settings_seam(nullptr);
    MatchTest::TearDown();
  }

};

TEST_F(PendingSubstitutions, QueuedChangesAreMadeHomeFirstAndInjuriesFirst) {
  EXPECT_FALSE(apply_pending_substitutions()) << "nothing queued";
  teams[0].request_substitution(3, 17);
  teams[1].request_substitution(4, 18);
  ASSERT_TRUE(apply_pending_substitutions());
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_NE(announced[0].find(" Home."), std::string::npos) << announced[0];
  EXPECT_NE(announced[1].find(" Away."), std::string::npos) << announced[1];

  // The away side's injury comes before the home side's substitution.
  announced.clear();
  teams[0].request_substitution(5, 19);
  teams[1].injury_pending = 1;
  teams[1].injured_slot = 6;
  ASSERT_TRUE(apply_pending_substitutions());
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_NE(announced[0].find(" Away."), std::string::npos) << announced[0];
  EXPECT_NE(announced[1].find(" Home."), std::string::npos) << announced[1];
  EXPECT_EQ(teams[0].get_substitution_count(), 2);
  EXPECT_EQ(teams[1].get_substitution_count(), 2);
  EXPECT_FALSE(apply_pending_substitutions());
}

TEST_F(PendingSubstitutions, TheLastBenchSlotsStatisticsFollowTheOtherSlotsAndLeaveTheWinnerWordAlone) {
  for (int32_t w = 0; w < MATCH_RECORD_WORD_COUNT; ++w) record_[w] = w;
  // Team 0's slot 3 with its slot 21, then team 1's slot 3 with its slot 21: slot s's nine are at
  // 18 + 9 s of the team's block, so slot 21's end at word 215 of it (the away block's first five
  // words hold nothing) and never reach the record's winner word, 427.
  teams[0].request_substitution(3, 21);
  teams[1].request_substitution(3, 21);
  ASSERT_TRUE(apply_pending_substitutions());
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(record_[18 + 27 + k], 207 + k) << k;
    EXPECT_EQ(record_[207 + k], 18 + 27 + k) << k;
    EXPECT_EQ(record_[211 + 18 + 27 + k], 211 + 207 + k) << k;
    EXPECT_EQ(record_[211 + 207 + k], 211 + 18 + 27 + k) << k;
  }
  // Nothing else of the record moved.
  const auto moved = [](int32_t w) {
    for (const int32_t first : {45, 207, 211 + 45, 211 + 207}) {
      if (w >= first && w < first + 9) return true;
    }
    return false;
  };
  for (int32_t w = 0; w < MATCH_RECORD_WORD_COUNT; ++w) {
    if (!moved(w)) {
      EXPECT_EQ(record_[w], w) << w;
    }
  }
}

}  // namespace
