// The engine's one camera: lens, view, the aspect that follows the client area, loading both into
// the transform layer, projecting single points to screen pixels, the nested 2D overlay camera in
// pixel units, the viewport, and the mapping of mouse positions between desktop, client area and
// game screen. Positions are engine units as callers give them; angles are degrees.
#pragma once
#include <cstdint>

struct VECTOR_3D;

struct ENGINE_CAMERA {
  float eye[3] = {0.0f, 0.1f, -100.0f};
  float target[3] = {0.1f, 0.0f, 0.1f};
  float roll = 0.0f;
  float fov = 45.0f;
  float near_distance = 0.1f;
  float far_distance = 2000.0f;
  float aspect = 4.0f / 3.0f;
  int32_t client_x = 0, client_y = 0, client_width = 640, client_height = 480;
  float projection_scale = -579.411255f;
  float overlay_x_factor = 1.0f;
  float combined_matrix[16] = {};  // projection x model-view, row-major
  float view_matrix[16] = {};      // model-view, row-major
};

const ENGINE_CAMERA& engine_camera();

void camera_set_lens(float fov, float near_distance, float far_distance);
void camera_set_fov(float fov);
void camera_set(const VECTOR_3D* eye, const VECTOR_3D* target, float roll);
void camera_get(VECTOR_3D* eye, VECTOR_3D* target, float* roll);
void camera_apply();
float camera_projection_scale();

// 1 with the exact pixel inside the view volume; else 0 with a point on the border of the view in
// the point's direction.
int32_t camera_project_clamped(const VECTOR_3D* point, int32_t* x, int32_t* y);

void overlay_begin();
void overlay_end();
int32_t overlay_active();
int32_t overlay_depth();
float overlay_x_factor();

void viewport_on_resize(int32_t width, int32_t height);
void viewport_set(int32_t x, int32_t y, int32_t width, int32_t height);
// Always the client rectangle, never the last viewport_set.
void viewport_get(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
int32_t viewport_client_width();
int32_t viewport_client_height();
// Set by a resize; the next frame begin re-applies the render states and clears it.
int32_t viewport_changed();
void viewport_change_handled();

struct MOUSE_STATE {
  int32_t mouse_x = 0, mouse_y = 0;  // game-screen pixels
  uint8_t mouse_buttons_held = 0;
  uint8_t mouse_buttons_pressed = 0;
  uint8_t mouse_buttons_previous = 0;
};
const MOUSE_STATE& mouse_state();
void mouse_poll();
void desktop_to_screen(int32_t* x, int32_t* y);
void screen_to_desktop(int32_t* x, int32_t* y);
int32_t scale_x_to_client(int32_t x);
int32_t scale_y_to_client(int32_t y);

// Back to the values at load (tests).
void engine_camera_reset();
