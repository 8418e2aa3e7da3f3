// The commentary heard in a running match: the match runner asks the speaker for a player's name,
// a phrase joined to a name and a streamed introduction, and what the headless mixer plays is the
// tree's samples at the default commentary volume, from the tick they were asked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "support/program_run.h"
#include "support/sound_files.h"

namespace fs = std::filesystem;

namespace {

constexpr double RATE = 22050.0;
constexpr int32_t TICK_FRAMES = 353;  // 16 ms
constexpr int32_t DEFAULT_VOLUME = 108;
const char* const BASE = "--seed 1 --step-ms 16 --max-time 7.5 --no-sfx --no-crowd";

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


// Record k of a name file, decoded, and its data bytes.
std::vector<int16_t> name_record(const fs::path& path, int32_t k, uint32_t* data_bytes = nullptr) {
  const std::string bytes = file_text(path);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t offset = 0;
  for (int32_t i = 0; i < k && offset + ADPCM_HEADER_BYTES <= bytes.size(); ++i) {
    offset += ADPCM_HEADER_BYTES + adpcm_header_read(p + offset).data_bytes;
  }
  if (offset + ADPCM_HEADER_BYTES > bytes.size()) return {};
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(p + offset);
  if (data_bytes != nullptr) *data_bytes = h.data_bytes;
  return decode_record_samples(p + offset);
}

std::vector<int16_t> phrase_record(const fs::path& path, uint32_t* data_bytes = nullptr) {
  return name_record(path, 0, data_bytes);
}

double gain_of(int volume) { return std::pow(10.0, sound_volume_table(volume) / 2000.0); }

// The line of the speech log beginning with "t=<time> <kind>", its time and the rest.
struct SPOKEN {
  double t = -1.0;
  std::string text;
};
std::vector<SPOKEN> speech_lines(const std::string& log, const std::string& kind) {
  std::vector<SPOKEN> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || space == std::string::npos) continue;
    if (line.compare(space + 1, kind.size() + 1, kind + " ") != 0) continue;
    out.push_back({std::stod(line.substr(2, space - 2)), line.substr(space + 1)});
  }
  return out;
}

std::string field(const std::string& text, const std::string& key) {
  const size_t at = text.find(" " + key + "=");
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size() + 2;
  return text.substr(from, text.find(' ', from) - from);
}

// Where the expected sound starts in the capture: the first frame from which its first loud stretch
// is heard to within a step of rounding (its quiet onset would match silence); -1 when it is
// nowhere.
int64_t find_start(const std::vector<int16_t>& heard, const std::vector<int16_t>& expected, double gain) {
  size_t loud = 0;
  while (loud < expected.size() && std::abs(static_cast<int32_t>(expected[loud])) < 1000) ++loud;
  const size_t probe = std::min<size_t>(expected.size() - loud, 400);
  for (size_t start = 0; start + expected.size() <= heard.size(); ++start) {
    bool same = true;
    for (size_t i = loud; i < loud + probe && same; ++i) same = std::fabs(heard[start + i] - expected[i] * gain) <= 1.0;
    if (same) return static_cast<int64_t>(start);
  }
  return -1;
}

class SpeakerInMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_folder = new TEMP_FOLDER("speaker_in_match");
    // The runner draws and sounds the match as the game does: it reads the whole tree.
    copy_data_tree(tree());
  }
  static void TearDownTestSuite() {
    delete work_folder;
    work_folder = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(work().empty()); }
  static const fs::path& work() { return work_folder->path(); }
  static fs::path tree() { return work() / "tree"; }
  static fs::path names(const char* file) { return tree() / "english_commentary/eng_cd" / file; }

  struct RUN {
    PROGRAM_RUN result;
    std::string speech;
    std::string audio;
    std::vector<int16_t> wav;
  };
  static RUN run(const std::string& arguments) {
    const fs::path speech = work() / "s.log";
    const fs::path audio = work() / "a.log";
    const fs::path wav = work() / "s.wav";
    for (const fs::path& p : {speech, audio, wav}) fs::remove(p);
    RUN r;
    r.result = run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " + BASE +
                           " --speech-log " + speech.string() + " --audio-log " + audio.string() + " --audio-wav " +
                           wav.string() + " " + arguments + " 2>&1");
    r.speech = file_text(speech);
    r.audio = file_text(audio);
    r.wav = read_wav_samples(wav);
    return r;
  }
  // When the commentary next begins a phrase of its own after the given time; -1 for never.
  static double next_start(const RUN& r, double after) {
    double next = -1.0;
    for (const char* kind : {"say", "join", "stream"}) {
      for (const SPOKEN& s : speech_lines(r.speech, kind)) {
        if (s.t > after + 1e-6 && (next < 0.0 || s.t < next)) next = s.t;
      }
    }
    return next;
  }
  // The sound is heard whole, at the default volume, from the tick it was said in; nothing else
  // sounds before it, nor after it until the commentary's next phrase of its own.
  static void expect_heard_from(const RUN& r, const std::vector<int16_t>& expected, double said_at) {
    ASSERT_FALSE(expected.empty());
    const double gain = gain_of(DEFAULT_VOLUME);
    const int64_t start = find_start(r.wav, expected, gain);
    ASSERT_GE(start, 0) << "the sample is not heard";
    EXPECT_LE(std::llabs(start - std::llround(said_at * RATE)), 2 * TICK_FRAMES) << start;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_LE(std::fabs(r.wav[static_cast<size_t>(start) + i] - expected[i] * gain), 1.0) << "frame " << i;
    }
    for (int64_t i = 0; i < start; ++i) ASSERT_EQ(r.wav[static_cast<size_t>(i)], 0) << "frame " << i;
    const double next = next_start(r, said_at);
    const size_t quiet_until =
        next < 0.0 ? r.wav.size() : std::min(r.wav.size(), static_cast<size_t>(std::llround(next * RATE)) - TICK_FRAMES);
    for (size_t i = static_cast<size_t>(start) + expected.size(); i < quiet_until; ++i) {
      ASSERT_EQ(r.wav[i], 0) << "frame " << i;
    }
  }
  static void expect_slots_given_back(const RUN& r) {
    const std::string first = r.audio.substr(0, r.audio.find('\n'));
    std::string last = r.audio.substr(0, r.audio.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(first.rfind("slots used ", 0), 0u) << first;
    EXPECT_EQ(first, last);
  }

  static TEMP_FOLDER* work_folder;
};
TEMP_FOLDER* SpeakerInMatch::work_folder = nullptr;

TEST_F(SpeakerInMatch, TheAwayFlyHalfIsNamed) {
  const RUN r = run("--say 1:-2:p=1.9");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  ASSERT_EQ(speech_lines(r.speech, "load").size(), 1u) << r.speech;
  // The name asked for is the first thing said; the commentary's own opening follows it.
  const std::vector<SPOKEN> said = speech_lines(r.speech, "say");
  ASSERT_GE(said.size(), 1u) << r.speech;
  EXPECT_GE(said[0].t, 1.0);
  EXPECT_LT(said[0].t, 1.0 + 0.016 + 1e-6);
  EXPECT_EQ(field(said[0].text, "group"), "-2");
  // Team index 1's rows start at 56; the fly-half is on-field slot 9.
  EXPECT_EQ(field(said[0].text, "row"), std::to_string(56 + 3 * 9));
  uint32_t bytes = 0;
  const std::vector<int16_t> name = name_record(names("TEAM02.DAT"), 27, &bytes);
  EXPECT_NEAR(std::stod(field(said[0].text, "duration")), 2.0 * bytes / RATE, 1e-4);
  expect_heard_from(r, name, said[0].t);
  expect_slots_given_back(r);
}

TEST_F(SpeakerInMatch, TheLineoutThrowIsJoinedToTheHomeHookersName) {
  const RUN r = run("--say 1:304:p=0.1");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<SPOKEN> joined = speech_lines(r.speech, "join");
  ASSERT_GE(joined.size(), 1u) << r.speech;
  EXPECT_GE(joined[0].t, 1.0);
  EXPECT_LT(joined[0].t, 1.0 + 0.016 + 1e-6);
  EXPECT_EQ(field(joined[0].text, "name"), "P_02_201");
  EXPECT_EQ(field(joined[0].text, "kind"), "1");
  EXPECT_EQ(field(joined[0].text, "row"), "4");
  uint32_t phrase_bytes = 0;
  uint32_t name_bytes = 0;
  std::vector<int16_t> expected = phrase_record(tree() / "english_commentary/play_by_play/P_02_201.FKA", &phrase_bytes);
  const std::vector<int16_t> name = name_record(names("TEAM04.DAT"), 4, &name_bytes);
  expected.insert(expected.end(), name.begin(), name.end());
  EXPECT_NEAR(std::stod(field(joined[0].text, "duration")), 2.0 * (phrase_bytes + name_bytes) / RATE, 1e-4);
  expect_heard_from(r, expected, joined[0].t);
  expect_slots_given_back(r);
}

TEST_F(SpeakerInMatch, TheFriendlysIntroductionIsStreamedWhole) {
  const RUN r = run("--say 1:586");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<SPOKEN> streamed = speech_lines(r.speech, "stream");
  ASSERT_GE(streamed.size(), 1u) << r.speech;
  EXPECT_GE(streamed[0].t, 1.0);
  EXPECT_LT(streamed[0].t, 1.0 + 0.016 + 1e-6);
  const std::string name = field(streamed[0].text, "name");
  ASSERT_EQ(name.rfind("j_agen_0", 0), 0u) << name;
  const fs::path wav = tree() / "english_commentary/colour" / (name + ".WAV");
  EXPECT_NEAR(std::stod(field(streamed[0].text, "duration")),
              static_cast<double>(fs::file_size(wav) / 2) / RATE, 1e-4);
  // Every sample in order, once: no block of the stream is repeated or lost.
  expect_heard_from(r, read_wav_samples(wav), streamed[0].t);
  expect_slots_given_back(r);
}

TEST_F(SpeakerInMatch, WithoutCommentaryNothingIsLoadedOrHeard) {
  const RUN r = run("--no-commentary --say 1:-2:p=1.9");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  EXPECT_TRUE(speech_lines(r.speech, "load").empty()) << r.speech;
  EXPECT_TRUE(speech_lines(r.speech, "say").empty()) << r.speech;
  ASSERT_EQ(speech_lines(r.speech, "refuse").size(), 1u) << r.speech;
  EXPECT_EQ(r.audio.find("load phrase"), std::string::npos);
  EXPECT_EQ(r.audio.find("load name"), std::string::npos);
  ASSERT_FALSE(r.wav.empty());
  EXPECT_TRUE(std::all_of(r.wav.begin(), r.wav.end(), [](int16_t s) { return s == 0; }));
  expect_slots_given_back(r);
}

TEST_F(SpeakerInMatch, AMissingNameFileStopsTheMatchNamingIt) {
  // Each test runs on its own copy of the tree: this one without the away side's name file.
  ASSERT_TRUE(fs::remove(names("TEAM02.DAT")));
  const RUN r = run("");
  EXPECT_EQ(r.result.exit_code, 1);
  EXPECT_NE(r.result.output.find("File not found: english_commentary\\eng_cd\\TEAM02.DAT"), std::string::npos)
      << r.result.output;
}

TEST_F(SpeakerInMatch, BadSpeechOptionsAreBadUse) {
  for (const char* bad : {"--commentary-volume 128", "--commentary-volume -1", "--say 1", "--say 1:0", "--say 1:851",
                          "--say 1:-5", "--say x:304", "--say 1:304:p=2.1", "--say 1:304:p=0.15", "--say 1:304:q=0.1",
                          "--say 1:304:p=0.1:3", "--speech-log", "--say"}) {
    const PROGRAM_RUN r =
        run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " + bad + " 2>&1");
    EXPECT_EQ(r.exit_code, 1) << bad;
    EXPECT_NE(r.output.find("usage: match_runner"), std::string::npos) << bad;
  }
}

}  // namespace
