// The hardware renderer's textures by name. Each keeps its pixels in a 32-bit bitmap in system
// memory and, while a 3D device exists, a managed device texture made from it, so that textures
// survive a lost or replaced device.
#pragma once
#include <cstdint>

#include "engine/image_desc.h"
#include "platform/display_device.h"

// Flags of a texture.
enum TEXTURE_LIST_FLAGS : int32_t {
  TEXTURE_WHITE_TRANSPARENT = 1,
  TEXTURE_BLACK_TRANSPARENT = 2,
  TEXTURE_WANT_32_BITS = 4,
  TEXTURE_WANT_ALPHA = 8,       // at least 2 alpha bits when the device has them
  TEXTURE_COLOUR_KEY = 16,
};

constexpr uint32_t TEXTURE_LIST_NOT_FOUND = 0x88760000u + 0x0400u;

struct BITMAP_INFO {
  int32_t type = -1;  // 0 for a bitmap, -1 when the name is not in the list
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytes_per_row = 0;
  int32_t planes = 0;
  int32_t bits_per_pixel = 0;
};

// 1 on success (an existing name counts as success and changes nothing), 0 on failure.
int32_t texture_list_add(const char* name, int32_t stage, int32_t flags, const IMAGE_DESC& image);
// (Re)creates the device texture of the name on the device.
platform::RESULT texture_list_restore(const char* name, platform::DEVICE_3D* device);
platform::RESULT texture_list_restore_all(platform::DEVICE_3D* device);
void texture_list_invalidate(const char* name);
void texture_list_invalidate_all();
void texture_list_destroy(const char* name);
// The device texture of the name, or null.
platform::SURFACE* texture_list_get_texture(const char* name);
void texture_list_bitmap_info(BITMAP_INFO* out, const char* name);
int32_t texture_list_count();
// Frees every node (program end; tests).
void texture_list_clear();
