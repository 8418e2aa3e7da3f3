/*
 * Maps texture names to row numbers that serve as handles, with a reference count in each row. A
 * new name claims a row, and its picture then goes one of two ways: into a software page held by
 * the row, or, on the hardware renderer, into the texture list and onto the device under the row's
 * name. A name already in the table only gains a reference. Releasing undoes this in two
 * strengths, dropping just the device texture or the whole row.
 */
#include "engine/texture_manager.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/image_file.h"
#include "engine/render_states.h"
#include "engine/software_pages.h"
#include "engine/transform_layer.h"
#include "platform/system.h"

namespace {

TEXTURE_ENTRY rows[TEXTURE_ROWS];
int32_t in_use = 0;
// Row of the last texture_bind, -1 for none. While it is stale-free a repeated bind can be
// skipped; clearing it makes the next bind of a real row reach the device again.
int32_t bound = -1;

// A free row holds index -1 and so cannot equal its own number. The range test comes first, which
// keeps handles such as -1 or 200 away from the array.
bool row_in_use(int32_t row) { return row >= 0 && row < TEXTURE_ROWS && rows[row].index == row; }

int32_t find_row(const char* name) {
  for (int32_t row = 0; row < TEXTURE_ROWS; ++row) {
    if (row_in_use(row) && strcasecmp(rows[row].name, name) == 0) return row;
  }
  return -1;
}

// The first free row of the whole table, so a row deleted below the last one in use is reused
// without overwriting a live row above it.
int32_t claim_row(const char* name) {
  for (int32_t row = 0; row < TEXTURE_ROWS; ++row) {
    if (rows[row].index != -1) continue;
    TEXTURE_ENTRY& e = rows[row];
    e.index = row;
    e.name = new char[std::strlen(name) + 1];
    std::strcpy(e.name, name);
    e.refcount = 1;
    e.keyed = 0;
    e.texels = nullptr;
    ++in_use;
    return row;
  }
  char text[600];
  std::snprintf(text, sizeof text, "Too many textures (at most %d): %s\n", TEXTURE_ROWS, name);
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

void free_row(TEXTURE_ENTRY& e) {
  delete[] e.name;
  if (e.texels != nullptr) mem_free(e.texels);
  // The fresh entry puts index back to -1, which marks the row free. Name and page go before it,
  // because their pointers are lost here.
  e = TEXTURE_ENTRY{};
  --in_use;
}

// The hardware half: the pixels go into the container list under the row's name and onto the device.
// A refusal leaves the row without a texture; the log says which one.
void add_hardware(int32_t row, int32_t flags, const IMAGE_DESC& image) {
  const char* name = rows[row].name;
  char line[600];
  if (gl_texture_create(name, 0, flags, image) == 0) {
    std::snprintf(line, sizeof line, "texture %s: its %d by %d picture was refused by the texture list\n", name,
                  static_cast<int>(image.width), static_cast<int>(image.height));
    platform::System::debug_output(line);
    return;
  }
  const uint32_t result = gl_texture_restore(name);
  if (result != 0) {
    std::snprintf(line, sizeof line, "texture %s: refused by the device (0x%X)\n", name, static_cast<unsigned>(result));
    platform::System::debug_output(line);
  }
}

int32_t current_alpha_mode() {
  int32_t bits = 0, mode = 0;
  texture_get_format(&bits, &mode);
  return mode;
}

}  // namespace

int32_t texture_flags_for_format(int32_t alpha_mode, bool from_pixels) {
  if (alpha_mode <= 0) return 0;
  // Mode 1 from pixels gives the colour key; from a picture file it gives the key only if
  // render_colour_key_ok agrees, else alpha bits. Modes of 2 and above ask for alpha bits either
  // way.
  if (alpha_mode == 1) {
    if (from_pixels || render_colour_key_ok() != 0) return TEXTURE_COLOUR_KEY;
    return TEXTURE_WANT_ALPHA;
  }
  return TEXTURE_WANT_ALPHA;
}

int32_t texture_acquire(const char* name) {
  const int32_t existing = find_row(name);
  if (existing >= 0) {
    // A count of 0 means a mode 0 release dropped the device texture but kept the row, so the
    // device texture is made again from the kept bitmap. A software page outlives such a release
    // and needs nothing.
    if (rows[existing].refcount++ == 0 && is_software() == 0) gl_texture_restore(rows[existing].name);
    return existing;
  }
  const int32_t row = claim_row(name);
  int32_t width = 0, height = 0;
  uint32_t* pixels = image_load(name, &width, &height);
  if (is_software() != 0) {
    TEXTURE_ENTRY& e = rows[row];
    if (current_alpha_mode() >= 1) {
      texture_make_software_keyed(pixels, &e.texels, width, height);
      e.keyed = 1;
    } else {
      texture_make_software(pixels, &e.texels, width, height);
    }
    delete[] pixels;
    return row;
  }
  add_hardware(row, texture_flags_for_format(current_alpha_mode(), false), packed_image(pixels, width, height));
  delete[] pixels;
  return row;
}

int32_t texture_create(const char* name, const IMAGE_DESC& image) {
  const int32_t existing = find_row(name);
  if (existing >= 0) {
    if (rows[existing].refcount++ == 0 && is_software() == 0) gl_texture_restore(rows[existing].name);
    return existing;
  }
  const int32_t row = claim_row(name);
  if (is_software() == 0) {
    add_hardware(row, texture_flags_for_format(current_alpha_mode(), true), image);
  } else {
    // Pages made from pixels are never keyed.
    texture_make_software(static_cast<const uint32_t*>(image.pixels), &rows[row].texels, image.width, image.height,
                          image.pitch);
  }
  return row;
}

int32_t texture_release(int32_t row, int32_t mode) {
  if (!row_in_use(row)) return 0;
  // Forgotten even if other references remain, so the next bind of this row is not skipped.
  if (row == bound) bound = -1;
  TEXTURE_ENTRY& e = rows[row];
  if (e.refcount >= 2) {
    --e.refcount;
    return 1;
  }
  // The count is 1 or 0 here, so mode 1 also deletes a row that an earlier mode 0 release left at
  // 0. The list entry goes first, since free_row deletes the name that finds it.
  if (mode == 1) {
    if (is_software() == 0) gl_texture_destroy(e.name);
    free_row(e);
  } else if (e.refcount == 1) {
    e.refcount = 0;
    if (is_software() == 0) gl_texture_invalidate(e.name);
  }
  return 1;
}

void texture_bind(int32_t row) {
  if (row == bound) return;
  // A handle with no row in use, such as -1, unbinds stage 0.
  if (is_software() == 0) gl_bind_texture(0, row_in_use(row) ? rows[row].name : nullptr);
  bound = row;
}

int32_t texture_bound() { return bound; }
void texture_forget_bound() { bound = -1; }
int32_t texture_refcount(int32_t row) { return row_in_use(row) ? rows[row].refcount : 0; }
uint16_t* texture_texels(int32_t row) { return row_in_use(row) ? rows[row].texels : nullptr; }
int32_t texture_is_keyed(int32_t row) { return row_in_use(row) && rows[row].keyed != 0 ? 1 : 0; }

void texture_bitmap_info(BITMAP_INFO* out, int32_t row) {
  if (!row_in_use(row)) {
    *out = BITMAP_INFO{};
    return;
  }
  texture_list_bitmap_info(out, rows[row].name);
}

int32_t texture_count() { return in_use; }
const char* texture_name(int32_t row) { return row_in_use(row) ? rows[row].name : nullptr; }

void texture_manager_reset() {
  for (TEXTURE_ENTRY& e : rows) {
    if (e.index != -1) free_row(e);
  }
  in_use = 0;
  bound = -1;
}
