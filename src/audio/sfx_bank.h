// The match's sound effects: ball, kicks, catches, grunts, tackles, the referee's whistles and the
// wet-weather rain loop and thunder. Every loaded effect holds one sound-library slot; a play is a
// play_sample on that slot. The crowd builds its own sample records on SFX_SAMPLE.
#pragma once
#include <cstdint>

constexpr int32_t SFX_NAME_CHARS = 128;
constexpr int32_t SFX_NO_HANDLE = -3;
constexpr int32_t SFX_SLOT_COUNT = 56;
// Effect volumes never leave 1..126 on their way to the sound library.
constexpr uint8_t SFX_VOLUME_MIN = 1;
constexpr uint8_t SFX_VOLUME_MAX = 126;

// The folder every effect and crowd sample lives in.
extern const char* const SFX_FOLDER;

// A volume setting or product clamped to 1..126.
uint8_t clamp_sfx_volume(int32_t volume);

// One loaded match sound.
struct SFX_SAMPLE {
  char name[SFX_NAME_CHARS];  // folder + effect name, no extension; empty when nothing is held
  int32_t handle;             // sound-library slot, SFX_NO_HANDLE when nothing is loaded
  int32_t data_size;          // data size from a compressed file's header; 0 for a wave file
  uint8_t volume;             // of the latest play, 1..126
  int32_t voice;              // of the latest looping play, -1 when none

  SFX_SAMPLE();
  // Empties the record (nothing is freed) and keeps the volume within 1..126.
  void reset(uint8_t new_volume);
  // An empty name empties the name and the handle. A name too long for the record is refused
  // the same way rather than cut.
  void set_name(const char* effect_name);
  // Prefers "<name>.FKA", then "<name>.WAV"; a missing file leaves the record empty.
  void load();
  // Frees the library slot when one is held, then empties the record.
  void release();
  int32_t get_handle() const { return handle; }
  void set_volume(uint8_t new_volume);
};

// What the bank reads of the settings; the front end installs it. Until then effects are on at full
// volume. The weather is the running match's (0 dry, 1 drizzle, 2 rain, 3 stormy).
struct SFX_SETTINGS_SEAM {
  int32_t (*effects_on)();
  int32_t (*effects_volume)();  // 0..127
};
void install_sfx_settings_seam(const SFX_SETTINGS_SEAM* seam);
const SFX_SETTINGS_SEAM& sfx_settings();

constexpr int32_t SFX_RAIN_SLOT = 50;
constexpr int32_t SFX_FIRST_THUNDER_SLOT = 52;
constexpr int32_t SFX_TRY_PHASE = 49;

struct SFX_BANK {
  uint8_t enabled;
  SFX_SAMPLE samples[SFX_SLOT_COUNT];
  float game_time;
  float last_thunder_time;
  uint8_t effects_volume;
  uint8_t rain_volume;
  uint8_t whistle_volume;
  int32_t thunder_interval;
  int32_t weather;  // the match's, taken when it starts

  SFX_BANK();
  void start_match();
  void unload();
  void update_weather(float total_time);
  // Slot 0..55; slots 8, 14, 20 and 26 play a random member of their family.
  void play_effect(int32_t slot);
  // The low byte of level scales the effects volume, 126 being the full volume.
  void play_effect_scaled(int32_t slot, int32_t level);
  // The whistle for a referee decision type and the phase it leads to.
  void play_decision_whistle(int32_t decision_type, int32_t next_phase);
  void pause_rain();
  void resume_rain();
  void apply_volume_setting();
  // One draw for the interval before the next thunder clap.
  void draw_thunder_interval();
  void load_samples();
  // The record of slot n; an n outside 0..55 gives an empty record that is never loaded.
  SFX_SAMPLE& sample(int32_t n);
  // Whether the slots are loaded (set by load_samples, cleared by unload).
  static bool is_loaded();
};

extern SFX_BANK sfx_bank;

// The effect name of each slot ("" for the slots that never hold a sample), for the data tree.
const char* sfx_slot_effect_name(int32_t slot);
// Which decision whistle slot a decision type gives; -1 for none.
int32_t sfx_whistle_slot(int32_t decision_type, int32_t next_phase);

// Says on the error output that a sample file was refused, so its silence has a reason.
void report_refused_sample(const char* path);

struct MATCH_AUDIO_SEAM;
// Puts the bank's entries (start, unload, weather, plays, decision whistle, rain pause and resume,
// volume) into a match audio seam; the whistle reads the next phase of the match's pending decision.
void sfx_fill_audio_seam(MATCH_AUDIO_SEAM& seam);
