/*
 * Loads the match's sound effects into numbered slots and plays them, along with the rain loop and
 * random thunder. start_match reads the settings and weather, loads the samples and starts the
 * rain; the play methods then set a volume on a slot's record and start it if it is silent, while
 * update_weather fades the rain and times the claps. unload gives the handles back, and the loaded
 * flag keeps effects from playing outside that span. Family choices and thunder draw from the
 * shared random generator, so adding or moving a draw changes what follows.
 */
#include "audio/sfx_bank.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "core/sound_library.h"
#include "core/stream_player.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "platform/system.h"

const char* const SFX_FOLDER = "sfx_data\\";

SFX_BANK sfx_bank;

namespace {

constexpr int32_t SFX_USER_VALUE = 3;
constexpr int32_t THUNDER_SLOT_COUNT = 4;
// thunder_interval holds an index into this list, not seconds, so the list and
// THUNDER_INTERVAL_COUNT must change together.
constexpr float THUNDER_INTERVALS[] = {10.0f, 18.0f, 26.0f, 38.0f, 41.0f, 55.0f};
constexpr int32_t THUNDER_INTERVAL_COUNT = 6;
constexpr uint8_t THUNDER_PANS[] = {1, 64, 126};
// Stands in for a previous clap at 20, so with an interval of 10 the first thunder comes just
// after 30, and with 55 just after 75.
constexpr float FIRST_THUNDER_TIME = 20.0f;
constexpr float WEATHER_START_TIME = 2.0f;

// Shared by the whole file rather than kept per bank, so a second SFX_BANK would see the same
// flag.
bool loaded = false;

// A name's position is its slot number. The whistle and family slots are written as plain numbers
// further down, for instance 44 for the knock-on whistle, so inserting a name here would shift
// them.
const char* const SLOT_NAMES[SFX_SLOT_COUNT] = {
    "",
    "ball_land05", "ball_land04", "hit_post02", "catch05", "catch07", "kick04", "kick06",
    "",
    "grunt06", "grunt10", "grunt04", "grunt05", "grunt09",
    "",
    "grunt11", "grunt16", "grunt22", "grunt36", "grunt37",
    "",
    "floored_01", "floored_02", "floored_03", "floored_04", "floored_05",
    "",
    "tackle_impact01", "tackle_impact02", "tackle_impact03", "tackle_impact04", "tackle_impact05",
    "tackle_impact06", "tackle_impact07", "tackle_impact08", "tackle_impact09", "tackle_impact10",
    "tackle_impact11", "tackle_impact12", "tackle_impact13",
    "hit_side_fence03", "hit_side_wall05",
    "whistle_full_time_1", "whistle_pen_kick_1", "whistle_knock_on_1", "whistle_stopage_1",
    "whistle_timeout_injury_1", "whistle_start_game_1", "whistle_half_time_1", "whistle_full_time_1",
    "rain_med", "",
    "thunder1l", "thunder2r", "thunder3l", "thunder4r",
};

bool is_wet(int32_t weather) { return weather == 2 || weather == 3; }
bool is_stormy(int32_t weather) { return weather == 3; }
bool holds_sample(const SFX_SAMPLE& s) { return s.handle >= 0 && s.handle < SAMPLE_SLOTS; }

uint8_t scaled_volume(uint8_t base, float factor) {
  // Rounds to nearest: a base of 127 gives 83 at 0.65 and 102 at 0.8, before clamping.
  return clamp_sfx_volume(static_cast<int32_t>(std::lround(factor * static_cast<float>(base))));
}

// The family a placeholder slot stands for: first member and member count; 0 members for others.
void family_of(int32_t slot, int32_t& first, int32_t& count) {
  first = slot;
  count = 0;
  if (slot == 8 || slot == 14 || slot == 20) {
    first = slot + 1;
    count = 5;
  } else if (slot == 26) {
    first = 27;
    count = 13;
  }
}

int32_t setting_effects_on() { return 1; }
int32_t setting_effects_volume() { return 127; }
const SFX_SETTINGS_SEAM default_settings = {setting_effects_on, setting_effects_volume};
const SFX_SETTINGS_SEAM* installed_settings = &default_settings;

// Plays an effect slot once at the volume already set on its record, unless it still sounds.
void play_once(const SFX_SAMPLE& s) {
  if (!holds_sample(s)) return;
  if (is_sample_playing(s.handle) != 0) return;
  play_sample(s.handle, -1, 0, s.volume, 0, 0);
}

}  // namespace

// Takes a wide integer so that a value such as 300 or -1 is clamped before it is narrowed to a
// byte and cannot wrap round.
uint8_t clamp_sfx_volume(int32_t volume) {
  if (volume < SFX_VOLUME_MIN) return SFX_VOLUME_MIN;
  if (volume > SFX_VOLUME_MAX) return SFX_VOLUME_MAX;
  return static_cast<uint8_t>(volume);
}

// Keeps the pointer, not a copy, so the seam must outlive its use; null brings the defaults back.
// A new volume takes effect at the next start_match or apply_volume_setting.
void install_sfx_settings_seam(const SFX_SETTINGS_SEAM* seam) {
  installed_settings = seam != nullptr ? seam : &default_settings;
}
const SFX_SETTINGS_SEAM& sfx_settings() { return *installed_settings; }

void report_refused_sample(const char* path) {
  const std::string line = std::string("Sample refused, left silent: ") + path + "\n";
  platform::System::debug_output(line.c_str());
}

const char* sfx_slot_effect_name(int32_t slot) {
  return slot >= 0 && slot < SFX_SLOT_COUNT ? SLOT_NAMES[slot] : "";
}

// Record operations.

SFX_SAMPLE::SFX_SAMPLE() : name{}, handle(SFX_NO_HANDLE), data_size(0), volume(SFX_VOLUME_MIN), voice(-1) {}

// Forgets the handle without freeing it; use release for a loaded record.
void SFX_SAMPLE::reset(uint8_t new_volume) {
  name[0] = '\0';
  handle = SFX_NO_HANDLE;
  voice = -1;
  volume = clamp_sfx_volume(new_volume);
}

void SFX_SAMPLE::set_name(const char* effect_name) {
  const size_t folder = std::strlen(SFX_FOLDER);
  const size_t length = effect_name != nullptr ? std::strlen(effect_name) : 0;
  // The 9 characters of the folder, the name and the closing zero must all fit. A name that is too
  // long is dropped whole rather than cut, so load finds no name and the slot stays silent.
  if (length == 0 || folder + length >= sizeof(name)) {
    name[0] = '\0';
    handle = SFX_NO_HANDLE;
    return;
  }
  std::memcpy(name, SFX_FOLDER, folder);
  std::memcpy(name + folder, effect_name, length + 1);
}

// Prefers the compressed file to the wave file. An earlier handle is not freed here, so release a
// loaded record before loading it again.
void SFX_SAMPLE::load() {
  if (name[0] == '\0') {
    handle = SFX_NO_HANDLE;
    return;
  }
  const std::string compressed = std::string(path_resolve((std::string(name) + ".FKA").c_str()));
  if (file_exists(compressed.c_str()) != 0) {
    // The file's length is checked before its header is read; data_size is its first word.
    handle = install_sample_file(compressed.c_str(), -1, SFX_USER_VALUE, &data_size);
    // A refused compressed file does not fall back to the wave file; the negative handle makes
    // holds_sample skip the slot.
    if (handle < 0) report_refused_sample(compressed.c_str());
    return;
  }
  const std::string wave = std::string(path_resolve((std::string(name) + ".WAV").c_str()));
  if (file_exists(wave.c_str()) != 0) {
    handle = load_sample(wave.c_str(), -1, SFX_USER_VALUE);
    data_size = 0;
  }
}

void SFX_SAMPLE::release() {
  // Freed before the reset below, which would lose the handle. Slot 0 is a valid handle, hence the
  // test against 0 and not above it.
  if (handle >= 0) free_sample(handle);
  reset(SFX_VOLUME_MIN);
}

void SFX_SAMPLE::set_volume(uint8_t new_volume) { volume = clamp_sfx_volume(new_volume); }

// The bank.

SFX_BANK::SFX_BANK()
    : enabled(1),
      samples{},
      game_time(0.0f),
      last_thunder_time(FIRST_THUNDER_TIME),
      effects_volume(SFX_VOLUME_MIN),
      rain_volume(SFX_VOLUME_MIN),
      whistle_volume(SFX_VOLUME_MIN),
      thunder_interval(0),  // drawn before the generator is seeded, and again at each match start
      weather(0) {}

bool SFX_BANK::is_loaded() { return loaded; }

void SFX_BANK::draw_thunder_interval() { thunder_interval = random_int() % THUNDER_INTERVAL_COUNT; }

SFX_SAMPLE& SFX_BANK::sample(int32_t n) {
  if (n >= 0 && n < SFX_SLOT_COUNT) return samples[n];
  // A shared spare, wiped on every call, so writing through a wrong slot number touches no real
  // slot and does not last.
  static SFX_SAMPLE outside;
  outside = SFX_SAMPLE();
  return outside;
}

void SFX_BANK::start_match() {
  // A match started over one that was never ended gives its slots back first.
  unload();
  enabled = sfx_settings().effects_on() != 0 ? 1 : 0;
  // With effects off the thunder draw below is not taken either, so later random draws differ from
  // a match with effects on.
  if (enabled == 0) return;
  weather = match.options().weather_kind;
  for (SFX_SAMPLE& s : samples) s = SFX_SAMPLE();
  game_time = 0.0f;
  last_thunder_time = FIRST_THUNDER_TIME;
  draw_thunder_interval();
  effects_volume = clamp_sfx_volume(sfx_settings().effects_volume());
  whistle_volume = scaled_volume(effects_volume, 0.65f);
  load_samples();
  if (is_wet(weather)) {
    rain_volume = scaled_volume(effects_volume, 0.8f);
    SFX_SAMPLE& rain = samples[SFX_RAIN_SLOT];
    // The loop starts at the lowest volume and update_weather brings it up.
    rain.volume = SFX_VOLUME_MIN;
    if (holds_sample(rain)) rain.voice = play_sample(rain.handle, -1, 0, rain.volume, 0, 1);
  }
}

void SFX_BANK::load_samples() {
  if (enabled == 0) return;
  for (int32_t slot = 0; slot < SFX_RAIN_SLOT; ++slot) {
    if (SLOT_NAMES[slot][0] == '\0') continue;
    samples[slot].set_name(SLOT_NAMES[slot]);
    samples[slot].load();
  }
  if (is_wet(weather)) {
    samples[SFX_RAIN_SLOT].set_name(SLOT_NAMES[SFX_RAIN_SLOT]);
    samples[SFX_RAIN_SLOT].load();
  }
  if (is_stormy(weather)) {
    for (int32_t i = 0; i < THUNDER_SLOT_COUNT; ++i) {
      SFX_SAMPLE& s = samples[SFX_FIRST_THUNDER_SLOT + i];
      s.set_name(SLOT_NAMES[SFX_FIRST_THUNDER_SLOT + i]);
      s.load();
    }
  }
  // Set even if some files failed to load, so that unload still releases the ones that did.
  loaded = true;
}

void SFX_BANK::play_effect(int32_t slot) {
  if (!loaded || enabled == 0) return;
  if (slot < 0 || slot >= SFX_SLOT_COUNT) return;
  int32_t first = 0;
  int32_t count = 0;
  family_of(slot, first, count);
  // Slot 26 becomes one of 27 to 39: a draw of 15 leaves 2 and picks 29. The draw is taken even if
  // the chosen sample turns out to be absent or still sounding.
  if (count > 0) slot = first + random_int() % count;
  SFX_SAMPLE& s = samples[slot];
  s.volume = clamp_sfx_volume(effects_volume);
  play_once(s);
}

void SFX_BANK::play_effect_scaled(int32_t slot, int32_t level) {
  if (!loaded || enabled == 0) return;
  if (slot < 0 || slot >= SFX_SLOT_COUNT) return;
  // Only the low byte counts, so 256 acts as 0. Level 126 gives the full effects volume; level 63
  // at volume 100 gives 50. A family slot is not resolved to a member here, as it is in
  // play_effect.
  const int32_t byte_level = level & 0xFF;
  SFX_SAMPLE& s = samples[slot];
  s.volume = clamp_sfx_volume(static_cast<uint8_t>(byte_level * effects_volume / 126));
  play_once(s);
}

// Maps a decision to its whistle slot, or -1 for silence, as for types 4, 10 and 26. Type 9
// depends on the phase that follows.
int32_t sfx_whistle_slot(int32_t decision_type, int32_t next_phase) {
  switch (decision_type) {
    case 0: case 1: case 2: case 3: return 42;
    case 7: case 8: case 11: case 12: return 45;
    case 9: return next_phase == SFX_TRY_PHASE ? 42 : 45;
    case 13: return 44;
    case 14: case 15: return 43;
    case 27: return 48;
    case 28: return 49;
    default: return decision_type >= 16 && decision_type <= 25 ? 45 : -1;
  }
}

void SFX_BANK::play_decision_whistle(int32_t decision_type, int32_t next_phase) {
  if (!loaded || enabled == 0) return;
  const int32_t slot = sfx_whistle_slot(decision_type, next_phase);
  if (slot < 0) return;
  SFX_SAMPLE& s = samples[slot];
  s.volume = clamp_sfx_volume(whistle_volume);
  play_once(s);
}

void SFX_BANK::update_weather(float total_time) {
  if (enabled == 0) return;
  game_time = total_time;
  if (total_time < WEATHER_START_TIME) return;
  SFX_SAMPLE& rain = samples[SFX_RAIN_SLOT];
  // Moves one step per call, so the length of the fade depends on how often this runs. Both
  // volumes are whole numbers, so the steps meet the target exactly and stop.
  if (holds_sample(rain) && is_sample_playing(rain.handle) != 0 && rain.volume != rain_volume) {
    // Steps toward the rain volume; it only falls when the setting was lowered under a playing loop.
    if (rain.volume < rain_volume) rain.volume = clamp_sfx_volume(rain.volume + 1);
    else rain.volume = clamp_sfx_volume(rain.volume - 1);
    if (rain.voice >= 0 && rain.voice < SAMPLE_VOICES) set_sample_volume(rain.handle, rain.voice, rain.volume);
  }
  if (!is_stormy(weather)) return;
  if (game_time - last_thunder_time <= THUNDER_INTERVALS[thunder_interval]) return;
  // Each clap takes three draws in this order: slot, next interval, pan. They are taken even when
  // the sample is absent, so a lost file does not change the later draws.
  const int32_t slot = SFX_FIRST_THUNDER_SLOT + random_int() % THUNDER_SLOT_COUNT;
  draw_thunder_interval();
  last_thunder_time = game_time;
  const uint8_t pan = THUNDER_PANS[random_int() % 3];
  const SFX_SAMPLE& clap = samples[slot];
  if (holds_sample(clap)) play_sample(clap.handle, -1, 0, effects_volume, pan, 0);
}

void SFX_BANK::pause_rain() {
  if (enabled == 0 || !is_wet(weather)) return;
  const SFX_SAMPLE& rain = samples[SFX_RAIN_SLOT];
  if (holds_sample(rain) && is_sample_playing(rain.handle) != 0) stop_sample(rain.handle);
}

void SFX_BANK::resume_rain() {
  if (enabled == 0 || !is_wet(weather)) return;
  SFX_SAMPLE& rain = samples[SFX_RAIN_SLOT];
  if (!holds_sample(rain)) return;
  // A resume without a pause restarts the loop instead of laying a second one over it.
  if (is_sample_playing(rain.handle) != 0) stop_sample(rain.handle);
  // Resuming skips the fade and begins the loop again at full rain volume. The new voice is kept
  // because update_weather needs it to change the volume.
  rain.volume = clamp_sfx_volume(rain_volume);
  rain.voice = play_sample(rain.handle, -1, 0, rain.volume, 0, 1);
}

// Changes the targets only: a rain loop already playing moves to its new volume step by step in
// update_weather.
void SFX_BANK::apply_volume_setting() {
  effects_volume = clamp_sfx_volume(sfx_settings().effects_volume());
  whistle_volume = scaled_volume(effects_volume, 0.65f);
  if (is_wet(weather)) rain_volume = scaled_volume(effects_volume, 0.8f);
}

void SFX_BANK::unload() {
  if (!loaded) return;
  stop_stream();
  const SFX_SAMPLE& rain = samples[SFX_RAIN_SLOT];
  // The loop is stopped before its sample is released below.
  if (is_wet(weather) && holds_sample(rain) && is_sample_playing(rain.handle) != 0) stop_sample(rain.handle);
  for (SFX_SAMPLE& s : samples) s.release();
  loaded = false;
}

void sfx_fill_audio_seam(MATCH_AUDIO_SEAM& seam) {
  // These lambdas capture nothing, so they work on the one global bank.
  seam.sfx_start_match = [] { sfx_bank.start_match(); };
  seam.sfx_unload = [] { sfx_bank.unload(); };
  seam.sfx_update_weather = [](float total_time) { sfx_bank.update_weather(total_time); };
  seam.sfx_play_decision_whistle = [](int32_t decision_type) {
    // Read at the moment of the call, so the decision must already hold its next phase for a type
    // 9 whistle to be chosen by it.
    const MATCH_PHASE* next = match.decision.live.next_phase;
    sfx_bank.play_decision_whistle(decision_type, next != nullptr ? next->id : -1);
  };
  seam.sfx_play_effect = [](int32_t slot) { sfx_bank.play_effect(slot); };
  seam.sfx_play_effect_scaled = [](int32_t slot, int32_t level) { sfx_bank.play_effect_scaled(slot, level); };
  seam.sfx_pause_rain = [] { sfx_bank.pause_rain(); };
  seam.sfx_resume_rain = [] { sfx_bank.resume_rain(); };
  seam.sfx_apply_volume_setting = [] { sfx_bank.apply_volume_setting(); };
}
