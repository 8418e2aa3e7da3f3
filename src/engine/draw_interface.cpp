/*
 * Hands vertex arrays and indexed triangles to the transform layer, which passes the resulting
 * triangles to whichever callback renderer_select installed, hardware or software. Nested
 * frame_begin and frame_end calls count a shared depth, and the outermost pair opens and closes
 * the layer's frame. With the software renderer, frame_begin also locks the back buffer and
 * records its pixel layout in target, so software drawing belongs between the two calls.
 */
#include "engine/draw_interface.h"

#include <bit>
#include <cstring>

#include "engine/d3d_context.h"
#include "engine/device_framework.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/gl_context.h"
#include "engine/menu_seam.h"
#include "engine/render_states.h"
#include "engine/software_rasteriser.h"
#include "engine/transform_layer.h"
#include "platform/system.h"

using namespace platform;

namespace {

struct DRAW_STATE {
  int32_t vertex_count = 0;
  VECTOR_3D* vertex_array = nullptr;
  const int32_t* raster_texels = nullptr;
  int32_t frame_depth = 0;
  int32_t software = 0;
  // Kept across renderer switches, so renderer_select can install the matching routine again.
  int32_t fill_mode = 0;
};
DRAW_STATE state;
RASTER_TARGET target;
// The back buffer held locked (with a reference) while the software routines write into it.
SURFACE* held_back = nullptr;

// Overlay x-scaling works on a copy, so an array drawn twice is scaled once each time.
float scaled_positions[GL_MAX_VERTICES][3];

// Unlocks before dropping the reference, which keeps the surface alive until then. Clearing the
// pointer makes a second call do nothing.
void release_held_back() {
  if (held_back == nullptr) return;
  surface_unlock(held_back);
  surface_release(held_back);
  held_back = nullptr;
}

int32_t lowest_bit(uint32_t mask) { return mask != 0 ? std::countr_zero(mask) : 0; }

void analyse_target() {
  release_held_back();
  // Cleared first, so each early return below leaves the target marked unusable.
  target.ready = 0;
  SURFACE* back = engine_back_surface();
  if (back == nullptr) return;
  LOCKED_SURFACE locked;
  if (surface_lock(back, &locked) != RESULT_OK) return;
  // The span fillers and the snapshot write 16-bit pixels only.
  if (locked.format.bits != 16) {
    surface_unlock(back);
    return;
  }
  surface_add_reference(back);
  held_back = back;
  target.pixels = locked.bits;
  target.pitch = locked.pitch;
  target.width = locked.width;
  target.height = locked.height;
  const uint32_t masks[3] = {locked.format.red_mask, locked.format.green_mask, locked.format.blue_mask};
  int32_t* shifts[3] = {&target.red_shift, &target.green_shift, &target.blue_shift};
  int32_t* scales[3] = {&target.red_scale, &target.green_scale, &target.blue_scale};
  uint32_t top_bits = 0;
  for (int32_t c = 0; c < 3; ++c) {
    *shifts[c] = lowest_bit(masks[c]);
    // For a 5-6-5 layout the red mask 0xF800 gives shift 11, maximum 31 and scale 255 / 31 = 8;
    // green 0x07E0 gives shift 5, maximum 63 and scale 4. An empty mask gets scale 1, which avoids
    // dividing by zero.
    const uint32_t maximum = masks[c] >> *shifts[c];
    *scales[c] = maximum != 0 ? static_cast<int32_t>(255 / maximum) : 1;
    top_bits |= static_cast<uint32_t>(128 / *scales[c]) << *shifts[c];
  }
  // Clears the top bit of each channel: in 5-6-5 top_bits is 0x8410, so the low 16 bits here are
  // 0x7BEF.
  target.half_mask = ~top_bits;
  target.ready = 1;
}

}  // namespace

void draw_set_vertices(int32_t count, int32_t stride, VECTOR_3D* positions) {
  state.vertex_count = count;
  state.vertex_array = positions;
  gl_vertex_pointer(count, stride, positions);
}

void draw_set_texcoords(int32_t count, int32_t stride, const float* pairs) { gl_texcoord_pointer(2 * count, stride, pairs); }

void draw_set_colours(int32_t count, int32_t stride, const uint8_t* colours) { gl_colour_pointer(count, stride, colours); }

void draw_triangles(int32_t index_count, const uint32_t* indices) {
  const float factor = overlay_x_factor();
  // The copy buffer holds GL_MAX_VERTICES positions, so a larger array must not enter this branch.
  if (overlay_active() != 0 && factor != 1.0f && state.vertex_array != nullptr && state.vertex_count > 0 &&
      state.vertex_count <= GL_MAX_VERTICES) {
    std::memcpy(scaled_positions, vertex_floats(state.vertex_array), static_cast<size_t>(state.vertex_count) * 12);
    for (int32_t i = 0; i < state.vertex_count; ++i) scaled_positions[i][0] *= factor;
    gl_vertex_pointer(state.vertex_count, 1, reinterpret_cast<const VECTOR_3D*>(scaled_positions));
    gl_draw_elements(index_count, indices);
    // Points the layer back at the caller's unscaled array, so a following draw does not start
    // from the scaled copy.
    gl_vertex_pointer(state.vertex_count, 1, state.vertex_array);
    return;
  }
  gl_draw_elements(index_count, indices);
}

int32_t draw_test_visible(int32_t count, const VECTOR_3D* positions) {
  if (count <= 0) return 0;
  // Replaces the layer's vertex pointer, so call draw_set_vertices again before drawing another
  // array.
  gl_vertex_pointer(count, 1, positions);
  gl_transform_vertices();
  return draw_test_range_visible(0, count);
}

// Reads the clip codes left by the last transform. A bit that survives the AND means every vertex
// lies outside the same plane: codes 1 and 3 leave 1, hence hidden, while 1 and 2 leave 0 and
// count as visible, even if the shape in fact misses the view.
int32_t draw_test_range_visible(int32_t first, int32_t count) {
  GL_CONTEXT* gl = gl_current();
  if (gl == nullptr || count <= 0 || first < 0 || first >= GL_MAX_VERTICES) return 0;
  if (count > GL_MAX_VERTICES - first) count = GL_MAX_VERTICES - first;
  uint16_t all = 0xFFFF;
  for (int32_t i = first; i < first + count; ++i) all &= gl->clip_codes[i];
  return all == 0 ? 1 : 0;
}

void raster_set_texels(const int32_t* indices) { state.raster_texels = indices; }
const int32_t* raster_texels() { return state.raster_texels; }

void frame_begin() {
  // Once per resize: re-applying every state each frame unbound the device texture for nothing.
  if (viewport_changed() != 0) {
    render_reset_states();
    viewport_change_handled();
  }
  if (++state.frame_depth == 1) gl_begin_frame();
  // Runs for nested frames too; analyse_target first gives up the lock held by the outer one.
  if (state.software != 0) analyse_target();
}

void frame_end() {
  if (state.frame_depth <= 0) return;
  if (--state.frame_depth == 0) {
    gl_end_frame();
    // The lock outlasts gl_end_frame, so triangles drawn while the frame closes still have valid
    // pixels.
    release_held_back();
  }
}

int32_t frame_depth() { return state.frame_depth; }

void renderer_select(int32_t software) {
  if (software == 0) {
    state.software = 0;
    gl_set_triangle_callback(d3d_draw_triangles);
    return;
  }
  state.software = 1;
  const SURFACE* back = engine_back_surface();
  // Software drawing needs a 16-bit back buffer. After a successful mode change the context is
  // made current first, then the surface pointers are read again, because the earlier ones may be
  // stale.
  if (back != nullptr && back->desc.format.bits != 16 && framework_use_16_bit_mode() != 0) {
    gl_make_current(gl_current_context());  // the rebuilt device's routines and viewport
    engine_refresh_surfaces();
  }
  gl_set_triangle_callback(raster_triangle_routine(state.fill_mode));
  render_set_colour_mode(0, 0);
  set_font_pixel_offset(0.0f);
  set_sprite_pixel_offset(0.0f);
}

int32_t is_software() { return state.software; }

void raster_set_fill_mode(int32_t mode) {
  state.fill_mode = mode;
  if (mode >= 0 && mode < RASTER_FILL_MODES) gl_set_triangle_callback(raster_triangle_routine(mode));
}

int32_t raster_fill_mode() { return state.fill_mode; }
const RASTER_TARGET& raster_target() { return target; }
void raster_target_set(const RASTER_TARGET& replacement) { target = replacement; }

void display_choose_device() {
  if (state.software != 0) return;
  cursor_show(true);
  driver_change_device();
  cursor_show(false);
}

void draw_interface_reset() {
  // Must come before the state is wiped, or the surface would stay locked.
  release_held_back();
  state = DRAW_STATE{};
  target = RASTER_TARGET{};
}
