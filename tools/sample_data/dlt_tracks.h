// The contact tracks of the sample tree, made from the sample clips of each contact row: the
// mover starts at a chosen offset from the anchor and both move as their clips (or the anchor's
// own run) carry them, so a track follows the clips exactly.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct CONTACT_TRACK_FILE {
  int row = 0;                   // the first contact row that reads it (a loaded primary)
  std::string path;              // as the game spells it, below "game/data/pafs/tackle/"
  std::string tree_path;         // as the tree holds it (the clips' folder case)
  std::vector<uint8_t> bytes;
};

// The 13 files, in row order.
std::vector<CONTACT_TRACK_FILE> contact_track_files();
// Writes them below root in the tree's spelling; false when one cannot be written.
bool write_contact_track_files(const std::filesystem::path& root);
// The mover's start offset (metres, his own frame) and heading offset the row's track is made with:
// the row's end offset taken back along the clips' travel.
void contact_track_setup(int row, float& ox, float& oz, float& heading_offset);
// The anchor's clip while the track is made: the partner, the kick strike of the charge-down's
// capture (its follow-through carrying the anchor on after it), or -1 when the anchor runs straight
// (dynamic rows) or stands (the static row).
int32_t contact_track_anchor_clip(int row);
