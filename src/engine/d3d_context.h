// The driver context's side of the transform layer: the routines it installs for clearing, scenes
// and triangles on the 3D device.
#pragma once
#include <cstdint>

struct GL_CONTEXT;

// Colour and depth are always both cleared, to black and 1.0, over the context's whole size.
void d3d_clear(int32_t mask);
void d3d_begin_scene();
void d3d_end_scene();
// Culls, clips and submits the index triples of the last transform as transformed-and-lit
// triangle lists and fans.
void d3d_draw_triangles(GL_CONTEXT* gl, int32_t index_count, const uint32_t* indices);
// Installs the four device routines into the transform layer's context.
void d3d_install_routines(GL_CONTEXT* gl);

// Destroys the window shell's driver context with its transform layer context (tests).
void d3d_context_release();
