// The engine's 200 named, reference-counted textures. A handle is the row index; -1 binds none.
// On the hardware renderer a row's texture lives in the texture container list under the row's
// name. Names compare without regard to case, as the container list compares them.
#pragma once
#include <cstdint>

#include "engine/image_desc.h"
#include "engine/texture_container_list.h"

constexpr int32_t TEXTURE_ROWS = 200;

struct TEXTURE_ENTRY {
  int32_t refcount = 0;
  int32_t index = -1;  // the row's own number while in use
  char* name = nullptr;
  uint16_t* texels = nullptr;  // software page, 256 x 256
  uint8_t keyed = 0;
};

// More than 200 textures in use is fatal; so is a picture file that cannot be read.
int32_t texture_acquire(const char* name);
int32_t texture_create(const char* name, const IMAGE_DESC& image);
// Mode 1 deletes the row on its last reference; mode 0 keeps the row, its name and its bitmap and
// releases only the device texture. 0 for a row not in use.
int32_t texture_release(int32_t row, int32_t mode);
void texture_bind(int32_t row);
int32_t texture_bound();
// The device's stage-0 texture was unbound (by a render-state reset): nothing counts as bound.
void texture_forget_bound();
int32_t texture_refcount(int32_t row);
uint16_t* texture_texels(int32_t row);
int32_t texture_is_keyed(int32_t row);
void texture_bitmap_info(BITMAP_INFO* out, int32_t row);
int32_t texture_count();
const char* texture_name(int32_t row);
// The texture-list flags a texture loaded now would get (create: colour key always for format 1).
int32_t texture_flags_for_format(int32_t alpha_mode, bool from_pixels);

// Frees every row (tests).
void texture_manager_reset();
