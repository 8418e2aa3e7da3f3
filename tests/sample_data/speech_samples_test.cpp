// The spoken commentary of the sample tree: every phrase and name file where the speaker looks for
// it, each phrase heard as speech (its length, its level, no long silence at its ends), the texts
// they were spoken from, and the same bytes from a second generation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/phrase_table.h"
#include "core/sound_library.h"
#include "core/wave_file.h"
#include "support/sound_files.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr double RATE = 22050.0;
// One hundredth of full scale: 32768 / 100 = 327.68, rounded up. Samples quieter than this count
// as silence at a phrase's ends.
constexpr int32_t SILENCE_LEVEL = 328;  // -40 dBFS
constexpr int32_t NAME_FILE_RECORDS = 146;

fs::path commentary_root() { return fs::path(TRYZONE_DATA_DIR) / "english_commentary"; }

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// the size.
std::vector<uint8_t> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The samples of a phrase file; empty when it does not read as the speaker reads it.
std::vector<int16_t> phrase_samples(const fs::path& path) {
  if (path.extension() == ".WAV") return read_wav_samples(path);
  const std::vector<uint8_t> bytes = bytes_of(path);
  // The header may be read only once the file is known to be long enough to hold one.
  if (bytes.size() < static_cast<size_t>(ADPCM_HEADER_BYTES)) return {};
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data());
  // A phrase file is one record and nothing else, so the data length in its header must account
  // for every byte after that header. A wrong rate is refused too, because hear turns sample
  // counts into time at a fixed 22050.
  if (h.flags != (ADPCM_FLAG_16BIT | ADPCM_FLAG_COMPRESSED) || h.sample_rate != 22050 ||
      h.data_bytes != bytes.size() - ADPCM_HEADER_BYTES) {
    return {};
  }
  return decode_record_samples(bytes.data());
}

// The measurements of one recording. A level of -200 stands for no sound at all, for which the
// logarithm has no value.
struct HEARD {
  double seconds = 0.0;
  double rms_dbfs = -200.0;
  double lead_ms = 0.0;
  double trail_ms = 0.0;
};

// One pass adds up the energy and notes the first and last sample at or above the silence level.
// With 22050 samples, the first at 441 and the last at 21608, the sound lasts 1 second with 20 ms
// of quiet at either end.
HEARD hear(const std::vector<int16_t>& s) {
  HEARD h;
  h.seconds = static_cast<double>(s.size()) / RATE;
  double sum = 0.0;
  // The size serves as "none found yet", since no index can equal it.
  size_t first = s.size();
  size_t last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    if (std::abs(static_cast<int32_t>(s[i])) >= SILENCE_LEVEL) {
      if (first == s.size()) first = i;
      last = i;
    }
  }
  // Level against full scale: a steady 16384 is half of 32768, about -6 dB. The guard keeps zero
  // out of the division and the logarithm.
  if (!s.empty() && sum > 0.0) h.rms_dbfs = 20.0 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
  h.lead_ms = 1000.0 * static_cast<double>(first) / RATE;
  // When nothing reaches the silence level, the whole length counts as quiet both before and
  // after, so such a phrase fails on either limit.
  h.trail_ms = first == s.size() ? h.lead_ms : 1000.0 * static_cast<double>(s.size() - 1 - last) / RATE;
  return h;
}

// Names starting with a dot are the tree's place holders and are left out. A folder holding
// nothing else gets no entry, so at() in the caller throws. Directory order is unspecified, so
// callers may count and look up but not rely on positions.
std::map<std::string, std::vector<std::string>> files_by_folder() {
  std::map<std::string, std::vector<std::string>> out;
  for (const char* folder : {"play_by_play", "colour", "eng_cd"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(commentary_root() / folder)) {
      const std::string name = entry.path().filename().string();
      if (name[0] != '.') out[folder].push_back(name);
    }
  }
  return out;
}

int32_t count_with(const std::vector<std::string>& names, const std::string& extension) {
  int32_t n = 0;
  for (const std::string& name : names) n += fs::path(name).extension() == extension ? 1 : 0;
  return n;
}

// Where each name of the table says its text: the first group and variant holding it.
std::map<std::string, std::pair<int32_t, int32_t>> first_places() {
  std::map<std::string, std::pair<int32_t, int32_t>> out;
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    // emplace leaves an existing entry alone, which is what makes the first place win when a name
    // is used again.
    for (int32_t v = 0; v < phrase_variant_count(g); ++v) out.emplace(phrase_name(g, v)->name, std::make_pair(g, v));
  }
  return out;
}

TEST(SpeechSamples, EveryPhraseAndNameFileIsWhereTheSpeakerLooks) {
  const auto files = files_by_folder();
  const std::vector<std::string>& pbp = files.at("play_by_play");
  const std::vector<std::string>& colour = files.at("colour");
  const std::vector<std::string>& cd = files.at("eng_cd");
  EXPECT_EQ(pbp.size(), 383u);
  EXPECT_EQ(count_with(pbp, ".FKA"), 383);
  EXPECT_EQ(colour.size(), 2379u);
  EXPECT_EQ(count_with(colour, ".FKA"), 2350);
  EXPECT_EQ(count_with(colour, ".WAV"), 29);
  EXPECT_EQ(count_with(cd, ".DAT"), 20);
  EXPECT_EQ(cd.size(), 20u);
  // Resident groups' names in play_by_play, the friendlies' intros streamed from colour.
  const auto places = first_places();
  for (const std::string& file : pbp) {
    // The file's stem must be a name in the table; at() throws for a stray file, and that fails
    // the test.
    EXPECT_GT(phrase_resident_count(places.at(fs::path(file).stem().string()).first), 0) << file;
  }
  for (const std::string& file : colour) {
    const int32_t group = places.at(fs::path(file).stem().string()).first;
    EXPECT_EQ(phrase_resident_count(group), 0) << file;
    const bool intro = (group >= 586 && group <= 590) || (group >= 603 && group <= 605);
    // Tested in both directions: an intro group must be a WAV file, and a WAV file must belong to
    // an intro group.
    EXPECT_EQ(fs::path(file).extension() == ".WAV", intro) << file;
  }
  for (const std::string& file : cd) {
    const std::vector<uint8_t> bytes = bytes_of(commentary_root() / "eng_cd" / file);
    size_t offset = 0;
    int32_t records = 0;
    // Records stand back to back, each header giving the distance to the next. A data length that
    // runs too far ends the loop beyond the file's size, and a leftover piece ends it short; the
    // comparison of offset with size catches both.
    while (offset + ADPCM_HEADER_BYTES <= bytes.size()) {
      const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data() + offset);
      EXPECT_EQ(h.flags, ADPCM_FLAG_16BIT | ADPCM_FLAG_COMPRESSED) << file << " record " << records;
      EXPECT_GE(h.data_bytes, 100u) << file << " record " << records;
      offset += ADPCM_HEADER_BYTES + h.data_bytes;
      ++records;
    }
    EXPECT_EQ(offset, bytes.size()) << file;
    EXPECT_EQ(records, NAME_FILE_RECORDS) << file;
  }
}

// Collects the phrases outside the limits instead of failing at each, so that one run shows the
// extent of a change. A file that does not decode is listed too, and is left out of the total.
TEST(SpeechSamples, EveryPhraseIsHeardAsSpeech) {
  std::vector<std::string> problems;
  std::map<int32_t, double> longest_by_group;
  const auto places = first_places();
  int32_t heard = 0;
  for (const char* folder : {"play_by_play", "colour"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(commentary_root() / folder)) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') continue;
      const std::vector<int16_t> s = phrase_samples(entry.path());
      if (s.empty()) {
        problems.push_back(name + " does not decode");
        continue;
      }
      ++heard;
      const HEARD h = hear(s);
      std::ostringstream line;
      line << name << ": " << h.seconds << " s, " << h.rms_dbfs << " dBFS, " << h.lead_ms << " ms before, "
           << h.trail_ms << " ms after";
      if (h.seconds < 0.3 || h.seconds > 4.0 || h.rms_dbfs <= -30.0 || h.lead_ms > 30.0 || h.trail_ms > 30.0) {
        problems.push_back(line.str());
      }
      // A group's first phrase creates its entry at 0, and the reference then lets the maximum be
      // updated in place.
      double& longest = longest_by_group[places.at(entry.path().stem().string()).first];
      longest = std::max(longest, h.seconds);
    }
  }
  // The 383 files of play_by_play and the 2379 of colour.
  EXPECT_EQ(heard, 2762);
  // Prints at most 20 in detail; the next check gives the full number.
  for (size_t i = 0; i < problems.size() && i < 20; ++i) ADD_FAILURE() << problems[i];
  EXPECT_TRUE(problems.empty()) << problems.size() << " phrases";
  // The openings and the venue leads are said in one breath.
  for (int32_t group : {378, 379, 380, 408, 409, 410, 411, 412, 413, 414, 415}) {
    EXPECT_LT(longest_by_group[group], 2.5) << group;
  }
}

// Listens to the records one by one. That each file holds exactly 146 of them is proved in
// EveryPhraseAndNameFileIsWhereTheSpeakerLooks, so the loop here needs only to stay within the
// bytes.
TEST(SpeechSamples, NameFilesSpeakEveryMemberAndTheTeam) {
  for (int32_t team = 1; team <= 20; ++team) {
    char file[32];
    std::snprintf(file, sizeof file, "TEAM%02d.DAT", team);
    const std::vector<uint8_t> bytes = bytes_of(commentary_root() / "eng_cd" / file);
    size_t offset = 0;
    for (int32_t k = 0; k < NAME_FILE_RECORDS && offset + ADPCM_HEADER_BYTES <= bytes.size(); ++k) {
      const std::vector<int16_t> s = decode_record_samples(bytes.data() + offset);
      // The right side reads the header at the old offset before the sum is stored, so the step
      // uses the length of the record just decoded.
      offset += ADPCM_HEADER_BYTES + adpcm_header_read(bytes.data() + offset).data_bytes;
      const HEARD h = hear(s);
      // An absent squad member is a short silence; every other record is a spoken name.
      if (h.rms_dbfs < -100.0) {
        // Only records 0 to 134 may be absent; the last eleven, 135 to 145, must be spoken in
        // every file.
        EXPECT_LT(k, 135) << file << " record " << k;
        EXPECT_NEAR(h.seconds, 0.05, 0.001) << file << " record " << k;
        continue;
      }
      EXPECT_GE(h.seconds, 0.2) << file << " record " << k;
      EXPECT_LE(h.seconds, 3.0) << file << " record " << k;
      EXPECT_GT(h.rms_dbfs, -30.0) << file << " record " << k;
    }
  }
}

// Checks the text file and the phrase table against each other: each line needs a group with a
// named variant, and each named group from 1 up needs a line. Group 848 is the exception and must
// have none.
TEST(SpeechSamples, EveryTextLineNamesAGroupThatIsSpoken) {
  std::ifstream in(fs::path(TRYZONE_SOURCE_DIR) / "tools/sample_data/commentary/phrase_texts.txt");
  ASSERT_TRUE(in);
  std::set<int32_t> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // atoi takes the number at the start of the line and stops at the first character that is not
    // a digit.
    const int32_t group = std::atoi(line.c_str());
    EXPECT_TRUE(lines.insert(group).second) << "group " << group << " twice";
    bool named = false;
    // One variant with a name is enough; the others may be empty.
    for (int32_t v = 0; v < phrase_variant_count(group); ++v) named = named || phrase_name(group, v)->name[0] != '\0';
    EXPECT_TRUE(named && group != 848) << line;
  }
  for (int32_t g = 1; g < PHRASE_GROUP_COUNT; ++g) {
    bool named = false;
    for (int32_t v = 0; v < phrase_variant_count(g); ++v) named = named || phrase_name(g, v)->name[0] != '\0';
    if (named && g != 848) {
      EXPECT_TRUE(lines.count(g)) << "no text for group " << g;
    }
  }
}

TEST(SpeechSamples, TwoGenerationsSpeakTheSameBytes) {
  const fs::path again = fresh_folder("again");
  const TOOL_RUN run = run_sample_data({"--out", again.string()});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Not const, because the entries that are not speech are erased from both before the counts are
  // compared.
  auto first = tree_contents(commentary_root());
  auto second = tree_contents(again / "english_commentary");
  // The folders and their place holders belong to the tree's layout, not to the speech.
  for (auto* contents : {&first, &second}) {
    std::erase_if(*contents, [](const auto& entry) {
      return entry.second == "<folder>" || fs::path(entry.first).filename().string()[0] == '.';
    });
  }
  // The exact total guards against two runs that agree only because both left out the same files.
  ASSERT_EQ(first.size(), 383u + 2379u + 20u);
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [path, bytes] : first) {
    const auto other = second.find(path);
    ASSERT_NE(other, second.end()) << path;
    EXPECT_TRUE(other->second == bytes) << path << " differs between two generations";
  }
}

}  // namespace
