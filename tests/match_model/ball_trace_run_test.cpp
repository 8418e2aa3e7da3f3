// The ball trace and the match-model sandbox run end to end: a kick's forecast, the live ball that
// follows it to rest, and a heap of players pushed apart tick after tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

PROGRAM_RUN run_tool(const std::string& command_line) {
  return run_program(std::string(TRYZONE_BIN_DIR) + "/" + command_line + " 2>&1");
}

struct LINE {
  std::string what;
  int kind = 0;
  double time = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;
  std::string position;
};

// "event I kind K time T position X Y Z", "tick N time T position ...", "passed time T position ...",
// "rest time T position ...".
std::vector<LINE> parse_trace(const std::string& text) {
  std::vector<LINE> lines;
  std::istringstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    LINE l;
    std::string word;
    fields >> l.what;
    while (fields >> word) {
      if (word == "kind") fields >> l.kind;
      if (word == "time") fields >> l.time;
      if (word == "position") {
        std::getline(fields, l.position);
        std::istringstream(l.position) >> l.x >> l.y >> l.z;
      }
    }
    lines.push_back(l);
  }
  return lines;
}

TEST(BallFlightTrace, AKickBouncesLowerEachTimeAndRestsOnTheForecast) {
  const PROGRAM_RUN run = run_tool("ball_trace --from 0 1 0 --velocity 15 15 0");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<LINE> lines = parse_trace(run.output);
  std::vector<LINE> events;
  std::vector<LINE> passed;
  std::vector<LINE> ticks;
  const LINE* rest = nullptr;
  for (const LINE& l : lines) {
    if (l.what == "event") events.push_back(l);
    if (l.what == "passed") passed.push_back(l);
    if (l.what == "tick") ticks.push_back(l);
    if (l.what == "rest") rest = &l;
  }
  ASSERT_GE(events.size(), 3u);
  for (const LINE& e : events) EXPECT_EQ(e.kind, 1);
  // The live ball meets every forecast event exactly where the forecast put it.
  ASSERT_EQ(passed.size(), events.size());
  for (size_t k = 0; k < events.size(); ++k) {
    EXPECT_EQ(passed[k].position, events[k].position) << k;
    EXPECT_NEAR(passed[k].time, events[k].time, 1e-3) << k;
  }
  // Each real bounce between two ground events rises less high than the one before (the last
  // spinning hops of a few centimetres come and go).
  double previous_top = 1e9;
  int bounces = 0;
  for (size_t k = 0; k + 1 < events.size(); ++k) {
    double top = 0.0;
    for (const LINE& t : ticks) {
      if (t.time > events[k].time && t.time < events[k + 1].time) top = std::max(top, t.y);
    }
    if (top < 0.3) continue;
    EXPECT_LT(top, previous_top) << k;
    previous_top = top;
    ++bounces;
  }
  EXPECT_GE(bounces, 2);
  ASSERT_NE(rest, nullptr);
  EXPECT_NEAR(rest->y, 0.1, 1e-5);
  EXPECT_LT(rest->time, 20.0);
}

TEST(BallFlightTrace, BadArgumentsAreRefusedWithUsage) {
  for (const char* arguments : {"", "--from 0 1 0", "--from 0 1 --velocity 1 2 3", "--from 0 1 0 --velocity 1 2 x",
                                "--from 0 1 0 --velocity 1 2 3 --dt 0", "--from 0 1 0 --velocity 1 2 3 --fast"}) {
    const PROGRAM_RUN run = run_tool(std::string("ball_trace ") + arguments);
    EXPECT_NE(run.exit_code, 0) << arguments;
    EXPECT_NE(run.output.find("usage: ball_trace"), std::string::npos) << arguments;
  }
}

TEST(PlayerCollisionsSandbox, AHeapOfPlayersRepeatsExactlyAndStaysFinite) {
  if (!std::filesystem::exists(std::filesystem::path(TRYZONE_DATA_DIR) / "data") ||
      !std::filesystem::exists(std::filesystem::path(TRYZONE_BIN_DIR) / "mm_sandbox")) {
    GTEST_SKIP() << "no sandbox or no sample tree in " << TRYZONE_BIN_DIR << " and " << TRYZONE_DATA_DIR;
  }
  const std::string arguments = std::string("mm_sandbox --data ") + TRYZONE_DATA_DIR +
                                " --seed 77 --fixed-dt 0.0166667 --heap --ticks 600 ";
  const PROGRAM_RUN first = run_tool(arguments + "--hash");
  const PROGRAM_RUN second = run_tool(arguments + "--hash");
  ASSERT_EQ(first.exit_code, 0) << first.output;
  ASSERT_EQ(first.output.size(), 17u) << first.output;
  EXPECT_EQ(first.output, second.output);
  const PROGRAM_RUN spread = run_tool(std::string("mm_sandbox --data ") + TRYZONE_DATA_DIR +
                              " --seed 77 --fixed-dt 0.0166667 --ticks 600 --hash");
  EXPECT_NE(first.output, spread.output);
  const PROGRAM_RUN start = run_tool(arguments.substr(0, arguments.find("--ticks")) + "--ticks 0 --dump");
  ASSERT_EQ(start.exit_code, 0) << start.output;
  std::istringstream in(start.output);
  std::string row;
  std::getline(in, row);
  int heaped = 0;
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    int team = 0;
    int slot = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (fields >> team >> slot >> x >> y >> z && std::hypot(x, z) < 6.0) ++heaped;
  }
  EXPECT_EQ(heaped, 30);
}

// "arrival I height H time T point X Y Z usable U" rows, in blocks of 26 after the launch and after
// each event passed, and "arrivals N" after each tick.
struct ARRIVAL_ROW {
  int index = 0;
  double time = 0.0, x = 0.0, z = 0.0;
  int usable = 0;
};
struct ARRIVAL_TRACE {
  std::vector<std::vector<ARRIVAL_ROW>> blocks;
  std::vector<int> counts;
  std::vector<size_t> counts_before_block;  // ticks printed before each block
};

ARRIVAL_TRACE parse_arrivals(const std::string& text) {
  ARRIVAL_TRACE trace;
  std::istringstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    ARRIVAL_ROW a;
    double height = 0.0, y = 0.0;
    int count = 0;
    if (std::sscanf(row.c_str(), "arrival %d height %lf time %lf point %lf %lf %lf usable %d", &a.index, &height,
                    &a.time, &a.x, &y, &a.z, &a.usable) == 7) {
      if (a.index == 0) {
        trace.blocks.emplace_back();
        trace.counts_before_block.push_back(trace.counts.size());
      }
      trace.blocks.back().push_back(a);
    } else if (std::sscanf(row.c_str(), "arrivals %d", &count) == 1) {
      trace.counts.push_back(count);
    }
  }
  return trace;
}

TEST(ArrivalTableTrace, UsableEntriesAreDueLaterThanAThirdOfASecondOnThePitchAndAgeOut) {
  if (!std::filesystem::exists(std::filesystem::path(TRYZONE_DATA_DIR) / "game")) {
    GTEST_SKIP() << "no sample tree in " << TRYZONE_DATA_DIR;
  }
  const std::string data = std::string(" --data ") + TRYZONE_DATA_DIR + " --arrival";
  const PROGRAM_RUN kick = run_tool("ball_trace --from -20 1 0 --velocity 12 15 0" + data);
  ASSERT_EQ(kick.exit_code, 0) << kick.output;
  const ARRIVAL_TRACE trace = parse_arrivals(kick.output);
  ASSERT_GE(trace.blocks.size(), 2u) << "after the launch and after the first bounce";
  int usable = 0;
  for (const std::vector<ARRIVAL_ROW>& block : trace.blocks) {
    ASSERT_EQ(block.size(), 26u);
    for (const ARRIVAL_ROW& a : block) {
      if (a.usable == 0) continue;
      ++usable;
      EXPECT_GE(a.time, 0.3) << a.index;
      EXPECT_LT(std::fabs(a.x), 72.5) << a.index;
      EXPECT_LT(std::fabs(a.z), 34.5) << a.index;
    }
  }
  EXPECT_GT(usable, 0);
  // Until the first bounce rebuilds the table its count only falls, and it does fall.
  const size_t first_event = trace.counts_before_block[1];
  ASSERT_GT(first_event, 1u);
  for (size_t k = 1; k < first_event; ++k) EXPECT_LE(trace.counts[k], trace.counts[k - 1]) << k;
  EXPECT_LT(trace.counts[first_event - 1], trace.counts[0]);

  // Landing 8 m in touch: nothing to catch at any time.
  const PROGRAM_RUN touch = run_tool("ball_trace --from -20 1 0 --velocity 2 15 14" + data);
  ASSERT_EQ(touch.exit_code, 0) << touch.output;
  const ARRIVAL_TRACE out = parse_arrivals(touch.output);
  ASSERT_FALSE(out.blocks.empty());
  for (const std::vector<ARRIVAL_ROW>& block : out.blocks) {
    for (const ARRIVAL_ROW& a : block) EXPECT_EQ(a.usable, 0) << a.index;
  }
  for (int count : out.counts) EXPECT_EQ(count, 0);

  const PROGRAM_RUN alone = run_tool("ball_trace --from 0 1 0 --velocity 1 2 3 --arrival");
  EXPECT_NE(alone.exit_code, 0);
  EXPECT_NE(alone.output.find("--arrival needs the clips of a data tree"), std::string::npos) << alone.output;
}

}  // namespace
