// The engine's test scene, drawn through the draw interface in one frame bracket and presented:
// a Gouraud triangle, a keyed textured quad with blending, a triangle crossing the near plane, a
// back-facing triangle (never seen), a quad hidden behind another, a constant-colour triangle and
// an overlay quad at a known pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "engine_demo/scene_recording.h"

// The scenes the demo can draw: the test scene, the software fill modes 2 to 5 over a textured
// background, and the software quad routines (plain and tinted).
enum class SCENE_KIND { main, fill_2, fill_3, fill_4, fill_5, quads, quads_tinted };

struct ENGINE_SCENE_OPTIONS {
  bool change_vertex_colour = false;  // one vertex of the Gouraud triangle in another colour
  SCENE_KIND scene = SCENE_KIND::main;
};
// False for a name that is none of main, fill2 .. fill5, quads, quads_tinted.
bool scene_kind_from_name(const char* name, SCENE_KIND* out);

// The program's display start: engine_start(0, 0, 0, 0), the start-up render states, the lens and
// the renderer choice (software: as the "sw" option asks).
void engine_scene_start(int32_t software = 0);
// Acquires the scene's textures from the working folder.
void engine_scene_load();
void engine_scene_draw(const ENGINE_SCENE_OPTIONS& options);
// The next engine_scene_draw also records its draw calls into out (null stops recording).
void engine_scene_record(RECORDED_SCENE* out);
// Acquires a recording's pictures from the working folder; the rows in the recording's order.
std::vector<int32_t> engine_scene_load_recorded(const RECORDED_SCENE& scene);
// One frame of the recording, bracketed and presented; after_draw (may be null) runs after each draw.
void engine_scene_replay(const RECORDED_SCENE& scene, const std::vector<int32_t>& rows, void (*after_draw)() = nullptr);
// Triangles handed to draw_triangles per frame.
int32_t engine_scene_triangle_count();
// Where the overlay quad's top-left corner lands on a 640 by 480 screen.
constexpr int32_t SCENE_OVERLAY_PIXEL_X = 520;
constexpr int32_t SCENE_OVERLAY_PIXEL_Y = 40;
