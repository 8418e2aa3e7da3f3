/*
 * Owns the single 8-bit display: its DirectDraw object, surfaces, 256 palette entries and the bit
 * that tells the two buffers apart, all in `display`. palettised_display_start must come first, as
 * surface creation needs the DirectDraw object and set_ddpal the primary; it also gives the sprite
 * engine the background's memory, which palettised_display_stop takes back. Between them callers
 * lock a surface, draw, unlock and flip, while colours are written through ddpal_entries and sent
 * by set_ddpal. A failed result ends in fail, which does not return.
 */
#include "menu/palettised_display.h"

#include <algorithm>
#include <cstring>

#include "core/fatal_error.h"
#include "engine/engine_start.h"
#include "engine/window_shell.h"
#include "menu/sprite_engine_8bit.h"
#include "menu/sprite_lists.h"
#include "platform/display_device.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

constexpr int32_t FATAL_CREATE_DIRECT_DRAW = 213;
constexpr int32_t FATAL_CREATE_SURFACE = 220;
constexpr int32_t FATAL_UNLOCK = 221;
constexpr int32_t FATAL_LOCK = 222;
constexpr int32_t FATAL_FLIP = 225;
constexpr int32_t FATAL_SET_PALETTE = 227;
constexpr int32_t FATAL_WRONG_SIZE = 231;
constexpr int32_t NARROW_WIDTH = 320;

struct DISPLAY_8BIT {
  platform::DIRECT_DRAW* draw = nullptr;
  platform::SURFACE* primary = nullptr;
  platform::SURFACE* further = nullptr;  // at a width of 320 only
  platform::SURFACE* background = nullptr;
  platform::SURFACE* backdrop = nullptr;
  int32_t width = 0, height = 0;
  // 1 or 2; flip_screen swaps them with an XOR of 3 (1 ^ 3 = 2, 2 ^ 3 = 1).
  int32_t back_bit = 1;
  uint8_t entries[256 * 4] = {};
};
DISPLAY_8BIT display;

// Callers go on to use the handles and locked memory without a further test, so this must never
// return.
[[noreturn]] void fail(int32_t code, platform::RESULT result, const char* step) { fatal_error_sub(code, result, step, 0); }

// At a width of 320, `which` 0 means the primary itself, not its back buffer. The result is null
// when no display is running.
platform::SURFACE* chosen(int32_t which) {
  if (display.width == NARROW_WIDTH) return which == 0 ? display.primary : display.further;
  return which == 0 ? (display.primary != nullptr ? display.primary->back_buffer : nullptr) : display.primary;
}

platform::PIXEL_FORMAT format_of_kind(int32_t kind) {
  switch (kind) {
    case SURFACE_KIND_8BIT: return platform::pixel_format_8bit();
    case SURFACE_KIND_555:
    case SURFACE_KIND_555_OTHER: return platform::pixel_format_555();
    case SURFACE_KIND_565: return platform::pixel_format_565();
    case SURFACE_KIND_24BIT: return platform::pixel_format_888();
    case SURFACE_KIND_32BIT: return platform::pixel_format_x888();
    default: return display.primary != nullptr ? display.primary->desc.format : platform::pixel_format_8bit();
  }
}

void copy_rows(platform::SURFACE* to, const platform::SURFACE* from) {
  // Pitches may differ between surfaces, so rows are placed by their own surface's pitch and only
  // the shorter length is copied.
  const int32_t rows = std::min(to->desc.height, from->desc.height);
  const int32_t bytes = std::min(to->pitch, from->pitch);
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(to->pixels.data() + static_cast<size_t>(y) * to->pitch, from->pixels.data() + static_cast<size_t>(y) * from->pitch,
                static_cast<size_t>(bytes));
  }
}

}  // namespace

void palettised_display_start() {
  if (display.primary != nullptr) palettised_display_stop();
  display.width = screen_width();
  display.height = screen_height();
  platform::RESULT r = platform::direct_draw_create(nullptr, &display.draw);
  if (platform::result_failed(r)) fail(FATAL_CREATE_DIRECT_DRAW, r, "palettised_display_start");
  r = platform::direct_draw_set_cooperative_level(display.draw, engine_window(), true);
  if (platform::result_failed(r)) fail(FATAL_CREATE_DIRECT_DRAW, r, "palettised_display_start");
  // The mode is set before the primary is created, since a DirectDraw primary takes its size and
  // depth from the current mode.
  r = platform::direct_draw_set_display_mode(display.draw, display.width, display.height, 8);
  if (platform::result_failed(r)) fail(FATAL_CREATE_SURFACE, r, "palettised_display_start");
  platform::SURFACE_DESC desc;
  desc.caps = platform::SURFACE_PRIMARY | platform::SURFACE_FLIPPING;
  r = platform::direct_draw_create_surface(display.draw, desc, 1, &display.primary);
  // A missing back buffer counts as a failure because its pitch is read below.
  if (platform::result_failed(r) || display.primary->back_buffer == nullptr) {
    fail(FATAL_CREATE_SURFACE, r, "palettised_display_start");
  }
  if (display.width == NARROW_WIDTH) create_surface(&display.further, display.width, display.height, SURFACE_KIND_8BIT);
  create_surface(&display.background, display.width, display.height, SURFACE_KIND_8BIT);
  create_surface(&display.backdrop, display.width, display.height, SURFACE_KIND_8BIT);
  display.back_bit = 1;
  std::memset(display.entries, 0, sizeof display.entries);
  SPRITE_ENGINE_8BIT& e = sprite_engine_8bit();
  sprite_engine_set_size(display.width, display.height, display.primary->back_buffer->pitch, display.background->pitch);
  // The sprite engine holds this raw pointer, so the background's pixels may be overwritten but
  // not reallocated while the display runs.
  sprite_engine_set_background(display.background->pixels.data());
  e.scratch.reserve(64 * 1024);
  init_sprite_engine();
  // The entries were just cleared, so the screen is black until colours arrive.
  set_ddpal();
}

void palettised_display_stop() {
  // The surfaces go before the DirectDraw object that made them.
  release_surface(display.backdrop);
  release_surface(display.background);
  release_surface(display.further);
  if (display.primary != nullptr) platform::surface_release(display.primary);
  if (display.draw != nullptr) platform::direct_draw_release(display.draw);
  // Clears the pointers, so a second stop releases nothing and palettised_display_running turns
  // false.
  display = DISPLAY_8BIT{};
  sprite_engine_set_surface(nullptr);
  sprite_engine_set_background(nullptr);
}

bool palettised_display_running() { return display.primary != nullptr; }

uint8_t* lock_surface(int32_t which) {
  platform::LOCKED_SURFACE locked;
  const platform::RESULT r = platform::surface_lock(chosen(which), &locked);
  if (platform::result_failed(r)) fail(FATAL_LOCK, r, "lock_surface");
  return locked.bits;
}

void unlock_surface(int32_t which, uint8_t*) {
  const platform::RESULT r = platform::surface_unlock(chosen(which));
  if (platform::result_failed(r)) fail(FATAL_UNLOCK, r, "unlock_surface");
}

void flip_screen() {
  const platform::RESULT r = platform::display_present_flip(display.draw, display.primary);
  if (platform::result_failed(r)) fail(FATAL_FLIP, r, "flip_screen");
  display.back_bit ^= 3;
  platform::WINDOW* window = engine_window();
  // A window that is not full-screen needs a repaint to show the new frame, so one is requested
  // and the messages are pumped at once.
  if (window != nullptr && !platform::window_is_full_screen(window)) {
    platform::window_invalidate(window);
    message_pump();
  }
}

int32_t current_back_buffer_bit() { return display.back_bit; }

// Packs each entry as 0x00RRGGBB: 252, 128, 4 becomes 0xFC8004. With no primary this is fatal
// rather than ignored, so fades and palette changes need a running display.
void set_ddpal() {
  uint32_t colours[256];
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* e = display.entries + 4 * i;
    colours[i] = static_cast<uint32_t>(e[0]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[2];
  }
  // The platform takes a palette from the display's next refresh, the vertical blank.
  const platform::RESULT r = display.primary != nullptr ? platform::surface_set_palette(display.primary, 0, 256, colours)
                                                        : platform::RESULT_INVALID_ARGUMENT;
  if (platform::result_failed(r)) fail(FATAL_SET_PALETTE, r, "set_ddpal");
}

// Writes through this pointer stay unseen until set_ddpal; starting and stopping the display zero
// the entries.
uint8_t* ddpal_entries() { return display.entries; }

// `out` is set only on success, and the caller then owns the surface and gives it to
// release_surface.
uint8_t* create_surface(platform::SURFACE** out, int32_t width, int32_t height, int32_t kind) {
  platform::SURFACE_DESC desc;
  desc.width = width;
  desc.height = height;
  desc.format = format_of_kind(kind);
  desc.caps = platform::SURFACE_OFFSCREEN | platform::SURFACE_SYSTEM_MEMORY;
  platform::SURFACE* surface = nullptr;
  platform::RESULT r = display.draw != nullptr ? platform::direct_draw_create_surface(display.draw, desc, 0, &surface)
                                               : platform::RESULT_INVALID_ARGUMENT;
  if (platform::result_failed(r) || surface == nullptr) fail(FATAL_CREATE_SURFACE, r, "create_surface");
  // The lock is taken only to learn the address, which is handed out after the unlock; that relies
  // on the memory staying where it is.
  platform::LOCKED_SURFACE locked;
  r = platform::surface_lock(surface, &locked);
  if (platform::result_failed(r)) fail(FATAL_LOCK, r, "create_surface");
  r = platform::surface_unlock(surface);
  if (platform::result_failed(r)) fail(FATAL_UNLOCK, r, "create_surface");
  *out = surface;
  return locked.bits;
}

void copy_to_surface(const uint8_t* pixels, platform::SURFACE* surface, int32_t width, int32_t height) {
  platform::LOCKED_SURFACE locked;
  platform::RESULT r = platform::surface_lock(surface, &locked);
  if (platform::result_failed(r)) fail(FATAL_LOCK, r, "copy_to_surface");
  if (locked.width != width || locked.height != height) fail(FATAL_WRONG_SIZE, 0, "copy_to_surface");
  const int32_t row_bytes = width * static_cast<int32_t>(locked.format.bits / 8);
  // The source rows are packed. One copy does only when the surface's rows are too; otherwise each
  // row is copied to its own start and the padding is left alone.
  if (locked.pitch == row_bytes) {
    std::memcpy(locked.bits, pixels, static_cast<size_t>(row_bytes) * static_cast<size_t>(height));
  } else {
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(locked.bits + static_cast<size_t>(y) * locked.pitch, pixels + static_cast<size_t>(y) * row_bytes,
                  static_cast<size_t>(row_bytes));
    }
  }
  r = platform::surface_unlock(surface);
  if (platform::result_failed(r)) fail(FATAL_UNLOCK, r, "copy_to_surface");
}

void release_surface(platform::SURFACE* surface) {
  // The pointer comes by value, so the caller's own copy still holds the old address and has to be
  // cleared there.
  if (surface != nullptr) platform::surface_release(surface);
}

platform::SURFACE* palettised_primary() { return display.primary; }
platform::SURFACE* palettised_back_buffer() { return display.primary != nullptr ? display.primary->back_buffer : nullptr; }
platform::SURFACE* palettised_background() { return display.background; }
platform::SURFACE* palettised_backdrop() { return display.backdrop; }

void show_background_everywhere() {
  if (display.primary == nullptr) return;
  copy_rows(display.primary, display.background);
  copy_rows(display.primary->back_buffer, display.background);
}
