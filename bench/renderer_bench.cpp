// Both renderers on one recorded scene (the draw calls of the engine demo's test scene with their
// arrays, states and pictures, bench/engine_scene.rec) at 640 by 480 on the headless backend:
// triangles and pixels per second for each, beside an empty frame measured in the same run.
// Pixels are those each draw changes, counted once per renderer in a calibration frame.
// BM_PlayerModels: 33 skinned players of the sample tree's standard high body, posed on its clips,
// drawn through the render list and flushed on each renderer; BM_PlayerModelsPrepare: their
// transform, lighting, skin copy and queuing alone. BM_MatchFrame: the default friendly at
// Twickenham in a private copy of the tree, stepped 30 ticks of 16 ms, its whole world frame drawn
// from a fixed view on each renderer, its pixels counted draw by draw as for the recorded scene.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actions/player_actions.h"
#include "actions/unbuilt_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton.h"
#include "animation/skeleton_model_seam.h"
#include "core/random.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/texture_manager.h"
#include "engine_demo/engine_fixtures.h"
#include "engine_demo/engine_scene.h"
#include "engine_demo/scene_recording.h"
#include "match_flow/actions_world.h"
#include "match_flow/match.h"
#include "match_flow/match_presentation.h"
#include "match_model/formations.h"
#include "match_model/set_plays.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "presentation/camera_controller.h"
#include "presentation/info_text.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/player_model.h"
#include "presentation/render_list.h"
#include "presentation/scene_lights.h"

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
  // The players' bodies, textures and clips are the sample tree's, seen from the fixture folder; the
  // match's own files are a private copy.
  std::filesystem::create_directory_symlink(std::filesystem::path(RENDERER_BENCH_DATA) / "game", "game");
  std::filesystem::copy(std::filesystem::path(RENDERER_BENCH_DATA) / "data", "data", std::filesystem::copy_options::recursive);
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

constexpr int32_t PLAYER_COUNT = 33;
constexpr int32_t STANDARD_HIGH_BODY = 5;
constexpr int32_t ENGLAND = 3;

struct POSED_PLAYER {
  PLAYER_MODEL model;
  MODEL_BONE_FRAME frames[PLAYER_MODEL_BONES];
  VECTOR_3D position;
  int32_t mirrored = 0;
};
POSED_PLAYER players[PLAYER_COUNT];
QRM_MODEL* player_body = nullptr;
int32_t players_renderer = -1;

// Eleven by three on the pitch, in stances, runs and kicks at different times of their clips.
void pose_players() {
  static bool loaded = false;
  if (!loaded) {
    install_bone_offset_reader(read_model_bone_offsets);
    anim_table_load();
    loaded = true;
  }
  const int32_t clips[] = {0, 1, 2, 4, 6, 8, 355, 357, 290, 0, 3};
  for (int32_t i = 0; i < PLAYER_COUNT; ++i) {
    POSED_PLAYER& p = players[i];
    const int32_t clip = clips[i % 11];
    p.position = VECTOR_3D(-10.0f + 2.0f * static_cast<float>(i % 11), 0.0f, 4.0f * static_cast<float>(i / 11));
    SKELETON_POSE pose;
    pose.reset();
    pose.set_height(1.7f + 0.01f * static_cast<float>(i % 7));
    int32_t key = 0;
    pose.evaluate(clip, 0.1f * static_cast<float>(i % 9), key, p.position,
                  3.1415927f, -1.0f);
    for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) p.frames[b] = {pose.bone_frames[b].position, pose.bone_frames[b].rotation};
    p.mirrored = anim_slot(clip).mirrored;
  }
}

// The models are built for the renderer in use, so a switch builds them again.
void use_players(int32_t software) {
  use_renderer(software);
  if (players_renderer == software) return;
  if (player_body == nullptr) {
    load_model(BODY_MODEL_PATHS[STANDARD_HIGH_BODY], player_body);
    pose_players();
    init_lights();
  }
  for (POSED_PLAYER& p : players) free_player_model(p.model);
  render_list.release_textures();
  render_list.reset();
  // As the display start sets it for the renderer it chose.
  render_list.lighting_on = software != 0 ? 0 : 1;
  const std::string kit = std::string(TEAM_TEXTURE_FOLDERS[ENGLAND]) + HOME_KIT_SUBFOLDER;
  const char* parts[] = {"NONE"};
  for (int32_t i = 0; i < PLAYER_COUNT; ++i) {
    const std::string number = std::to_string(i % 15 + 1);
    const char* words[] = {"CLEAN", number.c_str(), "FAIR1", "NONE", "FAIR", "BROWN", "SHORT"};
    build_player_model(players[i].model, BODY_MODEL_PATHS[STANDARD_HIGH_BODY], 1.0f, player_body, kit.c_str(), parts, 1,
                       words, 7, 0);
  }
  players_renderer = software;
}

void queue_players() {
  sort_render_list();
  for (POSED_PLAYER& p : players) draw_player_model(p.model, p.frames, p.mirrored, p.position, 0);
}

void BM_PlayerModels(benchmark::State& state) {
  use_players(static_cast<int32_t>(state.range(0)));
  const VECTOR_3D eye(0.0f, -600.0f, -1300.0f);
  const VECTOR_3D target(0.0f, -100.0f, 400.0f);
  for (auto _ : state) {
    frame_begin();
    camera_set(&eye, &target, 0.0f);
    queue_players();
    flush_render_list();
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlayerModelsPrepare(benchmark::State& state) {
  use_players(0);
  for (auto _ : state) {
    queue_players();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerModelsPrepare)->Unit(benchmark::kMillisecond);

constexpr int32_t MATCH_FRAME_TICKS = 30;
int32_t match_renderer = -1;
int32_t match_record[MATCH_RECORD_WORD_COUNT] = {};
MATCH_OPTIONS_VIEW match_options;

const SETTINGS_SEAM england_and_australia = {nullptr, [] { return int32_t{3}; }, [] { return int32_t{1}; }};

// The match ends before the renderer changes: its venue and looks are built for the one in use.
void use_match(int32_t software) {
  use_renderer(software);
  if (match_renderer == software) return;
  static bool prepared = false;
  if (!prepared) {
    pose_players();
    build_formations();
    build_point_triples();
    build_set_plays_a();
    build_set_plays_b();
    install_animation_services();
    install_player_actions();
    install_actions_world();
    install_unbuilt_action_handler(keep_first_unbuilt_action);
    install_settings_seam(&england_and_australia);
    install_match_presentation();
    for (int32_t slot = 0; slot < 2; ++slot) {
      if (load_team_squad(slot == 0 ? 3 : 1, slot) == nullptr) {
        std::fprintf(stderr, "renderer_bench: cannot load the default teams\n");
        std::exit(2);
      }
    }
    prepared = true;
  }
  if (match_renderer >= 0) end_match();
  for (POSED_PLAYER& p : players) free_player_model(p.model);
  players_renderer = -1;
  render_list.lighting_on = software != 0 ? 0 : 1;
  random_seed(1);
  match_options = MATCH_OPTIONS_VIEW{};
  start_match(match_record, &match_options);
  for (int32_t tick = 0; tick < MATCH_FRAME_TICKS; ++tick) {
    platform::headless_clock::advance(16);
    step_match();
  }
  camera_eye = VECTOR_3D(0.0f, 30.0f, -54.0f);
  camera_target = VECTOR_3D(0.0f, 0.0f, 8.0f);
  camera_fov = 0.7853982f;
  match_renderer = software;
}

void draw_match_frame() {
  frame_begin();
  draw_match();
  frame_end();
}

// The pixels each packet of one match frame changes, counted as for the recorded scene.
int64_t match_frame_pixels() {
  previous_pixels = engine_back_surface()->pixels;
  changed_pixels = 0;
  render_list_observe([](const DRAW_PACKET&) { count_changed_pixels(); });
  draw_match_frame();
  count_changed_pixels();
  render_list_observe(nullptr);
  frame_present();
  return changed_pixels;
}

void BM_MatchFrame(benchmark::State& state) {
  const int32_t software = static_cast<int32_t>(state.range(0));
  use_match(software);
  const int64_t pixels = match_frame_pixels();
  for (auto _ : state) {
    draw_match_frame();
    frame_present();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(pixels) * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
