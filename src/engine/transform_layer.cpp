/*
 * Does the matrix and vertex work of an OpenGL-like interface on the CPU, with its state in the
 * context chosen by gl_make_context_current. Callers set matrices, viewport and vertex arrays,
 * then gl_draw_elements checks the indices, carries the vertices through eye, clip and window
 * space, picks their colours and passes the context to the triangle routine. Without a current
 * context the state and drawing calls do nothing. The texture calls at the end use the texture
 * list and the driver's device instead of this context.
 */
#include "engine/transform_layer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "core/fatal_error.h"
#include "engine/device_framework.h"
#include "engine/gl_context.h"
#include "engine/texture_container_list.h"

namespace {

GL_CONTEXT* current = nullptr;
GL_DEVICE_LOST_ROUTINE device_lost_routine = nullptr;

constexpr float PI = 3.14159265358979323846f;

// Matrices are column-major: m[0] to m[3] are the first column, and a translation sits in m[12] to
// m[14].
void set_identity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

float* current_matrix(GL_CONTEXT* gl) { return gl->matrix_mode == GL_PROJECTION ? gl->projection : gl->model_view; }

void mark_dirty(GL_CONTEXT* gl) {
  if (gl->matrix_mode == GL_PROJECTION) {
    gl->projection_dirty = 1;
  } else {
    gl->model_view_dirty = 1;
  }
}

// out = a x b, all column-major; out may not alias.
void multiply(const float* a, const float* b, float* out) {
  for (int32_t c = 0; c < 4; ++c) {
    for (int32_t r = 0; r < 4; ++r) {
      float sum = 0.0f;
      // Element r of column c is row r of a times column c of b. Writing into a or b would change
      // numbers that later sums still read.
      for (int32_t k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
  }
}

[[noreturn]] void too_many(const char* what, int32_t count) {
  char text[128];
  std::snprintf(text, sizeof text, "Too many %s for the transform layer: %d (at most %d)\n", what, count,
                GL_MAX_VERTICES);
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

int32_t checked_count(const char* what, int32_t count, int32_t limit) {
  // A negative count is treated as an empty array, while one above the limit is fatal before the
  // callers copy into the context's arrays.
  if (count < 0) return 0;
  if (count > limit) too_many(what, count);
  return count;
}

void normalise(float* v) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays zero instead of being divided by zero.
  if (length == 0.0f) return;
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

void cross(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

uint8_t channel_byte(float v) {
  // Written as a negated test so that a NaN also becomes 0. The conversion below truncates: 0.5
  // gives 127, and only 1 or more gives 255.
  if (!(v > 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  return static_cast<uint8_t>(v * 255.0f);
}

platform::DEVICE_3D* current_device() {
  DRIVER_CONTEXT* driver = gl_current_context();
  return driver != nullptr ? driver->device : nullptr;
}

}  // namespace

GL_CONTEXT* gl_context_new() {
  GL_CONTEXT* gl = static_cast<GL_CONTEXT*>(::operator new(sizeof(GL_CONTEXT), std::nothrow));
  if (gl == nullptr) return nullptr;
  // The storage comes raw from operator new, so it is zeroed as a whole and then only the fields
  // with other defaults are set.
  std::memset(static_cast<void*>(gl), 0, sizeof(GL_CONTEXT));
  set_identity(gl->model_view);
  set_identity(gl->model_view_inverse);
  set_identity(gl->projection);
  gl->matrix_mode = GL_MODELVIEW;
  gl->depth_near = 0.0f;
  gl->depth_far = 1.0f;
  // With scale and offset both 32767.5, depths from -1 to 1 map to 0 to 65535.
  gl->viewport_scale_z = 32767.5f;
  gl->viewport_offset_z = 32767.5f;
  std::memset(gl->constant_colour, 255, 4);
  render_context_defaults(gl->lighting_state);
  return gl;
}

void gl_context_free(GL_CONTEXT* gl) {
  if (gl == nullptr) return;
  // Keeps the other calls from working on a context that is about to be freed.
  if (current == gl) current = nullptr;
  ::operator delete(gl);
}

void gl_make_context_current(GL_CONTEXT* gl) { current = gl; }
GL_CONTEXT* gl_current() { return current; }

void matrix_mode(int32_t mode) {
  if (current == nullptr) return;
  // Any other mode is ignored, so the matrix calls keep their former target.
  if (mode == GL_MODELVIEW || mode == GL_PROJECTION) current->matrix_mode = mode;
}

void gl_load_identity() {
  if (current == nullptr) return;
  set_identity(current_matrix(current));
  // The identity is its own inverse, so the stored model-view inverse is exact again and its dirty
  // mark can go. No inverse is set for the projection here.
  if (current->matrix_mode == GL_PROJECTION) {
    current->projection_dirty = 0;
  } else {
    set_identity(current->model_view_inverse);
    current->model_view_dirty = 0;
  }
}

void gl_translate(float x, float y, float z) {
  if (current == nullptr) return;
  float* m = current_matrix(current);
  // Equals multiplying by a translation matrix on the right, which changes only the last column.
  // Starting from identity, x = 2 leaves m[12] = 2; after a rotation the shift runs along the
  // rotated axes.
  for (int32_t r = 0; r < 4; ++r) m[12 + r] += x * m[r] + y * m[4 + r] + z * m[8 + r];
  mark_dirty(current);
}

void gl_matrix_multiply(const float m[16]) {
  if (current == nullptr) return;
  float* target = current_matrix(current);
  // A separate result is needed because multiply must not write into its inputs. As m goes on the
  // right, the matrix multiplied last is the first to act on a vertex.
  float product[16];
  multiply(target, m, product);
  std::memcpy(target, product, sizeof product);
  mark_dirty(current);
}

void gl_frustum(float left, float right, float bottom, float top, float near_distance, float far_distance) {
  // The negated tests also turn away NaN. A refused frustum leaves the matrix as it was.
  if (!(near_distance > 0.0f) || !(far_distance > 0.0f)) return;
  float m[16] = {};
  m[0] = 2.0f * near_distance / (right - left);
  m[5] = 2.0f * near_distance / (top - bottom);
  m[8] = (right + left) / (right - left);
  m[9] = (top + bottom) / (top - bottom);
  // These two depth terms put the near plane at -1 and the far plane at 1 after division by w. For
  // near 1 and far 3 they are -2 and -3: at z = -1 depth is 2 - 3 = -1 with w 1, and at z = -3 it
  // is 6 - 3 = 3 with w 3, so 1.
  m[10] = -(far_distance + near_distance) / (far_distance - near_distance);
  m[11] = -1.0f;
  m[14] = -2.0f * far_distance * near_distance / (far_distance - near_distance);
  gl_matrix_multiply(m);
}

void gl_perspective_matrix(float fovy, float aspect, float near_distance, float far_distance) {
  // fovy is the full vertical angle in degrees, and dividing by 360 rather than 180 takes half of
  // it. At 90 degrees and near 1, ymax is tan 45 = 1.
  const float ymax = near_distance * std::tan(fovy * PI / 360.0f);
  gl_frustum(-ymax * aspect, ymax * aspect, -ymax, ymax, near_distance, far_distance);
}

void gl_look_at_matrix(float eye_x, float eye_y, float eye_z, float centre_x, float centre_y, float centre_z,
                       float up_x, float up_y, float up_z) {
  // Points from the target back to the eye, because the view looks along negative z.
  float z[3] = {eye_x - centre_x, eye_y - centre_y, eye_z - centre_z};
  normalise(z);
  const float up[3] = {up_x, up_y, up_z};
  float x[3], y[3];
  cross(up, z, x);
  cross(z, x, y);
  // The cross product is shorter than 1 when up is not at right angles to z, so x and y are
  // brought to unit length afterwards.
  normalise(x);
  normalise(y);
  float m[16] = {};
  for (int32_t c = 0; c < 3; ++c) {
    // The axes go in as rows, which turns world directions into view directions.
    m[c * 4 + 0] = x[c];
    m[c * 4 + 1] = y[c];
    m[c * 4 + 2] = z[c];
  }
  m[15] = 1.0f;
  gl_matrix_multiply(m);
  // Multiplied in after the rotation and so applied to vertices before it: the eye moves to the
  // origin first, then the view is turned.
  gl_translate(-eye_x, -eye_y, -eye_z);
}

void gl_perspective(float fov, float aspect, float near_distance, float far_distance) {
  // The projection matrix stays selected afterwards, so model-view calls need matrix_mode or
  // gl_look_at first.
  matrix_mode(GL_PROJECTION);
  gl_load_identity();
  gl_perspective_matrix(fov, aspect, near_distance, far_distance);
}

void gl_look_at(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z, float roll) {
  if (current == nullptr) return;
  matrix_mode(GL_MODELVIEW);
  gl_load_identity();
  const float r = roll * PI / 180.0f;
  // Roll tilts the up vector in the xy plane: 0 degrees gives (0, 1, 0) and 90 degrees gives (1,
  // 0, 0).
  gl_look_at_matrix(eye_x, eye_y, eye_z, target_x, target_y, target_z, std::sin(r), std::cos(r), 0.0f);
  // There is no inverse when the eye equals the target or the view runs along the up vector, since
  // axes then become zero. The identity stands in for it.
  if (matrix_invert(current->model_view, current->model_view_inverse) == 0) set_identity(current->model_view_inverse);
}

void gl_get_matrix(int32_t mode, float out[16]) {
  if (current == nullptr) return;
  // Any other mode leaves out untouched.
  if (mode == GL_MODELVIEW) std::memcpy(out, current->model_view, 16 * sizeof(float));
  if (mode == GL_PROJECTION) std::memcpy(out, current->projection, 16 * sizeof(float));
}

int32_t matrix_invert(const float m[16], float out[16]) {
  // Gauss-Jordan elimination: the matrix on the left, the identity on the right. The row steps
  // that turn the left half into the identity turn the right half into the inverse.
  double a[4][8];
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) {
      a[r][c] = m[c * 4 + r];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int32_t col = 0; col < 4; ++col) {
    int32_t pivot = col;
    // Taking the largest remaining entry as pivot avoids division by a tiny number and copes with
    // a zero on the diagonal.
    for (int32_t r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // No usable pivot means the matrix is singular. out has not been written yet, so the caller
    // keeps its old contents.
    if (a[pivot][col] == 0.0) return 0;
    if (pivot != col) {
      for (int32_t c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    }
    const double p = a[col][col];
    for (int32_t c = 0; c < 8; ++c) a[col][c] /= p;
    for (int32_t r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int32_t c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  // Written only now that m is no longer needed, so out may be the same array as m.
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) out[c * 4 + r] = static_cast<float>(a[r][c + 4]);
  }
  return 1;
}

void gl_viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (current == nullptr) return;
  // The size is held to 1 to 1600 by 1 to 1200, while x and y are taken as given.
  if (width < 1) width = 1;
  if (width > 1600) width = 1600;
  if (height < 1) height = 1;
  if (height > 1200) height = 1200;
  GL_CONTEXT* gl = current;
  gl->viewport_x = x;
  gl->viewport_y = y;
  gl->viewport_width = width;
  gl->viewport_height = height;
  gl->viewport_scale_x = static_cast<float>(width) / 2.0f;
  gl->viewport_scale_y = static_cast<float>(height) / 2.0f;
  gl->viewport_scale_z = 32767.5f;
  // The offset is the viewport's centre. For x 0 and width 640, scale and offset are both 320, so
  // -1 maps to 0 and 1 maps to 640.
  gl->viewport_offset_x = static_cast<float>(x) + static_cast<float>(width) / 2.0f;
  gl->viewport_offset_y = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
  gl->viewport_offset_z = 32767.5f;
}

void gl_vertex_pointer(int32_t count, int32_t stride, const VECTOR_3D* positions) {
  if (current == nullptr) return;
  current->vertex_count = static_cast<int16_t>(checked_count("vertices", count, GL_MAX_VERTICES));
  current->vertex_stride = static_cast<int16_t>(stride);
  // Only the pointer is kept, so the positions must stay alive until the draw has transformed
  // them. Texture coordinates and colours are copied at once.
  current->vertex_pointer = positions;
}

void gl_texcoord_pointer(int32_t count, int32_t stride, const float* floats) {
  if (current == nullptr) return;
  // The count is in floats, two for each vertex, hence the doubled limit.
  count = checked_count("texture coordinates", count, GL_MAX_VERTICES * 2);
  current->texcoord_count = static_cast<int16_t>(count);
  current->texcoord_stride = static_cast<int16_t>(stride);
  const int32_t pairs = (count + 1) / 2;
  if (floats == nullptr || pairs == 0) return;
  // An odd count copies the last u alone.
  std::memcpy(current->texcoords, floats, static_cast<size_t>(count) * sizeof(float));
}

void gl_colour_pointer(int32_t count, int32_t stride, const uint8_t* bytes) {
  if (current == nullptr) return;
  count = checked_count("colours", count, GL_MAX_VERTICES);
  current->colour_count = static_cast<int16_t>(count);
  current->colour_stride = static_cast<int16_t>(stride);
  if (bytes != nullptr && count > 0) std::memcpy(current->vertex_colours, bytes, static_cast<size_t>(count) * 4);
}

void gl_colour_white() {
  if (current == nullptr) return;
  std::memset(current->constant_colour, 255, 4);
  // With both switches off the next draw gives every vertex the constant colour. Vertex colours
  // need GL_COLOR_MATERIAL enabled again after this call.
  current->lighting = 0;
  current->colour_material = 0;
}

void gl_colour(float r, float g, float b, float a) {
  if (current == nullptr) return;
  current->constant_colour[0] = channel_byte(r);
  current->constant_colour[1] = channel_byte(g);
  current->constant_colour[2] = channel_byte(b);
  current->constant_colour[3] = channel_byte(a);
  current->lighting = 0;
  current->colour_material = 0;
}

namespace {
void set_switch(int32_t n, uint8_t on) {
  if (current == nullptr) return;
  if (n == GL_DEPTH_TEST) current->depth_test = on;
  if (n == GL_LIGHTING) current->lighting = on;
  if (n == GL_COLOR_MATERIAL) current->colour_material = on;
  if (n >= GL_LIGHT0 && n < GL_LIGHT0 + 8) current->lighting_state.lights[n - GL_LIGHT0].enabled = on;
}
}  // namespace

void gl_enable(int32_t n) { set_switch(n, 1); }
void gl_disable(int32_t n) { set_switch(n, 0); }

void gl_transform_vertices() {
  GL_CONTEXT* gl = current;
  if (gl == nullptr || gl->vertex_pointer == nullptr) return;
  const float* m = gl->model_view;
  const float* p = gl->projection;
  const float* v = vertex_floats(gl->vertex_pointer);
  // Positions are read as three floats one after another.
  for (int32_t i = 0; i < gl->vertex_count; ++i, v += 3) {
    const float x = v[0], y = v[1], z = v[2];
    const float ex = m[0] * x + m[4] * y + m[8] * z + m[12];
    const float ey = m[1] * x + m[5] * y + m[9] * z + m[13];
    const float ez = m[2] * x + m[6] * y + m[10] * z + m[14];
    const float ew = m[3] * x + m[7] * y + m[11] * z + m[15];
    gl->eye[i][0] = ex;
    gl->eye[i][1] = ey;
    gl->eye[i][2] = ez;
    // Uses only the entries that gl_frustum fills, with w taken as -ez from its -1 in m[11]. This
    // equals a full multiplication only for projections of that form.
    const float cx = ex * p[0] + ez * p[8];
    const float cy = ey * p[5] + ez * p[9];
    const float cz = ez * p[10] + ew * p[14];
    const float cw = -ez;
    gl->clip[i][0] = cx;
    gl->clip[i][1] = cy;
    gl->clip[i][2] = cz;
    gl->clip[i][3] = cw;
    // Code 0 means inside or exactly on the planes. With w = 2, x = 3 sets CLIP_RIGHT and x = 2
    // sets nothing. A negative w always sets a bit, so points behind the eye never count as
    // inside.
    uint16_t code = 0;
    if (cx > cw) {
      code |= CLIP_RIGHT;
    } else if (cx < -cw) {
      code |= CLIP_LEFT;
    }
    if (cy > cw) {
      code |= CLIP_TOP;
    } else if (cy < -cw) {
      code |= CLIP_BOTTOM;
    }
    if (cz > cw) {
      code |= CLIP_FAR;
    } else if (cz < -cw) {
      code |= CLIP_NEAR;
    }
    gl->clip_codes[i] = code;
  }
}

void gl_project_vertices() {
  GL_CONTEXT* gl = current;
  if (gl == nullptr) return;
  for (int32_t i = 0; i < gl->vertex_count; ++i) {
    if (gl->clip_codes[i] != 0) continue;  // keeps the window values of an earlier transform
    const float w = gl->clip[i][3];
    // With code 0, a w of 0 means x, y and z are 0 as well, and there is nothing to divide by.
    if (w == 0.0f) {
      gl->window[i][0] = gl->window[i][1] = gl->window[i][2] = 0.0f;
      continue;
    }
    // Division by w gives -1 to 1, then the viewport is applied: 0.5 in a viewport 640 wide at x 0
    // gives 0.5 x 320 + 320 = 480.
    gl->window[i][0] = gl->clip[i][0] / w * gl->viewport_scale_x + gl->viewport_offset_x;
    gl->window[i][1] = gl->clip[i][1] / w * gl->viewport_scale_y + gl->viewport_offset_y;
    gl->window[i][2] = gl->clip[i][2] / w * gl->viewport_scale_z + gl->viewport_offset_z;
  }
}

void gl_draw_elements(int32_t index_count, const uint32_t* indices) {
  GL_CONTEXT* gl = current;
  if (gl == nullptr || index_count <= 0 || indices == nullptr) return;
  for (int32_t i = 0; i < index_count; ++i) {
    // The whole index list is checked before any work, so the triangle routine can index the
    // context's arrays with it.
    if (indices[i] >= static_cast<uint32_t>(gl->vertex_count)) {
      char text[128];
      std::snprintf(text, sizeof text, "Triangle index %u outside the vertex array of %d\n", indices[i],
                    gl->vertex_count);
      fatal_error_text(text, 0, 0, __FILE__, __LINE__);
    }
  }
  gl_transform_vertices();
  // Nothing switches lighting on; without the lighting stage a lit draw takes the constant colour.
  if (gl->lighting == 0 && gl->colour_material != 0) {
    std::memcpy(gl->lit_colours, gl->vertex_colours, static_cast<size_t>(gl->vertex_count) * 4);
  } else {
    for (int32_t i = 0; i < gl->vertex_count; ++i) std::memcpy(gl->lit_colours[i], gl->constant_colour, 4);
  }
  // Needs the clip positions and codes that gl_transform_vertices has just written.
  gl_project_vertices();
  if (gl->triangles != nullptr) gl->triangles(gl, index_count, indices);
}

int32_t gl_project_point(const VECTOR_3D* p, int32_t* x, int32_t* y) {
  GL_CONTEXT* gl = current;
  if (gl == nullptr || p == nullptr) return 0;
  // Takes over the context's vertex array for a single point and overwrites slot 0 of the results.
  // Set the vertex pointer again before the next draw, as this one stays on p.
  gl->vertex_pointer = p;
  gl->vertex_count = 1;
  gl_transform_vertices();
  gl_project_vertices();
  // A point outside the view returns 0 and leaves x and y unwritten.
  if (gl->clip_codes[0] != 0) return 0;
  if (x != nullptr) *x = static_cast<int32_t>(std::nearbyint(gl->window[0][0]));
  if (y != nullptr) *y = static_cast<int32_t>(std::nearbyint(gl->window[0][1]));
  return 1;
}

void gl_begin_frame() {
  if (current == nullptr) return;
  if (current->begin_frame != nullptr) current->begin_frame();
  // Lights are updated after the begin_frame routine has run, and only while lighting is on.
  if (current->lighting != 0) render_context_update_lights(current->lighting_state);
}

void gl_end_frame() {
  if (current != nullptr && current->end_frame != nullptr) current->end_frame();
}

void gl_clear(int32_t mask) {
  if (current != nullptr && current->clear != nullptr) current->clear(mask);
}

void gl_set_triangle_callback(GL_TRIANGLE_ROUTINE routine) {
  // Kept in the current context, so each context draws through its own routine and one must be
  // current when this is called.
  if (current != nullptr) current->triangles = routine;
}

void gl_set_device_lost_callback(GL_DEVICE_LOST_ROUTINE routine) {
  // Held for the whole program rather than in a context, so it can be set before any context
  // exists. The framework gets the same routine as its device release hook.
  device_lost_routine = routine;
  framework_set_device_release_hook(routine);
}

GL_DEVICE_LOST_ROUTINE gl_device_lost_callback() { return device_lost_routine; }

int32_t gl_texture_create(const char* name, int32_t stage, int32_t flags, const IMAGE_DESC& image) {
  return texture_list_add(name, stage, flags, image);
}

void gl_bind_texture(int32_t stage, const char* name) {
  platform::DEVICE_3D* device = current_device();
  if (device == nullptr) return;
  // A null name, or a name with no device texture, sets the stage to null.
  platform::device_set_texture(device, stage, name != nullptr ? texture_list_get_texture(name) : nullptr);
}

uint32_t gl_texture_restore(const char* name) { return texture_list_restore(name, current_device()); }
void gl_texture_invalidate(const char* name) { texture_list_invalidate(name); }
void gl_texture_destroy(const char* name) { texture_list_destroy(name); }
