// The match's sound in a running match: the seam install_match_audio installs, the front end's
// settings behind it, the ball's bounces and post strikes heard through the mixer, and the pause.
#include "audio/match_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animation/anim_table.h"
#include "animation/skeleton_model_seam.h"
#include "audio/commentary_speaker.h"
#include "audio/crowd.h"
#include "audio/sfx_bank.h"
#include "core/sound_test_support.h"
#include "front_end/game_settings.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "presentation/model_loader.h"

namespace fs = std::filesystem;
using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

// The tests never wait on real time: each frame moves the headless clock by this much and then
// steps the match once, so sixty frames are 0.96 s.
constexpr uint32_t STEP_MS = 16;

// Gives an effect's own samples, to compare with what the mixer put out. Each data byte holds two
// four-bit codes, hence twice as many samples as bytes. A file that is absent or shorter than its
// header gives an empty vector, which the caller has to check.
std::vector<int16_t> decode_effect(const char* name) {
  std::ifstream in(fs::path(TRYZONE_DATA_DIR) / "sfx_data" / (std::string(name) + ".FKA"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < static_cast<size_t>(ADPCM_HEADER_BYTES)) return {};
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data());
  std::vector<int16_t> out(static_cast<size_t>(h.data_bytes) * 2);
  decode_adpcm(bytes.data() + ADPCM_HEADER_BYTES, out.data(), static_cast<int32_t>(out.size()));
  return out;
}

// Turns a volume into a linear factor. The table is in hundredths of a decibel, so dividing by
// 2000 covers both the hundredths and the 20 of the amplitude formula: an entry of -600 gives
// about 0.5.
double gain_of(int32_t volume) { return std::pow(10.0, sound_volume_table(volume) / 2000.0); }

// An empty vector passes too, so a caller must also check that something was captured.
bool all_zero(const std::vector<int16_t>& s) {
  for (int16_t v : s) {
    if (v != 0) return false;
  }
  return true;
}

// The handle is tested first because a slot with nothing loaded holds a negative one, which must
// not reach the mixer.
bool slot_playing(int32_t slot) {
  const int32_t h = sfx_bank.sample(slot).handle;
  return h >= 0 && is_sample_playing(h) != 0;
}

// The level a voice of a slot plays at, in hundredths of a decibel.
int32_t voice_volume(int32_t handle, int32_t voice) {
  int32_t value = 1;
  if (handle < 0 || voice < 0 || voice >= SAMPLE_VOICES || sample_slot(handle).voices[voice] == nullptr) return value;
  sample_slot(handle).voices[voice]->get_volume(&value);
  return value;
}

// Runs a whole match without a window. SetUp loads the data and installs the seams, the test calls
// start once its settings are in place, and frame or run_to moves the match on. TearDown ends a
// match still running and takes the seams out again.
class MatchAudio : public SOUND_FIXTURE {
 protected:
  void SetUp() override {
    SOUND_FIXTURE::SetUp();
    previous = fs::current_path();
    // Read only: the squads, the texts and the samples.
    fs::current_path(TRYZONE_DATA_DIR);
    // A fatal failure here skips the test body, but TearDown still runs and puts the working
    // directory back.
    ASSERT_NE(load_team_squad(3, 0), nullptr);
    ASSERT_NE(load_team_squad(1, 1), nullptr);
    // The clips and the gait table, as the game loads them before any match: the officials run.
    static bool clips_loaded = false;
    if (!clips_loaded) {
      install_bone_offset_reader(read_model_bone_offsets);
      anim_table_load();
      clips_loaded = true;
    }
    install_game_audio_settings();
    // The settings are global and TearDown leaves them alone, so volumes and switches changed by
    // one test are put back here for the next.
    set_default_audio_settings(game_settings);
    install_match_audio();
  }
  void TearDown() override {
    // A test may have ended its match already or never started one, so the phase is checked first.
    // The match must end before its state is overwritten below.
    if (match.current_phase != nullptr) end_match();
    match = MATCH();
    install_audio_seam(nullptr);
    install_sfx_settings_seam(nullptr);
    install_crowd_seam(nullptr);
    fs::current_path(previous);
  }
  void start(int32_t weather) {
    options.weather_kind = weather;
    start_match(record, &options);
  }
  static void frame() {
    platform::headless_clock::advance(STEP_MS);
    step_match();
  }
  // Stops at the first frame at or past the time. Match time stands still during a pause, so
  // calling this on a paused match would loop forever.
  static void run_to(float total_time) {
    while (match.get_total_time() < total_time) frame();
  }

  MATCH_OPTIONS_VIEW options;
  int32_t record[MATCH_RECORD_WORD_COUNT] = {};
  fs::path previous;
};

// The rows run in order on one match and build on each other: the rain is paused before it is
// resumed, the snapshot taken before it is restored, and the volumes set midway are the ones later
// rows expect.
TEST_F(MatchAudio, EveryPlayPauseAndReactionEntryReachesItsOperation) {
  start(2);
  run_to(1.5f);
  struct ROW {
    const char* entry;
    // Plain function pointers, so the lambdas capture nothing and work on the globals alone.
    void (*call)();
    bool (*reached)();
  };
  const ROW rows[] = {
      {"sfx_play_effect", [] { audio_seam().sfx_play_effect(6); }, [] { return slot_playing(6); }},
      {"sfx_play_effect_scaled", [] { audio_seam().sfx_play_effect_scaled(1, 63); },
       [] { return slot_playing(1) && sfx_bank.sample(1).volume == 57; }},
      {"sfx_pause_rain", [] { audio_seam().sfx_pause_rain(); }, [] { return !slot_playing(SFX_RAIN_SLOT); }},
      {"sfx_apply_volume_setting",
       [] {
         // The resume row further down expects the rain at the 46 that this setting gives.
         game_settings.sfx_volume = 57;
         audio_seam().sfx_apply_volume_setting();
       },
       [] { return sfx_bank.effects_volume == 57 && sfx_bank.rain_volume == 46; }},
      {"sfx_resume_rain", [] { audio_seam().sfx_resume_rain(); },
       [] { return slot_playing(SFX_RAIN_SLOT) && sfx_bank.sample(SFX_RAIN_SLOT).volume == 46; }},
      {"crowd_take_snapshot", [] { audio_seam().crowd_take_snapshot(); },
       [] { return crowd.snapshot_state == 1 && !crowd.background->is_playing(); }},
      {"crowd_restore_snapshot", [] { audio_seam().crowd_restore_snapshot(); },
       [] { return crowd.snapshot_state == 2 && crowd.background->is_playing(); }},
      {"crowd_apply_volume_setting",
       [] {
         // The reactions below follow from this setting: their targets 52 and 46 are crowd levels
         // belonging to a volume of 57.
         game_settings.crowd_volume = 57;
         audio_seam().crowd_apply_volume_setting();
       },
       [] { return crowd.levels[0] == 57 && crowd.levels[1] == 42; }},
      // The resumed snapshot restarts every loaded loop, silent ones too: the reactions show in
      // where their loops head.
      {"crowd_play_boo", [] { audio_seam().crowd_play_boo(); },
       [] { return crowd.boo_channel().is_playing() && crowd.boo_channel().target == 52; }},
      {"crowd_play_end_of_period_cheer", [] { audio_seam().crowd_play_end_of_period_cheer(); },
       [] { return crowd.applause_channel().target == 46 && is_sample_playing(crowd.cheer_large->handle) != 0; }},
      {"crowd_hush_for_kick", [] { audio_seam().crowd_hush_for_kick(); },
       [] { return crowd.background->sample == crowd.low_murmur_large; }},
      {"crowd_settle_to_murmur", [] { audio_seam().crowd_settle_to_murmur(); },
       [] { return crowd.background->sample == crowd.high_murmur_large; }},
  };
  for (const ROW& row : rows) {
    // Checked before the call as well, so that a condition which already held cannot pass for the
    // call's work.
    EXPECT_FALSE(row.reached()) << row.entry << " before the call";
    row.call();
    EXPECT_TRUE(row.reached()) << row.entry;
  }
}

TEST_F(MatchAudio, FrontEndSettingsGiveTheBankTheCrowdAndTheCommentaryTheirVolumesAndSwitches) {
  // The front end's settings seam brings the audio settings with it.
  install_sfx_settings_seam(nullptr);
  // With the fixture's seams removed, the volumes can only arrive through the one installed below.
  install_crowd_seam(nullptr);
  install_commentary_settings_seam(nullptr);
  install_game_settings_seam();
  game_settings.sfx_volume = 57;
  game_settings.crowd_volume = 57;
  game_settings.commentary_volume = 57;
  start(2);
  EXPECT_EQ(speaker.bank_loaded, 1);
  EXPECT_EQ(speaker.commentary_volume, 57);
  EXPECT_EQ(sfx_bank.effects_volume, 57);
  EXPECT_EQ(sfx_bank.whistle_volume, 37);
  EXPECT_EQ(sfx_bank.rain_volume, 46);
  const uint8_t levels[CROWD_LEVEL_COUNT] = {57, 42, 37, 52, 46, 57, 44, 46, 48, 50, 54, 55, 57};
  for (int32_t k = 0; k < CROWD_LEVEL_COUNT; ++k) EXPECT_EQ(crowd.levels[k], levels[k]) << "level " << k;
  end_match();

  game_settings.sfx_on = 0;
  game_settings.crowd_on = 0;
  game_settings.commentary_on = 0;
  start(3);
  EXPECT_FALSE(SFX_BANK::is_loaded());
  EXPECT_FALSE(CROWD::is_loaded());
  EXPECT_EQ(speaker.bank_loaded, 0);
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) EXPECT_EQ(sfx_bank.sample(slot).handle, SFX_NO_HANDLE) << slot;
  for (int32_t slot = 0; slot < SAMPLE_SLOTS; ++slot) {
    EXPECT_EQ(sample_slot(slot).compressed, nullptr) << slot;
    EXPECT_EQ(sample_slot(slot).voices[0], nullptr) << slot;
  }
}

// Only the effects sound: the crowd is off and the weather dry.
class BallEffectsInTheMatch : public MatchAudio {
 protected:
  void SetUp() override {
    MatchAudio::SetUp();
    // Has to come after the base SetUp, which resets the settings, and before the match starts.
    game_settings.crowd_on = 0;
    start(0);
    frame();
  }
};

TEST_F(BallEffectsInTheMatch, TheFirstBounceOfADropSoundsAtItsLevelAndASecondBounceOverItAddsNothing) {
  ball.place_for_restart(VECTOR_3D(0.0f, 3.0f, 0.0f));
  ASSERT_EQ(ball.sample_kinds[ball.sample_start], FLIGHT_EVENT_GROUND);
  const float rebound = ball.samples[ball.sample_start].velocity.y;
  ASSERT_GT(rebound, 1.0f);
  // A rebound of 7.5 m/s gives 65 + 31 = 96, and one of 15 m/s gives 127. The next line scales
  // this by the effects volume over 126, so 96 at a volume of 57 becomes 43.
  const int32_t level = static_cast<int32_t>(65.0f + 62.0f * rebound / 15.0f);
  const uint8_t volume = clamp_sfx_volume((level & 0xFF) * sfx_bank.effects_volume / 126);

  // Frame by frame, each frame's sound kept, until the bounce is heard.
  int frames = 0;
  while (!slot_playing(1) && frames < 120) {
    platform::headless_clock::advance(STEP_MS);
    // Begun anew each frame, so the capture kept at the end opens with the frame of the bounce and
    // lines up with the decoded effect sample by sample.
    capture_begin();
    step_match();
    ++frames;
  }
  ASSERT_TRUE(slot_playing(1)) << "no bounce heard";
  EXPECT_EQ(sfx_bank.sample(1).volume, volume);
  const int32_t handle = sfx_bank.sample(1).handle;

  // A second bounce while the first still sounds.
  frame();
  ball.place_for_restart(VECTOR_3D(0.0f, 0.5f, 0.0f));
  // From half a metre at 6 m/s downwards the ball lands in under a tenth of a second, well within
  // the 18 frames (288 ms) that follow.
  ball.launch_with_velocity(VECTOR_3D(0.0f, -6.0f, 0.0f), 0.0f, 0, 50);
  for (int i = 0; i < 18; ++i) frame();
  EXPECT_TRUE(ball.has_state(BALL_BOUNCED));
  EXPECT_EQ(sample_slot(handle).voices[1], nullptr) << "a second voice was started";
  const std::vector<int16_t> heard = capture_take();

  const std::vector<int16_t> thud = decode_effect("ball_land05");
  ASSERT_GT(thud.size(), 1000u);
  ASSERT_GT(heard.size(), thud.size());
  double cross = 0.0, heard_power = 0.0, thud_power = 0.0;
  // Past the end of the effect t is zero, so any further sound adds only to the heard power and
  // lowers the correlation.
  for (size_t i = 0; i < heard.size(); ++i) {
    const double t = i < thud.size() ? thud[i] : 0.0;
    cross += heard[i] * t;
    heard_power += static_cast<double>(heard[i]) * heard[i];
    thud_power += t * t;
  }
  // The normalised correlation ignores loudness and shows that the effect alone was heard. The
  // next check takes the loudness: cross over the effect's power is the best-fitting gain, 0.5 if
  // each heard sample were half the decoded one.
  EXPECT_GE(cross / std::sqrt(heard_power * thud_power), 0.99);
  EXPECT_NEAR(cross / thud_power, gain_of(volume), 0.02 * gain_of(volume));
}

TEST_F(BallEffectsInTheMatch, AFlightIntoAPostStrikesIt) {
  ball.place_for_restart(VECTOR_3D(46.0f, 5.0f, 2.8f));
  // The goal line is at x = 50, so the 4 m take about 0.4 s, or 25 frames, inside the loop's limit
  // of 60.
  ball.launch_with_velocity(VECTOR_3D(10.0f, 0.0f, 0.0f), 0.0f, 0, 50);
  ASSERT_EQ(ball.sample_kinds[ball.sample_start], FLIGHT_EVENT_GOAL_FRAME);
  for (int frames = 0; frames < 60 && !slot_playing(3); ++frames) frame();
  EXPECT_TRUE(slot_playing(3));
  EXPECT_EQ(sfx_bank.sample(3).volume, sfx_bank.effects_volume);
}

TEST_F(MatchAudio, PauseSilencesEverythingAndResumeRestoresTheMurmurAndTheRain) {
  start(2);
  run_to(2.5f);
  const int32_t murmur = crowd.background->volume;
  ASSERT_EQ(murmur, 85);
  ASSERT_LT(sfx_bank.sample(SFX_RAIN_SLOT).volume, sfx_bank.rain_volume);

  pause_match_with_audio();
  const float paused_at = match.get_total_time();
  capture_begin();
  for (int i = 0; i < 30; ++i) frame();
  const std::vector<int16_t> during = capture_take();
  // Guards the next check, which an empty capture would pass. The 30 frames move the clock by 480
  // ms while the match time must not change.
  EXPECT_GT(during.size(), 10000u);
  EXPECT_TRUE(all_zero(during));
  EXPECT_EQ(match.get_total_time(), paused_at);
  EXPECT_TRUE(match.is_paused());

  resume_match_with_audio();
  EXPECT_FALSE(match.is_paused());
  const CROWD_CHANNEL& background = *crowd.background;
  EXPECT_TRUE(background.is_playing());
  // Reads the level from the voice itself, since the channel's own volume could be right while the
  // voice was left silent.
  EXPECT_EQ(voice_volume(background.handle(), background.voice), sound_volume_table(murmur));
  const SFX_SAMPLE& rain = sfx_bank.sample(SFX_RAIN_SLOT);
  EXPECT_TRUE(slot_playing(SFX_RAIN_SLOT));
  EXPECT_EQ(rain.volume, 91);
  EXPECT_EQ(voice_volume(rain.handle, rain.voice), sound_volume_table(91));
  frame();
  EXPECT_EQ(crowd.snapshot_state, 0);
  EXPECT_EQ(crowd.background->volume, murmur);
  EXPECT_GT(match.get_total_time(), paused_at);
}

}  // namespace
