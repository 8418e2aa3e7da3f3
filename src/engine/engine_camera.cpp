/*
 * Holds the camera and passes each change through camera_load, which loads the lens and view into
 * the transform layer, reads the matrices back and keeps row-major copies for projecting points.
 * The overlay functions save the view, swap in a pixel-scaled one and restore it when the
 * outermost overlay ends. A resize updates the client size and aspect, reloads the camera and sets
 * a flag that frame_begin consumes. Mouse mapping relies on the same client size.
 */
#include "engine/engine_camera.h"

#include <cmath>
#include <cstdlib>

#include "core/menu_input_devices.h"
#include "engine/draw_interface.h"
#include "engine/engine_start.h"
#include "engine/transform_layer.h"
#include "platform/window.h"

namespace {

constexpr float PI = 3.14159265358979323846f;

ENGINE_CAMERA camera;
MOUSE_STATE mouse;
int32_t changed = 0;

struct OVERLAY_STATE {
  int32_t active = 0;
  int32_t depth = 0;
  // Nonzero while overlay_begin or overlay_end loads the camera itself, so camera_load does not
  // take those loads for an outside change.
  uint8_t in_setup = 0;
  float eye[3] = {};
  float target[3] = {};
  float roll = 0.0f;
  float fov = 0.0f;
};
OVERLAY_STATE overlay;

// Follows the current rounding mode; by default halves go to the even number, so 2.5 gives 2 and
// 3.5 gives 4.
int32_t round_nearest(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Column-major to row-major.
void transpose(const float* in, float* out) {
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) out[r * 4 + c] = in[c * 4 + r];
  }
}

// Falls back to 4:3 while no screen mode has been set and the height is still 0.
float mode_ratio() {
  return screen_height() != 0 ? static_cast<float>(screen_width()) / static_cast<float>(screen_height()) : 4.0f / 3.0f;
}

void set_aspect(int32_t width, int32_t height) {
  camera.aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  // How much wider the view is than the screen mode. An 800x600 mode in a 1920x1080 client area
  // gives 1.778 / 1.333 = 1.333, and draw_triangles multiplies overlay x positions by it.
  camera.overlay_x_factor = camera.aspect / mode_ratio();
}

void camera_load() {
  // The negated distance at which one unit covers one screen-mode pixel vertically. Height 480 and
  // a 45 degree lens give -480 / (2 * 0.41421) = -579.41. It is updated even when no matrices are
  // loaded below.
  camera.projection_scale = -static_cast<float>(screen_height()) / (2.0f * std::tan(camera.fov * PI / 180.0f / 2.0f));
  if (engine_has_3d_device() != 0 || is_software() != 0) {
    gl_perspective(camera.fov, camera.aspect, camera.near_distance, camera.far_distance);
    gl_look_at(camera.eye[0], camera.eye[1], camera.eye[2], camera.target[0], camera.target[1], camera.target[2],
               camera.roll);
    float projection[16], model_view[16], combined[16];
    gl_get_matrix(GL_PROJECTION, projection);
    gl_get_matrix(GL_MODELVIEW, model_view);
    for (int32_t c = 0; c < 4; ++c) {
      for (int32_t r = 0; r < 4; ++r) {
        float sum = 0.0f;
        // Both matrices are column-major, so [k * 4 + r] is row r, column k. Projection stands on
        // the left, which applies the view to a point first.
        for (int32_t k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model_view[c * 4 + k];
        combined[c * 4 + r] = sum;
      }
    }
    transpose(combined, camera.combined_matrix);
    transpose(model_view, camera.view_matrix);
  }
  // An explicit change inside an overlay ends it without restoring the saved view.
  if (overlay.in_setup == 0) overlay.active = 0;
}

void copy3(const float* in, float* out) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
}

// Treats the point as having a fourth coordinate of 1, so the row's last element is added
// unscaled.
float row_dot(const float* matrix, int32_t row, const float* p) {
  const float* m = matrix + row * 4;
  return m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3];
}

}  // namespace

const ENGINE_CAMERA& engine_camera() { return camera; }

void camera_set_lens(float fov, float near_distance, float far_distance) {
  camera.fov = fov;
  camera.near_distance = near_distance;
  camera.far_distance = far_distance;
  camera_load();
}

void camera_set_fov(float fov) {
  camera.fov = fov;
  camera_load();
}

void camera_set(const VECTOR_3D* eye, const VECTOR_3D* target, float roll) {
  copy3(vertex_floats(eye), camera.eye);
  copy3(vertex_floats(target), camera.target);
  camera.roll = roll;
  camera_load();
}

void camera_get(VECTOR_3D* eye, VECTOR_3D* target, float* roll) {
  if (eye != nullptr) copy3(camera.eye, vertex_floats(eye));
  if (target != nullptr) copy3(camera.target, vertex_floats(target));
  if (roll != nullptr) *roll = camera.roll;
}

void camera_apply() { camera_load(); }
float camera_projection_scale() { return camera.projection_scale; }

// Points that gl_project_point rejects are turned into a direction from the centre of the client
// area, then stretched or shrunk until they touch its border.
int32_t camera_project_clamped(const VECTOR_3D* point, int32_t* x, int32_t* y) {
  if (gl_project_point(point, x, y) != 0) return 1;
  const float* p = vertex_floats(point);
  const float half_w = static_cast<float>(camera.client_width / 2);
  const float half_h = static_cast<float>(camera.client_height / 2);
  const float w = row_dot(camera.combined_matrix, 3, p);
  // Used when w is 0 and no division is possible: a direction straight along y.
  float sx = 0.0f, sy = half_h;
  if (w != 0.0f) {
    sx = half_w * row_dot(camera.combined_matrix, 0, p) / w;
    sy = half_h * row_dot(camera.combined_matrix, 1, p) / w;
  }
  // The view looks down negative z, so a positive z is behind the viewer. There the division by w
  // mirrors the point, and flipping both signs restores its true direction.
  if (row_dot(camera.view_matrix, 2, p) > 0.0f) {
    sx = -sx;
    sy = -sy;
  }
  // Onto whichever border the direction meets first; straight above or below the centre meets
  // the top or bottom border.
  float scale = -1.0f;
  if (sx != 0.0f) scale = half_w / std::fabs(sx);
  if (sy != 0.0f) {
    // The smaller factor reaches its border first. With half sizes 320 and 240, the direction
    // (640, 120) gives 0.5 and 2; 0.5 wins and the result is pixel (640, 300).
    const float vertical = half_h / std::fabs(sy);
    if (scale < 0.0f || vertical < scale) scale = vertical;
  }
  // Still -1 when both components are 0, so there is no direction to follow and the point goes to
  // the middle of one border.
  if (scale < 0.0f) {
    sx = 0.0f;
    sy = half_h;
  } else {
    sx *= scale;
    sy *= scale;
  }
  // Border results run from 0 up to and including twice the half size, so x can be 640 in a client
  // area 640 wide.
  if (x != nullptr) *x = round_nearest(sx + half_w);
  if (y != nullptr) *y = round_nearest(sy + half_h);
  return 0;
}

void overlay_begin() {
  if (overlay.active != 0) {
    ++overlay.depth;
    return;
  }
  copy3(camera.eye, overlay.eye);
  copy3(camera.target, overlay.target);
  overlay.roll = camera.roll;
  overlay.fov = camera.fov;
  overlay.in_setup = 1;
  overlay.depth = 1;
  camera.fov = 45.0f;
  // Loaded once just to get projection_scale for the 45 degree lens, which sets the eye distance
  // below. At height 600 the eye lands at z = 724.26, where one unit near z = 0 is one screen
  // pixel high.
  camera_load();
  camera.eye[0] = 0.0f;
  camera.eye[1] = 0.1f;
  camera.eye[2] = -camera.projection_scale;
  camera.target[0] = 0.1f;
  camera.target[1] = 0.0f;
  camera.target[2] = 0.1f;
  camera.roll = 0.0f;
  camera_load();
  overlay.in_setup = 0;
  overlay.active = 1;
}

void overlay_end() {
  // An overlay already ended by an outside camera change restores nothing, so that change stays in
  // force.
  if (overlay.active == 0) return;
  if (--overlay.depth != 0) return;
  overlay.in_setup = 1;
  camera.fov = overlay.fov;
  camera_load();
  copy3(overlay.eye, camera.eye);
  copy3(overlay.target, camera.target);
  camera.roll = overlay.roll;
  camera_load();
  overlay.in_setup = 0;
  overlay.active = 0;
}

int32_t overlay_active() { return overlay.active; }
int32_t overlay_depth() { return overlay.depth; }
float overlay_x_factor() { return camera.overlay_x_factor; }

void viewport_on_resize(int32_t width, int32_t height) {
  camera.client_x = 0;
  camera.client_y = 0;
  camera.client_width = width;
  camera.client_height = height;
  // The aspect must be set before camera_load, which builds the projection from it.
  set_aspect(width, height);
  gl_viewport(0, 0, width, height);
  camera_load();
  changed = 1;
  engine_refresh_surfaces();
  platform::cursor_show(false);
}

// Leaves the client size alone, so viewport_get and the mouse mapping are unaffected, but the
// aspect and the overlay factor do follow this rectangle.
void viewport_set(int32_t x, int32_t y, int32_t width, int32_t height) {
  set_aspect(width, height);
  gl_viewport(x, y, width, height);
  camera_load();
}

void viewport_get(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  if (x != nullptr) *x = 0;
  if (y != nullptr) *y = 0;
  if (width != nullptr) *width = camera.client_width;
  if (height != nullptr) *height = camera.client_height;
}

int32_t viewport_client_width() { return camera.client_width; }
int32_t viewport_client_height() { return camera.client_height; }
int32_t viewport_changed() { return changed; }
void viewport_change_handled() { changed = 0; }

const MOUSE_STATE& mouse_state() { return mouse; }

void mouse_poll() {
  int32_t x = 0, y = 0, dx = 0, dy = 0;
  uint8_t buttons = 0;
  input_read_mouse(&x, &y, &buttons, &dx, &dy);
  desktop_to_screen(&x, &y);
  mouse.mouse_x = x;
  mouse.mouse_y = y;
  // Buttons that are down now and were up at the previous poll: previous 01 and current 11 give
  // 10. A second poll with the same buttons clears it, so poll once per frame.
  mouse.mouse_buttons_pressed = static_cast<uint8_t>(buttons & ~mouse.mouse_buttons_previous);
  mouse.mouse_buttons_held = buttons;
  mouse.mouse_buttons_previous = buttons;
}

namespace {
platform::RECT_I client_rect() {
  platform::WINDOW* window = engine_window();
  return window != nullptr ? platform::window_client_rect(window) : platform::RECT_I{};
}
float ratio(int32_t a, int32_t b) { return b != 0 ? static_cast<float>(a) / static_cast<float>(b) : 1.0f; }
}  // namespace

// With an 800 wide mode, a 1600 wide client area and its left edge at 100, desktop x 500 becomes
// (500 - 100) * 0.5 = 200. screen_to_desktop reverses the steps.
void desktop_to_screen(int32_t* x, int32_t* y) {
  const platform::RECT_I client = client_rect();
  *x = round_nearest(ratio(screen_width(), camera.client_width) * static_cast<float>(*x - client.left));
  *y = round_nearest(ratio(screen_height(), camera.client_height) * static_cast<float>(*y - client.top));
}

void screen_to_desktop(int32_t* x, int32_t* y) {
  const platform::RECT_I client = client_rect();
  *x = round_nearest(static_cast<float>(*x) / ratio(screen_width(), camera.client_width)) + client.left;
  *y = round_nearest(static_cast<float>(*y) / ratio(screen_height(), camera.client_height)) + client.top;
}

int32_t scale_x_to_client(int32_t x) {
  return round_nearest(ratio(camera.client_width, screen_width()) * static_cast<float>(x));
}

int32_t scale_y_to_client(int32_t y) {
  return round_nearest(ratio(camera.client_height, screen_height()) * static_cast<float>(y));
}

void engine_camera_reset() {
  camera = ENGINE_CAMERA{};
  mouse = MOUSE_STATE{};
  overlay = OVERLAY_STATE{};
  changed = 0;
}
