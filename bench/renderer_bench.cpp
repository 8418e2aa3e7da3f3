// Both renderers on one recorded scene (the draw calls of the engine demo's test scene with their
// arrays, states and pictures, bench/engine_scene.rec) at 640 by 480 on the headless backend:
// triangles and pixels per second for each, beside an empty frame measured in the same run.
// Pixels are those each draw changes, counted once per renderer in a calibration frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/draw_interface.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/texture_manager.h"
#include "engine_demo/engine_fixtures.h"
#include "engine_demo/engine_scene.h"
#include "engine_demo/scene_recording.h"
#include "platform/surface.h"

namespace {

RECORDED_SCENE scene;
std::vector<int32_t> rows;
int32_t current_renderer = -1;

void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  if (!scene_recording_read(RENDERER_BENCH_SCENE, &scene)) {
    std::fprintf(stderr, "renderer_bench: cannot read the recorded scene %s\n", RENDERER_BENCH_SCENE);
    std::exit(2);
  }
  enter_engine_fixture_folder("renderer_bench");
  engine_scene_start(0);
}

// Pages and device textures are made at load for the renderer in use, so a switch reloads them.
void use_renderer(int32_t software) {
  start_once();
  if (current_renderer == software) return;
  for (int32_t row : rows) texture_release(row, 1);
  renderer_select(software);
  rows = engine_scene_load_recorded(scene);
  current_renderer = software;
}

std::vector<uint8_t> previous_pixels;
int64_t changed_pixels = 0;

void count_changed_pixels() {
  const platform::SURFACE* back = engine_back_surface();
  const std::vector<uint8_t>& now = back->pixels;
  const size_t bytes = back->desc.format.bits / 8;
  for (size_t i = 0; i + bytes <= now.size() && i + bytes <= previous_pixels.size(); i += bytes) {
    if (std::memcmp(&now[i], &previous_pixels[i], bytes) != 0) ++changed_pixels;
  }
  previous_pixels = now;
}

int64_t pixels_per_frame() {
  previous_pixels = engine_back_surface()->pixels;
  changed_pixels = 0;
  engine_scene_replay(scene, rows, count_changed_pixels);
  return changed_pixels;
}

void replay(benchmark::State& state, int32_t software) {
  use_renderer(software);
  const int64_t pixels = pixels_per_frame();
  int64_t triangles = 0;
  for (auto _ : state) {
    engine_scene_replay(scene, rows);
    triangles += engine_scene_triangle_count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["triangles_per_second"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
  state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(pixels) * frames, benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
  use_renderer(0);
  for (auto _ : state) {
    frame_begin();
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_HardwareRenderer(benchmark::State& state) { replay(state, 0); }
BENCHMARK(BM_HardwareRenderer)->Unit(benchmark::kMillisecond);

void BM_SoftwareRenderer(benchmark::State& state) { replay(state, 1); }
BENCHMARK(BM_SoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace
