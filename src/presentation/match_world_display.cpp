#include "presentation/match_world_display.h"

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/render_states.h"
#include "engine/window_shell.h"
#include "presentation/hud_bars.h"
#include "presentation/render_list.h"

void start_display(int32_t software) {
  start_engine_display(software);
  // Models light their vertices only where the hardware renderer draws them.
  render_list.lighting_on = is_software() != 0 ? 0 : 1;
  // The bars build their packets for the renderer just chosen.
  load_hud_bars();
}

void start_engine_display(int32_t software) {
  engine_start(0, 0, 0, 0);
  screen_saver_disable();
  render_set_blend(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_INV_SRC_ALPHA);
  texture_set_format(16, 0);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  render_set_depth_test(1);
  render_reset_states();
  render_set_filtering(0);
  render_set_alpha_blend(0);
  camera_set_lens(45.0f, 100.0f, 35000.0f);
  renderer_select(engine_has_3d_device() == 0 || software != 0 ? 1 : 0);
  // The whole screen is clip rectangle 0 (top, left, bottom, right).
  clip_rect_set(0, 0, 0, screen_height(), screen_width());
}

void stop_display() {
  screen_saver_restore();
  free_hud_bars();
}
