/*
 * Finds out how the 3D device behaves by drawing small squares and inspecting the pixels they
 * leave. Each test sets up common render states, creates a texture, fills the back buffer with a
 * known value, draws through draw_test_square and reads the result under a surface lock. A missing
 * back buffer or a failed lock or unlock is a fatal error. The texture format and the states from
 * prepare_states are not put back afterwards, so code that runs later has to set its own.
 */
#include "engine/capability_tests.h"

#include <vector>

#include "core/fatal_error.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/gl_context.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "engine/transform_layer.h"

using namespace platform;

namespace {

constexpr const char* STEP_TEXT = "sw load texture";
constexpr int32_t CODE_CREATE = 220, CODE_UNLOCK = 221, CODE_LOCK = 222;

struct POSITION {
  float x, y, z;
};

// Gives the tests the same starting states, so that a result does not depend on what was drawn
// before.
void prepare_states() {
  render_set_blend(4, 5);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  render_set_depth_test(1);
  render_reset_states();
  render_set_filtering(0);
  render_set_alpha_blend(0);
  render_set_alpha_blend(1);
  camera_set_lens(45.0f, 100.0f, 40000.0f);
}

SURFACE* back_or_fatal() {
  SURFACE* back = engine_back_surface();
  if (back == nullptr) fatal_error_sub(CODE_CREATE, RESULT_INVALID_ARGUMENT, STEP_TEXT, 0);
  return back;
}

void fill_back(uint32_t value) { platform::surface_fill(back_or_fatal(), nullptr, value); }

// Reads pixels of the back buffer through a lock.
struct LOCKED_BACK {
  SURFACE* surface;
  LOCKED_SURFACE locked;
  LOCKED_BACK() : surface(back_or_fatal()) {
    const RESULT r = surface_lock(surface, &locked);
    if (r != RESULT_OK) fatal_error_sub(CODE_LOCK, r, STEP_TEXT, 0);
  }
  // The lock lasts as long as the object, so the object must go out of scope before anything draws
  // to the back buffer again.
  ~LOCKED_BACK() {
    const RESULT r = surface_unlock(surface);
    if (r != RESULT_OK) fatal_error_sub(CODE_UNLOCK, r, STEP_TEXT, 0);
  }
  // Coordinates outside the surface read as 0. Rows are found by the pitch in bytes, which can be
  // larger than the visible width. A format that is not 32 bits deep is read as 16-bit pixels.
  uint32_t pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= locked.width || y >= locked.height) return 0;
    const uint8_t* row = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
    if (locked.format.bits == 32) return reinterpret_cast<const uint32_t*>(row)[x];
    return reinterpret_cast<const uint16_t*>(row)[x];
  }
};

uint32_t read_back_pixel(int32_t x, int32_t y) {
  LOCKED_BACK back;
  return back.pixel(x, y);
}

// One textured square of side `size` at overlay (x, y) in one frame, with filtering, depth and
// alpha blending off for the drawing.
void draw_test_square(int32_t row, float x, float y, float size, uint8_t vertex_alpha) {
  POSITION corners[4] = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  uint8_t colours[16];
  for (int32_t i = 0; i < 4; ++i) {
    colours[i * 4 + 0] = 255;
    colours[i * 4 + 1] = 255;
    colours[i * 4 + 2] = 255;
    colours[i * 4 + 3] = vertex_alpha;
  }
  // Two triangles share the diagonal from corner 0 to corner 2 and together cover the square.
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  frame_begin();
  texture_bind(row);
  overlay_begin();
  // The three states are saved after overlay_begin and restored before overlay_end, so the overlay
  // code finds its own settings again when it closes.
  const int32_t filtering = render_filtering();
  const int32_t zbuffer = render_zbuffer();
  const int32_t blend = render_alpha_blend();
  render_set_filtering(0);
  render_set_zbuffer(0);
  render_set_alpha_blend(0);
  draw_set_vertices(4, 1, reinterpret_cast<VECTOR_3D*>(corners));
  draw_set_texcoords(4, 1, uv);
  draw_set_colours(4, 1, colours);
  draw_triangles(6, indices);
  render_set_filtering(filtering);
  render_set_zbuffer(zbuffer);
  render_set_alpha_blend(blend);
  overlay_end();
  frame_end();
}

// The value a 1 by 1 white picture leaves in the back buffer's top-left pixel.
uint32_t white_reference() {
  SURFACE* back = back_or_fatal();
  SURFACE_DESC desc;
  desc.width = 1;
  desc.height = 1;
  // Taking the back buffer's own format gives the reference the same bit layout as the pixels it
  // is compared with. The blit overwrites pixel (0, 0), so callers take the reference before they
  // fill the buffer.
  desc.format = back->desc.format;
  desc.caps = SURFACE_OFFSCREEN | SURFACE_SYSTEM_MEMORY;
  SURFACE* white = surface_create(desc);
  if (white == nullptr) fatal_error_sub(CODE_CREATE, RESULT_OUT_OF_MEMORY, STEP_TEXT, 0);
  platform::surface_fill(white, nullptr, pixel_from_argb(desc.format, 0xFFFFFFFFu));
  const RECT_I corner{0, 0, 1, 1};
  platform::surface_blit(back, &corner, white, &corner);
  surface_release(white);
  return read_back_pixel(0, 0);
}

}  // namespace

int32_t test_alpha_support() {
  if (is_software() != 0) return 0;
  prepare_states();
  const uint32_t reference = white_reference();
  const char* name = "test texture for config testing alpha";

  texture_set_format(16, 2);
  // The two draws bring in half alpha by different routes: first the texel carries 0x80 with
  // vertex alpha 255, then the texel is opaque and the vertices carry 128. Both pixels must differ
  // from plain white for the test to pass.
  std::vector<uint32_t> texel{0x80FFFFFFu};
  int32_t row = texture_create(name, packed_image(texel.data(), 1, 1));
  // The format set here applies to the second texture; only the first is created with (16, 2).
  texture_set_format(16, 1);
  fill_back(255);
  draw_test_square(row, 0, 0, 100, 255);
  // Reading one pixel in from the corner avoids depending on how the device treats the square's
  // edge.
  const uint32_t first = read_back_pixel(1, 1);
  texture_release(row, 1);

  texel[0] = 0xFFFFFFFFu;
  row = texture_create(name, packed_image(texel.data(), 1, 1));
  fill_back(255);
  draw_test_square(row, 50, 50, 100, 128);
  const uint32_t second = read_back_pixel(51, 51);
  texture_release(row, 1);
  return first != reference && second != reference ? 1 : 0;
}

int32_t test_colour_key_support() {
  if (is_software() != 0) return 0;
  prepare_states();
  texture_set_format(16, 1);
  const std::vector<uint32_t> texels{0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u};
  const int32_t row = texture_create("test texture2 for config testing colourkeying", packed_image(texels.data(), 2, 2));
  fill_back(255);
  draw_test_square(row, 100, 100, 100, 255);
  // Two texels across 100 pixels give each a 50-pixel block, so (101, 101) lies in the first
  // texel, whose value is 0. If the device skips that texel, the fill of 255 remains and the pixel
  // is not 0; if it draws the texel as black, the pixel reads 0.
  const uint32_t pixel = read_back_pixel(101, 101);
  texture_release(row, 1);
  return pixel != 0 ? 1 : 0;
}

int32_t test_last_pixel(int32_t* correction) {
  if (correction != nullptr) *correction = 0;
  if (is_software() != 0) return 0;
  prepare_states();
  texture_set_format(16, 0);
  std::vector<uint32_t> steps(16 * 16);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      // The greys run from 8 at the first texel to (15 + 15) * 8 + 8 = 248 at the last. None is
      // black, so a drawn pixel stands out from the fill of 0.
      const uint32_t grey = static_cast<uint32_t>((x + y) * 8 + 8);
      steps[static_cast<size_t>(y * 16 + x)] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  const int32_t row = texture_create("test texture3 for config testing lastpixel", packed_image(steps.data(), 16, 16));
  // The last-pixel setting is saved because each pass overwrites it with its own number, 0 and
  // then 1.
  const int32_t kept = render_last_pixel();
  int32_t counts[2] = {};
  for (int32_t pass = 0; pass < 2; ++pass) {
    fill_back(0);
    render_set_last_pixel(pass);
    draw_test_square(row, 100, 100, 16, 255);
    // The lock ends with each turn of the loop, before the next pass fills and draws. The count
    // runs over the full width of row 101, the square's second row.
    LOCKED_BACK back;
    for (int32_t x = 0; x < back.locked.width; ++x) counts[pass] += back.pixel(x, 101) != 0 ? 1 : 0;
  }
  render_set_last_pixel(kept);
  texture_release(row, 1);
  if (counts[0] >= 100) {
    if (correction != nullptr) *correction = 99 - counts[0];
    return 1;
  }
  return counts[1] >= 100 ? 2 : 0;
}
