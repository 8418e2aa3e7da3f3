// The drawing vocabulary of the rest of the program: vertex, texture-coordinate and colour arrays,
// indexed triangles through the current camera, texture and render states, nestable frame
// brackets, visibility tests, the F12 device choice and the renderer choice.
#pragma once
#include <cstdint>

struct VECTOR_3D;

// What the software triangle routines draw into, analysed at every software frame begin. The back
// buffer stays locked from then to the outermost frame end, so pixels stays valid for the frame.
struct RASTER_TARGET {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0, height = 0;  // nothing is written outside them
  int32_t red_shift = 0, green_shift = 0, blue_shift = 0;
  int32_t red_scale = 0, green_scale = 0, blue_scale = 0;
  uint32_t half_mask = 0;
  uint8_t ready = 0;
};

// The positions are referenced and read at draw time; texture coordinates and colours are copied.
// stride is ignored (callers pass 1). Counts are vertices, at most 5000.
void draw_set_vertices(int32_t count, int32_t stride, VECTOR_3D* positions);
void draw_set_texcoords(int32_t count, int32_t stride, const float* pairs);
void draw_set_colours(int32_t count, int32_t stride, const uint8_t* colours);  // R, G, B, A per vertex
// index_count: a multiple of 3, at most 5000 per hardware draw.
void draw_triangles(int32_t index_count, const uint32_t* indices);
int32_t draw_test_visible(int32_t count, const VECTOR_3D* positions);
int32_t draw_test_range_visible(int32_t first, int32_t count);
void raster_set_texels(const int32_t* indices);
const int32_t* raster_texels();

void frame_begin();
void frame_end();
int32_t frame_depth();

void renderer_select(int32_t software);
int32_t is_software();
void raster_set_fill_mode(int32_t mode);
int32_t raster_fill_mode();
const RASTER_TARGET& raster_target();
// Replaces the analysed target until the next software frame begin (tests draw into guarded memory).
void raster_target_set(const RASTER_TARGET& replacement);

void display_choose_device();

// Back to the state at load (tests).
void draw_interface_reset();
