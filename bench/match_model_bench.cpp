// The match model's per-tick and per-launch costs, each beside a baseline measured in the same
// run: the proximity grid and the collision pass for everyone heaped round one point against a
// plain test of all 528 pairs, and the prediction of a 29-event flight against a copy of the ring.
// A rebuild of the ball's arrival table on a long bouncing kick is read against the flight's rebuild.
// Both teams' loose-ball contests over a full arrival table are read against the grid's tick, and
// so is a tick's input: a poll of all 16 device records, two controllers' snapshots and 96 tests
// of game actions, a tick of both teams' open-play tactics round a carrier, and a tick of two
// set plays and two people's players.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/match_seam.h"
#include "match_model/formations.h"
#include "match_model/open_play_control.h"
#include "match_model/open_play_teams.h"
#include "match_model/set_plays.h"
#include "match_model/player_collisions.h"
#include "match_model/proximity_grid.h"
#include "match_model/team.h"
#include "platform/backend.h"
#include "platform/input_devices.h"

namespace {

PERSON heap_officials[3];
PERSON* heap_official(int32_t i) { return i >= 0 && i < 3 ? &heap_officials[i] : nullptr; }

// Everyone within 6 m of one point, two team-mates on one spot.
void heap_everyone() {
  random_seed(77);
  auto scatter = [](PERSON& p) {
    const float x = 12.0f * (static_cast<float>(random_int()) / 32767.0f - 0.5f);
    const float z = 12.0f * (static_cast<float>(random_int()) / 32767.0f - 0.5f);
    p.kinematics.set_position(VECTOR_3D(10.0f + x * 0.7f, 0.0f, z * 0.7f));
    p.kinematics.set_velocity(VECTOR_3D(1.0f, 0.0f, 0.0f));
  };
  for (int32_t t = 0; t < 2; ++t) {
    for (int32_t s = 0; s < TEAM_SIZE; ++s) {
      teams[t].players[s].init(t, s, t);
      scatter(teams[t].players[s]);
    }
  }
  for (PERSON& o : heap_officials) scatter(o);
  teams[0].players[1].kinematics.set_position(teams[0].players[0].kinematics.position);
  static BALL_SERVICES_SEAM services = ball_services();
  services.official = heap_official;
  install_ball_services_seam(&services);
  proximity_grid.clear();
}

void BM_GridAndCollisionsHeap(benchmark::State& state) {
  heap_everyone();
  for (auto _ : state) {
    proximity_grid.update();
    resolve_player_collisions();
    benchmark::DoNotOptimize(teams[0].players[0].collision_state.push);
  }
}
BENCHMARK(BM_GridAndCollisionsHeap);

// Every pair of the 33 tested with the same push, without the grid.
void BM_GridBaselineAllPairs(benchmark::State& state) {
  heap_everyone();
  PERSON* people[GRID_PEOPLE];
  int32_t n = 0;
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) people[n++] = &p;
  }
  for (PERSON& o : heap_officials) people[n++] = &o;
  for (auto _ : state) {
    for (PERSON* p : people) p->collision_state.push = ZERO_VECTOR;
    for (int32_t a = 0; a < n; ++a) {
      for (int32_t b = a + 1; b < n; ++b) {
        const float dx = people[a]->kinematics.position.x - people[b]->kinematics.position.x;
        const float dz = people[a]->kinematics.position.z - people[b]->kinematics.position.z;
        const float d2 = dx * dx + dz * dz;
        if (dx > -1.5f && dx < 1.5f && dz > -1.5f && dz < 1.5f && d2 > 0.0f) {
          const float f = 1.25f / d2;
          people[a]->collision_state.push += VECTOR_3D(f * dx, 0.0f, f * dz);
          people[b]->collision_state.push -= VECTOR_3D(f * dx, 0.0f, f * dz);
        }
      }
    }
    benchmark::DoNotOptimize(people[0]->collision_state.push);
  }
}
BENCHMARK(BM_GridBaselineAllPairs);

// A ball racing between the end walls: its prediction fills all 29 events.
void launch_long_flight() {
  ball.body = BALL_BODY{};
  ball.body.position = VECTOR_3D(0.0f, 50.0f, 0.0f);
  ball.body.velocity = VECTOR_3D(3000.0f, 0.0f, 0.0f);
  ball.body.acceleration = VECTOR_3D(0.0f, -GRAVITY, 0.0f);
}

void BM_FlightRebuild29Events(benchmark::State& state) {
  launch_long_flight();
  const BALL_BODY start = ball.body;
  for (auto _ : state) {
    ball.body = start;
    ball.rebuild_flight();
    benchmark::DoNotOptimize(ball.sample_count);
  }
  state.counters["events"] = static_cast<double>(ball.sample_count);
}
BENCHMARK(BM_FlightRebuild29Events);

void BM_FlightBaselineRingCopy(benchmark::State& state) {
  launch_long_flight();
  static BALL_BODY copy[FLIGHT_SLOTS];
  for (auto _ : state) {
    for (int32_t i = 0; i < FLIGHT_SLOTS; ++i) copy[i] = ball.body;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlightBaselineRingCopy);

// A catch set spread from 0.3 m to 2.3 m.
void spread_catch(int32_t i, VECTOR_3D& out) { out = VECTOR_3D(0.0f, 0.3f + 0.08f * static_cast<float>(i), 0.45f); }

// A low ball falling through every catch height inside the field: all 26 entries usable, so each
// contest weighs every player against every entry.
void BM_LooseBallContest(benchmark::State& state) {
  heap_everyone();
  static ANIMATION_SEAM catches = animation_seam();
  catches.catch_end_offset = spread_catch;
  install_animation_seam(&catches);
  ball.place_for_restart(VECTOR_3D(0.0f, 3.0f, 0.0f));
  ball.body.position = VECTOR_3D(0.0f, 3.0f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(8.0f, 4.0f, 1.0f), 0.0f, 0, 100);
  ball_intercept_table.mark_stale();
  ball_intercept_table.refresh();
  for (auto _ : state) {
    teams[0].contest_loose_ball();
    teams[1].contest_loose_ball();
    benchmark::DoNotOptimize(teams[0].catcher);
    benchmark::DoNotOptimize(teams[1].catcher);
  }
  state.counters["usable"] = static_cast<double>(ball_intercept_table.count);
  install_animation_seam(nullptr);
}
BENCHMARK(BM_LooseBallContest);

// A long kick that comes down and bounces on to rest, against the catch set spread over its
// heights: each rebuild asks the parabola for 26 times and the predicted flight for their points.
// Read against the 29-event flight rebuild.
void BM_ArrivalRebuild(benchmark::State& state) {
  static ANIMATION_SEAM catches = animation_seam();
  catches.catch_end_offset = spread_catch;
  install_animation_seam(&catches);
  ball.place_for_restart(VECTOR_3D(-30.0f, 1.0f, 0.0f));
  ball.body.position = VECTOR_3D(-30.0f, 1.0f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(18.0f, 16.0f, 2.0f), 0.0f, 0, 100);
  for (auto _ : state) {
    ball_intercept_table.mark_stale();
    benchmark::DoNotOptimize(ball_intercept_table.refresh());
  }
  state.counters["events"] = static_cast<double>(ball.sample_count);
  state.counters["usable"] = static_cast<double>(ball_intercept_table.count);
  install_animation_seam(nullptr);
}
BENCHMARK(BM_ArrivalRebuild);

// Open play round a carrier 6 m short of halfway: his side in a line behind him, the other side
// spread across the pitch 8 m to 20 m ahead, one of them 4 m from him. Each tick is his decisions,
// his side's line, support and pass options, the other side's chasers, defensive line and support;
// every order taken is over by the next tick, as the tick's bookkeeping has it.
void BM_OpenPlayTactics(benchmark::State& state) {
  static MATCH_SEAM open_play{};
  open_play.phase_id = [] { return 11; };
  open_play.frame_time = [] { return 0.0166667f; };
  install_match_seam(&open_play);
  for (int32_t t = 0; t < 2; ++t) {
    // The parts of a team's set-up the tactics read, without a squad.
    TEAM& team = teams[t];
    team.side = t;
    team.back_line.team = &team;
    team.chaser_selection.bind(&team);
    team.set_play_control.init(&team);
    for (int32_t s = 0; s < TEAM_SIZE; ++s) {
      PLAYER& p = team.players[s];
      p.init(t, s, t);
      const float across = -28.0f + 4.0f * static_cast<float>(s);
      const VECTOR_3D at = t == 0 ? VECTOR_3D(-6.0f - 3.0f * static_cast<float>(s % 3), 0.0f, across)
                                  : VECTOR_3D(2.0f + 12.0f * static_cast<float>(s % 2), 0.0f, across);
      p.reset_motion(at, t == 0 ? 1.5707964f : -1.5707964f);
      p.kinematics.set_velocity(VECTOR_3D(t == 0 ? 4.0f : -1.0f, 0.0f, 0.0f));
      const float speeds[4] = {2.5f, 4.0f, 6.0f, 8.0f};
      for (int i = 0; i < 4; ++i) p.speed_class[i] = speeds[i];
      p.attributes.pass_range = 20.0f;
    }
  }
  PLAYER& carrier = teams[0].players[9];
  carrier.kinematics.set_position(VECTOR_3D(-6.0f, 0.0f, 0.0f));
  teams[1].players[7].kinematics.set_position(VECTOR_3D(-2.0f, 0.0f, 0.5f));
  ball.give_to_player(carrier, 0.0f);
  carrier.composure = 100;
  for (TEAM& team : teams) team.resort_all_lists();
  start_open_play_teams();
  for (auto _ : state) {
    play_round_holder(carrier, 0);
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        p.current_action->set_done();
        p.drop_finished_action();
      }
    }
    benchmark::DoNotOptimize(teams[1].chaser_selection.candidate_count);
  }
  state.counters["chasers"] = static_cast<double>(teams[1].chaser_selection.candidate_count);
  state.counters["line"] = static_cast<double>(teams[0].back_line.line.count);
  install_match_seam(nullptr);
}
BENCHMARK(BM_OpenPlayTactics);

// The work of the people's players and the set plays in one open-play tick: both teams running a
// five-role set play whose runners are far from their points, and open-play control for two
// controllers, the carrier's running up the pitch and a defender's running across it. Read against
// the grid's tick.
void BM_PlayControl(benchmark::State& state) {
  static MATCH_SEAM open_play{};
  open_play.phase_id = [] { return 11; };
  open_play.frame_time = [] { return 0.0166667f; };
  install_match_seam(&open_play);
  build_formations();
  build_set_plays_b();
  for (int32_t t = 0; t < 2; ++t) {
    TEAM& team = teams[t];
    team.side = t;
    team.team_index = t;
    team.opponents = &teams[1 - t];
    team.set_play_control.init(&team);
    team.set_formation(get_formation_table(15), ZERO_VECTOR, 0);
    for (int32_t s = 0; s < TEAM_SIZE; ++s) {
      PLAYER& p = team.players[s];
      p.init(t, s, t);
      p.reset_motion(VECTOR_3D(t == 0 ? -10.0f : 10.0f, 0.0f, -28.0f + 4.0f * static_cast<float>(s)), 0.0f);
      p.motion_flags = 0;
      p.speed_cap = 8.0f;
    }
    SET_PLAY_CONTROL& control = team.set_play_control;
    control.play = &scrum_plays[2];
    control.play_index = 2;
    control.flags = SET_PLAY_RUNNING;
    team.reset_controllers();
  }
  for (TEAM& team : teams) team.set_play_control.update();  // the trigger fires, the runs load
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, 36);
  teams[1].attach_controller(0, 37);
  PLAYER& carrier = teams[0].players[9];
  ball.give_to_player(carrier, 0.0f);
  teams[0].set_controlled_player(KEYBOARD_INPUT_DEVICE, &carrier, 0);
  teams[1].set_controlled_player(0, &teams[1].players[7], 0);
  for (TEAM& team : teams) team.resort_all_lists();
  controller_snapshots[KEYBOARD_INPUT_DEVICE].control_set = 12;
  controller_snapshots[KEYBOARD_INPUT_DEVICE].held = 0x1;
  controller_snapshots[0].control_set = 3;
  controller_snapshots[0].held = 0x8;
  for (auto _ : state) {
    teams[0].set_play_control.update();
    teams[1].set_play_control.update();
    uint8_t realign = 0;
    run_open_play_control(&realign);
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) {
        if (p.current_action != nullptr) p.current_action->set_done();
        p.drop_finished_action();
      }
    }
    benchmark::DoNotOptimize(carrier.move_target);
  }
  state.counters["runners"] = static_cast<double>(teams[0].set_play_control.play->get_step_count());
  for (TEAM& team : teams) team.reset_controllers();
  install_match_seam(nullptr);
}
BENCHMARK(BM_PlayControl);

}  // namespace

namespace {

// Fourteen pads held over, the keyboard and the mouse: every record holds a device.
void BM_PollAndSnapshots(benchmark::State& state) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::input_detach_joysticks();
  for (int j = 0; j < GAME_INPUT_JOYSTICK_RECORDS; ++j) {
    platform::input_attach_joystick("Bench pad", 2, 12);
    platform::input_set_joystick_axis(j, 1, -32767);
    platform::input_set_joystick_button(j, j % 8, true);
  }
  init_input_devices(nullptr, nullptr);
  for (int32_t n = 0; n < GAME_INPUT_DEVICE_COUNT; ++n) enable_input_device(n);
  for (TEAM& team : teams) team.reset_controllers();
  teams[0].attach_controller(KEYBOARD_INPUT_DEVICE, 36);
  teams[1].attach_controller(0, 37);
  set_controller_control_set(0, 3);
  const int32_t devices[2] = {KEYBOARD_INPUT_DEVICE, 0};
  for (auto _ : state) {
    poll_input_devices();
    update_controller_snapshots();
    int32_t holding = 0;
    for (int32_t i = 0; i < 96; ++i) holding += test_control_action(&devices[i & 1], (i >> 1) % GAME_ACTION_COUNT) ? 1 : 0;
    benchmark::DoNotOptimize(holding);
  }
  for (TEAM& team : teams) team.reset_controllers();
  release_input_devices();
  platform::input_detach_joysticks();
}
BENCHMARK(BM_PollAndSnapshots);

}  // namespace
