// audio_inspect on the tree's commentary: a phrase, a name file and a streamed wave file are
// reported record by record; a record written out is the record decoded; a cut file is refused
// naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "support/program_run.h"
#include "support/sound_files.h"

namespace fs = std::filesystem;

namespace {

fs::path commentary(const char* part) { return fs::path(TRYZONE_DATA_DIR) / "english_commentary" / part; }

// Error output is merged into the normal output, so that reports and refusals are both found in
// PROGRAM_RUN::output.
PROGRAM_RUN inspect(const std::string& arguments) {
  return run_program(std::string(TRYZONE_BIN_DIR) + "/audio_inspect " + arguments + " 2>&1");
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The search goes on one character after each hit, so overlapping finds count too: "aa" is in
// "aaa" twice.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(AudioInspect, ReportsEachKindOfSampleFile) {
  struct CASE {
    const char* file;
    const char* header;
    int records;
  };
  for (const CASE& c : {CASE{"play_by_play/P_02_201.FKA", "sample, 1 record", 1},
                        CASE{"eng_cd/TEAM02.DAT", "name file, 146 records", 146},
                        CASE{"colour/j_agen_01.WAV", "wave file, 22050 Hz, 1 channel, 16-bit", 1}}) {
    const PROGRAM_RUN r = inspect(commentary(c.file).string());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(c.header), std::string::npos) << r.output;
    // The newline in front ties the count to lines that begin with "record "; the "146 records" of
    // the header line is not counted. A record on the very first line would be missed.
    EXPECT_EQ(count_of(r.output, "\nrecord "), c.records) << c.file;
    EXPECT_NE(r.output.find("dBFS"), std::string::npos) << c.file;
  }
}

TEST(AudioInspect, WritesARecordDecoded) {
  TEMP_FOLDER out("audio_inspect");
  const fs::path wav = out.path() / "r27.wav";
  const PROGRAM_RUN r = inspect(commentary("eng_cd/TEAM02.DAT").string() + " --record 27 --wav " + wav.string());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::vector<uint8_t> file = bytes_of(commentary("eng_cd/TEAM02.DAT"));
  // Records lie end to end, each a header followed by data_bytes of data. Only the header tells
  // where the next one starts, so records 0 to 26 are stepped over to reach number 27, counted
  // from 0.
  size_t offset = 0;
  for (int k = 0; k < 27; ++k) offset += ADPCM_HEADER_BYTES + adpcm_header_read(file.data() + offset).data_bytes;
  const std::vector<int16_t> expected = decode_record_samples(file.data() + offset);
  uint32_t size = 0;
  WAVE_FORMAT* format = nullptr;
  uint8_t* data = nullptr;
  ASSERT_EQ(wave_load(wav.string().c_str(), &size, &format, &data), 0);
  EXPECT_EQ(format->samples_per_sec, 22050u);
  // Two bytes for each 16-bit sample. This has to hold before the loop, which indexes data by the
  // expected length.
  ASSERT_EQ(size, 2 * expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The low byte comes first. Both bytes widen to int, so the cast is what restores the sign: FF
    // FF gives 65535 and then -1.
    ASSERT_EQ(static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8)), expected[i]) << i;
  }
  wave_release(format, data);
}

TEST(AudioInspect, RefusesCutFilesAndBadUse) {
  TEMP_FOLDER out("audio_inspect");
  std::vector<uint8_t> cut = bytes_of(commentary("eng_cd/TEAM02.DAT"));
  // Enough is left for the header of record 0 to be read, but not the data it announces, which is
  // what the message below complains of.
  cut.resize(100);
  const fs::path cut_path = out.path() / "TEAM02.DAT";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the tool opens it.
  std::ofstream(cut_path, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 100);
  PROGRAM_RUN r = inspect(cut_path.string());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find(cut_path.string() + ": record 0: sample header claims more data"), std::string::npos)
      << r.output;
  r = inspect(cut_path.string() + " --record 200 --wav " + (out.path() / "x.wav").string());
  EXPECT_EQ(r.exit_code, 1);
  // The file is whole here and only the record is absent. That ends with 1 like a bad file, while
  // the wrong command lines below end with 2.
  r = inspect(commentary("eng_cd/TEAM02.DAT").string() + " --record 999 --wav " + (out.path() / "x.wav").string());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("has no record 999"), std::string::npos) << r.output;
  // No file, two files, a negative record, and the two options in the other order: --record has to
  // come before --wav.
  for (const char* bad : {"", "a b", "x.FKA --record -1 --wav y.wav", "x.FKA --wav y.wav --record 1"}) {
    EXPECT_EQ(inspect(bad).exit_code, 2) << bad;
  }
}

}  // namespace
