// The presentation's answers to the match model's questions about the view: which way the camera
// looks, where its eye is, how strongly it projects, whether a box can be seen and where a point
// lands on the screen. The match flow puts them into the match model's presentation seam.
#pragma once
#include <cstdint>

struct VECTOR_3D;

// From the engine camera's eye to its target, in pitch axes and metres.
void get_camera_view_vector(VECTOR_3D& out);
// Eight corners in engine units: false only when all lie outside one and the same clip plane.
bool is_box_visible(const VECTOR_3D corners[8]);
// The engine camera's eye, engine units.
void get_camera_eye(VECTOR_3D& out);
float get_projection_scale();
// 1 with the pixel of a point (engine units) on screen, else 0 with the pixel on the border.
int32_t project_point_clamped(const VECTOR_3D& point, int32_t& x, int32_t& y);
