// ball_trace: launches the match ball from a point with a velocity, prints its predicted flight
// (kind, time and position of every event), then the live ball every tick until it rests.
// Lines marked "passed" are the live ball at the moment it passes an event.
//
//   ball_trace --from X Y Z --velocity VX VY VZ [--spin CODE] [--seed N] [--dt S]
//              [--data DIR --arrival]
//
// --arrival (with the clips of the data tree DIR) follows the ball's arrival table as well: its 26
// entries (catch height, time from now, point, usable) after the launch and after each event the
// ball passes, and the number of usable entries after every tick.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "core/random.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "presentation/model_loader.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

constexpr int32_t LAUNCH_SKILL = 50;
// Ticks beyond the flight's horizon, so that a ball that never rests still ends the trace.
constexpr float TRACE_LIMIT = FLIGHT_HORIZON + 1.0f;

float tick_start = 0.0f;
float tick_length = 0.0f;
bool event_passed = false;

void print_passed(float offset, const BALL_BODY& body) {
  std::printf("passed time %.6f position %.6f %.6f %.6f\n", tick_start + offset, body.position.x, body.position.y,
              body.position.z);
  event_passed = true;
}

float frame_time() { return tick_length; }

void print_arrivals() {
  BALL_INTERCEPT_TABLE& table = ball_intercept_table;
  table.refresh();
  for (int32_t i = 0; i < ARRIVAL_ENTRIES; ++i) {
    VECTOR_3D contact;
    animation_seam().catch_end_offset(i, contact);
    const VECTOR_3D& p = *table.get_point(i);
    std::printf("arrival %d height %.3f time %.6f point %.6f %.6f %.6f usable %d\n", static_cast<int>(i), contact.y,
                table.time_to(i), p.x, p.y, p.z, table.is_reachable(i) ? 1 : 0);
  }
}

bool read_floats(int argc, char** argv, int& i, float* out, int n) {
  for (int k = 0; k < n; ++k) {
    if (++i >= argc) return false;
    char* end = nullptr;
    out[k] = std::strtof(argv[i], &end);
    if (end == argv[i] || *end != '\0' || !std::isfinite(out[k])) return false;
  }
  return true;
}

bool read_int(int argc, char** argv, int& i, long& out) {
  if (++i >= argc) return false;
  char* end = nullptr;
  out = std::strtol(argv[i], &end, 10);
  return end != argv[i] && *end == '\0';
}

int usage() {
  std::fprintf(stderr,
               "usage: ball_trace --from X Y Z --velocity VX VY VZ [--spin CODE] [--seed N] [--dt S]\n"
               "                  [--data DIR --arrival]\n");
  return 2;
}


int ball_trace_main(int argc, char** argv) {
  float from[3] = {};
  float velocity[3] = {};
  float dt = 1.0f / 60.0f;
  long spin = 0;
  long seed = 1;
  bool have_from = false;
  bool have_velocity = false;
  bool arrival = false;
  const char* data = nullptr;
  for (int i = 1; i < argc; ++i) {
    bool ok = false;
    if (std::strcmp(argv[i], "--arrival") == 0) {
      ok = arrival = true;
    } else if (std::strcmp(argv[i], "--data") == 0) {
      ok = ++i < argc;
      if (ok) data = argv[i];
    } else if (std::strcmp(argv[i], "--from") == 0) {
      ok = have_from = read_floats(argc, argv, i, from, 3);
    } else if (std::strcmp(argv[i], "--velocity") == 0) {
      ok = have_velocity = read_floats(argc, argv, i, velocity, 3);
    } else if (std::strcmp(argv[i], "--spin") == 0) {
      ok = read_int(argc, argv, i, spin);
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      ok = read_int(argc, argv, i, seed) && seed >= 0 && seed <= 0xffffffffL;
    } else if (std::strcmp(argv[i], "--dt") == 0) {
      ok = read_floats(argc, argv, i, &dt, 1) && dt > 0.0f && dt <= 1.0f;
    }
    if (!ok) {
      std::fprintf(stderr, "ball_trace: bad or missing value for %s\n", argv[i < argc ? i : argc - 1]);
      return usage();
    }
  }
  if (!have_from || !have_velocity) return usage();
  if (arrival && data == nullptr) {
    std::fprintf(stderr, "ball_trace: --arrival needs the clips of a data tree (--data DIR)\n");
    return usage();
  }
  if (data != nullptr) {
    if (!enter_tool_folder("ball_trace", data)) return 1;
    install_bone_offset_reader(read_model_bone_offsets);
    anim_table_load();
    install_animation_services();
  }
  tick_length = dt;
  MATCH_SEAM match{};
  match.frame_time = frame_time;
  install_match_seam(&match);

  random_seed(static_cast<uint32_t>(seed));
  ball.reset_spin_model();
  ball.place_for_restart(VECTOR_3D(from[0], from[1], from[2]));
  ball.body.position = VECTOR_3D(from[0], from[1], from[2]);
  ball.launch_with_velocity(VECTOR_3D(velocity[0], velocity[1], velocity[2]), 0.0f, static_cast<int32_t>(spin),
                            LAUNCH_SKILL);
  // From here on the replay record of each passed event shows the live ball.
  BALL_SERVICES_SEAM services = ball_services();
  services.record_ball_event = print_passed;
  // The ball's own calls keep its arrival table.
  services.age_arrival_table = [] { ball_intercept_table.age(); };
  services.mark_arrival_table_stale = [] { ball_intercept_table.mark_stale(); };
  install_ball_services_seam(&services);

  std::printf("ring %d\n", ball.sample_count);
  for (int32_t i = 0; i < ball.sample_count; ++i) {
    const int32_t slot = (ball.sample_start + i) % FLIGHT_SLOTS;
    const VECTOR_3D& p = ball.samples[slot].position;
    std::printf("event %d kind %d time %.6f position %.6f %.6f %.6f\n", i, ball.sample_kinds[slot],
                ball.sample_times[slot], p.x, p.y, p.z);
  }
  if (arrival) print_arrivals();
  int64_t tick = 0;
  while (!ball.is_loose_at_rest() && tick_start < TRACE_LIMIT) {
    event_passed = false;
    ball.update(dt);
    tick_start = static_cast<float>(++tick) * dt;
    const VECTOR_3D& p = ball.body.position;
    std::printf("tick %lld time %.6f position %.6f %.6f %.6f\n", static_cast<long long>(tick), tick_start, p.x, p.y,
                p.z);
    if (!arrival) continue;
    if (event_passed) print_arrivals();
    std::printf("arrivals %d\n", static_cast<int>(ball_intercept_table.count));
  }
  const VECTOR_3D& p = ball.body.position;
  if (ball.is_loose_at_rest()) {
    std::printf("rest time %.6f position %.6f %.6f %.6f\n", tick_start, p.x, p.y, p.z);
    return 0;
  }
  std::printf("moving time %.6f position %.6f %.6f %.6f\n", tick_start, p.x, p.y, p.z);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("ball_trace", [&] { return ball_trace_main(argc, argv); });
}
