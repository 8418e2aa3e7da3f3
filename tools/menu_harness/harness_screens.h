// The harness's test screens: three text icons, one that keeps running through Escape, a sub-screen
// from an icon callback, a nested one, and a controls screen; on the palettised path the top
// screens have a backdrop, and a text-effects screen draws texts entering and leaving by
// character with sprites drawn in the 8-bit engine's other ways.
#pragma once
#include <string>

struct MENU_SCREEN;

namespace menu_harness {

// Loads the fixture font and icons the screens draw with; false when they cannot be loaded.
bool load_harness_graphics(std::string* problem);
// Null for an unknown name.
MENU_SCREEN* harness_screen(const std::string& name);
void release_harness_graphics();

}  // namespace menu_harness
