// The match-model sandbox run end to end: two teams stepped headless from the sample tree's team
// files repeat exactly for a seed and differ between seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

// Standard error is folded into the output, so a test finds usage messages, traces and dumps in
// one string, while the exit code stays apart in the PROGRAM_RUN.
PROGRAM_RUN run_sandbox(const std::string& arguments) {
  return run_program(std::string(TRYZONE_BIN_DIR) + "/mm_sandbox " + arguments + " 2>&1");
}

// The step of 0.0166667 s makes 60 ticks a second, so 3600 ticks are a minute of play and 300 are
// 5 s. The mode goes in as it stands, unquoted, so it may carry several options with their values.
std::string sandbox_arguments(int seed, int ticks, const char* mode) {
  return std::string("--data ") + TRYZONE_DATA_DIR + " --seed " + std::to_string(seed) +
         " --fixed-dt 0.0166667 --ticks " + std::to_string(ticks) + " " + mode;
}

// One player's line of a --dump. The members do not stand in the order of the columns: the clip is
// printed before the time.
struct ROW {
  int team;
  int slot;
  double x, y, z, vx, vy, vz, heading, time;
  int clip;
};

// The first line is dropped unread, so the text must begin at the header. A line that does not
// give all eleven fields is left out without a word, which is why callers check for 30 rows before
// they use them.
std::vector<ROW> parse_dump(const std::string& text) {
  std::vector<ROW> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    ROW r{};
    std::istringstream fields(line);
    if (fields >> r.team >> r.slot >> r.x >> r.y >> r.z >> r.vx >> r.vy >> r.vz >> r.heading >> r.clip >> r.time) {
      rows.push_back(r);
    }
  }
  return rows;
}

}  // namespace

TEST(MmSandbox, SameSeedSameHashOtherSeedAnother) {
  const PROGRAM_RUN first = run_sandbox(sandbox_arguments(77, 3600, "--hash"));
  const PROGRAM_RUN second = run_sandbox(sandbox_arguments(77, 3600, "--hash"));
  const PROGRAM_RUN other = run_sandbox(sandbox_arguments(78, 3600, "--hash"));
  ASSERT_EQ(first.exit_code, 0) << first.output;
  // The exact length shows that --hash prints nothing besides the hash line. The scripted kicks
  // test relies on the same 17 characters when it cuts the hash off the end of a longer output.
  ASSERT_EQ(first.output.size(), 17u) << first.output;
  EXPECT_EQ(first.output, second.output);
  EXPECT_NE(first.output, other.output);
}

TEST(MmSandbox, DumpShowsEveryoneOnThePitchMovedFromTheKickOff) {
  // A run of no ticks dumps the places the players start from, which the run of a minute is
  // measured against.
  const PROGRAM_RUN start = run_sandbox(sandbox_arguments(77, 0, "--dump"));
  const PROGRAM_RUN later = run_sandbox(sandbox_arguments(77, 3600, "--dump"));
  ASSERT_EQ(start.exit_code, 0) << start.output;
  ASSERT_EQ(later.exit_code, 0) << later.output;
  const std::vector<ROW> before = parse_dump(start.output);
  const std::vector<ROW> after = parse_dump(later.output);
  ASSERT_EQ(before.size(), 30u);
  ASSERT_EQ(after.size(), 30u);
  int moved = 0;
  // Rows are paired by their position, so both dumps have to list the players in the same order.
  // The two size checks above keep before[i] in range.
  for (size_t i = 0; i < after.size(); ++i) {
    const ROW& r = after[i];
    for (double v : {r.x, r.y, r.z, r.vx, r.vy, r.vz, r.heading, r.time}) EXPECT_TRUE(std::isfinite(v));
    // The limits of 72.5 along x and 34.5 along z are the ones the scripted kicks test takes for
    // the edge of the pitch.
    EXPECT_LE(std::fabs(r.x), 72.5) << r.team << " " << r.slot;
    EXPECT_LE(std::fabs(r.z), 34.5) << r.team << " " << r.slot;
    // Distance is taken over the ground, in x and z; a change of height alone does not count as
    // having moved.
    if (std::hypot(r.x - before[i].x, r.z - before[i].z) > 1.0) ++moved;
  }
  // Up to five of the 30 may end within 1.0 of where they began, so a player who holds his place
  // or comes back to it does not fail the test.
  EXPECT_GE(moved, 25);
}

TEST(MmSandbox, BadArgumentsAreRefusedWithUsage) {
  // The lists are written out in full because sandbox_arguments would supply a good folder, seed
  // and step. Among the faults are a missing folder, a step of 0, a seed that is no number,
  // negative ticks, an unknown option, a launch of five numbers instead of six, and options that
  // lack or exclude one another.
  for (const char* arguments : {"--seed 1 --fixed-dt 0.01 --ticks 5", "--data . --seed 1 --fixed-dt 0 --ticks 5",
                                "--data . --seed x --fixed-dt 0.01 --ticks 5", "--data . --fixed-dt 0.01 --ticks -1",
                                "--data . --fixed-dt 0.01 --ticks 5 --fast",
                                "--data . --fixed-dt 0.01 --ticks 5 --launch 1 2 3 4 5",
                                "--data . --fixed-dt 0.01 --ticks 5 --launch 1 2 3 4 5 nan",
                                "--data . --fixed-dt 0.01 --ticks 5 --open-play both",
                                "--data . --fixed-dt 0.01 --ticks 5 --open-play home --launch 1 2 3 4 5 6",
                                "--data . --fixed-dt 0.01 --ticks 5 --set-piece maul --mark 0 0 --own 1",
                                "--data . --fixed-dt 0.01 --ticks 5 --set-piece lineout --own 1",
                                "--data . --fixed-dt 0.01 --ticks 5 --set-piece lineout --mark 0 40 --own 1",
                                "--data . --fixed-dt 0.01 --ticks 5 --set-piece scrum --mark 0 0 --own 2",
                                "--data . --fixed-dt 0.01 --ticks 5 --mark 0 0",
                                "--data . --fixed-dt 0.01 --ticks 5 --human",
                                "--data . --fixed-dt 0.01 --ticks 5 --attack-only",
                                "--data . --fixed-dt 0.01 --ticks 5 --substitute home 3 17 2",
                                "--data . --fixed-dt 0.01 --ticks 5 --substitute both 3 17 @2",
                                "--data . --fixed-dt 0.01 --ticks 5 --stoppage 4",
                                "--data . --fixed-dt 0.01 --ticks 5 --open-play home --set-piece scrum --mark 0 0 --own 1"}) {
    const PROGRAM_RUN run = run_sandbox(arguments);
    EXPECT_NE(run.exit_code, 0) << arguments;
    // A failing exit code alone could come from a later error; the usage text shows that the
    // arguments themselves were turned down.
    EXPECT_NE(run.output.find("usage: mm_sandbox"), std::string::npos) << arguments;
  }
  // These arguments are well formed, so the run gets past the parsing and fails on the folder,
  // with a message of its own instead of the usage.
  const PROGRAM_RUN missing = run_sandbox("--data /nonexistent-tree --seed 1 --fixed-dt 0.01 --ticks 5 --hash");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.output.find("cannot enter"), std::string::npos);
}

namespace {

// The trace lines of one tick: (team, slot, kind, priority).
struct TRACED {
  int team, slot, kind, priority;
};
// The whole text is read on each call, and lines of another form are passed over, so a trace may
// stand among other output. The rows keep the order in which they were printed.
std::vector<TRACED> traced_on_tick(const std::string& text, int tick) {
  std::vector<TRACED> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    TRACED r{};
    int at = 0;
    double time = 0.0;
    // Six conversions mean that the line matched down to its priority; a line cut short or of
    // another kind gives fewer and is skipped.
    if (std::sscanf(line.c_str(), "action: tick %d time %lf team %d slot %d kind %d priority %d", &at, &time, &r.team,
                    &r.slot, &r.kind, &r.priority) == 6 &&
        at == tick) {
      rows.push_back(r);
    }
  }
  return rows;
}

int count_of(const std::vector<TRACED>& rows, int team, int kind, int priority) {
  int n = 0;
  for (const TRACED& r : rows) n += r.team == team && r.kind == kind && r.priority == priority ? 1 : 0;
  return n;
}

}  // namespace

namespace {

// The first tick after the change of kind of a player's action, or -1.
int next_change_of(const std::string& text, int team, int slot, int after) {
  // Kinds are not compared: the first trace line of this player with a tick above `after` is taken
  // as the change. This needs the trace in tick order, as the search ends at the first match.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    int at = 0, t = 0, s = 0, kind = 0, priority = 0;
    double time = 0.0;
    if (std::sscanf(line.c_str(), "action: tick %d time %lf team %d slot %d kind %d priority %d", &at, &time, &t, &s,
                    &kind, &priority) == 6 &&
        at > after && t == team && s == slot) {
      return at;
    }
  }
  return -1;
}

}  // namespace

TEST(MmSandbox, AnAwayHighKickSendsAHomeCatcherAndTwoRunnersAndHisReachingCatchLastsUntilTheBallComesDown) {
  // The six numbers fit a start at (30, 1, 0) and a velocity of (-14, 20, 0). Rising at 20 against
  // gravity, the ball is up for about 2 * 20 / 9.81 = 4.1 s, and the run of 600 ticks, 10 s,
  // covers the flight.
  const PROGRAM_RUN run =
      run_sandbox(sandbox_arguments(77, 600, "--launch 30 1 0 -14 20 0 --trace-actions"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::vector<TRACED> first = traced_on_tick(run.output, 1);
  // On the first tick the receiving side's catcher has kind 26 and the kicking side's has kind 25,
  // both at priority 375; the two runners have kind 11 at 200.
  EXPECT_EQ(count_of(first, 0, 26, 375), 1) << run.output;
  EXPECT_EQ(count_of(first, 0, 11, 200), 2) << run.output;
  EXPECT_EQ(count_of(first, 1, 25, 375), 1) << "the kicking side only sends its catcher";
  EXPECT_EQ(count_of(first, 1, 11, 200), 0);
  // If no home player has kind 26 the slot stays -1, the search for his next action finds nothing
  // and returns -1, and the check on its tick fails too.
  int slot = -1;
  for (const TRACED& r : first) {
    if (r.team == 0 && r.kind == 26) slot = r.slot;
  }
  // The ball is in the air about 4.1 s: he waits under it and catches it before his action ends.
  const int ended = next_change_of(run.output, 0, slot, 1);
  // 240 ticks are 4 s, just short of the flight of about 246 ticks, so a catch action that runs
  // out while the ball is still well up fails here.
  EXPECT_GT(ended, 240) << run.output;
  EXPECT_EQ(run.output.find("stopped:"), std::string::npos) << run.output;
}

TEST(MmSandbox, AHomeKickGetsTheHomeSideOnlyItsCatcher) {
  // The launch of the test before, turned round in x, so the sides change parts: kind 25 now falls
  // to the home side and kind 26 to the away side.
  const PROGRAM_RUN run =
      run_sandbox(sandbox_arguments(77, 600, "--launch -30 1 0 14 20 0 --trace-actions"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::vector<TRACED> first = traced_on_tick(run.output, 1);
  EXPECT_EQ(count_of(first, 0, 11, 200), 0) << run.output;
  EXPECT_EQ(count_of(first, 0, 25, 375), 1) << run.output;
  EXPECT_EQ(count_of(first, 1, 26, 375), 1) << run.output;
  EXPECT_EQ(run.output.find("stopped:"), std::string::npos) << run.output;
}

TEST(MmSandbox, InOpenPlayTheCarrierRunsHisBacksLineUpAndTheChasersBringHimDown) {
  for (const char* side : {"home", "away"}) {
    const int attack = std::string(side) == "home" ? 0 : 1;
    const int defence = 1 - attack;
    const std::string arguments = sandbox_arguments(1, 600, (std::string("--open-play ") + side + " --trace-actions").c_str());
    // The same arguments run twice must print the same trace, line for line, which is a closer
    // check than comparing two hashes.
    const PROGRAM_RUN run = run_sandbox(arguments);
    const PROGRAM_RUN again = run_sandbox(arguments);
    // It runs its ticks, or stops at the first action not built yet.
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 5) << run.output;
    EXPECT_EQ(run.output, again.output) << side;
    const std::vector<TRACED> first = traced_on_tick(run.output, 1);
    ASSERT_EQ(first.size(), 30u) << run.output;
    int tacklers = 0;
    for (const TRACED& r : first) {
      // The carrier in slot 9 would also pass the test for slots from 8 up, so he has to be picked
      // out first. Attackers in slots 0 to 7 match no branch and are left unchecked.
      if (r.team == attack && r.slot == 9) {
        EXPECT_EQ(r.kind, 14) << side;
        EXPECT_EQ(r.priority, 525) << "nobody ahead of him";
      } else if (r.team == attack && r.slot >= 8) {
        EXPECT_EQ(r.kind, 9) << side << " slot " << r.slot;
        EXPECT_EQ(r.priority, 150);
      } else if (r.team == defence && r.kind == 38) {
        EXPECT_EQ(r.priority, 400);
        ++tacklers;
      } else if (r.team == defence) {
        EXPECT_EQ(r.kind, 11) << side << " slot " << r.slot;
        EXPECT_EQ(r.priority, 150);
      }
    }
    // Two to four defenders chase with kind 38; the rest of their side must have kind 11, as the
    // last branch demands.
    EXPECT_GE(tacklers, 2) << side;
    EXPECT_LE(tacklers, 4) << side;
    // The chasers' tackles are built: a chaser brings a carrier of the attacking side down.
    EXPECT_EQ(run.output.find("TACKLE_ACTION"), std::string::npos) << run.output;
    bool tackled = false;
    // Tick 1 was checked above, so the search starts at 2. Each step reads the whole trace again,
    // and the loop ends at the first kind 39, the tackled man's action. He may be in any attacking
    // slot, as the ball can have changed hands.
    for (int tick = 2; tick <= 600 && !tackled; ++tick) {
      for (const TRACED& r : traced_on_tick(run.output, tick)) tackled = tackled || (r.team == attack && r.kind == 39);
    }
    EXPECT_TRUE(tackled) << run.output;
  }
}

namespace {

struct KICK_LINE {
  int team = 0, plan = 0, kind = 0;
  bool planned = false;
  double x = 0.0, y = 0.0, z = 0.0;
  // Stays -1 when the line gives no count, which keeps that apart from a printed 0, a landing that
  // nobody reaches.
  int arrivals = -1;
};

std::vector<KICK_LINE> kick_lines(const std::string& text) {
  std::vector<KICK_LINE> kicks;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    KICK_LINE k;
    long long tick = 0;
    double time = 0.0;
    char result[16] = {};
    // Six conversions reach as far as the result word, enough for a kick that could not be
    // planned; a planned one goes on with the landing and the arrivals, ten in all. The width of
    // 15 leaves room in the buffer for the closing zero.
    if (std::sscanf(line.c_str(), "kick: tick %lld time %lf team %d plan %d kind %d %15s landing %lf %lf %lf arrivals %d",
                    &tick, &time, &k.team, &k.plan, &k.kind, result, &k.x, &k.y, &k.z, &k.arrivals) >= 6) {
      k.planned = std::string(result) == "planned";
      kicks.push_back(k);
    }
  }
  return kicks;
}

}  // namespace

TEST(MmSandbox, ScriptedKicksArePlannedVariedAndFlownTheSameForASeed) {
  const PROGRAM_RUN first = run_sandbox(sandbox_arguments(77, 3600, "--kicks --hash"));
  const PROGRAM_RUN second = run_sandbox(sandbox_arguments(77, 3600, "--kicks --hash"));
  const PROGRAM_RUN other = run_sandbox(sandbox_arguments(78, 3600, "--kicks --hash"));
  ASSERT_EQ(first.exit_code, 0) << first.output;
  ASSERT_EQ(other.exit_code, 0) << other.output;
  EXPECT_EQ(first.output, second.output);
  // The kick lines may differ between seeds by themselves, so only the last 17 characters, the
  // hash, are compared.
  EXPECT_NE(first.output.substr(first.output.size() - 17), other.output.substr(other.output.size() - 17));
  const std::vector<KICK_LINE> kicks = kick_lines(first.output);
  // 3600 ticks at 60 a second are 60 s, and one kick every 5 s makes 12.
  ASSERT_EQ(kicks.size(), 12u) << "one every 5 s";
  int planned = 0;
  for (const KICK_LINE& k : kicks) {
    EXPECT_TRUE(k.team == 0 || k.team == 1);
    EXPECT_TRUE(k.plan >= 0 && k.plan <= 7);
    // A kick that was not planned has no landing to judge: its place is still the default of 0, 0,
    // 0.
    if (!k.planned) continue;
    ++planned;
    for (double v : {k.x, k.y, k.z}) EXPECT_TRUE(std::isfinite(v));
    // A landing on the pitch can be caught; one in touch or beyond the dead-ball line cannot.
    const bool inside = std::fabs(k.x) < 72.5 && std::fabs(k.z) < 34.5;
    if (inside) {
      EXPECT_GT(k.arrivals, 0) << k.x << " " << k.z;
    } else {
      EXPECT_EQ(k.arrivals, 0) << k.x << " " << k.z;
    }
  }
  // Together the two bounds ask for 1 to 11 planned kicks, so both outcomes must turn up in this
  // run.
  EXPECT_GT(planned, 0);
  EXPECT_LT(planned, 12) << "some drawn kicks cannot be had";
}

TEST(MmSandbox, AfterTheKicksTheForwardsGatherRoundTheLastLandingAndTheBacksHold) {
  const PROGRAM_RUN run = run_sandbox(sandbox_arguments(77, 3600, "--kicks --dump"));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<KICK_LINE> kicks = kick_lines(run.output);
  // Points into `kicks`, which must stay unchanged while it is in use. It ends on the last planned
  // kick, not simply the last line, as an unplanned one has no landing to gather round.
  const KICK_LINE* last = nullptr;
  for (const KICK_LINE& k : kicks) {
    if (k.planned) last = &k;
  }
  ASSERT_NE(last, nullptr);
  // The dump follows the kick lines.
  const std::string dump = run.output.substr(run.output.find("team slot"));
  const std::vector<ROW> rows = parse_dump(dump);
  ASSERT_EQ(rows.size(), 30u);
  double forwards = 0.0, backs = 0.0;
  for (const ROW& r : rows) {
    for (double v : {r.x, r.y, r.z, r.vx, r.vy, r.vz, r.heading, r.time}) EXPECT_TRUE(std::isfinite(v));
    // Met on the touchline beside a landing in touch.
    const double target_z = std::fabs(last->z) > 34.5 ? (r.z <= 0.0 ? -34.5 : 34.5) : last->z;
    const double d = std::hypot(r.x - last->x, r.z - target_z);
    (r.slot < 8 ? forwards : backs) += d;
  }
  // Slots 0 to 7 of two sides make 16 forwards, and the other 7 of each side make 14 backs, which
  // adds up to the 30 rows.
  forwards /= 16.0;
  backs /= 14.0;
  EXPECT_LT(forwards, 20.0);
  // The forwards must be nearer by more than 10 on average; being near is not enough if the backs
  // have come in as well.
  EXPECT_LT(forwards, backs - 10.0) << "forwards " << forwards << " backs " << backs;
}

namespace {

// The play a side runs: "tick T team S <kind> <own|against> P" as printed, or "" when none.
std::string play_line(const std::string& text, int team) {
  // The first matching line of the side decides, so a play called later in the run is not seen.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    long long tick = 0;
    double time = 0.0;
    int side = -1;
    char kind[16] = {};
    char own[16] = {};
    int play = -1;
    if (std::sscanf(line.c_str(), "play: tick %lld time %lf team %d %15s %15s %d", &tick, &time, &side, kind, own,
                    &play) == 6 &&
        side == team) {
      // The time and the team number are left out, so a line for tick 270, lineout, own, 4 comes
      // back as "tick 270 lineout own 4", the form the table of cases uses.
      return "tick " + std::to_string(tick) + " " + kind + " " + own + " " + std::to_string(play);
    }
  }
  return "";
}

}  // namespace

TEST(MmSandbox, AtASetPieceEachSideRunsItsPlayAndAPersonChoosesFromTheMenu) {
  struct CASE {
    const char* what;
    const char* arguments;
    // Null and "" differ: null runs without an input script, while "" writes an empty one, so the
    // person is there but presses nothing.
    const char* script;  // keyboard events, or none
    const char* home;    // the side's play line, or none to leave it unchecked
    const char* away;
    const char* menu;    // the overlay shown, or none
  };
  // The computer's play comes on tick 1 and the person's on tick 270, 4.5 s at 60 ticks a second,
  // even when he pressed a key at 1 s. The run of 300 ticks leaves room for that.
  const CASE cases[] = {
      {"the computer against the throw", "--set-piece lineout --team home --mark -20 -34.5 --own 0", nullptr,
       "tick 1 lineout against 11", "tick 1 lineout own 2", nullptr},
      {"a computer scrum 5 m from its line", "--set-piece scrum --team home --mark -45 0 --own 0", nullptr,
       "tick 1 scrum against 9", nullptr, nullptr},
      {"a person who presses nothing", "--set-piece lineout --team home --mark -20 -34.5 --own 1 --human", "",
       "tick 270 lineout own 4", "tick 1 lineout against 11", "menu: shown 1 0 1 0\n"},
      {"a person who presses up at 1 s", "--set-piece lineout --team home --mark -20 -34.5 --own 1 --human",
       "1000 keyboard down up\n1100 keyboard up up\n", "tick 270 lineout own 0", "tick 1 lineout against 11",
       "menu: home chose kind 0 entry 0\n"},
      {"an away person pressing left", "--set-piece scrum --team away --mark 30 10 --own 1 --human",
       "500 keyboard down left\n", nullptr, "tick 270 scrum own 3", "menu: shown 0 1 0 1\n"},
  };
  TEMP_FOLDER folder("mm_sandbox_set_piece");
  for (const CASE& c : cases) {
    std::string command = std::string(TRYZONE_BIN_DIR) + "/mm_sandbox " + sandbox_arguments(77, 300, c.arguments);
    if (c.script != nullptr) {
      const std::string path = (folder.path() / "script.txt").string();
      // One file serves every case that has a script; opening it with "w" empties it, so keys from
      // the case before do not carry over.
      FILE* f = std::fopen(path.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(c.script, f);
      std::fclose(f);
      // Set in front of the command, the variable holds for this one run and does not reach the
      // cases without a script.
      command = "TRYZONE_INPUT_SCRIPT=" + path + " " + command;
    }
    const PROGRAM_RUN run = run_program(command + " 2>&1");
    ASSERT_EQ(run.exit_code, 0) << c.what << "\n" << run.output;
    // A null expectation leaves that side unchecked; the outcome lines below are wanted from both
    // sides in every case.
    if (c.home != nullptr) {
      EXPECT_EQ(play_line(run.output, 0), c.home) << c.what << "\n" << run.output;
    }
    if (c.away != nullptr) {
      EXPECT_EQ(play_line(run.output, 1), c.away) << c.what << "\n" << run.output;
    }
    if (c.menu != nullptr) {
      EXPECT_NE(run.output.find(c.menu), std::string::npos) << c.what << "\n" << run.output;
    }
    EXPECT_NE(run.output.find("outcome: team 0 "), std::string::npos) << c.what;
    EXPECT_NE(run.output.find("outcome: team 1 "), std::string::npos) << c.what;
  }
}

TEST(MmSandbox, APersonRunsTheCarrierUpThePitchStopsWhenHeLetsGoAndPassesToTheCatcher) {
  TEMP_FOLDER folder("mm_sandbox_open_play");
  const std::string path = (folder.path() / "script.txt").string();
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("20 keyboard down up\n1000 keyboard up up\n2000 keyboard down z\n", f);
  std::fclose(f);
  const PROGRAM_RUN run = run_program("TRYZONE_INPUT_SCRIPT=" + path + " " + TRYZONE_BIN_DIR + "/mm_sandbox " +
                                      sandbox_arguments(77, 300, "--open-play home --human home --attack-only --trace-actions") +
                                      " 2>&1");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The carrier's changes of action: running (kind 4) while up is held and for 20 polls after,
  // stopped (10) once every direction has been up longer, then the pass (21) on Z.
  std::vector<std::pair<int, int>> carrier;  // (tick, kind)
  // Stays -1 if the man in slot 10 does not go to catch, which then fails the comparison with the
  // tick of the pass.
  int caught_at = -1;
  bool defence_tackled = false;
  std::istringstream in(run.output);
  std::string line;
  while (std::getline(in, line)) {
    int tick = 0;
    double time = 0.0;
    int team = 0;
    int slot = 0;
    int kind = 0;
    int priority = 0;
    if (std::sscanf(line.c_str(), "action: tick %d time %lf team %d slot %d kind %d priority %d", &tick, &time, &team,
                    &slot, &kind, &priority) != 6) {
      continue;
    }
    if (team == 1 && kind == 38) defence_tackled = true;
    if (team == 0 && slot == 9) carrier.emplace_back(tick, kind);
    if (team == 0 && slot == 10 && kind == 25 && caught_at < 0) caught_at = tick;
  }
  // The checks that follow index the first three changes, so the test has to end here if there are
  // fewer.
  ASSERT_GE(carrier.size(), 3u) << run.output;
  EXPECT_EQ(carrier[0], std::make_pair(1, 4));
  EXPECT_EQ(carrier[1].second, 10);
  // Up is let go at 1 s (tick 60 or 61); he stops 21 polls later.
  EXPECT_GE(carrier[1].first, 80);
  // 60 ticks for the first second and 21 polls more give tick 81, with one tick allowed either
  // way.
  EXPECT_LE(carrier[1].first, 82);
  EXPECT_EQ(carrier[2].second, 21);
  // Z goes down at 2000 ms, which is 120 ticks, and the pass must begin within the next two.
  EXPECT_GE(carrier[2].first, 120);
  EXPECT_LE(carrier[2].first, 122);
  EXPECT_GT(caught_at, carrier[2].first) << "the receiver on his left goes to catch it\n" << run.output;
  EXPECT_FALSE(defence_tackled) << "the defence's calls are left out";
}

TEST(MmSandbox, AReplacementQueuedAt2sComesOnAtTheStoppageAt4sWearingTheOutgoingShirt) {
  // Ticks count from 1 while time starts at 0, so 2 s is tick 2 * 60 + 1 = 121 and 4 s is tick
  // 241. Between the two the change is only queued, shown as pending 1.
  const PROGRAM_RUN run = run_sandbox(sandbox_arguments(77, 300, "--substitute home 3 17 @2 --stoppage @4"));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("substitute: tick 121 time 2.000 team 0 slots 3 17 result 1 pending 1\n"), std::string::npos)
      << run.output;
  const size_t stoppage = run.output.find("stoppage: tick 241 time 4.000 substitutions made\n");
  ASSERT_NE(stoppage, std::string::npos) << run.output;
  const size_t caption = run.output.find("caption: Substitution for England.|");
  ASSERT_NE(caption, std::string::npos) << run.output;
  EXPECT_LT(caption, stoppage) << "announced as the change is made";
  // The search starts at the caption, so the words must come after it and not somewhere earlier in
  // the output.
  EXPECT_NE(run.output.find(" comes on for ", caption), std::string::npos) << run.output;
  // The man from slot 17 now fills slot 3 and has shirt 4, the number that belongs to that place.
  EXPECT_NE(run.output.find("substitution: team 0 count 1 slot 3 shirt 4 name "), std::string::npos) << run.output;
  // Two players on the field swap at once; a stoppage with nothing queued makes nothing.
  const PROGRAM_RUN swap = run_sandbox(sandbox_arguments(77, 120, "--substitute away 2 5 @1 --stoppage @1.5"));
  // Here nothing is left pending after the call, so the stoppage half a second later finds no
  // change to make, and no caption is shown for the swap.
  ASSERT_EQ(swap.exit_code, 0) << swap.output;
  EXPECT_NE(swap.output.find("team 1 slots 2 5 result 1 pending 0\n"), std::string::npos) << swap.output;
  EXPECT_NE(swap.output.find("time 1.500 nothing to make\n"), std::string::npos) << swap.output;
  EXPECT_EQ(swap.output.find("caption:"), std::string::npos) << swap.output;
}
