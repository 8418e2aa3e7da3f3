// Sprite banks: the frames of one icon set on their texture pages, addressed by sprite handles
// (the address of a frame). The caller owns a table of one word per sprite; loading turns the file
// offsets in it into handles and freeing turns them back, so a static table names the same sprites
// before and after each load. With the sprite layout switch off a bank is one file of packed 8-bit
// sprites (".spR") with its offset table (".DWD"), and a handle is the address of a packed sprite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "menu/icon_set_file.h"

constexpr int32_t SPRITE_BANK_SLOTS = 10;
// Quads a page buffer holds; a sprite draw uses one and empties it again.
constexpr int32_t SPRITE_PAGE_QUADS = 300;

struct QUAD_POINT {
  float x = 0, y = 0, z = 0;
};

struct SPRITE_PAGE {
  int32_t vertex_count = 0;
  QUAD_POINT* vertices = nullptr;
  int32_t texcoord_count = 0;
  float* texcoords = nullptr;
  int32_t index_count = 0;
  uint32_t* indices = nullptr;
  int32_t texture = -1;
  uint8_t* colours = nullptr;  // R, G, B, A per vertex
};

// A textured rectangle in overlay coordinates (origin at the screen centre).
struct TEXTURED_RECT {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u_left = 0, u_right = 0, v_top = 0, v_bottom = 0;
};
// Cuts the rectangle to screen clip rectangle `clip`, moving its texture coordinates in proportion;
// false when it lies wholly outside.
bool clip_textured_rect(TEXTURED_RECT& r, int32_t clip);

// A sprite handle, and the word of a caller's table that holds either one or a file offset.
using SPRITE_HANDLE = const SPRITE_FRAME*;
using SPRITE_TABLE_WORD = uintptr_t;

struct SPRITE_ENTRY {
  SPRITE_FRAME* frames = nullptr;
  SPRITE_TABLE_WORD* handle_table = nullptr;
  int32_t table_words = 0;
  int32_t relocated = 0;  // words of the table that hold handles
  int32_t frame_count = 0;
  int32_t page_count = 0;
  SPRITE_PAGE* pages = nullptr;

  bool holds(const void* handle) const;
  // Draws one frame as a textured quad under the overlay camera: hot spot at (x, y) relative to the
  // screen centre, size factor k; flip bit 1 flips vertically, bit 2 mirrors. With an angle (degrees)
  // the quad turns about the hot spot and is not clipped.
  void draw_quad(const SPRITE_FRAME& frame, float x, float y, float k, int32_t flip, float angle, int32_t clip,
                 uint8_t alpha);
};

// Packed sprites of the software layout: the whole data file, walked sprite by sprite.
struct SW_SPRITE_BANK {
  uint8_t* data = nullptr;
  SPRITE_TABLE_WORD* handle_table = nullptr;
  int32_t sprite_count = 0;
  int32_t data_size = 0;
  int32_t relocated = 0;  // words of the table that hold handles
};
// Names of the software layout: common.sph gives the data file common.spR and its offsets common.DWD.
inline std::string software_bank_data_name(const std::string& sph_name) {
  return sph_name.empty() ? sph_name : sph_name.substr(0, sph_name.size() - 1) + "R";
}
inline std::string software_bank_offset_name(const std::string& data_name) {
  return data_name.size() < 3 ? data_name + "DWD" : data_name.substr(0, data_name.size() - 3) + "DWD";
}
// The size of the packed sprite at an offset of a bank's data, 0 when it is not wholly inside.
size_t packed_sprite_at(const uint8_t* data, size_t size, SPRITE_TABLE_WORD offset);
// The sprites of a bank's data walked from its start, or -1 when one runs past its end.
int32_t count_packed_sprites(const uint8_t* data, size_t size);
const SW_SPRITE_BANK* software_sprite_bank(int32_t handle);

// The slot 0-9 of the layout's own ten, or -1 when all ten hold a bank. table_words is the room in
// the caller's table. Missing or malformed files are fatal, naming the file: an offset table not of
// whole 32-bit offsets or longer than the caller's table, a frame or sprite outside its file, an
// offset outside the data.
int32_t load_sprite_bank(const char* name, SPRITE_TABLE_WORD* handle_table, int32_t table_words);
void free_sprite_bank(int32_t handle);
const SPRITE_ENTRY* sprite_bank(int32_t handle);
// The first bank, in slot order, whose frames hold the handle; null for none.
SPRITE_ENTRY* sprite_bank_holding(const void* handle);

void set_sprite_filtering(int32_t on);
int32_t get_sprite_filtering();
int32_t sprite_last_pixel();
// What the engine's set_sprite_last_pixel and set_sprite_pixel_offset reach through its seam.
void sprite_bank_set_last_pixel(int32_t value);
void sprite_bank_set_pixel_offset(float offset);
float sprite_pixel_offset();
int32_t sprites_use_overlay_camera();

// Size and hot spot of a sprite handle: the frame's fields, or the packed sprite's header (its
// origins as stored, in either header form).
int32_t sprite_frame_width(const void* handle);
int32_t sprite_frame_height(const void* handle);
int32_t sprite_frame_x_origin(const void* handle);
int32_t sprite_frame_y_origin(const void* handle);

// Frees every bank and puts the render settings back (tests).
void sprite_banks_reset();
