/*
 * Draws full-screen pictures as textured tiles and animates them in pieces: fades, shrinks,
 * bursts, swings and turns. create_backdrop fills the tiles, takes an overlay plane for the
 * colours and a timer, and setup_transition chooses the piece size, motion flags and end test; the
 * pieces move only after start_backdrop_transition. Each frame draw_backdrops rebuilds the drawn
 * buffers from the unchanged rest buffers, draws them, retires pieces out of view and ends
 * transitions with nothing left. The slots, creation order, tile textures and finished flag are
 * shared by all backdrops. The software renderer uses no slots: the picture is copied once into
 * the back buffer.
 */
#include "menu/menu_backdrop.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "core/timers.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/image_file.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "menu/overlay_planes.h"
#include "platform/surface.h"

namespace {

constexpr int32_t TILES_PER_SET = BACKDROP_TILE_TEXTURES / 2;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// Texture rows of the tile textures; pictures of more than 20 tiles add textures beyond the 40.
std::vector<int32_t> tile_rows(BACKDROP_TILE_TEXTURES, -1);
bool tiles_loaded = false;
BACKDROP* slots[BACKDROP_SLOTS] = {};
// Slot numbers of the living backdrops, oldest first; only the first backdrop_count entries count.
// A slot number stays fixed for a backdrop's life, while its position here moves down when an
// older one is removed.
int32_t creation_order[BACKDROP_SLOTS];
int32_t backdrop_count = 0;
// One flag for all backdrops. It starts at 1 so that a wait made before any transition has started
// ends at once.
int32_t transition_finished = 1;

void tile_name(int32_t index, char* out, size_t size) { std::snprintf(out, size, "_128_128_%02d.tga", index); }

// A blank tile texture under its name, its row kept for the refills.
void create_tile_texture(int32_t index) {
  // One shared block of zero pixels serves every blank tile, since each has the same size.
  static const std::vector<uint32_t> unset(static_cast<size_t>(BACKDROP_TILE_SIZE) * BACKDROP_TILE_SIZE, 0);
  char name[32];
  tile_name(index, name, sizeof name);
  IMAGE_DESC d;
  d.width = d.height = BACKDROP_TILE_SIZE;
  d.pitch = BACKDROP_TILE_SIZE * 4;
  d.pixels = unset.data();
  tile_rows[static_cast<size_t>(index)] = texture_create(name, d);
  // The row number stays in tile_rows after this release; build_backdrop_tiles later asks for its
  // reference count to see whether a backdrop is using the texture.
  texture_release(tile_rows[static_cast<size_t>(index)], 0);
}

// Texture of tile k in set 0 or 1. The two sets hold 20 tiles each, enough for 640 by 480; the
// tiles of larger pictures take textures after the 40, made when first needed.
int32_t tile_texture_index(int32_t k, int32_t set) {
  // With 20 tiles per set, tile 3 of set 1 is texture 23. Beyond the sets the two textures of a
  // tile sit side by side: tile 21 takes 40 + 1 * 2 = 42 for set 0 and 43 for set 1.
  const int32_t index = k < TILES_PER_SET ? set * TILES_PER_SET + k : BACKDROP_TILE_TEXTURES + (k - TILES_PER_SET) * 2 + set;
  // New entries are -1, which marks a texture not made yet, so the next line creates just the one
  // asked for.
  if (static_cast<size_t>(index) >= tile_rows.size()) tile_rows.resize(static_cast<size_t>(index) + 1, -1);
  if (tile_rows[static_cast<size_t>(index)] < 0) create_tile_texture(index);
  return index;
}

int32_t power_of_two_at_least(int32_t v) { return v <= 1 ? 1 : static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(v))); }

// Draws from 0 to 32767 become 0 to 1, both ends included.
float uniform_draw() { return static_cast<float>(random_int()) / 32767.0f; }

// The tile's pixels into its texture: a fresh bitmap of the tile's power-of-two size made from
// memory under the texture's name, so nothing is read from a file.
int32_t fill_tile_texture(int32_t texture_index, const BACKDROP_TILE& t, const uint32_t* picture, int32_t picture_width) {
  // Starts as zeros because an edge tile may not fill its texture: a tile 96 rows high has a
  // 128-row texture, and its last 32 rows stay blank.
  std::vector<uint32_t> bitmap(static_cast<size_t>(t.texture_width) * static_cast<size_t>(t.texture_height), 0);
  for (int32_t r = 0; r < t.height; ++r) {
    for (int32_t c = 0; c < t.width; ++c) {
      bitmap[static_cast<size_t>(r * t.texture_width + c)] =
          picture[static_cast<size_t>(t.y + r) * static_cast<size_t>(picture_width) + static_cast<size_t>(t.x + c)];
    }
  }
  char name[32];
  tile_name(texture_index, name, sizeof name);
  // A reference into tile_rows, so the assignment below also updates the table that later lookups
  // and free_backdrop_tiles read.
  int32_t& row = tile_rows[static_cast<size_t>(texture_index)];
  // The old texture is given up only when nothing refers to it; one still in use is left to its
  // user.
  if (row >= 0 && texture_refcount(row) == 0) texture_release(row, 1);
  row = texture_create(name, packed_image(bitmap.data(), t.texture_width, t.texture_height));
  return row;
}

// Cuts the picture into a grid, then gives each tile a texture. A 640 by 480 picture makes 5 x 4 =
// 20 tiles, the bottom row 96 pixels high. The tile list must match the current width and height,
// since pieces are later assigned to tiles by position.
void build_backdrop_tiles(BACKDROP& b, const uint32_t* pixels) {
  b.tiles.clear();
  for (int32_t y = 0; y < b.height; y += BACKDROP_TILE_SIZE) {
    for (int32_t x = 0; x < b.width; x += BACKDROP_TILE_SIZE) {
      BACKDROP_TILE_BUFFERS buffers;
      BACKDROP_TILE& t = buffers.tile;
      t.x = x;
      t.y = y;
      t.width = std::min(BACKDROP_TILE_SIZE, b.width - x);
      t.height = std::min(BACKDROP_TILE_SIZE, b.height - y);
      t.texture_width = power_of_two_at_least(t.width);
      t.texture_height = power_of_two_at_least(t.height);
      b.tiles.push_back(std::move(buffers));
    }
  }
  for (size_t k = 0; k < b.tiles.size(); ++k) {
    const int32_t set0 = tile_texture_index(static_cast<int32_t>(k), 0);
    // A tile whose set 0 texture is held by another backdrop takes its set 1 texture, so two
    // pictures can be on screen together, one uncovering the other. The choice is made tile by
    // tile.
    const bool set0_in_use = tile_rows[static_cast<size_t>(set0)] >= 0 && texture_refcount(tile_rows[static_cast<size_t>(set0)]) > 0;
    const int32_t texture_index = set0_in_use ? tile_texture_index(static_cast<int32_t>(k), 1) : set0;
    b.tiles[k].texture = fill_tile_texture(texture_index, b.tiles[k].tile, pixels, b.width);
  }
}

int32_t piece_count_along(int32_t length, int32_t piece) {
  // Rounds up without adding a piece to exact multiples: 480 / 128 = 3.75 becomes 4.749 and gives
  // 4, while 640 / 128 = 5 becomes 5.999 and gives 5.
  return static_cast<int32_t>(std::floor(static_cast<float>(length) / static_cast<float>(piece) + 0.999f));
}

int32_t tile_at(const BACKDROP& b, int32_t x, int32_t y) {
  for (size_t k = 0; k < b.tiles.size(); ++k) {
    const BACKDROP_TILE& t = b.tiles[k].tile;
    if (x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height) return static_cast<int32_t>(k);
  }
  // A point outside all tiles falls to the last tile, so the result is a valid index as long as
  // there is a tile.
  return static_cast<int32_t>(b.tiles.size()) - 1;
}

void piece_size(int32_t kind, int32_t* w, int32_t* h) {
  // Width and height by kind: kind 5 gives upright strips 32 wide, kind 6 flat strips 32 high. Any
  // kind outside 0 to 6 uses the first entry.
  static constexpr int32_t SIZES[7][2] = {{128, 128}, {32, 32}, {64, 64}, {128, 128}, {128, 128}, {32, 128}, {128, 32}};
  const int32_t k = kind >= 0 && kind < 7 ? kind : 0;
  *w = SIZES[k][0];
  *h = SIZES[k][1];
}

// Pieces hold positions in the rest buffers, so both are emptied together. Tiles and their
// textures stay, which lets a restart lay out new pieces without the picture.
void clear_pieces(BACKDROP& b) {
  b.pieces.clear();
  for (BACKDROP_TILE_BUFFERS& t : b.tiles) {
    t.rest_vertices.clear();
    t.rest_texcoords.clear();
    t.rest_indices.clear();
  }
}

// Cuts the screen into pieces and appends each one's four corners to the buffers of the tile it
// lies in. Positions are centred on the screen, so x = 0 of a 640-wide picture becomes -320.
// Texture coordinates count from the tile's own corner: x = 192 in a 128-wide tile starting at 128
// gives 0.5.
void layout_backdrop_pieces(BACKDROP& b, int32_t kind) {
  clear_pieces(b);
  int32_t pw = 0, ph = 0;
  piece_size(kind, &pw, &ph);
  const int32_t columns = piece_count_along(b.width, pw), rows = piece_count_along(b.height, ph);
  const float half_w = static_cast<float>(b.width / 2), half_h = static_cast<float>(b.height / 2);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t x0 = column * pw, y0 = row * ph;
      const int32_t x1 = std::min(x0 + pw, b.width), y1 = std::min(y0 + ph, b.height);
      // The piece's centre names its tile. The piece sizes of 32, 64 and 128 divide the tile grid
      // evenly, so a piece never spans two tiles.
      const int32_t cx = static_cast<int32_t>(std::nearbyint((x0 + x1) / 2.0)), cy = static_cast<int32_t>(std::nearbyint((y0 + y1) / 2.0));
      BACKDROP_PIECE piece;
      piece.tile = tile_at(b, cx, cy);
      BACKDROP_TILE_BUFFERS& t = b.tiles[static_cast<size_t>(piece.tile)];
      piece.active = 1;
      piece.first_rest_vertex = static_cast<int32_t>(t.rest_vertices.size());
      piece.first_rest_index = static_cast<int32_t>(t.rest_indices.size());
      // Corner order: (x0, y0), (x1, y0), (x1, y1), (x0, y1). The corner numbers passed to
      // setup_turn depend on it.
      const int32_t xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
      for (int32_t i = 0; i < 4; ++i) {
        t.rest_vertices.push_back({static_cast<float>(xs[i]) - half_w, static_cast<float>(ys[i]) - half_h, b.z});
        t.rest_texcoords.push_back(static_cast<float>(xs[i] - t.tile.x) / static_cast<float>(t.tile.texture_width));
        t.rest_texcoords.push_back(static_cast<float>(ys[i] - t.tile.y) / static_cast<float>(t.tile.texture_height));
      }
      // Two triangles share the diagonal from corner 0 to corner 2. Indices count from the start
      // of the tile's buffer, not the piece's.
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) t.rest_indices.push_back(static_cast<uint32_t>(piece.first_rest_vertex) + i);
      b.pieces.push_back(piece);
    }
  }
  // Drawn buffers get their full size here, because the per-frame update writes by index and never
  // grows them. Colours start at 255 so that a waiting backdrop without plane colouring shows the
  // picture at full brightness.
  for (BACKDROP_TILE_BUFFERS& t : b.tiles) {
    t.drawn_vertices.assign(t.rest_vertices.size(), QUAD_POINT{});
    t.drawn_texcoords.assign(t.rest_texcoords.size(), 0.0f);
    t.drawn_indices.assign(t.rest_indices.size(), 0);
    t.colours.assign(t.rest_vertices.size() * 4, 255);
  }
}

void set_corners_all(PLANE_CORNERS& p, float value) {
  for (PLANE_COLOUR& corner : p.corner) corner = PLANE_COLOUR{{value, value, value}};
}

// The fades: corners at once, then a target of `target` over the durations, clamped to 0-255.
void set_fade(BACKDROP& b, const PLANE_CORNERS& corners, float target, const float durations[3]) {
  set_plane_corners(b.plane, corners);
  PLANE_CORNERS to;
  set_corners_all(to, target);
  set_plane_target(b.plane, durations, to, PLANE_COLOUR{{0, 0, 0}}, PLANE_COLOUR{{255, 255, 255}});
}

void set_diagonal_fade(BACKDROP& b, const float corner_values[4], float target) {
  PLANE_CORNERS corners;
  // Values may lie outside 0 to 255. The further a corner starts from the target, the more it has
  // to change in the same 750, so the corners cross the visible range at different times.
  for (int32_t i = 0; i < 4; ++i) corners.corner[i] = PLANE_COLOUR{{corner_values[i], corner_values[i], corner_values[i]}};
  const float durations[3] = {750, 750, 750};
  set_fade(b, corners, target, durations);
}

void set_coloured_fade(BACKDROP& b, float scale, float offset, float target) {
  PLANE_CORNERS corners;
  for (PLANE_COLOUR& corner : corners.corner) {
    // Every channel of every corner gets its own draw. For draws of 0 to 1, scale -1200 with
    // offset 0 gives -1200 to 0, and 1200 with 255 gives 255 to 1455.
    for (float& c : corner.c) c = scale * uniform_draw() + offset;
  }
  float durations[3];
  // Spreads each duration over 350 to 1150 for draws of 0 to 1.
  for (float& d : durations) d = 750.0f - 400.0f + 800.0f * uniform_draw();
  set_fade(b, corners, target, durations);
}

// The pieces stay at rest and only the plane's colours change, so the transition ends when the
// plane reports that it has finished.
void setup_lit_static(BACKDROP& b) {
  b.motion = MOTION_PLANE_COLOUR;
  b.completion = BACKDROP_COMPLETION::lit;
}

void setup_shrink(BACKDROP& b, int32_t parameter) {
  struct SHRINK {
    float pivot_x_of_width, pivot_y_of_height;  // pivot as a fraction of the screen size
    float scale[2], factor[2];
  };
  // One row for each parameter from 4 to 10, in order, hence the index parameter - 4; a caller
  // must not pass any other value. Of the pivot fractions only the sign is used: zero is the
  // screen's centre, otherwise the edge on that side.
  static constexpr SHRINK SHRINKS[7] = {
      {0, 0, {0.996f, 0.996f}, {0.9875f, 0.9875f}}, {0, 0, {0.996f, 0.98f}, {0.9875f, 0.96875f}},
      {0, 0, {0.98f, 0.996f}, {0.96875f, 0.9875f}}, {0.5f, 0, {0.996f, 1}, {0.9875f, 1}},
      {-0.5f, 0, {0.996f, 1}, {0.9875f, 1}},        {0, -0.5f, {1, 0.996f}, {1, 0.9875f}},
      {0, 0.5f, {1, 0.996f}, {1, 0.9875f}},
  };
  const SHRINK& s = SHRINKS[parameter - 4];
  const float pivot_x = s.pivot_x_of_width == 0 ? 0.0f : static_cast<float>(b.width / 2) * (s.pivot_x_of_width > 0 ? 1 : -1);
  const float pivot_y = s.pivot_y_of_height == 0 ? 0.0f : static_cast<float>(b.height / 2) * (s.pivot_y_of_height > 0 ? 1 : -1);
  for (BACKDROP_PIECE& p : b.pieces) {
    p.pivot[0] = pivot_x;
    p.pivot[1] = pivot_y;
    p.pivot[2] = b.z;
    p.scale[0] = s.scale[0];
    p.scale[1] = s.scale[1];
    p.scale[2] = 1.0f;
    // The factor applies once per millisecond. From 0.996 at 0.9875 the scale drops below the
    // 0.002 end limit after about 494 steps; a factor of 1 leaves that axis at full size.
    p.scale_factor[0] = s.factor[0];
    p.scale_factor[1] = s.factor[1];
    p.scale_factor[2] = 1.0f;
  }
  b.motion = MOTION_PIVOT | MOTION_SCALE;
  b.completion = BACKDROP_COMPLETION::shrink;
}

const QUAD_POINT& rest_vertex(const BACKDROP& b, const BACKDROP_PIECE& p, int32_t i) {
  return b.tiles[static_cast<size_t>(p.tile)].rest_vertices[static_cast<size_t>(p.first_rest_vertex + i)];
}

// Each piece spins about its own centre and flies straight away from the middle of the screen.
void setup_burst(BACKDROP& b) {
  for (BACKDROP_PIECE& p : b.pieces) {
    float mean[3] = {0, 0, 0};
    for (int32_t i = 0; i < 4; ++i) {
      const QUAD_POINT& v = rest_vertex(b, p, i);
      mean[0] += v.x * 0.25f;
      mean[1] += v.y * 0.25f;
      mean[2] += v.z * 0.25f;
    }
    std::copy(mean, mean + 3, p.pivot);
    // For draws of 0 to 1 this gives a spin between about -0.667 and 0.667 degrees per millisecond
    // on each axis.
    for (float& w : p.angular_velocity) w = (2.6666667f * uniform_draw() - 1.3333334f) * 0.5f;
    const float length = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
    // The direction is scaled to a speed of 0.5 units per millisecond. A piece centred exactly on
    // the origin has no direction, so it gets no speed instead of a division by zero.
    for (int32_t k = 0; k < 3; ++k) p.velocity[k] = length > 0.0f ? mean[k] / length * 0.5f : 0.0f;
    p.velocity[2] = -p.velocity[2];
  }
  b.motion = MOTION_TRANSLATE | MOTION_PIVOT | MOTION_ROTATE_X | MOTION_ROTATE_Y | MOTION_ROTATE_Z;
  b.completion = BACKDROP_COMPLETION::burst;
}

// The whole screen swings about one fixed pivot.
void setup_swing(BACKDROP& b, float px, float py, float wx, float wy) {
  // With the same pivot and speed, all the pieces turn together like one rigid sheet.
  for (BACKDROP_PIECE& p : b.pieces) {
    p.pivot[0] = px;
    p.pivot[1] = py;
    p.pivot[2] = b.z;
    p.angular_velocity[0] = wx;
    p.angular_velocity[1] = wy;
  }
  b.motion = MOTION_PIVOT | MOTION_ROTATE_X | MOTION_ROTATE_Y | MOTION_ROTATE_Z;
  b.completion = BACKDROP_COMPLETION::turning;
}

// Every piece turns about one of its own edges: the pivot is the piece's vertex `corner`.
void setup_turn(BACKDROP& b, int32_t corner, float wx, float wy, uint8_t motion) {
  for (BACKDROP_PIECE& p : b.pieces) {
    // Turning about x does not change x, so one corner fixes the whole hinge edge: 0 is the y0
    // edge and 2 the y1 edge. About y, corner 0 is the x0 edge and 1 the x1 edge.
    const QUAD_POINT& v = rest_vertex(b, p, corner);
    p.pivot[0] = v.x;
    p.pivot[1] = v.y;
    p.pivot[2] = v.z;
    p.angular_velocity[0] = wx;
    p.angular_velocity[1] = wy;
  }
  b.motion = motion;
  b.completion = BACKDROP_COMPLETION::turning;
}

// Resolves the three random choices and passes other values through: 11 picks a shrink, 17 a swing
// from 13 to 16, and 22 a turn from 18 to 21. The shrink table has eight entries to suit the mask,
// so 4 appears twice and is chosen twice as often.
int32_t chosen_parameter(int32_t parameter) {
  static constexpr int32_t SHRINK_CHOICE[8] = {4, 5, 6, 7, 8, 9, 10, 4};
  if (parameter == 11) return SHRINK_CHOICE[random_int() & 7];
  if (parameter == 17) return 13 + (random_int() & 3);
  if (parameter == 22) return 18 + (random_int() & 3);
  return parameter;
}

void setup_transition(BACKDROP& b, int32_t kind, int32_t parameter) {
  parameter = chosen_parameter(parameter);
  b.kind = kind;
  b.parameter = parameter;
  // The layout must come first: it replaces all pieces, and the setup functions below write pivots
  // and speeds into the new ones.
  layout_backdrop_pieces(b, kind);
  // Cleared because a restart may follow a different transition, and not every parameter sets its
  // own values.
  b.motion = 0;
  b.completion = BACKDROP_COMPLETION::none;
  const float fade_durations[3] = {750, 750, 750};
  PLANE_CORNERS corners;
  switch (parameter) {
    case 0:
      setup_lit_static(b);
      break;
    case 1:
      set_corners_all(corners, 0);
      set_fade(b, corners, 255, fade_durations);
      setup_lit_static(b);
      break;
    case 2: {
      // Corner 2 starts at -1 and is nearest to the target; corner 0 at -350 has the furthest to
      // go, so the picture lights up unevenly across the screen.
      const float values[4] = {-350, -150, -1, -200};
      set_diagonal_fade(b, values, 255);
      setup_lit_static(b);
      break;
    }
    case 3:
      set_coloured_fade(b, -1200.0f, 0.0f, 255);
      setup_lit_static(b);
      break;
    case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      setup_shrink(b, parameter);
      break;
    case 12:
      setup_burst(b);
      break;
    case 13: setup_swing(b, 320, 0, 0, -0.18f); break;
    case 14: setup_swing(b, -320, 0, 0, 0.18f); break;
    case 15: setup_swing(b, 0, -240, 0.18f, 0); break;
    case 16: setup_swing(b, 0, 240, -0.18f, 0); break;
    case 18: setup_turn(b, 0, 0.18f, 0, MOTION_PIVOT | MOTION_ROTATE_X); break;
    case 19: setup_turn(b, 2, 0.18f, 0, MOTION_PIVOT | MOTION_ROTATE_X); break;
    case 20: setup_turn(b, 0, 0, 0.18f, MOTION_PIVOT | MOTION_ROTATE_Y); break;
    case 21: setup_turn(b, 1, 0, -0.18f, MOTION_PIVOT | MOTION_ROTATE_Y); break;
    case 23:
      set_corners_all(corners, 255);
      set_fade(b, corners, 0, fade_durations);
      setup_lit_static(b);
      break;
    case 24: {
      // Fading out, the corners start at or above full brightness; corner 2 at 655 has the most to
      // lose and corner 0 at 255 the least.
      const float values[4] = {255, 505, 655, 405};
      set_diagonal_fade(b, values, 0);
      setup_lit_static(b);
      break;
    }
    case 25:
      set_coloured_fade(b, 1200.0f, 255.0f, 0);
      setup_lit_static(b);
      break;
    // Any other parameter leaves no motion and no end test. Once started, such a transition counts
    // no piece as alive and ends at the next draw.
    default:
      break;
  }
  // Nothing moves until start_backdrop_transition; until then the pieces are drawn at rest.
  b.running = 0;
}

void set_vertex_colour(uint8_t* rgba, const PLANE_COLOUR& c, float factor) {
  // Clamped before the cast, since fades use values such as -350 or 505, which do not fit a byte.
  for (int32_t k = 0; k < 3; ++k) rgba[k] = static_cast<uint8_t>(std::clamp(c.c[k] * factor, 0.0f, 255.0f));
  rgba[3] = 255;
}

// Sets alive, the number of pieces still taking part, by the rule of the current transition;
// draw_backdrops ends the transition when it is 0.
void complete_update(BACKDROP& b) {
  switch (b.completion) {
    case BACKDROP_COMPLETION::burst:
      // A burst has no end of its own here: it is over when the visibility test in draw_backdrops
      // finds no piece left on screen.
      b.alive = static_cast<int32_t>(b.pieces.size());
      break;
    case BACKDROP_COMPLETION::turning:
      b.alive = 0;
      for (BACKDROP_PIECE& p : b.pieces) {
        if (p.active == 0) continue;
        // Past 90 degrees a piece would show its back, so it is retired. At 0.18 degrees per
        // millisecond without damping, that takes just over 500 ms.
        if (std::fabs(p.angles[0]) > 90.0f || std::fabs(p.angles[1]) > 90.0f || std::fabs(p.angles[2]) > 90.0f) {
          p.active = 0;
        } else {
          ++b.alive;
        }
      }
      break;
    case BACKDROP_COMPLETION::shrink: {
      int32_t gone = 0;
      for (const BACKDROP_PIECE& p : b.pieces) {
        // Shrunken pieces are counted but not retired. Pieces retired by the visibility test are
        // not counted as gone, so alive then stays above 0 and the end depends on visible_count.
        if (p.active != 0 && (p.scale[0] < 0.002f || p.scale[1] < 0.002f || p.scale[2] < 0.002f)) ++gone;
      }
      b.alive = static_cast<int32_t>(b.pieces.size()) - gone;
      break;
    }
    case BACKDROP_COMPLETION::lit:
      b.alive = b.plane_finished != 0 ? 0 : static_cast<int32_t>(b.pieces.size());
      break;
    case BACKDROP_COMPLETION::none:
      break;
  }
}

// Moves one rest vertex by the piece's state: to the pivot, scale, turn about x, y and z, back
// from the pivot, then translate. Scaling and turning work about the origin, so they must lie
// between the two pivot steps. The normal goes through the turns alone, and its z comes back in nz
// for the shading.
void move_vertex(const BACKDROP& b, const BACKDROP_PIECE& piece, QUAD_POINT& p, float& nz) {
  float v[3] = {p.x, p.y, p.z};
  float n[3] = {0, 0, -1};
  if ((b.motion & MOTION_PIVOT) != 0) {
    for (int32_t k = 0; k < 3; ++k) v[k] -= piece.pivot[k];
  }
  if ((b.motion & MOTION_SCALE) != 0) {
    for (int32_t k = 0; k < 3; ++k) v[k] *= piece.scale[k];
  }
  const auto turn = [](float* q, int32_t a, int32_t c, float degrees, bool about_y) {
    const float r = degrees * DEGREES_TO_RADIANS, co = std::cos(r), si = std::sin(r);
    const float qa = q[a], qc = q[c];
    if (about_y) {  // x' = x cos + z sin, z' = z cos - x sin
      q[a] = qa * co + qc * si;
      q[c] = qc * co - qa * si;
    } else {  // a' = a cos - c sin, c' = a sin + c cos
      q[a] = qa * co - qc * si;
      q[c] = qa * si + qc * co;
    }
  };
  if ((b.motion & MOTION_ROTATE_X) != 0) {
    turn(v, 1, 2, piece.angles[0], false);
    turn(n, 1, 2, piece.angles[0], false);
  }
  if ((b.motion & MOTION_ROTATE_Y) != 0) {
    turn(v, 0, 2, piece.angles[1], true);
    turn(n, 0, 2, piece.angles[1], true);
  }
  if ((b.motion & MOTION_ROTATE_Z) != 0) {
    turn(v, 0, 1, piece.angles[2], false);
    turn(n, 0, 1, piece.angles[2], false);
  }
  if ((b.motion & MOTION_PIVOT) != 0) {
    for (int32_t k = 0; k < 3; ++k) v[k] += piece.pivot[k];
  }
  if ((b.motion & MOTION_TRANSLATE) != 0) {
    for (int32_t k = 0; k < 3; ++k) v[k] += piece.translation[k];
  }
  p = {v[0], v[1], v[2]};
  nz = n[2];
}

// Once per whole or part millisecond of the frame.
void damp(float* values, const float* factors, float dt) {
  // The factors are per millisecond, so a 16 ms frame multiplies 16 times, and the decay does not
  // depend on the frame rate. A frame of 0 changes nothing.
  const int32_t steps = static_cast<int32_t>(std::ceil(dt));
  for (int32_t s = 0; s < steps; ++s) {
    for (int32_t k = 0; k < 3; ++k) values[k] *= factors[k];
  }
}

// Moves with the current speed first and damps it afterwards. It runs after the piece's vertices
// have been written, so each frame shows the state from before its own step.
void advance_piece(const BACKDROP& b, BACKDROP_PIECE& p, float dt) {
  if ((b.motion & (MOTION_ROTATE_X | MOTION_ROTATE_Y | MOTION_ROTATE_Z)) != 0) {
    for (int32_t k = 0; k < 3; ++k) p.angles[k] += dt * p.angular_velocity[k];
    damp(p.angular_velocity, p.angular_damping, dt);
  }
  if ((b.motion & MOTION_TRANSLATE) != 0) {
    for (int32_t k = 0; k < 3; ++k) p.translation[k] += dt * p.velocity[k];
    damp(p.velocity, p.velocity_damping, dt);
  }
  if ((b.motion & MOTION_SCALE) != 0) damp(p.scale, p.scale_factor, dt);
}

void free_backdrop(BACKDROP* b) {
  // The tile textures keep their rows in tile_rows, so a later backdrop can reuse them.
  for (BACKDROP_TILE_BUFFERS& t : b->tiles) texture_release(t.texture, 0);
  if (b->timer >= 0) timer_delete(b->timer);
  if (b->plane >= 0) release_overlay_plane(b->plane);
  // The object was built with placement new in labelled memory, so it is destroyed by hand and its
  // block goes back to the same allocator.
  b->~BACKDROP();
  mem_free(b);
}

void remove_backdrop(int32_t slot) {
  BACKDROP* b = slots[slot];
  if (b == nullptr) return;
  slots[slot] = nullptr;
  int32_t w = 0;
  for (int32_t i = 0; i < backdrop_count; ++i) {
    // Closes the gap and keeps the order: removing slot 1 from 0, 1, 2 leaves 0, 2.
    if (creation_order[i] != slot) creation_order[w++] = creation_order[i];
  }
  backdrop_count = w;
  free_backdrop(b);
}

[[noreturn]] void software_fatal(const char* step, platform::RESULT code) { fatal_error_text(step, code, 2, __FILE__, __LINE__); }

// The software renderer's backdrop: the picture copied once into the back buffer and kept as the
// background the following frames start from.
void copy_picture_to_back_buffer(const uint32_t* pixels) {
  platform::SURFACE_DESC desc;
  desc.width = screen_width();
  desc.height = screen_height();
  desc.format = platform::pixel_format_x888();
  desc.caps = platform::SURFACE_OFFSCREEN | platform::SURFACE_SYSTEM_MEMORY;
  platform::SURFACE* picture = platform::surface_create(desc);
  if (picture == nullptr) software_fatal("Can't create surface", platform::RESULT_OUT_OF_MEMORY);
  platform::LOCKED_SURFACE locked;
  platform::RESULT r = platform::surface_lock(picture, &locked);
  if (r != platform::RESULT_OK) software_fatal("Can't lock surface", r);
  for (int32_t y = 0; y < desc.height; ++y) {
    // Copied row by row because the surface's pitch may be larger than the picture's row of width
    // x 4 bytes.
    std::memcpy(locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                pixels + static_cast<size_t>(y) * static_cast<size_t>(desc.width), static_cast<size_t>(desc.width) * 4);
  }
  r = platform::surface_unlock(picture);
  if (r != platform::RESULT_OK) software_fatal("Can't unlock surface", r);
  platform::SURFACE* back = engine_back_surface();
  // A lost surface has no memory to copy into, so the front and back surfaces are restored and the
  // copy is made again.
  if (back != nullptr && platform::surface_copy_between_formats(back, nullptr, picture, nullptr) == platform::RESULT_SURFACE_LOST) {
    platform::SURFACE* front = engine_front_surface();
    if (front != nullptr) platform::surface_restore(front);
    platform::surface_restore(back);
    platform::surface_copy_between_formats(back, nullptr, picture, nullptr);
  }
  platform::surface_release(picture);
  backbuffer_snapshot();
}

}  // namespace

// Rows are reset without releasing what they held, so no tiles may be loaded when this is called.
// Under the software renderer it only sets the flag, as no textures are needed.
void load_backdrop_tiles() {
  tiles_loaded = true;
  tile_rows.assign(BACKDROP_TILE_TEXTURES, -1);
  if (is_software() != 0) return;
  for (int32_t i = 0; i < BACKDROP_TILE_TEXTURES; ++i) create_tile_texture(i);
}

void free_backdrop_tiles() {
  if (!tiles_loaded) return;
  // Covers the textures added beyond the first 40 as well; the table then shrinks back to its
  // starting size.
  for (int32_t row : tile_rows) {
    if (row >= 0) texture_release(row, 1);
  }
  tile_rows.assign(BACKDROP_TILE_TEXTURES, -1);
  tiles_loaded = false;
}

// The size must match the screen exactly, because create_backdrop takes a bare pointer and reads
// screen width x height pixels from it. The caller owns the returned array and frees it with
// delete[].
uint32_t* load_screen_picture(const char* name) {
  int32_t width = 0, height = 0;
  uint32_t* pixels = image_load(name, &width, &height);
  if (width != screen_width() || height != screen_height()) {
    delete[] pixels;
    char text[400];
    std::snprintf(text, sizeof(text), "Backdrop picture %s is %d x %d, not %d x %d", name, width, height, screen_width(),
                  screen_height());
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  return pixels;
}

// Returns the slot number, or -1 when there is no free slot or overlay plane; the software path
// returns 0 without using a slot. The backdrop keeps no pointer to pixels.
int32_t create_backdrop(const uint32_t* pixels, int32_t kind, int32_t parameter, int32_t visible) {
  if (is_software() != 0) {
    copy_picture_to_back_buffer(pixels);
    return 0;
  }
  int32_t slot = 0;
  while (slot < BACKDROP_SLOTS && slots[slot] != nullptr) ++slot;
  if (slot == BACKDROP_SLOTS) return -1;
  if (!tiles_loaded) load_backdrop_tiles();
  // Taken before the backdrop is allocated, so a failure here leaves nothing to undo.
  const int32_t plane = create_overlay_plane();
  if (plane < 0) return -1;
  BACKDROP* b = new (mem_alloc(sizeof(BACKDROP), "BACKDROP new")) BACKDROP();
  b->z = 0.0f;
  b->width = screen_width();
  b->height = screen_height();
  b->visible = visible;
  build_backdrop_tiles(*b, pixels);
  // setup_transition needs both the tiles, to place its pieces in, and the plane, to set its fades
  // on, so it comes after them.
  b->plane = plane;
  setup_transition(*b, kind, parameter);
  b->slot = slot;
  slots[slot] = b;
  creation_order[backdrop_count++] = slot;
  b->timer = timer_create();
  return slot;
}

// Two ways to name a backdrop: index -1 takes slot as a position in creation order, 0 being the
// oldest; any other index is the slot number itself and slot is ignored. Null when nothing is
// there.
BACKDROP* backdrop_at(int32_t index, int32_t slot) {
  if (index == -1) {
    if (slot < 0 || slot >= backdrop_count) return nullptr;
    return slots[creation_order[slot]];
  }
  return index >= 0 && index < BACKDROP_SLOTS ? slots[index] : nullptr;
}

void restart_backdrop(int32_t index, int32_t slot, int32_t kind, int32_t parameter) {
  BACKDROP* b = backdrop_at(index, slot);
  // The picture's tiles and textures are kept; the new transition waits for
  // start_backdrop_transition.
  if (b != nullptr) setup_transition(*b, kind, parameter);
}

void show_backdrop(int32_t index, int32_t slot) {
  BACKDROP* b = backdrop_at(index, slot);
  if (b == nullptr) return;
  b->visible = 1;
  activate_plane(b->plane);
}

void start_backdrop_transition(int32_t index, int32_t slot) {
  BACKDROP* b = backdrop_at(index, slot);
  if (b == nullptr) return;
  b->running = 1;
  // Without the reset, the time spent waiting since the backdrop was made would count towards the
  // first moving frame.
  timer_reset(b->timer);
  start_plane(b->plane);
  transition_finished = 0;
}

void update_backdrop_pieces(BACKDROP& b) {
  // The plane goes first, because the vertex colours below and the end test of the fades read its
  // new state.
  b.plane_finished = static_cast<uint8_t>(update_planes(b.plane));
  // Capped so that a long stall does not make the pieces jump to the end of their motion.
  const float dt = static_cast<float>(std::min<uint32_t>(timer_delta(b.timer), BACKDROP_MAX_FRAME_MS));
  b.frame_time = dt;
  for (BACKDROP_TILE_BUFFERS& t : b.tiles) {
    t.drawn_vertex_count = 0;
    t.drawn_index_count = 0;
    t.skip = 0;
  }
  for (BACKDROP_PIECE& piece : b.pieces) {
    BACKDROP_TILE_BUFFERS& t = b.tiles[static_cast<size_t>(piece.tile)];
    if (piece.active == 0) {
      // Retired pieces are left out of the drawn vertices, so the indices of later pieces in the
      // tile move down. With the first piece of 4 vertices gone, the second's rest indices 4, 5, 6
      // become 0, 1, 2.
      t.skip += piece.vertex_count;
      continue;
    }
    piece.first_drawn_vertex = t.drawn_vertex_count;
    for (int32_t i = 0; i < piece.index_count; ++i) {
      t.drawn_indices[static_cast<size_t>(t.drawn_index_count++)] =
          t.rest_indices[static_cast<size_t>(piece.first_rest_index + i)] - static_cast<uint32_t>(t.skip);
    }
    for (int32_t i = 0; i < piece.vertex_count; ++i) {
      const size_t rest = static_cast<size_t>(piece.first_rest_vertex + i);
      const size_t drawn = static_cast<size_t>(t.drawn_vertex_count++);
      QUAD_POINT p = t.rest_vertices[rest];
      uint8_t* colour = &t.colours[drawn * 4];
      if (b.running == 0) {
        // Other motions keep the colours already in the buffer while they wait.
        if ((b.motion & MOTION_PLANE_COLOUR) != 0) {
          PLANE_COLOUR c;
          plane_colour(b.plane, p.x, p.y, &c);
          set_vertex_colour(colour, c, 1.0f);
        }
      } else {
        float nz = -1.0f;
        move_vertex(b, piece, p, nz);
        PLANE_COLOUR c;
        // The colour is taken at the vertex's moved position, so a piece flying through the plane
        // changes its light on the way.
        plane_colour(b.plane, p.x, p.y, &c);
        // A piece turned edge-on goes dark.
        set_vertex_colour(colour, c, nz * nz);
      }
      t.drawn_vertices[drawn] = p;
      t.drawn_texcoords[2 * drawn] = t.rest_texcoords[2 * rest];
      t.drawn_texcoords[2 * drawn + 1] = t.rest_texcoords[2 * rest + 1];
    }
    // A waiting piece counts as alive. The count is set to 0 by draw_backdrops before this call,
    // so it does not grow from frame to frame.
    if (b.running == 0) ++b.alive;
    else advance_piece(b, piece, dt);
  }
  // Runs after the pieces have advanced, so the end is judged on their new angles and scales.
  complete_update(b);
}

void draw_backdrops() {
  if (is_software() != 0) return;
  // The caller's render states are saved here and put back after the last backdrop.
  const int32_t filtering = render_filtering(), zbuffer = render_zbuffer(), blend = render_alpha_blend();
  render_set_filtering(0);
  render_set_zbuffer(0);
  render_set_alpha_blend(0);
  overlay_begin();
  // Newest first: with the z-buffer setting at 0, the oldest backdrop is drawn last and covers the
  // newer ones, so its transition uncovers the picture behind it.
  for (int32_t i = backdrop_count - 1; i >= 0; --i) {
    BACKDROP& b = *slots[creation_order[i]];
    b.alive = 0;
    b.visible_count = 0;
    if (b.visible == 0) continue;
    update_backdrop_pieces(b);
    for (size_t k = 0; k < b.tiles.size(); ++k) {
      BACKDROP_TILE_BUFFERS& t = b.tiles[k];
      if (t.drawn_vertex_count == 0) continue;
      texture_bind(t.texture);
      // The cast relies on QUAD_POINT and VECTOR_3D having the same layout.
      draw_set_vertices(t.drawn_vertex_count, 1, reinterpret_cast<VECTOR_3D*>(t.drawn_vertices.data()));
      draw_set_texcoords(t.drawn_vertex_count, 1, t.drawn_texcoords.data());
      draw_set_colours(t.drawn_vertex_count, 1, t.colours.data());
      const int32_t last_pixel = render_last_pixel();
      render_set_last_pixel(1);
      draw_triangles(t.drawn_index_count, t.drawn_indices.data());
      render_set_last_pixel(last_pixel);
      for (BACKDROP_PIECE& piece : b.pieces) {
        if (piece.active == 0 || piece.tile != static_cast<int32_t>(k)) continue;
        // Tests the vertices set for this tile, so it must run before the next tile replaces them.
        // A piece out of view is retired and comes back only with a new layout.
        if (draw_test_range_visible(piece.first_drawn_vertex, piece.vertex_count) == 0) piece.active = 0;
        else ++b.visible_count;
      }
    }
  }
  overlay_end();
  render_set_filtering(filtering);
  render_set_zbuffer(zbuffer);
  render_set_alpha_blend(blend);
  for (int32_t i = 0; i < backdrop_count; ++i) {
    BACKDROP& b = *slots[creation_order[i]];
    // Hidden backdrops were skipped above with both counts at 0, so the visible test keeps them
    // from being taken as finished. A finished backdrop keeps its slot until it is destroyed.
    if (b.visible != 0 && (b.alive == 0 || b.visible_count == 0)) {
      stop_plane(b.plane);
      b.running = 0;
      transition_finished = 1;
    }
  }
}

// The software renderer has no animation to wait for, so it reports done at once.
int32_t backdrop_transition_done() { return is_software() != 0 ? 1 : transition_finished; }

// Tells whether any backdrop is set visible, whether or not its transition is running.
int32_t backdrop_active() {
  if (is_software() != 0) return 0;
  for (int32_t i = 0; i < backdrop_count; ++i) {
    if (slots[creation_order[i]]->visible != 0) return 1;
  }
  return 0;
}

void destroy_backdrop(int32_t index, int32_t slot) {
  if (is_software() != 0) {
    backbuffer_snapshot_free();
  } else {
    BACKDROP* b = backdrop_at(index, slot);
    // Uses the backdrop's own slot number, since index may be -1 with a creation position in slot.
    if (b != nullptr) remove_backdrop(b->slot);
  }
  transition_finished = 1;
}

void destroy_all_backdrops() {
  if (is_software() != 0) {
    backbuffer_snapshot_free();
  } else {
    while (backdrop_count > 0) remove_backdrop(creation_order[backdrop_count - 1]);
  }
  // Set in either case, so code waiting for a transition is not left waiting for a backdrop that
  // is gone.
  transition_finished = 1;
}

// Returns -1 both for an index outside the table and for a texture that has not been made.
int32_t backdrop_tile_texture(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < tile_rows.size() ? tile_rows[static_cast<size_t>(index)] : -1;
}
