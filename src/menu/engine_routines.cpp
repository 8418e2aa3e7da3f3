// The menu library's side of the engine's seam: the engine's text and sprite switches and its
// sprite queue calls reach the routines here once they are installed.
#include "menu/engine_routines.h"

#include "engine/menu_seam.h"
#include "menu/hardware_fonts.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"

void install_menu_engine_routines() {
  MENU_SEAM& seam = menu_seam();
  seam.set_font_last_pixel = font_set_last_pixel;
  seam.set_sprite_last_pixel = sprite_bank_set_last_pixel;
  seam.set_font_pixel_offset = font_set_pixel_offset;
  seam.set_sprite_pixel_offset = sprite_bank_set_pixel_offset;
  seam.queue_sprite = queue_sprite;
  seam.queue_sprite_rotated = queue_sprite_rotated;
  seam.queue_text_sprite = queue_text_sprite;
  seam.sprite_width = sprite_frame_width;
  seam.sprite_height = sprite_frame_height;
  seam.sprite_x_offset = sprite_frame_x_origin;
  seam.sprite_y_offset = sprite_frame_y_origin;
}

namespace {

// The engine sets the switches while it starts, before any screen opens.
const bool installed_at_start = [] {
  install_menu_engine_routines();
  return true;
}();

}  // namespace
