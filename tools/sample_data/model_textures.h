// The pictures the models are textured with, and the cell layout of the player texture that the
// body models' texture coordinates point into.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/tga_file.h"
#include "presentation/model_file.h"
#include "sample_data/picture_painter.h"
#include "sample_data/model_family.h"

// A rectangle of the player texture in pixels.
struct TEXTURE_CELL {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

constexpr int32_t PLAYER_TEXTURE_SIZE = 256;
inline constexpr const char* PLAYER_TEXTURE_NAME = "PLAYER.TGA";

enum KIT_BAND : int32_t { KIT_SHIRT = 0, KIT_SHORTS = 1, KIT_SOCKS = 2, KIT_BOOTS = 3 };
constexpr int32_t SKIN_TONE_COUNT = 5;
constexpr int32_t FACE_COUNT = 20;
constexpr int32_t FACIAL_COUNT = 4;
constexpr int32_t HAIR_COLOUR_COUNT = 4;
constexpr int32_t HAIR_STYLE_COUNT = 3;
constexpr int32_t SHIRT_NUMBER_COUNT = 15;

// The clean kit fills the left half, the muddy kit the right half.
TEXTURE_CELL kit_band_cell(int32_t band, bool muddy);
TEXTURE_CELL kit_skin_cell(int32_t skin, bool muddy);
TEXTURE_CELL number_cell(int32_t number_index, bool muddy);
TEXTURE_CELL face_cell(int32_t face);
TEXTURE_CELL facial_cell(int32_t facial);
TEXTURE_CELL skin_cell(int32_t skin);
TEXTURE_CELL hair_cell(int32_t colour, int32_t style);
TEXTURE_CELL helmet_cell();
TEXTURE_CELL flag_cloth_cell();
// A point inside a cell, s across and t down (0 to 1), kept a pixel clear of its edges.
QRM_TEXCOORD cell_point(const TEXTURE_CELL& cell, float s, float t);

// Two colours in stripes of the given width, with a faint grain so the surface reads as a surface.
TGA_PICTURE striped_picture(int32_t size, PAINT_COLOUR a, PAINT_COLOUR b, int32_t stripe);
void fill_cell(TGA_PICTURE& picture, const TEXTURE_CELL& cell, PAINT_COLOUR colour);
// Puts folder + name into the tree as a run-length TGA (32 bits when with_alpha).
void write_texture(const MODEL_FILE_SINK& sink, const std::string& folder, const std::string& name,
                   const TGA_PICTURE& picture, bool with_alpha = false);
// The same, painted only when the tree is written (listing the manifest paints nothing); the texts
// painted go into the painted-text log under the file's path.
void write_painted_texture(const MODEL_FILE_SINK& sink, const std::string& folder, const std::string& name,
                           const std::function<TGA_PICTURE()>& paint, bool with_alpha = false);
