// A CPU 3D device on its own render target (and z-buffer), cleared and inside a scene, for the
// device's tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/device_rasteriser.h"
#include "platform/display_device.h"

// A small deterministic generator of the device tests' own.
struct TEST_RANDOM {
  // The state must not be zero, because the shifts and xors in next() would then leave it at zero.
  // The + 1 gives seed 0 the state 1.
  uint64_t state;
  explicit TEST_RANDOM(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // The three xorshift steps feed one another, so their order fixes the sequence a seed gives. The
  // result is bits 11 to 42 of the new state.
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
  // n must be above zero: 0 would divide by zero, and a negative n would turn into a huge unsigned
  // divisor.
  int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint32_t>(n)); }
  // The draw runs from 0 to 9999, so p = 0 gives false, p = 1 gives true, and 0.25 is true for
  // draws 0 to 2499.
  bool chance(float p) { return static_cast<float>(next() % 10000) < p * 10000.0f; }
  float uniform(float a, float b) { return a + (b - a) * static_cast<float>(next() % 1000001) / 1000000.0f; }
};

struct SCENE_DEVICE {
  platform::DIRECT_DRAW* draw = nullptr;
  platform::SURFACE* target = nullptr;
  platform::SURFACE* z = nullptr;
  platform::DEVICE_3D* device = nullptr;
  platform::VIEWPORT_3D* viewport = nullptr;
  // Owned here: texture() adds to the list and the destructor releases it, so a test must not
  // release a texture itself.
  std::vector<platform::SURFACE*> textures;

  // A z format with no bits gives a target without a z-buffer.
  SCENE_DEVICE(int32_t width, int32_t height, const platform::PIXEL_FORMAT& format = platform::pixel_format_565(),
               const platform::PIXEL_FORMAT& z_format = platform::pixel_format_z16()) {
    using namespace platform;
    select_backend(BACKEND_KIND::headless);
    display_faults_reset();
    direct_draw_create(nullptr, &draw);
    SURFACE_DESC t;
    t.width = width;
    t.height = height;
    t.format = format;
    t.caps = SURFACE_OFFSCREEN | SURFACE_RENDER_TARGET | SURFACE_SYSTEM_MEMORY;
    direct_draw_create_surface(draw, t, 0, &target);
    if (z_format.bits != 0) {
      // Starting from the target's description gives the z-buffer the same width and height.
      SURFACE_DESC zd = t;
      zd.format = z_format;
      zd.caps = SURFACE_Z_BUFFER | SURFACE_SYSTEM_MEMORY;
      direct_draw_create_surface(draw, zd, 0, &z);
      target->attached_z = z;
    }
    std::vector<DEVICE_3D_ENTRY> devices;
    direct3d_enumerate_devices(draw, &devices);
    // front() needs at least one enumerated device.
    direct3d_create_device(draw, devices.front().id, target, &device);
    viewport_create(device, &viewport);
    viewport_set(viewport, 0, 0, width, height, 0.0f, 1.0f);
    device_set_current_viewport(device, viewport);
    const RECT_I all{0, 0, width, height};
    // Depth 1.0 is the far end of the viewport's range, so the default 0.5 of quad() lies nearer
    // than the cleared buffer.
    viewport_clear2(viewport, 1, &all, CLEAR_TARGET | CLEAR_Z_BUFFER, 0xFF000000u, 1.0f, 0);
    device_begin_scene(device);
  }
  ~SCENE_DEVICE() {
    using namespace platform;
    viewport_release(viewport);
    device_release(device);
    for (SURFACE* t : textures) surface_release(t);
    // The link is cut first, so the target does not point at a released z-buffer.
    target->attached_z = nullptr;
    surface_release(z);
    surface_release(target);
    direct_draw_release(draw);
  }
  SCENE_DEVICE(const SCENE_DEVICE&) = delete;
  SCENE_DEVICE& operator=(const SCENE_DEVICE&) = delete;
  // A texture of the format from a function of the texel position giving ARGB.
  platform::SURFACE* texture(const platform::PIXEL_FORMAT& f, int32_t w, int32_t h,
                             const std::function<uint32_t(int32_t, int32_t)>& argb) {
    using namespace platform;
    SURFACE* t = nullptr;
    std::vector<PIXEL_FORMAT> offered;
    device_enumerate_texture_formats(device, &offered);
    bool known = false;
    for (const PIXEL_FORMAT& o : offered) known = known || pixel_format_equal(o, f);
    if (known) {
      // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns
      // a value.
      EXPECT_EQ(device_create_texture(device, w, h, f, 0, &t), RESULT_OK);
    } else {
      // A surface of another format can still be set as a texture.
      SURFACE_DESC d{w, h, f, SURFACE_TEXTURE};
      t = surface_create(d);
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) surface_write_pixel(t, x, y, pixel_from_argb(f, argb(x, y)));
    textures.push_back(t);
    return t;
  }
  // The corners go round the rectangle, so the fan draws triangles 0-1-2 and 0-2-3.
  void quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f) {
    const platform::TL_VERTEX v[4] = {{x0, y0, z, 1, colour, 0, 0, 0}, {x1, y0, z, 1, colour, 0, 1, 0},
                                      {x1, y1, z, 1, colour, 0, 1, 1}, {x0, y1, z, 1, colour, 0, 0, 1}};
    platform::device_draw_primitive(device, platform::PRIMITIVE_TRIANGLE_FAN, v, 4);
  }
  // In the default 565 format a channel keeps five or six bits, so a drawn colour may not read
  // back exactly.
  uint32_t argb_at(int32_t x, int32_t y) const {
    return platform::pixel_to_argb(target->desc.format, platform::surface_read_pixel(target, x, y));
  }
};
