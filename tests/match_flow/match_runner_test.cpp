// The match runner run as a program in a copy of the sample tree's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Works on whole lines with their newlines, so what is kept stays byte for byte as printed. A
// prefix of "replay" covers the "replay:", "replay check:" and "replays" lines alike.
std::string without_replay_lines(const std::string& output) {
  std::string kept;
  size_t from = 0;
  while (from < output.size()) {
    size_t end = output.find('\n', from);
    // The newline belongs to its line; a last line without one ends at the end of the text, which
    // also ends the loop.
    end = end == std::string::npos ? output.size() : end + 1;
    const std::string line = output.substr(from, end - from);
    if (line.rfind("replay", 0) != 0) kept += line;
    from = end;
  }
  return kept;
}

class MatchRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = fs::current_path() / "runner_tree";
    fs::remove_all(tree_);
    fs::create_directories(tree_);
    // The runner starts the display and loads the venue and the players' looks, as the game does.
    copy_data_tree(tree_);
  }
  void TearDown() override { fs::remove_all(tree_); }
  PROGRAM_RUN run(const std::string& arguments) {
    return run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree_.string() + " " + arguments);
  }
  // The runs side by side, a few at a time (the runner only reads the tree); in the order given.
  std::vector<PROGRAM_RUN> run_all(const std::vector<std::string>& argument_lists) {
    constexpr size_t AT_ONCE = 4;
    std::vector<PROGRAM_RUN> results;
    for (size_t from = 0; from < argument_lists.size(); from += AT_ONCE) {
      std::vector<std::future<PROGRAM_RUN>> running;
      for (size_t i = from; i < std::min(from + AT_ONCE, argument_lists.size()); ++i) {
        running.push_back(std::async(std::launch::async, [this, &argument_lists, i] { return run(argument_lists[i]); }));
      }
      for (std::future<PROGRAM_RUN>& r : running) results.push_back(r.get());
    }
    return results;
  }
  fs::path tree_;
};

// The long runs of whole halves and matches take minutes under the sanitisers: only optimised
// builds run them (ctest --preset release -R MatchRunnerLong).
class MatchRunnerLong : public MatchRunner {
 protected:
  void SetUp() override {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "run by the release preset only";
#endif
    MatchRunner::SetUp();
  }
};

// The stopped and running times of the first line that starts with the text; false for none.
bool times_at(const std::string& output, const std::string& text, float& stopped, float& running) {
  const size_t at = output.find(text);
  if (at == std::string::npos) return false;
  // The text may stand inside a line, as " id=2 " does, so the start of its line is looked for
  // backwards; with no newline before it the line starts at 0.
  const size_t line = output.rfind('\n', at) == std::string::npos ? 0 : output.rfind('\n', at) + 1;
  float total = 0.0f;
  const char* start = output.c_str() + line;
  // A phase line and a decision line differ in their first word, so at most one of the formats
  // reads the three numbers; a line of another sort gives false.
  return std::sscanf(start, "phase: t=%f stopped=%f running=%f", &total, &stopped, &running) == 3 ||
         std::sscanf(start, "decision: t=%f stopped=%f running=%f", &total, &stopped, &running) == 3;
}

TEST_F(MatchRunner, TheMatchStartCallsTheKickOffAfterEightSecondsAndTheKickOffIsTaken) {
  PROGRAM_RUN first = run("--seed 1 --step-ms 16 --half 240 --max-time 240");
  EXPECT_TRUE(first.exit_code == 0 || first.exit_code == 4) << first.output;
  const char* expected[] = {
      "phase: t=0.000 stopped=0.000 running=0.000 id=62 match_start_phase cause=start\n",
      "decision: t=",
      " running=0.000 type=26 team=0 mark=(0.00, 0.00, 0.00) next=1 kick_off_setup_phase\n",
      "caption: Kick-off taken by ",
      " running=0.000 id=1 kick_off_setup_phase cause=decision\n",
      "kicking team 0\n",
      " running=0.000 id=2 kick_off_kick_phase cause=next\n",
      " running=0.000 id=3 kick_off_flight_phase cause=next\n",
      " running=0.000 id=4 kick_off_receipt_phase cause=next\n",
      "score: ENGLAND ",
  };
  size_t from = 0;
  for (const char* line : expected) {
    size_t at = first.output.find(line, from);
    ASSERT_NE(at, std::string::npos) << line << "\n" << first.output;
    from = at;
  }
  // Decision 26 is handled once the stopped time has passed 8 s, within a tick or so; the set-up
  // waits 2 s of stopped time at the most and the computer's kick 4 s.
  float stopped[4] = {};
  float running = 0.0f;
  ASSERT_TRUE(times_at(first.output, "decision: ", stopped[0], running));
  EXPECT_GT(stopped[0], 8.0f);
  EXPECT_LT(stopped[0], 8.05f);
  ASSERT_TRUE(times_at(first.output, " id=2 ", stopped[1], running));
  ASSERT_TRUE(times_at(first.output, " id=3 ", stopped[2], running));
  ASSERT_TRUE(times_at(first.output, " id=4 ", stopped[3], running));
  EXPECT_LE(stopped[1] - stopped[0], 2.05f);
  EXPECT_NEAR(stopped[2] - stopped[1], 4.0f, 0.05f);
  // The clock starts as the kick-off leaves the foot: the road's next step has running time.
  const std::string after = first.output.substr(first.output.find(" id=4 "));
  const size_t next_phase = after.find("\nphase: ");
  const size_t next_decision = after.find("\ndecision: ");
  const size_t next = std::min(next_phase, next_decision);
  ASSERT_NE(next, std::string::npos) << first.output;
  float later_stopped = 0.0f;
  ASSERT_TRUE(times_at(after.substr(next + 1), next == next_phase ? "phase: " : "decision: ", later_stopped, running));
  EXPECT_GT(running, 0.0f);
  PROGRAM_RUN second = run("--seed 1 --step-ms 16 --half 240 --max-time 240");
  EXPECT_EQ(second.output, first.output);
}

// The kick-off's phases hand over by their own choice, so reaching phase 4 shows that the road
// does not lean on the referee.
TEST_F(MatchRunner, WithTheRefereeOffTheKickOffIsTakenToo) {
  PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 240 --max-time 60 --referee-off");
  EXPECT_NE(result.output.find(" id=4 kick_off_receipt_phase cause=next\n"), std::string::npos) << result.output;
}

TEST_F(MatchRunner, TheTimeCapAndBadUseHaveTheirOwnExitCodes) {
  // Five seconds end before the 8 s of the match start are over, so the cap is what stops the run.
  PROGRAM_RUN capped = run("--seed 1 --step-ms 16 --max-time 5");
  EXPECT_EQ(capped.exit_code, 4) << capped.output;
  EXPECT_NE(capped.output.find("stopped: time cap"), std::string::npos) << capped.output;
  // A team to kick off is 0 or 1 and 99 is no team to play with; both count as bad use, with the
  // same exit code 1.
  EXPECT_EQ(run("--kick-off 2").exit_code, 1);
  EXPECT_EQ(run("--home 99").exit_code, 1);
}

TEST_F(MatchRunner, AUserTeamFileThatCannotBeLoadedIsNamedWithTheReason) {
  const fs::path england = tree_ / "data/user_teams/england.dat";
  fs::remove(england);
  // The reason goes to the error output, so it is joined to the output that is searched.
  const PROGRAM_RUN missing = run("--seed 1 2>&1");
  EXPECT_EQ(missing.exit_code, 1) << missing.output;
  // The folder is printed as it was given, and the file after it in the game's own spelling with
  // backslashes.
  EXPECT_NE(missing.output.find("cannot load team 3 from the user teams of " + tree_.string() +
                                ": data\\user_teams\\england.dat: not found\n"),
            std::string::npos)
      << missing.output;
  std::FILE* cut = std::fopen(england.c_str(), "wb");
  ASSERT_NE(cut, nullptr);
  // The file exists and can be read but does not hold a team, so the reason has to change from not
  // found to the magic number.
  std::fputs("not a team", cut);
  std::fclose(cut);
  const PROGRAM_RUN malformed = run("--seed 1 2>&1");
  EXPECT_EQ(malformed.exit_code, 1) << malformed.output;
  EXPECT_NE(malformed.output.find(": data\\user_teams\\england.dat: magic number "), std::string::npos) << malformed.output;
}

TEST_F(MatchRunner, TheOtherTeamKicksOffWhenAsked) {
  // Teams 5 and 6 are picked, yet the output speaks of team 1: the numbers in a run are places in
  // the match, not entries in the list of teams.
  PROGRAM_RUN result = run("--seed 1 --step-ms 16 --kick-off 1 --home 5 --away 6 --max-time 30");
  EXPECT_NE(result.output.find("type=26 team=1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("kicking team 1\n"), std::string::npos) << result.output;
}

}  // namespace

namespace {

// The decision's stopped time in a run's output, or -1.
float decision_stopped_time(const std::string& output) {
  const size_t decision = output.find("decision: ");
  float total = 0.0f;
  // -1 cannot be a time, so a run without a decision fails the checks for more than 8 s instead of
  // passing with 0.
  float stopped = -1.0f;
  if (decision == std::string::npos) return -1.0f;
  if (std::sscanf(output.c_str() + decision, "decision: t=%f stopped=%f", &total, &stopped) != 2) return -1.0f;
  return stopped;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search moves on by one character, so overlapping finds would count separately; the long
  // lines looked for here cannot overlap.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(MatchRunner, AHumanAtTheKeyboardIsShownAtEachPhaseAndWaitsOutTheMatchStart) {
  // The person's kick-off then waits for his kick key until the time cap.
  PROGRAM_RUN home = run("--seed 1 --step-ms 16 --human home --max-time 30");
  EXPECT_EQ(home.exit_code, 4) << home.output;
  // Three times for the three phases entered: the match start, the kick-off set-up and the kick,
  // where the run stays until the cap. Phase 3 is therefore never seen.
  EXPECT_EQ(count_of(home.output, "controllers: team 0 slot 14 player 0 indicator 36\n"), 3u) << home.output;
  EXPECT_EQ(home.output.find(" id=3 "), std::string::npos) << home.output;
  EXPECT_NE(home.output.find("type=26"), std::string::npos) << home.output;
  // With a person in the match but no key pressed, the wait is the same 8 s as between two
  // computer teams.
  EXPECT_GT(decision_stopped_time(home.output), 8.0f) << home.output;
  EXPECT_LT(decision_stopped_time(home.output), 8.05f) << home.output;
  PROGRAM_RUN away = run("--seed 1 --step-ms 16 --human away --max-time 1");
  EXPECT_NE(away.output.find("controllers: team 1 slot 14 player 0 indicator 36\n"), std::string::npos) << away.output;
  // One side can be human, home or away; another word and a missing word are both bad use.
  EXPECT_EQ(run("--human both").exit_code, 1);
  EXPECT_EQ(run("--human").exit_code, 1);
}

TEST_F(MatchRunner, AKeyPressEndsTheMatchStartForTheHumanTeamOnly) {
  const fs::path script = tree_ / "press_z.txt";
  std::FILE* file = std::fopen(script.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // Z goes down 2 s into the run and up again 0.1 s later, well before the 8 s at which the match
  // start would end by itself.
  std::fputs("2000 keyboard down z\n2100 keyboard up z\n", file);
  std::fclose(file);
  // A configuration file that is not one keeps the defaults: Z is still the keyboard's button 0.
  fs::create_directories(tree_ / "data" / "config");
  file = std::fopen((tree_ / "data" / "config" / "tzx7.cfg").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("not a configuration", file);
  std::fclose(file);
  // The script is handed over as an environment variable, which has to stand before the program's
  // name, so these commands are put together here and not by run.
  const std::string with_script = "TRYZONE_INPUT_SCRIPT=" + script.string() + " ";
  PROGRAM_RUN human = run_program(with_script + TRYZONE_BIN_DIR + "/match_runner --data " + tree_.string() +
                                  " --seed 1 --step-ms 16 --human home --trace-input --max-time 20");
  EXPECT_EQ(human.exit_code, 4) << human.output;
  EXPECT_GE(decision_stopped_time(human.output), 2.0f) << human.output;
  // The decision falls within 0.1 s after the press, so it is the press and not the 8 s wait that
  // ended the match start.
  EXPECT_LE(decision_stopped_time(human.output), 2.1f) << human.output;
  EXPECT_NE(human.output.find("team 0 device 14 set 12 new 0x0100 held 0x0100\n"), std::string::npos)
      << human.output;
  // The same key script with no human team: the press must change nothing and the full wait goes
  // by.
  PROGRAM_RUN computer = run_program(with_script + TRYZONE_BIN_DIR + "/match_runner --data " + tree_.string() +
                                     " --seed 1 --step-ms 16");
  EXPECT_GT(decision_stopped_time(computer.output), 8.0f) << computer.output;
  EXPECT_EQ(computer.output.find("controllers:"), std::string::npos) << computer.output;
}

// Replays: a recorded stretch played back frame by frame against the runner's own trace, the
// instant replay to its end, the live state back as it was; the run keeps its own exit code.
TEST_F(MatchRunner, ReplayWiringPlaysARecordedStretchBackAsItWasRecorded) {
  // The kept stretch is open play after the kick-off, with the ball changing hands in it.
  const std::string run_of = "--seed 1 --step-ms 10 --max-time 30";
  PROGRAM_RUN plain = run(run_of);
  PROGRAM_RUN checked = run(run_of + " --replay-size 1 --replay-check");
  EXPECT_EQ(checked.exit_code, plain.exit_code) << checked.output;
  EXPECT_NE(checked.output.find("replays: size 1, 500 frames, 60 events\n"), std::string::npos) << checked.output;
  // More ticks than the ring holds: it has wrapped, so its oldest frame is where the next goes.
  size_t recorded = checked.output.find("replay: recorded ");
  ASSERT_NE(recorded, std::string::npos) << checked.output;
  long ticks = 0;
  int kept = 0;
  int oldest = 0;
  int write = 0;
  ASSERT_EQ(std::sscanf(checked.output.c_str() + recorded,
                        "replay: recorded %ld ticks, kept %d, oldest frame %d, write position %d", &ticks, &kept,
                        &oldest, &write),
            4);
  EXPECT_GT(ticks, 500);
  EXPECT_EQ(kept, 500);
  EXPECT_EQ(oldest, write);
  EXPECT_NE(checked.output.find("replay check: 500 frames, 0 mismatches, instant replay finished, live state restored\n"),
            std::string::npos)
      << checked.output;
  // Recording changes nothing of the match's road: without the replay lines the outputs agree.
  EXPECT_EQ(without_replay_lines(checked.output), without_replay_lines(plain.output));
  PROGRAM_RUN again = run(run_of + " --replay-size 1 --replay-check");
  EXPECT_EQ(again.output, checked.output);
}

// Stretches that once differed: balls let go just above the ground settling, hand-overs at a
// tick's end, scrums whose packs move after their tick's frame; each plays back clean.
TEST_F(MatchRunner, ReplayWiringPlaysBackSettlingBallsHandOversAndScrumsOfSeveralSeeds) {
  struct CASE {
    int seed;
    int max_time;
  };
  const CASE cases[] = {{1, 120}, {2, 30}, {4, 30}, {6, 120}, {10, 120}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.seed);
    PROGRAM_RUN checked = run("--seed " + std::to_string(c.seed) + " --step-ms 10 --max-time " +
                              std::to_string(c.max_time) + " --replay-size 1 --replay-check");
    EXPECT_EQ(checked.exit_code, 4) << checked.output;
    EXPECT_NE(checked.output.find("replay check: 500 frames, 0 mismatches, instant replay finished, live state restored\n"),
              std::string::npos)
        << checked.output;
  }
}

TEST_F(MatchRunner, ReplayWiringWithReplaysOffAllocatesNothingAndABadSizeIsBadUse) {
  // The check is asked for although nothing is recorded, and it has to say so and leave the time
  // cap's exit code alone.
  PROGRAM_RUN off = run("--seed 1 --step-ms 16 --max-time 2 --replay-size 0 --replay-check");
  EXPECT_EQ(off.exit_code, 4) << off.output;
  EXPECT_NE(off.output.find("replays off\n"), std::string::npos) << off.output;
  EXPECT_NE(off.output.find("replay check: replays off\n"), std::string::npos) << off.output;
  EXPECT_EQ(run("--replay-size large").exit_code, 1);
  EXPECT_EQ(run("--replay-size").exit_code, 1);
  // A size without a length of its own records the default length.
  PROGRAM_RUN other = run("--seed 1 --step-ms 16 --max-time 2 --replay-size 9");
  // Size 9 is reported as size 2, with 1000 frames and 120 events, twice what size 1 keeps.
  EXPECT_NE(other.output.find("replays: size 2, 1000 frames, 120 events\n"), std::string::npos) << other.output;
}

}  // namespace

namespace {

TEST_F(MatchRunner, EveryRunThatStartedAMatchEndsWithItsStatisticsAfterTheScoreLine) {
  // Capped before the kick-off leaves the foot, so that no running time has passed.
  const PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 240 --max-time 12");
  const size_t score = result.output.find("score: ");
  ASSERT_NE(score, std::string::npos) << result.output;
  const char* names[] = {"tries", "conversions", "penalty_goals", "drop_goals", "points", "scrums",
                         "scrums_against_head", "lineouts", "lineouts_against_throw", "possession", "territory",
                         "rucks", "mauls", "penalties", "free_kicks", "kicks_to_touch", "knock_ons"};
  // The search goes forward from the score line, so the statistics have to follow it, in the order
  // of the names.
  size_t from = score;
  for (const char* name : names) {
    // The space after the name keeps "scrums" from matching "scrums_against_head" and "lineouts"
    // from matching "lineouts_against_throw".
    const size_t at = result.output.find(std::string("stat: ") + name + " ", from);
    ASSERT_NE(at, std::string::npos) << name << "\n" << result.output;
    from = at;
    int home = -1;
    int away = -1;
    // 6 is the length of "stat: ", so the reading starts at the space behind the name. The -1
    // values set before would fail the checks below if they were left.
    ASSERT_EQ(std::sscanf(result.output.c_str() + at + 6 + std::strlen(name), " %d %d", &home, &away), 2) << name;
    EXPECT_GE(home, 0) << name;
    EXPECT_GE(away, 0) << name;
  }
  // Before any running time there is no share of possession or territory to give.
  EXPECT_NE(result.output.find("stat: territory 0 0\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("stat: points 0 0\n"), std::string::npos) << result.output;
}

TEST_F(MatchRunner, ABadForcedScoreIsBadUse) {
  // The value has three parts, a time, a score and a team. The cases leave parts out, add a
  // fourth, name a score that does not exist, give team 2, or give a time that is negative or not
  // a number.
  for (const char* bad : {"--inject", "--inject 0:try", "--inject 0:scrum:0", "--inject 0:penalty:2", "--inject 0:try:2",
                          "--inject -1:try:0", "--inject x:drop_goal:1", "--inject 0:try:1:2", "--inject nan:try:0"}) {
    const PROGRAM_RUN result = run(std::string(bad) + " 2>&1");
    EXPECT_EQ(result.exit_code, 1) << bad << "\n" << result.output;
    EXPECT_NE(result.output.find("usage: match_runner"), std::string::npos) << bad;
    // The arguments are refused before a match is started, so there are no statistics to print.
    EXPECT_EQ(result.output.find("stat: "), std::string::npos) << bad;
  }
}

// The road from the match start through the kick-off into play, and the restarts after forced
// scores.
struct ROAD_LINE {
  // "phase" or "decision".
  std::string kind;
  float total = 0.0f;
  float stopped = 0.0f;
  float running = 0.0f;
  // One field serves both kinds of line, so a test can ask where the road leads without knowing
  // which kind it looks at.
  int id = 0;    // the phase entered, or the decision's next phase
  int type = -1;  // the decision's type
};

// A run's output taken apart: its phase and decision lines in the order printed, every line as
// text, the statistics as home and away pairs by name, the score and the reason for stopping.
struct ROAD {
  std::vector<ROAD_LINE> lines;
  std::vector<std::string> text;
  std::map<std::string, std::pair<int, int>> stats;
  // -1 until a score line has been read, which no real score can be.
  int score[2] = {-1, -1};
  std::string stop;
};

// Each line is tried against the known shapes in turn. Lines of other shapes are kept in the text
// alone, so new output does not upset the reading.
ROAD read_road(const std::string& output) {
  ROAD road;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    road.text.push_back(line);
    ROAD_LINE r;
    if (std::sscanf(line.c_str(), "phase: t=%f stopped=%f running=%f id=%d", &r.total, &r.stopped, &r.running, &r.id) == 4) {
      r.kind = "phase";
      road.lines.push_back(r);
    } else if (std::sscanf(line.c_str(), "decision: t=%f stopped=%f running=%f type=%d", &r.total, &r.stopped, &r.running,
                           &r.type) == 4) {
      r.kind = "decision";
      const size_t next = line.find(" next=");
      // 6 is the length of " next=". The number ends at the space before the phase's name, so the
      // name is not read.
      if (next != std::string::npos) r.id = std::atoi(line.c_str() + next + 6);
      road.lines.push_back(r);
    } else if (line.rfind("stat: ", 0) == 0) {
      char name[64] = {};
      int home = 0;
      int away = 0;
      // At most 63 characters are read, which leaves the last of the 64 for the terminator.
      if (std::sscanf(line.c_str(), "stat: %63s %d %d", name, &home, &away) == 3) road.stats[name] = {home, away};
    } else if (line.rfind("score: ", 0) == 0) {
      // The two numbers standing alone, before the clock.
      std::istringstream words(line.substr(7));
      int n = 0;
      for (std::string w; words >> w && n < 2;) {
        bool digits = !w.empty();
        // isdigit is defined for unsigned char values, hence the cast. A word with any other
        // character in it, such as a team's name, is passed over.
        for (char c : w) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (digits) road.score[n++] = std::stoi(w);
      }
    } else if (line.rfind("stopped: ", 0) == 0) {
      road.stop = line;
    }
  }
  return road;
}

std::vector<int> phases_of(const ROAD& road) {
  std::vector<int> ids;
  for (const ROAD_LINE& l : road.lines) {
    if (l.kind == "phase") ids.push_back(l.id);
  }
  return ids;
}

// The pointer goes into the road's own lines, so the road must outlive it unchanged; null means
// the phase was never entered.
const ROAD_LINE* first_phase(const ROAD& road, int id) {
  for (const ROAD_LINE& l : road.lines) {
    if (l.kind == "phase" && l.id == id) return &l;
  }
  return nullptr;
}

int stat(const ROAD& road, const std::string& name, int team) {
  auto it = road.stats.find(name);
  // A missing statistic reads as -1 and so cannot be taken for a count of 0.
  if (it == road.stats.end()) return -1;
  return team == 0 ? it->second.first : it->second.second;
}

// The points of each team from its scores, and the score line's.
void expect_points_add_up(const ROAD& road) {
  for (int team = 0; team < 2; ++team) {
    // A converted try and a penalty goal make 5 + 2 + 3 = 10. If the statistics were missing, the
    // sum would be -13 against points of -1, so that fails as well.
    const int points = 5 * stat(road, "tries", team) + 2 * stat(road, "conversions", team) +
                       3 * stat(road, "penalty_goals", team) + 3 * stat(road, "drop_goals", team);
    EXPECT_EQ(stat(road, "points", team), points) << team;
    EXPECT_EQ(road.score[team], points) << team;
  }
}

TEST_F(MatchRunner, EachSeedKicksOffIntoPlayWithEitherTeamOnSideZero) {
  std::vector<std::string> all;
  for (int round = 0; round < 2; ++round) {
    for (int seed = 1; seed <= 3; ++seed) {
      for (int side0 = 0; side0 <= 1; ++side0) {
        all.push_back("--seed " + std::to_string(seed) + " --step-ms 16 --half 240 --max-time 600 --side0 " +
                      std::to_string(side0));
      }
    }
  }
  // Each run twice: a seed repeats.
  const std::vector<PROGRAM_RUN> results = run_all(all);
  for (size_t i = 0; i < 6; ++i) {
    const std::string& arguments = all[i];
    SCOPED_TRACE(arguments);
    const PROGRAM_RUN& result = results[i];
    EXPECT_EQ(results[i + 6].output, result.output) << "a seed repeats";
    // Every phase is played, so the half runs to its rest.
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const ROAD road = read_road(result.output);
    const std::vector<int> ids = phases_of(road);
    ASSERT_GE(ids.size(), 6u) << result.output;
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5), (std::vector<int>{62, 1, 2, 3, 4})) << result.output;
    EXPECT_TRUE(ids[5] == 11 || ids[5] == 5) << result.output;
    const ROAD_LINE* setup = first_phase(road, 1);
    const ROAD_LINE* kick = first_phase(road, 2);
    const ROAD_LINE* flight = first_phase(road, 3);
    const ROAD_LINE* receipt = first_phase(road, 4);
    ASSERT_TRUE(setup != nullptr && kick != nullptr && flight != nullptr && receipt != nullptr);
    EXPECT_LE(kick->stopped - setup->stopped, 2.05f);
    EXPECT_NEAR(flight->stopped - kick->stopped, 4.0f, 0.05f);
    // Running time stands at 0 until the flight sees the launch, and grows after.
    for (const ROAD_LINE* l : {setup, kick, flight, receipt}) EXPECT_EQ(l->running, 0.0f) << l->id;
    const ROAD_LINE* after = first_phase(road, ids[5]);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(after->running, 0.0f);
    // The kicking team named as the set-up is entered.
    EXPECT_NE(result.output.find("kicking team 0\n"), std::string::npos);
    EXPECT_EQ(road.stop, "stopped: resting in phase 64 half_time_idle_phase");
    ASSERT_EQ(road.stats.count("points"), 1u) << result.output;
    expect_points_add_up(road);
  }
}


// The time of the first phase line entering the phase after the given line index; -1 for none.
int find_phase_from(const ROAD& road, int id, size_t from) {
  // The result is an index into the road's lines. The line at from is looked at too, so a chain of
  // searches can hand each result on to the next.
  for (size_t i = from; i < road.lines.size(); ++i) {
    if (road.lines[i].kind == "phase" && road.lines[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(MatchRunner, AForcedDropGoalIsRestartedByTheOtherTeamWhicheverSideTeamZeroIsOn) {
  for (int side0 = 0; side0 <= 1; ++side0) {
    SCOPED_TRACE(side0);
    // Capped once the restart is in play, before anything else may score.
    const PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 240 --max-time 60 --inject 0:drop_goal:0 --side0 " +
                                   std::to_string(side0));
    ASSERT_EQ(result.exit_code, 4) << result.output;
    const ROAD road = read_road(result.output);
    EXPECT_NE(result.output.find("inject: "), std::string::npos) << result.output;
    const int goal = find_phase_from(road, 55, 0);
    ASSERT_GE(goal, 0) << result.output;
    // The drop goal's hold ends in a decision to the restart within 10 s.
    int restart_decision = -1;
    for (size_t i = static_cast<size_t>(goal); i < road.lines.size(); ++i) {
      if (road.lines[i].kind == "decision" && road.lines[i].type == 29 && road.lines[i].id == 6) {
        restart_decision = static_cast<int>(i);
        break;
      }
    }
    ASSERT_GE(restart_decision, 0) << result.output;
    // Posted as the hold ends, switched at the end of the following tick.
    EXPECT_LE(road.lines[restart_decision].total - road.lines[goal].total, 10.05f);
    int at = restart_decision;
    for (int id : {6, 7, 8, 9}) {
      at = find_phase_from(road, id, static_cast<size_t>(at));
      ASSERT_GE(at, 0) << id << "\n" << result.output;
    }
    const size_t six = result.output.find(" id=6 restart_setup_phase");
    ASSERT_NE(six, std::string::npos);
    EXPECT_NE(result.output.find("kicking team 1\n", six), std::string::npos) << result.output;
    ASSERT_LT(static_cast<size_t>(at + 1), road.lines.size()) << result.output;
    const ROAD_LINE& after = road.lines[static_cast<size_t>(at) + 1];
    EXPECT_TRUE(after.id == 11 || after.id == 10) << result.output;
    // Play goes on after the restart, and a penalty goal may follow.
    EXPECT_EQ(stat(road, "drop_goals", 0), 1);
    EXPECT_EQ(stat(road, "drop_goals", 1), 0);
    EXPECT_GE(stat(road, "points", 0), 3);
    expect_points_add_up(road);
  }
  const PROGRAM_RUN off = run("--seed 1 --step-ms 16 --half 240 --max-time 120 --inject 0:drop_goal:0 --referee-off");
  EXPECT_NE(off.output.find(" id=6 restart_setup_phase"), std::string::npos) << off.output;
}

TEST_F(MatchRunner, AForcedTryIsHeldThenConverted) {
  // Run to just past the restart after the conversion: open play after it may score tries of its own.
  const PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 240 --max-time 60 --inject 0:try:1");
  ASSERT_EQ(result.exit_code, 4) << result.output;
  const ROAD road = read_road(result.output);
  const int held = find_phase_from(road, 49, 0);
  ASSERT_GE(held, 0) << result.output;
  int scored = -1;
  for (size_t i = static_cast<size_t>(held); i < road.lines.size(); ++i) {
    if (road.lines[i].kind == "decision" && road.lines[i].type == 0) {
      scored = static_cast<int>(i);
      break;
    }
  }
  ASSERT_GE(scored, 0) << result.output;
  EXPECT_LE(road.lines[scored].total - road.lines[held].total, 10.05f);
  // The try's team converts: set-up, kick and result, then the verdict.
  int at = scored;
  for (int id : {50, 51, 52}) {
    at = find_phase_from(road, id, static_cast<size_t>(at));
    ASSERT_GE(at, 0) << id << "\n" << result.output;
  }
  const int good = find_phase_from(road, 53, static_cast<size_t>(at));
  const int missed = find_phase_from(road, 54, static_cast<size_t>(at));
  EXPECT_TRUE(good >= 0 || missed >= 0) << result.output;
  EXPECT_EQ(stat(road, "tries", 0), 0);
  EXPECT_EQ(stat(road, "tries", 1), 1);
  EXPECT_GE(stat(road, "points", 1), 5);
  expect_points_add_up(road);
}

TEST_F(MatchRunner, AnInjectedPenaltyIsAwardedAgainstTheOtherTeamsCarrierAndItsOptionTaken) {
  const PROGRAM_RUN result = run("--seed 1 --step-ms 16 --half 600 --max-time 120 --inject 1:penalty:0");
  const size_t inject = result.output.find("inject: ");
  ASSERT_NE(inject, std::string::npos) << result.output;
  EXPECT_NE(result.output.find("penalty team 0", inject), std::string::npos);
  // Each search starts at the last find, so injection, decision, award and option have to appear
  // in that order.
  const size_t decision = result.output.find("type=14 team=0", inject);
  ASSERT_NE(decision, std::string::npos) << result.output;
  const size_t award = result.output.find("id=20 penalty_award_phase", decision);
  ASSERT_NE(award, std::string::npos) << result.output;
  const size_t option = result.output.find("id=21 penalty_option_phase", award);
  ASSERT_NE(option, std::string::npos) << result.output;
  // The option phase hands over by its own choice to one of its four roads.
  const size_t next = result.output.find("phase: ", option + 1);
  ASSERT_NE(next, std::string::npos) << result.output;
  const std::string line = result.output.substr(next, result.output.find('\n', next) - next);
  // Each id is searched with a space on both sides, so that 22 cannot match inside a longer
  // number.
  const bool road = line.find(" id=28 ") != std::string::npos || line.find(" id=24 ") != std::string::npos ||
                    line.find(" id=22 ") != std::string::npos || line.find(" id=37 ") != std::string::npos;
  EXPECT_TRUE(road) << line;
  // The cause tells the two ways on apart: "next" is the phase's own choice, "decision" would be
  // one posted to the match.
  EXPECT_NE(line.find("cause=next"), std::string::npos) << line;
}

// Each scrum is counted once for the team putting in, the ones won against the head and the
// lineouts won against the throw among them, and no scrum waits for a camera that never comes.
void expect_set_pieces_counted(const ROAD& road, const std::string& arguments) {
  // Phase 43 is entered once in each scrum that is played through, so its entries are the number
  // the two teams' counts must add up to.
  int releases = 0;
  const std::vector<int> ids = phases_of(road);
  for (int id : ids) releases += id == 43 ? 1 : 0;
  EXPECT_EQ(stat(road, "scrums", 0) + stat(road, "scrums", 1), releases) << arguments;
  for (int team = 0; team < 2; ++team) {
    EXPECT_LE(stat(road, "scrums_against_head", team), stat(road, "scrums", team)) << arguments;
    // A team's lineouts against the throw are part of its lineouts, so they can equal them but not
    // exceed them.
    EXPECT_LE(stat(road, "lineouts_against_throw", team), stat(road, "lineouts", team)) << arguments;
  }
  // The last line has nothing after it to measure against, so the loop stops one short; the sum
  // keeps an empty road from wrapping below zero.
  for (size_t i = 0; i + 1 < road.lines.size(); ++i) {
    const ROAD_LINE& line = road.lines[i];
    // From each phase 34 or 39 the lines are followed up to the next phase. A decision of type 17
    // on the way is an error, and phase 39 has to last at least 1.5 s.
    if (line.kind != "phase" || (line.id != 34 && line.id != 39)) continue;
    for (size_t j = i + 1; j < road.lines.size(); ++j) {
      const ROAD_LINE& after = road.lines[j];
      if (after.kind == "decision") {
        EXPECT_NE(after.type, 17) << arguments << " phase " << line.id;
        continue;
      }
      if (after.kind != "phase") continue;
      if (line.id == 39) {
        EXPECT_GE(after.total - line.total, 1.5f) << arguments << " at " << line.total;
      }
      break;
    }
  }
}

// A checked half: it rests at half time with no `check:` line, its points adding up to the score
// line and its set pieces counted.
void expect_checked_half(const PROGRAM_RUN& result, const std::string& arguments) {
  EXPECT_EQ(result.output.find("check: "), std::string::npos) << arguments << "\n" << result.output;
  // Every phase is built, so the half is played to its end and rests at half time.
  EXPECT_EQ(result.exit_code, 0) << arguments << "\n" << result.output;
  const ROAD road = read_road(result.output);
  EXPECT_EQ(road.stop, "stopped: resting in phase 64 half_time_idle_phase") << arguments;
  ASSERT_EQ(road.stats.count("points"), 1u) << arguments;
  expect_points_add_up(road);
  expect_set_pieces_counted(road, arguments);
}

std::string checked_half(int seed, int side0, int step_ms) {
  return "--seed " + std::to_string(seed) + " --step-ms " + std::to_string(step_ms) + " --half 600 --side0 " +
         std::to_string(side0) + " --check --max-time 1200";
}

TEST_F(MatchRunner, CheckedRunsBreakNoLawOrTableAndASeedPrintsAlikeEveryTime) {
  std::vector<std::string> arguments;
  for (int seed = 1; seed <= 3; ++seed) {
    for (int side0 = 0; side0 <= 1; ++side0) {
      for (int step_ms : {16, 33}) arguments.push_back(checked_half(seed, side0, step_ms));
    }
  }
  // Seed 1 once more either way round.
  arguments.push_back(checked_half(1, 0, 16));
  arguments.push_back(checked_half(1, 1, 16));
  const std::vector<PROGRAM_RUN> results = run_all(arguments);
  for (size_t i = 0; i < results.size(); ++i) expect_checked_half(results[i], arguments[i]);
  EXPECT_EQ(results[12].output, results[0].output) << arguments[0];
  EXPECT_EQ(results[13].output, results[2].output) << arguments[2];
}

TEST_F(MatchRunnerLong, SeedsFourToTenRestAtHalfTimeEitherWayRound) {
  std::vector<std::string> arguments;
  for (int seed = 4; seed <= 10; ++seed) {
    for (int side0 = 0; side0 <= 1; ++side0) arguments.push_back(checked_half(seed, side0, 16));
  }
  const std::vector<PROGRAM_RUN> results = run_all(arguments);
  for (size_t i = 0; i < results.size(); ++i) expect_checked_half(results[i], arguments[i]);
}

// A 40-minute half is played to its end: the half-time decision comes once the running time has
// reached the half's length.
TEST_F(MatchRunnerLong, AFortyMinuteHalfRunsToItsEndEitherWayRound) {
  const std::vector<std::string> arguments = {"--seed 1 --step-ms 16 --half 2400 --side0 0 --check --max-time 3000",
                                              "--seed 1 --step-ms 16 --half 2400 --side0 1 --check --max-time 3000"};
  const std::vector<PROGRAM_RUN> results = run_all(arguments);
  for (size_t i = 0; i < results.size(); ++i) {
    expect_checked_half(results[i], arguments[i]);
    const ROAD road = read_road(results[i].output);
    const ROAD_LINE* half_time = first_phase(road, 63);
    ASSERT_NE(half_time, nullptr) << arguments[i];
    EXPECT_GE(half_time->running, 2400.0f) << arguments[i];
    for (const ROAD_LINE& l : road.lines) {
      if (l.kind == "decision" && l.type == 27) {
        EXPECT_GE(l.running, 2400.0f) << arguments[i];
      }
    }
  }
}

// The team index of every "side0 team N" line, in order.
std::vector<int> side0_teams(const ROAD& road) {
  std::vector<int> teams;
  for (const std::string& line : road.text) {
    int team = -1;
    if (std::sscanf(line.c_str(), "side0 team %d", &team) == 1) teams.push_back(team);
  }
  return teams;
}

// A whole match: the second half is kicked off by the team that received the first kick-off, with
// the ends changed, and ends at full time; the statistics count both halves. Both ways round.
TEST_F(MatchRunner, AFullMatchPlaysBothHalvesAndRestsAtFullTime) {
  const std::vector<std::string> arguments = {
      "--seed 1 --step-ms 16 --half 600 --full-match --check --max-time 2400 --side0 0",
      "--seed 1 --step-ms 16 --half 600 --full-match --check --max-time 2400 --side0 1"};
  const std::vector<PROGRAM_RUN> results = run_all(arguments);
  bool second_half_scored = false;
  for (size_t i = 0; i < results.size(); ++i) {
    const PROGRAM_RUN& result = results[i];
    EXPECT_EQ(result.output.find("check: "), std::string::npos) << arguments[i] << "\n" << result.output;
    ASSERT_EQ(result.exit_code, 0) << arguments[i] << "\n" << result.output;
    const ROAD road = read_road(result.output);
    EXPECT_EQ(road.stop, "stopped: resting in phase 65 full_time_idle_phase") << arguments[i];
    const size_t half_time = result.output.find("id=64 half_time_idle_phase");
    ASSERT_NE(half_time, std::string::npos) << arguments[i];
    const size_t second_start = result.output.find("id=62 match_start_phase", half_time);
    ASSERT_NE(second_start, std::string::npos) << arguments[i];
    EXPECT_NE(result.output.find("id=1 kick_off_setup_phase", second_start), std::string::npos) << arguments[i];
    const size_t second_kick = result.output.find("kicking team ", second_start);
    ASSERT_NE(second_kick, std::string::npos) << arguments[i];
    const size_t first_kick = result.output.find("kicking team ");
    EXPECT_NE(result.output[first_kick + 13], result.output[second_kick + 13]) << arguments[i];
    const int side0 = static_cast<int>(i);
    EXPECT_EQ(side0_teams(road), (std::vector<int>{side0, 1 - side0})) << arguments[i];
    EXPECT_NE(result.output.find("type=28 ", second_kick), std::string::npos) << arguments[i];
    EXPECT_NE(result.output.find("Full time"), std::string::npos) << arguments[i];
    // The statistics after the full-time score line hold both halves' scores and set pieces.
    const size_t half_time_score = result.output.find("score: ", half_time);
    ASSERT_NE(half_time_score, std::string::npos) << arguments[i];
    const ROAD first_half = read_road(result.output.substr(half_time_score, result.output.find('\n', half_time_score) - half_time_score));
    second_half_scored = second_half_scored || first_half.score[0] != road.score[0] || first_half.score[1] != road.score[1];
    expect_points_add_up(road);
    expect_set_pieces_counted(road, arguments[i]);
  }
  EXPECT_TRUE(second_half_scored) << "neither match scored in its second half";
}

// Each match of a run, from its `match:` line up to the next one.
std::vector<std::string> matches_of(const std::string& output) {
  std::vector<std::string> matches;
  size_t at = output.find("match: ");
  while (at != std::string::npos) {
    const size_t next = output.find("\nmatch: ", at);
    matches.push_back(output.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return matches;
}

// The whole of a file the runner wrote; empty when there is none.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two matches back to back in one process: the second starts from a clean state and plays as its
// seed does alone, replays recorded, the camera traced and the commentary called in both, what the
// speaker and the director log included; a bad count is bad use, and so are the options of one
// match's pictures and replay check.
TEST_F(MatchRunner, TwoMatchesInOneRunPlayAsEachSeedAlone) {
  const std::string common = " --step-ms 16 --half 240 --max-time 600 --replay-size 2 --camera-trace";
  const auto logs = [this](int run) {
    const std::string name = (tree_ / ("run" + std::to_string(run))).string();
    return " --speech-log " + name + ".speech --commentary-log " + name + ".director";
  };
  const std::vector<PROGRAM_RUN> results = run_all(
      {"--seed 1 --matches 2" + common + logs(0), "--seed 1" + common + logs(1), "--seed 2" + common + logs(2)});
  ASSERT_EQ(results[0].exit_code, 0) << results[0].output;
  const std::vector<std::string> matches = matches_of(results[0].output);
  ASSERT_EQ(matches.size(), 2u) << results[0].output;
  EXPECT_NE(matches[1].find(", seed 2,"), std::string::npos) << matches[1];
  EXPECT_EQ(matches[0], results[1].output);
  EXPECT_EQ(matches[1], results[2].output);
  for (const char* log : {".speech", ".director"}) {
    const auto text = [&](int run) { return file_text(tree_ / ("run" + std::to_string(run) + log)); };
    EXPECT_FALSE(text(2).empty()) << log;
    EXPECT_EQ(text(0), text(1) + text(2)) << log;
  }
  for (const char* bad : {"--matches 0", "--matches 1.5", "--matches 2 --replay-check", "--matches 2 --capture 5:x.png"}) {
    EXPECT_EQ(run(std::string(bad) + " 2>&1").exit_code, 1) << bad;
  }
}

// Whole matches back to back: each plays as its seed does alone, with the commentary, the crowd
// and the replays, whatever the matches before it scored, said and turned in the one process: four
// of two 40-minute halves, and two of two 600 s halves.
TEST_F(MatchRunnerLong, WholeMatchesBackToBackPlayAsEachSeedAlone) {
  struct CHAIN {
    int first;
    int count;
    std::string options;
  };
  const std::string checked = " --step-ms 16 --full-match --check --max-time 6000 --replay-size 2";
  const std::vector<CHAIN> runs = {{3, 4, checked}, {9, 2, checked + " --half 600"}};
  std::vector<std::string> arguments;
  for (const CHAIN& c : runs) arguments.push_back("--seed " + std::to_string(c.first) + " --matches " + std::to_string(c.count) + c.options);
  for (const CHAIN& c : runs) {
    for (int k = 0; k < c.count; ++k) arguments.push_back("--seed " + std::to_string(c.first + k) + c.options);
  }
  const std::vector<PROGRAM_RUN> results = run_all(arguments);
  size_t alone = runs.size();
  for (size_t r = 0; r < runs.size(); ++r) {
    ASSERT_EQ(results[r].exit_code, 0) << arguments[r] << "\n" << results[r].output;
    const std::vector<std::string> matches = matches_of(results[r].output);
    ASSERT_EQ(matches.size(), static_cast<size_t>(runs[r].count)) << arguments[r];
    for (const std::string& match : matches) {
      EXPECT_EQ(results[alone].exit_code, 0) << arguments[alone];
      EXPECT_EQ(match, results[alone].output) << arguments[r] << " against " << arguments[alone];
      ++alone;
    }
  }
}

// Rucks and mauls in whole halves: each is formed from open play (or a maul turned ruck), its
// contest is won at the base or ends in a scrum, the ball is played away in one tick, and none
// runs on; both ways round, and with the referee off. The scrums and lineouts of the same halves
// are counted and played through every step.
TEST_F(MatchRunner, RucksMaulsScrumsAndLineoutsAreLeftByTheirOwnRoads) {
  // The three flags gather over every run checked with the referee on or off, since a single half
  // need not hold a complete ruck, scrum or lineout.
  bool played_through = false;
  bool scrum_through = false;
  bool lineout_through = false;
  // A failed ASSERT in here leaves the lambda and not the test, so the remaining seeds are still
  // played.
  const auto check_road = [&](const std::string& arguments, bool referee_off) {
    const PROGRAM_RUN result = run(arguments);
    ASSERT_TRUE(result.exit_code == 0 || result.exit_code == 4) << arguments << "\n" << result.output;
    const ROAD road = read_road(result.output);
    // Pointers to the phase lines alone, so that neighbours in this list are phases that followed
    // one another, whatever decisions were printed between them.
    std::vector<const ROAD_LINE*> phases;
    for (const ROAD_LINE& l : road.lines) {
      if (l.kind == "phase") phases.push_back(&l);
    }
    int contests = 0;
    for (const ROAD_LINE* l : phases) contests += l->id == 45 ? 1 : 0;
    // The last phase is left out, because without a following one its length is unknown.
    for (size_t i = 0; i + 1 < phases.size(); ++i) {
      const ROAD_LINE& at = *phases[i];
      const ROAD_LINE& next = *phases[i + 1];
      const float lasted = next.total - at.total;
      if (at.id < 44 || at.id > 48) continue;
      EXPECT_LE(lasted, 60.0f) << arguments << " phase " << at.id << " at " << at.total;
      // With the referee off the order of the phases is not checked, only that none of them runs
      // past 60 s.
      if (referee_off) continue;
      if (at.id == 44) {
        // The phase before is read next, so a ruck cannot be allowed to stand first.
        ASSERT_GT(i, 0u);
        const int before = phases[i - 1]->id;
        EXPECT_TRUE(before == 11 || before == 46) << arguments << " a ruck after " << before << " at " << at.total;
      }
      if (at.id == 46) {
        EXPECT_TRUE(next.id == 47 || next.id == 44 || next.id == 11) << arguments << " at " << at.total;
        EXPECT_LE(lasted, 10.0f) << arguments << " at " << at.total;
      }
      if (at.id == 45 || at.id == 47) {
        EXPECT_TRUE(next.id == 48 || next.id == 37) << arguments << " a contest left for " << next.id << " at " << at.total;
      }
      if (at.id == 48) {
        EXPECT_EQ(next.id, 11) << arguments << " at " << at.total;
        EXPECT_LE(lasted, 0.05f) << arguments << " at " << at.total;
      }
      // The whole way of a ruck: forming, contest, the ball played away and open play, with no
      // other phase between.
      if (i + 3 < phases.size() && at.id == 44 && next.id == 45 && phases[i + 2]->id == 48 && phases[i + 3]->id == 11) {
        played_through = true;
      }
    }
    if (!referee_off) {
      // A ruck counts for a team when its contest begins, so the two counts add up to the entries
      // into phase 45.
      EXPECT_EQ(stat(road, "rucks", 0) + stat(road, "rucks", 1), contests) << arguments;
      expect_set_pieces_counted(road, arguments);
    }
    const std::vector<int> ids = phases_of(road);
    const auto passes = [&](const std::vector<int>& run_of) {
      // The steps have to follow one another without a gap; a scrum that is set again halfway does
      // not count as played through.
      return std::search(ids.begin(), ids.end(), run_of.begin(), run_of.end()) != ids.end();
    };
    scrum_through = scrum_through || passes({37, 38, 39, 40, 41, 42, 43, 11});
    lineout_through = lineout_through || passes({33, 34, 35, 36, 11});
  };
  for (int seed = 1; seed <= 5; ++seed) {
    for (int side0 = 0; side0 <= 1; ++side0) {
      const std::string arguments = "--seed " + std::to_string(seed) + " --step-ms 16 --half 600 --max-time 600 --side0 " +
                                    std::to_string(side0);
      check_road(arguments, false);
      if (seed == 1 && side0 == 0) {
        // Both sides of the comparison are new runs with the same arguments, apart from the one
        // just checked.
        EXPECT_EQ(run(arguments).output, run(arguments).output) << "a seed repeats";
      }
    }
  }
  for (const char* seed : {"1", "2"}) check_road(std::string("--seed ") + seed + " --step-ms 16 --half 600 --max-time 600 --referee-off", true);
  // Each step may pass its checks and yet no run may hold the full chain, so these last lines make
  // sure that it was seen at least once.
  EXPECT_TRUE(played_through) << "no ruck went from its forming through its contest to open play";
  EXPECT_TRUE(scrum_through) << "no scrum went from its set-up through every step to open play";
  EXPECT_TRUE(lineout_through) << "no lineout went from its set-up through every step to open play";
}

}  // namespace
