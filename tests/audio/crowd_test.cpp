/*
 * Runs the global crowd object through match situations: a fixture writes tone files for the
 * sample names, sets up settings, ball, phase and players, and feeds crowd.update from its own
 * clock. start_match takes in the settings and venue and loads the samples, updates turn the ball
 * and phase into channel targets, and the channels fade towards them. Tests read those targets and
 * volumes or capture the headless output. The match, ball and tracker are shared globals, so the
 * fixture sets them before a test and detaches them afterwards.
 */
#include "audio/crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/carrier_tracker.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "core/sound_test_support.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_flow/scoring_phases.h"
#include "match_model/ball.h"
#include "match_model/player.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"
#include "sample_data/fka_writer.h"
#include "support/program_run.h"
#include "test_phase.h"

namespace fs = std::filesystem;
using namespace sound_test_support;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

constexpr float TICK = 1.0f / 60.0f;

int32_t crowd_on_setting = 1;
int32_t volume_setting = 114;
const CROWD_SEAM test_seam = {[] { return crowd_on_setting; }, [] { return volume_setting; }};
// The game mode and the venue come from the running match.
MATCH_OPTIONS_VIEW test_options;
int32_t test_record[MATCH_RECORD_WORD_COUNT] = {};

void set_mode(int32_t mode) { test_options.game_mode = mode; }
void set_venue(int32_t venue) { test_record[MATCH_RECORD_VENUE_WORD] = venue; }
// The tracker's split as a carrier with nobody near has it, or as it is without a carrier.
void see_clean_break(PLAYER* carrier) {
  carrier_tracker.reset();
  carrier_tracker.holder = carrier;
}

double pcm_rms(const std::vector<int16_t>& s) {
  double sum = 0.0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Empty table entries have no file and are passed over. The index gives each file its own pitch,
// 200 Hz and 20 Hz more per index. A failed ASSERT leaves only this function, so SetUp would still
// carry on.
void write_crowd_file(const fs::path& folder, const char* name, int index) {
  if (name[0] == '\0') return;
  const std::vector<uint8_t> bytes = fka_mono_bytes(sine(200.0 + 20.0 * index, 12000.0, 11025), 22050);
  ASSERT_TRUE(write_file_bytes(folder / (std::string(name) + ".FKA"), bytes));
}

class Crowd : public SOUND_FIXTURE {
 protected:
  void SetUp() override {
    SOUND_FIXTURE::SetUp();
    ASSERT_FALSE(tree.path().empty());
    const fs::path folder = tree.path() / "sfx_data";
    fs::create_directories(folder);
    int index = 0;
    for (const char* n : crowd_chant_names) write_crowd_file(folder, n, index++);
    for (const char* n : crowd_one_shot_names) write_crowd_file(folder, n, index++);
    for (const char* n : crowd_loop_names) write_crowd_file(folder, n, index++);
    previous = fs::current_path();
    // Sample names are relative to the working directory, so it must be the tree before a match
    // starts.
    fs::current_path(tree.path());
    crowd_on_setting = 1;
    volume_setting = 114;
    set_mode(4);
    set_venue(2);
    match.match_options = &test_options;
    match.match_record = test_record;
    carrier_tracker.reset();
    install_crowd_seam(&test_seam);
    random_seed(1);
    set_phase(11);
    match.flags = 0;
    ball.holder = ball.previous_holder = nullptr;
    ball.state_flags = 0;
    ball.body.position.x = 0.0f;
    home.team_index = 0;
    home.side = 0;
    away.team_index = 1;
    away.side = 1;
  }
  void TearDown() override {
    crowd.unload();
    install_crowd_seam(nullptr);
    // The phase belongs to the fixture and dies with it, so the global match must not keep the
    // pointer.
    match.current_phase = nullptr;
    match.match_options = nullptr;
    match.match_record = nullptr;
    carrier_tracker.reset();
    ball.holder = ball.previous_holder = nullptr;
    fs::current_path(previous);
  }
  void set_phase(int32_t id) {
    // The assignment destroys the phase that the match still points to, so the pointer must be
    // renewed at once.
    phase = std::make_unique<TEST_PHASE>(id);
    match.current_phase = phase.get();
  }
  // One tick at 60 a second, or as many as cover the seconds.
  void tick() { crowd.update(time += TICK); }
  // Moves the crowd's clock only; the audio output stands still until hear. The tick count is
  // truncated, and run(1.5f) makes 90 ticks.
  void run(float seconds) {
    for (int32_t i = 0; i < static_cast<int32_t>(seconds * 60.0f); ++i) tick();
  }
  void hold_ball(PLAYER& holder, float x) {
    ball.holder = &holder;
    holder.kinematics.position.x = x;
    ball.body.position.x = x;
  }
  std::vector<int16_t> hear(uint32_t ms) {
    capture_begin();
    advance(ms);
    return capture_take();
  }
  static bool loaded(const CROWD_SAMPLE& s) { return s.handle >= 0; }

  TEMP_FOLDER tree{"crowd"};
  fs::path previous;
  std::unique_ptr<TEST_PHASE> phase;
  float time = 0.0f;
  // Static, so their values outlast a test; SetUp therefore sets team and side again each time.
  static PLAYER home, away;
};

PLAYER Crowd::home;
PLAYER Crowd::away;

TEST_F(Crowd, LevelsComeFromTheCrowdVolume) {
  crowd.reset();
  for (uint8_t level : crowd.levels) EXPECT_EQ(level, 1);
  crowd.start_match();
  // Each level is a share of the volume setting with the fraction dropped: three quarters of 114
  // is 85.5, giving 85, and three quarters of 126 is 94.5, giving 94.
  const uint8_t expected[CROWD_LEVEL_COUNT] = {114, 85, 74, 104, 93, 114, 88, 93, 96, 100, 109, 111, 114};
  for (int32_t k = 0; k < CROWD_LEVEL_COUNT; ++k) EXPECT_EQ(crowd.levels[k], expected[k]) << "level " << k;

  volume_setting = 200;  // clamped to 126
  crowd.apply_volume_setting();
  EXPECT_EQ(crowd.levels[0], 126);
  EXPECT_EQ(crowd.levels[1], 94);
}

TEST_F(Crowd, VenueChoosesTheCrowdSizeOfTheLoadedSamples) {
  // Venue 13 has a small crowd and venue 2 a large one. Each pass ends with unload, so the second
  // start cannot pass on handles left by the first.
  for (int32_t venue : {13, 2}) {
    SCOPED_TRACE(venue);
    set_venue(venue);
    crowd.start_match();
    const bool large = venue == 2;
    EXPECT_EQ(crowd.large_crowd, large ? 1 : 0);
    for (const CROWD_SAMPLE* s : {crowd.high_murmur_large, crowd.low_murmur_large, crowd.cheer_loop_large,
                                  crowd.applause_large, crowd.cheer_large, crowd.big_cheer_large}) {
      EXPECT_EQ(loaded(*s), large) << s->name;
    }
    for (const CROWD_SAMPLE* s : {crowd.high_murmur_small, crowd.low_murmur_small, crowd.cheer_loop_small,
                                  crowd.applause_small, crowd.cheer_small, crowd.big_cheer_small}) {
      EXPECT_EQ(loaded(*s), !large) << s->name;
    }
    EXPECT_TRUE(loaded(crowd.loop_samples[11]));
    for (int32_t i = 1; i < CROWD_CHANT_RECORDS; ++i) EXPECT_TRUE(loaded(crowd.chant_samples[i]));
    for (int32_t i : {5, 6, 7}) EXPECT_TRUE(loaded(crowd.one_shot_samples[i]));
    EXPECT_FALSE(loaded(crowd.chant_samples[0]));
    EXPECT_STREQ(crowd.high_murmur_small->name, "sfx_data\\murmur_hi_sml_1.FKA");
    crowd.unload();
    EXPECT_FALSE(CROWD::is_loaded());
    EXPECT_FALSE(loaded(crowd.loop_samples[11]));
  }
}

TEST_F(Crowd, CrowdOffOrTrainingLoadsNothingAndStaysSilent) {
  // The first pass switches the setting off in an ordinary mode, the second leaves it on in mode
  // 3, so each condition is shown to be enough by itself.
  for (int32_t on_and_mode : {0, 1}) {
    crowd_on_setting = on_and_mode == 0 ? 0 : 1;
    set_mode(on_and_mode == 0 ? 4 : 3);
    crowd.start_match();
    EXPECT_EQ(crowd.enabled, 0);
    EXPECT_FALSE(CROWD::is_loaded());
    crowd.play_big_cheer();
    crowd.update(1.0f);
    crowd.take_snapshot();
    EXPECT_EQ(crowd.snapshot, nullptr);
    EXPECT_EQ(pcm_rms(hear(100)), 0.0);
  }
}

TEST_F(Crowd, MissingCrowdFileIsFatal) {
  fs::remove(tree.path() / "sfx_data" / "murmur_hi_lrg_1.FKA");
  // The exit happens in a child process, which leaves this one's crowd untouched. The dot after
  // sfx_data is a pattern character that matches whatever separator the message has.
  EXPECT_EXIT(crowd.start_match(), testing::ExitedWithCode(1), "File not found: sfx_data.murmur_hi_lrg_1.FKA");
}

TEST_F(Crowd, MurmurStartsOnTheFirstChannelAndRisesToThreeQuarters) {
  crowd.start_match();
  ASSERT_TRUE(CROWD::is_loaded());
  EXPECT_EQ(crowd.background, &crowd.channels[0]);
  EXPECT_EQ(crowd.channels[0].sample, crowd.high_murmur_large);
  EXPECT_EQ(crowd.previous_background, nullptr);
  EXPECT_EQ(crowd.channels[0].target, 85);
  const double start_rms = pcm_rms(hear(20));
  run(1.5f);
  EXPECT_EQ(crowd.channels[0].volume, 85);
  EXPECT_GT(pcm_rms(hear(100)), 20.0 * std::max(start_rms, 1.0));
  // The other loops are bound but silent.
  EXPECT_EQ(crowd.cheer_channel().sample, crowd.cheer_loop_large);
  EXPECT_EQ(crowd.applause_channel().sample, crowd.applause_large);
  EXPECT_EQ(crowd.boo_channel().sample, &crowd.loop_samples[11]);
  for (int32_t c = 4; c < 7; ++c) EXPECT_FALSE(crowd.channels[c].is_playing());
}

TEST_F(Crowd, BallDistanceFromHalfwaySetsTheMurmur) {
  struct CASE {
    float x;
    int32_t row;
    int32_t target;
  };
  // The sign of x does not matter, only the distance. Row 0 keeps the plain murmur level of 85;
  // the other targets here follow levels[row + 5], so row 3 gives entry 8, which is 96, and row 7
  // gives entry 12, which is 114.
  const CASE cases[] = {{44.0f, 7, 114}, {0.0f, 0, 85}, {-44.0f, 7, 114}, {20.0f, 3, 96}, {-6.0f, 0, 85},
                        {49.9f, 7, 114}, {60.0f, 7, 114}};
  crowd.start_match();
  run(1.0f);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.x);
    ball.body.position.x = c.x;
    tick();
    EXPECT_EQ(crowd.distance_step, c.row);
    EXPECT_EQ(crowd.background->target, c.target);
    run(2.0f);
    EXPECT_EQ(crowd.background->volume, c.target);
  }
  // Beyond the walked rows nothing changes, the step included.
  ball.body.position.x = 12.0f;
  tick();
  EXPECT_EQ(crowd.distance_step, 1);
  ball.body.position.x = -65.0f;
  tick();
  EXPECT_EQ(crowd.distance_step, 1);
  EXPECT_EQ(crowd.background->target, 88);
}

TEST_F(Crowd, CheerLoopRisesForAnAttackerDeepInTheOpponentsHalfAndDiesAway) {
  crowd.start_match();
  run(1.0f);
  const double murmur_rms = pcm_rms(hear(100));

  hold_ball(away, 30.0f);  // side 1 running into his own half: no cheer
  run(0.5f);
  EXPECT_FALSE(crowd.cheer_channel().is_playing());

  hold_ball(home, 30.0f);  // side 0 beyond 15 m: row 4, level 0.88 b
  tick();
  EXPECT_TRUE(crowd.cheer_channel().is_playing());
  EXPECT_EQ(crowd.cheer_channel().target, 100);
  run(2.0f);
  EXPECT_EQ(crowd.cheer_channel().volume, 100);
  EXPECT_GT(pcm_rms(hear(100)), 1.2 * murmur_rms);

  hold_ball(home, 10.0f);  // back out of the deep zone: the cheer dies over 5 s and stops
  tick();
  EXPECT_EQ(crowd.cheer_channel().target, 1);
  // From 100 to 1 is 99 changes over 300 frames, one every 3 ticks, done after 98 x 3 + 1 = 295
  // ticks; six seconds give 360.
  run(6.0f);
  EXPECT_EQ(crowd.cheer_channel().volume, 1);
  EXPECT_FALSE(crowd.cheer_channel().is_playing());
}

TEST_F(Crowd, LooseBouncingBallFarFromHalfwayRaisesTheCheer) {
  crowd.start_match();
  run(1.0f);
  ball.body.position.x = -25.0f;
  tick();
  EXPECT_FALSE(crowd.cheer_channel().is_playing());
  ball.state_flags = BALL_BOUNCED;
  tick();
  EXPECT_TRUE(crowd.cheer_channel().is_playing());
  EXPECT_EQ(crowd.cheer_channel().target, 100);  // 25 m is in row 4
}

// classify_situation remembers what it has reported, so a call can use up an event; an extra call,
// or another order, would change the results below.
TEST_F(Crowd, SituationsAreClassifiedInOrder) {
  crowd.start_match();
  EXPECT_EQ(crowd.classify_situation(), CROWD_PHASE_CHANGED);
  EXPECT_EQ(crowd.classify_situation(), CROWD_NOTHING_NEW);

  ball.holder = &home;
  ball.previous_holder = &away;
  EXPECT_EQ(crowd.classify_situation(), CROWD_TURNOVER);
  EXPECT_EQ(crowd.classify_situation(), CROWD_NOTHING_NEW);
  see_clean_break(&home);
  EXPECT_EQ(crowd.classify_situation(), CROWD_CLEAN_BREAK);
  EXPECT_EQ(crowd.classify_situation(), CROWD_NOTHING_NEW);
  see_clean_break(nullptr);
  ball.previous_holder = &home;
  EXPECT_EQ(crowd.classify_situation(), CROWD_NOTHING_NEW);
  // This pair of holders was reported before, but it has changed in between, so it counts as a new
  // turnover.
  ball.previous_holder = &away;
  EXPECT_EQ(crowd.classify_situation(), CROWD_TURNOVER);

  set_phase(51);
  EXPECT_EQ(crowd.classify_situation(), CROWD_PHASE_CHANGED);
  // One call reports one situation: the phase change comes out first and the kick at goal waits
  // for the next call.
  EXPECT_EQ(crowd.classify_situation(), CROWD_KICK_AT_GOAL_BEGINS);
  ball.state_flags = BALL_KICKED;
  EXPECT_EQ(crowd.classify_situation(), CROWD_KICK_AT_GOAL_STRUCK);
  EXPECT_EQ(crowd.kick_at_goal, 0);
}

TEST_F(Crowd, KickAtGoalHushesToTheLowMurmurThenRisesWhenStruck) {
  crowd.start_match();
  run(1.0f);
  set_phase(29);
  crowd.hush_for_kick();
  // The low murmur takes a second channel while the old one fades out as previous_background; that
  // pointer is cleared once the old channel has stopped.
  EXPECT_EQ(crowd.background, &crowd.channels[1]);
  EXPECT_EQ(crowd.previous_background, &crowd.channels[0]);
  EXPECT_EQ(crowd.channels[1].sample, crowd.low_murmur_large);
  EXPECT_EQ(crowd.channels[1].target, 74);
  run(12.0f);  // past the first chant's ten seconds
  EXPECT_EQ(crowd.channels[1].volume, 74);
  EXPECT_EQ(crowd.previous_background, nullptr);
  EXPECT_FALSE(crowd.channels[0].is_playing());
  // No chant starts while the kick is prepared, though the timer has long expired.
  EXPECT_EQ(crowd.chant, nullptr);

  ball.state_flags = BALL_KICKED;
  tick();
  EXPECT_EQ(crowd.background->target, 114);
  EXPECT_FLOAT_EQ(crowd.background_hold_time, time + 1.0f);

  // Back in open play the expired timer starts a chant at once.
  ball.state_flags = 0;
  set_phase(11);
  tick();
  tick();
  EXPECT_NE(crowd.chant, nullptr);
}

TEST_F(Crowd, ChantsStartAfterTenSecondsAndAreRetiredAfterTheirTime) {
  crowd.start_match();
  while (crowd.chant == nullptr && time < 11.0f) tick();
  ASSERT_NE(crowd.chant, nullptr);
  EXPECT_GT(time, 10.0f);
  EXPECT_LT(time, 10.1f);
  const float started = time;
  CROWD_CHANNEL* chant = crowd.chant;
  EXPECT_TRUE(chant == &crowd.channels[2]);
  EXPECT_TRUE(chant->is_playing());
  EXPECT_EQ(chant->target, 93);
  // A chant lasts 7 s plus one of four extras, 10, 15, 20 or 25 s, so it ends 17 to 32 s after it
  // starts.
  const float extra = crowd.chant_end_time - started - 7.0f;
  EXPECT_TRUE(std::fabs(extra - 10.0f) < 0.01f || std::fabs(extra - 15.0f) < 0.01f ||
              std::fabs(extra - 20.0f) < 0.01f || std::fabs(extra - 25.0f) < 0.01f)
      << extra;

  while (crowd.chant != nullptr) tick();
  EXPECT_GT(time, crowd.chant_end_time);
  // The margin of 0.02 s is just over one tick of 0.0167 s: the chant is retired on the first
  // update past its end.
  EXPECT_LT(time, crowd.chant_end_time + 0.02f);
  EXPECT_EQ(crowd.old_chant, chant);
  EXPECT_EQ(crowd.chant_active, 0);
  // The fade is looked for one update after the hand-over to old_chant, which keeps the channel
  // until it has faded out and stopped.
  tick();
  EXPECT_EQ(chant->target, 1);
  run(5.0f);
  EXPECT_EQ(chant->volume, 1);
  EXPECT_FALSE(chant->is_playing());
  EXPECT_EQ(crowd.old_chant, nullptr);

  // The next chant waits for its interval from the previous start.
  while (crowd.chant == nullptr && time < started + 100.0f) tick();
  ASSERT_NE(crowd.chant, nullptr);
  EXPECT_GT(time - started, 29.0f);
}

TEST_F(Crowd, SettlingPhaseFadesEveryLoopAndRetiresTheChant) {
  crowd.start_match();
  hold_ball(home, 40.0f);
  // Eleven seconds are enough for the first chant to start, and the ball at 40 m keeps the cheer
  // loop up. With the boo and big cheer below, a chant and all three loops are sounding when the
  // phase changes.
  run(11.0f);
  ASSERT_TRUE(crowd.cheer_channel().is_playing());
  ASSERT_NE(crowd.chant, nullptr);
  crowd.play_boo();
  crowd.play_big_cheer();
  run(0.2f);
  set_phase(63);
  run(0.1f);
  EXPECT_EQ(crowd.chant, nullptr);
  EXPECT_EQ(crowd.chant_active, 0);
  for (int32_t c = 4; c < 7; ++c) EXPECT_EQ(crowd.channels[c].target, 1) << "channel " << c;
  EXPECT_EQ(crowd.background->sample, crowd.high_murmur_large);
  // The murmur is not faded out: it goes back to its basic 85 although the ball is still 40 m out.
  EXPECT_EQ(crowd.background->target, 85);
  run(10.0f);
  for (int32_t c = 2; c < 7; ++c) EXPECT_FALSE(crowd.channels[c].is_playing()) << "channel " << c;
}

TEST_F(Crowd, OneShotsPlayAtTheirLevelsAndRaiseTheirLoops) {
  crowd.start_match();
  crowd.play_big_cheer();
  EXPECT_TRUE(is_sample_playing(crowd.big_cheer_large->handle) != 0);
  EXPECT_EQ(crowd.big_cheer_large->volume, 114);
  EXPECT_TRUE(crowd.applause_channel().is_playing());
  EXPECT_EQ(crowd.applause_channel().target, 104);

  crowd.play_cheer();
  EXPECT_EQ(crowd.cheer_large->volume, 100);

  crowd.play_boo();
  EXPECT_TRUE(crowd.boo_channel().is_playing());
  EXPECT_EQ(crowd.boo_channel().target, 104);

  crowd.play_groan();
  EXPECT_TRUE(is_sample_playing(crowd.one_shot_samples[5].handle) != 0);

  for (int32_t mode : {4, 6}) {
    set_mode(mode);
    crowd.play_end_of_period_cheer();
    // Mode 6 lifts the cheer from its usual 100 to the full 114; the loops are treated alike in
    // both modes.
    EXPECT_EQ(crowd.cheer_large->volume, mode == 6 ? 114 : 100);
    EXPECT_EQ(crowd.applause_channel().target, 92);
    EXPECT_EQ(crowd.cheer_channel().target, 1);
  }
}

TEST_F(Crowd, PauseSilencesEveryChannelAndResumeContinuesTheFades) {
  crowd.start_match();
  run(1.0f);
  crowd.play_big_cheer();  // applause rising to 104 over 1 s
  // A fade from 1 to 104 in 60 frames moves 2 a tick (103 / 60 rounds to 2), so 15 ticks bring it
  // to about 31, well inside the fade.
  run(0.25f);
  const uint8_t applause_before = crowd.applause_channel().volume;
  ASSERT_GT(applause_before, 1);
  ASSERT_LT(applause_before, 104);
  // The one-shot has to be played out through the audio clock, since run does not advance it.
  hear(600);  // the big cheer itself is over
  const int32_t blocks = mem_block_count();

  crowd.take_snapshot();
  EXPECT_EQ(crowd.snapshot_state, 1);
  EXPECT_EQ(mem_block_count(), blocks + 1);
  for (const CROWD_CHANNEL& c : crowd.channels) EXPECT_FALSE(c.is_playing());
  EXPECT_EQ(pcm_rms(hear(100)), 0.0);
  crowd.take_snapshot();  // opened again: the first snapshot stays
  EXPECT_EQ(mem_block_count(), blocks + 1);

  crowd.restore_snapshot();
  // State 2 means restored but not yet released: the next update frees the snapshot and returns
  // the state to 0.
  EXPECT_EQ(crowd.snapshot_state, 2);
  EXPECT_TRUE(crowd.applause_channel().is_playing());
  EXPECT_TRUE(crowd.background->is_playing());
  EXPECT_GT(pcm_rms(hear(100)), 100.0);

  tick();
  EXPECT_EQ(crowd.snapshot_state, 0);
  EXPECT_EQ(crowd.snapshot, nullptr);
  EXPECT_EQ(mem_block_count(), blocks);
  // The update that frees the snapshot does not step the fade, so the volume is still the one from
  // before the pause.
  EXPECT_EQ(crowd.applause_channel().volume, applause_before);
  EXPECT_EQ(crowd.applause_channel().target, 104);
  run(1.0f);
  EXPECT_EQ(crowd.applause_channel().volume, 104);
}

TEST_F(Crowd, SnapshotLeftOpenIsGivenBackByTheNextReset) {
  crowd.start_match();
  const int32_t blocks = mem_block_count();
  crowd.take_snapshot();
  EXPECT_EQ(mem_block_count(), blocks + 1);
  crowd.stop_all();
  // reset clears the records without freeing their sample slots, so the handles are copied first
  // and freed by hand at the end; unload in TearDown could no longer find them.
  std::vector<int32_t> slots;
  for (const CROWD_SAMPLE& s : crowd.loop_samples) slots.push_back(s.handle);
  for (const CROWD_SAMPLE& s : crowd.chant_samples) slots.push_back(s.handle);
  for (const CROWD_SAMPLE& s : crowd.one_shot_samples) slots.push_back(s.handle);
  crowd.reset();  // as the next match start does
  EXPECT_EQ(crowd.snapshot, nullptr);
  EXPECT_EQ(crowd.snapshot_state, 0);
  EXPECT_EQ(mem_block_count(), blocks);
  for (int32_t slot : slots) {
    if (slot >= 0) free_sample(slot);
  }
}

TEST_F(Crowd, MatchAudioSeamDrivesTheCrowd) {
  // Starts from a copy of the installed table so that functions the crowd does not fill keep their
  // values. The copy is local and installed by address, so it has to be uninstalled before the
  // test returns.
  MATCH_AUDIO_SEAM seam = audio_seam();
  crowd_fill_audio_seam(seam);
  install_audio_seam(&seam);
  audio_seam().crowd_start_match();
  EXPECT_TRUE(CROWD::is_loaded());
  for (int32_t i = 0; i < 90; ++i) audio_seam().crowd_update(time += TICK);
  EXPECT_EQ(crowd.background->volume, 85);
  audio_seam().crowd_play_big_cheer();
  EXPECT_TRUE(crowd.applause_channel().is_playing());
  audio_seam().crowd_step_fades();
  EXPECT_EQ(crowd.frame_counter, 1);
  audio_seam().crowd_play_cheer();
  EXPECT_TRUE(is_sample_playing(crowd.cheer_large->handle) != 0);
  audio_seam().crowd_play_groan();
  EXPECT_TRUE(is_sample_playing(crowd.one_shot_samples[5].handle) != 0);
  audio_seam().crowd_unload();
  EXPECT_FALSE(CROWD::is_loaded());
  install_audio_seam(nullptr);
}

TEST_F(Crowd, PausedReplayStepsTheFadesByFrame) {
  crowd.start_match();
  crowd.play_boo();
  const uint8_t before = crowd.boo_channel().volume;
  // The clock does not move here: each step_fades call raises the frame counter, and the channels
  // step by that number.
  for (int32_t i = 0; i < 30; ++i) crowd.step_fades();
  EXPECT_EQ(crowd.frame_counter, 30);
  EXPECT_GT(crowd.boo_channel().volume, before);
  for (int32_t i = 0; i < 60; ++i) crowd.step_fades();
  EXPECT_EQ(crowd.boo_channel().volume, 104);
}

TEST_F(Crowd, NothingReactsBeforeTheSamplesAreLoaded) {
  crowd.reset();
  // Enabled by hand without loading, so it is the lack of samples that must hold the calls back.
  // The update at 20 s is past the time at which a first chant would be due.
  crowd.enabled = 1;
  crowd.play_big_cheer();
  crowd.play_boo();
  crowd.update(20.0f);
  crowd.step_fades();
  EXPECT_EQ(crowd.frame_counter, 0);
  EXPECT_EQ(crowd.chant, nullptr);
  EXPECT_EQ(pcm_rms(hear(100)), 0.0);
}

// The crowd on the generated sample tree: the files it names are there and sound like their names.
class CrowdOnTheSampleTree : public Crowd {
 protected:
  void SetUp() override {
    Crowd::SetUp();
    // The base SetUp has already made the tree current and filled it with tones; those are removed
    // so that only the copied files can be loaded.
    fs::remove_all(tree.path() / "sfx_data");
    copy_data_tree(tree.path(), "sfx_data");
  }
  double crossings(uint32_t ms) {
    // A duller sound crosses zero less often, so this rate serves as a measure of brightness.
    const std::vector<int16_t> s = hear(ms);
    return crossings_per_second(s, 0, s.size());
  }
};

TEST_F(CrowdOnTheSampleTree, BothCrowdSizesLoadAndTheLowMurmurIsDarker) {
  for (int32_t venue : {2, 13}) {
    SCOPED_TRACE(venue);
    set_venue(venue);
    // Restarted with the match so that the second venue also begins at zero, before its first
    // chant is due.
    time = 0.0f;
    crowd.start_match();
    ASSERT_TRUE(CROWD::is_loaded());
    run(1.5f);
    const double murmur_rms = pcm_rms(hear(500));
    EXPECT_GT(murmur_rms, 200.0);
    const double high = crossings(1000);

    set_phase(29);
    crowd.hush_for_kick();
    // Six seconds let the old murmur fade out completely; otherwise both murmurs would be counted
    // in the crossings.
    run(6.0f);
    ASSERT_EQ(crowd.previous_background, nullptr);
    EXPECT_LT(crossings(1000), 0.8 * high);

    crowd.play_big_cheer();
    EXPECT_GT(pcm_rms(hear(300)), 2.0 * murmur_rms);
    crowd.unload();
    set_phase(11);
  }
}

TEST_F(CrowdOnTheSampleTree, LoadedRecordsKeepTheirFilesDataSize) {
  crowd.start_match();
  for (const CROWD_SAMPLE* s : {crowd.high_murmur_large, &crowd.chant_samples[3], &crowd.one_shot_samples[6]}) {
    ASSERT_GE(s->handle, 0) << s->name;
    const ADPCM_SAMPLE_HEADER header = adpcm_header_read(sample_slot(s->handle).compressed);
    EXPECT_EQ(static_cast<uint32_t>(s->data_size), header.data_bytes) << s->name;
    EXPECT_EQ(sample_slot(s->handle).user_value, s->looping != 0 ? 6 : 2) << s->name;
  }
}

TEST_F(Crowd, TheCrowdSettlesToItsMurmurWhenAHumanTeamsTryHoldEnds) {
  MATCH_AUDIO_SEAM seam = audio_seam();
  crowd_fill_audio_seam(seam);
  install_audio_seam(&seam);
  crowd.start_match();
  test_options.auto_replay = 1;
  // Static because the seam is installed by address. Only replay_size is filled in; the other
  // entries stay empty.
  static const SETTINGS_SEAM replays_recorded = [] {
    SETTINGS_SEAM t{};
    t.replay_size = [] { return int32_t{1}; };
    return t;
  }();
  install_settings_seam(&replays_recorded);
  // The clock stands at 20, past the try phase's deadline of 10, so next() may leave the hold.
  match.half_clock.running_time = 20.0f;
  match.current_phase = &try_phase;
  try_phase.deadline = 10.0f;
  for (int32_t human : {0, 1}) {
    teams[human].controller_count = 1;
    audio_seam().crowd_play_big_cheer();
    run(1.0f);
    ASSERT_GT(crowd.applause_channel().target, 1);
    // next() itself settles the crowd through the installed audio seam, so the applause target has
    // dropped without another update.
    EXPECT_EQ(try_phase.next(), &score_replay_phase);
    EXPECT_EQ(crowd.applause_channel().target, 1) << "human team " << human;
    teams[human].controller_count = 0;
  }
  // Between two computer teams the try goes to its conversion and the crowd carries on.
  audio_seam().crowd_play_big_cheer();
  run(1.0f);
  const int32_t cheering = crowd.applause_channel().target;
  EXPECT_EQ(try_phase.next(), &try_phase);
  EXPECT_EQ(crowd.applause_channel().target, cheering);
  // The fixture resets neither the decision, the half clock nor auto_replay, so later tests would
  // inherit them.
  match.decision.clear();
  test_options = MATCH_OPTIONS_VIEW();
  match.half_clock = HALF_CLOCK();
  install_settings_seam(nullptr);
  install_audio_seam(nullptr);
}

}  // namespace
