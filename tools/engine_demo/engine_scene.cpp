/*
 * Draws fixed test geometry through the engine's draw interface, and can record those draws and
 * replay them. Meshes from both the live scene and a replay pass through draw_mesh, which records
 * them when a recording is set, adapts the software renderer's fill mode and counts triangles. The
 * texture rows, the recording pointer and the count are file-level state shared by these steps.
 * The display must be started and the textures loaded before the first draw; each frame is then
 * bracketed by frame_begin and frame_end and presented.
 */
#include "engine_demo/engine_scene.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/render_states.h"
#include "engine/software_rasteriser.h"
#include "engine/texture_manager.h"
#include "engine/transform_layer.h"
#include "engine_demo/engine_fixtures.h"
#include "presentation/match_world_display.h"

namespace {

// Arrays of these are cast to VECTOR_3D, and recorded floats are cast to these, so the layout must
// stay three packed floats.
struct POINT_3 {
  float x, y, z;
};

// Rows given by the texture manager; the -1 they start with binds no texture.
struct SCENE_TEXTURES {
  int32_t checker = -1;
  int32_t keyed = -1;
  int32_t strip = -1;
};
SCENE_TEXTURES textures;
int32_t triangles_drawn = 0;
// Not owned. The caller keeps the object alive until recording is stopped with null.
RECORDED_SCENE* recording = nullptr;

// The rows the scene loaded, with the load format each was acquired under.
struct LOADED_TEXTURE {
  int32_t row;
  int32_t alpha_mode;
};
// Refilled by engine_scene_load and consulted only while recording, to note the alpha mode a
// picture must be acquired with again.
std::vector<LOADED_TEXTURE> loaded;

// Borrows all its arrays for the length of one draw. There are two uv floats and four colour bytes
// per vertex, and uv or colours may be null. Indices come in threes.
struct MESH {
  const POINT_3* positions;
  const float* uv;
  const uint8_t* colours;
  int32_t vertex_count;
  const uint32_t* indices;
  int32_t index_count;
};

// The software renderer textures each triple from its own texture index and has no colour stage
// for textures: textured meshes take fill mode 0, untextured ones the flat fill.
std::vector<int32_t> mesh_texels;

// Turns a texture manager row into an index into the recording's own texture list, adding the
// picture on first use. Matching is by name because rows belong to this run only. Gives -1 for an
// untextured draw; recording must not be null.
int32_t recorded_texture(int32_t row) {
  if (row < 0 || texture_name(row) == nullptr) return -1;
  const std::string name = texture_name(row);
  for (size_t i = 0; i < recording->textures.size(); ++i) {
    if (recording->textures[i].name == name) return static_cast<int32_t>(i);
  }
  int32_t alpha_mode = 0;
  for (const LOADED_TEXTURE& t : loaded) {
    if (t.row == row) alpha_mode = t.alpha_mode;
  }
  recording->textures.push_back({name, alpha_mode});
  return static_cast<int32_t>(recording->textures.size()) - 1;
}

// Reads the render state back from the engine instead of taking it as arguments, so the caller
// must have set texture, blending, depth and colour mode beforehand. The software fill mode is not
// among the recorded values.
void record_mesh(const MESH& m) {
  RECORDED_DRAW d;
  d.overlay = overlay_active();
  d.texture = recorded_texture(texture_bound());
  d.colour_mode = render_colour_mode(&d.constant_colour);
  d.alpha_blend = render_alpha_blend();
  d.zbuffer = render_zbuffer();
  render_get_blend(&d.blend_source, &d.blend_destination);
  const size_t n = static_cast<size_t>(m.vertex_count);
  // Flattened to three floats per vertex: a textured, coloured quad stores 12 position floats, 8
  // uv floats, 16 colour bytes and 6 indices.
  for (size_t i = 0; i < n; ++i) d.positions.insert(d.positions.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z});
  if (m.uv != nullptr) d.uv.assign(m.uv, m.uv + 2 * n);
  if (m.colours != nullptr) d.colours.assign(m.colours, m.colours + 4 * n);
  d.indices.assign(m.indices, m.indices + m.index_count);
  recording->draws.push_back(std::move(d));
}

void draw_mesh(const MESH& m) {
  if (recording != nullptr) record_mesh(m);
  // Stays -1 on the hardware path, which tells the last line that there is no fill mode to
  // restore.
  int32_t fill_mode = -1;
  if (is_software() != 0) {
    // One entry per triangle, so a quad gets two, both the bound texture. The vector lives at file
    // level, so the pointer handed to the rasteriser outlasts this call.
    mesh_texels.assign(static_cast<size_t>(m.index_count / 3), texture_bound());
    raster_set_texels(mesh_texels.data());
    fill_mode = raster_fill_mode();
    // Only mode 0 is replaced. A mode chosen by draw_fill_scene is left alone even when no texture
    // is bound.
    if (fill_mode == 0 && texture_bound() < 0) raster_set_fill_mode(3);
  }
  draw_set_vertices(m.vertex_count, 1, reinterpret_cast<VECTOR_3D*>(const_cast<POINT_3*>(m.positions)));
  if (m.uv != nullptr) draw_set_texcoords(m.vertex_count, 1, m.uv);
  if (m.colours != nullptr) draw_set_colours(m.vertex_count, 1, m.colours);
  draw_triangles(m.index_count, m.indices);
  triangles_drawn += m.index_count / 3;
  if (fill_mode >= 0) raster_set_fill_mode(fill_mode);
}

const float QUAD_UV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
// Splits a quad along the diagonal from corner 0 to corner 2, so corners must be listed in order
// around the edge.
const uint32_t QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
const uint32_t TRIANGLE_INDICES[3] = {0, 1, 2};

// World x runs to the left of the screen and world y downward, as the camera looks along +z.
void draw_gouraud_triangle(bool changed) {
  static const POINT_3 p[3] = {{500, -250, 0}, {100, -250, 0}, {300, 150, 0}};
  uint8_t c[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  // Byte 4 is the first byte of the second vertex, whose colour goes from 0, 255, 0 to 128, 255,
  // 0. This is why the array is not static const.
  if (changed) c[4] = 128;
  texture_bind(-1);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({p, QUAD_UV, c, 3, TRIANGLE_INDICES, 3});
}

void draw_keyed_quad() {
  static const POINT_3 p[4] = {{380, -100, -50}, {80, -100, -50}, {80, 200, -50}, {380, 200, -50}};
  // A vertex alpha of 170 out of 255, so the blend has a partial value to work with besides the
  // picture's own 0 and 255.
  static const uint8_t c[16] = {255, 255, 255, 170, 255, 255, 255, 170, 255, 255, 255, 170, 255, 255, 255, 170};
  texture_bind(textures.keyed);
  render_set_alpha_blend(1);
  render_set_blend(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_INV_SRC_ALPHA);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({p, QUAD_UV, c, 4, QUAD_INDICES, 6});
}

// One vertex lies behind the eye, so the triangle is clipped at the near plane into a fan.
void draw_near_crossing_triangle() {
  // The eye stands at z -1000, so the vertex at z -1400 is 400 units behind it.
  static const POINT_3 p[3] = {{-100, 250, 0}, {-450, 250, 0}, {-200, 150, -1400}};
  static const float uv[6] = {0, 0, 1, 0, 0.5f, 1};
  static const uint8_t c[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  texture_bind(textures.checker);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({p, uv, c, 3, TRIANGLE_INDICES, 3});
}

void draw_back_facing_triangle() {
  // Wound the other way from the Gouraud triangle: the cross product of the first two edges in x
  // and y is +80000 here and -160000 there. Reordering the vertices would make it visible.
  static const POINT_3 p[3] = {{-100, -300, 0}, {-300, -100, 0}, {-500, -300, 0}};
  static const uint8_t c[12] = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
  texture_bind(-1);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({p, QUAD_UV, c, 3, TRIANGLE_INDICES, 3});
}

// The near quad is drawn first; the depth test hides the far one where they overlap.
void draw_quad_behind_another() {
  // In world x and y the quads overlap from -350 to -250 and from -80 to 60. The near one is at z
  // -100, the far one at z 200.
  static const POINT_3 near_quad[4] = {{-150, -80, -100}, {-350, -80, -100}, {-350, 120, -100}, {-150, 120, -100}};
  static const POINT_3 far_quad[4] = {{-250, -180, 200}, {-550, -180, 200}, {-550, 60, 200}, {-250, 60, 200}};
  static const uint8_t near_colours[16] = {40, 200, 200, 255, 40, 200, 200, 255, 40, 200, 200, 255, 40, 200, 200, 255};
  static const uint8_t far_colours[16] = {200, 60, 200, 255, 200, 60, 200, 255, 200, 60, 200, 255, 200, 60, 200, 255};
  texture_bind(-1);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({near_quad, QUAD_UV, near_colours, 4, QUAD_INDICES, 6});
  draw_mesh({far_quad, QUAD_UV, far_colours, 4, QUAD_INDICES, 6});
}

void draw_constant_colour_triangle() {
  static const POINT_3 p[3] = {{550, 200, 0}, {350, 200, 0}, {450, 350, 0}};
  texture_bind(textures.checker);
  // Mode 1 takes its colour from this call, so the mesh passes no vertex colours.
  render_set_colour_mode(1, 0xFFFFA040u);
  draw_mesh({p, QUAD_UV, nullptr, 3, TRIANGLE_INDICES, 3});
  render_set_colour_mode(2, 0xFFFFFFFFu);
}

// In the overlay a vertex (x, y, 0) lands x pixels right of and y pixels below the centre.
void draw_overlay_quad() {
  // Half of 640 by 480 is taken off to get centre-based coordinates: pixel (520, 40) becomes (200,
  // -200), and the quad reaches to pixel (620, 100).
  const float left = static_cast<float>(SCENE_OVERLAY_PIXEL_X - 320);
  const float top = static_cast<float>(SCENE_OVERLAY_PIXEL_Y - 240);
  const POINT_3 p[4] = {{left, top, 0}, {left + 100, top, 0}, {left + 100, top + 60, 0}, {left, top + 60, 0}};
  overlay_begin();
  // Depth testing is off for the overlay so that the scene's depths cannot hide it; the earlier
  // setting is put back before the overlay closes.
  const int32_t zbuffer = render_zbuffer();
  render_set_zbuffer(0);
  texture_bind(textures.strip);
  render_set_colour_mode(0, 0);
  draw_mesh({p, QUAD_UV, nullptr, 4, QUAD_INDICES, 6});
  render_set_zbuffer(zbuffer);
  overlay_end();
}


// A textured background over the whole view, then a fan of triangles in the mode under test,
// alternating between the keyed picture and the checker with colours of their own.
void draw_fill_scene(int32_t mode) {
  static const POINT_3 back[4] = {{600, -450, 300}, {-600, -450, 300}, {-600, 450, 300}, {600, 450, 300}};
  static const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  texture_bind(textures.checker);
  render_set_colour_mode(2, 0xFFFFFFFFu);
  draw_mesh({back, QUAD_UV, white, 4, QUAD_INDICES, 6});
  static const POINT_3 p[4] = {{420, -260, 0}, {-60, -300, 0}, {-380, 240, 0}, {300, 280, 0}};
  static const float uv[8] = {0, 0, 1.5f, 0, 1.5f, 1.25f, 0, 1.25f};
  static const uint8_t c[16] = {250, 40, 10, 255, 10, 200, 30, 255, 20, 60, 240, 255, 240, 220, 20, 255};
  // Read and changed only after the background is drawn, so the mode under test applies to the fan
  // alone. It must be restored below, or later draws would inherit it.
  const int32_t previous = raster_fill_mode();
  raster_set_fill_mode(mode);
  texture_bind(textures.keyed);
  draw_mesh({p, uv, c, 4, QUAD_INDICES, 6});
  static const uint32_t second[3] = {1, 2, 3};
  // The triangle uses vertices 1 to 3, so the first colour is never read. Only vertex 1 is bright,
  // which gives a gradient to black.
  static const uint8_t c2[16] = {0, 0, 0, 255, 230, 120, 200, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  texture_bind(textures.checker);
  draw_mesh({p, uv, c2, 4, second, 3});
  raster_set_fill_mode(previous);
}

RASTER_VERTEX corner(float x, float y, float u, float v, uint32_t colour = 0) {
  RASTER_VERTEX r;
  r.x = x;
  r.y = y;
  r.u = u;
  r.v = v;
  r.colour = colour;
  return r;
}

// An upright quad, a rotated one hanging off the left and bottom edges, and a small one past the
// right edge; the tinted form paints them in a text colour (red in the low byte).
void draw_quad_scene(bool tinted) {
  // With red in the low byte this is red 240, green 192, blue 32. Only the first corner of each
  // quad carries it; the others keep 0.
  const uint32_t colour = 0xFF20C0F0u;
  const float turn = 0.5f;
  // half is the distance from centre to corner, not half a side. The corner at angle 0.5 lands
  // near (145, 498) and the opposite one near (-65, 382), so both screen edges are crossed.
  const float cx = 40.0f, cy = 440.0f, half = 120.0f;
  RASTER_VERTEX q[12];
  q[0] = corner(100, 60, 0, 0, colour);
  q[1] = corner(356, 60, 1, 0);
  q[2] = corner(356, 316, 1, 1);
  q[3] = corner(100, 316, 0, 1);
  for (int32_t i = 0; i < 4; ++i) {
    // Each step adds a quarter turn. The texture coordinates run to 2, past the end of the
    // picture.
    const float a = turn + static_cast<float>(i) * 1.5707963f;
    q[4 + i] = corner(cx + half * std::cos(a), cy + half * std::sin(a), i == 1 || i == 2 ? 2.0f : 0.0f,
                      i >= 2 ? 2.0f : 0.0f, i == 0 ? colour : 0);
  }
  q[8] = corner(600, 300, 0, 0, colour);
  q[9] = corner(700, 300, 1, 0);
  q[10] = corner(700, 400, 1, 1);
  q[11] = corner(600, 400, 0, 1);
  // One page per group of four vertices, so 12 vertices need three. They must be filled in before
  // the quads are drawn.
  uint16_t** pages = raster_quad_pages(3);
  pages[0] = texture_texels(textures.keyed);
  pages[1] = texture_texels(textures.checker);
  pages[2] = texture_texels(textures.keyed);
  if (tinted) {
    raster_draw_quads_tinted(q, 12);
  } else {
    raster_draw_quads(q, 12);
  }
}

void draw_scene_kind(const ENGINE_SCENE_OPTIONS& options) {
  switch (options.scene) {
    case SCENE_KIND::fill_2: draw_fill_scene(2); break;
    case SCENE_KIND::fill_3: draw_fill_scene(3); break;
    case SCENE_KIND::fill_4: draw_fill_scene(4); break;
    case SCENE_KIND::fill_5: draw_fill_scene(5); break;
    case SCENE_KIND::quads:
    case SCENE_KIND::quads_tinted: {
      static const POINT_3 back[4] = {{600, -450, 300}, {-600, -450, 300}, {-600, 450, 300}, {600, 450, 300}};
      static const uint8_t grey[16] = {90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255};
      texture_bind(-1);
      render_set_colour_mode(2, 0xFFFFFFFFu);
      draw_mesh({back, QUAD_UV, grey, 4, QUAD_INDICES, 6});
      // These quads go straight to the rasteriser and not through draw_mesh, so they are neither
      // recorded nor counted; the frame's count is the background's 2 triangles.
      draw_quad_scene(options.scene == SCENE_KIND::quads_tinted);
      break;
    }
    // Drawn by engine_scene_draw itself, which does not come here for the main scene.
    case SCENE_KIND::main: break;
  }
}

}  // namespace

bool scene_kind_from_name(const char* name, SCENE_KIND* out) {
  static const struct {
    const char* name;
    SCENE_KIND kind;
  } names[] = {{"main", SCENE_KIND::main},   {"fill2", SCENE_KIND::fill_2}, {"fill3", SCENE_KIND::fill_3},
               {"fill4", SCENE_KIND::fill_4}, {"fill5", SCENE_KIND::fill_5}, {"quads", SCENE_KIND::quads},
               {"quads_tinted", SCENE_KIND::quads_tinted}};
  // An exact, case-sensitive match; on an unknown name out is left untouched. The name must not be
  // null.
  for (const auto& n : names) {
    if (std::strcmp(n.name, name) == 0) {
      *out = n.kind;
      return true;
    }
  }
  return false;
}

void engine_scene_start(int32_t software) { start_engine_display(software); }

void engine_scene_load() {
  texture_set_format(16, 0);
  textures.checker = texture_acquire(FIXTURE_CHECKER);
  textures.strip = texture_acquire(FIXTURE_STRIP);
  // The format applies to the acquisitions that follow it, so the keyed picture is loaded between
  // a switch to alpha mode 1 and a switch back.
  texture_set_format(16, 1);
  textures.keyed = texture_acquire(FIXTURE_KEYED);
  texture_set_format(16, 0);
  // The modes listed here must agree with the formats set above, since a recording stores them for
  // the later reload.
  loaded = {{textures.checker, 0}, {textures.strip, 0}, {textures.keyed, 1}};
}

void engine_scene_draw(const ENGINE_SCENE_OPTIONS& options) {
  static const POINT_3 eye{0, 0, -1000};
  static const POINT_3 target{0, 0, 0};
  triangles_drawn = 0;
  // Cleared at the start of each draw, so the recording holds the latest frame only.
  if (recording != nullptr) {
    *recording = RECORDED_SCENE{};
    std::memcpy(recording->eye, &eye, sizeof recording->eye);
    std::memcpy(recording->target, &target, sizeof recording->target);
  }
  frame_begin();
  camera_set(reinterpret_cast<const VECTOR_3D*>(&eye), reinterpret_cast<const VECTOR_3D*>(&target), 0.0f);
  render_set_zbuffer(1);
  render_set_alpha_blend(0);
  if (options.scene != SCENE_KIND::main) {
    draw_scene_kind(options);
    frame_end();
    frame_present();
    return;
  }
  draw_gouraud_triangle(options.change_vertex_colour);
  draw_quad_behind_another();
  draw_near_crossing_triangle();
  draw_back_facing_triangle();
  draw_constant_colour_triangle();
  // Drawn after the opaque meshes because blending needs what lies behind it to be in the frame
  // already. It leaves blending on, so the next line turns it off for the overlay.
  draw_keyed_quad();
  render_set_alpha_blend(0);
  draw_overlay_quad();
  frame_end();
  frame_present();
}

// Stays in force until changed. Stop recording before a replay, since draw_mesh would append the
// replayed meshes to out.
void engine_scene_record(RECORDED_SCENE* out) { recording = out; }

// Pushes one row per recorded texture whatever the acquisition returns, so a draw's texture index
// can be used directly on the result.
std::vector<int32_t> engine_scene_load_recorded(const RECORDED_SCENE& scene) {
  std::vector<int32_t> rows;
  for (const RECORDED_TEXTURE& t : scene.textures) {
    texture_set_format(16, t.alpha_mode);
    rows.push_back(texture_acquire(t.name.c_str()));
  }
  texture_set_format(16, 0);
  return rows;
}

void engine_scene_replay(const RECORDED_SCENE& scene, const std::vector<int32_t>& rows, void (*after_draw)()) {
  triangles_drawn = 0;
  frame_begin();
  camera_set(reinterpret_cast<const VECTOR_3D*>(scene.eye), reinterpret_cast<const VECTOR_3D*>(scene.target), 0.0f);
  for (const RECORDED_DRAW& d : scene.draws) {
    // The overlay opens and closes only where the flag changes between draws, so neighbouring
    // overlay draws share one bracket. This comes before the state calls, as in the live scene.
    if (d.overlay != 0 && overlay_active() == 0) overlay_begin();
    if (d.overlay == 0 && overlay_active() != 0) overlay_end();
    render_set_zbuffer(d.zbuffer);
    render_set_alpha_blend(d.alpha_blend);
    render_set_blend(d.blend_source, d.blend_destination);
    render_set_colour_mode(d.colour_mode, d.constant_colour);
    // An index outside rows, including -1, draws untextured.
    texture_bind(d.texture >= 0 && static_cast<size_t>(d.texture) < rows.size() ? rows[static_cast<size_t>(d.texture)] : -1);
    draw_mesh({reinterpret_cast<const POINT_3*>(d.positions.data()), d.uv.empty() ? nullptr : d.uv.data(),
               d.colours.empty() ? nullptr : d.colours.data(), static_cast<int32_t>(d.positions.size() / 3),
               d.indices.data(), static_cast<int32_t>(d.indices.size())});
    if (after_draw != nullptr) after_draw();
  }
  // Closes the bracket when the last recorded draw was in the overlay, as the main scene's is.
  if (overlay_active() != 0) overlay_end();
  frame_end();
  frame_present();
}

// Counts what was submitted, before clipping or culling: 12 for the main scene and 5 for a fill
// scene.
int32_t engine_scene_triangle_count() { return triangles_drawn; }
