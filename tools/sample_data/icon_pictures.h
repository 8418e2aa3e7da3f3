// The pictures of the icon sets: buttons (plain, focused red and blue twins, disabled), arrows,
// check boxes, sliders and tabs, the controller drawings and colour indicators, the teams' crests
// and name plates, the statistics headings, the in-game buttons and pictograms, the spinning ball
// and the turning coin. Frames are drawn on a clear picture and keyed (alpha 0 or 255), as the
// sprite banks load them, with a dark rim so the keyed edge stays clean on any backdrop.
#pragma once
#include <cstdint>
#include <string>

#include "engine/tga_file.h"
#include "sample_data/icon_set_manifest.h"

// Frame `frame` of the set at `set_path`, at the size its spec gives.
TGA_PICTURE paint_icon_frame(const std::string& set_path, int32_t frame, const ICON_FRAME_SPEC& spec, uint32_t seed);

// The crest colours and initials of a team id (0 to 20), shared with the screen pictures.
struct TEAM_CREST {
  uint32_t field;
  uint32_t second;
  uint32_t rim;
  const char* initials;
  int32_t division;  // how the field is parted: 0 plain with a band, 1 halves, 2 three stripes, 3 chevron, 4 quarters
};
const TEAM_CREST& team_crest(int32_t team);
// A team's crest drawn into a square of the picture, as the logo icons draw it.
void paint_team_crest(TGA_PICTURE& picture, int32_t left, int32_t top, int32_t size, int32_t team, bool alternative);
