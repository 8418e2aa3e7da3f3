// The menu library's two build-time switches. The game draws its 2D layer through the 3D engine
// (both on); with both off the same sources build the 8-bit palettised path, where sprites are packed
// masked runs drawn by the software sprite engine into a palettised back buffer (tz_menu_8bit).
#pragma once

#ifdef TRYZONE_MENU_PALETTISED
// 2D back end: screens, fonts and text through the 3D engine (true) or the palettised buffers.
constexpr bool MENU_ENGINE_BACKEND = false;
// Sprite layout: banks of texture-page frames drawn as quads (true) or packed 8-bit sprites.
constexpr bool HARDWARE_SPRITE_LAYOUT = false;
#else
constexpr bool MENU_ENGINE_BACKEND = true;
constexpr bool HARDWARE_SPRITE_LAYOUT = true;
#endif
