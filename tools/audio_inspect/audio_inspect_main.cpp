// audio_inspect FILE shows a sample file as the sound library reads it: a compressed ".FKA", a
// team's name file ".DAT" or a ".WAV": its header, its records, and each one's duration, peak and
// RMS level. --record N --wav OUT also writes record N (0 for a single sample) as 16-bit mono
// wave. A file that does not read is named with its problem (exit 1); bad use exits 2.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "core/wave_file.h"
#include "platform/backend.h"
#include "sample_data/wav_writer.h"
#include "sample_records.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

// The result is the exit status for bad use, so a caller ends the tool with "return usage()";
// refuse() does the same with 1 for a file that cannot be used.
int usage() {
  std::fprintf(stderr, "usage: audio_inspect FILE [--record N --wav OUT]\n");
  return 2;
}

int refuse(const char* file, const std::string& problem) {
  std::fprintf(stderr, "audio_inspect: %s: %s\n", file, problem.c_str());
  return 1;
}

// The dot stays in the result, so "CROWD.FKA" gives ".fka"; a path without a dot gives an empty
// string, which matches none of the accepted kinds.
std::string lower_extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : path.substr(dot);
  // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
  // through unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Ends the output line that the caller began with the record's description, so it must follow that
// printf directly. An empty record prints peak 0 and "silent".
void print_levels(const std::vector<int16_t>& s, double seconds) {
  int32_t peak = 0;
  double sum = 0.0;
  for (int16_t v : s) {
    // The sample is widened before abs because -32768 has no positive counterpart in 16 bits; here
    // it gives a peak of 32768.
    peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
    sum += static_cast<double>(v) * v;
  }
  const double rms = s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
  std::printf(" duration=%.3f s peak=%d", seconds, static_cast<int>(peak));
  if (rms > 0.0) {
    // The level is relative to a full scale of 32768: an RMS of 16384 prints as -6.0. The
    // logarithm of 0 is not finite, so silence takes the other branch.
    std::printf(" rms=%.1f dBFS\n", 20.0 * std::log10(rms / 32768.0));
  } else {
    std::printf(" rms=silent\n");
  }
}

// The compressed flag is tested first and so wins over the 16-bit flag, the same precedence that
// record_samples uses when it picks a decoder.
const char* format_name(uint8_t flags) {
  if (flags & ADPCM_FLAG_COMPRESSED) return flags & ADPCM_FLAG_STEREO ? "compressed stereo" : "compressed mono";
  if (flags & ADPCM_FLAG_16BIT) return flags & ADPCM_FLAG_STEREO ? "16-bit stereo" : "16-bit mono";
  return flags & ADPCM_FLAG_STEREO ? "8-bit stereo" : "8-bit mono";
}

int audio_inspect_main(int argc, char** argv) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  // The options are accepted in one fixed order, so only two counts are possible: the file alone,
  // or the file with both options and their values.
  if (argc != 2 && argc != 6) return usage();
  const char* file = argv[1];
  long wanted = -1;
  const char* out_path = nullptr;
  if (argc == 6) {
    char* end = nullptr;
    wanted = std::strtol(argv[3], &end, 10);
    // The two tests on end refuse text without digits and text with a tail, such as "3x". Negative
    // numbers are refused too, so -1 can go on meaning that no record was asked for.
    if (std::strcmp(argv[2], "--record") != 0 || end == argv[3] || *end != '\0' || wanted < 0 ||
        std::strcmp(argv[4], "--wav") != 0 || argv[5][0] == '\0') {
      return usage();
    }
    out_path = argv[5];
  }
  const std::string ext = lower_extension(file);
  if (ext != ".wav" && ext != ".fka" && ext != ".dat") return refuse(file, "neither a .FKA, a .DAT nor a .WAV file");
  std::vector<uint8_t> bytes;
  std::string problem;
  // For a wave file these bytes are not used again, since wave_load takes the path itself; the
  // read still gives an unreadable file its problem text.
  if (!read_tool_file(file, bytes, problem)) return refuse(file, problem);
  std::vector<int16_t> chosen;
  bool found = false;

  if (ext == ".wav") {
    uint32_t size = 0;
    WAVE_FORMAT* format = nullptr;
    uint8_t* data = nullptr;
    const int32_t result = wave_load(file, &size, &format, &data);
    if (result != 0) return refuse(file, "not a readable wave file (error 0x" + std::to_string(result) + ")");
    if (format->format_tag != WAVE_TAG_PCM || (format->bits_per_sample != 8 && format->bits_per_sample != 16) ||
        format->channels < 1 || format->channels > 2) {
      // The format and data are held from here on, so this early return has to release them as the
      // normal path does.
      wave_release(format, data);
      return refuse(file, "not 8- or 16-bit PCM in one or two channels");
    }
    SAMPLE_RECORD record;
    record.data_bytes = size;
    // The record's rate has 16 bits, so a higher one is capped; a plain cast would wrap 96000 to
    // 30464.
    record.sample_rate = static_cast<uint16_t>(std::min<uint32_t>(format->samples_per_sec, 65535));
    record.flags = static_cast<uint8_t>((format->bits_per_sample == 16 ? ADPCM_FLAG_16BIT : 0) |
                                        (format->channels == 2 ? ADPCM_FLAG_STEREO : 0));
    // record_samples skips a header before the data, so the wave data goes behind a blank one. The
    // record's offset stays 0, and the header's contents are not looked at.
    std::vector<uint8_t> block(static_cast<size_t>(ADPCM_HEADER_BYTES) + size);
    std::memcpy(block.data() + ADPCM_HEADER_BYTES, data, size);
    std::printf("%s: wave file, %u Hz, %u channel%s, %u-bit, %u data bytes\n", file,
                static_cast<unsigned>(format->samples_per_sec), static_cast<unsigned>(format->channels),
                format->channels == 1 ? "" : "s", static_cast<unsigned>(format->bits_per_sample),
                static_cast<unsigned>(size));
    // Released only now because the printf above still reads format; the samples themselves were
    // copied into block.
    wave_release(format, data);
    const std::vector<int16_t> samples = record_samples(block.data(), record);
    std::printf("record 0: data=%u bytes", static_cast<unsigned>(size));
    print_levels(samples, record_seconds(record, samples.size()));
    if (wanted == 0) {
      chosen = samples;
      found = true;
    }
  } else {
    std::vector<SAMPLE_RECORD> records;
    const bool many = ext == ".dat";
    // An empty name file holds no names; it is not a bad one.
    if (!(many && bytes.empty()) && !read_sample_records(bytes.data(), bytes.size(), many, records, problem)) {
      return refuse(file, problem);
    }
    std::printf("%s: %s, %zu record%s\n", file, many ? "name file" : "sample", records.size(),
                records.size() == 1 ? "" : "s");
    for (size_t r = 0; r < records.size(); ++r) {
      const SAMPLE_RECORD& record = records[r];
      const std::vector<int16_t> samples = record_samples(bytes.data(), record);
      std::printf("record %zu: %s, %u Hz, data=%u bytes", r, format_name(record.flags),
                  static_cast<unsigned>(record.sample_rate), static_cast<unsigned>(record.data_bytes));
      print_levels(samples, record_seconds(record, samples.size()));
      // Without --record, wanted is -1 and no index matches it.
      if (static_cast<long>(r) == wanted) {
        chosen = samples;
        found = true;
      }
    }
  }

  if (out_path == nullptr) return 0;
  // A number past the end is refused only after the records have been listed. The separate found
  // flag lets a record without samples still be written, which a test for an empty chosen would
  // refuse.
  if (!found) return refuse(file, "has no record " + std::to_string(wanted));
  if (!write_file_bytes(out_path, wav_pcm16_mono_bytes(chosen))) return refuse(out_path, "cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("audio_inspect", [&] { return audio_inspect_main(argc, argv); });
}
