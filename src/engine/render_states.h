// The render-state cache: every device state the program changes goes through here. Each switch
// keeps what was asked for and whether the device has it, so repeated requests cost nothing and
// render_reset_states can put the whole set back on a new or rebuilt device. Callers save a state,
// set their own, draw and restore it.
#pragma once
#include <cstdint>

struct RENDER_STATE_CACHE {
  int32_t texture_bits = 16;
  int32_t texture_alpha_mode = 0;  // 0 opaque, 1 colour-keyed, 2 alpha
  int32_t alpha_blend = 1;
  int32_t alpha_blend_applied = 0;
  int32_t zbuffer = 1;
  int32_t zbuffer_applied = 0;
  int32_t filtering = 0;
  int32_t filtering_applied = 0;
  int32_t src_blend = 4;
  int32_t dst_blend = 5;
  int32_t colour_mode = 0;  // 0 white, 1 constant colour, 2 per-vertex colours
  uint32_t constant_colour = 0x00FFFFFF;
  int32_t spare_flag = 0;
  int32_t spare_flag_applied = 0;
  int32_t last_pixel = 0;
  int32_t colour_key_ok = 1;
};

// Blend factor numbers; the device value is the number + 1.
enum BLEND_FACTOR : int32_t {
  BLEND_FACTOR_ZERO = 0, BLEND_FACTOR_ONE, BLEND_FACTOR_SRC_COLOUR, BLEND_FACTOR_INV_SRC_COLOUR,
  BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_INV_SRC_ALPHA, BLEND_FACTOR_DEST_ALPHA, BLEND_FACTOR_INV_DEST_ALPHA,
  BLEND_FACTOR_DEST_COLOUR, BLEND_FACTOR_INV_DEST_COLOUR, BLEND_FACTOR_SRC_ALPHA_SAT,
};

void texture_set_format(int32_t bits, int32_t alpha_mode);
void texture_get_format(int32_t* bits, int32_t* alpha_mode);
void render_set_alpha_blend(int32_t on);
int32_t render_alpha_blend();
void render_set_zbuffer(int32_t on);
int32_t render_zbuffer();
void render_set_filtering(int32_t on);
int32_t render_filtering();
void render_set_blend(int32_t src, int32_t dst);
void render_get_blend(int32_t* src, int32_t* dst);
void render_set_colour_mode(int32_t mode, uint32_t argb);
int32_t render_colour_mode(uint32_t* argb);
void render_set_depth_test(int32_t on);
void render_set_spare_flag(int32_t on);
int32_t render_spare_flag();
void render_set_last_pixel(int32_t value);
int32_t render_last_pixel();
void render_set_colour_key_ok(int32_t ok);
int32_t render_colour_key_ok();
int32_t render_zwrite_flag();
void render_set_zwrite_flag(int32_t on);
void render_reset_states();

const RENDER_STATE_CACHE& render_state_cache();
// Back to the values at load (tests).
void render_state_cache_reset();

// Every write the cache makes to the device, in order: kind 0 render state, 1 stage-0 state,
// 2 stage-0 texture (value 0: none).
using RENDER_STATE_RECORDER = void (*)(int32_t kind, uint32_t state, uint32_t value);
void render_states_set_recorder(RENDER_STATE_RECORDER recorder);
