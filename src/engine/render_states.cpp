/*
 * Remembers the requested render states and passes changes to the device. Writes leave through
 * write_state, write_stage and write_no_texture, which tell the recorder first and then the
 * device, if there is one. Alpha blending, the Z-buffer and filtering each hold a request and an
 * applied flag, and write only when on or off differs from that flag. The applied flags move even
 * without a device, so render_reset_states has to run once a device exists. Depth test and colour
 * mode go to the transform layer instead.
 */
#include "engine/render_states.h"

#include "engine/engine_start.h"
#include "engine/texture_manager.h"
#include "engine/transform_layer.h"
#include "platform/device_rasteriser.h"

using namespace platform;

namespace {

RENDER_STATE_CACHE cache;
RENDER_STATE_RECORDER recorder = nullptr;

void write_state(RENDER_STATE state, uint32_t value) {
  if (recorder != nullptr) recorder(0, state, value);
  if (DEVICE_3D* device = engine_device()) device_set_render_state(device, state, value);
}

void write_stage(STAGE_STATE state, uint32_t value) {
  if (recorder != nullptr) recorder(1, state, value);
  if (DEVICE_3D* device = engine_device()) device_set_stage_state(device, 0, state, value);
}

// The texture manager learns of it too, so that binding its last row again binds it on the device.
void write_no_texture() {
  if (recorder != nullptr) recorder(2, 0, 0);
  if (DEVICE_3D* device = engine_device()) device_set_texture(device, 0, nullptr);
  texture_forget_bound();
}

bool valid_factor(int32_t n) { return n >= 0 && n <= 10; }

// Device factors are numbered from 1, so the defaults 4 and 5 go out as 5 and 6. A number outside
// 0 to 10 is skipped: the device keeps its earlier factor, while the cache still holds the new
// number.
void apply_blend() {
  if (valid_factor(cache.src_blend)) write_state(RS_SOURCE_BLEND, static_cast<uint32_t>(cache.src_blend + 1));
  if (valid_factor(cache.dst_blend)) write_state(RS_DEST_BLEND, static_cast<uint32_t>(cache.dst_blend + 1));
}

}  // namespace

void texture_set_format(int32_t bits, int32_t alpha_mode) {
  cache.texture_bits = bits;
  cache.texture_alpha_mode = alpha_mode;
}

void texture_get_format(int32_t* bits, int32_t* alpha_mode) {
  if (bits != nullptr) *bits = cache.texture_bits;
  if (alpha_mode != nullptr) *alpha_mode = cache.texture_alpha_mode;
}

void render_set_alpha_blend(int32_t on) {
  if (on != 0 && cache.alpha_blend_applied == 0) {
    // Texture times diffuse for both colour and alpha, so the alpha of a vertex can fade the
    // texture.
    write_stage(SS_COLOUR_ARG1, ARG_TEXTURE);
    write_stage(SS_COLOUR_ARG2, ARG_DIFFUSE);
    write_stage(SS_COLOUR_OP, OP_MODULATE);
    write_state(RS_BLEND_ENABLE, 1);
    write_stage(SS_ALPHA_ARG1, ARG_TEXTURE);
    write_stage(SS_ALPHA_ARG2, ARG_DIFFUSE);
    write_stage(SS_ALPHA_OP, OP_MODULATE);
    write_state(RS_COLOUR_KEY, 1);
    cache.alpha_blend_applied = 1;
  } else if (on == 0 && cache.alpha_blend_applied != 0) {
    write_stage(SS_COLOUR_ARG1, ARG_TEXTURE);
    // On stage 0 the current colour is the diffuse colour, so opaque drawing is still texture
    // times diffuse. The alpha stage is left alone; the on branch writes it again in full.
    write_stage(SS_COLOUR_ARG2, ARG_CURRENT);
    write_stage(SS_COLOUR_OP, OP_MODULATE);
    write_state(RS_ALPHA_TEST, 0);
    write_state(RS_BLEND_ENABLE, 0);
    write_state(RS_COLOUR_KEY, 0);
    cache.alpha_blend_applied = 0;
  }
  // Kept as passed, even when nothing was written, so a caller that saves and restores it gets the
  // same number back.
  cache.alpha_blend = on;
}

int32_t render_alpha_blend() { return cache.alpha_blend; }

// Depth testing and depth writing switch together; this setter cannot turn on one without the
// other.
void render_set_zbuffer(int32_t on) {
  if (on != 0 && cache.zbuffer_applied == 0) {
    write_state(RS_Z_ENABLE, 1);
    write_state(RS_Z_WRITE, 1);
    cache.zbuffer_applied = 1;
  } else if (on == 0 && cache.zbuffer_applied != 0) {
    write_state(RS_Z_ENABLE, 0);
    write_state(RS_Z_WRITE, 0);
    cache.zbuffer_applied = 0;
  }
  cache.zbuffer = on;
}

int32_t render_zbuffer() { return cache.zbuffer; }

void render_set_filtering(int32_t on) {
  if (on != 0 && cache.filtering_applied == 0) {
    write_stage(SS_MIN_FILTER, FILTER_LINEAR);
    write_stage(SS_MAG_FILTER, FILTER_LINEAR);
    cache.filtering_applied = 1;
  } else if (on == 0 && cache.filtering_applied != 0) {
    write_stage(SS_MIN_FILTER, FILTER_POINT);
    write_stage(SS_MAG_FILTER, FILTER_POINT);
    cache.filtering_applied = 0;
  }
  cache.filtering = on;
}

int32_t render_filtering() { return cache.filtering; }

void render_set_blend(int32_t src, int32_t dst) {
  cache.src_blend = src;
  cache.dst_blend = dst;
  apply_blend();
}

void render_get_blend(int32_t* src, int32_t* dst) {
  if (src != nullptr) *src = cache.src_blend;
  if (dst != nullptr) *dst = cache.dst_blend;
}

void render_set_colour_mode(int32_t mode, uint32_t argb) {
  switch (mode) {
    case 0:
      gl_colour_white();
      break;
    case 1:
      // Dividing by 256 takes a full channel to 0.996, not 1: 0xFF804000 gives red 0.5, green
      // 0.25, blue 0 and alpha 0.996.
      gl_colour(static_cast<float>((argb >> 16) & 0xFF) / 256.0f, static_cast<float>((argb >> 8) & 0xFF) / 256.0f,
                static_cast<float>(argb & 0xFF) / 256.0f, static_cast<float>(argb >> 24) / 256.0f);
      cache.constant_colour = argb;
      break;
    case 2:
      gl_enable(GL_COLOR_MATERIAL);
      break;
    default:
      // An unknown mode leaves both the drawing colour and the cached mode as they were.
      return;
  }
  cache.colour_mode = mode;
}

int32_t render_colour_mode(uint32_t* argb) {
  if (argb != nullptr) *argb = cache.constant_colour;
  return cache.colour_mode;
}

// Not kept in the cache, so it cannot be read back here and render_reset_states does not repeat
// it.
void render_set_depth_test(int32_t on) {
  if (on != 0) {
    gl_enable(GL_DEPTH_TEST);
  } else {
    gl_disable(GL_DEPTH_TEST);
  }
}

void render_set_spare_flag(int32_t on) {
  cache.spare_flag = on;
  cache.spare_flag_applied = on != 0 ? 1 : 0;
}

int32_t render_spare_flag() { return cache.spare_flag; }

void render_set_last_pixel(int32_t value) {
  if (value == cache.last_pixel) return;
  write_state(RS_LAST_PIXEL, static_cast<uint32_t>(value));
  cache.last_pixel = value;
}

int32_t render_last_pixel() { return cache.last_pixel; }
void render_set_colour_key_ok(int32_t ok) { cache.colour_key_ok = ok; }
int32_t render_colour_key_ok() { return cache.colour_key_ok; }
int32_t render_zwrite_flag() { return 1; }
// The argument is dropped; depth writing follows render_set_zbuffer alone.
void render_set_zwrite_flag(int32_t) {}

void render_reset_states() {
  // 1. The fixed states, whatever the device had.
  write_state(RS_LAST_PIXEL, 0);
  write_state(RS_SHADE_MODE, SHADE_GOURAUD);
  write_state(RS_CULL_MODE, 1);  // no culling: the triangle routine culls
  write_state(RS_Z_FUNC, CMP_LESS_EQUAL);
  write_state(RS_TEXTURE_PERSPECTIVE, 1);
  write_state(RS_SPECULAR, 0);
  write_state(RS_TEXTURE_MAP_BLEND, TMB_MODULATE);
  // 2-3. Blend factors and the colour mode.
  apply_blend();
  render_set_colour_mode(cache.colour_mode, cache.constant_colour);
  // 4-5. Forced re-application of the switches.
  cache.filtering_applied = cache.filtering != 0 ? 0 : 1;
  // The applied flag was just set to the opposite of the request, which forces the setter to
  // write. With filtering 0 it became 1, so the off branch sends point filtering and puts the flag
  // back to 0.
  render_set_filtering(cache.filtering);
  cache.alpha_blend_applied = cache.alpha_blend != 0 ? 0 : 1;
  render_set_alpha_blend(cache.alpha_blend);
  cache.zbuffer_applied = cache.zbuffer != 0 ? 0 : 1;
  render_set_zbuffer(cache.zbuffer);
  // 6. The spare flag changes nothing on the device.
  cache.spare_flag_applied = cache.spare_flag != 0 ? 1 : 0;
  // 7.
  write_no_texture();
}

const RENDER_STATE_CACHE& render_state_cache() { return cache; }
// Changes only the cache; the device and the recorder stay as they were.
void render_state_cache_reset() { cache = RENDER_STATE_CACHE{}; }
void render_states_set_recorder(RENDER_STATE_RECORDER r) { recorder = r; }
