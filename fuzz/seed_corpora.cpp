// fuzz_seeds --data TREE --source SOURCE --out CORPORA
// Writes each fuzz target's seed corpus into CORPORA/<target>: the smallest files of its kind from
// the sample data tree, and for the forms the tree does not hold (the created configuration and
// device files, packed pictures, wave files) files made with the project's own writers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/wave_file.h"
#include "engine/device_framework.h"
#include "front_end/controller_config.h"
#include "platform/backend.h"
#include "sample_data/fka_writer.h"
#include "sample_data/palettised_fixtures.h"
#include "sample_data/wav_writer.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace fs = std::filesystem;

namespace {

// Seeds stay small, so the fuzzers spend their time on many inputs rather than on one large one.
constexpr uintmax_t SEED_MAX_BYTES = 64 * 1024;

// Changes only the ASCII letters A to Z, so the result does not depend on the locale.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The files below the folder with the extension (any case), smallest first, names breaking ties.
std::vector<fs::path> smallest(const fs::path& folder, const std::string& extension, size_t count) {
  std::vector<std::pair<uintmax_t, fs::path>> found;
  // With an error code a missing folder does not throw: the loop is skipped and the list comes
  // back empty, which copy_seeds turns into a failure.
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Only the file's own extension is lowered, so callers must pass theirs in lower case with its
    // dot, as in ".tga".
    if (!it->is_regular_file(error) || lower(it->path().extension().string()) != extension) continue;
    const uintmax_t size = it->file_size(error);
    if (!error && size <= SEED_MAX_BYTES) found.emplace_back(size, it->path());
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (size_t i = 0; i < found.size() && i < count; ++i) out.push_back(found[i].second);
  return out;
}

// Makes the corpus folder if needed and replaces a seed of the same name. Empty bytes still give a
// file, of length zero, and count as written.
bool write_seed(const fs::path& corpus, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(corpus);
  std::FILE* f = std::fopen((corpus / name).c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so the stream is closed even after a short write. Its result counts
  // because buffered bytes may fail only when they are flushed.
  return std::fclose(f) == 0 && written;
}

// An empty list is a failure, so a kind with no files in the tree gets reported. The first file
// that cannot be read or written ends the copy, and seeds already written stay.
bool copy_seeds(const fs::path& corpus, const std::vector<fs::path>& files) {
  if (files.empty()) return false;
  for (const fs::path& file : files) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!read_tool_file(file, bytes, problem) || !write_seed(corpus, file.filename().string(), bytes)) return false;
  }
  return true;
}

// Low byte first, so 300 becomes 2C 01 00 00. The icon set target puts its length together in the
// same order.
void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A one-pixel packed picture: four literal bytes and the end marker.
std::vector<uint8_t> packed_pixel() {
  std::vector<uint8_t> out;
  put_u32(out, 1);
  put_u32(out, 1);
  std::vector<bool> bits;
  // Queues the highest bit first. The flag 1 followed by 0x40 gives 1 0100 0000, so the first
  // packed byte is 0xA0.
  auto put_bits = [&](uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
  };
  for (uint8_t byte : {0x40, 0x80, 0xC0, 0xFF}) {
    put_bits(1, 1);
    put_bits(byte, 8);
  }
  // The end marker is 17 zero bits: a 0 flag where a literal has 1, then fields of 12 and 4 bits,
  // both zero.
  put_bits(0, 1 + 12 + 4);
  uint8_t current = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    current = static_cast<uint8_t>(current << 1 | (bits[i] ? 1 : 0));
    if (i % 8 == 7) out.push_back(current), current = 0;
  }
  // The four literals take 36 bits and the marker 17, 53 in all: six whole bytes and 5 bits over,
  // which move up by 3 to fill the top of a seventh byte. With the two 4-byte sizes the picture is
  // 15 bytes long.
  if (bits.size() % 8 != 0) out.push_back(static_cast<uint8_t>(current << (8 - bits.size() % 8)));
  return out;
}

// The palettised path's fixtures, made in memory by the sample writers: its pictures as they are,
// and each bank and font as one input of the files its fuzz target reads, lengths first.
bool palettised_seeds(const fs::path& out) {
  std::vector<PALETTISED_FILE> files;
  std::string problem;
  // The three encoders share one list, which bytes_of then searches by file name. If one of them
  // fails, no palettised seed is written.
  if (!encode_packed_bank(FIXTURE_PACKED_BANK, fixture_bank_sprites(), files, problem) ||
      !encode_software_font(FIXTURE_FRAMED_FONT, fixture_software_font(false), files, problem) ||
      !encode_software_font(FIXTURE_NOTCHED_FONT, fixture_software_font(true), files, problem)) {
    return false;
  }
  // Compares names without regard to case and returns a copy of the bytes. An unknown name gives
  // an empty vector, so a missing sprite, glyph or width file is caught by the empty checks below.
  auto bytes_of = [&](const std::string& path) {
    for (const PALETTISED_FILE& f : files)
      if (lower(f.path) == lower(path)) return f.bytes;
    return std::vector<uint8_t>();
  };
  bool good = true;
  const std::string bank = fs::path(FIXTURE_PACKED_BANK).stem().string();
  std::vector<uint8_t> bank_input;
  const std::vector<uint8_t> bank_sprites = bytes_of(bank + ".spR"), bank_offsets = bytes_of(bank + ".DWD");
  // Only the sprite bytes need a length in front, because the offsets take up the rest of the
  // input.
  put_u32(bank_input, static_cast<uint32_t>(bank_sprites.size()));
  bank_input.insert(bank_input.end(), bank_sprites.begin(), bank_sprites.end());
  bank_input.insert(bank_input.end(), bank_offsets.begin(), bank_offsets.end());
  good = !bank_sprites.empty() && write_seed(out / "software_sprite_bank", bank, bank_input) && good;
  for (const char* font_file : {FIXTURE_FRAMED_FONT, FIXTURE_NOTCHED_FONT}) {
    const std::string font = fs::path(font_file).stem().string();
    const std::vector<uint8_t> glyphs = bytes_of(font + ".SPR"), offsets = bytes_of(font + ".DWD"),
                               widths = bytes_of(font + ".WTH");
    std::vector<uint8_t> input;
    // Two lengths are enough for three parts, as the widths run to the end. Parts of 500, 40 and
    // 96 bytes would give an input of 8 + 636 = 644 bytes.
    put_u32(input, static_cast<uint32_t>(glyphs.size()));
    put_u32(input, static_cast<uint32_t>(offsets.size()));
    for (const std::vector<uint8_t>* part : {&glyphs, &offsets, &widths}) input.insert(input.end(), part->begin(), part->end());
    // good comes last in the chain so that an earlier failure does not stop this font's seed from
    // being written.
    good = !glyphs.empty() && !widths.empty() && write_seed(out / "software_font", font, input) && good;
  }
  for (const ILBM_SOURCE& picture : {fixture_narrow_picture(), fixture_backdrop_picture()}) {
    const std::vector<uint8_t> bytes = ilbm_encode(picture);
    // A picture over the size limit is passed over without counting as a failure. The seed is
    // named by its length in bytes.
    if (bytes.size() <= SEED_MAX_BYTES) good = write_seed(out / "iff_picture", std::to_string(bytes.size()) + ".iff", bytes) && good;
  }
  // If both pictures were over the limit, good would still be true, but in a fresh output tree the
  // folder would not exist, since write_seed is what creates it.
  return good && fs::exists(out / "iff_picture");
}

// A sine that peaks at 8000, well inside 16 bits. A step of 0.07 radians makes a cycle about 90
// samples long, so 300 samples hold a little over three cycles.
std::vector<int16_t> tone(int32_t count) {
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(8000.0 * std::sin(i * 0.07));
  return samples;
}

int seeds_main(int argc, char** argv) {
  fs::path data, source, out;
  // Options are read in pairs. An unknown name is skipped together with its value, and a last
  // option without a value is ignored, so the check below then finds its path empty unless it was
  // given before.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--data") data = argv[i + 1];
    else if (option == "--source") source = argv[i + 1];
    else if (option == "--out") out = argv[i + 1];
  }
  if (data.empty() || source.empty() || out.empty()) {
    std::fprintf(stderr, "usage: fuzz_seeds --data TREE --source SOURCE --out CORPORA\n");
    return 2;
  }
  bool good = true;
  // A failed target is named and remembered but does not stop the run, so one run lists all the
  // targets without seeds and the exit code is 1 at the end.
  auto report = [&good](bool done, const char* target) {
    if (!done) std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", target);
    good = good && done;
  };
  report(copy_seeds(out / "team_file_binary", smallest(data / "data/teams", ".dat", 3)), "team_file_binary");
  report(copy_seeds(out / "team_file_text", smallest(source / "tools/sample_data/teams", ".txt", 3)), "team_file_text");
  report(copy_seeds(out / "config_file", {source / "tests/front_end/golden/headless_default_tzx7.cfg"}), "config_file");
  report(copy_seeds(out / "model_file", smallest(data / "game/data/qrms", ".qrm", 4)), "model_file");
  report(copy_seeds(out / "paf_clip", smallest(data / "game/data/pafs", ".paf", 4)), "paf_clip");
  report(copy_seeds(out / "dlt_track", smallest(data / "game/data", ".dlt", 4)), "dlt_track");
  report(copy_seeds(out / "camera_path", smallest(data / "data/cameras", ".cfk", 4)), "camera_path");
  report(copy_seeds(out / "tga_picture", smallest(data, ".tga", 4)), "tga_picture");
  report(copy_seeds(out / "font", smallest(data / "front_end/font", ".fkf", 4)), "font");
  report(copy_seeds(out / "window_icon", smallest(data, ".ico", 1)), "window_icon");
  report(copy_seeds(out / "compressed_sample", smallest(data, ".fka", 4)), "compressed_sample");
  // The tree's name files are far larger than a seed: a short one of three names and a cut one.
  {
    const std::vector<uint8_t> names =
        name_file_bytes({fka_mono_bytes(tone(300), 22050), fka_mono_bytes(tone(200), 22050), fka_mono_bytes(tone(60), 22050)});
    // Half the bytes of a well-formed file, so the record reader also starts from an input that
    // ends too soon.
    std::vector<uint8_t> cut(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(names.size() / 2));
    report(write_seed(out / "name_file", "three_names.DAT", names) && write_seed(out / "name_file", "cut.DAT", cut),
           "name_file");
  }
  report(copy_seeds(out / "info_text", smallest(data / "data/in_game_info_text", ".txt", 2)), "info_text");

  // An icon set is its frame file and its offset table in one input: the frame file's length first.
  bool icon_sets = false;
  for (const fs::path& sph : smallest(data, ".sph", 3)) {
    std::vector<uint8_t> frames, table;
    std::string problem;
    // The offset table is expected beside the frame file under the same stem. A pair with either
    // half unreadable is skipped, and one written pair is enough for the target to count as
    // seeded.
    const fs::path dwh = fs::path(sph).replace_extension(".DWH");
    if (!read_tool_file(sph, frames, problem) || !read_tool_file(dwh, table, problem)) continue;
    std::vector<uint8_t> both;
    // A frame file of 1000 bytes with an 80-byte table gives 4 + 1000 + 80 = 1084 bytes; the fuzz
    // target takes what follows the frames as the table.
    put_u32(both, static_cast<uint32_t>(frames.size()));
    both.insert(both.end(), frames.begin(), frames.end());
    both.insert(both.end(), table.begin(), table.end());
    icon_sets = write_seed(out / "icon_set", sph.stem().string(), both) || icon_sets;
  }
  report(icon_sets, "icon_set");

  report(write_seed(out / "packed_picture", "one_pixel.fkz", packed_pixel()), "packed_picture");
  // Two sample layouts: 400 samples of 16-bit mono tone, and 200 bytes of 8-bit stereo, which is
  // 100 frames. The value 0x80 is the midpoint of unsigned 8-bit sound, so the second file is
  // silent.
  report(write_seed(out / "wave_file", "mono16.wav", wav_pcm16_mono_bytes(tone(400))) &&
             write_seed(out / "wave_file", "stereo8.wav", wav_file_bytes(wave_format_pcm(2, 11025, 8), std::vector<uint8_t>(200, 0x80))),
         "wave_file");

  report(palettised_seeds(out), "iff_picture, software_sprite_bank and software_font");

  // The device choice as the headless display start would write it.
  platform::select_backend(platform::BACKEND_KIND::headless);
  bool device_seed = false;
  // The lists are filled by enumerate_devices, which has to follow the choice of the headless
  // backend. Each list is tested for entries before its first one is used; if one is empty, the
  // target is reported as having no seed.
  if (enumerate_devices(nullptr) == 0 && !framework_drivers().empty() && !framework_drivers()[0].devices.empty() &&
      !framework_drivers()[0].devices[0].modes.empty()) {
    DEVICE_CONFIG config;
    std::strncpy(config.driver_description, framework_drivers()[0].description, sizeof config.driver_description - 1);
    std::strncpy(config.mode_text, framework_drivers()[0].devices[0].modes[0].text, sizeof config.mode_text - 1);
    // The device_config target passes a record on to select_device only when valid is 1, so
    // without this the seed would exercise the reading alone.
    config.valid = 1;
    std::vector<uint8_t> bytes(DEVICE_CONFIG_SIZE);
    device_config_to_bytes(config, bytes.data());
    device_seed = write_seed(out / "device_config", "devconfig.dat", bytes);
  }
  report(device_seed, "device_config");
  return good ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("fuzz_seeds", [&] { return seeds_main(argc, argv); });
}
