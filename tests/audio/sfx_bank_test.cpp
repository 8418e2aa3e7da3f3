/*
 * Drives the global effect bank through a headless sound device and checks both its state, such as
 * handles and volumes, and the samples that come out. The fixture works in a temporary copy of the
 * effect data and moves the working directory there, because effect names are relative paths.
 * Settings reach the bank through a seam that reads two variables here, so a test assigns a
 * variable first and then starts the match or applies the volume. Sound is judged by advancing the
 * clock with a capture open, then measuring loudness or pitch.
 */
#include "audio/sfx_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/random.h"
#include "core/sound_test_support.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "sample_data/fka_writer.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

int32_t effects_on_setting = 1;
int32_t volume_setting = 114;
// The lambdas read the variables at the moment of the call, so a test can change a setting without
// installing the seam again.
const SFX_SETTINGS_SEAM test_settings = {[] { return effects_on_setting; }, [] { return volume_setting; }};
// The weather is the running match's.
MATCH_OPTIONS_VIEW test_options;
// The match keeps a pointer to the options, so they live at file scope rather than in the test
// that sets them; TearDown clears the pointer.
void set_weather(int32_t weather) {
  test_options.weather_kind = weather;
  match.match_options = &test_options;
}

std::vector<int16_t> decode_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data());
  // A data byte holds two 4-bit codes, so 500 data bytes decode to 1,000 samples.
  std::vector<int16_t> out(static_cast<size_t>(h.data_bytes) * 2);
  decode_adpcm(bytes.data() + ADPCM_HEADER_BYTES, out.data(), static_cast<int32_t>(out.size()));
  return out;
}

// Squares are summed in double, since a single 16-bit square can already reach about 1.07 billion.
// An empty capture gives 0.0, the same result as silence.
double rms(const std::vector<int16_t>& s) {
  double sum = 0.0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

class EffectBank : public SOUND_FIXTURE {
 protected:
  // The old working directory is saved before the move so that TearDown can go back to it. Seam,
  // weather and random seed are set again for each test because the bank and the match are globals
  // that outlive the fixture.
  void SetUp() override {
    SOUND_FIXTURE::SetUp();
    ASSERT_FALSE(tree.path().empty());
    copy_data_tree(tree.path(), "sfx_data");
    previous = fs::current_path();
    fs::current_path(tree.path());
    effects_on_setting = 1;
    volume_setting = 114;
    set_weather(0);
    install_sfx_settings_seam(&test_settings);
    random_seed(1);
  }
  // The bank is unloaded first, while this test's settings and folder are still in place; the
  // global pointers to test data are then cleared so that later tests do not inherit them.
  void TearDown() override {
    sfx_bank.unload();
    install_sfx_settings_seam(nullptr);
    match.match_options = nullptr;
    fs::current_path(previous);
  }
  // The weather has to be set before the start, because the start decides from it whether the rain
  // and thunder samples are loaded.
  void start(int32_t weather) {
    set_weather(weather);
    sfx_bank.start_match();
  }
  // Sound heard over the next stretch of clock time.
  std::vector<int16_t> hear(uint32_t ms) {
    capture_begin();
    advance(ms);
    return capture_take();
  }
  // An empty or refused slot has a negative handle, which is tested first so that it is not passed
  // to the sound library as a slot number.
  static bool playing(int32_t slot) {
    const int32_t h = sfx_bank.sample(slot).handle;
    return h >= 0 && is_sample_playing(h) != 0;
  }
  static void stop_all() {
    for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) {
      if (sfx_bank.sample(slot).handle >= 0) stop_sample(sfx_bank.sample(slot).handle);
    }
  }
  TEMP_FOLDER tree{"sfx_bank"};
  fs::path previous;
};

}  // namespace


TEST(EffectVolumes, SettingGivesEffectWhistleAndRainVolumes) {
  struct CASE {
    int32_t setting, effects, whistle, rain;
  };
  // The expected whistle and rain volumes are 65 and 80 percent of the setting with the fraction
  // dropped: 114 gives 74.1 and 91.2, so 74 and 91. At 127 they are 82 and 101, which are shares
  // of 127, while the effects volume itself stops at 126. Settings below the range end at 1, not
  // at silence.
  const CASE cases[] = {{114, 114, 74, 91}, {0, 1, 1, 1}, {127, 126, 82, 101}, {-40, 1, 1, 1}, {1000, 126, 82, 101}};
  for (const CASE& c : cases) {
    volume_setting = c.setting;
    install_sfx_settings_seam(&test_settings);
    // No match is started here, so the bank's own weather field is set by hand.
    sfx_bank.weather = 2;
    sfx_bank.apply_volume_setting();
    EXPECT_EQ(sfx_bank.effects_volume, c.effects) << c.setting;
    EXPECT_EQ(sfx_bank.whistle_volume, c.whistle) << c.setting;
    EXPECT_EQ(sfx_bank.rain_volume, c.rain) << c.setting;
  }
  install_sfx_settings_seam(nullptr);
}

// The bank is a global: a draw in its construction would shift the program's sequence by link order.
TEST(EffectBankConstruction, DrawsNothingFromTheRandomSequence) {
  random_seed(1);
  const SFX_BANK bank;
  // 41 is the first number drawn after seeding with 1. A draw in the constructor would use it up,
  // and this check would then see the second number.
  EXPECT_EQ(random_int(), 41);
  EXPECT_EQ(bank.last_thunder_time, 20.0f);
}

// A volume is kept from 1 to 126 by both set_volume and reset, so 0 becomes 1 and 200 becomes 126.
// Loading a record whose name is empty leaves it without a handle.
TEST(EffectRecord, NamesAndVolumesStayWithinTheRecord) {
  SFX_SAMPLE s;
  EXPECT_EQ(s.get_handle(), SFX_NO_HANDLE);
  EXPECT_EQ(s.voice, -1);
  EXPECT_EQ(s.volume, 1);
  s.set_name("kick04");
  EXPECT_STREQ(s.name, "sfx_data\\kick04");
  s.set_volume(0);
  EXPECT_EQ(s.volume, 1);
  s.set_volume(200);
  EXPECT_EQ(s.volume, 126);
  s.reset(127);
  EXPECT_EQ(s.volume, 126);
  EXPECT_STREQ(s.name, "");
  // A name that would not fit is refused whole rather than cut into another file's name.
  s.set_name(std::string(200, 'a').c_str());
  EXPECT_STREQ(s.name, "");
  EXPECT_EQ(s.get_handle(), SFX_NO_HANDLE);
  s.load();
  EXPECT_EQ(s.get_handle(), SFX_NO_HANDLE);
}

TEST(EffectDecisions, DecisionTypesChooseTheirWhistle) {
  struct CASE {
    int32_t type, next_phase, slot;
  };
  // A slot of -1 means that no whistle is blown, which is also the answer for types outside the
  // table such as -1 and 300. Type 9 is listed twice because its slot depends on the next phase:
  // 49 gives 42, while 12 gives 45.
  const CASE cases[] = {{0, 0, 42},  {3, 0, 42},  {4, 0, -1},  {5, 0, -1},  {6, 0, -1},  {7, 0, 45},
                        {8, 0, 45},  {9, 49, 42}, {9, 12, 45}, {10, 0, -1}, {11, 0, 45}, {12, 0, 45},
                        {13, 0, 44}, {14, 0, 43}, {15, 0, 43}, {16, 0, 45}, {25, 0, 45}, {26, 0, -1},
                        {27, 0, 48}, {28, 0, 49}, {29, 0, -1}, {-1, 0, -1}, {300, 0, -1}};
  for (const CASE& c : cases) EXPECT_EQ(sfx_whistle_slot(c.type, c.next_phase), c.slot) << c.type;
}

TEST_F(EffectBank, DryMatchLoadsEveryNamedEffectButNoWeather) {
  start(0);
  ASSERT_TRUE(SFX_BANK::is_loaded());
  std::set<int32_t> handles;
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) {
    const SFX_SAMPLE& s = sfx_bank.sample(slot);
    // Slots without an effect name are the ones that stand for a family or are unused, and the
    // slots from the rain onwards are weather; neither kind may hold a sample in a dry match.
    const bool named = std::string(sfx_slot_effect_name(slot)).size() > 0 && slot < SFX_RAIN_SLOT;
    EXPECT_EQ(s.handle >= 0, named) << slot;
    if (!named) continue;
    handles.insert(s.handle);
    EXPECT_EQ(std::string(s.name), std::string("sfx_data\\") + sfx_slot_effect_name(slot));
    EXPECT_GT(s.data_size, 0) << slot;
  }
  EXPECT_EQ(handles.size(), 45u);  // the full-time whistle twice, in slots of its own
  EXPECT_EQ(sfx_bank.sample(56).handle, SFX_NO_HANDLE);
  // The rain calls have nothing to act on.
  sfx_bank.pause_rain();
  sfx_bank.resume_rain();
  // Two minutes of ticks at 60 a second go well past the thirty seconds after which a storm would
  // begin to thunder.
  for (int32_t tick = 0; tick < 60 * 120; ++tick) sfx_bank.update_weather(tick / 60.0f);
  EXPECT_EQ(rms(hear(100)), 0.0);
}

TEST_F(EffectBank, EffectPlaysOnceEvenWhenAskedTwice) {
  start(0);
  sfx_bank.play_effect(6);
  const std::vector<int16_t> once = hear(400);
  EXPECT_GT(rms(once), 100.0);
  EXPECT_EQ(sfx_bank.sample(6).volume, 114);
  sfx_bank.play_effect(6);
  sfx_bank.play_effect(6);
  // The captures are compared sample for sample. A second voice laid over the first would be
  // louder, and a late restart would shift the sound, so either would fail here.
  EXPECT_EQ(hear(400), once);
}

TEST_F(EffectBank, FamilySlotsPlayOneOfTheirMembers) {
  start(0);
  struct FAMILY {
    int32_t slot, first, last;
  };
  // A family slot such as 8 has no sound of its own: playing it draws one of the slots 9 to 13,
  // and it is the drawn slot that plays.
  for (const FAMILY f : {FAMILY{8, 9, 13}, FAMILY{14, 15, 19}, FAMILY{20, 21, 25}, FAMILY{26, 27, 39}}) {
    std::set<int32_t> heard;
    // Eighty draws leave room for even the largest family, 27 to 39 with 13 members, to be heard
    // in full. The fixed seed makes the draws the same on each run.
    for (int i = 0; i < 80; ++i) {
      sfx_bank.play_effect(f.slot);
      int32_t count = 0;
      for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) {
        if (!playing(slot)) continue;
        ++count;
        EXPECT_GE(slot, f.first);
        EXPECT_LE(slot, f.last);
        heard.insert(slot);
      }
      EXPECT_EQ(count, 1);
      // Without this stop the previous member could still be playing, and the count of one would
      // fail on the next round.
      stop_all();
    }
    EXPECT_EQ(heard.size(), static_cast<size_t>(f.last - f.first + 1)) << f.slot;
  }
}

TEST_F(EffectBank, ScaledPlayTakesTheLowByteOfTheLevel) {
  start(0);
  struct CASE {
    int32_t level;
    uint8_t volume;
  };
  // The volume is the effects volume times the low byte of the level over 126, then kept from 1 to
  // 126. Level 63 gives 114 * 63 / 126 = 57, and 256 + 63 gives the same because its low byte is
  // 63. Level -1 has the low byte 255, which gives 230 and is cut to 126.
  for (const CASE c : {CASE{63, 57}, CASE{0, 1}, CASE{255, 126}, CASE{126, 114}, CASE{256 + 63, 57}, CASE{-1, 126}}) {
    sfx_bank.play_effect_scaled(1, c.level);
    EXPECT_EQ(sfx_bank.sample(1).volume, c.volume) << c.level;
    EXPECT_TRUE(playing(1));
    stop_all();
  }
  // The families are not drawn on a scaled play, and slots outside the table are ignored.
  sfx_bank.play_effect_scaled(26, 126);
  sfx_bank.play_effect_scaled(-5, 126);
  sfx_bank.play_effect_scaled(56, 126);
  sfx_bank.play_effect(56);
  sfx_bank.play_effect(-1);
  EXPECT_EQ(rms(hear(200)), 0.0);
}

TEST_F(EffectBank, DecisionWhistleSoundsLikeARefereesWhistle) {
  start(0);
  sfx_bank.play_decision_whistle(9, SFX_TRY_PHASE);
  EXPECT_TRUE(playing(42));
  // The whistle plays at its own volume, 74, and not at the effects volume of 114.
  EXPECT_EQ(sfx_bank.sample(42).volume, 74);
  const std::vector<int16_t> heard = hear(300);
  // The pitch is measured over the first 4,000 samples, which fit in the 300 ms captured: about
  // 6,600 samples at 22,050 a second.
  const double hz = crossings_per_second(heard, 0, 4000);
  EXPECT_GT(hz, 2500.0);
  EXPECT_LT(hz, 3500.0);
  stop_all();
  sfx_bank.play_decision_whistle(9, 12);
  EXPECT_TRUE(playing(45));
  EXPECT_FALSE(playing(42));
  stop_all();
  sfx_bank.play_decision_whistle(26, 0);
  EXPECT_EQ(rms(hear(200)), 0.0);
}

TEST_F(EffectBank, EffectsOffLoadsAndPlaysNothing) {
  // The setting is cleared before the start, since it is the start that must then load nothing.
  // Weather 3 is used so that the rain and thunder are covered as well.
  effects_on_setting = 0;
  start(3);
  EXPECT_FALSE(SFX_BANK::is_loaded());
  sfx_bank.play_effect(6);
  sfx_bank.play_decision_whistle(0, 0);
  for (int32_t tick = 0; tick < 60 * 60; ++tick) sfx_bank.update_weather(tick / 60.0f);
  EXPECT_EQ(rms(hear(200)), 0.0);
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) EXPECT_EQ(sfx_bank.sample(slot).handle, SFX_NO_HANDLE);
}

TEST_F(EffectBank, RainRisesOneStepATickFromTwoSecondsAndNeverThunders) {
  start(2);
  // This is a reference into the bank, so the later checks see the volume as the updates change
  // it.
  const SFX_SAMPLE& rain = sfx_bank.sample(SFX_RAIN_SLOT);
  ASSERT_GE(rain.handle, 0);
  EXPECT_TRUE(playing(SFX_RAIN_SLOT));
  EXPECT_EQ(rain.volume, 1);
  EXPECT_EQ(sfx_bank.rain_volume, 91);
  for (int32_t k = 52; k <= 55; ++k) EXPECT_EQ(sfx_bank.sample(k).handle, SFX_NO_HANDLE);
  sfx_bank.update_weather(1.9f);
  EXPECT_EQ(rain.volume, 1);
  // The rain starts at volume 1 and gains one step a tick from 2.0 seconds: 89 ticks bring it to
  // 90, the next to 91, and there it stays because 91 is the rain volume for the setting 114.
  for (int32_t tick = 0; tick < 89; ++tick) sfx_bank.update_weather(2.0f + tick / 60.0f);
  EXPECT_EQ(rain.volume, 90);
  sfx_bank.update_weather(4.0f);
  EXPECT_EQ(rain.volume, 91);
  sfx_bank.update_weather(4.1f);
  EXPECT_EQ(rain.volume, 91);
  EXPECT_GT(rms(hear(500)), 100.0);
}

TEST_F(EffectBank, PauseStopsTheRainAndResumeRestartsItAtTheNewVolume) {
  start(2);
  sfx_bank.pause_rain();
  EXPECT_FALSE(playing(SFX_RAIN_SLOT));
  EXPECT_EQ(rms(hear(200)), 0.0);
  volume_setting = 50;
  sfx_bank.apply_volume_setting();
  // The resume starts the loop directly at the new rain volume, four fifths of 50, without
  // climbing from 1 again.
  sfx_bank.resume_rain();
  EXPECT_TRUE(playing(SFX_RAIN_SLOT));
  EXPECT_EQ(sfx_bank.sample(SFX_RAIN_SLOT).volume, 40);
  // A resume while it plays restarts the loop rather than laying a second one over it.
  const std::vector<int16_t> single = hear(300);
  sfx_bank.resume_rain();
  sfx_bank.resume_rain();
  const std::vector<int16_t> restarted = hear(300);
  // Two equal loops laid over each other would be about 1.4 times as loud, or twice as loud when
  // in step, so a limit of 1.3 tells one loop from two.
  EXPECT_LT(rms(restarted), rms(single) * 1.3);
}

TEST_F(EffectBank, RainLoweredUnderAPlayingLoopStepsDownToIt) {
  start(2);
  for (int32_t tick = 0; tick < 200; ++tick) sfx_bank.update_weather(2.0f + tick / 60.0f);
  EXPECT_EQ(sfx_bank.sample(SFX_RAIN_SLOT).volume, 91);
  volume_setting = 20;
  sfx_bank.apply_volume_setting();
  // Applying the setting only moves the target, here to 16; the updates then walk the volume from
  // 91 down to it in 75 steps, well within the 200 ticks given.
  for (int32_t tick = 0; tick < 200; ++tick) sfx_bank.update_weather(6.0f + tick / 60.0f);
  EXPECT_EQ(sfx_bank.sample(SFX_RAIN_SLOT).volume, 16);
}

TEST_F(EffectBank, ThunderWaitsThirtySecondsThenClapsAtItsIntervals) {
  start(3);
  for (int32_t k = 52; k <= 55; ++k) ASSERT_GE(sfx_bank.sample(k).handle, 0);
  auto thundering = [] {
    for (int32_t k = 52; k <= 55; ++k) {
      if (playing(k)) return true;
    }
    return false;
  };
  float t = 0.0f;
  for (; t < 30.0f; t += 1.0f / 60.0f) {
    sfx_bank.update_weather(t);
    ASSERT_FALSE(thundering()) << t;
  }
  int claps = 0;
  // A negative time means that no clap has come yet, so the first clap has no interval to check.
  float last = -1.0f;
  for (; t < 400.0f; t += 1.0f / 60.0f) {
    const float before = sfx_bank.last_thunder_time;
    sfx_bank.update_weather(t);
    // A clap is recognised by the bank recording a new thunder time; ticks that leave the time
    // alone are skipped.
    if (sfx_bank.last_thunder_time == before) continue;
    ++claps;
    EXPECT_TRUE(thundering());
    if (last >= 0.0f) {
      EXPECT_GT(t - last, 10.0f);
      EXPECT_LT(t - last, 55.1f);
    }
    last = t;
    // The clap is silenced at once so that the next check for thunder can be met only by a newly
    // started sample.
    stop_all();
  }
  EXPECT_GE(claps, 400 / 56);
}

TEST_F(EffectBank, UnloadFreesEverySlotAndAStartOverALoadedBankReusesThem) {
  start(3);
  const int32_t first_kick = sfx_bank.sample(6).handle;
  start(3);  // never ended: its slots come back first
  // The kick gets the same handle only if the first load's sound slots were freed before the
  // second load took its own; slots still held would push it to another number.
  EXPECT_EQ(sfx_bank.sample(6).handle, first_kick);
  sfx_bank.unload();
  EXPECT_FALSE(SFX_BANK::is_loaded());
  for (int32_t slot = 0; slot < SFX_SLOT_COUNT; ++slot) {
    EXPECT_EQ(sfx_bank.sample(slot).handle, SFX_NO_HANDLE);
    EXPECT_EQ(sfx_bank.sample(slot).volume, 1);
  }
  // The old handle is used to look into the sound library itself, since the bank has already
  // forgotten it.
  EXPECT_EQ(sample_slot(first_kick).voices[0], nullptr);
  sfx_bank.play_effect(6);
  EXPECT_EQ(rms(hear(200)), 0.0);
}

TEST_F(EffectBank, MissingCompressedFileFallsBackToTheWaveOrLeavesTheSlotEmpty) {
  fs::remove(tree.path() / "sfx_data" / "kick04.FKA");
  fs::remove(tree.path() / "sfx_data" / "catch05.FKA");
  // Slot 4 loses its compressed file but gets a wave file of the same name, while slot 6 loses its
  // file and gets nothing in return.
  write_file_bytes(tree.path() / "sfx_data" / "catch05.WAV", wav_pcm16_mono_bytes(sine(200.0, 8000.0, 4000)));
  start(0);
  EXPECT_EQ(sfx_bank.sample(6).handle, SFX_NO_HANDLE);
  EXPECT_GE(sfx_bank.sample(4).handle, 0);
  // The size comes from a compressed file's header, so a slot filled from a wave file has a handle
  // but a size of 0.
  EXPECT_EQ(sfx_bank.sample(4).data_size, 0);
  sfx_bank.play_effect(6);
  EXPECT_EQ(rms(hear(200)), 0.0);
  sfx_bank.play_effect(4);
  EXPECT_GT(rms(hear(200)), 100.0);
}

TEST_F(EffectBank, CompressedFileShorterThanItsHeaderSaysIsRefusedAndSkipped) {
  std::vector<uint8_t> cut = fka_mono_bytes(sine(300.0, 8000.0, 4000), 22050);
  // The header still claims 2,000 data bytes for the 4,000 samples, but 10 are left.
  cut.resize(ADPCM_HEADER_BYTES + 10);
  write_file_bytes(tree.path() / "sfx_data" / "kick06.FKA", cut);
  testing::internal::CaptureStderr();
  start(0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("refused, left silent: sfx_data\\kick06.FKA\n"), std::string::npos) << said;
  EXPECT_LT(sfx_bank.sample(7).handle, 0);
  sfx_bank.play_effect(7);
  EXPECT_EQ(rms(hear(200)), 0.0);
  sfx_bank.unload();
  // A refused slot may hold a negative value other than SFX_NO_HANDLE, so the load is checked with
  // "less than zero" and the exact value only after the unload.
  EXPECT_EQ(sfx_bank.sample(7).handle, SFX_NO_HANDLE);
}

// A file cut inside its header, or one whose header claims more than it holds, is refused before
// a header field is read past the end; so is a whole file whose sound the mixer could not make (no
// rate, no data), at load rather than when the effect first plays in a match. The log line names
// the file and why.
TEST_F(EffectBank, CompressedFileCutInsideItsHeaderIsRefusedNamingTheFile) {
  const std::vector<uint8_t> whole = fka_mono_bytes(sine(300.0, 8000.0, 4000), 22050);
  const int32_t claimed = static_cast<int32_t>(whole.size()) - ADPCM_HEADER_BYTES;
  auto cut = [&](size_t bytes) { return std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(bytes)); };
  std::vector<uint8_t> no_rate = whole;
  // Bytes 4 and 5 of the header hold the sample rate, and bytes 0 to 3 the data size.
  no_rate[4] = no_rate[5] = 0;
  std::vector<uint8_t> no_data = cut(ADPCM_HEADER_BYTES);
  no_data[0] = no_data[1] = no_data[2] = no_data[3] = 0;
  const std::string unplayable = "sample rate, layout or size the mixer does not play";
  struct CASE {
    std::vector<uint8_t> bytes;
    int32_t data_size;  // the file's first word, when it has one
    std::string why;
  };
  // The size is kept even from a refused file, provided that its first four bytes are there: a cut
  // at 5 or 7 bytes still gives the claimed size, a cut at 0 gives 0.
  const CASE cases[] = {
      {cut(0), 0, "sample shorter than its header"},
      {cut(5), claimed, "sample shorter than its header"},
      {cut(7), claimed, "sample shorter than its header"},
      {cut(ADPCM_HEADER_BYTES + 10), claimed, "sample header claims more data than the block holds"},
      {no_rate, claimed, unplayable},
      {no_data, 0, unplayable},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.why + " " + std::to_string(c.bytes.size()));
    write_file_bytes(tree.path() / "sfx_data" / "kick06.FKA", c.bytes);
    SFX_SAMPLE s;
    s.set_name("kick06");
    testing::internal::CaptureStderr();
    s.load();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(s.handle, 0);
    EXPECT_EQ(s.data_size, c.data_size);
    EXPECT_NE(said.find("sfx_data\\kick06.FKA: " + c.why + " (" + std::to_string(c.bytes.size()) + " bytes)\n"),
              std::string::npos)
        << said;
  }
}

TEST_F(EffectBank, MatchAudioSeamDrivesTheBankAndTheWhistleReadsThePendingDecisionsNextPhase) {
  MATCH_AUDIO_SEAM seam = audio_seam();
  sfx_fill_audio_seam(seam);
  // The seam is installed by address, so this local must stay alive until the last line of the
  // test takes it out again.
  install_audio_seam(&seam);
  set_weather(2);
  audio_seam().sfx_start_match();
  EXPECT_TRUE(SFX_BANK::is_loaded());
  EXPECT_TRUE(playing(SFX_RAIN_SLOT));
  audio_seam().sfx_update_weather(3.0f);
  // One update past the two-second mark raises the rain by one step, from 1 to 2.
  EXPECT_EQ(sfx_bank.sample(SFX_RAIN_SLOT).volume, 2);
  // The seam reads the next phase from a phase object, so the test needs a concrete one that
  // carries a number and does nothing else.
  struct STILL_PHASE : MATCH_PHASE {
    using MATCH_PHASE::MATCH_PHASE;
    void enter() override {}
    void update() override {}
    void late_update() override {}
    MATCH_PHASE* next() override { return this; }
  } try_phase(SFX_TRY_PHASE);
  match.decision.live.next_phase = &try_phase;
  audio_seam().sfx_play_decision_whistle(9);
  EXPECT_TRUE(playing(42));
  stop_all();
  // With no next phase, decision type 9 falls back to slot 45. This also drops the pointer to the
  // local phase before it goes out of scope.
  match.decision.live.next_phase = nullptr;
  audio_seam().sfx_play_decision_whistle(9);
  EXPECT_TRUE(playing(45));
  audio_seam().sfx_unload();
  EXPECT_FALSE(SFX_BANK::is_loaded());
  install_audio_seam(nullptr);
}

TEST(EffectSamples, GeneratedEffectsSoundLikeWhatTheyName) {
  const fs::path folder = fs::path(TRYZONE_DATA_DIR) / "sfx_data";
  struct CASE {
    const char* name;
    double low_hz, high_hz;
    size_t from = 0;  // thunder's crack comes first; its rumble is measured after it
  };
  const CASE cases[] = {{"whistle_stopage_1", 2500, 3500}, {"whistle_full_time_1", 2500, 3500},
                        {"ball_land05", 0, 600},           {"kick04", 0, 600},
                        {"tackle_impact07", 0, 600},       {"grunt22", 50, 1200},
                        {"thunder2r", 0, 300, 11025},             {"rain_med", 600, 6000}};
  for (const CASE& c : cases) {
    const std::vector<int16_t> s = decode_file(folder / (std::string(c.name) + ".FKA"));
    ASSERT_GT(s.size(), 1000u) << c.name;
    // 66,150 samples are three seconds at 22,050 a second.
    EXPECT_LT(s.size(), 22050u * 3) << c.name;
    EXPECT_GT(rms(s), 300.0) << c.name;
    // The window is up to 4,000 samples long and is cut at the end of the sound. For the thunder
    // it starts at sample 11,025, half a second in.
    const double hz = crossings_per_second(s, c.from, std::min<size_t>(s.size(), c.from + 4000));
    EXPECT_GE(hz, c.low_hz) << c.name;
    EXPECT_LE(hz, c.high_hz) << c.name;
  }
}
