// The match runner heard: what the headless mixer plays during a match, captured into a wave file,
// and the runner's log of the loaded samples and of the crowd's channels and the rain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "platform/backend.h"
#include "support/program_run.h"
#include "support/sound_files.h"

namespace fs = std::filesystem;

namespace {

// Sample counts are turned into seconds with this, so 0.1 s is 2205 samples of the captured wave.
constexpr double RATE = 22050.0;
// One step of game time in seconds. It must agree with --step-ms 16 in BASE, or the tick counts
// and time windows below come out wrong.
constexpr double TICK = 0.016;
// Shared by the match runs, which are expected to end with exit code 4. The fixed seed and step
// let two runs be compared sample by sample.
const char* const BASE = "--seed 1 --step-ms 16 --max-time 7.5";

struct RUN {
  PROGRAM_RUN result;
  std::string log;
  std::vector<int16_t> wav;
};

// A log line "t=<time> <rest>"; lines without a time keep t at -1.
struct LOG_LINE {
  double t = -1.0;
  std::string text;
};

// "t=2.016 rain vol=2" has its space at index 7, so the five characters from index 2 give t =
// 2.016 and the text becomes "rain vol=2".
std::vector<LOG_LINE> lines_of(const std::string& log) {
  std::vector<LOG_LINE> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    LOG_LINE l;
    if (line.rfind("t=", 0) == 0) {
      const size_t space = line.find(' ');
      l.t = std::stod(line.substr(2, space - 2));
      l.text = line.substr(space + 1);
    } else {
      l.text = line;
    }
    out.push_back(l);
  }
  return out;
}

// The time is already stripped, so the prefix is matched at the start of the text. Log order is
// kept, which lets callers take front() and back() as the first and last event.
std::vector<LOG_LINE> starting(const std::vector<LOG_LINE>& lines, const std::string& prefix) {
  std::vector<LOG_LINE> out;
  for (const LOG_LINE& l : lines) {
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

// The value after "key=" in a line, -1 when it has none.
int field(const std::string& text, const std::string& key) {
  // The space in front keeps a key from matching the tail of a longer word. In "rain vol=91
  // playing=1" it is found at 4, and 4 + 3 + 2 = 9 is where "91" starts; atoi stops at the next
  // space.
  const size_t at = text.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

int ticks_between(double from, double to) { return static_cast<int>(std::lround((to - from) / TICK)); }

// Takes the half-open range from begin to end, and end must not pass the size of s. An empty range
// gives 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

double last_rms(const std::vector<int16_t>& s, double seconds) {
  const size_t n = static_cast<size_t>(seconds * RATE);
  // The min keeps the start from wrapping below zero when the wave is shorter than the time asked
  // for; the whole wave is measured then.
  return rms(s, s.size() - std::min(n, s.size()), s.size());
}

// For amplitudes, so ten times the level is 20 dB. Neither level may be zero if the result is to
// be finite.
double decibels(double a, double b) { return 20.0 * std::log10(a / b); }

// The table holds hundredths of a decibel, hence 2000 = 100 * 20. An entry of -600 would give a
// gain of about 0.5.
double gain_of(int volume) { return std::pow(10.0, sound_volume_table(volume) / 2000.0); }

// The RMS of a loop as its compressed file holds it.
double file_rms(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that is absent or shorter than its header counts as silence.
  if (bytes.size() < static_cast<size_t>(ADPCM_HEADER_BYTES)) return 0.0;
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data());
  // Each compressed byte holds two 4-bit samples.
  std::vector<int16_t> s(static_cast<size_t>(h.data_bytes) * 2);
  decode_adpcm(bytes.data() + ADPCM_HEADER_BYTES, s.data(), static_cast<int32_t>(s.size()));
  return rms(s, 0, s.size());
}

std::vector<int16_t> read_wav(const fs::path& path) { return read_wav_samples(path); }

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sixteen names, ten of them shared with the small crowd: the whistling loop, the six chants and
// the last three. Only the murmurs, cheers and applause depend on the size of the crowd.
const std::set<std::string> LARGE_CROWD = {
    "murmur_hi_lrg_1", "murmur_lo_lrg_1", "cheer_loop_hi_lrg_2", "appls_loop_lrg", "cheer_hi_lrg_1",
    "cheer_hi_lrg_2", "boo_whistle_loop2", "chant_01", "chant_02", "chant_03", "chant_04", "chant_05",
    "chant_06", "crowd_neg_hi_sml_2", "boo_hi_sml_1", "crowd_neg_lo_sml_2"};
const std::set<std::string> SMALL_CROWD = {
    "murmur_hi_sml_1", "murmur_lo_sml_1", "cheer_loop_hi_sml_1", "appls_loop_sml", "cheer_hi_sml_1",
    "cheer_hi_sml_3", "boo_whistle_loop2", "chant_01", "chant_02", "chant_03", "chant_04", "chant_05",
    "chant_06", "crowd_neg_hi_sml_2", "boo_hi_sml_1", "crowd_neg_lo_sml_2"};

// "load crowd sfx_data\<name>.FKA handle=N" -> name.
std::set<std::string> crowd_loads(const std::vector<LOG_LINE>& lines) {
  // A set hides a file loaded twice, so the first test also counts the load lines.
  std::set<std::string> names;
  for (const LOG_LINE& l : starting(lines, "load crowd ")) {
    const size_t from = l.text.find('\\') + 1;
    names.insert(l.text.substr(from, l.text.find(".FKA") - from));
  }
  return names;
}

// A new fixture, with its own temporary folder and data tree, is made for each test, so a test may
// delete or cut sound files without touching the others.
class MatchAudioMix : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    // A fatal failure here makes the test body be skipped, so nothing is written under an empty
    // path.
    ASSERT_FALSE(work.path().empty());
    fs::create_directories(tree());
    // The runner draws as the game does: it reads the models and writes the device choice.
    copy_data_tree(tree());
  }
  fs::path tree() const { return work.path() / "tree"; }
  // The log and the wave are read into memory before returning, so a later run may reuse the same
  // name. Check the exit code before relying on either of them.
  RUN run(const std::string& arguments, const std::string& name = "a") {
    const fs::path log = work.path() / (name + ".log");
    const fs::path wav = work.path() / (name + ".wav");
    RUN r;
    r.result = run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " +
                           arguments + " --audio-log " + log.string() + " --audio-wav " + wav.string() + " 2>&1");
    r.log = file_text(log);
    r.wav = read_wav(wav);
    return r;
  }
  TEMP_FOLDER work{"match_audio_mix"};
};

TEST_F(MatchAudioMix, AMurmurOverRisingRainIsLoggedAndHeard) {
  const RUN r = run(std::string(BASE) + " --weather 2");
  ASSERT_EQ(r.result.exit_code, 4) << r.result.output;
  const std::vector<LOG_LINE> lines = lines_of(r.log);
  ASSERT_GT(lines.size(), 100u) << r.log;

  // Every slot the match took is given back.
  const std::vector<LOG_LINE> slots = starting(lines, "slots used ");
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].text, slots[1].text);
  EXPECT_EQ(lines.front().text, slots[0].text);
  EXPECT_EQ(lines.back().text, slots[1].text);

  // The bank's named slots and the rain, the whistle of full time twice; the large crowd.
  std::set<int> bank_slots;
  std::set<std::string> bank_names;
  for (const LOG_LINE& l : starting(lines, "load bank ")) {
    // Skips the ten characters of "load bank ", leaving the slot number and then the name.
    std::istringstream in(l.text.substr(10));
    int slot = -1;
    std::string name;
    in >> slot >> name;
    bank_slots.insert(slot);
    bank_names.insert(name);
  }
  std::set<int> expected_slots;
  // Four of the fifty numbers have no sound, which leaves 46 slots. Slot 50 is among them because
  // of the rain; the dry run below does not load it.
  for (int s = 1; s <= 50; ++s) {
    if (s != 8 && s != 14 && s != 20 && s != 26) expected_slots.insert(s);
  }
  EXPECT_EQ(bank_slots, expected_slots);
  EXPECT_EQ(bank_slots.size(), 46u);
  EXPECT_EQ(bank_names.size(), 45u);
  EXPECT_EQ(starting(lines, "load crowd ").size(), 16u);
  EXPECT_EQ(crowd_loads(lines), LARGE_CROWD);

  // The murmur rises one step a tick from 1 to 85.
  const std::vector<LOG_LINE> murmur = starting(lines, "crowd 0 murmur_hi_lrg_1 ");
  // Fatal, because front() and back() are read next. Going from 1 to 85 takes 85 values but 84
  // ticks.
  ASSERT_GE(murmur.size(), 85u);
  EXPECT_EQ(field(murmur.front().text, "vol"), 1);
  EXPECT_EQ(field(murmur.front().text, "target"), 85);
  // Points at the first line that reaches 85, since later lines may repeat that volume. It points
  // into murmur, which must not change while it is in use.
  const LOG_LINE* top = nullptr;
  for (const LOG_LINE& l : murmur) {
    if (top == nullptr && field(l.text, "vol") == 85) top = &l;
  }
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ticks_between(murmur.front().t, top->t), 84);
  EXPECT_EQ(field(murmur.back().text, "vol"), 85);

  // The rain starts at 1 and rises from the first tick at 2 s of game time, a step a tick, to 91.
  const std::vector<LOG_LINE> rain = starting(lines, "rain ");
  ASSERT_GE(rain.size(), 91u);
  EXPECT_EQ(rain[0].text, "rain vol=1 playing=1");
  EXPECT_EQ(field(rain[1].text, "vol"), 2);
  // 2 s is exactly 125 ticks, so the margin allows for a summed time that falls a hair short. The
  // next check makes sure the tick before was still under 2 s.
  EXPECT_GE(rain[1].t, 2.0 - 1e-6);
  EXPECT_LT(rain[1].t - TICK, 2.0);
  EXPECT_EQ(field(rain[90].text, "vol"), 91);
  EXPECT_EQ(ticks_between(rain[1].t, rain[90].t), 89);
  EXPECT_EQ(rain.back().text, "rain vol=91 playing=1");

  // 7.5 s of sound, to a tick: near silence at first, then the murmur over the rain.
  ASSERT_FALSE(r.wav.empty());
  // 7.5 s is 468.75 ticks, so the run cannot stop exactly on the limit.
  EXPECT_NEAR(r.wav.size() / RATE, 7.5, TICK);
  const double first = rms(r.wav, 0, static_cast<size_t>(0.1 * RATE));
  // These 2.5 s begin at about 5 s. The rain reaches 91 at about 2 + 89 * 0.016 = 3.42 s and the
  // murmur its 85 earlier, so both levels are steady here.
  const double last = last_rms(r.wav, 2.5);
  // The floor of 1e-3 avoids a division by zero when the opening is wholly silent.
  EXPECT_GE(decibels(last, std::max(first, 1e-3)), 25.0);
  const double murmur_rms = gain_of(85) * file_rms(tree() / "sfx_data" / "murmur_hi_lrg_1.FKA");
  const double rain_rms = gain_of(91) * file_rms(tree() / "sfx_data" / "rain_med.FKA");
  // Two unrelated sounds add by power, not by amplitude, hence the hypot. The margin covers the
  // part of each loop that happens to fall in the window.
  EXPECT_NEAR(decibels(last, std::hypot(murmur_rms, rain_rms)), 0.0, 1.5);
  int peak = 0;
  // Widened to int so that -32768 has an absolute value. A sample at either limit then fails the
  // check below as clipped.
  for (int16_t v : r.wav) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767);
}

TEST_F(MatchAudioMix, VolumeSettingsMoveTheMixByTheirTableSteps) {
  struct CASE {
    const char* quieter;
    const char* louder;
    // The crowd goes from 0.75 * 57 = 42.75 to 0.75 * 114 = 85.5, the rain from 0.8 * 57 = 45.6 to
    // 0.8 * 114 = 91.2. The louder run gives no volume option and so uses the default.
    double decibels;  // between the 0.75 crowd level, or the rain's 0.8, of 57 and of 114
  };
  // The commentary speaks from 2 s; the levels measured are the crowd's and the rain's alone.
  const CASE cases[] = {{"--no-sfx --no-commentary --crowd-volume 57", "--no-sfx --no-commentary", 16.8},
                        {"--weather 2 --no-crowd --no-commentary --sfx-volume 57", "--weather 2 --no-crowd --no-commentary",
                         17.6}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.quieter);
    const RUN quiet = run(std::string(BASE) + " " + c.quieter, "quiet");
    const RUN loud = run(std::string(BASE) + " " + c.louder, "loud");
    ASSERT_EQ(quiet.result.exit_code, 4) << quiet.result.output;
    ASSERT_EQ(loud.result.exit_code, 4) << loud.result.output;
    EXPECT_NEAR(decibels(last_rms(loud.wav, 2.5), last_rms(quiet.wav, 2.5)), c.decibels, 0.5);
  }
}

TEST_F(MatchAudioMix, SwitchesVenueAndWeatherChooseWhatLoads) {
  const RUN silent = run(std::string(BASE) + " --no-sfx --no-crowd --no-commentary");
  ASSERT_EQ(silent.result.exit_code, 4) << silent.result.output;
  // Needed because all_of is true for an empty wave.
  ASSERT_FALSE(silent.wav.empty());
  EXPECT_TRUE(std::all_of(silent.wav.begin(), silent.wav.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(silent.log.find("load "), std::string::npos) << silent.log;
  // With the commentary switch on, only the commentary loads.
  const RUN speaking = run(std::string(BASE) + " --no-sfx --no-crowd");
  ASSERT_EQ(speaking.result.exit_code, 4) << speaking.result.output;
  EXPECT_EQ(speaking.log.find("load bank "), std::string::npos);
  EXPECT_EQ(speaking.log.find("load crowd "), std::string::npos);
  EXPECT_NE(speaking.log.find("load name "), std::string::npos);

  const RUN small = run(std::string(BASE) + " --venue 13");
  ASSERT_EQ(small.result.exit_code, 4) << small.result.output;
  EXPECT_EQ(crowd_loads(lines_of(small.log)), SMALL_CROWD);

  const RUN dry = run(std::string(BASE) + " --weather 0");
  ASSERT_EQ(dry.result.exit_code, 4) << dry.result.output;
  EXPECT_EQ(dry.log.find("rain"), std::string::npos);
  EXPECT_EQ(dry.log.find("load bank 50 "), std::string::npos);

  // A storm loads the thunder but claps no earlier than 30 s: it sounds exactly as the rain does
  // (without the commentary, whose draws and weather words differ between the two).
  const RUN storm = run(std::string(BASE) + " --weather 3 --no-commentary", "storm");
  const RUN rain = run(std::string(BASE) + " --weather 2 --no-commentary", "rain");
  ASSERT_EQ(storm.result.exit_code, 4) << storm.result.output;
  for (int slot = 52; slot <= 55; ++slot) {
    EXPECT_NE(storm.log.find("load bank " + std::to_string(slot) + " "), std::string::npos) << slot;
  }
  EXPECT_EQ(rain.log.find("load bank 52 "), std::string::npos);
  // Two empty waves would compare equal, so sound is required first.
  ASSERT_FALSE(storm.wav.empty());
  EXPECT_TRUE(storm.wav == rain.wav);
}

TEST_F(MatchAudioMix, APauseSilencesTheMixAndResumesTheMurmurAtItsVolumeAndTheRainAtFull) {
  // The welcome said at 2 s plays on through a pause; the mix measured here is the crowd's and rain's.
  const RUN plain = run(std::string(BASE) + " --weather 2 --no-commentary", "plain");
  // Pauses at 2.5 s of game time for 1 s. As 2.5 s is 156.25 ticks, the pause falls on tick 157,
  // at 2.512 s.
  const RUN paused = run(std::string(BASE) + " --weather 2 --no-commentary --pause 2.5:1", "paused");
  ASSERT_EQ(paused.result.exit_code, 4) << paused.result.output;
  const std::vector<LOG_LINE> lines = lines_of(paused.log);
  const std::vector<LOG_LINE> pause = starting(lines, "pause ");
  const std::vector<LOG_LINE> resume = starting(lines, "resume ");
  ASSERT_EQ(pause.size(), 1u) << paused.log;
  ASSERT_EQ(resume.size(), 1u);
  EXPECT_GE(pause[0].t, 2.5);
  EXPECT_LT(pause[0].t - TICK, 2.5);
  EXPECT_EQ(pause[0].t, resume[0].t);  // the game time stands

  // Between the two every sample is silent.
  const int from = field(pause[0].text, "frame");
  const int to = field(resume[0].text, "frame");
  EXPECT_NEAR((to - from) / RATE, 1.0, 1.0 / RATE);
  ASSERT_LE(static_cast<size_t>(to), paused.wav.size());
  // One frame at either edge is left out of the check.
  for (int i = from + 1; i < to - 1; ++i) ASSERT_EQ(paused.wav[static_cast<size_t>(i)], 0) << i;
  EXPECT_GT(rms(paused.wav, static_cast<size_t>(from) - 2205, static_cast<size_t>(from)), 100.0);
  EXPECT_GT(rms(paused.wav, static_cast<size_t>(to), static_cast<size_t>(to) + 2205), 100.0);

  // What the pause stopped and the resume brought back, in the log's order.
  int murmur_before = -1;
  int murmur_at_resume = -1;
  int rain_before = -1;
  std::string rain_at_resume;
  bool resumed = false;
  for (const LOG_LINE& l : lines) {
    if (l.text.rfind("resume ", 0) == 0) resumed = true;
    const bool murmur = l.text.rfind("crowd 0 murmur_hi_lrg_1 ", 0) == 0;
    // Only lines with playing=1 count, so a stop logged by the pause does not overwrite the volume
    // held before it. The last such line before the resume wins.
    if (!resumed && murmur && field(l.text, "playing") == 1) murmur_before = field(l.text, "vol");
    if (!resumed && l.text.rfind("rain ", 0) == 0 && field(l.text, "playing") == 1) rain_before = field(l.text, "vol");
    if (resumed && murmur && murmur_at_resume < 0) murmur_at_resume = field(l.text, "vol");
    if (resumed && rain_at_resume.empty() && l.text.rfind("rain ", 0) == 0) rain_at_resume = l.text;
  }
  EXPECT_EQ(murmur_before, 85);
  EXPECT_EQ(murmur_at_resume, murmur_before);
  // The rain has had about 32 ticks since 2 s and stands near 34, so the 91 after the resume is a
  // jump to full and not the end of its rise.
  EXPECT_LT(rain_before, 91);
  EXPECT_EQ(rain_at_resume, "rain vol=91 playing=1");

  // The time limit counts game time, so the pause lengthens the wave by its own second.
  EXPECT_NEAR((paused.wav.size() - plain.wav.size()) / RATE, 1.0, TICK);
}

// The commentary is left on here, so its random draws must repeat as well as the mix.
TEST_F(MatchAudioMix, TwoRunsAreTheSame) {
  const RUN first = run(std::string(BASE) + " --weather 2 --pause 3:0.5", "first");
  const RUN second = run(std::string(BASE) + " --weather 2 --pause 3:0.5", "second");
  ASSERT_EQ(first.result.exit_code, 4) << first.result.output;
  EXPECT_EQ(first.result.output, second.result.output);
  EXPECT_EQ(first.log, second.log);
  ASSERT_FALSE(first.wav.empty());
  EXPECT_TRUE(first.wav == second.wav);
}

TEST_F(MatchAudioMix, AMissingCrowdFileStopsTheRunAndACutEffectIsRefusedAndLeftSilent) {
  const fs::path chant = tree() / "sfx_data" / "chant_03.FKA";
  const std::string chant_bytes = file_text(chant);
  fs::remove(chant);
  const RUN missing = run(BASE);
  EXPECT_EQ(missing.result.exit_code, 1) << missing.result.output;
  EXPECT_NE(missing.result.output.find("File not found: sfx_data\\chant_03.FKA"), std::string::npos)
      << missing.result.output;
  // The chant must be back before the next run, which would otherwise stop on it again.
  std::ofstream(chant, std::ios::binary) << chant_bytes;

  const fs::path whistle = tree() / "sfx_data" / "whistle_stopage_1.FKA";
  const std::string whole = file_text(whistle);
  std::ofstream(whistle, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
  const RUN cut = run(BASE);
  EXPECT_EQ(cut.result.exit_code, 4) << cut.result.output;
  const size_t refused = cut.result.output.find("refused");
  // Fatal, because substr from npos would throw.
  ASSERT_NE(refused, std::string::npos) << cut.result.output;
  // Cuts out the rest of that one line, so the file name has to be in the refusal itself and not
  // elsewhere in the output.
  const std::string line = cut.result.output.substr(refused, cut.result.output.find('\n', refused) - refused);
  EXPECT_NE(line.find("sfx_data\\whistle_stopage_1.FKA"), std::string::npos) << line;
  // Only the cut effect's slot stays empty; its neighbour 44 still loads and the match runs to its
  // end.
  EXPECT_EQ(cut.log.find("load bank 45 "), std::string::npos);
  EXPECT_NE(cut.log.find("load bank 44 "), std::string::npos);
}

TEST_F(MatchAudioMix, BadAudioOptionsAreBadUse) {
  // Values out of range, a pause without its length, with a bad number or of no length, and last
  // an option with no value after it.
  for (const char* bad : {"--weather 4", "--venue 23", "--venue -1", "--sfx-volume 128", "--crowd-volume -1",
                          "--pause 2.5", "--pause x:1", "--pause 2:0", "--weather"}) {
    const PROGRAM_RUN r =
        run_program(std::string(TRYZONE_BIN_DIR) + "/match_runner --data " + tree().string() + " " + bad + " 2>&1");
    EXPECT_EQ(r.exit_code, 1) << bad;
    // A missing sound file also exits with 1, so the usage text is what shows that the options
    // were refused.
    EXPECT_NE(r.output.find("usage: match_runner"), std::string::npos) << bad;
  }
}

}  // namespace
