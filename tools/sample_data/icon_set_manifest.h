// The icon sets of the sample tree: each set's file, and its frames in order, each a labelled
// shape of a size (its hot spot at its centre). The frame tables of the front end's icon
// templates are built from this same list, so a frame's number here is its number in the set's
// sprite table; the frames the screens name by number sit at those numbers. Labels are the
// generator's own names, never painted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ICON_FRAME_SPEC {
  std::string label;
  int32_t width = 0, height = 0;
};

struct ICON_SET_SPEC {
  std::string path;  // the ".sph" file as the game names it
  std::vector<ICON_FRAME_SPEC> frames;
};

const std::vector<ICON_SET_SPEC>& icon_set_manifest();
// The frame of a label in a set, or -1.
int32_t icon_set_frame(const ICON_SET_SPEC& set, const std::string& label);
