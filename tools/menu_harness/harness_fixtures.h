// The harness's pictures: a fixture font, an icon set and the sub-screen tint, written with the
// game's own writers into the working folder; on the palettised path a software font, a packed
// sprite bank under the same names and an IFF backdrop.
#pragma once
#include <string>

namespace menu_harness {

inline const char* const HARNESS_FONT = "font\\harness.FKF";
inline const char* const HARNESS_ICONS = "gfx\\icons\\harness\\harness.sph";
inline const char* const HARNESS_TINT = "tint.tga";
inline const char* const HARNESS_BACKDROP = "gfx\\backdrop.iff";
constexpr int HARNESS_ICON_FRAMES = 4;  // 0 square 32, 1 arrow 48 x 16, 2 knob 16, 3 bar 64 x 8

// False with the reason on a file that cannot be written.
bool write_harness_files(std::string* problem);

}  // namespace menu_harness
