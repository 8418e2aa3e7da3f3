// The commentary director in a running match: the match runner logs what it sees and chooses each
// tick. With the situation rules stood in, it chooses nothing to say by itself at the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

const char* const BASE = "--seed 1 --step-ms 16 --no-sfx --no-crowd";

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

struct SITUATION {
  double t = 0.0;
  int code = 0;
  std::string cause;
};

std::string field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

std::vector<SITUATION> situations(const std::string& log) {
  std::vector<SITUATION> out;
  for (const std::string& line : lines_of(log)) {
    const size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || line.compare(space + 1, 10, "situation ") != 0) continue;
    out.push_back({std::stod(line.substr(2, space - 2)), std::stoi(field(line, "code")), field(line, "cause")});
  }
  return out;
}

class CommentaryInMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_folder = new TEMP_FOLDER("commentary_in_match");
    copy_data_tree(tree());
  }
  static void TearDownTestSuite() {
    delete work_folder;
    work_folder = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(work().empty()); }
  static const fs::path& work() { return work_folder->path(); }
  static fs::path tree() { return work() / "tree"; }

  struct RUN {
    PROGRAM_RUN result;
    std::string commentary;
    std::string speech;
    std::string audio;
  };
  static RUN run(const std::string& arguments) {
    const fs::path commentary = work() / "c.log";
    const fs::path speech = work() / "s.log";
    const fs::path audio = work() / "a.log";
    for (const fs::path& p : {commentary, speech, audio}) fs::remove(p);
    RUN r;
    r.result = run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " + BASE +
                           " --commentary-log " + commentary.string() + " --speech-log " + speech.string() +
                           " --audio-log " + audio.string() + " " + arguments + " 2>&1");
    r.commentary = file_text(commentary);
    r.speech = file_text(speech);
    r.audio = file_text(audio);
    return r;
  }

  static TEMP_FOLDER* work_folder;
};
TEMP_FOLDER* CommentaryInMatch::work_folder = nullptr;

TEST_F(CommentaryInMatch, TheFirstSecondsAreClassifiedAndNothingIsSaidByTheStoodInRules) {
  const RUN r = run("--max-time 7.5");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<SITUATION> seen = situations(r.commentary);
  ASSERT_FALSE(seen.empty()) << r.commentary;
  // The first phase entered, at the first tick.
  EXPECT_EQ(seen[0].code, 35);
  EXPECT_LT(seen[0].t, 0.017);
  // The opening, once, on the first tick past two seconds, and the one after it on the next tick.
  size_t opening = seen.size();
  int openings = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].code != 56) continue;
    ++openings;
    opening = i;
  }
  ASSERT_EQ(openings, 1) << r.commentary;
  // The log's times are rounded: the first tick past 2.0 s reads 2.000.
  EXPECT_GE(seen[opening].t, 2.0);
  EXPECT_LT(seen[opening].t, 2.0 + 0.016);
  EXPECT_EQ(seen[opening].cause, "event");
  ASSERT_LT(opening + 1, seen.size());
  EXPECT_EQ(seen[opening + 1].code, 53);
  EXPECT_NEAR(seen[opening + 1].t, seen[opening].t + 0.016, 1e-6);
  EXPECT_EQ(r.speech.find(" say "), std::string::npos) << r.speech;
  // The speaker gives back every slot it took.
  const std::vector<std::string> audio = lines_of(r.audio);
  ASSERT_FALSE(audio.empty());
  EXPECT_EQ(audio.front().rfind("slots used ", 0), 0u) << audio.front();
  EXPECT_EQ(audio.front(), audio.back());
}

TEST_F(CommentaryInMatch, ALongRunGivesAtMostOneKnownSituationATickAndRepeatsItself) {
  const RUN first = run("--half 240 --max-time 900");
  ASSERT_TRUE(first.result.exit_code == 0 || first.result.exit_code == 4) << first.result.output;
  std::map<double, int> per_tick;
  for (const SITUATION& s : situations(first.commentary)) {
    ++per_tick[s.t];
    EXPECT_GE(s.code, 1);
    EXPECT_LE(s.code, 62);
    for (int never : {20, 29, 38, 51, 57}) EXPECT_NE(s.code, never) << "t=" << s.t;
  }
  for (const auto& [t, count] : per_tick) EXPECT_EQ(count, 1) << "t=" << t;
  const RUN second = run("--half 240 --max-time 900");
  EXPECT_EQ(second.result.exit_code, first.result.exit_code);
  EXPECT_EQ(second.commentary, first.commentary);
  EXPECT_EQ(second.speech, first.speech);
}

}  // namespace
