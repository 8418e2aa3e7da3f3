// The display stand-in the device framework talks to: drivers, display modes, surfaces with a
// cooperative level, and the 3D devices of a driver with their z formats, texture formats,
// viewports and scenes. One primary driver lists our CPU device twice, as a hardware device with
// perspective-correct texturing and as a software-emulation device. A mode is only a back-buffer
// size; the desktop is 16-bit. Headless runs can inject faults into all of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

struct DEVICE_ID {
  uint8_t bytes[16] = {};
};
bool device_id_equal(const DEVICE_ID& a, const DEVICE_ID& b);

struct DISPLAY_DRIVER_ENTRY {
  bool primary = false;  // the primary display driver has no identifier
  DEVICE_ID id;
  std::string description;
  std::string name;
  int32_t monitor = 0;
};

struct DISPLAY_CAPS {
  bool any = false;              // the record describes something
  bool can_render_window = false;
  bool can_flip = false;
  bool has_3d = false;
  uint32_t video_memory = 0;
};

struct DISPLAY_MODE {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
};

// One of the two descriptions of a 3D device (hardware, emulation); `any` is false for the one
// that does not apply.
struct DEVICE_3D_DESC {
  bool any = false;
  bool texture_perspective = false;
  bool render_16 = false;
  bool render_32 = false;
  bool texture_power_of_two = false;
  bool texture_square = false;
  bool alpha_palettes = false;
  bool needs_z_buffer = true;
};

struct DEVICE_3D_ENTRY {
  DEVICE_ID id;
  std::string name;
  std::string description;
  DEVICE_3D_DESC hardware;
  DEVICE_3D_DESC emulation;
  bool null_device = false;
  bool reference = false;
};

// Render states and stage states this device keeps.
enum RENDER_STATE : uint32_t {
  RS_TEXTURE_PERSPECTIVE = 0, RS_Z_ENABLE, RS_Z_WRITE, RS_Z_FUNC, RS_SHADE_MODE, RS_DITHER,
  RS_SPECULAR, RS_LAST_PIXEL, RS_BLEND_ENABLE, RS_SOURCE_BLEND, RS_DEST_BLEND, RS_ALPHA_TEST,
  RS_ALPHA_REF, RS_ALPHA_FUNC, RS_COLOUR_KEY, RS_CULL_MODE, RS_TEXTURE_MAP_BLEND,
  RS_COUNT
};
enum STAGE_STATE : uint32_t {
  SS_COLOUR_OP = 0, SS_COLOUR_ARG1, SS_COLOUR_ARG2, SS_ALPHA_OP, SS_ALPHA_ARG1, SS_ALPHA_ARG2,
  SS_MIN_FILTER, SS_MAG_FILTER, SS_ADDRESS,
  SS_COUNT
};
enum FILTER_MODE : uint32_t { FILTER_POINT = 1, FILTER_LINEAR = 2 };
enum PRIMITIVE_TYPE : uint32_t { PRIMITIVE_TRIANGLE_LIST = 4, PRIMITIVE_TRIANGLE_FAN = 6 };
enum CLEAR_FLAGS : uint32_t { CLEAR_TARGET = 1, CLEAR_Z_BUFFER = 2, CLEAR_STENCIL = 4 };

// The transformed-and-lit vertex, 32 bytes.
struct TL_VERTEX {
  float sx, sy, sz, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float tu, tv;
};
static_assert(sizeof(TL_VERTEX) == 32, "transformed-and-lit vertices are 32 bytes");

struct DIRECT_DRAW;
struct DEVICE_3D;
struct VIEWPORT_3D;
struct CLIPPER;

// Drivers in enumeration order, the primary first.
RESULT display_enumerate_drivers(std::vector<DISPLAY_DRIVER_ENTRY>* out);

// Null identifier: the primary driver.
RESULT direct_draw_create(const DEVICE_ID* driver, DIRECT_DRAW** out);
// References left; 0 frees it.
int32_t direct_draw_release(DIRECT_DRAW* draw);
void direct_draw_caps(DIRECT_DRAW* draw, DISPLAY_CAPS* hardware, DISPLAY_CAPS* emulation);
RESULT direct_draw_set_cooperative_level(DIRECT_DRAW* draw, WINDOW* window, bool exclusive_full_screen);
RESULT direct_draw_enumerate_modes(DIRECT_DRAW* draw, std::vector<DISPLAY_MODE>* out);
RESULT direct_draw_set_display_mode(DIRECT_DRAW* draw, int32_t width, int32_t height, int32_t bits);
// The display's current mode (the desktop's until a mode is set).
DISPLAY_MODE direct_draw_display_mode(DIRECT_DRAW* draw);
// A primary with back_buffers > 0 is a flipping chain; its back buffer is surface->back_buffer.
RESULT direct_draw_create_surface(DIRECT_DRAW* draw, const SURFACE_DESC& desc, int32_t back_buffers, SURFACE** out);
RESULT direct_draw_create_clipper(DIRECT_DRAW* draw, WINDOW* window, CLIPPER** out);
int32_t clipper_release(CLIPPER* clipper);

RESULT direct3d_enumerate_devices(DIRECT_DRAW* draw, std::vector<DEVICE_3D_ENTRY>* out);
RESULT direct3d_enumerate_z_formats(DIRECT_DRAW* draw, const DEVICE_ID& device, std::vector<PIXEL_FORMAT>* out);
// The target must be a render target; its attached z-buffer (if any) is used.
RESULT direct3d_create_device(DIRECT_DRAW* draw, const DEVICE_ID& device, SURFACE* target, DEVICE_3D** out);

// Shows the front surface: a flip of a flipping primary, or a blit of the back buffer onto a
// windowed primary at the client origin. Lost surfaces come back as RESULT_SURFACE_LOST.
RESULT display_present_flip(DIRECT_DRAW* draw, SURFACE* primary);
RESULT display_present_blit(DIRECT_DRAW* draw, SURFACE* primary, const RECT_I& destination, SURFACE* back,
                            const RECT_I& source);
// Puts every surface of the driver's display back after a loss (front and back chains).
RESULT direct_draw_restore_all(DIRECT_DRAW* draw);

// The 3D device.
int32_t device_release(DEVICE_3D* device);
DEVICE_3D_DESC device_caps(DEVICE_3D* device);
bool device_is_hardware(DEVICE_3D* device);
SURFACE* device_render_target(DEVICE_3D* device);
// In the device's order: 565, 1555, 4444.
RESULT device_enumerate_texture_formats(DEVICE_3D* device, std::vector<PIXEL_FORMAT>* out);
// A managed texture surface on the device; its surface is the texture.
RESULT device_create_texture(DEVICE_3D* device, int32_t width, int32_t height, const PIXEL_FORMAT& format,
                             int32_t stage, SURFACE** out);
RESULT device_begin_scene(DEVICE_3D* device);
RESULT device_end_scene(DEVICE_3D* device);
RESULT device_set_render_state(DEVICE_3D* device, RENDER_STATE state, uint32_t value);
uint32_t device_get_render_state(DEVICE_3D* device, RENDER_STATE state);
RESULT device_set_stage_state(DEVICE_3D* device, int32_t stage, STAGE_STATE state, uint32_t value);
uint32_t device_get_stage_state(DEVICE_3D* device, int32_t stage, STAGE_STATE state);
RESULT device_set_texture(DEVICE_3D* device, int32_t stage, SURFACE* texture);
// Draws transformed-and-lit triangles (lists and fans) into the render target. Only inside a scene.
RESULT device_draw_primitive(DEVICE_3D* device, PRIMITIVE_TYPE type, const TL_VERTEX* vertices, int32_t count);
int32_t device_primitive_count(DEVICE_3D* device);  // draws since creation (tests)

// A draw as the device received it, with the states it was drawn under.
struct RECORDED_DRAW {
  PRIMITIVE_TYPE type = PRIMITIVE_TRIANGLE_LIST;
  std::vector<TL_VERTEX> vertices;
  SURFACE* texture = nullptr;  // stage 0; not a reference
  uint32_t render_states[RS_COUNT] = {};
  uint32_t stage_states[SS_COUNT] = {};  // stage 0
};
// Tests: from now on every accepted draw is also appended to *out (null stops). Draws still
// rasterise.
void device_record_draws(DEVICE_3D* device, std::vector<RECORDED_DRAW>* out);

RESULT viewport_create(DEVICE_3D* device, VIEWPORT_3D** out);
int32_t viewport_release(VIEWPORT_3D* viewport);
RESULT viewport_set(VIEWPORT_3D* viewport, int32_t x, int32_t y, int32_t width, int32_t height, float min_z, float max_z);
RESULT device_set_current_viewport(DEVICE_3D* device, VIEWPORT_3D* viewport);
// Clears the rectangles of the render target and its z-buffer (z as 0..1).
RESULT viewport_clear2(VIEWPORT_3D* viewport, int32_t count, const RECT_I* rects, uint32_t flags, uint32_t colour,
                       float z, uint32_t stencil);

// Fault injection. Names: no_hardware (also no_hardware_device), device_create_fails=n, desktop_8bit, out_of_video_memory=n,
// lost_surfaces=n, lock_fails=n, secondary_driver, keyboard_acquire_fails=n. A count defaults to 1.
struct DISPLAY_FAULTS {
  bool no_hardware = false;
  int32_t device_create_fails = 0;  // hardware devices only, so the software fallback can be seen
  bool desktop_8bit = false;
  int32_t out_of_video_memory = 0;
  int32_t lost_surfaces = 0;        // at the next n presents
  bool secondary_driver = false;
};
DISPLAY_FAULTS& display_faults();
void display_faults_reset();
// Parses "name[=count],..." on top of the current faults; false (and nothing changed) on an
// unknown name or a bad count.
bool display_faults_parse(const char* text);
// On the headless backend, TRYZONE_FAULTS is read once, by the first driver enumeration or input
// object, whichever comes first.
void display_faults_from_environment();

}  // namespace platform
