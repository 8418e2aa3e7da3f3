/*
 * Draws triangles from the transformed and lit vertices of a GL_CONTEXT through a 3D device, and
 * installs itself as that context's drawing routines. Triangles without clip codes are culled by
 * their screen area and gathered in one list; those with a code are clipped, projected and sent on
 * their own. The device is looked up in the current driver context, and without one nothing is
 * drawn. The list is shared by the whole process, so two draw calls must not run at the same time.
 */
#include "engine/d3d_context.h"

#include <cmath>

#include "engine/clip_polygon.h"
#include "engine/gl_context.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"

using namespace platform;

namespace {

TL_VERTEX list_buffer[GL_MAX_VERTICES];
int32_t list_count = 0;

DEVICE_3D* current_device() {
  DRIVER_CONTEXT* c = gl_current_context();
  return c != nullptr ? c->device : nullptr;
}

// Negative area (the sign bit, so -0.0 too) faces away.
bool faces_away(float xa, float ya, float xb, float yb, float xc, float yc) {
  // This is twice the signed area. Corners (0,0), (10,0), (0,10) give 10 * 10 - 0 = 100 and are
  // kept; with the last two swapped the result is -100 and the triangle is dropped.
  const float area = (yc - ya) * (xb - xa) - (yb - ya) * (xc - xa);
  return std::signbit(area);
}

// Reorders R, G, B, A bytes into a word with alpha on top: 255, 128, 0, 255 becomes 0xFFFF8000.
uint32_t pack_colour(const uint8_t* rgba) {
  return static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
         static_cast<uint32_t>(rgba[1]) << 8 | static_cast<uint32_t>(rgba[2]);
}

// Rounding brings back a byte that was divided by 255 on the way into the clipper, where cutting
// off the fraction could lose one step.
uint32_t colour_channel(float v) { return static_cast<uint32_t>(std::nearbyint(v * 255.0f)) & 0xFF; }

// The count returns to 0 even without a device, so the list cannot fill up and overrun.
void flush_list(DEVICE_3D* device) {
  if (list_count > 0 && device != nullptr) device_draw_primitive(device, PRIMITIVE_TRIANGLE_LIST, list_buffer, list_count);
  list_count = 0;
}

// There is no bounds check here; d3d_draw_triangles makes room for three vertices before it calls
// this.
void append_vertex(const GL_CONTEXT* gl, uint32_t i) {
  TL_VERTEX& v = list_buffer[list_count++];
  v.sx = gl->window[i][0];
  v.sy = gl->window[i][1];
  // Window depth is scaled down by 65535, so 65535 becomes 1.0, the same value that d3d_clear
  // writes to the depth buffer.
  v.sz = gl->window[i][2] / 65535.0f;
  v.rhw = 1.0f / gl->clip[i][3];
  v.diffuse = pack_colour(gl->lit_colours[i]);
  v.specular = 0;
  v.tu = gl->texcoords[i][0];
  v.tv = gl->texcoords[i][1];
}

void load_clip_vertex(const GL_CONTEXT* gl, uint32_t i, float* out) {
  for (int32_t a = 0; a < CLIP_ATTRIBUTES; ++a) out[a] = 0.0f;
  out[CLIP_X] = gl->clip[i][0];
  out[CLIP_Y] = gl->clip[i][1];
  out[CLIP_Z] = gl->clip[i][2];
  out[CLIP_W] = gl->clip[i][3];
  out[CLIP_U] = gl->texcoords[i][0];
  out[CLIP_V] = gl->texcoords[i][1];
  for (int32_t c = 0; c < 4; ++c) out[CLIP_R + c] = static_cast<float>(gl->lit_colours[i][c]) / 255.0f;
}

void draw_clipped(const GL_CONTEXT* gl, DEVICE_3D* device, uint32_t a, uint32_t b, uint32_t c) {
  CLIP_POLYGON polygon;
  polygon.count = 3;
  polygon.attribute_mask = CLIP_MASK_HARDWARE;
  load_clip_vertex(gl, a, polygon.vertices[0]);
  load_clip_vertex(gl, b, polygon.vertices[1]);
  load_clip_vertex(gl, c, polygon.vertices[2]);
  if (clip_polygon(&polygon) != CLIP_RESULT_CLIPPED || polygon.count < 3) return;
  TL_VERTEX fan[CLIP_POLYGON_MAX_VERTICES];
  for (int32_t i = 0; i < polygon.count; ++i) {
    const float* p = polygon.vertices[i];
    const float w = p[CLIP_W];
    TL_VERTEX& v = fan[i];
    // Vertices made by clipping have no entry in the window array, so every corner is divided by w
    // and moved to the viewport here.
    v.sx = p[CLIP_X] / w * gl->viewport_scale_x + gl->viewport_offset_x;
    v.sy = p[CLIP_Y] / w * gl->viewport_scale_y + gl->viewport_offset_y;
    v.sz = (p[CLIP_Z] / w * gl->viewport_scale_z + gl->viewport_offset_z) / 65535.0f;
    v.rhw = 1.0f / w;
    v.diffuse = colour_channel(p[CLIP_A]) << 24 | colour_channel(p[CLIP_R]) << 16 | colour_channel(p[CLIP_G]) << 8 |
                colour_channel(p[CLIP_B]);
    v.specular = 0;
    v.tu = p[CLIP_U];
    v.tv = p[CLIP_V];
  }
  // Facing is tested only after clipping, because a corner with w at or below 0 has no usable
  // screen position. Clipping keeps the order of the corners, so these three stand for the whole
  // polygon.
  const TL_VERTEX& last = fan[polygon.count - 1];
  if (faces_away(fan[0].sx, fan[0].sy, fan[1].sx, fan[1].sy, last.sx, last.sy)) return;
  if (device == nullptr) return;
  // A clipped triangle stays convex, so a fan from its first vertex covers it: 5 vertices make 3
  // triangles.
  device_draw_primitive(device, polygon.count == 3 ? PRIMITIVE_TRIANGLE_LIST : PRIMITIVE_TRIANGLE_FAN, fan,
                        polygon.count);
}

}  // namespace

void d3d_clear(int32_t /*mask*/) {
  DRIVER_CONTEXT* c = gl_current_context();
  if (c == nullptr || c->viewport == nullptr) return;
  const RECT_I rect{0, 0, c->width, c->height};
  // The whole context area is cleared, colour to 0 and depth to 1.0, whatever mask the caller
  // passes.
  viewport_clear2(c->viewport, 1, &rect, CLEAR_TARGET | CLEAR_Z_BUFFER, 0, 1.0f, 0);
}

void d3d_begin_scene() {
  if (DEVICE_3D* device = current_device()) device_begin_scene(device);
}

void d3d_end_scene() {
  if (DEVICE_3D* device = current_device()) device_end_scene(device);
}

void d3d_draw_triangles(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices) {
  if (gl == nullptr || indices == nullptr) return;
  DEVICE_3D* device = current_device();
  list_count = 0;
  // Leftover indices that do not complete a triangle are ignored: 8 indices draw 2 triangles.
  for (int32_t t = 0; t + 2 < index_count; t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if ((gl->clip_codes[a] | gl->clip_codes[b] | gl->clip_codes[c]) != 0) {
      // This draws at once, so a clipped triangle reaches the device ahead of earlier ones still
      // waiting in list_buffer.
      draw_clipped(gl, device, a, b, c);
      continue;
    }
    if (faces_away(gl->window[a][0], gl->window[a][1], gl->window[b][0], gl->window[b][1], gl->window[c][0],
                   gl->window[c][1])) {
      continue;
    }
    // A full buffer goes to the device early rather than overrunning.
    if (list_count + 3 > GL_MAX_VERTICES) flush_list(device);
    append_vertex(gl, a);
    append_vertex(gl, b);
    append_vertex(gl, c);
  }
  flush_list(device);
}

void d3d_install_routines(GL_CONTEXT* gl) {
  if (gl == nullptr) return;
  gl->clear = d3d_clear;
  gl->begin_frame = d3d_begin_scene;
  gl->end_frame = d3d_end_scene;
  gl->triangles = d3d_draw_triangles;
}

void d3d_context_release() {
  if (window_shell().driver_context != nullptr) gl_context_destroy(window_shell().driver_context);
}
