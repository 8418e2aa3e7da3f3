// The renderers on two recorded scenes at 640 by 480 on the headless backend: the engine demo's test
// scene (bench/engine_scene.rec) and a stadium-like frame of about 3,200 triangles
// (bench/stadium_scene.rec, written by engine_demo --write-stadium). For each scene:
//   BM_ReferenceDevice   the device's first, per-pixel rasteriser, on the draws the device receives
//   BM_Device/1, /N      the device on the same draws with one band thread, and with all of them
//   BM_HardwareRenderer  the whole engine path onto the device (transform, clipping, clear, present)
//   BM_SoftwareRenderer  the game's software renderer through the engine
//   BM_Memset            a memset of the colour and z buffers, what no frame can beat
// and BM_EmptyFrame, a frame with nothing drawn (clear and present). Frames, triangles and pixels
// per second are reported; pixels are those each draw changes, counted once per renderer. The run
// ends with the ratios the device is judged by, measured side by side in the run.
// BM_PlayerModels: 33 skinned players of the sample tree's standard high body, posed on its clips,
// drawn through the render list and flushed on each renderer; BM_PlayerModelsPrepare: their
// transform, lighting, skin copy and queuing alone. BM_MatchFrame: the default friendly at
// Twickenham in a private copy of the tree, stepped 30 ticks of 16 ms, its whole world frame drawn
// from a fixed view on each renderer (stadium, both teams, officials, ball, shadows, markers), its
// pixels counted draw by draw as for the recorded scene and timed, as it, in real time; the run
// ends with its pixel rate over the recorded stadium's on the same renderer and the empty frame's
// rate over its own.
// BM_RunMatchFrame and BM_MatchScreenFrame: one frame of that match as the game runs it, by
// run_match_frame alone and by the match screen's handler around it (no overlay shown), with the
// handler's cost over the bare frame printed after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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
#include "front_end/in_game_menu.h"
#include "match_flow/actions_world.h"
#include "match_flow/match.h"
#include "match_flow/match_presentation.h"
#include "match_model/formations.h"
#include "match_model/set_plays.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "platform/clock.h"
#include "platform/device_rasteriser.h"
#include "platform/display_device.h"
#include "platform/raster_queue.h"
#include "platform/reference_rasteriser.h"
#include "platform/surface.h"
#include "presentation/camera_controller.h"
#include "presentation/info_text.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/player_model.h"
#include "presentation/render_list.h"
#include "presentation/scene_lights.h"

using namespace platform;

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 480;

struct SCENE {
  const char* name;
  const char* path;
  RECORDED_SCENE recording;
  std::vector<platform::RECORDED_DRAW> draws;  // as the device received them
  int64_t device_triangles = 0;
  int64_t device_pixels = 0;     // changed by the device's draws in one frame
  int64_t software_pixels = -1;  // the same for the software renderer, counted when first run
};
SCENE scenes[] = {{"engine", RENDERER_BENCH_DIR "/engine_scene.rec", {}, {}, 0, 0, -1},
                  {"stadium", RENDERER_BENCH_DIR "/stadium_scene.rec", {}, {}, 0, 0, -1}};

std::vector<int32_t> rows;
int32_t current_renderer = -1;
const SCENE* loaded_scene = nullptr;

// A 640 by 480 target with a z-buffer, as the engine's back buffer is.
struct TARGET {
  SURFACE* colour = nullptr;
  SURFACE* z = nullptr;
  TARGET() {
    SURFACE_DESC d{WIDTH, HEIGHT, pixel_format_565(), SURFACE_OFFSCREEN | SURFACE_RENDER_TARGET | SURFACE_SYSTEM_MEMORY};
    colour = surface_create(d);
    d.format = pixel_format_z16();
    d.caps = SURFACE_Z_BUFFER | SURFACE_SYSTEM_MEMORY;
    z = surface_create(d);
    colour->attached_z = z;
  }
  void clear() const {
    surface_fill(colour, nullptr, 0);
    surface_fill(z, nullptr, 0xFFFF);
  }
};

// Pages and device textures are made at load for the renderer in use, so a switch reloads them.
void use_renderer(int32_t software, const SCENE& scene) {
  if (current_renderer == software && loaded_scene == &scene) return;
  for (int32_t row : rows) texture_release(row, 1);
  if (current_renderer != software) renderer_select(software);
  rows = engine_scene_load_recorded(scene.recording);
  current_renderer = software;
  loaded_scene = &scene;
}

int64_t changed_pixels(const SURFACE* s, const std::vector<uint8_t>& before) {
  surface_finish_pending(s);
  const size_t bytes = s->desc.format.bits / 8;
  int64_t changed = 0;
  for (size_t i = 0; i + bytes <= s->pixels.size() && i + bytes <= before.size(); i += bytes)
    changed += std::memcmp(&s->pixels[i], &before[i], bytes) != 0;
  return changed;
}

// The device's draws of one frame of each scene, with the textures they read kept alive, and the
// pixels those draws change (counted on the reference, which draws the same picture).
void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  enter_engine_fixture_folder("renderer_bench");
  // The players' bodies, textures and clips are the sample tree's, seen from the fixture folder; the
  // match's own files are a private copy.
  std::filesystem::create_directory_symlink(std::filesystem::path(RENDERER_BENCH_DATA) / "game", "game");
  std::filesystem::copy(std::filesystem::path(RENDERER_BENCH_DATA) / "data", "data", std::filesystem::copy_options::recursive);
  engine_scene_start(0);
  for (SCENE& scene : scenes) {
    if (!scene_recording_read(scene.path, &scene.recording)) {
      std::fprintf(stderr, "renderer_bench: cannot read the recorded scene %s\n", scene.path);
      std::exit(2);
    }
    use_renderer(0, scene);
    device_record_draws(engine_device(), &scene.draws);
    engine_scene_replay(scene.recording, rows);
    device_record_draws(engine_device(), nullptr);
    TARGET t;
    t.clear();
    std::vector<uint8_t> before = t.colour->pixels;
    for (const platform::RECORDED_DRAW& d : scene.draws) {
      surface_add_reference(d.texture);
      const int32_t n = static_cast<int32_t>(d.vertices.size());
      scene.device_triangles += d.type == PRIMITIVE_TRIANGLE_LIST ? n / 3 : (n >= 3 ? n - 2 : 0);
      reference_draw_recorded(t.colour, RECT_I{0, 0, WIDTH, HEIGHT}, d);
      scene.device_pixels += changed_pixels(t.colour, before);
      before = t.colour->pixels;
    }
  }
}

void report(benchmark::State& state, int64_t triangles, int64_t pixels) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["triangles_per_second"] = benchmark::Counter(static_cast<double>(triangles) * frames, benchmark::Counter::kIsRate);
  state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(pixels) * frames, benchmark::Counter::kIsRate);
  state.counters["overdraw"] = static_cast<double>(pixels) / (WIDTH * HEIGHT);
}

void reference_device(benchmark::State& state, SCENE* scene) {
  start_once();
  TARGET t;
  for (auto _ : state) {
    t.clear();
    for (const platform::RECORDED_DRAW& d : scene->draws) reference_draw_recorded(t.colour, RECT_I{0, 0, WIDTH, HEIGHT}, d);
  }
  report(state, scene->device_triangles, scene->device_pixels);
}

void device(benchmark::State& state, SCENE* scene, int32_t threads) {
  start_once();
  TARGET t;
  DIRECT_DRAW* draw = nullptr;
  direct_draw_create(nullptr, &draw);
  std::vector<DEVICE_3D_ENTRY> entries;
  direct3d_enumerate_devices(draw, &entries);
  DEVICE_3D* d = nullptr;
  direct3d_create_device(draw, entries.front().id, t.colour, &d);
  rasteriser_set_threads(d, threads);
  VIEWPORT_3D* viewport = nullptr;
  viewport_create(d, &viewport);
  viewport_set(viewport, 0, 0, WIDTH, HEIGHT, 0, 1);
  device_set_current_viewport(d, viewport);
  const RECT_I all{0, 0, WIDTH, HEIGHT};
  for (auto _ : state) {
    viewport_clear2(viewport, 1, &all, CLEAR_TARGET | CLEAR_Z_BUFFER, 0, 1.0f, 0);
    device_begin_scene(d);
    for (const platform::RECORDED_DRAW& r : scene->draws) {
      for (uint32_t s = 0; s < RS_COUNT; ++s) device_set_render_state(d, static_cast<RENDER_STATE>(s), r.render_states[s]);
      for (uint32_t s = 0; s < SS_COUNT; ++s) device_set_stage_state(d, 0, static_cast<STAGE_STATE>(s), r.stage_states[s]);
      device_set_texture(d, 0, r.texture);
      device_draw_primitive(d, r.type, r.vertices.data(), static_cast<int32_t>(r.vertices.size()));
    }
    device_end_scene(d);
  }
  report(state, scene->device_triangles, scene->device_pixels);
  viewport_release(viewport);
  device_release(d);
  direct_draw_release(draw);
}

std::vector<uint8_t> previous_pixels;
int64_t counted_pixels = 0;
void count_changed_pixels() {
  counted_pixels += changed_pixels(engine_back_surface(), previous_pixels);
  previous_pixels = engine_back_surface()->pixels;
}

void engine_renderer(benchmark::State& state, SCENE* scene, int32_t software) {
  start_once();
  use_renderer(software, *scene);
  int64_t pixels = scene->device_pixels;
  if (software != 0) {
    if (scene->software_pixels < 0) {
      surface_finish_pending(engine_back_surface());
      previous_pixels = engine_back_surface()->pixels;
      counted_pixels = 0;
      engine_scene_replay(scene->recording, rows, count_changed_pixels);
      scene->software_pixels = counted_pixels;
    }
    pixels = scene->software_pixels;
  }
  int64_t triangles = 0;
  for (auto _ : state) {
    engine_scene_replay(scene->recording, rows);
    triangles = engine_scene_triangle_count();
  }
  report(state, triangles, pixels);
}

void memset_buffers(benchmark::State& state) {
  std::vector<uint16_t> colour(static_cast<size_t>(WIDTH) * HEIGHT), z(colour.size());
  for (auto _ : state) {
    std::memset(colour.data(), 0, colour.size() * 2);
    std::memset(z.data(), 0xFF, z.size() * 2);
    benchmark::DoNotOptimize(colour.data());
    benchmark::DoNotOptimize(z.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void empty_frame(benchmark::State& state) {
  start_once();
  use_renderer(0, scenes[0]);
  for (auto _ : state) {
    frame_begin();
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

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
  start_once();
  use_renderer(software, scenes[0]);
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

void BM_PlayerModelsPrepare(benchmark::State& state) {
  use_players(0);
  for (auto _ : state) {
    queue_players();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The console output, and the ratios between results of this run.
class RATIO_REPORTER : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the medians stand for a benchmark; without, its one run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      const auto pixels = r.counters.find("pixels_per_second");
      const auto frames = r.counters.find("frames_per_second");
      results[r.run_name.function_name] = {pixels != r.counters.end() ? pixels->second.value : 0.0,
                                           frames != r.counters.end() ? frames->second.value : 0.0};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const int32_t all = raster_thread_count(HEIGHT);
    std::printf("\nRatios (pixels per second, same run):\n");
    for (const SCENE& s : scenes) {
      const std::string n = s.name;
      ratio(n + ": BM_Device/1 over BM_ReferenceDevice", "BM_Device/1/" + n, "BM_ReferenceDevice/" + n, false);
      ratio(n + ": BM_Device/" + std::to_string(all) + " over BM_Device/1", "BM_Device/" + std::to_string(all) + "/" + n,
            "BM_Device/1/" + n, false);
    }
    std::printf("The match frame over the recorded stadium, each on its own renderer (pixels per second, same run):\n");
    ratio("BM_MatchFrame/0 over BM_HardwareRenderer/stadium", "BM_MatchFrame/0", "BM_HardwareRenderer/stadium", false);
    ratio("BM_MatchFrame/1 over BM_SoftwareRenderer/stadium", "BM_MatchFrame/1", "BM_SoftwareRenderer/stadium", false);
    std::printf("An empty frame over the match frame (frames per second, same run):\n");
    ratio("BM_MatchFrame/0 (hardware)", "BM_EmptyFrame", "BM_MatchFrame/0", true);
    ratio("BM_MatchFrame/1 (software)", "BM_EmptyFrame", "BM_MatchFrame/1", true);
    std::printf("The match screen's handler over the bare match frame (frames per second, same run):\n");
    ratio("BM_MatchScreenFrame/0 (hardware)", "BM_RunMatchFrame/0", "BM_MatchScreenFrame/0", true);
    ratio("BM_MatchScreenFrame/1 (software)", "BM_RunMatchFrame/1", "BM_MatchScreenFrame/1", true);
    std::printf("Frame time over a memset of the colour and z buffers:\n");
    ratio("BM_EmptyFrame", "BM_Memset", "BM_EmptyFrame", true);
    for (const SCENE& s : scenes)
      ratio(std::string("BM_Device/1/") + s.name, "BM_Memset", std::string("BM_Device/1/") + s.name, true);
  }

 private:
  struct RESULT_SEEN {
    double pixels_per_second, frames_per_second;
  };
  void ratio(const std::string& label, const std::string& over, const std::string& under, bool frames) {
    const auto a = results.find(over), b = results.find(under);
    if (a == results.end() || b == results.end()) return;
    const double x = frames ? a->second.frames_per_second : a->second.pixels_per_second;
    const double y = frames ? b->second.frames_per_second : b->second.pixels_per_second;
    if (y > 0) std::printf("  %-48s %8.2f\n", label.c_str(), x / y);
  }
  std::map<std::string, RESULT_SEEN> results;
};

constexpr int32_t MATCH_FRAME_TICKS = 30;
int32_t match_renderer = -1;
int32_t match_record[MATCH_RECORD_WORD_COUNT] = {};
MATCH_OPTIONS_VIEW match_options;

const SETTINGS_SEAM england_and_australia = [] {
  SETTINGS_SEAM t{};
  t.home_team_id = [] { return int32_t{3}; };
  t.away_team_id = [] { return int32_t{1}; };
  return t;
}();

// The match ends before the renderer changes: its venue and looks are built for the one in use.
void use_match(int32_t software) {
  start_once();
  use_renderer(software, scenes[0]);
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
  surface_finish_pending(engine_back_surface());
  previous_pixels = engine_back_surface()->pixels;
  counted_pixels = 0;
  render_list_observe([](const DRAW_PACKET&) { count_changed_pixels(); });
  draw_match_frame();
  count_changed_pixels();
  render_list_observe(nullptr);
  frame_present();
  return counted_pixels;
}

// A frame bracket around the bare match frame or the match screen's handler; the clock stands, so
// the match is stepped by nothing and stays where it was set up.
void BM_RunMatchFrame(benchmark::State& state) {
  use_match(static_cast<int32_t>(state.range(0)));
  platform::headless_clock::set_present_step(0);
  for (auto _ : state) {
    frame_begin();
    run_match_frame();
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MatchScreenFrame(benchmark::State& state) {
  use_match(static_cast<int32_t>(state.range(0)));
  platform::headless_clock::set_present_step(0);
  in_game_menu_reset();
  for (auto _ : state) {
    frame_begin();
    match_screen_frame(&match_screen);
    frame_end();
    frame_present();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

}  // namespace

int main(int argc, char** argv) {
  const int32_t all = raster_thread_count(HEIGHT);
  const auto add = [](const std::string& name, auto&& function, auto... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), function, arguments...)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  for (SCENE& s : scenes) {
    const std::string n = s.name;
    add("BM_ReferenceDevice/" + n, reference_device, &s);
    add("BM_Device/1/" + n, device, &s, 1);
    if (all > 1) add("BM_Device/" + std::to_string(all) + "/" + n, device, &s, all);
    add("BM_HardwareRenderer/" + n, engine_renderer, &s, 0);
    add("BM_SoftwareRenderer/" + n, engine_renderer, &s, 1);
  }
  benchmark::RegisterBenchmark("BM_Memset", memset_buffers)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_PlayerModels", BM_PlayerModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlayerModelsPrepare", BM_PlayerModelsPrepare)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_EmptyFrame", empty_frame)->Unit(benchmark::kMillisecond)->UseRealTime();
  // Last: the match holds its venue built for one renderer until it ends. By renderer, named apart
  // so that the ratios can find them; the match frame in real time, as the recorded scenes, since
  // the device draws on its band threads.
  for (int32_t software = 0; software < 2; ++software) {
    const std::string r = "/" + std::to_string(software);
    benchmark::RegisterBenchmark(("BM_MatchFrame" + r).c_str(), BM_MatchFrame)->Arg(software)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("BM_RunMatchFrame" + r).c_str(), BM_RunMatchFrame)->Arg(software)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_MatchScreenFrame" + r).c_str(), BM_MatchScreenFrame)->Arg(software)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RATIO_REPORTER reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
