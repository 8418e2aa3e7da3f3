#include "presentation/camera_director.h"

#include "engine/engine_camera.h"
#include "presentation/camera_controller.h"

namespace {

constexpr float DEGREES_PER_RADIAN = 57.295776f;

VECTOR_3D engine_point(const VECTOR_3D& metres) { return VECTOR_3D(-100.0f * metres.x, -100.0f * metres.y, 100.0f * metres.z); }

}  // namespace

void camera_to_engine() {
  const VECTOR_3D eye = engine_point(camera_eye);
  const VECTOR_3D target = engine_point(camera_target);
  camera_set(&eye, &target, 0.0f);
  camera_set_fov(camera_fov * DEGREES_PER_RADIAN);
}
