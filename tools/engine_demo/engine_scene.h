// The engine's test scene, drawn through the draw interface in one frame bracket and presented:
// a Gouraud triangle, a keyed textured quad with blending, a triangle crossing the near plane, a
// back-facing triangle (never seen), a quad hidden behind another, a constant-colour triangle and
// an overlay quad at a known pixel.
#pragma once
#include <cstdint>

struct ENGINE_SCENE_OPTIONS {
  bool change_vertex_colour = false;  // one vertex of the Gouraud triangle in another colour
};

// The program's display start: engine_start(0, 0, 0, 0), the start-up render states, the lens and
// the renderer choice.
void engine_scene_start();
// Acquires the scene's textures from the working folder.
void engine_scene_load();
void engine_scene_draw(const ENGINE_SCENE_OPTIONS& options);
// Triangles handed to draw_triangles per frame.
int32_t engine_scene_triangle_count();
// Where the overlay quad's top-left corner lands on a 640 by 480 screen.
constexpr int32_t SCENE_OVERLAY_PIXEL_X = 520;
constexpr int32_t SCENE_OVERLAY_PIXEL_Y = 40;
