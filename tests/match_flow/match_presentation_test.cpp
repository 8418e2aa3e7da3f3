// The scene seam's cameras once the match's presentation is installed: the director's, by the
// director's rules; with the seam left null, a still camera that is never busy and never keeps a
// scrum waiting.
#include <gtest/gtest.h>

#include "match_flow/match.h"
#include "match_flow/match_presentation.h"
#include "match_flow/scene_seam.h"
#include "presentation/camera_director.h"
#include "presentation/marker_set.h"
#include "presentation/wind.h"

namespace {

TEST(MatchPresentation, TheSceneSeamsCamerasAreTheDirectors) {
  install_match_presentation();
  const MATCH_SCENE_SEAM& scene = scene_seam();
  scene.start_cameras(CAMERA_MODE_STILL, CAMERA_MODE_SIDE_ON_HIGH);
  EXPECT_EQ(scene.camera_eye().x, -50.0f);
  EXPECT_EQ(scene.camera_target().z, 35.0f);
  // A side-on user camera lets the ruck and maul cameras start; neither plays a scripted shot.
  EXPECT_EQ(scene.start_ruck_camera(), 1);
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_RUCK);
  EXPECT_EQ(scene.is_camera_busy(), 0);
  EXPECT_EQ(scene.start_maul_camera(), 1);
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_MAUL);
  scene.return_to_user_camera();
  EXPECT_EQ(current_camera_mode, CAMERA_MODE_SIDE_ON_HIGH);
  // The scrum camera's put-in wait: a scrum camera just asked for has not played its path.
  scene.request_camera_mode(CAMERA_MODE_SCRUM);
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_SCRUM);
  EXPECT_EQ(scene.is_scrum_camera_ready(), 0);
  scene.return_to_user_camera();
  scene.request_camera_mode(CAMERA_MODE_SCRIPTED);
  ASSERT_EQ(current_camera_mode, CAMERA_MODE_SCRIPTED);
  scene.set_scripted_camera_view(VECTOR_3D(1, 2, 3), VECTOR_3D(4, 5, 6), 1);
  EXPECT_EQ(scene.camera_eye().z, 3.0f);
  EXPECT_EQ(scene.camera_target().y, 5.0f);
  scene.stop_cameras();
  EXPECT_EQ(current_camera_mode, -1);

  install_scene_seam(nullptr);
  EXPECT_EQ(scene_seam().is_camera_busy(), 0);
  EXPECT_EQ(scene_seam().start_ruck_camera(), 1);
  EXPECT_EQ(scene_seam().is_scrum_camera_ready(), 1);
  EXPECT_EQ(scene_seam().camera_eye().x, 0.0f);
}

// The kicks at goal show the wind pointer through the scene; the null scene is calm and shows none.
TEST(MatchPresentation, TheWindPointerReachesTheMarkersAndTheNullSceneIsCalm) {
  install_match_presentation();
  clear_markers();
  scene_seam().show_wind_pointer(VECTOR_3D(0.5f, 0.0f, -1.0f));
  EXPECT_EQ(marker_set.wind_pointer_on, 1);
  EXPECT_EQ(marker_set.wind_vector.z, -1.0f);
  clear_markers();

  // A shift may start on every third whole second since the decision; the scene's wind is the model's.
  init_wind(13, 0, 4);
  const float running = match.half_clock.running_time;
  const float decided = match.decision.live.time;
  match.decision.live.time = 10.5f;
  for (const float now : {15.0f, 17.4f}) {
    match.half_clock.running_time = now;
    scene_seam().clear_wind_shift();
    scene_seam().start_wind_shift();
    EXPECT_EQ(wind.shifting, now == 17.4f ? 1 : 0) << now;
  }
  scene_seam().clear_wind_shift();
  match.half_clock.running_time = running;
  match.decision.live.time = decided;
  VECTOR_3D blowing;
  scene_seam().wind_vector(blowing);
  EXPECT_EQ(blowing.x, wind.vector.x);
  EXPECT_EQ(blowing.z, wind.vector.z);

  install_scene_seam(nullptr);
  VECTOR_3D wind(1.0f, 1.0f, 1.0f);
  scene_seam().wind_vector(wind);
  EXPECT_EQ(wind.x, 0.0f);
  EXPECT_EQ(wind.z, 0.0f);
  scene_seam().start_wind_shift();
  scene_seam().clear_wind_shift();
  scene_seam().show_wind_pointer(VECTOR_3D(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(marker_set.wind_pointer_on, 0);
}

}  // namespace
