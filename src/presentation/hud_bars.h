// The HUD bars: textured gauges on the 2D overlay that fill from one edge with a value from 0 to
// 100. The twelve bars are built from small quad models at program start and freed at its end; the
// bar icons of the menus take a bar's texture while their screen is open and draw the bar at once,
// outside any queue.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_paths.h"
#include "presentation/render_list.h"

constexpr int32_t HUD_BAR_TEXTURE_NAME_SIZE = 256;
constexpr int32_t HUD_BAR_VERTEX_COUNT = 4;
constexpr int32_t HUD_BAR_TRIANGLE_COUNT = 2;
// Fill directions: 4 grows leftwards from the anchor, 5 rightwards.
constexpr int32_t HUD_BAR_GROWS_LEFT = 4;
constexpr int32_t HUD_BAR_GROWS_RIGHT = 5;

struct HUD_BAR {
  char texture_name[HUD_BAR_TEXTURE_NAME_SIZE] = {};
  float base_texcoords[HUD_BAR_VERTEX_COUNT][2] = {};
  VECTOR_3D base_vertices[HUD_BAR_VERTEX_COUNT];
  DRAW_PACKET packet;  // kind 2, its arrays the bar's own
  int32_t texture = -1;  // -1 while no texture is held
  int32_t fill_direction = HUD_BAR_GROWS_RIGHT;
};

// Builds the twelve bars of HUD_BAR_FILES in index order (after the renderer is chosen).
void load_hud_bars();
// Loads the quad model and builds the bar from its first object; the model is freed again. A
// missing file is fatal "File not found: %s"; a model that is not a textured quad of two triangles,
// or whose texture path does not fit, is fatal "Couldn't load file: %s". A bar built before is
// freed first. A direction other than 4 is taken as 5.
void build_hud_bar(HUD_BAR& bar, const char* model_file, int32_t direction);
// Frees every bar's arrays; a freed bar draws nothing until it is built again.
void free_hud_bars();

// The bar of an index 0 to 11; null outside.
HUD_BAR* hud_bar(int32_t index);

// Takes a reference to the bar's texture (loaded on first use); on the software renderer both
// triangles are textured with it.
void acquire_hud_bar_texture(HUD_BAR& bar);
// Gives one reference back in unload mode (the row and its index stay for the next acquire);
// nothing for a bar that never held a texture.
void release_hud_bar_texture(HUD_BAR& bar);
// Draws the bar now on the 640 by 480 reference screen: anchored at (x, y), width by height, filled
// to value per cent (held to 0 to 100).
void draw_hud_bar(HUD_BAR& bar, float x, float y, float width, float height, float value);
