/*
 * Holds the one table of menu routines and forwards four of its switches, testing the pointer at
 * each call, so installing or clearing a routine takes effect from the next call.
 */
#include "engine/menu_seam.h"

MENU_SEAM& menu_seam() {
  static MENU_SEAM seam;
  return seam;
}

void set_font_last_pixel(int32_t on) {
  if (menu_seam().set_font_last_pixel != nullptr) menu_seam().set_font_last_pixel(on);
}

void set_sprite_last_pixel(int32_t on) {
  if (menu_seam().set_sprite_last_pixel != nullptr) menu_seam().set_sprite_last_pixel(on);
}

void set_font_pixel_offset(float offset) {
  if (menu_seam().set_font_pixel_offset != nullptr) menu_seam().set_font_pixel_offset(offset);
}

void set_sprite_pixel_offset(float offset) {
  if (menu_seam().set_sprite_pixel_offset != nullptr) menu_seam().set_sprite_pixel_offset(offset);
}
