// The match runner run as a program in a copy of the sample tree's data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

class MatchRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = fs::current_path() / "runner_tree";
    fs::remove_all(tree_);
    fs::create_directories(tree_);
    copy_data_tree(tree_, "data");
    // The players move by the tree's clips on the standard body's skeleton.
    fs::create_directories(tree_ / "game/data");
    copy_data_tree(tree_, "game/data/pafs");
    copy_data_tree(tree_, "game/data/pgfs");
    // The match is heard: the crowd's samples must be there.
    copy_data_tree(tree_, "sfx_data");
  }
  void TearDown() override { fs::remove_all(tree_); }
  PROGRAM_RUN run(const std::string& arguments) {
    return run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree_.string() + " " + arguments);
  }
  fs::path tree_;
};

TEST_F(MatchRunner, TheMatchStartCallsTheKickOffAfterEightSecondsAndStopsAtTheUnbuiltKickOffSetUp) {
  PROGRAM_RUN first = run("--seed 1 --step-ms 16 --half 240");
  EXPECT_EQ(first.exit_code, 3) << first.output;
  const char* expected[] = {
      "phase: t=0.000 stopped=0.000 running=0.000 id=62 match_start_phase cause=start\n",
      "decision: t=",
      " running=0.000 type=26 team=0 mark=(0.00, 0.00, 0.00) next=1 kick_off_setup_phase\n",
      "caption: Kick-off taken by ",
      " running=0.000 id=1 kick_off_setup_phase cause=decision\n",
      "stopped: phase 1 kick_off_setup_phase is not built\n",
      "score: ENGLAND 0   AUSTRALIA 0   00:00\n",
  };
  size_t from = 0;
  for (const char* line : expected) {
    size_t at = first.output.find(line, from);
    ASSERT_NE(at, std::string::npos) << line << "\n" << first.output;
    from = at;
  }
  // Decision 26 is handled once the stopped time has passed 8 s, within a tick or so.
  size_t decision = first.output.find("decision: ");
  ASSERT_NE(decision, std::string::npos);
  float total = 0.0f;
  float stopped = 0.0f;
  ASSERT_EQ(std::sscanf(first.output.c_str() + decision, "decision: t=%f stopped=%f", &total, &stopped), 2);
  EXPECT_GT(stopped, 8.0f);
  EXPECT_LT(stopped, 8.05f);
  PROGRAM_RUN second = run("--seed 1 --step-ms 16 --half 240");
  EXPECT_EQ(second.output, first.output);
}

TEST_F(MatchRunner, WithTheRefereeOffTheKickOffSetUpIsReachedToo) {
  PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 240 --referee-off");
  EXPECT_EQ(result.exit_code, 3) << result.output;
  EXPECT_NE(result.output.find("stopped: phase 1 kick_off_setup_phase is not built"), std::string::npos)
      << result.output;
}

TEST_F(MatchRunner, TheTimeCapAndBadUseHaveTheirOwnExitCodes) {
  PROGRAM_RUN capped = run("--seed 1 --step-ms 16 --max-time 5");
  EXPECT_EQ(capped.exit_code, 4) << capped.output;
  EXPECT_NE(capped.output.find("stopped: time cap"), std::string::npos) << capped.output;
  EXPECT_EQ(run("--kick-off 2").exit_code, 1);
  EXPECT_EQ(run("--home 99").exit_code, 1);
}

TEST_F(MatchRunner, TheOtherTeamKicksOffWhenAsked) {
  PROGRAM_RUN result = run("--seed 1 --step-ms 16 --kick-off 1 --home 5 --away 6");
  EXPECT_EQ(result.exit_code, 3) << result.output;
  EXPECT_NE(result.output.find("type=26 team=1"), std::string::npos) << result.output;
}

}  // namespace
