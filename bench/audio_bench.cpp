// The match's sound work of one tick (weather, crowd, carrier tracker) and the commentary
// director's tick beside the mixing of the sound that tick plays: 16 ms at 22,050 frames a second.
// All run over the same large crowd with the rain loop, a cheer rising and fades under way, so the
// figures read as ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio/carrier_tracker.h"
#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/play_trackers.h"
#include "audio/crowd.h"
#include "audio/sfx_bank.h"
#include "core/sound_library.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/sound_buffers.h"

namespace {

constexpr float TICK_SECONDS = 0.016f;
constexpr uint32_t TICK_FRAMES = 353;  // 16 ms of output

MATCH_OPTIONS_VIEW rainy_match;
float game_time = 0.0f;

// Open play in the rain before a large crowd: a side-0 carrier running with the ball, his
// opponents spread behind and ahead of him.
void prepare_match_sound() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_ms(0);
  init_sound();
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  rainy_match.weather_kind = 2;
  match.match_options = &rainy_match;
  match.current_phase = phase_by_id(PHASE_OPEN_PLAY);
  for (int32_t t = 0; t < 2; ++t) {
    teams[t].side = t;
    for (int32_t i = 0; i < TEAM_SIZE; ++i) {
      PLAYER& p = teams[t].players[i];
      p.team_index = t;
      p.side = t;
      p.kinematics.position.x = -30.0f + 4.0f * static_cast<float>(i);
      p.ball_distance_sq = 9.0f * static_cast<float>(i * i);
      teams[t].by_ball_distance[i] = &p;
    }
  }
  crowd.start_match();
  sfx_bank.start_match();
  carrier_tracker.reset();
  ball.holder = &teams[0].players[0];
}

// One tick's end: the carrier runs up and down the pitch, so the murmur's and the cheer's fades
// are planned anew as the ball crosses the distance rows.
void move_carrier() {
  game_time += TICK_SECONDS;
  const float x = 25.0f + 20.0f * std::sin(game_time * 0.7f);
  teams[0].players[0].kinematics.position.x = x;
  ball.body.position.x = x;
}

void tick_match_sound() {
  move_carrier();
  sfx_bank.update_weather(game_time);
  crowd.update(game_time);
  carrier_tracker.update();
}

void BM_MatchAudioTick(benchmark::State& state) {
  prepare_match_sound();
  for (int i = 0; i < 300; ++i) tick_match_sound();  // the murmur, the rain and the cheer up
  for (auto _ : state) tick_match_sound();
  state.counters["playing_channels"] = [] {
    int n = 0;
    for (const CROWD_CHANNEL& c : crowd.channels) n += c.is_playing() ? 1 : 0;
    return n;
  }();
}
BENCHMARK(BM_MatchAudioTick);

// The director's whole tick in open play while every play tracker follows a play: a pass, a kick,
// a tackle, a ruck and a line-out throw are noted afresh whenever their tracker falls idle.
void keep_trackers_running() {
  if (pass_tracker.state == TRACKER_IDLE) pass_tracker.note_pass();
  if (kick_tracker.state == TRACKER_IDLE) kick_tracker.note_kick(KICK_GENERAL_CLASS);
  if (tackle_tracker.state == TRACKER_IDLE) tackle_tracker.note_tackle(0x10);
  if (contest_tracker.state == TRACKER_IDLE) contest_tracker.start(CONTEST_RUCK);
  if (lineout_tracker.state == TRACKER_IDLE) lineout_tracker.start();
}

void BM_CommentaryTick(benchmark::State& state) {
  prepare_match_sound();
  static bool started = false;
  if (!started) {
    started = true;
    commentary_start_match();
    possession_spell.team = 0;
  }
  for (auto _ : state) {
    keep_trackers_running();
    move_carrier();
    commentary_update(game_time);
  }
  // 1 when the director ran its whole tick (sound, bank and commentary on), not its early return.
  state.counters["director_ran"] = commentary_clock() == game_time ? 1 : 0;
  state.counters["trackers_running"] = (pass_tracker.state != TRACKER_IDLE) + (kick_tracker.state != TRACKER_IDLE) +
                                       (tackle_tracker.state != TRACKER_IDLE) +
                                       (contest_tracker.state != TRACKER_IDLE) +
                                       (lineout_tracker.state != TRACKER_IDLE);
}
BENCHMARK(BM_CommentaryTick);

void BM_MixOneTick(benchmark::State& state) {
  prepare_match_sound();
  for (int i = 0; i < 300; ++i) tick_match_sound();
  std::vector<int16_t> out(TICK_FRAMES);
  for (auto _ : state) {
    platform::sound_mixer_render(out.data(), TICK_FRAMES);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOneTick);

}  // namespace
