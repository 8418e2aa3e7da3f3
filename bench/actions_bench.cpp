// The ball's and the tackle's actions per tick on the built tree's clips, against the baseline of
// thirty players renewing a run every tick: thirty catchers under a kick, the worst gather tick, and
// eight chasers planning a tackle every tick with no row fitting them (each plan tries its rows and
// then runs one chase step) beside two tackles tracking their carriers, and a lineout's jump timing
// with sixteen forwards stepping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "actions/catch_actions.h"
#include "actions/gather_ball_action.h"
#include "actions/lineout_actions.h"
#include "actions/locomotion.h"
#include "actions/pack_actions.h"
#include "actions/player_actions.h"
#include "actions/run_to_action.h"
#include "actions/tackle_action.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/contact_pairs.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "match_model/ball.h"
#include "match_model/ball_flight.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "animation/skeleton_model_seam.h"
#include "presentation/model_loader.h"

namespace {

constexpr float TICK = 1.0f / 60.0f;

float neutral(int32_t) { return 0.0f; }
float tick_time() { return TICK; }
int32_t zero() { return 0; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
const MATCH_SEAM bench_match = [] {
  MATCH_SEAM t{};
  t.team_strength = neutral;
  t.frame_time = tick_time;
  t.weather_kind = zero;
  t.phase_id = zero;
  t.scrum_record = no_scrums;
  return t;
}();

// The tree's clips, actions and both teams from its squads, once.
bool set_up() {
  static bool ready = false;
  if (ready) return true;
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_match_seam(&bench_match);
  if (load_team_squad(3, 0) == nullptr || load_team_squad(1, 1) == nullptr) return false;
  ready = true;
  return true;
}

void reset_teams() {
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
}

std::vector<PLAYER*> all_players() {
  std::vector<PLAYER*> out;
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) out.push_back(&p);
  }
  return out;
}

void place_in_rows(const std::vector<PLAYER*>& players) {
  for (size_t i = 0; i < players.size(); ++i) {
    PLAYER& p = *players[i];
    p.reset_motion(VECTOR_3D(-20.0f + 2.5f * static_cast<float>(i % 15), 0.0f, i < 15 ? -6.0f : 6.0f), 1.5707964f);
    p.set_free();
    p.kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
  }
}

// Both teams made afresh for a benchmark, or the benchmark skipped when the tree cannot give them.
bool fresh_teams(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the tree's squads do not load");
    return false;
  }
  reset_teams();
  return true;
}

void run_cycle(PERSON& p, float speed) {
  float rate = 1.0f, phase = 0.0f;
  p.set_animation(gait_table.pick_run_cycle(speed, p.body_scale, is_carrying(p) ? 1 : 0, rate, phase), 0.0f, 0, 1);
  p.anim_state.set_rate(rate);
  p.kinematics.set_velocity(heading_direction(p.kinematics.heading) * speed);
}

void step(PLAYER& p) {
  p.close_action_window();
  p.run_current_action();
  p.animate(TICK);
  p.drop_finished_action();
}

// A tackler on the row's first key beside his running carrier, his tackle under way.
void start_pair(PLAYER& carrier, PLAYER& tackler, const VECTOR_3D& at) {
  carrier.reset_motion(at, 1.5707964f);
  run_cycle(carrier, gait_table.rows[1][1].run_speed);
  VECTOR_3D o;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t primary = 0, partner = 0, kind = 0;
  CONTACT_PAIR::get(4, o, v, primary, partner, upper, lower, facing, kind, 1.0f);
  const float h = wrap_angle(carrier.kinematics.heading + v);
  o.rotate_y(h);
  tackler.reset_motion(at + o, h);
  TACKLE_ACTION tackle(&tackler, TACKLE_PRIORITY, &carrier, at);
  tackle.state = TACKLE_CONTACT;
  tackle.flags |= ACTION_STARTED;
  tackle.row = 4;
  tackle.tackler_clip = primary;
  tackler.force_action(tackle);
  tackler.set_animation(primary, 0.0f, 0, 1);
}

void BM_TackleTick(benchmark::State& state) {
  if (!fresh_teams(state)) return;
  PLAYER& carrier = teams[0].players[9];
  carrier.reset_motion(VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
  ball.give_to_player(carrier, 0.0f);
  // Eight chasers round the carrier within reach of the ball, all facing away from him: no row fits.
  PLAYER* chasers[8];
  for (int k = 0; k < 8; ++k) {
    chasers[k] = &teams[1].players[k];
    const float a = 0.785f * static_cast<float>(k);
    chasers[k]->reset_motion(VECTOR_3D(3.5f * std::sin(a), 0.0f, 3.5f * std::cos(a)), a);
  }
  PLAYER* pair_carriers[2] = {&teams[0].players[2], &teams[0].players[3]};
  PLAYER* pair_tacklers[2] = {&teams[1].players[10], &teams[1].players[11]};
  const VECTOR_3D pair_at[2] = {VECTOR_3D(-20.0f, 0.0f, 15.0f), VECTOR_3D(-20.0f, 0.0f, -15.0f)};
  for (int k = 0; k < 2; ++k) start_pair(*pair_carriers[k], *pair_tacklers[k], pair_at[k]);
  for (auto _ : state) {
    for (PLAYER* c : chasers) {
      c->push_action(TACKLE_ACTION(c, TACKLE_PRIORITY, &carrier, carrier.kinematics.position));
      step(*c);
      // Held where he was so that every tick plans from the same place.
      const float a = 0.785f * static_cast<float>(c->slot);
      c->reset_motion(VECTOR_3D(3.5f * std::sin(a), 0.0f, 3.5f * std::cos(a)), a);
    }
    for (int k = 0; k < 2; ++k) {
      step(*pair_carriers[k]);
      step(*pair_tacklers[k]);
      const PLAYER_ACTION* a = pair_tacklers[k]->current_action;
      if (a == nullptr || a->kind != TACKLE_ACTION_KIND || static_cast<const TACKLE_ACTION*>(a)->state != TACKLE_CONTACT) {
        start_pair(*pair_carriers[k], *pair_tacklers[k], pair_at[k]);
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TackleTick);

void BM_RunToBaseline(benchmark::State& state) {
  if (!fresh_teams(state)) return;
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) {
      p.reset_motion(VECTOR_3D(t.side == 0 ? -20.0f : 20.0f, 0.0f, -28.0f + 4.0f * static_cast<float>(p.slot)), 0.0f);
      run_cycle(p, p.speed_class[1]);
    }
  }
  int ticks = 0;
  for (auto _ : state) {
    for (TEAM& t : teams) {
      for (PLAYER& p : t.players) {
        const VECTOR_3D goal = p.kinematics.position + VECTOR_3D(t.side == 0 ? 30.0f : -30.0f, 0.0f, 0.0f);
        p.push_action(RUN_TO_ACTION(&p, 100, goal, p.speed_class[1], goal));
        step(p);
      }
    }
    // Back to the start now and then so that nobody runs off the pitch.
    if (++ticks % 300 == 0) {
      for (TEAM& t : teams) {
        for (PLAYER& p : t.players) {
          p.reset_motion(VECTOR_3D(t.side == 0 ? -20.0f : 20.0f, 0.0f, -28.0f + 4.0f * static_cast<float>(p.slot)), 0.0f);
        }
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RunToBaseline);

// A lineout tick at its worst: two jumpers timing their jumps on a ball that rises above them all
// the way to their line (each search walks its whole bound), and sixteen forwards stepping to their
// places behind the ball.
void BM_LineoutTick(benchmark::State& state) {
  if (!fresh_teams(state)) return;
  PLAYER* jumpers[2] = {&teams[0].players[4], &teams[1].players[4]};
  for (PLAYER* j : jumpers) j->reset_motion(VECTOR_3D(0.0f, 0.0f, -30.0f), 3.1415927f);
  // 3 s short of the first jumper's hands across the line, climbing all the way there.
  VECTOR_3D hands;
  anim_end_predictor_at(derived_anim_tables.lineout.predictors, 0).get_scaled_end_offset(hands, jumpers[0]->body_scale);
  hands.rotate_y(jumpers[0]->kinematics.heading);
  // Out of any hand first: a held ball is launched from the hand.
  if (ball.has_carrier()) ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_LINEOUT_THROW, 100, nullptr);
  ball.body.position = VECTOR_3D(0.0f, 4.0f, -30.0f + hands.z - 0.15f);
  ball.launch_with_velocity(VECTOR_3D(0.0f, 35.0f, 0.05f), 0.0f, SPIN_LINEOUT_THROW, 100, nullptr);
  std::vector<PLAYER*> forwards;
  for (TEAM& t : teams) {
    // Eight a side round the jumper, who stays on his line.
    for (int32_t slot = 0; slot < 9; ++slot) {
      if (slot != 4) forwards.push_back(&t.players[slot]);
    }
  }
  const auto stand_back = [&] {
    for (size_t i = 0; i < forwards.size(); ++i) {
      PLAYER& f = *forwards[i];
      const float side = f.side == 0 ? -1.0f : 1.0f;
      f.reset_motion(VECTOR_3D(side * (6.0f + static_cast<float>(i % 8)), 0.0f, -25.0f + static_cast<float>(i % 8)),
                     f.side == 0 ? 1.5707964f : -1.5707964f);
    }
  };
  stand_back();
  int ticks = 0;
  for (auto _ : state) {
    for (PLAYER* j : jumpers) {
      LINEOUT_JUMP_ACTION jump(j, 1000, 0, 0, JUMP_CATCH);
      int32_t clip = -1;
      benchmark::DoNotOptimize(jump.plan_jump(clip));
    }
    for (PLAYER* f : forwards) {
      f->push_action(BIND_ACTION_50(f, 675, VECTOR_3D(f->side == 0 ? 1.0f : -1.0f, 0.0f, 0.0f)));
      step(*f);
    }
    if (++ticks % 300 == 0) stand_back();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineoutTick);

// Thirty catchers in the approach, the final approach and the catch clip under a kick's fall.
void BM_CatchTick(benchmark::State& state) {
  if (!fresh_teams(state)) return;
  const std::vector<PLAYER*> players = all_players();
  place_in_rows(players);
  ball.body.position = VECTOR_3D(30.0f, 1.0f, 0.0f);
  ball.launch_with_velocity(VECTOR_3D(-10.0f, 16.0f, 0.0f), 0.0f, SPIN_KICK_31, 80, &teams[1].players[9]);
  std::vector<CATCH_ACTION> saved;
  for (size_t i = 0; i < players.size(); ++i) {
    PLAYER& p = *players[i];
    CATCH_ACTION a(&p, 375);
    a.flags |= ACTION_STARTED;
    a.state = CATCH_APPROACH + static_cast<int32_t>(i % 3);
    a.catch_anim = 234;
    a.catch_duration = 0.6f;
    a.set_target(p.kinematics.position + VECTOR_3D(8.0f, 0.0f, 0.0f), VECTOR_3D(0.0f, 1.2f, 0.45f), 2.0f);
    saved.push_back(a);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < players.size(); ++i) {
      PLAYER& p = *players[i];
      p.kinematics.set_velocity(VECTOR_3D(5.0f, 0.0f, 0.0f));
      p.force_action(saved[i]);
      p.run_current_action();
    }
    benchmark::ClobberMemory();
  }
  // Every catcher still on his way: a catch given up would be a cheaper tick than the one meant.
  int given_up = 0;
  for (PLAYER* p : players) given_up += p->current_action->is_done() ? 1 : 0;
  if (given_up > 0) state.SkipWithError("a catcher gave up his catch");
}
BENCHMARK(BM_CatchTick);

// One gatherer over a ball at rest, running from it faster than he can sprint: he lengthens his
// approach in tenths of a second all the way to 25 s within the tick and gives up.
void BM_GatherWorstTick(benchmark::State& state) {
  if (!fresh_teams(state)) return;
  const std::vector<PLAYER*> players = all_players();
  place_in_rows(players);
  PLAYER& p = *players[7];
  ball.body.position = VECTOR_3D(0.0f, 0.15f, 0.0f);
  ball.launch_with_velocity(ZERO_VECTOR, 0.0f, SPIN_RECEIVE_PASS, 100, nullptr);
  for (int i = 0; i < 60; ++i) ball.update(TICK);
  const VECTOR_3D away(1.05f * p.speed_class[3], 0.0f, 0.0f);
  p.kinematics.set_velocity(away);
  GATHER_BALL_ACTION saved(&p, 375, 0);
  saved.flags |= ACTION_STARTED;
  saved.state = GATHER_APPROACH;
  saved.gather_point = *ball.get_position();
  saved.catch_duration = 0.5f;
  saved.set_target(saved.gather_point, ZERO_VECTOR, 0.4f);
  for (auto _ : state) {
    p.kinematics.set_velocity(away);
    p.force_action(saved);
    p.run_current_action();
    benchmark::ClobberMemory();
  }
  if (!p.current_action->is_done()) state.SkipWithError("the approach was made: not the worst tick");
}
BENCHMARK(BM_GatherWorstTick);

}  // namespace
