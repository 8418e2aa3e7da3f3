// What the match asks of its presentation: the venue and its texture pages, the cameras, the
// replay recorder and player, the 3D markers, rain and wind, and the world frame. The presentation
// installs its implementation as its pieces land; until then the null scene draws, films and
// records nothing, and answers the hardware renderer, no rain and a still camera at the origin,
// never busy and always ready for the scrum, in a calm.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct MATCH_SCENE_SEAM {
  // 1 when the software renderer runs; fixed for the run.
  int32_t (*is_software)();
  // Venue for the renderer in use; training leaves the crowd stands empty.
  void (*load_venue)(int32_t software, int32_t training);
  void (*free_venue)(int32_t software);
  void (*alloc_sw_merge_buffers)();
  // The page table at match start and end, and around a pause.
  void (*reset_texture_pages)();
  void (*release_texture_pages)();
  void (*suspend_texture_pages)();
  void (*resume_texture_pages)();
  // The largest vertex length among the venue's static geometry.
  void (*find_farthest_vertex)(VECTOR_3D& out);
  // One frame of the 3D match scene; ends with the score line.
  void (*draw_world_frame)();

  // Replay buffers sized by the options' replay size; a tick recorded; playback stepped.
  void (*alloc_replay)(int32_t replay_size);
  void (*free_replay)();
  void (*record_replay_frame)();
  void (*update_replay_playback)();

  // Cameras: mode 0 still, 17 the intro; the saved user mode is the options' camera.
  void (*start_cameras)(int32_t mode, int32_t saved_user_mode);
  void (*stop_cameras)();
  void (*update_camera)();
  void (*request_camera_mode)(int32_t mode);
  void (*set_scripted_camera_view)(const VECTOR_3D& eye, const VECTOR_3D& target, int32_t snap);
  void (*return_to_user_camera)();
  // 1 while a set-piece camera plays its scripted opening shot: a person's kick and the lineout
  // throw wait for it.
  int32_t (*is_camera_busy)();
  // The ruck and maul phases' cameras; 0 when the camera films the contest from the wrong side.
  int32_t (*start_ruck_camera)();
  int32_t (*start_maul_camera)();
  // 1 once the scrum camera's opening shot is over; the scrum's put-in waits for it.
  int32_t (*is_scrum_camera_ready)();
  // Pitch metres.
  VECTOR_3D (*camera_eye)();
  VECTOR_3D (*camera_target)();

  // Hides every marker; first thing in each tick.
  void (*clear_markers)();

  // Weather: kind and wind from the options; rain around the camera in engine units.
  void (*set_weather)(int32_t kind);
  void (*init_wind)(int32_t setting);
  void (*update_wind)(float dt);
  int32_t (*is_rain_enabled)();
  void (*update_rain)(const VECTOR_3D& eye, const VECTOR_3D& target, float dt);

  // Kicks at goal: a new shift of the wind's direction may start (every third whole second since
  // the decision, none running); the set-up clears the running one so the kick may start its own.
  void (*start_wind_shift)();
  void (*clear_wind_shift)();
  // The wind (m/s, horizontal; calm in the null scene).
  void (*wind_vector)(VECTOR_3D& out);
  // The wind pointer shown this tick, pointing with the given wind.
  void (*show_wind_pointer)(const VECTOR_3D& wind);
  // The wind's direction as a heading (radians, -pi to pi; pi/2 blows toward +x); 0 in the null
  // scene.
  float (*wind_angle)();
};

// Copies the table; entries it leaves null, and a null table, take the null scene's.
void install_scene_seam(const MATCH_SCENE_SEAM* seam);
const MATCH_SCENE_SEAM& scene_seam();
