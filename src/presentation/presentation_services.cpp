/*
 * Stateless forwards from the match model's view questions to the engine's camera and visibility
 * calls.
 */
#include "presentation/presentation_services.h"

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "match_model/vector_maths.h"

void get_camera_view_vector(VECTOR_3D& out) {
  VECTOR_3D eye;
  VECTOR_3D target;
  float roll = 0.0f;
  // Engine x and y run against the pitch's, so eye minus target gives target minus eye there: eye
  // x 500, target x 200 is +3 metres.
  camera_get(&eye, &target, &roll);
  // Engine units are (-100 x, -100 y, 100 z) of the pitch's metres.
  out = VECTOR_3D((eye.x - target.x) / 100.0f, (eye.y - target.y) / 100.0f, (target.z - eye.z) / 100.0f);
}

bool is_box_visible(const VECTOR_3D corners[8]) { return draw_test_visible(8, corners) != 0; }

void get_camera_eye(VECTOR_3D& out) { camera_get(&out, nullptr, nullptr); }

float get_projection_scale() { return camera_projection_scale(); }

int32_t project_point_clamped(const VECTOR_3D& point, int32_t& x, int32_t& y) {
  return camera_project_clamped(&point, &x, &y);
}
