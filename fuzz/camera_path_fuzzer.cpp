// Camera paths (".cfk"): the whole-file checks, then for a path they pass the reader by name and a
// playback from start to end.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "presentation/camera_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  if (camera_path_problem(data, static_cast<int32_t>(size)) != nullptr) return 0;
  CAMERA_PATH path(file.hold(data, size));
  path.restart_camera_path(1.0f);
  VECTOR_3D eye, target;
  for (int32_t step = 0; step < 64 && path.finished == 0; ++step) {
    path.advance_camera_path(0.25f);
    path.get_path_eye(eye);
    path.get_path_target(target);
  }
  path.get_path_last_eye(eye);
  path.get_path_last_target(target);
  return 0;
}
