/*
 * Shows the finished frame and prepares the back buffer for the next one: cleared for hardware,
 * refilled from a saved picture for software when there is one. The picture lives in an offscreen
 * surface, and moves to plain memory when the device is lost. The next software present then
 * creates a new surface and copies the picture back. All functions share the one snapshot record,
 * whose saved flag says that memory_copy is owned and must be freed.
 */
#include "engine/frame_present.h"

#include <cstring>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/engine_start.h"
#include "engine/gl_context.h"
#include "engine/transform_layer.h"
#include "engine/window_shell.h"

using namespace platform;

namespace {

BACKBUFFER_SNAPSHOT snapshot;

// A blit that finds a surface lost restores the primary and the back buffer and tries once more.
RESULT blit_restoring(SURFACE* destination, SURFACE* source) {
  // Null rectangles blit the whole surface. After a loss there is one retry, and its result goes
  // to the caller even if it failed too.
  RESULT r = platform::surface_blit(destination, nullptr, source, nullptr);
  if (r == RESULT_SURFACE_LOST) {
    if (SURFACE* front = engine_front_surface()) surface_restore(front);
    if (SURFACE* back = engine_back_surface()) surface_restore(back);
    r = platform::surface_blit(destination, nullptr, source, nullptr);
  }
  return r;
}

void create_snapshot_surface() {
  SURFACE* back = engine_back_surface();
  DRIVER_CONTEXT_INFO info;
  if (back == nullptr || driver_context_read(&info) == 0 || info.direct3d == nullptr) return;
  SURFACE_DESC desc;
  desc.width = screen_width();
  desc.height = screen_height();
  // Same format as the back buffer, so blits between the two need no pixel conversion.
  desc.format = back->desc.format;
  desc.caps = SURFACE_OFFSCREEN;
  if (direct_draw_create_surface(info.direct3d, desc, 0, &snapshot.surface) != RESULT_OK) {
    // Second attempt in system memory, for when the first placement is refused. If this fails as
    // well the pointer stays null, which callers test.
    desc.caps = SURFACE_OFFSCREEN | SURFACE_SYSTEM_MEMORY;
    if (direct_draw_create_surface(info.direct3d, desc, 0, &snapshot.surface) != RESULT_OK) snapshot.surface = nullptr;
  }
}

[[noreturn]] void lock_failed(RESULT r) { fatal_error_text("Can't lock surf", r, 2, __FILE__, __LINE__); }

// Two bytes per pixel, so an 800 wide screen has rows of 1600 bytes.
int32_t row_bytes() { return screen_width() * 2; }

}  // namespace

void frame_present() {
  gl_swap_buffers();
  if (is_software() == 0) {
    gl_clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (snapshot.surface != nullptr) {
    if (SURFACE* back = engine_back_surface()) blit_restoring(back, snapshot.surface);
  } else if (snapshot.saved != 0) {
    // Reached after a device loss. This pass rebuilds the surface from memory; the blit into the
    // back buffer resumes with the next present.
    create_snapshot_surface();
    snapshot_restore_from_memory();
  } else {
    gl_clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  message_pump();
}

// Creates the surface on first use and overwrites its picture on later calls. Returns 0 when there
// is no surface or the blit fails.
int32_t backbuffer_snapshot() {
  if (snapshot.surface == nullptr) create_snapshot_surface();
  SURFACE* back = engine_back_surface();
  if (snapshot.surface == nullptr || back == nullptr) return 0;
  return blit_restoring(snapshot.surface, back) == RESULT_OK ? 1 : 0;
}

void backbuffer_snapshot_free() {
  if (snapshot.surface != nullptr) surface_release(snapshot.surface);
  snapshot.surface = nullptr;
  if (snapshot.saved != 0) {
    mem_free(snapshot.memory_copy);
    snapshot.memory_copy = nullptr;
    snapshot.saved = 0;
  }
}

void snapshot_on_device_lost() {
  if (snapshot.surface == nullptr) return;
  // Must run before the release, because it reads the pixels out of that surface.
  snapshot_save_to_memory();
  surface_release(snapshot.surface);
  snapshot.surface = nullptr;
}

void snapshot_save_to_memory() {
  SURFACE* s = snapshot.surface;
  if (s == nullptr) return;
  LOCKED_SURFACE locked;
  const RESULT r = surface_lock(s, &locked);
  // The pixels are already gone, so an earlier memory copy, if there is one, is kept. Other lock
  // errors are fatal.
  if (r == RESULT_SURFACE_LOST) return;
  if (r != RESULT_OK) lock_failed(r);
  const int32_t height = screen_height();
  const int32_t bytes = row_bytes();
  // A memory copy left by an earlier loss gives way to the newer picture.
  if (snapshot.saved != 0) mem_free(snapshot.memory_copy);
  snapshot.memory_copy = static_cast<uint8_t*>(mem_alloc(height * bytes, "back buffer sw mem copy"));
  // Rows are packed in the copy but spaced by pitch in the surface. With 1600 byte rows and a
  // pitch of 2048, row 3 starts at 4800 in the copy and 6144 in the surface. The second bound
  // stops at the end of a shorter surface.
  for (int32_t row = 0; row < height && row < locked.height; ++row) {
    std::memcpy(snapshot.memory_copy + static_cast<size_t>(row) * static_cast<size_t>(bytes),
                locked.bits + static_cast<size_t>(row) * static_cast<size_t>(locked.pitch), static_cast<size_t>(bytes));
  }
  const RESULT u = surface_unlock(s);
  if (u != RESULT_OK) lock_failed(u);
  snapshot.saved = 1;
}

void snapshot_restore_from_memory() {
  if (snapshot.saved == 0) return;
  SURFACE* s = snapshot.surface;
  if (s == nullptr) return;  // no surface to restore into: the copy waits for the next present
  LOCKED_SURFACE locked;
  const RESULT r = surface_lock(s, &locked);
  // Unlike the save, a lost surface is fatal here too.
  if (r != RESULT_OK) lock_failed(r);
  const int32_t bytes = row_bytes();
  for (int32_t row = 0; row < screen_height() && row < locked.height; ++row) {
    std::memcpy(locked.bits + static_cast<size_t>(row) * static_cast<size_t>(locked.pitch),
                snapshot.memory_copy + static_cast<size_t>(row) * static_cast<size_t>(bytes), static_cast<size_t>(bytes));
  }
  const RESULT u = surface_unlock(s);
  if (u != RESULT_OK) lock_failed(u);
  // The surface holds the picture again, so the copy is dropped and the flag cleared together;
  // otherwise frame_present or a later free would act on released memory.
  mem_free(snapshot.memory_copy);
  snapshot.memory_copy = nullptr;
  snapshot.saved = 0;
}

const BACKBUFFER_SNAPSHOT& backbuffer_snapshot_state() { return snapshot; }
