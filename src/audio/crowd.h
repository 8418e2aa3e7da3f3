// The stadium crowd: a murmur that follows the ball towards the try lines, a cheer loop while a
// team attacks deep, applause and boos that rise and die away, chants that start at random and
// fade out, and one-shot cheers, groans and boos that match code asks for. Seven looping channels
// with faders carry the loops; the crowd plans their fades and steps them once per tick.
#pragma once
#include <cstdint>

#include "audio/crowd_names.h"
#include "audio/crowd_samples.h"

constexpr int32_t CROWD_LEVEL_COUNT = 13;
constexpr int32_t CROWD_DISTANCE_ROWS = 9;
constexpr int32_t CROWD_CHANNEL_COUNT = 7;

// What the crowd reads of the settings; the front end installs it. Until then the crowd is on at
// volume 114. The game mode and the venue are the running match's (venue 0, a large crowd, before
// the first match), the clean break the carrier tracker's.
struct CROWD_SEAM {
  int32_t (*crowd_on)();
  int32_t (*crowd_volume)();  // 0..127
};
void install_crowd_seam(const CROWD_SEAM* seam);
const CROWD_SEAM& crowd_seam();

enum CROWD_SITUATION : int32_t {
  CROWD_NOTHING_NEW = 0,
  CROWD_KICK_AT_GOAL_BEGINS = 1,
  CROWD_KICK_AT_GOAL_STRUCK = 2,
  CROWD_PHASE_CHANGED = 3,
  CROWD_TURNOVER = 4,
  CROWD_CLEAN_BREAK = 5,
};

// fade_flags bits.
constexpr uint8_t CROWD_FADE_PREVIOUS_BACKGROUND = 0x04;
constexpr uint8_t CROWD_FADE_OLD_CHANT = 0x08;
constexpr uint8_t CROWD_HOLD_OLD_CHANT = 0x20;

struct CROWD_DISTANCE_STEP {
  float distance;
  uint8_t* level;
};

struct CROWD {
  uint8_t enabled;
  int32_t snapshot_state;  // 0 none, 1 taken, 2 to be copied back by the next update
  int32_t distance_step;
  int32_t frame_counter;
  float game_time;
  float chant_end_time;
  float background_hold_time;
  float old_chant_hold_time;
  uint8_t levels[CROWD_LEVEL_COUNT];
  CROWD_DISTANCE_STEP distance_steps[CROWD_DISTANCE_ROWS];
  CROWD_SAMPLE chant_samples[CROWD_CHANT_RECORDS];
  CROWD_SAMPLE one_shot_samples[CROWD_ONE_SHOT_RECORDS];
  CROWD_SAMPLE loop_samples[CROWD_LOOP_RECORDS];
  CROWD_SAMPLE* high_murmur_large;
  CROWD_SAMPLE* low_murmur_large;
  CROWD_SAMPLE* high_murmur_small;
  CROWD_SAMPLE* low_murmur_small;
  CROWD_SAMPLE* cheer_loop_small;
  CROWD_SAMPLE* cheer_loop_large;
  CROWD_SAMPLE* cheer_large;
  CROWD_SAMPLE* cheer_small;
  CROWD_SAMPLE* big_cheer_large;
  CROWD_SAMPLE* big_cheer_small;
  CROWD_SAMPLE* applause_large;
  CROWD_SAMPLE* applause_small;
  CROWD_CHANNEL* snapshot;
  CROWD_CHANNEL channels[CROWD_CHANNEL_COUNT];
  CROWD_CHANNEL* background;
  CROWD_CHANNEL* previous_background;
  CROWD_CHANNEL* chant;
  CROWD_CHANNEL* old_chant;
  uint8_t fade_flags;
  int32_t phase_id;
  float chant_interval;
  float last_chant_time;
  uint8_t chant_active;
  uint8_t kick_at_goal;
  uint8_t large_crowd;
  uint8_t possession_changed;
  uint8_t clean_break;

  CROWD();
  CROWD(const CROWD&) = delete;
  CROWD& operator=(const CROWD&) = delete;

  void start_match();
  void unload();
  void update(float total_time);
  void step_fades();
  void take_snapshot();
  void restore_snapshot();
  void apply_volume_setting();

  void play_big_cheer();
  void play_cheer();
  void play_end_of_period_cheer();
  void play_groan();
  void play_boo();
  void hush_for_kick();
  void settle_to_murmur();

  void reset();
  void load_samples();
  void follow_ball();
  int32_t classify_situation();
  void start_chant(float extra_seconds);
  void stop_all();

  // Set by load_samples, cleared by reset and unload.
  static bool is_loaded();

  CROWD_CHANNEL& cheer_channel() { return channels[4]; }
  CROWD_CHANNEL& applause_channel() { return channels[5]; }
  CROWD_CHANNEL& boo_channel() { return channels[6]; }
  CROWD_SAMPLE* high_murmur() const { return large_crowd != 0 ? high_murmur_large : high_murmur_small; }
  CROWD_SAMPLE* low_murmur() const { return large_crowd != 0 ? low_murmur_large : low_murmur_small; }

 private:
  template <class F>
  void for_each_record(F f);
  void derive_levels();
  void switch_background(CROWD_SAMPLE* murmur, bool retire_chant);
  // The level of the first distance row farther from halfway than the ball.
  int32_t row_for_ball() const;
  void cheer_rise();
  bool holder_attacks_deep() const;
  void play_one_shot(CROWD_SAMPLE& sample, int32_t volume);
  void retire_chant();
};

extern CROWD crowd;

// Puts the crowd's operations into the match's audio seam; the other entries are left as they are.
struct MATCH_AUDIO_SEAM;
void crowd_fill_audio_seam(MATCH_AUDIO_SEAM& seam);
