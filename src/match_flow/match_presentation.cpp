/*
 * Connects the match flow, the player model and the replay code to the presentation code through
 * three tables of function pointers. Each table is filled once by its own builder, and
 * install_match_presentation hands over their addresses. Calls then run through the tables: the
 * match side reaches the venue, cameras, weather and replay recorder, while the replay code reads
 * match state back through the sources. Small lambdas stand in where an argument, a result or a
 * null has to be adapted. They read the match, the contest and the settings at the moment of the
 * call, so a table never holds a stale copy of that state.
 */
#include "match_flow/match_presentation.h"

#include <cmath>

#include "engine/draw_interface.h"
#include "match_flow/contest_state.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/ruck_phases.h"
#include "match_flow/scene_seam.h"
#include "match_model/player.h"
#include "match_model/presentation_seam.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"
#include "presentation/camera_controller.h"
#include "presentation/camera_director.h"
#include "presentation/info_text.h"
#include "presentation/marker_set.h"
#include "presentation/match_sources.h"
#include "presentation/match_world.h"
#include "presentation/player_looks.h"
#include "presentation/replay_playback.h"
#include "presentation/replay_recorder.h"
#include "presentation/presentation_services.h"
#include "presentation/rain.h"
#include "presentation/wind.h"
#include "presentation/world_frame.h"

namespace {

// Replay slots 0-14 team 0's players, 15-29 team 1's, 30-32 the officials (none without them).
PERSON* replay_person(int32_t slot) {
  // An out-of-range slot gives null, so the index arithmetic below never sees a negative slot.
  if (slot < 0 || slot >= REPLAY_PEOPLE) return nullptr;
  // Slot 17 gives team 17 / 15 = 1 and player 17 % 15 = 2.
  if (slot < REPLAY_FIRST_OFFICIAL) return &teams[slot / TEAM_SIZE].players[slot % TEAM_SIZE];
  // Slot 31 becomes official 1, the first touch judge. The result is null while the officials are
  // not on the pitch, so callers must test it.
  return match_officials.official(slot - REPLAY_FIRST_OFFICIAL);
}

void record_match_tick() {
  REPLAY_TICK tick;
  // Total time keeps counting while the match clock is stopped, so ticks recorded during a
  // stoppage still get advancing times.
  tick.match_time = match.get_total_time();
  tick.tick_step = match.get_frame_time();
  // The flag is only read here; clearing it is left to other code.
  tick.placement_cut = match.placement_flag;
  for (int32_t i = 0; i < REPLAY_PEOPLE; ++i) {
    const PERSON* person = replay_person(i);
    // A missing person keeps his slot as null with a switch time of 0, so the slot numbers of the
    // others do not shift.
    tick.people[i] = person;
    tick.anim_switch_times[i] = person != nullptr ? person->anim_switch_time : 0.0f;
  }
  replay_recorder.record_replay_frame(tick);
}

VENUE_SETTINGS venue_settings() {
  const MATCH_OPTIONS_VIEW& options = match.options();
  VENUE_SETTINGS settings;
  settings.venue = options.venue;
  settings.kickoff_hour = options.kickoff_hour;
  settings.weather = options.weather_kind;
  settings.detail_level = options.detail_level;
  settings.game_mode = options.game_mode;
  return settings;
}

MATCH_SCENE_SEAM scene_of_match() {
  MATCH_SCENE_SEAM scene{};
  scene.is_software = is_software;
  // The settings are gathered from the match options at each load, so an option changed later
  // reaches the venue only with another load.
  scene.load_venue = [](int32_t software, int32_t training) {
    if (software != 0) {
      load_venue_sw(venue_settings(), training);
    } else {
      load_venue(venue_settings(), training);
    }
  };
  // Takes the same kind of flag as load_venue; pass the value used for loading, so that the
  // matching free function runs.
  scene.free_venue = [](int32_t software) {
    if (software != 0) {
      free_venue_sw();
    } else {
      free_venue();
    }
  };
  scene.alloc_sw_merge_buffers = alloc_sw_merge_buffers;
  scene.reset_texture_pages = reset_texture_pages;
  scene.release_texture_pages = release_texture_pages;
  scene.suspend_texture_pages = suspend_texture_pages;
  scene.resume_texture_pages = resume_texture_pages;
  scene.find_farthest_vertex = find_farthest_vertex;
  scene.draw_world_frame = draw_world_frame;
  // The recorder's return value, not the requested size, goes into the settings, and
  // replay_length_setting below reads it back from there.
  scene.alloc_replay = [](int32_t size) { settings_seam().set_replay_size(replay_recorder.alloc_replay(size)); };
  scene.free_replay = [] { replay_recorder.free_replay(); };
  scene.record_replay_frame = record_match_tick;
  scene.update_replay_playback = update_replay_playback;
  scene.start_cameras = start_cameras;
  scene.stop_cameras = stop_cameras;
  scene.update_camera = update_camera;
  scene.request_camera_mode = request_camera_mode;
  // Any nonzero snap is reduced to 1.
  scene.set_scripted_camera_view = [](const VECTOR_3D& eye, const VECTOR_3D& target, int32_t snap) {
    set_scripted_camera_view(eye, target, snap != 0 ? 1 : 0);
  };
  scene.return_to_user_camera = return_to_user_camera;
  scene.is_camera_busy = [] { return int32_t{is_camera_busy()}; };
  scene.start_ruck_camera = [] { return int32_t{start_ruck_camera()}; };
  scene.start_maul_camera = [] { return int32_t{start_maul_camera()}; };
  scene.is_scrum_camera_ready = [] { return int32_t{is_scrum_camera_ready()}; };
  scene.camera_eye = [] { return camera_eye; };
  scene.camera_target = [] { return camera_target; };
  scene.clear_markers = clear_markers;
  scene.set_weather = set_weather;
  // The venue and weather the venue was loaded for.
  scene.init_wind = [](int32_t setting) { init_wind(match_world.settings.venue, match_world.settings.weather, setting); };
  scene.update_wind = update_wind;
  scene.is_rain_enabled = [] { return is_rain_enabled() ? int32_t{1} : int32_t{0}; };
  scene.update_rain = update_rain;
  // Passes the whole seconds of the half's running time since the decision's time, cut toward
  // zero: 95.8 - 90.0 = 5.8 gives 5.
  scene.start_wind_shift = [] {
    start_wind_shift(static_cast<int32_t>(match.get_match_time() - match.decision.live.time));
  };
  scene.clear_wind_shift = clear_wind_shift;
  scene.wind_vector = [](VECTOR_3D& out) { out = wind.vector; };
  scene.show_wind_pointer = show_wind_pointer;
  // With x as the first argument the angle is measured from the +z axis toward +x: a vector with x
  // = 1, z = 0 gives about 1.57. Zero strength gives 0 whatever the vector holds.
  scene.wind_angle = [] { return wind.strength > 0.0f ? std::atan2(wind.vector.x, wind.vector.z) : 0.0f; };
  return scene;
}

PRESENTATION_SEAM presentation_of_match() {
  PRESENTATION_SEAM presentation{};
  presentation.build_player_appearance = build_player_appearance;
  presentation.build_numbered_appearance_words = build_numbered_appearance_words;
  presentation.camera_view_vector = get_camera_view_vector;
  presentation.is_box_visible = is_box_visible;
  presentation.free_player_appearance = free_player_appearance;
  presentation.camera_eye = get_camera_eye;
  presentation.projection_scale = get_projection_scale;
  presentation.lod_thresholds = lod_thresholds;
  presentation.draw_player_lod = draw_player_lod;
  presentation.project_clamped = project_point_clamped;
  presentation.set_kit_region_state = set_kit_region_state;
  presentation.apply_tackle_mud = [](PLAYER& player, int32_t kind) { apply_tackle_mud(player.appearance, kind); };
  presentation.muddy_all_kit_regions = [](PLAYER& player) { muddy_all_kit_regions(player.appearance); };
  // A missing text becomes an empty string, so callers never receive null.
  presentation.info_string = [](int32_t n) {
    const char* text = get_info_string(n);
    return text != nullptr ? text : "";
  };
  // The rotation order differs on the two sides: the seam takes y, x, z and place_marker takes x,
  // y, z. A call with 0.5, 0.1, 0 is passed on as 0.1, 0.5, 0.
  presentation.place_marker = [](int32_t n, const VECTOR_3D& position, float about_y, float about_x, float about_z,
                                 const VECTOR_3D* scale) { place_marker(n, position, about_x, about_y, about_z, scale); };
  presentation.build_offscreen_arrows_marker = build_offscreen_arrows_marker;
  presentation.show_marker = show_marker;
  presentation.build_flight_arc_marker = build_flight_arc_marker;
  presentation.build_kick_guide_marker = build_kick_guide_marker;
  // Marks a jump in position; record_match_tick copies the flag into the tick as placement_cut.
  presentation.set_replay_placement_flag = [] { match.placement_flag = 1; };
  return presentation;
}

REPLAY_SOURCES sources_of_match() {
  REPLAY_SOURCES sources{};
  sources.total_match_time = [] { return match.get_total_time(); };
  sources.replay_length_setting = [] { return settings_seam().replay_size(); };
  sources.is_replay_playback = [] { return match.is_replay_playback() ? int32_t{1} : int32_t{0}; };
  sources.is_referee_off = [] { return match.is_referee_off() ? int32_t{1} : int32_t{0}; };
  sources.frame_time = [] { return match.get_frame_time(); };
  sources.decision_mark = [](VECTOR_3D& out) { out = match.decision.live.mark; };
  // With no team in the contest the result is -1, which cannot be confused with team index 0.
  sources.contest_team = [] { return contest_state.team != nullptr ? contest_state.team->team_index : int32_t{-1}; };
  sources.contest_push_position = [](VECTOR_3D& out) { out = contest_state.push_body.position; };
  sources.ruck_team = [] {
    const TEAM* team = get_ruck_team();
    return team != nullptr ? team->team_index : int32_t{-1};
  };
  sources.contest_mark = [](VECTOR_3D& out) { out = get_contest_mark(); };
  // Recording uses this same function, so a slot number means the same person in both directions.
  sources.replay_person = replay_person;
  return sources;
}

// The tables have static storage, so the addresses handed out below stay valid while the program
// runs.
const MATCH_SCENE_SEAM match_scene = scene_of_match();
const PRESENTATION_SEAM match_presentation = presentation_of_match();
const REPLAY_SOURCES match_sources = sources_of_match();

}  // namespace

// Passes addresses only, so it must run after the tables above are initialised and before anything
// relies on them through the seams.
void install_match_presentation() {
  install_scene_seam(&match_scene);
  install_presentation_seam(&match_presentation);
  install_replay_sources(&match_sources);
}
