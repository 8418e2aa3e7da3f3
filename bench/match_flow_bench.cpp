// The match's tick in a ruck contest with seven bound on each side, in a scrum's hook and in a
// lineout's contest, beside a tick of open play with a carrier running and both teams round him,
// all on the build's data tree with the real actions and clips, so the figures read as ratios;
// beside them the officials' share of a tick and a tick of a try's hold with both sides reacting.
// Each set-up is played for 400 ticks (or until its phase ends) and then laid out again. The mean
// tick of a whole 600 s half, the referee on and every phase played, reads against the open play's;
// a whole match in match_runner is timed beside the bare tick of an empty pitch.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "actions/player_actions.h"
#include "actions/unbuilt_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "core/random.h"
#include "match_flow/actions_world.h"
#include "match_flow/contest_state.h"
#include "match_flow/lineout_phases.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_flow/ruck_phases.h"
#include "match_flow/scoring_phases.h"
#include "match_flow/scrum_phases.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "presentation/model_loader.h"

namespace {

constexpr float TICK = 0.016f;
constexpr int32_t TICKS_PER_LAYOUT = 400;
constexpr float HALF_PI = 1.5707964f;

int32_t match_record[MATCH_RECORD_WORD_COUNT] = {};
MATCH_OPTIONS_VIEW options;

bool prepare() {
  static bool prepared = false;
  static bool ok = false;
  if (prepared) return ok;
  prepared = true;
  platform::select_backend(platform::BACKEND_KIND::headless);
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  build_match_tables();
  install_animation_services();
  install_player_actions();
  install_actions_world();
  // An action whose class is not built is left alone rather than stopping the program.
  install_unbuilt_action_handler([](int32_t, const char*, const PERSON&, int32_t) {});
  if (load_team_squad(3, 0) == nullptr || load_team_squad(1, 1) == nullptr) return false;
  // Without a referee a ruck that is never used runs on instead of stopping for a scrum.
  options.game_mode = 3;
  options.half_length = 2400.0f;
  start_match(match_record, &options);
  match.start_clock();
  ok = true;
  return ok;
}

void stand_everyone(const VECTOR_3D& at) {
  for (TEAM& team : teams) {
    const float s = team.side == 1 ? -1.0f : 1.0f;
    for (PLAYER& p : team.players) {
      const float back = 3.0f + 1.5f * static_cast<float>(p.slot);
      const float across = 2.0f * static_cast<float>(p.slot % 7) - 6.0f;
      p.reset_motion(VECTOR_3D(at.x - s * back, 0.0f, at.z + across), s * HALF_PI);
      p.set_free();
      p.current_action->set_done();
      p.drop_finished_action();
    }
    team.resort_all_lists();
  }
}

// Seven of each pack bound round the mark, the push body started there; the ball at the mark,
// so that nobody is over it and neither lead plays it.
void lay_out_ruck() {
  const VECTOR_3D mark(10.0f, 0.0f, 5.0f);
  match.flags |= MATCH_FLAG_REFEREE_OFF;
  match.current_phase = &open_play_phase;
  open_play_phase.enter();
  stand_everyone(mark);
  ball.place_for_restart(VECTOR_3D(mark.x, 0.15f, mark.z));
  contest_state.team = contest_state.forming_team = &teams[0];
  contest_state.opponent = contest_state.other_team = &teams[1];
  contest_state.active = 0;
  ruck_state = RUCK_STATE();
  for (TEAM& team : teams) {
    const float s = team.side == 1 ? -1.0f : 1.0f;
    team.set_ruck_group(RUCK_SHAPE);
    for (int32_t k = 0; k < RUCK_PLACES; ++k) {
      const VECTOR_3D offset = RUCK_SHAPE[k] * s;
      team.players[k].reset_motion(mark + offset, s * HALF_PI);
      team.contest_group.add_member(team.players[k], offset, RUCK_SLOT_RECORDS[k]);
      team.contest_group.open_next_rank();
    }
    team.contest_group.lead_player = &team.players[SCRUM_HALF_SLOT];
  }
  start_contest_push(mark, HALF_PI);
  match.current_phase = &ruck_contest_phase;
  ruck_contest_phase.enter();
}

// Home's fly-half carries the ball from his own half with everybody round him.
void lay_out_open_play() {
  const VECTOR_3D at(-20.0f, 0.0f, 0.0f);
  match.flags |= MATCH_FLAG_REFEREE_OFF;
  match.current_phase = &open_play_phase;
  open_play_phase.enter();
  stand_everyone(at);
  contest_state.active = 0;
  PLAYER& carrier = teams[0].players[9];
  carrier.reset_motion(at, HALF_PI);
  ball.place_for_restart(at);
  ball.give_to_player(carrier, 0.0f);
}

// A try just scored by home's winger near the far corner with both teams round him as play left
// them, the phase held with the referee on, so that both sides react every tick: the scorers
// gather round him, the other side wanders.
void lay_out_try_hold() {
  lay_out_open_play();
  match.flags &= ~MATCH_FLAG_REFEREE_OFF;
  const VECTOR_3D at(teams[0].side == 0 ? 48.0f : -48.0f, 0.0f, 20.0f);
  stand_everyone(at);
  PLAYER& winger = teams[0].players[10];
  winger.reset_motion(at, HALF_PI);
  ball.give_to_player(winger, 0.0f);
  match.decision.clear();
  match.decision.live.type = DECISION_TRY;
  match.decision.live.other = &winger;
  match.decision.live.team = 0;
  match.decision.live.mark = at;
  match.current_phase = &try_phase;
  try_phase.enter();
}

// A set piece awarded to home at the mark, played until the phase measured begins.
void play_set_piece_to(MATCH_PHASE& first, const VECTOR_3D& mark, int32_t phase) {
  match.current_phase = &open_play_phase;
  open_play_phase.enter();
  stand_everyone(mark);
  ball.place_for_restart(mark);
  match.decision.live.team = 0;
  match.decision.live.mark = mark;
  match.decision.live.time = match.get_match_time();
  match.current_phase = &first;
  first.enter();
  for (int32_t i = 0; i < 4000 && match.current_phase_id() != phase; ++i) tick_match(TICK);
}

void lay_out_scrum_hook() { play_set_piece_to(scrum_setup_phase, VECTOR_3D(10.0f, 0.0f, 5.0f), PHASE_SCRUM_HOOK); }

void lay_out_lineout_contest() {
  play_set_piece_to(lineout_setup_phase, VECTOR_3D(10.0f, 0.0f, 34.5f), PHASE_LINEOUT_CONTEST);
}

void run_ticks(benchmark::State& state, void (*lay_out)(), int32_t phase) {
  if (!prepare()) {
    state.SkipWithError("the data tree's squads did not load");
    return;
  }
  lay_out();
  int32_t ticks = 0;
  for (auto _ : state) {
    tick_match(TICK);
    if (++ticks == TICKS_PER_LAYOUT || match.current_phase_id() != phase) {
      state.PauseTiming();
      lay_out();
      ticks = 0;
      state.ResumeTiming();
    }
  }
}

// Everyone stood at rest in the full-time idle phase: the tick with nothing to play, the floor
// a whole match's ticks are measured against.
void lay_out_empty_pitch() {
  match.flags |= MATCH_FLAG_REFEREE_OFF;
  stand_everyone(VECTOR_3D(0.0f, 0.0f, 0.0f));
  ball.place_for_restart(VECTOR_3D(0.0f, 0.15f, 0.0f));
  contest_state.active = 0;
  match.current_phase = &full_time_idle_phase;
  full_time_idle_phase.enter();
}

void BM_TickEmptyPitch(benchmark::State& state) { run_ticks(state, lay_out_empty_pitch, PHASE_FULL_TIME_IDLE); }
void BM_TickRuckContest(benchmark::State& state) { run_ticks(state, lay_out_ruck, PHASE_RUCK_CONTEST); }
void BM_TickOpenPlay(benchmark::State& state) { run_ticks(state, lay_out_open_play, PHASE_OPEN_PLAY); }
void BM_TickScoringHold(benchmark::State& state) { run_ticks(state, lay_out_try_hold, PHASE_TRY); }
void BM_TickScrumHook(benchmark::State& state) { run_ticks(state, lay_out_scrum_hook, PHASE_SCRUM_HOOK); }
void BM_TickLineoutContest(benchmark::State& state) {
  run_ticks(state, lay_out_lineout_contest, PHASE_LINEOUT_CONTEST);
}

// The officials' share of an open-play tick: their update with the orders around it, their
// actions run and animated, the finished ones replaced. The open play is laid out and stepped
// 30 ticks first, so that the carrier runs and the referee follows.
void BM_UpdateOfficials(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the data tree's squads did not load");
    return;
  }
  auto lay_out = [] {
    lay_out_open_play();
    for (int32_t i = 0; i < 30; ++i) tick_match(TICK);
  };
  lay_out();
  int32_t ticks = 0;
  for (auto _ : state) {
    update_officials();
    match_officials.give_standing_orders();
    match_officials.clear_order_flags();
    for (OFFICIAL& o : match_officials.officials) o.run_current_action();
    for (OFFICIAL& o : match_officials.officials) o.animate(TICK);
    match_officials.replace_finished_orders();
    if (++ticks == TICKS_PER_LAYOUT) {
      state.PauseTiming();
      lay_out();
      ticks = 0;
      state.ResumeTiming();
    }
  }
}

// A whole half from the match start to the half-time rest, stepped as the game steps it; each
// iteration is one half from the same seed, and `tick` is the mean time of its ticks.
void BM_TickHalf(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("the data tree's squads did not load");
    return;
  }
  MATCH_OPTIONS_VIEW half = options;
  half.game_mode = 4;
  half.half_length = 600.0f;
  int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    end_match();
    random_seed(1);
    start_match(match_record, &half);
    state.ResumeTiming();
    // A cap well past the half's rest, should a half ever run on.
    for (int32_t i = 0; i < 200000 && match.current_phase_id() != PHASE_HALF_TIME_IDLE; ++i) {
      platform::headless_clock::advance(16);
      step_match();
      ++ticks;
    }
  }
  state.counters["tick"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The other set-ups lay themselves out on the match they were prepared on.
  end_match();
  start_match(match_record, &options);
  match.start_clock();
}

// A whole computer-v-computer match of both halves in match_runner (seed 1, 16 ms ticks), its
// ticks per second of wall time and the runner's peak resident size, beside BM_TickEmptyPitch's
// bare tick of the same run.
void BM_WholeMatchInRunner(benchmark::State& state) {
  const std::string command = std::string(TRYZONE_RUNNER) + " --data " + TRYZONE_DATA_DIR +
                              " --full-match --seed 1 --max-time 7200 --no-commentary";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      execl("/bin/sh", "sh", "-c", (command + " | tail -c 4096 > match_runner_bench.txt").c_str(), nullptr);
      std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double match_time = 0.0;
    if (std::FILE* out = std::fopen("match_runner_bench.txt", "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, out) != nullptr) {
        double t = 0.0;
        if (std::sscanf(line, "phase: t=%lf", &t) == 1) match_time = t;
      }
      std::fclose(out);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || match_time <= 0.0) {
      state.SkipWithError("match_runner did not play the match to its end");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["match_s"] = match_time;
    state.counters["ticks_per_s"] = match_time / static_cast<double>(TICK) / seconds;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
}

BENCHMARK(BM_TickEmptyPitch);
BENCHMARK(BM_WholeMatchInRunner)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TickOpenPlay);
BENCHMARK(BM_TickHalf)->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_TickRuckContest);
BENCHMARK(BM_UpdateOfficials);
BENCHMARK(BM_TickScoringHold);
BENCHMARK(BM_TickScrumHook);
BENCHMARK(BM_TickLineoutContest);

}  // namespace
