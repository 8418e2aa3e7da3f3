/*
 * Turns the runner's audio options into game settings, captures the mixer's output to a wave file
 * and logs what the samples and channels do. A run parses its options, begins the match audio,
 * logs the loads once the match has started, then logs changes tick by tick and runs due pauses
 * until the finish call writes the wave and closes the log. The log handle, the capture flag and
 * the last logged states are shared at file scope, so one match at a time can be served. Both
 * outputs are optional, and a log that cannot be opened leaves the match running without one.
 */
#include "runner_audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/commentary_context.h"
#include "audio/commentary_speaker.h"
#include "audio/crowd.h"
#include "audio/phrase_groups.h"
#include "audio/match_audio.h"
#include "audio/sfx_bank.h"
#include "core/sound_library.h"
#include "front_end/game_settings.h"
#include "match_flow/match.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "sample_data/wav_writer.h"
#include "runner_options.h"

const char* const RUNNER_AUDIO_USAGE =
    "                    [--weather 0-3] [--venue 0-22] [--no-sfx] [--no-crowd] [--no-commentary]\n"
    "                    [--sfx-volume 0-127] [--crowd-volume 0-127] [--commentary-volume 0-127]\n"
    "                    [--pause T:S]... [--audio-wav FILE] [--audio-log FILE]\n";

namespace {

// Inclusive upper bounds handed to the option reader. The usage text spells out the same numbers
// by hand, so a change here needs one there too.
constexpr int32_t LAST_VENUE = 22;
constexpr int32_t LAST_WEATHER = 3;
constexpr int32_t LAST_VOLUME = 127;

// What the log last said about one crowd channel. The defaulted comparison covers every field, so
// a new field becomes a reason to write a line, and samples are compared by address, not by name.
// A channel that still equals these defaults gets no line when the match starts.
struct CHANNEL_STATE {
  const CROWD_SAMPLE* sample = nullptr;
  int32_t volume = 1;
  int32_t target = 1;
  int32_t playing = 0;
  bool operator==(const CHANNEL_STATE&) const = default;
};

struct RAIN_STATE {
  int32_t volume = 1;
  int32_t playing = 0;
  bool operator==(const RAIN_STATE&) const = default;
};

// Null while there is no log. The small line writers below use it unchecked; their callers test it
// first.
FILE* log_file = nullptr;
bool capturing = false;
std::string wav_path;
uint32_t capture_start_ms = 0;
CHANNEL_STATE logged_channels[CROWD_CHANNEL_COUNT];
RAIN_STATE logged_rain;

// Reads "T:S": "12.5:3" gives at 12.5 and seconds 3. The output may be half filled when this
// fails, so the caller must drop it.
bool read_pause(const char* text, RUNNER_PAUSE& out) {
  char* end = nullptr;
  out.at = std::strtod(text, &end);
  // The negated comparison turns away NaN as well as negative times; a plain "less than zero" test
  // would let NaN through.
  if (end == text || *end != ':' || !(out.at >= 0.0)) return false;
  const char* seconds = end + 1;
  out.seconds = std::strtod(seconds, &end);
  // Nothing after the colon, as in "5:", leaves the end pointer where it began and fails; so does
  // trailing text, as in "5:3s".
  return end != seconds && *end == '\0' && out.seconds > 0.0 && out.seconds <= 3600.0;
}

int32_t slots_used() {
  int32_t used = 0;
  for (int32_t slot = 0; slot < SAMPLE_SLOTS; ++slot) {
    const SAMPLE_SLOT& s = sample_slot(slot);
    // A slot counts once, whether it holds compressed data, one voice or several.
    if (s.compressed != nullptr || s.voices[0] != nullptr || s.voices[1] != nullptr || s.voices[2] != nullptr) ++used;
  }
  return used;
}

// The file name without its folder and extension.
std::string short_name(const char* name) {
  // The folder goes first: in "a.b/c" the only dot belongs to the folder, and cutting at it first
  // would leave "a" instead of "c".
  std::string n = name;
  const size_t folder = n.find_last_of("\\/");
  if (folder != std::string::npos) n.erase(0, folder + 1);
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos) n.erase(dot);
  return n;
}

// Frames of the capture up to now, as the mixer counts them from the clock.
uint32_t capture_frames() {
  // Widened to 64 bits before the multiplication, which a long capture would overflow in 32.
  // Dividing last keeps the part of a second: 1500 ms gives one and a half times the mixer rate,
  // rounded down.
  return static_cast<uint32_t>(static_cast<uint64_t>(platform::Clock::now_ms() - capture_start_ms) *
                               platform::MIXER_RATE / 1000);
}

void log_line_start() { std::fprintf(log_file, "t=%.3f ", static_cast<double>(match.get_total_time())); }

// Writes a line only where the present state differs from the last one logged, then remembers it.
// A volume that moves on every tick therefore gives a line per tick, and a steady channel gives
// none.
void log_changes() {
  if (log_file == nullptr) return;
  const SFX_SAMPLE& rain = sfx_bank.sample(SFX_RAIN_SLOT);
  if (rain.handle >= 0) {
    const RAIN_STATE now = {rain.volume, is_sample_playing(rain.handle)};
    if (!(now == logged_rain)) {
      log_line_start();
      std::fprintf(log_file, "rain vol=%d playing=%d\n", static_cast<int>(now.volume), static_cast<int>(now.playing));
      logged_rain = now;
    }
  }
  for (int32_t c = 0; c < CROWD_CHANNEL_COUNT; ++c) {
    const CROWD_CHANNEL& channel = crowd.channels[c];
    const CHANNEL_STATE now = {channel.sample, channel.volume, channel.target, channel.is_playing() ? 1 : 0};
    if (now == logged_channels[c]) continue;
    log_line_start();
    // The temporary string behind the short name lives until the whole call ends, so its pointer
    // is good for the print.
    std::fprintf(log_file, "crowd %d %s vol=%d target=%d playing=%d\n", static_cast<int>(c),
                 now.sample != nullptr ? short_name(now.sample->name).c_str() : "-", static_cast<int>(now.volume),
                 static_cast<int>(now.target), static_cast<int>(now.playing));
    logged_channels[c] = now;
  }
}

// A negative handle means nothing is loaded and writes no line. A negative slot leaves the number
// out, as for the crowd's samples.
void log_load(const char* owner, int32_t slot, const SFX_SAMPLE& s) {
  if (s.handle < 0) return;
  if (slot >= 0) {
    std::fprintf(log_file, "load %s %d %s handle=%d\n", owner, static_cast<int>(slot), s.name, static_cast<int>(s.handle));
  } else {
    std::fprintf(log_file, "load %s %s handle=%d\n", owner, s.name, static_cast<int>(s.handle));
  }
}

// The speaker's resident phrases (group, slot, name), its name rows and its join buffer.
void log_commentary_loads() {
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    const PHRASE_GROUP* group = phrase_group(g);
    if (group == nullptr) continue;
    for (int32_t k = 0; k < group->variant_count; ++k) {
      const PHRASE_SLOT& slot = group->slots[k];
      if (slot.sample == PHRASE_SLOT_NOT_LOADED) continue;
      // The name is found through the slot's own index, not its position in the group.
      const PHRASE_NAME* name = phrase_name(g, slot.name_index);
      // A streamed slot holds a marker in place of a sample handle, so the handle printed for it
      // is the marker's value.
      std::fprintf(log_file, "load phrase %d %d %s%s%s handle=%d\n", static_cast<int>(g), static_cast<int>(k),
                   slot.folder != nullptr ? slot.folder : "", name != nullptr ? name->name : "-",
                   slot.sample == PHRASE_SLOT_STREAMED ? ".WAV" : ".FKA", static_cast<int>(slot.sample));
    }
  }
  for (int32_t row = 0; row < NAME_ROW_COUNT; ++row) {
    const NAME_SLOT& name = speaker.name_slots[row];
    if (name.sample >= 0) {
      std::fprintf(log_file, "load name %d bytes=%d handle=%d\n", static_cast<int>(row), static_cast<int>(name.data_bytes),
                   static_cast<int>(name.sample));
    }
  }
  if (speaker.concat_slot >= 0) {
    std::fprintf(log_file, "load join bytes=%d handle=%d\n", static_cast<int>(speaker.concat_size),
                 static_cast<int>(speaker.concat_slot));
  }
}

}  // namespace

int parse_audio_option(int argc, char** argv, int& i, RUNNER_AUDIO_OPTIONS& o) {
  const std::string name = argv[i];
  if (name == "--no-sfx") {
    o.no_sfx = true;
    return 1;
  }
  if (name == "--no-crowd") {
    o.no_crowd = true;
    return 1;
  }
  if (name == "--no-commentary") {
    o.no_commentary = true;
    return 1;
  }
  const bool takes_value = name == "--weather" || name == "--venue" || name == "--sfx-volume" ||
                           name == "--crowd-volume" || name == "--commentary-volume" || name == "--pause" ||
                           name == "--audio-wav" || name == "--audio-log";
  // Unknown names leave here before the index moves, so another parser can try the same argument.
  if (!takes_value) return 0;
  if (i + 1 >= argc) return -1;
  const char* value = argv[++i];
  if (name == "--weather") return read_int_option(value, 0, LAST_WEATHER, o.weather) ? 1 : -1;
  if (name == "--venue") return read_int_option(value, 0, LAST_VENUE, o.venue) ? 1 : -1;
  if (name == "--sfx-volume") return read_int_option(value, 0, LAST_VOLUME, o.sfx_volume) ? 1 : -1;
  if (name == "--crowd-volume") return read_int_option(value, 0, LAST_VOLUME, o.crowd_volume) ? 1 : -1;
  if (name == "--commentary-volume") return read_int_option(value, 0, LAST_VOLUME, o.commentary_volume) ? 1 : -1;
  if (name == "--pause") {
    RUNNER_PAUSE pause;
    if (!read_pause(value, pause)) return -1;
    o.pauses.push_back(pause);
    return 1;
  }
  // An empty path in the options stands for no output, so an empty value is refused rather than
  // quietly switching the output off.
  if (value[0] == '\0') return -1;
  std::error_code error;
  const std::string path = std::filesystem::absolute(value, error).string();
  if (error) return -1;
  if (name == "--audio-wav") {
    o.wav_path = path;
  } else {
    o.log_path = path;
  }
  return 1;
}

void begin_match_audio(const RUNNER_AUDIO_OPTIONS& o, MATCH_OPTIONS_VIEW& options, int32_t* match_record) {
  init_sound();
  install_game_audio_settings();
  // The runner's match is not the game state's: the commentary reads the match's own options and
  // record.
  install_commentary_context(nullptr);
  // The defaults must come before the overrides below, or they would wipe them out.
  set_default_audio_settings(game_settings);
  if (o.no_sfx) game_settings.sfx_on = 0;
  if (o.no_crowd) game_settings.crowd_on = 0;
  if (o.no_commentary) game_settings.commentary_on = 0;
  // Zero is a real volume, so only a negative value keeps the default.
  if (o.sfx_volume >= 0) game_settings.sfx_volume = o.sfx_volume;
  if (o.crowd_volume >= 0) game_settings.crowd_volume = o.crowd_volume;
  if (o.commentary_volume >= 0) game_settings.commentary_volume = o.commentary_volume;
  install_match_audio();
  options.weather_kind = o.weather;
  match_record[MATCH_RECORD_VENUE_WORD] = o.venue;

  if (!o.log_path.empty()) {
    log_file = std::fopen(o.log_path.c_str(), "w");
    if (log_file == nullptr) std::fprintf(stderr, "match_runner: cannot write %s\n", o.log_path.c_str());
  }
  if (log_file != nullptr) std::fprintf(log_file, "slots used %d\n", static_cast<int>(slots_used()));
  if (!o.wav_path.empty()) {
    wav_path = o.wav_path;
    // Taken right beside the start of the capture, so that logged frame numbers line up with
    // positions in the wave file.
    capture_start_ms = platform::Clock::now_ms();
    platform::headless_audio::capture_begin();
    capturing = true;
  }
}

void log_match_audio_start() {
  if (log_file == nullptr) return;
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) log_load("bank", slot, sfx_bank.sample(slot));
  for (const CROWD_SAMPLE& s : crowd.chant_samples) log_load("crowd", -1, s);
  for (const CROWD_SAMPLE& s : crowd.one_shot_samples) log_load("crowd", -1, s);
  for (const CROWD_SAMPLE& s : crowd.loop_samples) log_load("crowd", -1, s);
  log_commentary_loads();
  // Each match's log starts as a fresh run's does: every channel and the rain from nothing.
  for (CHANNEL_STATE& c : logged_channels) c = CHANNEL_STATE();
  logged_rain = RAIN_STATE();
  log_changes();
}

void log_match_audio_tick() { log_changes(); }

// Runs due pauses in the order they were given, one after another if several are due together. The
// step must be above zero, or the loop below would never end.
void run_due_pauses(RUNNER_AUDIO_OPTIONS& o, uint32_t step_ms) {
  for (RUNNER_PAUSE& pause : o.pauses) {
    if (pause.done || static_cast<double>(match.get_total_time()) < pause.at) continue;
    pause.done = true;
    pause_match_with_audio();
    if (log_file != nullptr) {
      log_line_start();
      std::fprintf(log_file, "pause frame=%u\n", static_cast<unsigned>(capture_frames()));
      // The frozen steps are not logged one by one: what pausing changed shows here, and anything
      // that changes during the freeze shows after the resume line.
      log_changes();
    }
    // The frozen match only polls its controllers; its game time stands.
    uint32_t left = static_cast<uint32_t>(pause.seconds * 1000.0 + 0.5);
    while (left > 0) {
      // The last step is cut short so the clock moves by exactly the pause: 50 ms in steps of 20
      // runs as 20, 20 and 10.
      const uint32_t step = left < step_ms ? left : step_ms;
      platform::headless_clock::advance(step);
      step_match();
      left -= step;
    }
    resume_match_with_audio();
    if (log_file != nullptr) {
      log_line_start();
      std::fprintf(log_file, "resume frame=%u\n", static_cast<unsigned>(capture_frames()));
      log_changes();
    }
  }
}

void finish_match_audio() {
  if (capturing) {
    capturing = false;
    const std::vector<int16_t> samples = platform::headless_audio::capture_take();
    // A failed write is only reported, so the log below is still completed and closed.
    if (!write_file_bytes(wav_path, wav_pcm16_mono_bytes(samples))) {
      std::fprintf(stderr, "match_runner: cannot write %s\n", wav_path.c_str());
    }
  }
  if (log_file != nullptr) {
    std::fprintf(log_file, "slots used %d\n", static_cast<int>(slots_used()));
    std::fclose(log_file);
    // Cleared because the next match may have no log, and the null tests would otherwise let it
    // write to a closed file.
    log_file = nullptr;
  }
}
