// Whole computer-v-computer matches of full length (two 40-minute halves) in the match runner,
// every tick held to the laws and tables by --check: each ends resting at full time and its
// statistics agree with the full-time score line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

struct MATCH_END {
  std::string stop;
  int score[2] = {-1, -1};
  std::map<std::string, std::pair<int, int>> stats;
};

MATCH_END read_end(const std::string& output) {
  MATCH_END end;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("stopped: ", 0) == 0) end.stop = line;
    if (line.rfind("stat: ", 0) == 0) {
      char name[64] = {};
      int home = 0;
      int away = 0;
      if (std::sscanf(line.c_str(), "stat: %63s %d %d", name, &home, &away) == 3) end.stats[name] = {home, away};
    }
    if (line.rfind("score: ", 0) == 0) {
      // The last score line is the full-time one; its two numbers stand alone before the clock.
      std::istringstream words(line.substr(7));
      int n = 0;
      for (std::string w; words >> w && n < 2;) {
        if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
          end.score[n++] = std::stoi(w);
        }
      }
    }
  }
  return end;
}

class ComputerMatch : public ::testing::Test {
 protected:
  void SetUp() override { copy_data_tree(tree_.path()); }
  PROGRAM_RUN run(int seed) const {
    return run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree_.path().string() + " --seed " +
                       std::to_string(seed) + " --step-ms 16 --full-match --check --max-time 6000");
  }
  static void expect_full_time(const PROGRAM_RUN& result, int seed) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(result.output.find("check: "), std::string::npos) << result.output;
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const MATCH_END end = read_end(result.output);
    EXPECT_EQ(end.stop, "stopped: resting in phase 65 full_time_idle_phase");
    ASSERT_EQ(end.stats.count("points"), 1u);
    EXPECT_NE(result.output.find("Full time"), std::string::npos);
    for (int team = 0; team < 2; ++team) {
      const auto stat = [&end, team](const char* name) {
        const auto it = end.stats.find(name);
        return it == end.stats.end() ? -1 : (team == 0 ? it->second.first : it->second.second);
      };
      EXPECT_EQ(stat("points"), end.score[team]) << team;
      EXPECT_EQ(5 * stat("tries") + 2 * stat("conversions") + 3 * stat("penalty_goals") + 3 * stat("drop_goals"),
                end.score[team])
          << team;
      EXPECT_LE(stat("conversions"), stat("tries")) << team;
    }
  }
  TEMP_FOLDER tree_{"computer_match"};
};

// One whole match in whichever build runs the tests, the sanitisers' among them.
TEST_F(ComputerMatch, AWholeMatchRestsAtFullTimeWithItsStatisticsAgreeingWithTheScore) { expect_full_time(run(1), 1); }

// Twenty seeds take minutes under the sanitisers: optimised builds only.
TEST_F(ComputerMatch, TwentySeedsOfWholeMatchesRestAtFullTime) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "run by the release preset only";
#endif
  constexpr int AT_ONCE = 4;
  for (int from = 1; from <= 20; from += AT_ONCE) {
    std::vector<std::future<PROGRAM_RUN>> running;
    for (int seed = from; seed < from + AT_ONCE && seed <= 20; ++seed) {
      running.push_back(std::async(std::launch::async, [this, seed] { return run(seed); }));
    }
    for (size_t i = 0; i < running.size(); ++i) expect_full_time(running[i].get(), from + static_cast<int>(i));
  }
}

}  // namespace
