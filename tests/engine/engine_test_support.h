// A headless engine for the engine tests: everything the engine keeps between runs is forgotten,
// then the engine starts as the program starts it (mode 0, full screen).
#pragma once
#include "engine/d3d_context.h"
#include "engine/gl_context.h"
#include "engine/device_framework.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/render_states.h"
#include "engine/texture_container_list.h"
#include "engine/texture_manager.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"
#include "platform/backend.h"
#include "platform/display_device.h"
#include "platform/driver_choice_dialog.h"
#include "platform/window.h"

namespace engine_test {

struct POINT_3 {
  float x, y, z;
};
inline VECTOR_3D* as_vectors(POINT_3* p) { return reinterpret_cast<VECTOR_3D*>(p); }
inline const VECTOR_3D* as_vectors(const POINT_3* p) { return reinterpret_cast<const VECTOR_3D*>(p); }

inline void forget_engine() {
  platform::select_backend(platform::BACKEND_KIND::headless);
  texture_manager_reset();
  texture_list_clear();
  d3d_context_release();
  framework_reset();
  window_shell_reset();
  platform::headless_window::reset();
  platform::headless_dialog::reset();
  platform::display_faults_reset();
  render_state_cache_reset();
  render_states_set_recorder(nullptr);
  engine_camera_reset();
  draw_interface_reset();
  engine_display_reset();
}

inline void start_engine() {
  forget_engine();
  engine_start(0, 0, 0, 0);
}

}  // namespace engine_test
