// The menu backdrop: a full-screen picture cut into 128 by 128 tiles on textures and drawn as a
// grid of pieces, which fade through an overlay plane, shrink, burst, swing open or turn about
// their edges when screens change. Two backdrops can live at once; the older one draws on top.
// A transition is a kind (the piece layout, 0-6) and a parameter (the motion, 0-25). On the
// software renderer a backdrop is the picture copied once into the back buffer and kept as the
// frame background, and every transition is finished at once.
#pragma once
#include <cstdint>
#include <vector>

#include "menu/sprite_banks.h"

constexpr int32_t BACKDROP_SLOTS = 2;
constexpr int32_t BACKDROP_TILE_TEXTURES = 40;  // two sets of 20
constexpr int32_t BACKDROP_TILE_SIZE = 128;
constexpr int32_t BACKDROP_MAX_FRAME_MS = 200;

// Motion flags.
enum BACKDROP_MOTION : uint8_t {
  MOTION_TRANSLATE = 0x01,
  MOTION_PIVOT = 0x02,
  MOTION_ROTATE_X = 0x04,
  MOTION_ROTATE_Y = 0x08,
  MOTION_ROTATE_Z = 0x10,
  MOTION_SCALE = 0x20,
  MOTION_PLANE_COLOUR = 0x40,
};

struct BACKDROP_TILE {
  int32_t y = 0, x = 0, width = 0, height = 0;
  int32_t texture_width = 0, texture_height = 0;
};

struct BACKDROP_PIECE {
  int32_t active = 0;
  int32_t first_rest_vertex = 0;
  int32_t vertex_count = 4;
  int32_t first_drawn_vertex = 0;
  int32_t first_rest_index = 0;
  int32_t index_count = 6;
  int32_t tile = 0;
  float angles[3] = {0, 0, 0};            // degrees
  float angular_velocity[3] = {0, 0, 0};  // degrees per millisecond
  float angular_damping[3] = {1, 1, 1};   // per millisecond
  float pivot[3] = {0, 0, 0};
  float translation[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};          // pixels per millisecond
  float velocity_damping[3] = {1, 1, 1};
  float scale[3] = {0, 0, 0};
  float scale_factor[3] = {1, 1, 1};      // per millisecond
};

// What decides, after each update, how many pieces are still alive.
enum class BACKDROP_COMPLETION { none, burst, turning, shrink, lit };

struct BACKDROP_TILE_BUFFERS {
  BACKDROP_TILE tile;
  int32_t texture = -1;
  std::vector<QUAD_POINT> rest_vertices;
  std::vector<float> rest_texcoords;
  std::vector<uint32_t> rest_indices;
  std::vector<QUAD_POINT> drawn_vertices;
  std::vector<float> drawn_texcoords;
  std::vector<uint32_t> drawn_indices;
  std::vector<uint8_t> colours;  // R, G, B, A per drawn vertex
  int32_t drawn_vertex_count = 0;
  int32_t drawn_index_count = 0;
  int32_t skip = 0;
};

struct BACKDROP {
  int32_t width = 0, height = 0;
  float z = 0.0f;
  std::vector<BACKDROP_TILE_BUFFERS> tiles;
  std::vector<BACKDROP_PIECE> pieces;
  int32_t alive = 0;
  int32_t visible_count = 0;
  int32_t visible = 0;
  int32_t running = 0;
  uint8_t plane_finished = 0;
  BACKDROP_COMPLETION completion = BACKDROP_COMPLETION::none;
  int32_t slot = -1;
  int32_t timer = -1;
  float frame_time = 0.0f;
  uint8_t motion = 0;
  int32_t plane = -1;
  int32_t kind = 0, parameter = 0;  // the transition as set up (after the random choices)
};

// A picture of the screen's size for create_backdrop, which reads exactly that many pixels: made
// with new[]; a picture of any other size is fatal, naming the file.
uint32_t* load_screen_picture(const char* name);

void load_backdrop_tiles();
void free_backdrop_tiles();
// pixels: width x height 32-bit pixels of screen size (blue, green, red, alpha). The slot, or -1
// when both slots hold a backdrop.
int32_t create_backdrop(const uint32_t* pixels, int32_t kind, int32_t parameter, int32_t visible);
void restart_backdrop(int32_t index, int32_t slot, int32_t kind, int32_t parameter);
void show_backdrop(int32_t index, int32_t slot);
void start_backdrop_transition(int32_t index, int32_t slot);
void draw_backdrops();
int32_t backdrop_transition_done();
int32_t backdrop_active();
void destroy_backdrop(int32_t index, int32_t slot);
void destroy_all_backdrops();

// The backdrop an (index, slot) pair names: index, or with -1 the one at creation-order position
// slot. Null for none.
BACKDROP* backdrop_at(int32_t index, int32_t slot);
// Per-frame update of one backdrop's pieces (draw_backdrops runs it for each visible backdrop).
void update_backdrop_pieces(BACKDROP& backdrop);
int32_t backdrop_tile_texture(int32_t index);
