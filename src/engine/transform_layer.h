// The fixed-function vertex pipeline under the camera and the draw calls, shaped like OpenGL 1.1:
// model-view and projection matrices, vertex, texture-coordinate and colour arrays, clip codes,
// the colour stage, the perspective divide and viewport mapping, and a pluggable triangle routine
// that receives the index list. Every call works on the one current context.
#pragma once
#include <cstdint>

#include "engine/image_desc.h"
#include "engine/render_context.h"

struct VECTOR_3D;  // three floats x, y, z

constexpr int32_t GL_MODELVIEW = 0x1700;
constexpr int32_t GL_PROJECTION = 0x1701;
constexpr int32_t GL_DEPTH_TEST = 0x0B71;
constexpr int32_t GL_LIGHTING = 0x0B50;
constexpr int32_t GL_COLOR_MATERIAL = 0x0B57;
constexpr int32_t GL_LIGHT0 = 0x4000;
constexpr int32_t GL_COLOR_BUFFER_BIT = 0x4000;
constexpr int32_t GL_DEPTH_BUFFER_BIT = 0x0100;

// Per-vertex arrays hold this many entries.
constexpr int32_t GL_MAX_VERTICES = 5000;

// Clip code bits.
constexpr uint16_t CLIP_RIGHT = 0x01, CLIP_LEFT = 0x02, CLIP_TOP = 0x04, CLIP_BOTTOM = 0x08;
constexpr uint16_t CLIP_NEAR = 0x10, CLIP_FAR = 0x20;

struct GL_CONTEXT;
using GL_CLEAR_ROUTINE = void (*)(int32_t mask);
using GL_FRAME_ROUTINE = void (*)();
using GL_TRIANGLE_ROUTINE = void (*)(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices);
using GL_DEVICE_LOST_ROUTINE = void (*)();

struct GL_CONTEXT {
  float model_view[16];  // column-major: (row r, column c) at 4c + r
  float model_view_inverse[16];
  int32_t model_view_dirty;
  int32_t matrix_mode;
  float projection[16];
  int32_t projection_dirty;
  int32_t viewport_x, viewport_y, viewport_width, viewport_height;
  float depth_near, depth_far;
  float viewport_scale_x, viewport_scale_y, viewport_scale_z;
  float viewport_offset_x, viewport_offset_y, viewport_offset_z;
  float clip[GL_MAX_VERTICES][4];
  float window[GL_MAX_VERTICES][3];
  float eye_normals[GL_MAX_VERTICES][3];
  float eye[GL_MAX_VERTICES][3];
  float texcoords[GL_MAX_VERTICES][2];
  uint8_t lit_colours[GL_MAX_VERTICES][4];
  uint8_t vertex_colours[GL_MAX_VERTICES][4];
  uint8_t constant_colour[4];
  uint16_t clip_codes[GL_MAX_VERTICES];
  int16_t vertex_count;
  int16_t vertex_stride;
  const VECTOR_3D* vertex_pointer;
  const float* normal_pointer;
  int16_t texcoord_count, texcoord_stride;
  int16_t colour_count, colour_stride;
  GL_CLEAR_ROUTINE clear;
  GL_FRAME_ROUTINE begin_frame;
  GL_FRAME_ROUTINE end_frame;
  GL_TRIANGLE_ROUTINE triangles;
  uint8_t depth_test;
  uint8_t lighting;
  uint8_t colour_material;
  GL_LIGHTING_STATE lighting_state;
};

// Context.
GL_CONTEXT* gl_context_new();  // null when the storage cannot be had
void gl_context_free(GL_CONTEXT* gl);
void gl_make_context_current(GL_CONTEXT* gl);
GL_CONTEXT* gl_current();

// Matrices.
void matrix_mode(int32_t mode);
void gl_load_identity();
void gl_translate(float x, float y, float z);
void gl_matrix_multiply(const float m[16]);
void gl_frustum(float left, float right, float bottom, float top, float near_distance, float far_distance);
void gl_perspective_matrix(float fovy, float aspect, float near_distance, float far_distance);
void gl_look_at_matrix(float eye_x, float eye_y, float eye_z, float centre_x, float centre_y, float centre_z,
                       float up_x, float up_y, float up_z);
void gl_perspective(float fov, float aspect, float near_distance, float far_distance);
void gl_look_at(float eye_x, float eye_y, float eye_z, float target_x, float target_y, float target_z, float roll);
void gl_get_matrix(int32_t mode, float out[16]);
// 1 and the inverse, or 0 for a singular matrix.
int32_t matrix_invert(const float m[16], float out[16]);

// Viewport and arrays. Counts above GL_MAX_VERTICES are fatal.
void gl_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
void gl_vertex_pointer(int32_t count, int32_t stride, const VECTOR_3D* positions);
void gl_texcoord_pointer(int32_t count, int32_t stride, const float* floats);
void gl_colour_pointer(int32_t count, int32_t stride, const uint8_t* bytes);
void gl_colour_white();
void gl_colour(float r, float g, float b, float a);
void gl_enable(int32_t n);
void gl_disable(int32_t n);

// Drawing.
void gl_draw_elements(int32_t index_count, const uint32_t* indices);
void gl_transform_vertices();
void gl_project_vertices();
// 1 with x, y rounded to the nearest integer when p is inside the view volume, else 0. The vertex
// array is left pointing at p.
int32_t gl_project_point(const VECTOR_3D* p, int32_t* x, int32_t* y);
void gl_begin_frame();
void gl_end_frame();
void gl_clear(int32_t mask);
void gl_set_triangle_callback(GL_TRIANGLE_ROUTINE routine);
void gl_set_device_lost_callback(GL_DEVICE_LOST_ROUTINE routine);
GL_DEVICE_LOST_ROUTINE gl_device_lost_callback();

// Textures by name, forwarded to the texture container list on the current device.
int32_t gl_texture_create(const char* name, int32_t stage, int32_t flags, const IMAGE_DESC& image);
void gl_bind_texture(int32_t stage, const char* name);  // null name: no texture
uint32_t gl_texture_restore(const char* name);
void gl_texture_invalidate(const char* name);
void gl_texture_destroy(const char* name);

// Reads positions as the caller's packed x, y, z floats.
inline const float* vertex_floats(const VECTOR_3D* p) { return reinterpret_cast<const float*>(p); }
inline float* vertex_floats(VECTOR_3D* p) { return reinterpret_cast<float*>(p); }
