// The match's sound effects in "sfx_data\": ball thuds, kicks, catches, grunts, falls, tackle
// impacts, the referee's pea whistle, a rain loop and thunder, each made to sound like what it
// names. 22,050 Hz mono compressed files, listed from the effect bank's own slot table.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sfx_bank.h"
#include "core/sound_library.h"
#include "sample_data/family_registry.h"
#include "sample_data/fka_writer.h"
#include "sample_data/match_sound_shapes.h"
#include "sample_data/sample_random.h"
#include "sample_data/sound_synth.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

namespace {

// A low body thud: a falling sine under a short burst of dark noise.
SYNTH_BUFFER thud(SAMPLE_RANDOM& random, float seconds, float start_hz, float end_hz, float noise_cutoff) {
  const int count = synth_samples(seconds);
  SYNTH_BUFFER body = synth_glide(count, start_hz, end_hz);
  // Both envelopes scale with the length: at 0.2 s the body gets a decay of 0.05 s and the noise
  // 0.016 s, so the noise only marks the moment of impact.
  synth_attack_decay(body, 0.002f, seconds * 0.25f);
  SYNTH_BUFFER burst = synth_noise(count, random);
  synth_low_pass(burst, noise_cutoff, 2);
  synth_attack_decay(burst, 0.001f, seconds * 0.08f);
  synth_mix(body, burst, 0, 1.5f);
  return body;
}

// A voiced grunt: a falling pitch with its harmonics, breath noise and a swell.
SYNTH_BUFFER grunt(SAMPLE_RANDOM& random, float seconds) {
  const int count = synth_samples(seconds);
  const float pitch = 95.0f + static_cast<float>(random.below(60));
  SYNTH_BUFFER voice = synth_glide(count, pitch * 1.25f, pitch * 0.85f);
  // Both ends of each glide are exact multiples of the voice's own (1.25 and 0.85 times 2, then
  // times 3), so the overtones stay in tune while the pitch falls.
  const SYNTH_BUFFER second = synth_glide(count, pitch * 2.5f, pitch * 1.7f);
  const SYNTH_BUFFER third = synth_glide(count, pitch * 3.75f, pitch * 2.55f);
  synth_mix(voice, second, 0, 0.5f);
  synth_mix(voice, third, 0, 0.3f);
  SYNTH_BUFFER breath = synth_noise(count, random);
  synth_low_pass(breath, 900.0f, 2);
  synth_mix(voice, breath, 0, 0.6f);
  // Shaped after the mixing, so that voice, overtones and breath share one envelope.
  synth_attack_decay(voice, 0.03f, seconds * 0.35f);
  return voice;
}

// The referee's pea whistle: a warbling tone near 3 kHz in one or more blasts.
SYNTH_BUFFER whistle(SAMPLE_RANDOM& random, const std::vector<float>& blasts) {
  SYNTH_BUFFER out;
  // The next blast's start in samples. Blasts of 0.35, 0.35 and 0.9 s start at 0, 0.47 and 1.02 s,
  // as a 0.12 s gap follows each; the gap after the last one adds nothing, because no blast is
  // mixed in behind it.
  int at = 0;
  for (float seconds : blasts) {
    // Drawn for each blast, so the blasts of one call can differ slightly in pitch.
    const float base = 2900.0f + static_cast<float>(random.below(300));
    SYNTH_BUFFER blast = synth_warbled_tone(synth_samples(seconds), base, 28.0f + random.below(10), 180.0f);
    SYNTH_BUFFER air = synth_noise(static_cast<int>(blast.size()), random);
    synth_high_pass(air, 2000.0f);
    synth_mix(blast, air, 0, 0.08f);
    // The fade comes after the air is mixed in, so neither tone nor noise starts or stops with a
    // click.
    synth_fade_ends(blast, 0.015f);
    synth_mix(out, blast, at, 1.0f);
    at += static_cast<int>(blast.size()) + synth_samples(0.12f);
  }
  return out;
}

// Noise kept roughly between 300 and 3500 Hz. It gets no attack or decay, since a swell would be
// heard at each repeat of the loop.
SYNTH_BUFFER rain(SAMPLE_RANDOM& random) {
  SYNTH_BUFFER hiss = synth_noise(synth_samples(2.0f), random);
  synth_low_pass(hiss, 3500.0f, 2);
  synth_high_pass(hiss, 300.0f);
  return hiss;
}

// A long dark rumble with a short, brighter crack laid over its beginning.
SYNTH_BUFFER thunder(SAMPLE_RANDOM& random) {
  const int count = synth_samples(2.5f);
  SYNTH_BUFFER rumble = synth_noise(count, random);
  synth_low_pass(rumble, 120.0f, 3);
  // The low pass takes most of the level out of the noise, so the rumble is raised again before it
  // is shaped and the crack's gain of 0.5 has a known level to sit against.
  synth_normalise(rumble, 1.0f);
  synth_attack_decay(rumble, 0.15f, 0.8f);
  SYNTH_BUFFER crack = synth_noise(synth_samples(0.3f), random);
  synth_low_pass(crack, 1200.0f, 1);
  synth_attack_decay(crack, 0.005f, 0.06f);
  // The crack enters at 0.02 s, while the rumble is still in its 0.15 s attack, so it is heard
  // first.
  synth_mix(rumble, crack, synth_samples(0.02f), 0.5f);
  return rumble;
}

// A ringing strike on metal or boards: a thud with decaying partials.
SYNTH_BUFFER strike(SAMPLE_RANDOM& random, float first_partial, float second_partial) {
  SYNTH_BUFFER out = thud(random, 0.4f, 160.0f, 90.0f, 700.0f);
  SYNTH_BUFFER ring = synth_warbled_tone(synth_samples(0.4f), first_partial, 3.0f, 2.0f);
  const SYNTH_BUFFER upper = synth_warbled_tone(synth_samples(0.4f), second_partial, 3.0f, 3.0f);
  synth_mix(ring, upper, 0, 0.6f);
  synth_attack_decay(ring, 0.001f, 0.09f);
  synth_mix(out, ring, 0, 0.5f);
  return out;
}

// Picks a recipe by how the name begins, and the first match wins. Names with the same beginning
// share a recipe and differ through the numbers drawn from random.
SYNTH_BUFFER effect_sound(const std::string& name, SAMPLE_RANDOM& random) {
  auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  if (starts("ball_land")) return thud(random, 0.2f, 150.0f, 80.0f, 600.0f);
  if (starts("kick")) return thud(random, 0.25f, 110.0f, 55.0f, 1500.0f);
  if (starts("catch")) return thud(random, 0.12f, 220.0f, 140.0f, 2500.0f);
  // The partials are not whole multiples of each other (1480 / 620 is about 2.4), which makes the
  // ring sound like a struck object and not like a musical note.
  if (starts("hit_post")) return strike(random, 620.0f, 1480.0f);
  if (starts("hit_side_fence")) return strike(random, 340.0f, 910.0f);
  if (starts("hit_side_wall")) return thud(random, 0.3f, 120.0f, 60.0f, 500.0f);
  if (starts("grunt")) return grunt(random, 0.3f);
  if (starts("floored")) {
    SYNTH_BUFFER fall = thud(random, 0.35f, 90.0f, 45.0f, 400.0f);
    // The grunt is as long as the fall but starts 0.05 s later, so it runs on to 0.4 s.
    synth_mix(fall, grunt(random, 0.35f), synth_samples(0.05f), 0.8f);
    return fall;
  }
  if (starts("tackle_impact")) return thud(random, 0.3f, 100.0f + random.below(40), 50.0f, 450.0f);
  // The longer whistle names must be tested before the bare "whistle" below, which would match
  // them too.
  if (starts("whistle_full_time") || starts("whistle_half_time")) return whistle(random, {0.35f, 0.35f, 0.9f});
  if (starts("whistle_knock_on") || starts("whistle_stopage")) return whistle(random, {0.4f});
  if (starts("whistle_pen_kick")) return whistle(random, {0.7f});
  if (starts("whistle")) return whistle(random, {0.25f, 0.25f});
  if (starts("rain")) return rain(random);
  if (starts("thunder")) return thunder(random);
  // A name that no prefix matches still gets a plain thud, so a new slot name never leaves its
  // file unwritten.
  return thud(random, 0.2f, 120.0f, 60.0f, 800.0f);
}

// Each distinct effect name once, in slot order.
std::vector<std::string> effect_names() {
  // The writer, the checker and the manifest all take their names from here, so a change in the
  // slot table reaches the three together.
  std::vector<std::string> names;
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) {
    const std::string name = sfx_slot_effect_name(slot);
    if (name.empty()) continue;
    bool seen = false;
    // A plain search keeps the slot order, which a sorted set would lose.
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen) names.push_back(name);
  }
  return names;
}

// Joins the parts as they are: the extension brings its own dot and the folder its own separator.
std::string effect_path(const std::string& name, const char* extension) {
  return std::string(SFX_FOLDER) + name + extension;
}

void write_effects(const std::filesystem::path& root) {
  // One generator serves all the effects in turn, so adding an effect or drawing one more number
  // in a recipe changes the sounds made after it.
  SAMPLE_RANDOM random("effects");
  for (const std::string& name : effect_names()) {
    SYNTH_BUFFER sound = effect_sound(name, random);
    // Brings each effect to the same peak whatever its mix gains add up to. It has to come before
    // the conversion to 16 bits, which cannot hold values beyond full scale.
    synth_normalise(sound, 0.8f);
    write_tree_file_or_stop(root, effect_path(name, ".FKA"), fka_mono_bytes(synth_pcm16(sound), SYNTH_RATE));
  }
}

// Tests only that a file found is at least as long as the sample header; the compressed data is
// not decoded.
std::vector<std::string> check_effects(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const std::string& name : effect_names()) {
    const std::string path = effect_path(name, ".FKA");
    const std::filesystem::path real = find_tree_file(root, path);
    if (real.empty()) continue;  // reported as missing from the manifest
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(real, path, bytes, problems)) continue;
    if (bytes.size() < ADPCM_HEADER_BYTES) problems.push_back(path + ": shorter than its header");
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> effect_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const std::string& name : effect_names()) {
    entries.push_back({effect_path(name, ".FKA"), MANIFEST_KIND::required});
    // The wave form is only looked for when the compressed file is missing.
    entries.push_back({effect_path(name, ".WAV"), MANIFEST_KIND::optional});
  }
  return entries;
}

// Nothing refers to this object by name: constructing it at program start is what registers the
// family.
const SAMPLE_FAMILY effects_family("effects", write_effects, check_effects, effect_paths);

}  // namespace

// Sits outside the unnamed namespace so that other sources can make the same whistle with their
// own generator and blast lengths.
SYNTH_BUFFER referee_whistle(SAMPLE_RANDOM& random, const std::vector<float>& blasts) { return whistle(random, blasts); }
