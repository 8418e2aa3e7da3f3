// The crowd's samples: every file the crowd loads, for both crowd sizes, as compressed mono at
// 22,050 Hz. Murmurs are many voices of band-passed noise, cheers and roars louder and brighter
// swells, applause dense random clicks, boos and groans low vowel-like tones, chants rhythmic voiced
// pulses. Loops end where they begin, so they repeat without a seam. Each file draws from its own
// generator seeded by its name, so the bytes are the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/crowd_names.h"
#include "core/sound_library.h"
#include "sample_data/family_registry.h"
#include "sample_data/tree_writer.h"
#include "sample_data/fka_writer.h"
#include "sample_data/match_sound_shapes.h"
#include "sample_data/sound_synth.h"
#include "sample_data/wav_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CROWD_FOLDER = "sfx_data";
constexpr float LOOP_SECONDS = 2.0f;
constexpr float LOOP_OVERLAP_SECONDS = 0.25f;

// A random value in lo..hi.
float between(SAMPLE_RANDOM& random, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(random.next()) / 32767.0f;
}

// A slow random swell between floor and 1: the rise and fall of a group of voices.
SYNTH_BUFFER slow_swell(int count, float rate_hz, float floor, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER envelope = synth_noise(count, random);
  synth_low_pass(envelope, rate_hz, 3);
  float peak = 1e-6f;
  for (float v : envelope) peak = std::max(peak, std::fabs(v));
  for (float& v : envelope) v = floor + (1.0f - floor) * (0.5f + 0.5f * v / peak);
  return envelope;
}

void multiply(SYNTH_BUFFER& target, const SYNTH_BUFFER& by) {
  for (size_t i = 0; i < target.size() && i < by.size(); ++i) target[i] *= by[i];
}

// Noise between two corner frequencies.
SYNTH_BUFFER band_noise(int count, float low_hz, float high_hz, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER noise = synth_noise(count, random);
  synth_low_pass(noise, high_hz, 2);
  synth_high_pass(noise, low_hz);
  synth_normalise(noise, 1.0f);
  return noise;
}

// Folds the overlap at the end over the start, so the buffer repeats without a click.
SYNTH_BUFFER make_loop(const SYNTH_BUFFER& long_buffer, int loop_count) {
  const int overlap = static_cast<int>(long_buffer.size()) - loop_count;
  SYNTH_BUFFER loop(long_buffer.begin(), long_buffer.begin() + loop_count);
  for (int i = 0; i < overlap; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(overlap);
    loop[static_cast<size_t>(i)] = loop[static_cast<size_t>(i)] * w + long_buffer[static_cast<size_t>(loop_count + i)] * (1.0f - w);
  }
  return loop;
}

int loop_count() { return synth_samples(LOOP_SECONDS); }
int long_count() { return synth_samples(LOOP_SECONDS + LOOP_OVERLAP_SECONDS); }

// Many voices: each a band of noise with its own slow swell.
SYNTH_BUFFER murmur(bool high, bool large, SAMPLE_RANDOM& random) {
  const int count = long_count();
  const int voices = large ? 14 : 6;
  SYNTH_BUFFER out(static_cast<size_t>(count), 0.0f);
  for (int v = 0; v < voices; ++v) {
    const float centre = high ? between(random, 350.0f, 1100.0f) : between(random, 160.0f, 480.0f);
    SYNTH_BUFFER voice = band_noise(count, centre * 0.6f, centre * 1.6f, random);
    multiply(voice, slow_swell(count, between(random, 2.0f, 5.0f), 0.1f, random));
    synth_mix(out, voice, 0, 1.0f);
  }
  synth_normalise(out, large ? 0.45f : 0.3f);
  return make_loop(out, loop_count());
}

// A bright roar of many voices with rising "woo" glides over it.
SYNTH_BUFFER roar(int count, bool large, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out = band_noise(count, 500.0f, large ? 4500.0f : 3000.0f, random);
  multiply(out, slow_swell(count, 6.0f, 0.6f, random));
  const int voices = large ? 8 : 4;
  for (int v = 0; v < voices; ++v) {
    const int length = std::min(count, synth_samples(between(random, 0.5f, 1.2f)));
    const float start = between(random, 300.0f, 600.0f);
    SYNTH_BUFFER woo = synth_glide(length, start, start * between(random, 1.2f, 1.6f));
    synth_attack_decay(woo, 0.1f, 0.5f);
    synth_mix(out, woo, random.below(std::max(1, count - length)), 0.25f);
  }
  return out;
}

SYNTH_BUFFER cheer_loop(bool large, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out = roar(long_count(), large, random);
  synth_normalise(out, large ? 0.7f : 0.55f);
  return make_loop(out, loop_count());
}

// A swell that rises fast and dies away: a cheer, the big cheer of a try longer and louder.
SYNTH_BUFFER cheer(bool big, bool large, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out = roar(synth_samples(big ? 3.0f : 2.0f), large, random);
  synth_attack_decay(out, big ? 0.25f : 0.15f, big ? 1.2f : 0.7f);
  synth_fade_ends(out, 0.02f);
  synth_normalise(out, big ? 0.9f : 0.75f);
  return out;
}

// Hands: short bursts of bright noise at random moments, dense enough to merge.
SYNTH_BUFFER applause(bool large, SAMPLE_RANDOM& random) {
  const int count = long_count();
  const int claps = static_cast<int>((large ? 420.0f : 160.0f) * (LOOP_SECONDS + LOOP_OVERLAP_SECONDS));
  const int clap_length = synth_samples(0.012f);
  SYNTH_BUFFER out(static_cast<size_t>(count), 0.0f);
  for (int c = 0; c < claps; ++c) {
    SYNTH_BUFFER clap = synth_noise(clap_length, random);
    synth_high_pass(clap, between(random, 800.0f, 2000.0f));
    synth_attack_decay(clap, 0.0005f, 0.003f);
    synth_mix(out, clap, random.below(count - clap_length), between(random, 0.3f, 1.0f));
  }
  synth_normalise(out, large ? 0.6f : 0.45f);
  return make_loop(out, loop_count());
}

// A low voice on a vowel: a warbled tone whose upper partials are softened.
SYNTH_BUFFER vowel(int count, float hz, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER voice = synth_warbled_tone(count, hz, between(random, 3.0f, 6.0f), hz * 0.03f);
  SYNTH_BUFFER breath = band_noise(count, hz, 900.0f, random);
  synth_mix(voice, breath, 0, 0.15f);
  synth_low_pass(voice, 700.0f);
  return voice;
}

SYNTH_BUFFER boo(int count, int voices, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out(static_cast<size_t>(count), 0.0f);
  for (int v = 0; v < voices; ++v) synth_mix(out, vowel(count, between(random, 95.0f, 170.0f), random), 0, 1.0f);
  return out;
}

SYNTH_BUFFER boo_one_shot(SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out = boo(synth_samples(1.8f), 8, random);
  synth_attack_decay(out, 0.2f, 0.8f);
  synth_fade_ends(out, 0.02f);
  synth_normalise(out, 0.8f);
  return out;
}

// A falling "ohh" of disappointment; the low groan sits lower and softer.
SYNTH_BUFFER groan(bool low, SAMPLE_RANDOM& random) {
  const int count = synth_samples(1.6f);
  SYNTH_BUFFER out(static_cast<size_t>(count), 0.0f);
  for (int v = 0; v < 6; ++v) {
    const float start = (low ? 170.0f : 260.0f) * between(random, 0.85f, 1.15f);
    SYNTH_BUFFER voice = synth_glide(count, start, start * 0.65f);
    synth_low_pass(voice, 800.0f);
    synth_mix(out, voice, 0, 1.0f);
  }
  synth_mix(out, band_noise(count, 200.0f, 1200.0f, random), 0, 0.6f);
  synth_attack_decay(out, 0.15f, 0.6f);
  synth_fade_ends(out, 0.02f);
  synth_normalise(out, low ? 0.6f : 0.75f);
  return out;
}

// Boos with shrill whistles through them.
SYNTH_BUFFER boo_whistle_loop(SAMPLE_RANDOM& random) {
  const int count = long_count();
  SYNTH_BUFFER out = boo(count, 8, random);
  multiply(out, slow_swell(count, 3.0f, 0.5f, random));
  for (int w = 0; w < 5; ++w) {
    const int length = synth_samples(between(random, 0.3f, 0.7f));
    const float pitch = between(random, 2000.0f, 3200.0f);
    SYNTH_BUFFER whistle = synth_glide(length, pitch, pitch * between(random, 0.9f, 1.1f));
    synth_fade_ends(whistle, 0.03f);
    synth_mix(out, whistle, random.below(count - length), 0.12f);
  }
  synth_normalise(out, 0.6f);
  return make_loop(out, loop_count());
}

// Voiced pulses in a rhythm of the chant's own: a chord of singers on each beat.
SYNTH_BUFFER chant(int number, SAMPLE_RANDOM& random) {
  static const float rhythms[6][6] = {
      {0.0f, 0.5f, 1.0f, 1.25f, 1.5f, -1.0f}, {0.0f, 0.25f, 0.5f, 1.0f, -1.0f, -1.0f},
      {0.0f, 0.66f, 1.33f, -1.0f, -1.0f, -1.0f}, {0.0f, 0.5f, 0.75f, 1.0f, 1.5f, 1.75f},
      {0.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f},  {0.0f, 0.4f, 0.8f, 1.2f, -1.0f, -1.0f},
  };
  const int count = long_count();
  const float root = 140.0f + 12.0f * static_cast<float>(number);
  SYNTH_BUFFER out(static_cast<size_t>(count), 0.0f);
  for (float beat : rhythms[(number - 1) % 6]) {
    if (beat < 0.0f) break;
    const int length = synth_samples(0.3f);
    for (float interval : {1.0f, 1.26f, 1.5f}) {
      SYNTH_BUFFER singer = vowel(length, root * interval * between(random, 0.98f, 1.02f), random);
      synth_attack_decay(singer, 0.03f, 0.12f);
      synth_mix(out, singer, synth_samples(beat), 1.0f);
    }
  }
  synth_mix(out, band_noise(count, 200.0f, 900.0f, random), 0, 0.08f);
  // The tail past two seconds folds into the first beat, so the rhythm repeats evenly.
  synth_normalise(out, 0.7f);
  return make_loop(out, loop_count());
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

SYNTH_BUFFER crowd_sound(const std::string& name) {
  SAMPLE_RANDOM random("crowd_sounds/" + name);
  const bool large = contains(name, "lrg");
  if (contains(name, "murmur")) return murmur(contains(name, "_hi_"), large, random);
  if (contains(name, "cheer_loop")) return cheer_loop(large, random);
  if (contains(name, "cheer")) return cheer(name.back() != '1', large, random);
  if (contains(name, "appls")) return applause(large, random);
  if (contains(name, "boo_whistle")) return boo_whistle_loop(random);
  if (contains(name, "boo")) return boo_one_shot(random);
  if (contains(name, "crowd_neg")) return groan(contains(name, "_lo_"), random);
  return chant(std::stoi(name.substr(name.size() - 2)), random);
}

std::vector<std::string> crowd_names() {
  std::vector<std::string> names;
  for (const char* n : crowd_chant_names) names.emplace_back(n);
  for (const char* n : crowd_one_shot_names) names.emplace_back(n);
  for (const char* n : crowd_loop_names) names.emplace_back(n);
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  return names;
}

std::string file_name(const std::string& name) { return name + CROWD_SAMPLE_EXTENSION; }

void write_crowd_sounds(const fs::path& root) {
  for (const std::string& name : crowd_names()) {
    const std::vector<uint8_t> bytes = fka_mono_bytes(synth_pcm16(crowd_sound(name)), SYNTH_RATE);
    if (!write_file_bytes(root / CROWD_FOLDER / file_name(name), bytes)) {
      std::fprintf(stderr, "sample_data: crowd_sounds: cannot write %s\n", file_name(name).c_str());
      std::exit(1);
    }
  }
}

std::vector<std::string> check_crowd_sounds(const fs::path& root) {
  std::vector<std::string> problems;
  for (const std::string& name : crowd_names()) {
    const fs::path path = root / CROWD_FOLDER / file_name(name);
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(path, path.string(), bytes, problems)) continue;
    if (bytes.size() <= static_cast<size_t>(ADPCM_HEADER_BYTES)) {
      problems.push_back("missing or empty crowd sample " + path.string());
      continue;
    }
    const ADPCM_SAMPLE_HEADER header = adpcm_header_read(bytes.data());
    if (header.data_bytes + ADPCM_HEADER_BYTES != bytes.size() || header.sample_rate != SYNTH_RATE ||
        header.flags != (ADPCM_FLAG_16BIT | ADPCM_FLAG_COMPRESSED)) {
      problems.push_back("crowd sample is not compressed mono at 22,050 Hz: " + path.string());
      continue;
    }
    std::vector<int16_t> samples(static_cast<size_t>(header.data_bytes) * 2);
    decode_adpcm(bytes.data() + ADPCM_HEADER_BYTES, samples.data(), static_cast<int32_t>(samples.size()));
    if (pcm16_rms(samples.data(), static_cast<int>(samples.size())) < 300.0) {
      problems.push_back("crowd sample is silent: " + path.string());
    }
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> list_crowd_sounds() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const std::string& name : crowd_names()) {
    entries.push_back({std::string(CROWD_FOLDER) + "\\" + file_name(name), MANIFEST_KIND::required});
  }
  return entries;
}

const SAMPLE_FAMILY crowd_sounds("crowd_sounds", write_crowd_sounds, check_crowd_sounds, list_crowd_sounds);

}  // namespace

SYNTH_BUFFER crowd_murmur_loop(bool high, bool large, SAMPLE_RANDOM& random) { return murmur(high, large, random); }
