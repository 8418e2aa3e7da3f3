/*
 * Loads palettised backdrops and keeps a stack of the backgrounds that sub-screens cover. Opening
 * a backdrop replaces the master palette, the backdrop and background surfaces, both buffers and
 * the blend table together. Capturing saves the background and puts the tinted last frame in its
 * place; releasing puts the saved one back, so the two must pair up, the last captured being the
 * first released. Opening and capturing need a running display.
 */
#include "menu/palettised_runner.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "engine/window_shell.h"
#include "menu/iff_picture.h"
#include "menu/palette_tints.h"
#include "menu/palettised_display.h"
#include "menu/sprite_engine_8bit.h"
#include "menu/sprite_lists.h"
#include "platform/surface.h"

namespace {

std::vector<std::vector<uint8_t>> saved_backgrounds;

PIXEL_BUFFER_8 buffer_of(platform::SURFACE* s) {
  return PIXEL_BUFFER_8{s->pixels.data(), s->pitch, s->desc.width, s->desc.height};
}

// In place: the sprite engine holds the background's memory.
void copy_surface(platform::SURFACE* to, const platform::SURFACE* from) {
  // Surfaces of different size are left as they are; resizing could move the memory the engine
  // points at.
  if (to->pixels.size() == from->pixels.size()) std::copy(from->pixels.begin(), from->pixels.end(), to->pixels.begin());
}

}  // namespace

void palettised_open_backdrop(const MENU_SCREEN* screen) {
  const char* name = screen->backdrop_names != nullptr ? screen->backdrop_names[1] : nullptr;
  if (name == nullptr) fatal_error_text("File not found: (no backdrop name)", 0, 0, __FILE__, __LINE__);
  platform::SURFACE* backdrop = palettised_backdrop();
  uint8_t colours[IFF_PALETTE_BYTES];
  // Starts from the present colours, so entries the loader leaves alone keep them when all 256 are
  // stored again.
  read_palette(0, PALETTE_ENTRIES, colours);
  IFF_PICTURE picture;
  uint8_t* pixels = iff_load_file(name, colours, &picture);
  if (picture.row_width != backdrop->desc.width || picture.height != backdrop->desc.height) {
    mem_free(pixels);
    char text[400];
    std::snprintf(text, sizeof text, "Backdrop picture %s is %d x %d, not %d x %d", name, picture.width, picture.height,
                  backdrop->desc.width, backdrop->desc.height);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  set_palette_entries(colours, 0, PALETTE_ENTRIES);
  // Black is sent before the pixels are copied, so that the new picture does not appear in the old
  // colours.
  fade_palette(nullptr, 0);
  copy_to_surface(pixels, backdrop, picture.row_width, picture.height);
  mem_free(pixels);
  copy_surface(palettised_background(), backdrop);
  show_background_everywhere();
  // The rows hold nearest matches in the old palette and would be wrong for the new one.
  build_alpha_table(&master_palette[0][0], sprite_engine_8bit().blend);
}

void palettised_capture_subscreen(int32_t top, int32_t left, int32_t width, int32_t height, int32_t level) {
  platform::SURFACE* background = palettised_background();
  // Saved before the next line overwrites it.
  saved_backgrounds.push_back(background->pixels);
  copy_surface(background, palettised_primary());
  uint8_t* alpha = sprite_engine_8bit().blend;
  build_alpha_table(&master_palette[0][0], alpha);
  tint_rect(left, alpha + 256 * std::clamp(level, 0, BLEND_ROWS - 1), buffer_of(background), top, width, height);
  show_background_everywhere();
}

void palettised_release_subscreen() {
  if (saved_backgrounds.empty()) return;
  std::vector<uint8_t>& pixels = palettised_background()->pixels;
  const std::vector<uint8_t>& saved = saved_backgrounds.back();
  if (saved.size() == pixels.size()) std::copy(saved.begin(), saved.end(), pixels.begin());
  saved_backgrounds.pop_back();
  show_background_everywhere();
}

int32_t palettised_captures() { return static_cast<int32_t>(saved_backgrounds.size()); }

void palettised_close_passes() {
  // Five draws, each followed by a flip, take the two buffers in turn.
  for (int32_t i = 0; i < CLOSE_PASSES; ++i) {
    draw_sprite_lists();
    flip_screen();
    message_pump();
  }
}

void palettised_runner_reset() { saved_backgrounds.clear(); }
