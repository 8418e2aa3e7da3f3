// The audio pages' test samples in "front_end\sfx\": a line of commentary spoken in English and in
// French, the referee's whistle for the effects and a loop of the crowd's murmur, each as 22,050 Hz
// 16-bit mono wave files the test buttons loop.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/wave_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/match_sound_shapes.h"
#include "sample_data/sample_random.h"
#include "sample_data/sound_synth.h"
#include "sample_data/speech_synth.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"
#include "sample_data/wav_writer.h"

namespace {

constexpr const char* COMMENTARY_TEST = "front_end\\sfx\\commtest.wav";
constexpr const char* FRENCH_COMMENTARY_TEST = "front_end\\sfx\\fr_commtest.wav";
constexpr const char* EFFECTS_TEST = "front_end\\sfx\\sfxtest.wav";
constexpr const char* CROWD_TEST = "front_end\\sfx\\crowd.wav";
const char* const TEST_FILES[] = {COMMENTARY_TEST, FRENCH_COMMENTARY_TEST, EFFECTS_TEST, CROWD_TEST};

void write_front_end_sounds(const std::filesystem::path& root) {
  const std::vector<SPEECH_JOB> jobs = {
      {"And the commentary comes to you at this volume.", SPEECH_VOICE{"en", 165, 45, 60}},
      {"Et voici le commentaire, a ce volume.", SPEECH_VOICE{"fr", 160, 45, 60}},
  };
  const std::vector<std::vector<uint8_t>> spoken =
      speech_run_jobs(jobs, 2, [](const std::vector<int16_t>& samples, size_t) { return wav_pcm16_mono_bytes(samples); });
  SAMPLE_RANDOM random("front_end_sounds");
  SYNTH_BUFFER whistle = referee_whistle(random, {0.3f, 0.3f, 0.6f});
  synth_normalise(whistle, 0.8f);
  const SYNTH_BUFFER crowd = crowd_murmur_loop(false, true, random);
  write_tree_files_or_stop(root, {{COMMENTARY_TEST, spoken[0]},
                                  {FRENCH_COMMENTARY_TEST, spoken[1]},
                                  {EFFECTS_TEST, wav_pcm16_mono_bytes(synth_pcm16(whistle))},
                                  {CROWD_TEST, wav_pcm16_mono_bytes(synth_pcm16(crowd))}});
}

// Each file must be a wave file the sound library loads: 16-bit mono PCM at 22,050 Hz.
std::vector<std::string> check_front_end_sounds(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const char* path : TEST_FILES) {
    const std::filesystem::path real = find_tree_file(root, path);
    if (real.empty()) continue;  // reported as missing from the manifest
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(real, path, bytes, problems)) continue;
    if (bytes.size() < 44 || bytes[20] != 1 || bytes[22] != 1 || bytes[34] != 16 ||
        (bytes[24] | (bytes[25] << 8)) != 22050) {
      problems.push_back(std::string(path) + ": not 22,050 Hz 16-bit mono PCM");
    }
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> front_end_sound_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const char* path : TEST_FILES) entries.push_back({path, MANIFEST_KIND::required});
  return entries;
}

const SAMPLE_FAMILY front_end_sounds("front_end_sounds", write_front_end_sounds, check_front_end_sounds,
                                     front_end_sound_paths);

}  // namespace
