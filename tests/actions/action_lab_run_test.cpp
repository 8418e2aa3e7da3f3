// The action lab run end to end on the built data tree: every scenario keeps its expectations, the
// jogger given fidgets keeps running, and a seed repeats its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct RUN {
  int status = -1;
  std::string output;
};

RUN run_lab(const std::string& arguments) {
  const std::string command =
      std::string(TRYZONE_BIN_DIR) + "/action_lab --data " + TRYZONE_DATA_DIR + " " + arguments + " 2>&1";
  RUN run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  run.status = pclose(pipe);
  return run;
}

}  // namespace

TEST(ActionLab, EveryScenarioKeepsItsExpectations) {
  for (const char* scenario : {"run_grid", "turn_about", "line", "defensive_line", "set_piece_stance", "intercept",
                               "official_position", "timed_approach", "idle", "celebrate_near_touch",
                               "contact_pairs"}) {
    const RUN run = run_lab(std::string("--quiet --scenario ") + scenario);
    EXPECT_EQ(run.status, 0) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << scenario;
    EXPECT_NE(run.output.find("passed"), std::string::npos) << scenario;
  }
}

TEST(ActionLab, AJoggerGivenAFidgetEveryTickStillRunsAfterTenSeconds) {
  const RUN run = run_lab("--scenario idle_running --seconds 10");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("watchdog"), std::string::npos);
}

TEST(ActionLab, ASeedRepeatsItsOutput) {
  const RUN first = run_lab("--scenario idle --seconds 20 --seed 9");
  const RUN again = run_lab("--scenario idle --seconds 20 --seed 9");
  const RUN other = run_lab("--scenario idle --seconds 20 --seed 10");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, again.output);
  EXPECT_NE(first.output, other.output);
}

TEST(ActionLab, BadArgumentsAreRefusedWithUsage) {
  for (const char* arguments : {"", "--scenario nowhere", "--scenario idle --dt 0", "--scenario idle --seconds x",
                                "--scenario idle --seed -3"}) {
    const RUN run = run_lab(arguments);
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_NE(run.output.find("usage: action_lab"), std::string::npos) << arguments;
  }
}
