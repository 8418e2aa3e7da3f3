// The commentary director in a running match: the match runner logs what it sees and chooses each
// tick. At the start the only words are the opening's, said on the opening's tick. A friendly opens
// with the welcome, the venue's lead when the welcome ends, then the streamed introduction of the
// match-up, each heard in the capture from the tick it was said in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "support/program_run.h"
#include "support/sound_files.h"

namespace fs = std::filesystem;

namespace {

const char* const BASE = "--seed 1 --step-ms 16 --no-sfx --no-crowd";
constexpr double RATE = 22050.0;
constexpr double TICK = 0.016;
constexpr int32_t TICK_FRAMES = 353;
constexpr int32_t DEFAULT_VOLUME = 108;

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

// Value of a "key=value" field, or an empty string if the line has none. The space in front keeps
// a key from matching the tail of a longer one, and the 2 steps over that space and the "=". In
// "t=2.000 situation code=56 cause=event", code gives "56"; cause has no space after it, so find
// returns npos and substr takes the rest of the line.
std::string field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

// Keeps the lines of the form "t=<seconds> situation ..." in log order. In a line without a space,
// npos + 1 wraps to 0, so the comparison starts at "t=" and rejects it. A situation line without a
// number in its code field makes std::stoi throw, which fails the test.
std::vector<SITUATION> situations(const std::string& log) {
  std::vector<SITUATION> out;
  for (const std::string& line : lines_of(log)) {
    const size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || line.compare(space + 1, 10, "situation ") != 0) continue;
    out.push_back({std::stod(line.substr(2, space - 2)), std::stoi(field(line, "code")), field(line, "cause")});
  }
  return out;
}

double gain_of(int volume) { return std::pow(10.0, sound_volume_table(volume) / 2000.0); }

struct SPOKEN {
  double t = 0.0;
  std::string kind;
  int group = 0;
  int variant = 0;
  int priority = 0;
  std::string name;
  double duration = 0.0;
  double gap = 0.0;
};

// The phrases begun: said whole, joined to a name or streamed.
std::vector<SPOKEN> begun(const std::string& log) {
  std::vector<SPOKEN> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || space == std::string::npos) continue;
    const std::string kind = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    if (kind != "say" && kind != "join" && kind != "stream") continue;
    SPOKEN s;
    s.t = std::stod(line.substr(2, space - 2));
    s.kind = kind;
    s.group = std::stoi(field(line, "group"));
    s.variant = std::stoi(field(line, "variant"));
    s.priority = std::stoi(field(line, "priority"));
    s.name = field(line, "name");
    s.duration = std::stod(field(line, "duration"));
    s.gap = std::stod(field(line, "gap"));
    out.push_back(s);
  }
  return out;
}

bool one_of(int v, std::initializer_list<int> values) {
  for (int x : values) {
    if (x == v) return true;
  }
  return false;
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
  // The path is empty if the temporary folder could not be made; a fatal failure in SetUp keeps
  // the test body from running.
  void SetUp() override { ASSERT_FALSE(work().empty()); }
  static const fs::path& work() { return work_folder->path(); }
  static fs::path tree() { return work() / "tree"; }

  struct RUN {
    PROGRAM_RUN result;
    std::string commentary;
    std::string speech;
    std::string audio;
    std::vector<int16_t> wav;
  };
  // With capture the mix is written and read back too.
  static RUN run(const std::string& arguments, bool capture = false) {
    const fs::path commentary = work() / "c.log";
    const fs::path speech = work() / "s.log";
    const fs::path audio = work() / "a.log";
    const fs::path wav = work() / "s.wav";
    for (const fs::path& p : {commentary, speech, audio, wav}) fs::remove(p);
    RUN r;
    r.result = run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " + BASE +
                           " --commentary-log " + commentary.string() + " --speech-log " + speech.string() +
                           " --audio-log " + audio.string() + (capture ? " --audio-wav " + wav.string() : "") + " " +
                           arguments + " 2>&1");
    r.commentary = file_text(commentary);
    r.speech = file_text(speech);
    r.audio = file_text(audio);
    if (capture) r.wav = read_wav_samples(wav);
    return r;
  }

  static TEMP_FOLDER* work_folder;
};
TEMP_FOLDER* CommentaryInMatch::work_folder = nullptr;

TEST_F(CommentaryInMatch, TheFirstSecondsAreClassifiedAndTheOpeningIsSaidOnItsTick) {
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
  // The welcome is said on the opening's tick; the match-up's turn (53) comes once the venue's
  // lead that follows it has been said.
  const std::vector<std::string> speech = lines_of(r.speech);
  std::vector<std::pair<double, double>> said;  // start, end
  for (const std::string& line : speech) {
    if (line.find(" say ") == std::string::npos) continue;
    const double t = std::stod(line.substr(2));
    said.emplace_back(t, t + std::stod(field(line, "duration")) + std::stod(field(line, "gap")));
  }
  ASSERT_GE(said.size(), 2u) << r.speech;
  EXPECT_NEAR(said[0].first, seen[opening].t, 1e-3);
  ASSERT_LT(opening + 1, seen.size());
  EXPECT_EQ(seen[opening + 1].code, 53);
  EXPECT_GE(seen[opening + 1].t, said[1].second - 1e-3);
  EXPECT_LT(seen[opening + 1].t, said[1].second + 0.016 + 1e-3);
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

// The groups begun (said, joined or streamed) with their times.
std::vector<std::pair<double, int>> groups_begun(const std::string& speech) {
  std::vector<std::pair<double, int>> out;
  for (const std::string& line : lines_of(speech)) {
    if (line.find(" say ") == std::string::npos && line.find(" join ") == std::string::npos &&
        line.find(" stream ") == std::string::npos) {
      continue;
    }
    out.emplace_back(std::stod(line.substr(2)), std::stoi(field(line, "group")));
  }
  return out;
}

TEST_F(CommentaryInMatch, AWholeMatchIsCalledThroughBothHalvesAndFallsSilentAtFullTime) {
  const RUN r = run("--half 240 --full-match --max-time 1500");
  ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
  double full_time = -1.0;
  for (const SITUATION& s : situations(r.commentary)) {
    if (s.code == 48) full_time = s.t;
  }
  ASSERT_GT(full_time, 0.0) << "no end of the period";
  int half_time_words = 0;
  int second_half_marks = 0;
  int first_half_marks_after_the_break = 0;
  double half_time = -1.0;
  double last = 0.0;
  for (const auto& [t, group] : groups_begun(r.speech)) {
    last = t;
    if (group == 849) {
      ++half_time_words;
      half_time = t;
    }
    if (half_time > 0.0 && group == 374) ++second_half_marks;
    if (half_time > 0.0 && group == 373) ++first_half_marks_after_the_break;
  }
  EXPECT_EQ(half_time_words, 1);
  EXPECT_GT(second_half_marks, 0);
  EXPECT_EQ(first_half_marks_after_the_break, 0);
  // The commentary says the time is up, and nothing once the period has ended.
  EXPECT_NE(r.speech.find(" group=376 "), std::string::npos);
  EXPECT_LE(last, full_time);
}

// The same runs, heard: the capture is written and compared with the tree's phrases.
class FriendlyOpening : public CommentaryInMatch {
 protected:
  static fs::path commentary(const std::string& part) { return tree() / "english_commentary" / part; }

  // A resident or on-demand phrase as the speaker loads it: the CD folder's file first, else the
  // colour folder's.
  static std::vector<int16_t> phrase_samples(const std::string& name) {
    for (const char* folder : {"eng_cd/", "colour/", "play_by_play/"}) {
      const fs::path path = commentary(folder + name + ".FKA");
      if (!fs::exists(path)) continue;
      const std::string bytes = file_text(path);
      return decode_record_samples(reinterpret_cast<const uint8_t*>(bytes.data()));
    }
    return {};
  }

  // The capture holds the expected samples, at the default volume's gain, from within a tick of
  // the logged start.
  static void expect_heard(const RUN& r, const std::vector<int16_t>& expected, double said_at) {
    ASSERT_FALSE(expected.empty());
    const double gain = gain_of(DEFAULT_VOLUME);
    const int64_t logged = std::llround(said_at * RATE);
    int64_t found = -1;
    for (int64_t start = std::max<int64_t>(0, logged - TICK_FRAMES); start <= logged + TICK_FRAMES && found < 0; ++start) {
      if (static_cast<size_t>(start) + expected.size() > r.wav.size()) break;
      bool same = true;
      for (size_t i = 0; i < expected.size() && same; ++i) {
        same = std::fabs(r.wav[static_cast<size_t>(start) + i] - expected[i] * gain) <= 1.0;
      }
      if (same) found = start;
    }
    EXPECT_GE(found, 0) << "not heard from t=" << said_at;
  }

};

TEST_F(FriendlyOpening, TheWelcomeTheVenueAndTheStreamedIntroductionAreSaidInTurnAndHeard) {
  const RUN r = run("--max-time 7.9 --venue 21", true);
  // The cap falls before the kick-off's decision at 8 s.
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<SPOKEN> said = begun(r.speech);
  ASSERT_EQ(said.size(), 3u) << r.speech;

  const SPOKEN& welcome = said[0];
  EXPECT_EQ(welcome.kind, "say");
  EXPECT_TRUE(one_of(welcome.group, {378, 379})) << welcome.group;
  EXPECT_EQ(welcome.priority, 98);
  EXPECT_GE(welcome.t, 2.0);
  EXPECT_LT(welcome.t, 2.0 + TICK);

  // Twickenham, by day: the lead's variant is its place in the venues' order.
  const SPOKEN& venue = said[1];
  EXPECT_EQ(venue.kind, "say");
  EXPECT_TRUE(one_of(venue.group, {408, 410})) << venue.group;
  EXPECT_EQ(venue.variant, 3);
  EXPECT_EQ(venue.priority, 101);
  EXPECT_GE(venue.t, welcome.t + welcome.duration + welcome.gap - 1e-3);
  EXPECT_LT(venue.t, welcome.t + welcome.duration + welcome.gap + TICK + 1e-3);

  // A friendly's introductions are waves: streamed, so no match-up remark comes before it.
  const SPOKEN& intro = said[2];
  EXPECT_EQ(intro.kind, "stream");
  EXPECT_TRUE(one_of(intro.group, {586, 587, 588, 589, 590, 603, 604, 605})) << intro.group;
  EXPECT_EQ(intro.priority, 93);
  EXPECT_GE(intro.t, venue.t + venue.duration + venue.gap - 1e-3);

  expect_heard(r, phrase_samples(welcome.name), welcome.t);
  expect_heard(r, phrase_samples(venue.name), venue.t);
  std::vector<int16_t> stream = read_wav_samples(commentary("colour/" + intro.name + ".WAV"));
  ASSERT_GT(stream.size(), static_cast<size_t>(RATE / 2));
  stream.resize(static_cast<size_t>(RATE / 2));
  expect_heard(r, stream, intro.t);

  const RUN again = run("--max-time 7.9 --venue 21", true);
  EXPECT_EQ(again.speech, r.speech);
  EXPECT_TRUE(again.wav == r.wav);
}

TEST_F(FriendlyOpening, AnotherVenueTakesItsOwnLead) {
  const RUN r = run("--max-time 7.9 --venue 19");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<SPOKEN> said = begun(r.speech);
  ASSERT_GE(said.size(), 2u) << r.speech;
  EXPECT_TRUE(one_of(said[1].group, {408, 410})) << said[1].group;
  EXPECT_EQ(said[1].variant, 18);
}

}  // namespace
